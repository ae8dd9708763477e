// The input component's settings: defaults, clamping, the stored names, the form it
// needs, and how opening the devices goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_input.h"
#include "skirmish/platform/headless/headless_window.h"
#include "skirmish/platform/input/dx_input.h"
#include "tests/support/sdl_input_fixture.h"

namespace {

using DXInputSettings = TInputComponentTest;

// A fresh component holds its settings but no devices: keyboard and joystick are enabled, yet
// nothing counts as opened and both state sets are empty until OpenDevices runs.
// StoredSettingsByName relies on these values, since each value it stores differs from the default
// checked here.
TEST_F(DXInputSettings, DefaultsAreTheStoredValues)
{
    const TDXInput& input = CreateInput();
    EXPECT_TRUE(input.ActiveOnly());
    EXPECT_TRUE(input.UseDirectInput());
    EXPECT_TRUE(input.CurrentStates().Empty());
    EXPECT_TRUE(input.PreviousStates().Empty());

    const TKeyboard& keyboard = input.Keyboard();
    EXPECT_TRUE(keyboard.Enabled());
    EXPECT_TRUE(keyboard.BindInputStates());
    EXPECT_FALSE(keyboard.ForceFeedback());
    EXPECT_EQ(keyboard.Assigns(), DefaultKeyAssigns());

    const TJoystick& joystick = input.Joystick();
    EXPECT_TRUE(joystick.Enabled());
    EXPECT_TRUE(joystick.BindInputStates());
    EXPECT_FALSE(joystick.ForceFeedback());
    EXPECT_TRUE(joystick.AutoCenter());
    EXPECT_EQ(joystick.ID(), 0);
    EXPECT_EQ(joystick.DeadZoneX(), 50);
    EXPECT_EQ(joystick.DeadZoneY(), 50);
    EXPECT_EQ(joystick.DeadZoneZ(), 50);
    EXPECT_EQ(joystick.RangeX(), 1000);
    EXPECT_EQ(joystick.RangeY(), 1000);
    EXPECT_EQ(joystick.RangeZ(), 1000);

    const TMouse& mouse = input.Mouse();
    EXPECT_FALSE(mouse.Enabled());
    EXPECT_FALSE(mouse.BindInputStates());
    EXPECT_FALSE(mouse.ForceFeedback());

    EXPECT_FALSE(keyboard.Opened());
    EXPECT_FALSE(joystick.Opened());
    EXPECT_FALSE(mouse.Opened());
}

// Out-of-range values are pulled to the nearest limit instead of being refused. Dead zones stay
// within 0 to 100, while ranges have only the lower limit 0 among the values tried.
TEST_F(DXInputSettings, DeadZonesAndRangesAreClamped)
{
    TJoystick& joystick = CreateInput().Joystick();
    const struct {
        int Set, DeadZone, Range;
    } cases[] = {{-5, 0, 0}, {0, 0, 0}, {100, 100, 100}, {101, 100, 101}, {5000, 100, 5000}};
    // The same number goes to both kinds of setting, so one row shows where they part: 101 becomes
    // a dead zone of 100 but stays a range of 101, and -5 becomes 0 for both.
    for (const auto& c : cases) {
        joystick.SetDeadZoneX(c.Set);
        joystick.SetDeadZoneY(c.Set);
        joystick.SetDeadZoneZ(c.Set);
        joystick.SetRangeX(c.Set);
        joystick.SetRangeY(c.Set);
        joystick.SetRangeZ(c.Set);
        EXPECT_EQ(joystick.DeadZoneX(), c.DeadZone) << c.Set;
        EXPECT_EQ(joystick.DeadZoneY(), c.DeadZone) << c.Set;
        EXPECT_EQ(joystick.DeadZoneZ(), c.DeadZone) << c.Set;
        EXPECT_EQ(joystick.RangeX(), c.Range) << c.Set;
        EXPECT_EQ(joystick.RangeY(), c.Range) << c.Set;
        EXPECT_EQ(joystick.RangeZ(), c.Range) << c.Set;
    }
}

// Booleans are stored as identifiers too, so this builds the True and False settings as well as
// the deliberately unreadable words.
TFormProperty Ident(const std::string& name, const std::string& identifier)
{
    TFormProperty p;
    p.Name = name;
    p.Value.Kind = TFormValue::TKind::Identifier;
    p.Value.Text = identifier;
    return p;
}

TFormProperty Int(const std::string& name, int64_t value)
{
    TFormProperty p;
    p.Name = name;
    p.Value.Kind = TFormValue::TKind::Integer;
    p.Value.Integer = value;
    return p;
}

// The block is taken by value and moved into the property, so a caller can go on using its own
// copy.
TFormProperty Binary(const std::string& name, std::vector<uint8_t> bytes)
{
    TFormProperty p;
    p.Name = name;
    p.Value.Kind = TFormValue::TKind::Binary;
    p.Value.Bytes = std::move(bytes);
    return p;
}

TEST_F(DXInputSettings, StoredSettingsByName)
{
    // Every value below differs from its default, so a setting that was accepted but not applied
    // would fail the getter checks. "joystick.deadzonex" and the lower-case "false" show that
    // neither names nor boolean words depend on letter case.
    TDXInput& input = CreateInput();
    // clang-format off
    const std::vector<TFormProperty> settings = {
        Ident("ActiveOnly", "False"),        Ident("UseDirectInput", "false"),
        Ident("Keyboard.Enabled", "False"),  Ident("Keyboard.BindInputStates", "False"),
        Ident("Keyboard.ForceFeedback", "True"),
        Ident("Joystick.Enabled", "False"),  Ident("Joystick.BindInputStates", "False"),
        Ident("Joystick.ForceFeedback", "True"), Ident("Joystick.AutoCenter", "False"),
        Int("Joystick.ID", -1),              Int("joystick.deadzonex", 150),
        Int("Joystick.DeadZoneY", 10),       Int("Joystick.DeadZoneZ", -3),
        Int("Joystick.RangeX", -1),          Int("Joystick.RangeY", 7),
        Int("Joystick.RangeZ", 8),           Ident("Mouse.Enabled", "True"),
        Ident("Mouse.BindInputStates", "True"), Ident("Mouse.ForceFeedback", "True"),
    };
    // clang-format on
    for (const TFormProperty& setting : settings)
        EXPECT_TRUE(input.SetProperty(setting)) << setting.Name;

    EXPECT_FALSE(input.ActiveOnly());
    EXPECT_FALSE(input.UseDirectInput());
    EXPECT_FALSE(input.Keyboard().Enabled());
    EXPECT_FALSE(input.Keyboard().BindInputStates());
    EXPECT_TRUE(input.Keyboard().ForceFeedback());
    EXPECT_FALSE(input.Joystick().Enabled());
    EXPECT_FALSE(input.Joystick().BindInputStates());
    EXPECT_TRUE(input.Joystick().ForceFeedback());
    EXPECT_FALSE(input.Joystick().AutoCenter());
    // The index is kept as given, negative or not; -1 simply leaves the joystick without a device
    // when the devices are opened.
    EXPECT_EQ(input.Joystick().ID(), -1);
    // Stored values pass through the same limits as the setters: 150 becomes 100 here, and below
    // -3 becomes a dead zone of 0 and -1 a range of 0.
    EXPECT_EQ(input.Joystick().DeadZoneX(), 100);
    EXPECT_EQ(input.Joystick().DeadZoneY(), 10);
    EXPECT_EQ(input.Joystick().DeadZoneZ(), 0);
    EXPECT_EQ(input.Joystick().RangeX(), 0);
    EXPECT_EQ(input.Joystick().RangeY(), 7);
    EXPECT_EQ(input.Joystick().RangeZ(), 8);
    EXPECT_TRUE(input.Mouse().Enabled());
    EXPECT_TRUE(input.Mouse().BindInputStates());
    EXPECT_TRUE(input.Mouse().ForceFeedback());
}

TEST_F(DXInputSettings, KeyTableFromItsStoredBlock)
{
    TDXInput& input = CreateInput();
    // The block has 12 bytes for each state: three keys of four bytes, lowest byte first. Offsets
    // 4 and 8 within a state's row are therefore its second and third keys.
    std::vector<uint8_t> block(KeyAssignsBlockSize, 0);
    block[12 * StateButton3 + 4] = 'Q';
    block[12 * StateButton3 + 5] = 0x01;  // 0x151: no key
    block[12 * StateButton3 + 8] = 'W';
    ASSERT_TRUE(input.SetProperty(Binary("Keyboard.Assigns", block)));
    // All other entries are expected to be zero, because a stored block replaces the whole table
    // and leaves none of the default keys behind. The second key reads as 0x51 + 0x100 = 0x151 and
    // is kept in full, not cut down to 'Q'.
    TKeyAssignList expected{};
    expected[StateButton3] = {0, 0x151, 'W'};
    EXPECT_EQ(input.Keyboard().Assigns(), expected);
}

// An unknown name gives false and no exception, unlike a known name with a bad value. The list
// mixes settings that belong to another device, an unknown device, a missing prefix, a deeper path
// and an empty setting name.
TEST_F(DXInputSettings, UnknownNamesAreRefused)
{
    TDXInput& input = CreateInput();
    for (const char* name : {"Joystick.Assigns", "Keyboard.ID", "Mouse.DeadZoneX", "Gamepad.Enabled", "Enabled",
                             "Joystick.Effects.Effects", "Keyboard."})
        EXPECT_FALSE(input.SetProperty(Ident(name, "True"))) << name;
}

TEST_F(DXInputSettings, ValuesOfTheWrongKindAreReadErrors)
{
    TDXInput& input = CreateInput();
    // Each name here is valid, so only the value can be at fault. The range of 2^32 does not fit
    // in 32 bits and would turn into 0 if it were merely cut down; the key block is one byte
    // short.
    const std::vector<TFormProperty> bad = {
        Int("ActiveOnly", 1),
        Ident("Keyboard.Enabled", "Yes"),
        Ident("Joystick.ID", "First"),
        Int("Joystick.RangeX", int64_t{1} << 32),
        Binary("Keyboard.Assigns", std::vector<uint8_t>(KeyAssignsBlockSize - 1, 0)),
        Int("Keyboard.Assigns", 0),
    };
    for (const TFormProperty& setting : bad)
        EXPECT_THROW(input.SetProperty(setting), EReadError) << setting.Name;
    // The refused key blocks must leave the table as it was, with no partly copied rows.
    EXPECT_EQ(input.Keyboard().Assigns(), DefaultKeyAssigns());
}

TEST_F(DXInputSettings, NeedsAFormAmongItsOwners)
{
    try {
        TDXInput orphan(nullptr);
        FAIL() << "no error";
    } catch (const EDXInputError& error) {
        EXPECT_STREQ(error.what(), "Form not found");
    }
    TComponent loose(nullptr);
    // The braces matter: with parentheses, the statement would declare a reference named loose
    // instead of constructing a component.
    EXPECT_THROW(TDXInput{&loose}, EDXInputError);
    // A constructor that throws must not leave its half-built object registered with the owner,
    // which would then hold a dangling pointer.
    EXPECT_EQ(loose.ComponentCount(), 0);

    // The form need not be the direct owner: the search climbs from the holder to the form above
    // it.
    auto* holder = new TComponent(Form.get());
    auto* nested = new TDXInput(holder);
    EXPECT_EQ(&nested->MainForm(), Form.get());
}

TEST_F(DXInputSettings, MouseNeedsDirectInput)
{
    TDXInput& input = CreateInput();
    input.Mouse().SetEnabled(true);
    // The conflict is accepted by the setters in either order and reported only by OpenDevices,
    // when the settings are final.
    input.SetUseDirectInput(false);
    try {
        input.OpenDevices();
        FAIL() << "no error";
    } catch (const EDXInputError& error) {
        EXPECT_STREQ(error.what(), "DirectInput is necessary to use the mouse");
    }

    // The failed opening is not lasting: the same component opens once DirectInput is back on. The
    // mouse is then open and bound but has nothing pressed, so Up comes from the keyboard alone.
    input.SetUseDirectInput(true);
    input.Mouse().SetBindInputStates(true);
    System.Hold({VK::Up});
    input.OpenDevices();
    EXPECT_TRUE(input.Mouse().Opened());
    EXPECT_TRUE(input.Mouse().DeviceStates().Empty());
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});
}

