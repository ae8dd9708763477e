/// \file
/// TCustomDXInput / TDXInput: the input component of a form. It owns a joystick, a
/// keyboard and a mouse, and Update merges their states into CurrentStates, which the
/// game reads once per frame. Devices are read only while the main window (the first
/// form among the component's owners) has the input focus, unless ActiveOnly is off.
#pragma once

#include <array>
#include <functional>
#include <utility>

#include "skirmish/platform/core/component.h"
#include "skirmish/platform/input/input_devices.h"
#include "skirmish/platform/input/input_states.h"

class TForm;
class TInputSystem;

/// The input component: its three devices and the merged states the game reads.
class TCustomDXInput : public TComponent {
public:
    /// True while the program is in the foreground (its devices may be read).
    using TForegroundTest = std::function<bool()>;

    /// Throws EDXInputError "Form not found" when no owner is a form.
    explicit TCustomDXInput(TComponent* owner);
    ~TCustomDXInput() override;

    /// The devices the component owns.
    ///@{
    TJoystick& Joystick() { return joystick_; }
    TKeyboard& Keyboard() { return keyboard_; }
    TMouse& Mouse() { return mouse_; }
    const TJoystick& Joystick() const { return joystick_; }
    const TKeyboard& Keyboard() const { return keyboard_; }
    const TMouse& Mouse() const { return mouse_; }
    ///@}

    /// The states the game reads. Update moves only the states whose merged device level
    /// changed, so a state set here by hand stays until its device's level changes.
    ///@{
    const InputStates& CurrentStates() const { return currentStates_; }
    void SetCurrentStates(const InputStates& states) { currentStates_ = states; }
    ///@}
    /// The merged device states of the previous Update.
    const InputStates& PreviousStates() const { return previousStates_; }

    /// Whether the devices are read only while the main window has the input focus.
    ///@{
    bool ActiveOnly() const { return activeOnly_; }
    void SetActiveOnly(bool activeOnly) { activeOnly_ = activeOnly; }
    ///@}
    /// Kept for the stored settings; both ways of reading give the same states here.
    /// The mouse needs it set to be opened.
    ///@{
    bool UseDirectInput() const { return opening_.UseDirectInput; }
    void SetUseDirectInput(bool useDirectInput) { opening_.UseDirectInput = useDirectInput; }
    ///@}

    /// The first form among the component's owners.
    TForm& MainForm() const { return *form_; }

    /// Opens every device by its settings (joystick, keyboard, mouse), then updates once.
    void OpenDevices();
    /// Reads every device and brings CurrentStates up to date. Allocates nothing.
    void Update();

    /// False while ActiveOnly is set and the main window does not have the input focus.
    bool MayReadDevices() const;

    /// Seams for tests and tools: replace the foreground test (empty: the main window's
    /// focus) and the input system (null: the current backend's).
    ///@{
    void SetForegroundTest(TForegroundTest test) { foregroundTest_ = std::move(test); }
    void SetInputSystem(TInputSystem* system) { opening_.System = system; }
    ///@}

    void Loaded() override;

private:
    // The input system set, or else the current backend's, from now on.
    TInputSystem& InputSystem();

    TForm* form_ = nullptr;
    // Handed to every device by OpenDevices and kept up to date here: the input system
    // (resolved when first needed) and UseDirectInput.
    TInputDeviceOpening opening_;
    TJoystick joystick_;
    TKeyboard keyboard_;
    TMouse mouse_;
    std::array<TCustomInput*, 3> devices_;  // the order of Update
    InputStates currentStates_;
    InputStates previousStates_;
    bool activeOnly_ = true;
    TForegroundTest foregroundTest_;
};

/// The component as placed on a form: it takes its settings from the stored form
/// description, under the names ActiveOnly, UseDirectInput and Device.Setting
/// (Keyboard.Assigns as its 432-byte block, Joystick.DeadZoneX, Mouse.Enabled...).
class TDXInput : public TCustomDXInput {
public:
    /// Throws EDXInputError "Form not found" when no owner is a form.
    explicit TDXInput(TComponent* owner) : TCustomDXInput(owner) {}
    bool SetProperty(const TFormProperty& property) override;
};
