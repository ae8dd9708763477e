// The main window on the headless backend: loading its stored description, the frame
// while the display cannot draw, Escape and Alt+Enter.
#include "game/form1.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "game/form1_description.h"
#include "game/game_classes.h"
#include "game/game_session.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"

namespace {

// Each test gets a new session on a headless backend, with the form already built from its
// description but not yet shown. Tests that need a working display call Show first, then drive the
// form with Frame or Key. Time moves only when a test advances it, so frames do not depend on the
// speed of the machine.
class Form1Test : public ::testing::Test {
protected:
    Form1Test()
    {
        // The session takes ownership of the backend, so the plain pointer is taken before the
        // move. Echo and clock are set while no session exists yet, because building the session
        // also creates the form and starts its timer.
        auto owned = std::make_unique<THeadlessBackend>();
        backend = owned.get();
        windows().EchoErrorReports = false;
        windows().Set(1000);
        session = std::make_unique<TGameSession>(std::move(owned));
        app = &session->Application();
    }

    THeadlessWindowSystem& windows() { return backend->HeadlessWindows(); }
    // The unchecked cast holds because the window was made by the headless backend. Form1 must
    // exist when this is called.
    THeadlessWindow& window() { return static_cast<THeadlessWindow&>(Form1->Window()); }

    // Shows the window as Run does; the display initializes itself at this first showing.
    void Show() { Form1->Show(); }

    // One frame of the timer, 10 ms after the last.
    void Frame()
    {
        // The step equals the timer's interval of 10, so one call makes exactly one frame due.
        // DoIdle is called without handling messages; tests that look for the end of the program
        // call ProcessMessages afterwards.
        windows().Advance(10);
        app->DoIdle();
    }

    // Sends a key press without a release. The modifiers are taken from the argument, so no
    // separate press of Alt or Shift is needed.
    void Key(uint16_t key, TShiftState shift = {})
    {
        windows().PushKeyDown(key, shift);
        app->ProcessMessages();
    }

    // Owned by the session and valid only as long as it lives.
    THeadlessBackend* backend = nullptr;
    std::unique_ptr<TGameSession> session;
    TApplication* app = nullptr;  // the session's
};

TEST_F(Form1Test, DescriptionBuildsTheWindowAndItsComponents)
{
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(app->MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), "Form1");
    EXPECT_EQ(Form1->Window().BoundsRect(), Bounds(229, 107, 696, 480));
    EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_FALSE(Form1->KeyPreview());
    ASSERT_NE(Form1->DXDraw1, nullptr);
    EXPECT_EQ(Form1->DXDraw1->Align(), TAlign::alClient);
    // The control fills the client area: the 696 x 480 window loses 8 pixels of width and 27 of
    // height to its frame, leaving 688 x 453.
    EXPECT_EQ(Form1->DXDraw1->Width(), 688);
    EXPECT_EQ(Form1->DXDraw1->Height(), 453);
    EXPECT_FALSE(Form1->DXDraw1->TabStop());
    EXPECT_FALSE(Form1->DXDraw1->Initialized());
    const TDXDrawOptions stored{
        TDXDrawOption::doAllowReboot, TDXDrawOption::doWaitVBlank,   TDXDrawOption::doCenter,
        TDXDrawOption::doHardware,    TDXDrawOption::doRetainedMode, TDXDrawOption::doSelectDriver,
        TDXDrawOption::doRGB,         TDXDrawOption::doMono,         TDXDrawOption::doDither};
    // The whole set is compared, so an extra option fails the test as well as a missing one.
    // doFullScreen is not in it: the game starts in a window.
    EXPECT_EQ(Form1->DXDraw1->Options(), stored);
    ASSERT_NE(Form1->DXTimer1, nullptr);
    EXPECT_EQ(Form1->DXTimer1->Interval(), 10);
    EXPECT_TRUE(Form1->DXTimer1->ActiveOnly());
    EXPECT_TRUE(Form1->DXTimer1->Running());
    // The timer already holds the application's idle slot although the window has not been shown.
    EXPECT_EQ(app->IdleHandler(), Form1->DXTimer1);
    EXPECT_EQ(EnemiesLeft, 50);
}

TEST_F(Form1Test, FirstShowingInitializesTheDisplay)
{
    Show();
    EXPECT_TRUE(Form1->DXDraw1->Initialized());
    EXPECT_TRUE(Form1->DXDraw1->ReadyToDraw());
}

TEST_F(Form1Test, FrameWhileTheDisplayCannotDrawChangesNothing)
{
    // With no enemy left, a frame that can draw ends the game, as the next test shows. Here the
    // same count must have no effect.
    EnemiesLeft = 0;
    Frame();  // not shown yet: the display is not ready
    app->ProcessMessages();
    EXPECT_FALSE(app->Terminated());  // even the end test is skipped
    EXPECT_EQ(EnemiesLeft, 0);
}