TEST_F(DXInputSettings, OpenDevicesReadsOnce)
{
    TDXInput& input = CreateInput();
    System.Hold({'Z'});
    // No Update follows: opening the devices already makes the first read, so a key held at that
    // moment shows up at once. 'Z' is a default key for StateButton1.
    input.OpenDevices();
    EXPECT_TRUE(input.Keyboard().Opened());
    EXPECT_TRUE(input.Keyboard().Keys('Z'));
    EXPECT_EQ(input.CurrentStates(), InputStates{StateButton1});
}

TEST_F(DXInputSettings, JoystickStaysClosedWithoutAStickAtItsIndex)
{
    // One index is negative and the other lies beyond the attached stick. Neither is an error, and
    // the keyboard opens and works regardless.
    for (int id : {-1, 5}) {
        TVirtualStick stick;
        TDXInput& input = CreateInput();
        input.Joystick().SetID(id);
        System.Hold({VK::Left});
        input.OpenDevices();
        EXPECT_FALSE(input.Joystick().Opened()) << id;
        EXPECT_TRUE(input.Keyboard().Opened()) << id;
        EXPECT_EQ(input.CurrentStates(), InputStates{StateLeft}) << id;
        // Deleted by hand so that each round starts with a new component, and before the round's
        // stick goes away.
        delete &input;
    }
}

