// The input component's Update against held keys and an SDL virtual joystick, frame
// by frame: each case is a list of frames, each frame what is held and what
// CurrentStates must be after its Update.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/input/dx_input.h"
#include "tests/support/sdl_input_fixture.h"

namespace {

// Raw SDL axis readings.
constexpr int Centre = 0;
constexpr int FullLeft = -32768;
constexpr int FullRight = 32767;
// The true centre is -1, so this reading is 16384 steps out, one past the dead part of 16383: 1 *
// 1000 / 16384 = 0.06.
constexpr int HalfwayRight = 16383;   // scales to 0.06: nothing
constexpr int FirstRight = 16391;     // scales to 1: StateRight
constexpr int LastLeftZero = -16392;  // scales to -0.49: nothing
constexpr int FirstLeft = -16393;     // scales to -1: StateLeft

// A frame states everything that is held, not what changed since the frame before: a member left
// out means released, centred or focused. The cases name members by designated initializers, which
// must follow the order of declaration, so moving a member here breaks them.
struct TFrame {
    std::vector<int> Keys = {};
    int X = Centre, Y = Centre, Z = Centre;
    std::vector<int> Buttons = {};
    Uint8 Hat = SDL_HAT_CENTERED;
    bool Focus = true;
    bool Unplug = false;  // unplug the stick before this frame, for good
    InputStates Expected = {};
};

// One test: settings for the component, then frames played in order on the same component and
// stick, so that a later frame can show what an earlier one left behind.
struct TCase {
    const char* Name;
    std::function<void(TDXInput&)> Setup;  // settings before the devices open
    std::vector<TFrame> Frames;
};

// Stands in the table where a case changes no setting; an empty std::function would throw when the
// test calls it.
void NoSetup(TDXInput&) {}

// gtest finds this by the type's namespace and prints the name in place of the object's bytes.
void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

// The table is built on the first call, so it is ready whenever gtest asks for the cases, whatever
// the order of static initialization.
const std::vector<TCase>& Cases()
{
    // clang-format off
    static const std::vector<TCase> cases = {
        {"NothingHeld", NoSetup, {{.Expected = {}}, {.Expected = {}}}},
        {"KAndUpGiveUpOnceReleasingOneKeepsIt", NoSetup,
         {{.Keys = {'K', VK::Up}, .Expected = {StateUp}},
          {.Keys = {VK::Up}, .Expected = {StateUp}},
          {.Keys = {'K'}, .Expected = {StateUp}},
          {.Keys = {}, .Expected = {}}}},
        {"UpWithDown", NoSetup, {{.Keys = {VK::Up, VK::Down}, .Expected = {StateUp, StateDown}}}},
        {"KeypadDirections", NoSetup,
         {{.Keys = {VK::Numpad0 + 8, VK::Numpad0 + 2, VK::Numpad0 + 4, VK::Numpad0 + 6},
           .Expected = {StateUp, StateDown, StateLeft, StateRight}}}},
        {"StickLeftWithRightArrow", NoSetup,
         {{.Keys = {VK::Right}, .X = FullLeft, .Expected = {StateLeft, StateRight}}}},
        {"StickUpAndDownAreNegativeAndPositiveY", NoSetup,
         {{.Y = FullLeft, .Expected = {StateUp}}, {.Y = FullRight, .Expected = {StateDown}}}},
        {"HalfwayRightSetsNothingFirstRoundedReadingSetsRight", NoSetup,
         {{.X = HalfwayRight, .Expected = {}},
          {.X = FirstRight - 1, .Expected = {}},
          {.X = FirstRight, .Expected = {StateRight}},
          {.X = Centre, .Expected = {}}}},
        {"MirrorSetsLeft", NoSetup,
         {{.X = LastLeftZero, .Expected = {}}, {.X = FirstLeft, .Expected = {StateLeft}}}},
        {"RangeXZeroNeverSetsAState", [](TDXInput& input) { input.Joystick().SetRangeX(0); },
         {{.X = FullRight, .Expected = {}}, {.X = FullLeft, .Y = FullLeft, .Expected = {StateUp}}}},
        {"DeadZoneX100NeverSetsAState", [](TDXInput& input) { input.Joystick().SetDeadZoneX(100); },
         {{.X = FullRight, .Expected = {}}, {.X = FullLeft, .Expected = {}}}},
        {"Button1FiresButton2SetsButton2", NoSetup,
         {{.Buttons = {1}, .Expected = {StateButton1}},
          {.Buttons = {2}, .Expected = {StateButton2}},
          {.Buttons = {32}, .Expected = {StateButton32}},
          {.Buttons = {33, 34}, .Expected = {}}}},
        {"HatAndZSetNothing", NoSetup,
         {{.Z = FullRight, .Hat = SDL_HAT_LEFTUP, .Expected = {}},
          {.Z = FullLeft, .Hat = SDL_HAT_DOWN, .Expected = {}}}},
        {"FocusLostClearsAHeldKeyReturnsWithTheFocus", NoSetup,
         {{.Keys = {'Z'}, .X = FullLeft, .Expected = {StateButton1, StateLeft}},
          {.Keys = {'Z'}, .X = FullLeft, .Focus = false, .Expected = {}},
          {.Keys = {'Z'}, .Focus = false, .Expected = {}},
          {.Keys = {'Z'}, .Expected = {StateButton1}}}},
        {"InactiveReadsNothingWithoutActiveOnlyItDoes", [](TDXInput& input) { input.SetActiveOnly(false); },
         {{.Keys = {VK::Space}, .Focus = false, .Expected = {StateButton1}}}},
        {"F2GivesButton9Only", NoSetup, {{.Keys = {VK::F1 + 1}, .Expected = {StateButton9}}}},
        {"EnterGivesButton2Only", NoSetup, {{.Keys = {VK::Return}, .Expected = {StateButton2}}}},
        {"EscapeAndAltSetNothing", NoSetup, {{.Keys = {VK::Escape, VK::Menu}, .Expected = {}}}},
        {"Codes0And256NeverMatch",
         [](TDXInput& input) {
             TKeyAssignList assigns{};
             // The last code is 331, whose low byte is 'K'. Were codes cut to a byte, the held K
             // would set StateUp; were 0 a key, the held key 0 would set it through the first
             // slot.
             assigns[StateUp] = {0, 256, 256 + 'K'};
             // Empty slots before the real code must not hide it: J in the third slot still gives
             // StateDown.
             assigns[StateDown] = {0, 0, 'J'};
             input.Keyboard().SetAssigns(assigns);
         },
         {{.Keys = {0, 'K'}, .Expected = {}}, {.Keys = {0, 'J'}, .Expected = {StateDown}}}},
        {"UnpluggedStickReadsCentredKeyboardGoesOn", NoSetup,
         {{.Keys = {VK::Up}, .X = FullLeft, .Buttons = {1}, .Expected = {StateUp, StateLeft, StateButton1}},
          {.Keys = {VK::Up}, .X = FullLeft, .Buttons = {1}, .Unplug = true, .Expected = {StateUp}},
          {.Keys = {VK::Down}, .Expected = {StateDown}}}},
        {"UnboundJoystickIsReadButNotMerged",
         [](TDXInput& input) { input.Joystick().SetBindInputStates(false); },
         {{.Keys = {'L'}, .X = FullLeft, .Expected = {StateRight}}}},
        {"DisabledKeyboardSetsNothing", [](TDXInput& input) { input.Keyboard().SetEnabled(false); },
         {{.Keys = {VK::Up}, .Buttons = {2}, .Expected = {StateButton2}}}},
    };
    // clang-format on
    return cases;
}

// The shared fixture is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DXInputEdgeCases : public TInputComponentTest, public testing::WithParamInterface<TCase> {};

// Opens the component on a virtual stick, then for each frame sets stick, keys and focus, calls
// Update once and compares the states.
TEST_P(DXInputEdgeCases, CurrentStatesFollowKeysAndStick)
{
    const TCase& c = GetParam();
    TVirtualStick stick;
    TDXInput& input = CreateInput();
    input.Joystick().SetID(stick.Index());
    // Runs after the stick is chosen and before the devices open, so a case's settings are in
    // force from the opening on.
    c.Setup(input);
    input.OpenDevices();
    // Without an open stick, the cases that expect nothing from it would pass for the wrong
    // reason.
    ASSERT_EQ(input.Joystick().Opened(), true);
    int frameNumber = 0;
    // Stays true for the rest of the case, since later frames do not repeat Unplug and must not
    // write to a stick that is gone.
    bool unplugged = false;
    for (const TFrame& frame : c.Frames) {
        ++frameNumber;
        if (frame.Unplug) {
            stick.Unplug();
            unplugged = true;
        }
        // The frame that unplugs skips this as well, so the X and Buttons it lists are never sent;
        // that is why it expects StateUp from the keyboard alone.
        if (!unplugged) {
            stick.Axis(0, frame.X);
            stick.Axis(1, frame.Y);
            stick.Axis(2, frame.Z);
            stick.Hat(frame.Hat);
            // Every button is written in each frame, which releases those of the frame before. The
            // loop goes to 34 to press two buttons beyond the 32 that have states.
            for (int button = 1; button <= 34; ++button)
                stick.Button(button,
                             std::find(frame.Buttons.begin(), frame.Buttons.end(), button) != frame.Buttons.end());
        }
        // Keys are cleared before this frame's are set, or a key from an earlier frame would stay
        // held.
        System.Hold({});
        for (int key : frame.Keys)
            System.Keys[static_cast<size_t>(key)] = true;
        Focus = frame.Focus;
        input.Update();
        EXPECT_EQ(input.CurrentStates().Mask(), frame.Expected.Mask()) << "frame " << frameNumber;
        // After Update both sets hold this frame's states, so PreviousStates is not the frame
        // before: when K is released in the last frame of its case, it must be empty too.
        EXPECT_EQ(input.PreviousStates().Mask(), frame.Expected.Mask()) << "frame " << frameNumber;
    }
}

// The names serve as test names unchanged, so a new case needs a unique name of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Table, DXInputEdgeCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace
