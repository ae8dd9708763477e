/// \file
/// The table of a state machine's allowed changes. Whatever has phases keeps one phase
/// value, lists the changes it allows in a table of these, and asserts each change
/// against it as it enters a phase.
#pragma once

#include <cstddef>
#include <type_traits>

/// One allowed change of phase.
template <class TPhase>
struct TTransition {
    TPhase From;  ///< the phase left
    TPhase To;    ///< the phase entered
};

/// Whether `table` lists the change from `from` to `to` (the table alone names the type,
/// so that a phase kept in an atomic is read as it is passed).
template <class TPhase, std::size_t N>
constexpr bool TransitionAllowed(const TTransition<TPhase> (&table)[N], std::type_identity_t<TPhase> from,
                                 std::type_identity_t<TPhase> to)
{
    for (const TTransition<TPhase>& t : table)
        if (t.From == from && t.To == to)
            return true;
    return false;
}
