// Joysticks coming and going while the game runs, on SDL's virtual joysticks: a stick
// attached after the start, unplugged, or plugged in again is read from the next
// Update; ID 0 keeps meaning the first attached stick. And a joystick subsystem that
// cannot start leaves the keyboard working alone, without a word.
#include <gtest/gtest.h>

#include <memory>

#include "skirmish/platform/core/virtual_keys.h"
#include "tests/support/sdl_input_fixture.h"

namespace {

constexpr int kLeft = -32768;
constexpr int kRight = 32767;

class JoystickHotPlug : public TInputComponentTest {};

TEST_F(JoystickHotPlug, AStickAttachedAfterTheStartIsReadFromTheNextUpdate)
{
    TDXInput& input = CreateInput();
    input.OpenDevices();
    EXPECT_FALSE(input.Joystick().Opened());

    TVirtualStick stick;
    stick.Axis(0, kLeft);
    stick.Button(1, true);
    input.Update();
    EXPECT_TRUE(input.Joystick().Opened());
    EXPECT_EQ(input.CurrentStates(), (InputStates{StateLeft, StateButton1}));
}

TEST_F(JoystickHotPlug, UnpluggedReadsReleasedAndPluggedInAgainIsReadAgain)
{
    auto first = std::make_unique<TVirtualStick>();
    TDXInput& input = CreateInput();
    input.OpenDevices();
    first->Axis(0, kLeft);
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateLeft});

    first->Unplug();
    System.Hold({VK::Up});
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});  // the keyboard goes on
    EXPECT_EQ(input.Joystick().X(), 0);
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});

    TVirtualStick again;
    again.Axis(0, kRight);
    input.Update();
    EXPECT_EQ(input.CurrentStates(), (InputStates{StateUp, StateRight}));
}

TEST_F(JoystickHotPlug, WhenTheFirstStickGoesTheNextOneIsTheFirst)
{
    auto first = std::make_unique<TVirtualStick>();
    TVirtualStick second;
    TDXInput& input = CreateInput();
    input.OpenDevices();
    first->Axis(1, kLeft);   // pushed away: up
    second.Axis(1, kRight);  // pulled: down
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});

    first.reset();
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateDown});
}

TEST_F(JoystickHotPlug, NoStickIsOpenedWhileTheWindowIsInTheBackground)
{
    TDXInput& input = CreateInput();
    input.OpenDevices();
    Focus = false;
    TVirtualStick stick;
    stick.Axis(0, kRight);
    input.Update();
    EXPECT_FALSE(input.Joystick().Opened());
    EXPECT_TRUE(input.CurrentStates().Empty());
    Focus = true;
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateRight});
}

// The SDL input system with a joystick subsystem that did not start, and the keyboard
// from the test.
class TNoJoystickSystem : public TInputSystem {
public:
    TSdlInputSystem Sdl{+[] { return false; }};
    TKeyboardSnapshot Keys{};

    void ReadKeyboard(TKeyboardSnapshot& keys) override { keys = Keys; }
    int JoystickCount() override { return Sdl.JoystickCount(); }
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override { return Sdl.OpenJoystick(index); }
    uint32_t JoystickChanges() override { return Sdl.JoystickChanges(); }
};

TEST_F(JoystickHotPlug, AJoystickSubsystemThatCannotStartLeavesTheKeyboardAlone)
{
    TNoJoystickSystem system;
    EXPECT_FALSE(system.Sdl.JoysticksAvailable());
    EXPECT_EQ(system.JoystickCount(), 0);
    EXPECT_EQ(system.OpenJoystick(0), nullptr);
    EXPECT_EQ(system.JoystickChanges(), 0u);

    TDXInput& input = CreateInput();
    input.SetInputSystem(&system);
    input.OpenDevices();
    system.Keys[VK::Space] = true;
    input.Update();
    EXPECT_FALSE(input.Joystick().Opened());
    EXPECT_EQ(input.CurrentStates(), InputStates{StateButton1});
}

}  // namespace