TEST_F(Form1Test, FrameThatLeavesNoEnemyClosesTheWindowAfterShowingIt)
{
    Show();
    EnemiesLeft = 0;
    Frame();
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
}

struct TShiftCase {
    const char* Label;
    TShiftState Shift;
};

// The three flags stand for Shift, Alt and Ctrl, in that order.
const TShiftCase kModifiers[] = {
    {"None", {}},
    {"Shift", {true, false, false}},
    {"Alt", {false, true, false}},
    {"Ctrl", {false, false, true}},
    {"All", {true, true, true}},
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class Form1EscapeTest : public Form1Test, public ::testing::WithParamInterface<TShiftCase> {};

TEST_P(Form1EscapeTest, ClosesWhateverTheModifiers)
{
    Show();
    Key(VK::Escape, GetParam().Shift);
    EXPECT_TRUE(app->Terminated());
}

// The label becomes part of the test's name, so it must be unique within the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modifiers, Form1EscapeTest, ::testing::ValuesIn(kModifiers),
                         [](const ::testing::TestParamInfo<TShiftCase>& info) { return info.param.Label; });

class EnterWithoutAltTest : public Form1Test, public ::testing::WithParamInterface<TShiftCase> {};

TEST_P(EnterWithoutAltTest, DoesNothing)
{
    Show();
    Key(VK::Return, GetParam().Shift);
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(Form1->DXDraw1->Initialized());
    EXPECT_FALSE(Form1->DXDraw1->Options().Contains(TDXDrawOption::doFullScreen));
    EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsSizeable);
}

// The cases Alt and All of the other table are left out because both hold Alt, with which Return
// switches to full screen.
const TShiftCase kNoAlt[] = {
    {"None", {}},
    {"Shift", {true, false, false}},
    {"Ctrl", {false, false, true}},
};

INSTANTIATE_TEST_SUITE_P(Modifiers, EnterWithoutAltTest, ::testing::ValuesIn(kNoAlt),
                         [](const ::testing::TestParamInfo<TShiftCase>& info) { return info.param.Label; });

TEST_F(Form1Test, AltEnterSwitchesToFullScreenAndBackToTheSameWindow)
{
    const TShiftState alt{false, true, false};
    Show();
    // These bounds differ from the stored 229, 107, 696, 480, so the check after the return can
    // tell the user's window from the designed one. Less the frame, 808 x 627 gives the 800 x 600
    // control expected below.
    Form1->SetBounds(300, 200, 808, 627);  // the user moved and sized the window
    Key(VK::Return, alt);
    EXPECT_TRUE(Form1->DXDraw1->Options().Contains(TDXDrawOption::doFullScreen));
    EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(Form1->DXDraw1->Cursor(), crNone);
    EXPECT_FALSE(window().CursorVisible());

    Key(VK::Return, alt);
    EXPECT_FALSE(Form1->DXDraw1->Options().Contains(TDXDrawOption::doFullScreen));
    EXPECT_EQ(Form1->BorderStyle(), TFormBorderStyle::bsSizeable);
    EXPECT_EQ(Form1->DXDraw1->Cursor(), crDefault);
    EXPECT_TRUE(window().CursorVisible());
    EXPECT_EQ(Form1->Window().BoundsRect(), Bounds(300, 200, 808, 627));
    EXPECT_EQ(Form1->DXDraw1->Width(), 800);
    EXPECT_EQ(Form1->DXDraw1->Height(), 600);
    EXPECT_TRUE(Form1->DXDraw1->Initialized());
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(windows().ErrorReports().empty());
}

// The timer is ActiveOnly: it gives up the idle slot when the window loses the focus and takes it
// back when the focus returns.
TEST_F(Form1Test, BackgroundPausesTheFrames)
{
    Show();
    windows().PushFocus(window(), false);
    app->ProcessMessages();
    EXPECT_EQ(app->IdleHandler(), nullptr);
    windows().PushFocus(window(), true);
    app->ProcessMessages();
    EXPECT_EQ(app->IdleHandler(), Form1->DXTimer1);
}

TEST(Form1Description, BrokenDescriptionStopsTheStartWithTheLine)
{
    auto owned = std::make_unique<THeadlessBackend>();
    TApplication app(std::move(owned));
    // This test makes the application without a session, so it registers the component classes
    // itself, before CreateForm has to find them by name.
    RegisterFormComponentClasses();
    std::string text(Form1Description());
    const auto at = text.find("Interval = 10");
    ASSERT_NE(at, std::string::npos);
    // 13 is the length of the text searched for. The new value is a string where the property
    // takes a number.
    text.replace(at, 13, "Interval = 'x'");
    try {
        app.CreateForm(Form1, text);
        FAIL() << "read without error";
    } catch (const EReadError& error) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        EXPECT_EQ(error.what(), "Line " + std::to_string(line) + ": Invalid property value for Interval");
    }
    // A failed read must take back the form and the components made before the bad line, and must
    // not leave a pointer to them in Form1.
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_EQ(app.ComponentCount(), 0);
}

}  // namespace
