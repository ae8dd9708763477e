// The joystick axis scaling rule, case by case.
#include "skirmish/platform/input/axis_scaling.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/case_names.h"

namespace {

// One axis reading and the value it must scale to; each row becomes a test of its own. DeadZone is
// a percentage of half the axis, and Range is the size wanted at either end.
struct TAxisCase {
    const char* Name;
    int32_t Position, Low, High, DeadZone, Range;
    int32_t Expected;
};

// An SDL axis runs from -32768 to 32767: half 32767, centre -1. With the game's dead
// zone of 50 the dead part is 16383, leaving 16384 steps to spread over the range.
constexpr int32_t Lo = -32768;
constexpr int32_t Hi = 32767;

// The offset from the centre loses the dead part, then scales and rounds. Reading 16390 lies 8
// steps past the dead part: 8 * 1000 / 16384 = 0.49 gives 0, while 16391 has 9 steps, 0.55, and
// gives 1. With dead zone 100, or Low equal to High, no steps are left to divide by and the result
// must still be 0.
const TAxisCase axisCases[] = {
    {"centre", -1, Lo, Hi, 50, 1000, 0},
    {"one past the centre", 0, Lo, Hi, 50, 1000, 0},
    {"halfway to the right end", 16383, Lo, Hi, 50, 1000, 0},
    {"last reading that rounds to 0", 16390, Lo, Hi, 50, 1000, 0},
    {"first reading that rounds to 1", 16391, Lo, Hi, 50, 1000, 1},
    {"mirror of the last 0", -16392, Lo, Hi, 50, 1000, 0},
    {"mirror of the first 1", -16393, Lo, Hi, 50, 1000, -1},
    {"right end", Hi, Lo, Hi, 50, 1000, 1000},
    {"left end", Lo, Lo, Hi, 50, 1000, -1000},
    {"no dead zone, right end", Hi, Lo, Hi, 0, 1000, 1000},
    {"no dead zone, just right of centre", 0, Lo, Hi, 0, 1000, 0},
    {"dead zone 100 at the end", Hi, Lo, Hi, 100, 1000, 0},
    {"range 0 at the end", Lo, Lo, Hi, 50, 0, 0},
    {"product needs 64 bits", Hi, Lo, Hi, 0, 2000000000, 2000061037},
    {"exact half rounds away from zero", 3, 0, 4, 0, 1, 1},
    {"negative exact half rounds away from zero", 1, 0, 4, 0, 1, -1},
    {"0.75 rounds up", 5, 0, 8, 0, 3, 1},
    {"2.25 rounds down", 7, 0, 8, 0, 3, 2},
    {"-2.25 rounds toward zero", 1, 0, 8, 0, 3, -2},
    {"dead zone truncates: 5 * 30 div 100 = 1", 7, 0, 10, 30, 8, 2},
    {"axis the stick lacks", 0, 0, 0, 50, 1000, 0},
};

void PrintTo(const TAxisCase& c, std::ostream* os) { *os << c.Name; }

class AxisScaling : public testing::TestWithParam<TAxisCase> {};

TEST_P(AxisScaling, GivesTheScaledValue)
{
    const TAxisCase& c = GetParam();
    EXPECT_EQ(ScaleJoystickAxis(c.Position, c.Low, c.High, c.DeadZone, c.Range), c.Expected);
}

// gtest takes only letters, digits and underscores in a test name, unique within the suite, so
// these free-text names go through CaseName first.
INSTANTIATE_TEST_SUITE_P(Cases, AxisScaling, testing::ValuesIn(axisCases),
                         [](const testing::TestParamInfo<TAxisCase>& info) { return CaseName(info.param.Name); });

}  // namespace
