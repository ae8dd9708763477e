// The simulator's trace of a real game: its lines, numbers that read back exactly, the
// end line, and the same trace for the same input every time.
#include "tests/support/game_play_fixture.h"

#include <cstdlib>

#include "replay/trace_writer.h"
#include "sim/random_input.h"

namespace game_play {
namespace {

// The text of a member's value: from after "name": up to the next , ] or }.
std::string Member(const std::string& line, const std::string& name, size_t from = 0)
{
    const std::string key = "\"" + name + "\":";
    const size_t start = line.find(key, from);
    if (start == std::string::npos)
        return "<missing " + name + ">";
    const size_t value = start + key.size();
    return line.substr(value, line.find_first_of(",]}", value) - value);
}

TEST(GamePlayTrace, FirstFrameOfADesignedGame)
{
    const auto lines = Lines(PlayScript("", 1));
    ASSERT_EQ(lines.size(), 2u);
    const std::string& frame = lines[0];
    EXPECT_EQ(
        frame.rfind("{\"turn\":1,\"frame\":1,\"drawn\":true,\"enemiesLeft\":50,\"drawnCount\":51,\"states\":[],", 0),
        0u)
        << frame;
    EXPECT_NE(frame.find("\"player\":{\"x\":311,\"y\":396,\"shotCount\":0,\"stepTotal\":16,\"lastShotAt\":0}"),
              std::string::npos)
        << frame;
    // The sprites in the root engine's Children order: the block row by row, then the ship.
    EXPECT_NE(frame.find("\"sprites\":[{\"class\":\"TMechantSprite\",\"x\":41,\"y\":25,\"z\":2,\"w\":37,\"h\":25,"
                         "\"killed\":false},{\"class\":\"TMechantSprite\",\"x\":78,"),
              std::string::npos)
        << frame;
    EXPECT_NE(
        frame.find("{\"class\":\"TPlayerSprite\",\"x\":311,\"y\":396,\"z\":2,\"w\":66,\"h\":57,\"killed\":false}]}"),
        std::string::npos)
        << frame;
    size_t count = 0;
    for (size_t at = frame.find("\"class\""); at != std::string::npos; at = frame.find("\"class\"", at + 1))
        ++count;
    EXPECT_EQ(count, 51u);
    EXPECT_EQ(lines[1], "{\"end\":\"limit\",\"frame\":1}");
}

TEST(GamePlayTrace, StatesAndUnroundedPositionsReadBackExactly)
{
    const auto lines = Lines(PlayScript("1 down Right\n1 down Space\n2 up Right\n2 down Up\n", 9));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_NE(lines[0].find("\"states\":[\"StateRight\",\"StateButton1\"]"), std::string::npos);
    EXPECT_NE(lines[1].find("\"states\":[\"StateUp\",\"StateButton1\"]"), std::string::npos);

    // The shortest text that reads back as the very double the game holds.
    double x = 311;
    x = x + 16 * 0.3;
    EXPECT_EQ(Member(lines[0], "x", lines[0].find("\"player\"")), "315.8");
    EXPECT_EQ(std::strtod(Member(lines[0], "x", lines[0].find("\"player\"")).c_str(), nullptr), x);
    double y = 396;
    for (int step = 2; step <= 9; ++step) {
        y = y - 16 * 0.3;
        const std::string text = Member(lines[step - 1], "y", lines[step - 1].find("\"player\""));
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), y) << text;
    }
    // Frame 8 fired: the shot is the last sprite, at the ship's place plus (30, 16).
    EXPECT_NE(lines[7].find("\"lastShotAt\":112"), std::string::npos);
    EXPECT_NE(lines[7].find("{\"class\":\"TShootSprite\",\"x\":345.8,"), std::string::npos) << lines[7];
}

TEST(GamePlayTrace, EndLineNamesTheEnding)
{
    const auto escape = Lines(PlayScript("3 down Escape\n", 10));
    EXPECT_EQ(escape.back(), "{\"end\":\"escape\",\"frame\":2}");
    EXPECT_EQ(escape.size(), 3u);
}

TEST(GamePlayTrace, ShipTouchedLineHasNoPlayer)
{
    // The ship flies up into the block: the line of the frame in which it is hit
    // carries "player":null, and the end line says lost.
    const auto lines = Lines(PlayScript("1 down Up\n", 400));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back().rfind("{\"end\":\"lost\",\"frame\":", 0), 0u) << lines.back();
    EXPECT_NE(lines[lines.size() - 2].find("\"player\":null"), std::string::npos);
    EXPECT_EQ(lines[lines.size() - 3].find("\"player\":null"), std::string::npos);
}

TEST(GamePlayTrace, SameInputSameTraceByteForByte)
{
    const std::string script =
        "1 down Right\n1 down Space\n40 up Right\n40 down Left\n41 axis 1 -32768\n90 axis 1 0\n"
        "95 button 1 down\n120 focus lost\n130 focus gained\n150 resize 600 400\n170 down Alt\n170 down Return\n";
    const std::string first = PlayScript(script, 600);
    const std::string second = PlayScript(script, 600);
    EXPECT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == second);

    // Random play as the soak runs use it: the same seed gives the same game.
    auto randomScript = [](uint64_t seed) {
        TRandomInput random(seed);
        std::string text;
        std::vector<TScriptEvent> events;
        for (int turn = 1; turn <= 1500; ++turn)
            random.EventsForTurn(turn, events);
        for (const TScriptEvent& event : events)
            text += std::to_string(event.Turn) + (event.Kind == TScriptEvent::TKind::KeyDown ? " down " : " up ") +
                    std::string(KeyNameFromCode(event.Key)) + "\n";
        return text;
    };
    const std::string script7 = randomScript(7);
    EXPECT_TRUE(PlayScript(script7, 1500) == PlayScript(script7, 1500));
}

}  // namespace
}  // namespace game_play
