// The joystick, keyboard and mouse devices of the input component.
#include "skirmish/platform/input/input_devices.h"

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/input/axis_scaling.h"

TCustomInput::TCustomInput(bool enabled, bool bindInputStates) : enabled_(enabled), bindInputStates_(bindInputStates)
{
}

TCustomInput::~TCustomInput() = default;

void TCustomInput::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Reopen();
}

void TCustomInput::Open(const TInputDeviceOpening& opening)
{
    // Keeps a pointer, not a copy, so the opening must stay alive until Close drops it. Later
    // reopenings therefore see the current System and UseDirectInput.
    opening_ = &opening;
    CloseDevice();
    OpenDevice(opening);
}

void TCustomInput::Close()
{
    CloseDevice();
    opening_ = nullptr;
}

void TCustomInput::Reopen()
{
    if (!opening_)
        return;
    CloseDevice();
    OpenDevice(*opening_);
}

void TCustomInput::Update(TInputSystem* system)
{
    // Cleared before the null check, so a device that may not be read reports nothing held and the
    // component's merge releases its states.
    deviceStates_.Clear();
    ClearSnapshot();
    if (!system)
        return;
    // Runs before the opened_ test, so a stick opened here is read in the same Update.
    if (opening_)
        FollowAttachedDevices(*system, *opening_);
    if (opened_)
        ReadDevice(*system, deviceStates_);
}

// Keyboard

TKeyboard::TKeyboard() : TCustomInput(true, true), assigns_(DefaultKeyAssigns()) {}

void TKeyboard::OpenDevice(const TInputDeviceOpening& /*opening*/) { opened_ = Enabled(); }

void TKeyboard::ClearSnapshot() { keys_.fill(false); }

void TKeyboard::ReadDevice(TInputSystem& system, InputStates& states)
{
    system.ReadKeyboard(keys_);
    // One held key is enough for a state, hence the break. IsKeyCode has to come before the
    // lookup, since the code is used as an index into keys_.
    for (int n = 0; n < InputStateCount; ++n)
        for (uint32_t code : assigns_[static_cast<size_t>(n)])
            if (IsKeyCode(code) && keys_[code]) {
                states.Include(static_cast<TDXInputState>(n));
                break;
            }
}

// Joystick

TJoystick::TJoystick() : TCustomInput(true, true) {}

TJoystick::~TJoystick() = default;

void TJoystick::SetID(int id)
{
    if (id_ == id)
        return;
    id_ = id;
    Reopen();
}

void TJoystick::OpenDevice(const TInputDeviceOpening& opening)
{
    if (!Enabled() || id_ < 0 || !opening.System)
        return;
    TInputSystem& system = *opening.System;
    // Noted before the count check, so a failed opening is retried only after a change. With ID 1
    // and one stick attached, the joystick stays closed until JoystickChanges differs from this
    // value.
    changesAtOpening_ = system.JoystickChanges();
    if (id_ >= system.JoystickCount())
        return;
    device_ = system.OpenJoystick(id_);
    opened_ = device_ != nullptr;
}

void TJoystick::FollowAttachedDevices(TInputSystem& system, const TInputDeviceOpening& opening)
{
    if (!Enabled() || id_ < 0)
        return;
    if (system.JoystickChanges() == changesAtOpening_)
        return;
    CloseDevice();
    OpenDevice(opening);
}

void TJoystick::CloseDevice()
{
    device_.reset();
    TCustomInput::CloseDevice();
}

void TJoystick::ClearSnapshot()
{
    x_ = y_ = z_ = 0;
    hat_ = JoystickHatCentred;
    buttons_ = 0;
}

void TJoystick::ReadDevice(TInputSystem& /*system*/, InputStates& states)
{
    // A stick that cannot be read stays centred with every button up.
    if (!device_->Read(reading_))
        return;
    // With Min -1000, Max 1000, dead zone 50 and range 1000, position 750 lies 250 past the dead
    // zone's 500 and gives 250 * 1000 / 500 = 500; position 400 gives 0.
    x_ = ScaleJoystickAxis(reading_.X.Position, reading_.X.Min, reading_.X.Max, deadZoneX_, rangeX_);
    y_ = ScaleJoystickAxis(reading_.Y.Position, reading_.Y.Min, reading_.Y.Max, deadZoneY_, rangeY_);
    z_ = ScaleJoystickAxis(reading_.Z.Position, reading_.Z.Min, reading_.Z.Max, deadZoneZ_, rangeZ_);
    hat_ = reading_.Hat;
    buttons_ = reading_.Buttons;

    for (int button = 1; button <= JoystickButtonCount; ++button)
        if (ButtonDown(button))
            states.Include(ButtonState(button));
    // Directions come from the scaled values, so an axis inside its dead zone, or with range 0,
    // holds none.
    if (x_ < 0)
        states.Include(StateLeft);
    if (x_ > 0)
        states.Include(StateRight);
    if (y_ < 0)
        states.Include(StateUp);
    if (y_ > 0)
        states.Include(StateDown);
}

// Mouse

// Created unbound and disabled.
TMouse::TMouse() : TCustomInput(false, false) {}

void TMouse::OpenDevice(const TInputDeviceOpening& opening)
{
    if (!Enabled())
        return;
    // Tested only when enabled, so a disabled mouse does not throw. OpenDevices opens the mouse
    // last, after the joystick and keyboard.
    if (!opening.UseDirectInput)
        throw EDXInputError("DirectInput is necessary to use the mouse");
    opened_ = true;
}