TEST_F(DXInputSettings, DevicesReopenWhenEnabledOrIDChangeAfterOpening)
{
    TVirtualStick stick;
    TDXInput& input = CreateInput();
    input.Joystick().SetID(stick.Index());
    input.OpenDevices();
    ASSERT_TRUE(input.Joystick().Opened());

    stick.Button(1, true);
    System.Hold({VK::Up});
    // Up is still held, but a disabled keyboard adds nothing to the merged states, so only the
    // stick's button remains.
    input.Keyboard().SetEnabled(false);
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateButton1});

    input.Keyboard().SetEnabled(true);
    // Once the devices have been opened, a new index takes effect inside the setter: the stick is
    // closed before the next Update, and later reopened the same way.
    input.Joystick().SetID(-1);
    EXPECT_FALSE(input.Joystick().Opened());
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});

    input.Joystick().SetID(stick.Index());
    EXPECT_TRUE(input.Joystick().Opened());
    input.Update();
    EXPECT_EQ(input.CurrentStates(), (InputStates{StateUp, StateButton1}));
}

// CurrentStates moves only where the merged level moved; the game never writes it,
// but a state set or cleared by hand shows the rule.
TEST_F(DXInputSettings, CurrentStatesChangeOnlyWhereTheMergedLevelChanged)
{
    TDXInput& input = CreateInput();
    input.OpenDevices();
    // No device reports StateButton5, so its merged level never moves and Update leaves the
    // hand-set state alone while it adds Up.
    input.SetCurrentStates({StateButton5});
    System.Hold({VK::Up});
    input.Update();
    EXPECT_EQ(input.CurrentStates(), (InputStates{StateUp, StateButton5}));

    input.SetCurrentStates({});
    input.Update();
    EXPECT_TRUE(input.CurrentStates().Empty()) << "Up still held: no change of level";

    // The release must be read by an Update of its own; only then is the next press a change of
    // level that sets Up again.
    System.Hold({});
    input.Update();
    System.Hold({VK::Up});
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});
    // PreviousStates holds the merged level of the read just made, not the states before it: the
    // read before this one had no key down.
    EXPECT_EQ(input.PreviousStates(), InputStates{StateUp});
}

