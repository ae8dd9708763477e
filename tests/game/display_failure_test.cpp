// The display failing at game level: its automatic initialization at the first showing,
// and Alt+Enter into a full screen whose mode cannot be set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

// One way for the display to fail at the first showing. Break puts the fault into the headless
// display before the window appears, and Message is the full text of the single error report that
// must follow.
struct TShowingFailure {
    const char* Label;
    std::function<void(THeadlessDisplaySystem&)> Break;
    const char* Message;
};

// The cases follow the steps of bringing the display up, and each has its own message, so a
// failure at one step cannot pass for another. The last case refuses both kinds of memory, leaving
// no second place to put the surface.
const TShowingFailure kShowingFailures[] = {
    {"LibraryNotLoaded",
     [](THeadlessDisplaySystem& d) { d.FailDevice = THeadlessDisplaySystem::TDeviceFailure::LibraryNotLoaded; },
     "SDL2 video not loaded"},
    {"CannotInitialize",
     [](THeadlessDisplaySystem& d) { d.FailDevice = THeadlessDisplaySystem::TDeviceFailure::CannotInitialize; },
     "DirectDraw cannot be initialized"},
    {"InterfaceTooOld",
     [](THeadlessDisplaySystem& d) { d.FailDevice = THeadlessDisplaySystem::TDeviceFailure::InterfaceTooOld; },
     "Necessary since DirectX 6"},
    {"PrimarySurface", [](THeadlessDisplaySystem& d) { d.FailPrimarySurface = true; },
     "Primary Surface cannot be made"},
    {"Surface",
     [](THeadlessDisplaySystem& d) {
         d.FailVideoMemory = true;
         d.FailSystemMemory = true;
     },
     "Surface cannot be made"},
};

class FirstShowingFails : public ::testing::TestWithParam<TShowingFailure> {};

// One body serves all the faults: the game starts with the fault in place, runs 30 turns with it
// and 30 after it is gone, and must still accept Escape at the end.
TEST_P(FirstShowingFails, ReportsKeepsTheBackgroundAndFramesDoNothing)
{
    TSimGameSettings settings;
    // The window is first shown while TSimGame is being constructed, so the fault has to go in
    // through this hook; set after the constructor it would come too late. Switching the echo off
    // does not stop reports from being collected, as the check on ErrorReports below shows.
    settings.BeforeShow = [](THeadlessBackend& backend) {
        backend.HeadlessWindows().EchoErrorReports = false;
        GetParam().Break(backend.HeadlessDisplay());
    };
    TSimGame game(settings);
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports(), std::vector<std::string>{GetParam().Message});
    EXPECT_FALSE(game.Form().DXDraw1->Initialized());
    EXPECT_FALSE(display.DeviceLive());

    // The window shows the display control's background colour, and nothing else.
    game.Form().DXDraw1->Paint();
    auto screen = display.Screenshot();
    ASSERT_NE(screen, nullptr);
    // A TColor holds red in its lowest byte, then green, then blue. For example, 0x00C08040 would
    // be passed on as red 0x40, green 0x80 and blue 0xC0.
    const TColor face = *ColorFromIdent("clBtnFace");
    EXPECT_EQ(PixelsOtherThan(*screen, screen->ColorMatch(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF)), 0);

    // Frames keep coming and do nothing, with keys held; no automatic retry follows
    // even once the cause is gone.
    const std::string before = GameState(game.Form());
    // The recorder counts turns of the frame timer apart from the states of drawn frames, which is
    // how 60 frames can be seen to arrive while the list of states stays empty.
    TDrawnFrames frames(game);
    Play(game, 30, Events({"down Right", "down Space"}));
    display.FailDevice = THeadlessDisplaySystem::TDeviceFailure::None;
    // Every fault is cleared whichever case is running, so the second 30 turns find a working
    // display in all of them. The keys were never released and are still down.
    display.FailPrimarySurface = display.FailVideoMemory = display.FailSystemMemory = false;
    Play(game, 30);
    EXPECT_EQ(frames.frames, 60);
    EXPECT_TRUE(frames.states.empty());
    EXPECT_EQ(display.Presents, 0);
    EXPECT_EQ(GameState(game.Form()), before);
    EXPECT_FALSE(game.Form().DXDraw1->Initialized());
    // The count is still one after 60 turns, so the frames neither repeated the failed
    // initialization nor reported it again.
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports().size(), 1u);

    // Escape still ends the program.
    game.Turn(Events({"down Escape"}));
    EXPECT_TRUE(game.Ended());
}

