// skirmish-sim's command line.
#include "programs/skirmish-sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parses command lines with ParseSimOptions and checks the fields of the returned TSimOptions,
// then that malformed ones throw EUsageError. Only the exception's type is checked, not its text.
TEST(SimOptions, ReadsEveryOption)
{
    const TSimOptions o = ParseSimOptions({"--turns", "100", "--frames", "7", "--input", "in.txt", "--trace", "-",
                                           "--screenshot", "5:a.bmp", "--screenshot", "9:b.bmp", "--fullscreen",
                                           "--client", "320x200", "--bench", "--restart"});
    EXPECT_EQ(o.Turns, 100);
    EXPECT_EQ(o.Frames, 7);
    EXPECT_EQ(o.InputFile, "in.txt");
    EXPECT_EQ(o.TraceFile, "-");
    ASSERT_EQ(o.Screenshots.size(), 2u);
    // A repeated --screenshot adds to the list in the order given, and "9:b.bmp" is split at the
    // colon into frame 9 and its file.
    EXPECT_EQ(o.Screenshots[1].Frame, 9);
    EXPECT_EQ(o.Screenshots[1].File, "b.bmp");
    EXPECT_TRUE(o.FullScreen);
    EXPECT_EQ(o.ClientWidth, 320);
    EXPECT_EQ(o.ClientHeight, 200);
    EXPECT_TRUE(o.Bench);
    EXPECT_TRUE(o.Restart);
}

// Frame 0 is refused, so "0:a.bmp" fails though its form is right; --input and --random-input
// exclude each other.
TEST(SimOptions, RefusesBadCommandLines)
{
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {"--turns"}, {"--turns", "-1"}, {"--turns", "ten"}, {"--client", "688"}, {"--client", "99999x1"},
        {"--screenshot", "5"}, {"--screenshot", ":a"}, {"--screenshot", "0:a.bmp"}, {"--what"},
        {"--input", "a", "--random-input", "1"},
    };
    // clang-format on
    for (const auto& args : cases)
        EXPECT_THROW(ParseSimOptions(args), EUsageError) << args[0];
}

}  // namespace
