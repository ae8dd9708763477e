// The input component: device ownership, opening and the merge of device states.
#include "skirmish/platform/input/dx_input.h"

#include <algorithm>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/window_system.h"
#include "skirmish/platform/errors/exceptions.h"

TCustomDXInput::TCustomDXInput(TComponent* owner)
    : TComponent(owner), devices_{&joystick_, &keyboard_, &mouse_}
{
    form_ = OwnerForm(owner);
    if (!form_)
        throw EDXInputError("Form not found");
}

TCustomDXInput::~TCustomDXInput()
{
    for (TCustomInput* device : devices_)
        device->Close();
}

void TCustomDXInput::OpenDevices()
{
    // Without a backend (and no system set) there is nothing to open the joystick from.
    if (!opening_.System && HasCurrentBackend())
        opening_.System = &CurrentBackend().Input();
    for (TCustomInput* device : devices_)
        device->Close();
    for (TCustomInput* device : devices_)
        device->Open(opening_);
    Update();
}

void TCustomDXInput::Update()
{
    // Whether the devices may be read is asked once, and only when one is open or
    // enabled (an enabled joystick that is not open waits for a stick to be attached).
    const bool anyInUse = std::any_of(devices_.begin(), devices_.end(),
                                      [](TCustomInput* d) { return d->Opened() || d->Enabled(); });
    TInputSystem* system = anyInUse && MayReadDevices() ? &InputSystem() : nullptr;
    InputStates merged;
    for (TCustomInput* device : devices_) {
        device->Update(system);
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
    if (!opening_.System)
        opening_.System = &CurrentBackend().Input();
    return *opening_.System;
}

void TCustomDXInput::Loaded()
{
    TComponent::Loaded();
    OpenDevices();
}
