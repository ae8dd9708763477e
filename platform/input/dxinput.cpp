// The input component: device ownership, opening and the merge of device states.
#include "platform/input/dxinput.h"

#include "platform/core/backend.h"
#include "platform/core/exceptions.h"
#include "platform/core/form.h"
#include "platform/core/window_system.h"

TCustomDXInput::TCustomDXInput(TComponent* owner)
    : TComponent(owner), joystick_(*this), keyboard_(*this), mouse_(*this), devices_{&joystick_, &keyboard_, &mouse_}
{
    form_ = OwnerForm(owner);
    if (!form_)
        throw EDXInputError("Form not found");
}

TCustomDXInput::~TCustomDXInput()
{
    for (TCustomInput* device : devices_)
        device->Finalize();
}

void TCustomDXInput::OpenDevices()
{
    for (TCustomInput* device : devices_)
        device->Finalize();
    devicesOpened_ = true;
    for (TCustomInput* device : devices_)
        device->Initialize();
    Update();
}

void TCustomDXInput::Update()
{
    InputStates merged;
    for (TCustomInput* device : devices_) {
        device->Update();
        if (device->BindInputStates())
            merged += device->DeviceStates();
    }
    // Only the states whose merged level changed since the last Update move, so a
    // state set in CurrentStates by hand stays until its device level changes.
    const InputStates pressed = merged - previousStates_;
    const InputStates released = previousStates_ - merged;
    currentStates_ = (currentStates_ + pressed) - released;
    previousStates_ = merged;
}

bool TCustomDXInput::MayReadDevices() const
{
    if (!activeOnly_)
        return true;
    if (foregroundTest_)
        return foregroundTest_();
    return form_->Window().HasInputFocus();
}

TInputSystem& TCustomDXInput::InputSystem()
{
    if (!inputSystem_)
        inputSystem_ = &CurrentBackend().Input();
    return *inputSystem_;
}

void TCustomDXInput::Loaded()
{
    TComponent::Loaded();
    OpenDevices();
}
