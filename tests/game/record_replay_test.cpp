// Recording a game as it is played on a backend that runs on its own time, like the
// real window (frames whenever 10 ms have passed, events at any moment between them),
// and playing the recording again in the simulator: the traces must be the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "game/form1.h"
#include "game/game_session.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "replay/game_recorder.h"
#include "tests/support/game_play_fixture.h"

namespace {

using game_play::Lines;
using game_play::PlayScript;

// One moment of play: at `Ms` on the machine's clock, do `Act`.
struct TMoment {
    uint32_t Ms;
    std::function<void(THeadlessBackend&, THeadlessWindow&)> Act;
};

void Press(THeadlessBackend& machine, uint16_t key, TShiftState shift, bool down = true)
{
    machine.HeadlessInput().SetKeyDown(key, down);
    if (down) {
        machine.HeadlessWindows().PushKeyDown(key, shift);
    } else {
        TPlatformEvent up;
        up.Kind = TPlatformEvent::TKind::KeyUp;
        up.Key = key;
        machine.HeadlessWindows().Push(up);
    }
}

struct TPlayed {
    std::string Script;
    std::string Trace;
    std::vector<std::string> Reports;
};

// Plays the moments on a headless machine whose clock runs by uneven steps, the message
// loop dispatching and idling as the real one does, under the recorder.
TPlayed PlayRecorded(const std::vector<TMoment>& moments, std::streambuf* traceBuffer = nullptr)
{
    TPlayed played;
    std::ostringstream script;
    std::ostringstream traceText;
    std::ostream failing(traceBuffer);
    std::ostream& trace = traceBuffer ? failing : traceText;
    {
        TGameRecorder recorder({&script, "game.txt", {}}, {&trace, "trace.jsonl", {}},
                               [&](const std::string& message) { played.Reports.push_back(message); });
        EXPECT_TRUE(recorder.Start());
        auto headless = std::make_unique<THeadlessBackend>();
        THeadlessBackend& machine = *headless;
        machine.HeadlessWindows().EchoErrorReports = false;
        machine.HeadlessInput().AttachJoystick();
        TGameSession session(recorder.Observe(std::move(headless)));
        TApplication& application = session.Application();
        recorder.Attach(session);
        auto& window = static_cast<THeadlessWindow&>(Form1->Window());
        Form1->Show();
        machine.HeadlessWindows().PushFocus(window, true);

        // Uneven steps of 1 to 7 ms: frames fall between events at every phase.
        const uint32_t steps[] = {3, 7, 1, 5, 2, 6, 4};
        size_t next = 0;
        for (int i = 0; !application.Terminated() && i < 20000; ++i) {
            machine.HeadlessWindows().Advance(steps[i % std::size(steps)]);
            while (next < moments.size() && moments[next].Ms <= machine.HeadlessWindows().Milliseconds())
                moments[next++].Act(machine, window);
            application.ProcessMessages();
            if (!application.Terminated() && application.Active())
                application.DoIdle();
            application.ProcessMessages();
        }
        EXPECT_TRUE(application.Terminated());
        recorder.Finish();
        EXPECT_TRUE(machine.HeadlessWindows().ErrorReports().empty());
    }
    played.Script = script.str();
    played.Trace = traceText.str();
    return played;
}

const std::vector<TMoment>& AGame()
{
    const TShiftState none;
    const TShiftState alt{false, true, false};
    // clang-format off
    static const std::vector<TMoment> moments = {
        {40, [=](auto& m, auto&) { Press(m, VK::Right, none); }},
        {45, [=](auto& m, auto&) { Press(m, VK::Space, none); }},
        // Auto-repeat: the key-down message again, the key held all along.
        {300, [=](auto& m, auto&) { m.HeadlessWindows().PushKeyDown(VK::Space, none, true); }},
        // A key pressed and released between two frames: its message only.
        {402, [=](auto& m, auto&) { Press(m, 'Z', none); }},
        {403, [=](auto& m, auto&) { Press(m, 'Z', none, false); }},
        {500, [=](auto& m, auto&) { Press(m, VK::Right, none, false); }},
        {501, [=](auto& m, auto&) { Press(m, VK::Left, none); }},
        // The left and right Shift keys: one key for the game, still held after one of
        // them is let go.
        {600, [=](auto& m, auto&) { Press(m, VK::Shift, {true, false, false}); }},
        {610, [=](auto& m, auto&) { Press(m, VK::Shift, {true, false, false}); }},
        {620, [=](auto& m, auto&) {
             TPlatformEvent up;
             up.Kind = TPlatformEvent::TKind::KeyUp;
             up.Key = VK::Shift;
             m.HeadlessWindows().Push(up);
         }},
        // A key held with no message (the keyboard read as it is), and a message with
        // modifiers the keys do not show.
        {700, [=](auto& m, auto&) { m.HeadlessInput().SetKeyDown(VK::Up, true); }},
        {705, [=](auto& m, auto&) { m.HeadlessWindows().PushKeyDown(VK::Tab, alt); }},
        {900, [=](auto& m, auto&) { m.HeadlessInput().SetKeyDown(VK::Up, false); }},
        {905, [=](auto& m, auto&) { Press(m, VK::Shift, none, false); }},
        // The stick, pushed and let go.
        {1000, [=](auto& m, auto&) { m.HeadlessInput().SetJoystickAxis(0, 30000); }},
        {1001, [=](auto& m, auto&) { m.HeadlessInput().SetJoystickButton(1, true); }},
        {1200, [=](auto& m, auto&) { m.HeadlessInput().SetJoystickAxis(0, 0); }},
        {1203, [=](auto& m, auto&) { m.HeadlessInput().SetJoystickButton(1, false); }},
        {1205, [=](auto& m, auto&) { m.HeadlessInput().SetJoystickHat(9000); }},
        // Alt+Enter, and the window's new size reported once the window system has
        // made the switch.
        {1300, [=](auto& m, auto&) { Press(m, VK::Menu, alt); }},
        {1301, [=](auto& m, auto&) { Press(m, VK::Return, alt); }},
        {1302, [=](auto& m, auto&) { Press(m, VK::Return, alt, false); }},
        {1303, [=](auto& m, auto&) { Press(m, VK::Menu, none, false); }},
        {1315, [=](auto& m, auto& w) { m.HeadlessWindows().PushResize(w, 1920, 1080); }},
        {1700, [=](auto& m, auto&) { Press(m, VK::Menu, alt); }},
        {1701, [=](auto& m, auto&) { Press(m, VK::Return, alt); }},
        {1702, [=](auto& m, auto&) { Press(m, VK::Return, alt, false); }},
        {1702, [=](auto& m, auto&) { Press(m, VK::Menu, none, false); }},
        // The user makes the window smaller, twice before a frame.
        {2000, [=](auto& m, auto& w) { m.HeadlessWindows().PushResize(w, 600, 420); }},
        {2001, [=](auto& m, auto& w) { m.HeadlessWindows().PushResize(w, 500, 400); }},
        // The focus goes away with Left held, and comes back after it was let go.
        {2300, [=](auto& m, auto& w) { m.HeadlessWindows().PushFocus(w, false); }},
        {2400, [=](auto& m, auto&) { m.HeadlessInput().SetKeyDown(VK::Left, false); }},
        {2600, [=](auto& m, auto& w) { m.HeadlessWindows().PushFocus(w, true); }},
        // The window is not in front for a moment while the game still runs: nothing is
        // read then.
        {2700, [=](auto& m, auto&) { Press(m, VK::Down, none); }},
        {2800, [=](auto&, auto& w) { w.SetInputFocus(false); }},
        {2900, [=](auto&, auto& w) { w.SetInputFocus(true); }},
        {3000, [=](auto& m, auto&) { Press(m, VK::Escape, none); }},
    };
    // clang-format on
    return moments;
}

TEST(RecordReplay, TheReplayGivesTheTraceOfTheGameAsPlayed)
{
    const TPlayed played = PlayRecorded(AGame());
    EXPECT_TRUE(played.Reports.empty());
    const std::vector<std::string> trace = Lines(played.Trace);
    ASSERT_GT(trace.size(), 150u);
    EXPECT_EQ(trace.back(), "{\"end\":\"escape\",\"frame\":" + std::to_string(trace.size() - 1) + "}");

    const std::vector<std::string> replay = Lines(PlayScript(played.Script, 100000));
    ASSERT_EQ(replay.size(), trace.size()) << played.Script;
    for (size_t i = 0; i < trace.size(); ++i) {
        if (replay[i] == trace[i])
            continue;
        size_t at = 0;
        while (at < trace[i].size() && at < replay[i].size() && trace[i][at] == replay[i][at])
            ++at;
        const size_t from = at < 80 ? 0 : at - 80;
        FAIL() << "line " << i + 1 << " differs at character " << at << ":\n  played: " << trace[i].substr(from, 160)
               << "\n  replay: " << replay[i].substr(from, 160) << "\nthe recording:\n"
               << played.Script;
    }

    // What the recording had to say with the script's newer events.
    for (const char* line : {" press 0x09 Alt", " hold Up", " release Up", " size 500 400", " axis 0 30000",
                             " button 1 down", " hat 9000", " focus lost"})
        EXPECT_NE(played.Script.find(line), std::string::npos) << line << " missing in\n" << played.Script;
}

// A stick unplugged while pushed and with a button held (and, in another game, one
// plugged in again pushed the other way): from then on the game reads it at rest, and the
// replay's stick, which stays attached, must be brought to rest too.
TEST(RecordReplay, AStickUnpluggedWhilePushedIsRecordedAsReleased)
{
    const TShiftState none;
    // clang-format off
    const std::vector<TMoment> unplugged = {
        {40, [](auto& m, auto&) { m.HeadlessInput().SetJoystickAxis(0, 32767); }},
        {41, [](auto& m, auto&) { m.HeadlessInput().SetJoystickButton(1, true); }},
        {42, [](auto& m, auto&) { m.HeadlessInput().SetJoystickHat(18000); }},
        {300, [](auto& m, auto&) { m.HeadlessInput().DetachJoystick(); }},
        {600, [=](auto& m, auto&) { Press(m, VK::Escape, none); }},
    };
    const std::vector<TMoment> pluggedAgain = {
        {40, [](auto& m, auto&) { m.HeadlessInput().SetJoystickAxis(0, 32767); }},
        {300, [](auto& m, auto&) { m.HeadlessInput().DetachJoystick(); }},
        {400, [](auto& m, auto&) {
             m.HeadlessInput().AttachJoystick();
             m.HeadlessInput().SetJoystickAxis(0, -32768);
         }},
        {600, [=](auto& m, auto&) { Press(m, VK::Escape, none); }},
    };
    // clang-format on
    for (const auto* moments : {&unplugged, &pluggedAgain}) {
        const TPlayed played = PlayRecorded(*moments);
        EXPECT_TRUE(played.Reports.empty());
        const std::vector<std::string> trace = Lines(played.Trace);
        ASSERT_GT(trace.size(), 50u);
        EXPECT_NE(played.Trace.find("StateRight"), std::string::npos);
        EXPECT_EQ(Lines(PlayScript(played.Script, 100000)), trace) << played.Script;
    }
}

// A stream buffer that takes `room` characters and then fails, as a full disk does.
class TFullDisk : public std::streambuf {
public:
    explicit TFullDisk(size_t room) : room_(room) {}
    std::string Written;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (Written.size() >= room_)
            return traits_type::eof();
        Written += traits_type::to_char_type(c);
        return c;
    }

private:
    size_t room_;
};

TEST(RecordReplay, AWriteThatFailsEndsThatOutputAndNotTheGame)
{
    TFullDisk disk(20000);
    const TPlayed played = PlayRecorded(AGame(), &disk);
    ASSERT_EQ(played.Reports.size(), 1u);
    EXPECT_EQ(played.Reports[0], "cannot write the trace 'trace.jsonl': it stops here, the game goes on");
    EXPECT_LE(disk.Written.size(), 20000u);
    // The game went on to its end, and the recording is whole.
    const std::vector<std::string> replay = Lines(PlayScript(played.Script, 100000));
    EXPECT_EQ(replay.back().substr(0, 16), "{\"end\":\"escape\",");
}

}  // namespace
