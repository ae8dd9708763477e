// The built-in key table and its stored block layout.
#include "skirmish/platform/input/key_assigns.h"

#include "skirmish/platform/core/virtual_keys.h"

// Rows not filled here stay all zero, and 0 names no key, so buttons 3 to 8 and 10 to 32 start
// without one.
TKeyAssignList DefaultKeyAssigns()
{
    TKeyAssignList assigns{};
    // A letter's virtual-key code is its upper-case character; a lower-case one would name another
    // key.
    assigns[StateUp] = {'K', VK::Up, VK::Numpad0 + 8};
    assigns[StateDown] = {'J', VK::Down, VK::Numpad0 + 2};
    assigns[StateLeft] = {'H', VK::Left, VK::Numpad0 + 4};
    assigns[StateRight] = {'L', VK::Right, VK::Numpad0 + 6};
    assigns[StateButton1] = {'Z', VK::Space, 0};
    assigns[StateButton2] = {'X', VK::Return, 0};
    assigns[StateButton9] = {VK::F1 + 1, 0, 0};
    return assigns;
}

// Codes are taken unchecked; one above 255 is kept but matches no key.
TKeyAssignList KeyAssignsFromBlock(std::span<const uint8_t, KeyAssignsBlockSize> block)
{
    TKeyAssignList assigns{};
    size_t at = 0;
    for (TKeyAssign& row : assigns)
        for (uint32_t& code : row) {
            // Widening before the shift keeps a top byte of 128 or more out of a signed int's sign
            // bit.
            code = uint32_t{block[at]} | uint32_t{block[at + 1]} << 8 | uint32_t{block[at + 2]} << 16 |
                   uint32_t{block[at + 3]} << 24;
            at += 4;
        }
    return assigns;
}

void KeyAssignsToBlock(const TKeyAssignList& assigns, std::span<uint8_t, KeyAssignsBlockSize> block)
{
    size_t at = 0;
    for (const TKeyAssign& row : assigns)
        for (uint32_t code : row) {
            // Low byte first, whatever the machine's byte order: 0x1234 is stored as 34 12 00 00.
            for (int i = 0; i < 4; ++i)
                block[at + static_cast<size_t>(i)] = static_cast<uint8_t>(code >> (8 * i));
            at += 4;
        }
}
