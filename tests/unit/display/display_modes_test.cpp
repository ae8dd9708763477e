// The full-screen mode choice on made-up mode lists.
#include <gtest/gtest.h>

#include "skirmish/platform/display/display_modes.h"
#include "tests/support/case_names.h"

namespace {

using M = TDirectDrawDisplayMode;

// Runs the mode choice on a table of made-up cases. The test passes a row's Request and a sorted
// copy of its Modes to ChooseDisplayMode, with a callback that plays the driver, then compares the
// mode returned with Expected and the sequence of attempts with Tried. Separate tests cover the
// list helpers, which sort modes and spread sizes over the bit counts.
struct TModeCase {
    const char* Name;
    TDisplayModeRequest Request;
    TDisplayModeList Modes;     // the driver's list, in any order
    // The driver callback accepts whatever is not listed here, without looking at Modes. A row
    // that wants the search to go past the requested mode must therefore name it here, even if
    // Modes lacks it.
    TDisplayModeList Refused;   // modes the driver will not set
    std::optional<M> Expected;  // the mode that is set
    TDisplayModeList Tried;     // every mode handed to the driver, in order
};

const TDisplayModeRequest kGame{};  // 640 x 480 x 8, fixed bits, fixed ratio, any larger size

// Takes the request by value, so a row can change a few fields inside the table's initializer
// while kGame stays as it is.
TDisplayModeRequest With(TDisplayModeRequest r, auto change)
{
    change(r);
    return r;
}

// clang-format off
const TModeCase kCases[] = {
    {"exact mode set first", kGame, {{640, 480, 8}, {800, 600, 8}}, {}, M{640, 480, 8}, {{640, 480, 8}}},
    {"smallest 4:3 8-bit mode above the request", kGame,
        {{1024, 768, 8}, {720, 480, 8}, {640, 480, 16}, {800, 600, 8}, {800, 600, 32}}, {{640, 480, 8}},
        M{800, 600, 8}, {{640, 480, 8}, {800, 600, 8}}},
    {"any ratio when no 4:3 mode fits", kGame, {{320, 240, 8}, {720, 576, 8}, {800, 600, 16}}, {{640, 480, 8}},
        M{720, 576, 8}, {{640, 480, 8}, {720, 576, 8}}},
    {"no 8-bit mode large enough", kGame, {{320, 240, 8}, {640, 400, 8}, {800, 600, 16}, {1024, 768, 32}},
        {{640, 480, 8}}, std::nullopt, {{640, 480, 8}}},
    {"a refused 4:3 mode leaves the search to any ratio", kGame, {{720, 576, 8}, {800, 600, 8}},
        {{640, 480, 8}, {800, 600, 8}}, M{720, 576, 8}, {{640, 480, 8}, {800, 600, 8}, {720, 576, 8}}},
    {"a refused mode of any ratio ends the search", kGame, {{720, 576, 8}, {800, 480, 8}},
        {{640, 480, 8}, {720, 576, 8}}, std::nullopt, {{640, 480, 8}, {720, 576, 8}}},
    {"without FixedRatio the first larger mode of any ratio",
        With(kGame, [](auto& r) { r.FixedRatio = false; }), {{800, 600, 8}, {720, 480, 8}}, {{640, 480, 8}},
        M{720, 480, 8}, {{640, 480, 8}, {720, 480, 8}}},
    {"FixedSize accepts only the requested size",
        With(kGame, [](auto& r) { r.FixedSize = true; r.FixedBitCount = false; }),
        {{640, 480, 16}, {800, 600, 8}}, {{640, 480, 8}}, M{640, 480, 16}, {{640, 480, 8}, {640, 480, 16}}},
    {"free bits: more bits than asked are fine",
        With(kGame, [](auto& r) { r.FixedBitCount = false; }), {{640, 480, 16}}, {{640, 480, 8}},
        M{640, 480, 16}, {{640, 480, 8}, {640, 480, 16}}},
    {"free bits: fewer are fine only when both are above 8",
        With(kGame, [](auto& r) { r.BitCount = 32; r.FixedBitCount = false; }), {{640, 480, 8}, {800, 600, 16}},
        {{640, 480, 32}}, M{800, 600, 16}, {{640, 480, 32}, {800, 600, 16}}},
    {"free bits: the requested bits win when the chosen size has them",
        With(kGame, [](auto& r) { r.BitCount = 24; r.FixedBitCount = false; }),
        {{800, 600, 24}, {800, 600, 16}}, {{640, 480, 24}}, M{800, 600, 24}, {{640, 480, 24}, {800, 600, 24}}},
    {"ratio compared exactly", With(kGame, [](auto& r) { r.Width = 600; r.Height = 400; }),
        {{640, 427, 8}, {720, 480, 8}}, {{600, 400, 8}}, M{720, 480, 8}, {{600, 400, 8}, {720, 480, 8}}},
    {"zero width is never tried", With(kGame, [](auto& r) { r.Width = 0; }), {{640, 480, 8}}, {}, std::nullopt,
        {}},
    {"an odd bit count is never tried", With(kGame, [](auto& r) { r.BitCount = 12; }), {{640, 480, 12}}, {},
        std::nullopt, {}},
};
// clang-format on

class ModeChoice : public ::testing::TestWithParam<TModeCase> {};

TEST_P(ModeChoice, SetsTheExpectedModeAfterTheExpectedTries)
{
    const TModeCase& c = GetParam();
    TDisplayModeList sorted = c.Modes;
    SortDisplayModes(sorted);
    int listReads = 0;
    TDisplayModeList tried;
    // In the row "a refused 4:3 mode leaves the search to any ratio", 640 x 480 x 8 is tried first
    // and refused, then 800 x 600 x 8, which has the same ratio, is refused as well; 720 x 576 x 8
    // is then accepted although its ratio differs.
    const auto chosen = ChooseDisplayMode(
        c.Request,
        [&]() -> const TDisplayModeList& {
            ++listReads;
            return sorted;
        },
        [&](const M& mode) {
            // Noted before answering, so refused attempts appear in the sequence too.
            tried.push_back(mode);
            return std::find(c.Refused.begin(), c.Refused.end(), mode) == c.Refused.end();
        });
    EXPECT_EQ(chosen, c.Expected);
    EXPECT_EQ(tried, c.Tried);
    // The driver's list is read only when the exact mode was refused.
    if (c.Tried.size() <= 1 && c.Expected) {
        // Reached when the first try already succeeded, as in the "exact mode set first" row. Rows
        // that expect no mode are left out, even those with at most one try.
        EXPECT_EQ(listReads, 0);
    }
}

// Row names contain spaces and punctuation, which GoogleTest does not accept in test names, so
// CaseName converts them; the results must stay distinct.
INSTANTIATE_TEST_SUITE_P(Lists, ModeChoice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(DisplayModeList, SortsByWidthHeightBitsAndDropsDuplicates)
{
    // Width decides first, so 640 x 480 x 16 comes before 800 x 480 x 8 despite its higher bit
    // count. The two equal 640 x 480 x 8 entries become one: six modes in, five out.
    TDisplayModeList modes{{800, 600, 32}, {640, 480, 16}, {800, 480, 8}, {640, 480, 8}, {800, 600, 8}, {640, 480, 8}};
    SortDisplayModes(modes);
    EXPECT_EQ(modes, (TDisplayModeList{{640, 480, 8}, {640, 480, 16}, {800, 480, 8}, {800, 600, 8}, {800, 600, 32}}));
}

// The bit count of 0 in the input is replaced by 8, 16, 24 and 32 in turn, so two sizes give eight
// modes, sorted even though 800 x 600 came first.
TEST(DisplayModeList, OffersEverySizeAtEveryBitCount)
{
    // clang-format off
    EXPECT_EQ(ModesAtEveryBitCount({{800, 600, 0}, {640, 480, 0}}),
        (TDisplayModeList{{640, 480, 8}, {640, 480, 16}, {640, 480, 24}, {640, 480, 32}, {800, 600, 8},
            {800, 600, 16}, {800, 600, 24}, {800, 600, 32}}));
    // clang-format on
}

}  // namespace