INSTANTIATE_TEST_SUITE_P(Failures, FirstShowingFails, ::testing::ValuesIn(kShowingFailures),
                         [](const ::testing::TestParamInfo<TShowingFailure>& info) { return info.param.Label; });

// A game holding Right and Space from its first turn; the reference for games that
// meet a fault, which must draw exactly the same frames once it is over.
std::vector<std::string> ReferenceFrames(int turns)
{
    // Entry i of the result is the state drawn in turn i + 1, as long as every turn draws.
    TSimGame game;
    TDrawnFrames frames(game);
    Play(game, turns, Events({"down Right", "down Space"}));
    return frames.states;
}

// The faulty game is compared with an undisturbed one frame by frame. Turns in which nothing is
// drawn must leave no gap or jump in the recorded states.
TEST(FullScreenFails, GameStandsStillAndTheNextAltEnterGoesOnWhereItWas)
{
    // This game has ended before the next one is made, which matters because the form and the ship
    // are reached through globals.
    const std::vector<std::string> reference = ReferenceFrames(400);

    TSimGame game;
    game.Backend().HeadlessWindows().EchoErrorReports = false;
    TDrawnFrames frames(game);
    THeadlessDisplaySystem& display = game.Backend().HeadlessDisplay();
    TDXDraw& dxdraw = *game.Form().DXDraw1;
    const TRect windowBounds = game.Window().BoundsRect();
    Play(game, 100, Events({"down Right", "down Space"}));
    ASSERT_EQ(frames.states.size(), 100u);

    // The refusal is never lifted in this test. The second Alt+Enter therefore succeeds only
    // because returning to the window needs no display mode.
    display.RefuseAllModes = true;
    game.Turn(AltEnter());
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports(),
              std::vector<std::string>{"Display mode cannot be changed (640x480 8bit)"});
    EXPECT_FALSE(dxdraw.Initialized());
    EXPECT_FALSE(display.DeviceLive());
    // The window keeps what the key handler set for the mode it tried.
    EXPECT_TRUE(dxdraw.Options().Contains(TDXDrawOption::doFullScreen));
    EXPECT_EQ(game.Form().BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(dxdraw.Cursor(), crNone);

    // Taken after the failed switch, so the comparison covers the 50 idle turns. That the failed
    // turn itself moved nothing shows in the final comparison with the reference.
    const std::string standing = GameState(game.Form());
    // The first 100 frames have already been presented, so the check needs this count as its base
    // instead of zero.
    const int presents = display.Presents;
    Play(game, 50);
    EXPECT_EQ(frames.states.size(), 100u) << "no frame is drawn meanwhile";
    EXPECT_EQ(GameState(game.Form()), standing);
    EXPECT_EQ(display.Presents, presents);
    EXPECT_FALSE(game.Ended());

    game.Turn(AltEnter());
    EXPECT_EQ(game.Backend().HeadlessWindows().ErrorReports().size(), 1u);
    EXPECT_TRUE(dxdraw.Initialized());
    EXPECT_FALSE(display.FullScreen());
    EXPECT_FALSE(dxdraw.Options().Contains(TDXDrawOption::doFullScreen));
    EXPECT_EQ(game.Form().BorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_EQ(dxdraw.Cursor(), crDefault);
    EXPECT_EQ(game.Window().BoundsRect(), windowBounds);

    Play(game, 200);
    // The total is 100 frames before the fault, 1 in the turn of the second Alt+Enter and 200
    // after it; the failed turn and the 50 idle turns add none. The reference holds 400 states,
    // enough for the first 301 to be compared.
    ASSERT_EQ(frames.states.size(), 301u);
    EXPECT_EQ(frames.states, std::vector<std::string>(reference.begin(), reference.begin() + 301))
        << "the game goes on exactly where it stood";
}

}  // namespace
