// The headless input system that tests and the simulator drive by hand.
#include "skirmish/platform/headless/headless_input.h"

#include <gtest/gtest.h>

namespace {

// Drives the headless input system through its setters and reads the result back as the game
// would, by keyboard snapshot or through an opened joystick. Key codes outside 1..255 are ignored,
// and stick values are limited to what a reading can hold. A stick object belongs to one
// attachment: after a detach it stays dead, and a new one must be opened.
TEST(HeadlessInput, KeyboardCodesOneTo255)
{
    THeadlessInputSystem system;
    system.SetKeyDown(0, true);
    system.SetKeyDown(256, true);
    system.SetKeyDown('K', true);
    system.SetKeyDown(255, true);
    TKeyboardSnapshot keys{};
    system.ReadKeyboard(keys);
    // Codes 0 and 256 were set too, but must leave no trace: neither at entry 0 nor, by wrapping,
    // anywhere else.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys[static_cast<size_t>(code)], code == 'K' || code == 255) << code;
    system.ReleaseAllKeys();
    system.ReadKeyboard(keys);
    EXPECT_FALSE(keys['K']);
}

TEST(HeadlessInput, OneStickAtIndexZero)
{
    THeadlessInputSystem system;
    EXPECT_EQ(system.JoystickCount(), 0);
    EXPECT_EQ(system.OpenJoystick(0), nullptr);
    system.AttachJoystick();
    EXPECT_EQ(system.JoystickCount(), 1);
    EXPECT_EQ(system.OpenJoystick(1), nullptr);
    auto stick = system.OpenJoystick(0);
    ASSERT_NE(stick, nullptr);

    // Below the 16-bit range, so the reading gives the minimum, -32768.
    system.SetJoystickAxis(0, -40000);
    system.SetJoystickAxis(2, 123);
    system.SetJoystickButton(32, true);
    // Buttons count from 1: button 32 is bit 31, or 0x80000000, and 33 has no bit left.
    system.SetJoystickButton(33, true);
    system.SetJoystickHat(9000);
    TJoystickReading reading;
    ASSERT_TRUE(stick->Read(reading));
    EXPECT_EQ(reading.X.Position, -32768);
    EXPECT_EQ(reading.X.Min, -32768);
    EXPECT_EQ(reading.X.Max, 32767);
    EXPECT_EQ(reading.Y.Position, 0);
    EXPECT_EQ(reading.Z.Position, 123);
    EXPECT_EQ(reading.Buttons, 0x80000000u);
    EXPECT_EQ(reading.Hat, 9000);

    system.SetJoystickReadFails(true);
    EXPECT_FALSE(stick->Read(reading));
    system.SetJoystickReadFails(false);
    EXPECT_TRUE(stick->Read(reading));
}

TEST(HeadlessInput, AStickOpenedBeforeUnpluggingStaysDead)
{
    THeadlessInputSystem system;
    system.AttachJoystick();
    auto old = system.OpenJoystick(0);
    system.DetachJoystick();
    TJoystickReading reading;
    EXPECT_FALSE(old->Read(reading));
    EXPECT_EQ(system.JoystickCount(), 0);

    // Plugging in again must not revive the old object.
    system.AttachJoystick();
    EXPECT_FALSE(old->Read(reading));
    auto fresh = system.OpenJoystick(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Read(reading));
    EXPECT_EQ(reading.Buttons, 0u);
}

}  // namespace
