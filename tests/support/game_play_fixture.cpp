// Playing a whole script into a trace, as the simulator's main loop does.
#include "tests/support/game_play_fixture.h"

#include <algorithm>
#include <sstream>

#include "replay/trace_writer.h"

namespace game_play {

std::string PlayScript(const std::string& script, int turns, const TSimGameSettings& settings)
{
    std::vector<TScriptEvent> events = ParseInputScript(script);
    // The sort is stable, so events of the same turn keep their order in the script.
    std::stable_sort(events.begin(), events.end(),
                     [](const TScriptEvent& a, const TScriptEvent& b) { return a.Turn < b.Turn; });
    std::ostringstream out;
    TTraceWriter trace(out);
    TSimGame game(settings);
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    int turn = 0;
    // The lambda holds turn by reference, so each frame is written with the turn being played; the
    // loop therefore raises turn before it calls Turn.
    game.OnFrame = [&](int64_t frame, bool drawn) { trace.WriteFrame(game.Form(), turn, frame, drawn); };
    size_t next = 0;
    while (!game.Ended() && turn < turns) {
        ++turn;
        std::vector<TScriptEvent> now;
        // Events up to and including this turn are taken, so one stored for turn 0 is delivered in
        // turn 1.
        while (next < events.size() && events[next].Turn <= turn)
            now.push_back(events[next++]);
        game.Turn(now);
    }
    trace.WriteEnd(game.Ended() ? game.Ending() : "limit", game.Frames());
    EXPECT_TRUE(game.Backend().HeadlessWindows().ErrorReports().empty());
    return out.str();
}

// A final line end adds no empty entry, while blank lines inside the text are kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string WithoutTurn(const std::string& line)
{
    const size_t start = line.find("\"turn\":");
    if (start == std::string::npos)
        return line;
    // The cut runs through the comma after the number: {"turn":3,"frame":5} becomes {"frame":5}.
    const size_t end = line.find(',', start);
    return line.substr(0, start) + line.substr(end + 1);
}

}  // namespace game_play
