// SDL joysticks as the input system reads them, on SDL's virtual joysticks.
#include <gtest/gtest.h>

#include "skirmish/platform/sdl/sdl_input.h"
#include "tests/support/sdl_input_fixture.h"

namespace {

// Opens virtual sticks through the input system and checks what Read fills in for full, sparse and
// unplugged devices, and what opening a missing index gives. Sdl is declared before System, so it
// is constructed first and outlives it.
class SdlJoystick : public testing::Test {
protected:
    TSdlForTest Sdl;
    TSdlInputSystem System;
};

TEST_F(SdlJoystick, ReadsAxesHatAndTheFirst32Buttons)
{
    TVirtualStick stick;
    ASSERT_GT(System.JoystickCount(), stick.Index());
    auto device = System.OpenJoystick(stick.Index());
    ASSERT_NE(device, nullptr);
    stick.Axis(0, -32768);
    stick.Axis(1, 32767);
    stick.Axis(2, 100);
    stick.Button(1, true);
    stick.Button(32, true);
    stick.Button(33, true);
    stick.Hat(SDL_HAT_RIGHTDOWN);

    TJoystickReading reading;
    ASSERT_TRUE(device->Read(reading));
    EXPECT_EQ(reading.X.Position, -32768);
    EXPECT_EQ(reading.Y.Position, 32767);
    EXPECT_EQ(reading.Z.Position, 100);
    for (const TJoystickAxisReading& axis : {reading.X, reading.Y, reading.Z}) {
        EXPECT_EQ(axis.Min, -32768);
        EXPECT_EQ(axis.Max, 32767);
    }
    // Buttons count from 1 here: button 1 gives bit 0 and button 32 gives bit 31, while the held
    // button 33 leaves no trace.
    EXPECT_EQ(reading.Buttons, 0x80000001u);
    // Right-down is 135 degrees clockwise from up, in hundredths of a degree.
    EXPECT_EQ(reading.Hat, 13500);

    stick.Hat(SDL_HAT_CENTERED);
    ASSERT_TRUE(device->Read(reading));
    EXPECT_EQ(reading.Hat, JoystickHatCentred);
}

TEST_F(SdlJoystick, MissingAxesAndHatReadAsNothing)
{
    // Two axes, one button and no hat, so Z and the hat have nothing behind them.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 1, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        // The inner block closes the device before the stick is detached.
        auto device = System.OpenJoystick(index);
        ASSERT_NE(device, nullptr);
        TJoystickReading reading;
        // Nonzero values show that Read overwrites a missing axis instead of skipping it.
        reading.Z = {5, 6, 7};
        ASSERT_TRUE(device->Read(reading));
        EXPECT_EQ(reading.Z.Position, 0);
        EXPECT_EQ(reading.Z.Min, 0);
        EXPECT_EQ(reading.Z.Max, 0);
        EXPECT_EQ(reading.Hat, JoystickHatCentred);
    }
    EXPECT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
}

TEST_F(SdlJoystick, AnUnpluggedStickFailsToRead)
{
    TVirtualStick stick;
    auto device = System.OpenJoystick(stick.Index());
    ASSERT_NE(device, nullptr);
    stick.Unplug();
    TJoystickReading reading;
    EXPECT_FALSE(device->Read(reading));
}

TEST_F(SdlJoystick, NoStickAtTheIndex) { EXPECT_EQ(System.OpenJoystick(System.JoystickCount()), nullptr); }

}  // namespace
