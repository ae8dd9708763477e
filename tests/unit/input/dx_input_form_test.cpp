// The input component read from a stored form description: its settings, the key
// table block, and the devices opened when loading ends.
#include <gtest/gtest.h>

#include <string>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_input.h"
#include "skirmish/platform/headless/headless_window.h"
#include "skirmish/platform/input/dx_input.h"

namespace {

// Each test gets a fresh headless backend, a focused form and a registry that can make the input
// component. A test sets keys and stick on the backend's input system, lets ReadForm build the
// component from text, and then reads the component back from the form by name.
class DXInputFromDescription : public testing::Test {
protected:
    DXInputFromDescription()
    {
        // The form takes its window from the current backend, so the backend must be set before
        // the form is made.
        SetCurrentBackend(&Backend);
        Registry.Register("TDXInput", [](TComponent* owner) -> TComponent* { return new TDXInput(owner); });
        Form = std::make_unique<TForm>(nullptr);
        // The description sets ActiveOnly, so without the focus the component would report no
        // states.
        dynamic_cast<THeadlessWindow&>(Form->Window()).SetInputFocus(true);
    }
    ~DXInputFromDescription() override
    {
        // The form and the components it owns go while their backend is still the current one.
        Form.reset();
        SetCurrentBackend(nullptr);
    }
    THeadlessInputSystem& Input() { return dynamic_cast<THeadlessInputSystem&>(Backend.Input()); }

    THeadlessBackend Backend;
    TClassRegistry Registry;
    std::unique_ptr<TForm> Form;
};

// The block of a table whose only binding is W (0x57) and Q (0x51) for StateUp.
std::string KeyBlock()
{
    // A row is three 4-byte little-endian codes, so the first 24 digits are W, Q and an empty slot
    // for StateUp.
    std::string hex = "57000000510000000000000000";
    // Two digits a byte: 432 bytes make 864 digits, printed below as 13 lines of 64 and one of 32.
    hex.resize(KeyAssignsBlockSize * 2, '0');
    std::string lines;
    for (size_t at = 0; at < hex.size(); at += 64)
        lines += "      " + hex.substr(at, 64) + "\n";
    return lines;
}

TEST_F(DXInputFromDescription, SettingsApplyThenLoadingOpensAndReads)
{
    // Stick and key are set before the form is read, because the devices open and the first Update
    // runs inside ReadForm.
    Input().AttachJoystick();
    Input().SetKeyDown('Q', true);
    const std::string text = "object Form1: TForm\n"
                             "  object DXInput1: TDXInput\n"
                             "    ActiveOnly = True\n"
                             "    Joystick.DeadZoneX = 20\n"
                             "    Joystick.RangeY = 10\n"
                             "    Keyboard.Assigns = {\n" +
                             KeyBlock() +
                             "      }\n"
                             "    Mouse.Enabled = False\n"
                             "  end\n"
                             "end\n";
    ReadForm(*Form, text, Registry);
    auto* input = dynamic_cast<TDXInput*>(Form->FindComponent("DXInput1"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->Joystick().DeadZoneX(), 20);
    EXPECT_EQ(input->Joystick().RangeY(), 10);
    EXPECT_TRUE(input->Joystick().Opened());
    EXPECT_TRUE(input->Keyboard().Opened());
    EXPECT_FALSE(input->Mouse().Opened());
    EXPECT_EQ(input->CurrentStates(), InputStates{StateUp}) << "the Update at opening";

    Input().SetKeyDown('Q', false);
    // The Up arrow gives StateUp in the built-in table, but the stored block replaces that table
    // whole, so only the button may show.
    Input().SetKeyDown(VK::Up, true);
    Input().SetJoystickButton(3, true);
    input->Update();
    EXPECT_EQ(input->CurrentStates(), InputStates{StateButton3});
}

TEST_F(DXInputFromDescription, ShortKeyBlockNamesItsLine)
{
    // The block holds 4 bytes where 432 are needed, and it stands on the third line of the text.
    const std::string text = "object Form1: TForm\n"
                             "  object DXInput1: TDXInput\n"
                             "    Keyboard.Assigns = {4B000000}\n"
                             "  end\n"
                             "end\n";
    try {
        ReadForm(*Form, text, Registry);
        FAIL() << "no error";
    } catch (const EReadError& error) {
        EXPECT_NE(std::string(error.what()).find('3'), std::string::npos) << error.what();
    }
    // A failed read must not leave a half-loaded component on the form.
    EXPECT_EQ(Form->FindComponent("DXInput1"), nullptr);
}

}  // namespace
