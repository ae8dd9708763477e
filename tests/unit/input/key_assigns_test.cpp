// The built-in key table and its 432-byte stored layout.
#include "skirmish/platform/input/key_assigns.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

using TBlock = std::array<uint8_t, KeyAssignsBlockSize>;

TEST(KeyAssigns, DefaultTableAsStoredBlock)
{
    TBlock block{};
    KeyAssignsToBlock(DefaultKeyAssigns(), block);
    // Offset of each non-zero code in the block -> the code's low byte.
    const std::map<size_t, uint8_t> expected = {
        {0, 0x4B},   {4, 0x26},  {8, 0x68},   // Up: K, Up arrow, keypad 8
        {12, 0x4A},  {16, 0x28}, {20, 0x62},  // Down: J, Down arrow, keypad 2
        {24, 0x48},  {28, 0x25}, {32, 0x64},  // Left: H, Left arrow, keypad 4
        {36, 0x4C},  {40, 0x27}, {44, 0x66},  // Right: L, Right arrow, keypad 6
        {48, 0x5A},  {52, 0x20},              // Button1: Z, Space
        {60, 0x58},  {64, 0x0D},              // Button2: X, Enter
        {144, 0x71},                          // Button9: F2
    };
    for (size_t i = 0; i < block.size(); ++i) {
        const auto it = expected.find(i);
        EXPECT_EQ(block[i], it == expected.end() ? 0 : it->second) << "byte " << i;
    }
}

TEST(KeyAssigns, BlockIsLittleEndianRowAfterRow)
{
    TKeyAssignList assigns{};
    assigns[StateButton32] = {0x12345678, 0, 0x100};
    TBlock block{};
    KeyAssignsToBlock(assigns, block);
    EXPECT_EQ(block[12 * 35 + 0], 0x78);
    EXPECT_EQ(block[12 * 35 + 3], 0x12);
    EXPECT_EQ(block[12 * 35 + 9], 0x01);
    EXPECT_EQ(KeyAssignsFromBlock(block), assigns);
}

TEST(KeyAssigns, OnlyCodesOneTo255NameAKey)
{
    EXPECT_FALSE(IsKeyCode(0));
    EXPECT_TRUE(IsKeyCode(1));
    EXPECT_TRUE(IsKeyCode(255));
    EXPECT_FALSE(IsKeyCode(256));
    EXPECT_FALSE(IsKeyCode(0xFFFFFFFF));
}

}  // namespace
