/// \file
/// The key table: for each input state, three virtual-key codes that set it (0: none).
/// Stored with the form as one 432-byte block, row after row, each code an unsigned
/// 32-bit little-endian integer: the codes of row n lie at bytes 12n, 12n + 4, 12n + 8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "skirmish/platform/input/input_states.h"

/// The three codes of one input state.
using TKeyAssign = std::array<uint32_t, 3>;
/// The whole table, one row for each input state.
using TKeyAssignList = std::array<TKeyAssign, InputStateCount>;

/// The size of the stored block: 432 bytes.
constexpr size_t KeyAssignsBlockSize = InputStateCount * 3 * 4;

/// The built-in table: K/J/H/L, the arrows and keypad 8/2/4/6 for the four directions,
/// Z and Space for button 1, X and Enter for button 2, F2 for button 9.
TKeyAssignList DefaultKeyAssigns();

/// Only codes 1 to 255 name a key; 0 and anything above never match.
constexpr bool IsKeyCode(uint32_t code) { return code >= 1 && code <= 255; }

/// Reads the table from its stored block, or writes it into one.
///@{
TKeyAssignList KeyAssignsFromBlock(std::span<const uint8_t, KeyAssignsBlockSize> block);
void KeyAssignsToBlock(const TKeyAssignList& assigns, std::span<uint8_t, KeyAssignsBlockSize> block);
///@}