TEST_F(DXInputSettings, AFailedJoystickReadIsCentredWithButtonsUp)
{
    THeadlessInputSystem headless;
    headless.AttachJoystick();
    headless.SetJoystickAxis(0, -32768);
    headless.SetJoystickAxis(1, 32767);
    headless.SetJoystickButton(1, true);
    headless.SetJoystickHat(9000);
    headless.SetKeyDown(VK::Up, true);
    TDXInput& input = CreateInput();
    // Set before OpenDevices, so that the joystick is opened on this system and not on the
    // fixture's.
    input.SetInputSystem(&headless);
    input.OpenDevices();
    // Merging is a plain union: Up from the keyboard and Down from the second axis stand side by
    // side. The hat adds no state of its own, and the lowest axis value maps to the full negative
    // range, -1000.
    EXPECT_EQ(input.CurrentStates(), (InputStates{StateUp, StateDown, StateLeft, StateButton1}));
    EXPECT_EQ(input.Joystick().X(), -1000);
    EXPECT_EQ(input.Joystick().Hat(), 9000);

    // A failed read resets the stick's values instead of keeping the last ones, which would leave
    // a direction or button stuck. The device stays open, and the keyboard's Up is unaffected.
    headless.SetJoystickReadFails(true);
    input.Update();
    EXPECT_EQ(input.CurrentStates(), InputStates{StateUp});
    EXPECT_EQ(input.Joystick().X(), 0);
    EXPECT_EQ(input.Joystick().Y(), 0);
    EXPECT_EQ(input.Joystick().Hat(), JoystickHatCentred);
    EXPECT_FALSE(input.Joystick().ButtonDown(1));
    EXPECT_TRUE(input.Joystick().Opened());
}

// Without a replaced foreground test the main window's own input focus decides.
TEST_F(DXInputSettings, ReadsOnlyWhileTheMainWindowHasTheFocus)
{
    auto* input = new TDXInput(Form.get());
    input->SetInputSystem(&System);
    // The cast is to a reference, so a window of another type throws here instead of giving a null
    // pointer.
    auto& window = dynamic_cast<THeadlessWindow&>(Form->Window());
    System.Hold({VK::Down});
    window.SetInputFocus(false);
    // Down stays held from here to the end; only the focus and ActiveOnly change. Opening without
    // the focus succeeds but reads nothing, gaining it brings Down in, and losing it clears Down
    // again.
    input->OpenDevices();
    EXPECT_TRUE(input->CurrentStates().Empty());
    window.SetInputFocus(true);
    input->Update();
    EXPECT_EQ(input->CurrentStates(), InputStates{StateDown});
    window.SetInputFocus(false);
    input->Update();
    EXPECT_TRUE(input->CurrentStates().Empty());
    // With ActiveOnly off the focus no longer counts, so the held key is read although the window
    // is still without it.
    input->SetActiveOnly(false);
    input->Update();
    EXPECT_EQ(input->CurrentStates(), InputStates{StateDown});
}

}  // namespace
