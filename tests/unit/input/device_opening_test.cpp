// What the input component hands its devices: they open from the input system and the
// UseDirectInput it holds at the moment of opening, also when a setting changed after
// OpenDevices opens a device again, and a setting changed before OpenDevices opens nothing.
#include <gtest/gtest.h>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_input.h"
#include "skirmish/platform/headless/headless_window.h"
#include "skirmish/platform/input/dx_input.h"

namespace {

class DeviceOpening : public testing::Test {
protected:
    DeviceOpening()
    {
        SetCurrentBackend(&backend);
        form = std::make_unique<TForm>(nullptr);
        dynamic_cast<THeadlessWindow&>(form->Window()).SetInputFocus(true);
        input = new TDXInput(form.get());
    }
    ~DeviceOpening() override
    {
        form.reset();
        SetCurrentBackend(nullptr);
    }

    THeadlessBackend backend;
    std::unique_ptr<TForm> form;
    TDXInput* input = nullptr;  // owned by the form
};

TEST_F(DeviceOpening, SettingsChangedBeforeOpeningOpenNothing)
{
    THeadlessInputSystem system;
    system.AttachJoystick();
    input->SetInputSystem(&system);
    input->Joystick().SetID(1);
    input->Joystick().SetID(0);
    input->Keyboard().SetEnabled(false);
    input->Keyboard().SetEnabled(true);
    input->Mouse().SetEnabled(true);
    input->SetUseDirectInput(false);
    input->Mouse().SetEnabled(false);  // no error: the mouse was never opened
    EXPECT_FALSE(input->Joystick().Opened());
    EXPECT_FALSE(input->Keyboard().Opened());
    EXPECT_FALSE(input->Mouse().Opened());
}

TEST_F(DeviceOpening, AReopenedDeviceTakesTheComponentsSettingsOfNow)
{
    // The mouse, reopened by its Enabled, sees UseDirectInput as the component has it now.
    input->OpenDevices();
    input->SetUseDirectInput(false);
    try {
        input->Mouse().SetEnabled(true);
        FAIL() << "no error";
    } catch (const EDXInputError& error) {
        EXPECT_STREQ(error.what(), "DirectInput is necessary to use the mouse");
    }
    EXPECT_FALSE(input->Mouse().Opened());
    input->SetUseDirectInput(true);
    input->Mouse().SetEnabled(false);
    input->Mouse().SetEnabled(true);
    EXPECT_TRUE(input->Mouse().Opened());

    // The joystick, reopened by its ID, opens from the input system set after opening.
    THeadlessInputSystem other;
    other.AttachJoystick();
    other.SetJoystickButton(1, true);
    input->SetInputSystem(&other);
    input->Joystick().SetID(-1);
    input->Joystick().SetID(0);
    ASSERT_TRUE(input->Joystick().Opened());
    input->Update();
    EXPECT_EQ(input->CurrentStates(), InputStates{StateButton1});
}

}  // namespace
