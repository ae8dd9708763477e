/// \file
/// The input states: 36 on/off states that the keyboard and the joystick set and the
/// game reads. InputStates is a set of them stored as a 36-bit mask, state n in bit n,
/// so byte k of the set (Byte(k)) holds states 8k to 8k + 7 with state n at bit n mod 8.
#pragma once

#include <cstdint>
#include <initializer_list>

// clang-format off
/// One input state: a direction or a joystick button.
enum TDXInputState : uint8_t {
    StateUp, StateDown, StateLeft, StateRight,
    StateButton1, StateButton2, StateButton3, StateButton4,
    StateButton5, StateButton6, StateButton7, StateButton8,
    StateButton9, StateButton10, StateButton11, StateButton12,
    StateButton13, StateButton14, StateButton15, StateButton16,
    StateButton17, StateButton18, StateButton19, StateButton20,
    StateButton21, StateButton22, StateButton23, StateButton24,
    StateButton25, StateButton26, StateButton27, StateButton28,
    StateButton29, StateButton30, StateButton31, StateButton32,
};
// clang-format on

constexpr int InputStateCount = 36;  ///< the number of TDXInputState values

/// The state of joystick button n (1 to 32).
constexpr TDXInputState ButtonState(int button) { return static_cast<TDXInputState>(StateButton1 + button - 1); }

/// A set of input states, state n in bit n of a 36-bit mask.
class InputStates {
public:
    static constexpr uint64_t AllMask = (uint64_t{1} << InputStateCount) - 1;  ///< every state

    constexpr InputStates() = default;
    /// The set of the states listed.
    constexpr InputStates(std::initializer_list<TDXInputState> states)
    {
        for (TDXInputState s : states)
            Include(s);
    }
    /// The set whose mask is `mask`. Bits above the 36th are dropped.
    static constexpr InputStates FromMask(uint64_t mask)
    {
        InputStates s;
        s.bits_ = mask & AllMask;
        return s;
    }

    /// Whether the set holds `state`.
    constexpr bool Contains(TDXInputState state) const { return (bits_ >> state) & 1; }
    /// Adds `state` to the set, or takes it out.
    ///@{
    constexpr void Include(TDXInputState state) { bits_ |= Bit(state); }
    constexpr void Exclude(TDXInputState state) { bits_ &= ~Bit(state); }
    ///@}
    /// Empties the set.
    constexpr void Clear() { bits_ = 0; }
    /// True when the set holds no state.
    constexpr bool Empty() const { return bits_ == 0; }
    /// The set as a mask, state n in bit n.
    constexpr uint64_t Mask() const { return bits_; }
    /// Byte index (0 to 4) of the byte-wise layout.
    constexpr uint8_t Byte(int index) const { return static_cast<uint8_t>(bits_ >> (8 * index)); }

    /// Union, difference and intersection, as with sets.
    ///@{
    constexpr InputStates operator+(InputStates other) const { return FromMask(bits_ | other.bits_); }
    constexpr InputStates operator-(InputStates other) const { return FromMask(bits_ & ~other.bits_); }
    constexpr InputStates operator*(InputStates other) const { return FromMask(bits_ & other.bits_); }
    constexpr InputStates& operator+=(InputStates other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr InputStates& operator-=(InputStates other)
    {
        bits_ &= ~other.bits_;
        return *this;
    }
    ///@}
    /// Equal when both hold the same states.
    constexpr bool operator==(const InputStates&) const = default;

private:
    static constexpr uint64_t Bit(TDXInputState state) { return uint64_t{1} << state; }
    uint64_t bits_ = 0;
};
