/// \file
/// Virtual-key codes: the game's key bindings and key-down events speak these codes,
/// which follow the user's keyboard layout (a key's code comes from its keycode, not
/// from its physical position).
#pragma once

#include <cstdint>

/// The virtual-key codes the game names.
namespace VK {
/// The key's virtual-key code.
///@{
constexpr uint16_t Back = 0x08;
constexpr uint16_t Tab = 0x09;
constexpr uint16_t Return = 0x0D;
constexpr uint16_t Shift = 0x10;
constexpr uint16_t Control = 0x11;
constexpr uint16_t Menu = 0x12;  ///< Alt
constexpr uint16_t Pause = 0x13;
constexpr uint16_t Capital = 0x14;
constexpr uint16_t Escape = 0x1B;
constexpr uint16_t Space = 0x20;
constexpr uint16_t Prior = 0x21;
constexpr uint16_t Next = 0x22;
constexpr uint16_t End = 0x23;
constexpr uint16_t Home = 0x24;
constexpr uint16_t Left = 0x25;
constexpr uint16_t Up = 0x26;
constexpr uint16_t Right = 0x27;
constexpr uint16_t Down = 0x28;
constexpr uint16_t Insert = 0x2D;
constexpr uint16_t Delete = 0x2E;
/// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr uint16_t Numpad0 = 0x60;  ///< .. Numpad9 = 0x69
constexpr uint16_t Multiply = 0x6A;
constexpr uint16_t Add = 0x6B;
constexpr uint16_t Subtract = 0x6D;
constexpr uint16_t Decimal = 0x6E;
constexpr uint16_t Divide = 0x6F;
constexpr uint16_t F1 = 0x70;  ///< .. F12 = 0x7B
constexpr uint16_t NumLock = 0x90;
constexpr uint16_t Scroll = 0x91;
///@}
}  // namespace VK
