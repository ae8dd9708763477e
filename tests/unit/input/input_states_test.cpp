// The input state set: its byte-wise layout and set arithmetic.
#include "skirmish/platform/input/input_states.h"

#include <gtest/gtest.h>

namespace {

// Where one state must lie in the set: the byte that holds it and its bit within that byte.
// StateButton32 is number 35, so byte 35 / 8 = 4 and bit 35 % 8 = 3, mask 8.
struct TLayoutCase {
    TDXInputState State;
    int ByteIndex;
    uint8_t Mask;
};

// The player ship tests the first byte against these masks.
const TLayoutCase layoutCases[] = {
    {StateUp, 0, 1},       {StateDown, 0, 2},     {StateLeft, 0, 4},      {StateRight, 0, 8},
    {StateButton1, 0, 16}, {StateButton2, 0, 32}, {StateButton4, 0, 128}, {StateButton5, 1, 1},
    {StateButton9, 1, 16}, {StateButton13, 2, 1}, {StateButton32, 4, 8},
};

void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << "state " << int{c.State}; }

class InputStateLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(InputStateLayout, StateNIsBitNModEightOfByteNDivEight)
{
    const TLayoutCase& c = GetParam();
    const InputStates states{c.State};
    // All five bytes are compared, so a stray bit in another byte fails too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(states.Byte(i), i == c.ByteIndex ? c.Mask : 0) << "byte " << i;
    EXPECT_TRUE(states.Contains(c.State));
}

INSTANTIATE_TEST_SUITE_P(States, InputStateLayout, testing::ValuesIn(layoutCases));

TEST(InputStates, ButtonNumbersFollowTheDirections)
{
    EXPECT_EQ(ButtonState(1), StateButton1);
    EXPECT_EQ(ButtonState(2), StateButton2);
    EXPECT_EQ(ButtonState(32), StateButton32);
    // The directions take 0 to 3, so button n is state n + 3.
    EXPECT_EQ(static_cast<int>(StateButton32), 35);
}

TEST(InputStates, SetArithmetic)
{
    const InputStates a{StateUp, StateLeft, StateButton32};
    const InputStates b{StateLeft, StateButton1};
    EXPECT_EQ(a + b, (InputStates{StateUp, StateLeft, StateButton1, StateButton32}));
    // StateButton1 is in b but not in a; taking it away must change nothing.
    EXPECT_EQ(a - b, (InputStates{StateUp, StateButton32}));
    EXPECT_EQ(a * b, InputStates{StateLeft});
    EXPECT_TRUE(InputStates{}.Empty());
    // There are 36 states, so bits 36 to 63 of a mask are dropped; the top four bits of the fifth
    // byte stay clear.
    EXPECT_EQ(InputStates::FromMask(~uint64_t{0}).Mask(), (uint64_t{1} << 36) - 1);
}

}  // namespace
