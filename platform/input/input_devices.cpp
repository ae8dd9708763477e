// The joystick, keyboard and mouse devices of the input component.
#include "platform/input/input_devices.h"

#include "platform/errors/exceptions.h"
#include "platform/input/axis_scaling.h"
#include "platform/input/dxinput.h"

TCustomInput::TCustomInput(TCustomDXInput& dxInput, bool enabled, bool bindInputStates)
    : dxInput_(dxInput), enabled_(enabled), bindInputStates_(bindInputStates)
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

void TCustomInput::Finalize() { opened_ = false; }

void TCustomInput::Reopen()
{
    if (!dxInput_.DevicesOpened())
        return;
    Finalize();
    Initialize();
}

void TCustomInput::Update(TInputSystem* system)
{
    deviceStates_.Clear();
    ClearSnapshot();
    if (!system)
        return;
    FollowAttachedDevices(*system);
    if (opened_)
        ReadDevice(*system, deviceStates_);
}

// Keyboard

TKeyboard::TKeyboard(TCustomDXInput& dxInput) : TCustomInput(dxInput, true, true), assigns_(DefaultKeyAssigns()) {}

void TKeyboard::Initialize() { opened_ = Enabled(); }

void TKeyboard::ClearSnapshot() { keys_.fill(false); }

void TKeyboard::ReadDevice(TInputSystem& system, InputStates& states)
{
    system.ReadKeyboard(keys_);
    for (int n = 0; n < InputStateCount; ++n)
        for (uint32_t code : assigns_[static_cast<size_t>(n)])
            if (IsKeyCode(code) && keys_[code]) {
                states.Include(static_cast<TDXInputState>(n));
                break;
            }
}

// Joystick

TJoystick::TJoystick(TCustomDXInput& dxInput) : TCustomInput(dxInput, true, true) {}

TJoystick::~TJoystick() = default;

void TJoystick::SetID(int id)
{
    if (id_ == id)
        return;
    id_ = id;
    Reopen();
}

void TJoystick::Initialize()
{
    Finalize();
    if (!Enabled() || id_ < 0)
        return;
    TInputSystem& system = dxInput_.InputSystem();
    changesAtOpening_ = system.JoystickChanges();
    if (id_ >= system.JoystickCount())
        return;
    device_ = system.OpenJoystick(id_);
    opened_ = device_ != nullptr;
}

void TJoystick::FollowAttachedDevices(TInputSystem& system)
{
    if (!Enabled() || id_ < 0 || !dxInput_.DevicesOpened())
        return;
    if (system.JoystickChanges() != changesAtOpening_)
        Initialize();
}

void TJoystick::Finalize()
{
    device_.reset();
    TCustomInput::Finalize();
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
    x_ = ScaleJoystickAxis(reading_.X.Position, reading_.X.Min, reading_.X.Max, deadZoneX_, rangeX_);
    y_ = ScaleJoystickAxis(reading_.Y.Position, reading_.Y.Min, reading_.Y.Max, deadZoneY_, rangeY_);
    z_ = ScaleJoystickAxis(reading_.Z.Position, reading_.Z.Min, reading_.Z.Max, deadZoneZ_, rangeZ_);
    hat_ = reading_.Hat;
    buttons_ = reading_.Buttons;

    for (int button = 1; button <= JoystickButtonCount; ++button)
        if (ButtonDown(button))
            states.Include(ButtonState(button));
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
TMouse::TMouse(TCustomDXInput& dxInput) : TCustomInput(dxInput, false, false) {}

void TMouse::Initialize()
{
    opened_ = false;
    if (!Enabled())
        return;
    if (!dxInput_.UseDirectInput())
        throw EDXInputError("DirectInput is necessary to use the mouse");
    opened_ = true;
}
