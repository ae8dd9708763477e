/// \file
/// The input component's three devices: joystick, keyboard and mouse. Each keeps its
/// settings, whether it is open, a fixed-size raw snapshot and the states it set at its
/// last update (DeviceStates). The component (dx_input.h) owns them, hands them what they
/// need to open and to read (TInputDeviceOpening, Update's input system) and merges
/// their states in Update; a device knows nothing of the component.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/input/input_states.h"
#include "skirmish/platform/input/input_system.h"
#include "skirmish/platform/input/key_assigns.h"

/// What the component hands its devices when it opens them. A device keeps it (the
/// component owns it and keeps it up to date), so that a setting changed later (Enabled,
/// a joystick's ID) can close and open the device again at once.
struct TInputDeviceOpening {
    /// Where devices are opened from; null while no input system is known (no backend).
    TInputSystem* System = nullptr;
    /// The component's UseDirectInput: the mouse can be opened only with it.
    bool UseDirectInput = true;
};

/// The base of the input devices: their common settings, opening and update.
class TCustomInput {
public:
    /// A closed device with the given settings.
    TCustomInput(bool enabled, bool bindInputStates);
    virtual ~TCustomInput();
    TCustomInput(const TCustomInput&) = delete;
    TCustomInput& operator=(const TCustomInput&) = delete;

    /// Whether the device is used. Once the component has opened its devices, setting it
    /// opens or closes the device at once.
    ///@{
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    ///@}
    /// Whether the device's states are merged into the component's States.
    ///@{
    bool BindInputStates() const { return bindInputStates_; }
    void SetBindInputStates(bool bind) { bindInputStates_ = bind; }
    ///@}
    /// Stored only: no device of this platform plays force-feedback effects.
    ///@{
    bool ForceFeedback() const { return forceFeedback_; }
    void SetForceFeedback(bool forceFeedback) { forceFeedback_ = forceFeedback; }
    ///@}

    /// True while the device is open.
    bool Opened() const { return opened_; }
    /// The states the device set at its last update.
    const InputStates& DeviceStates() const { return deviceStates_; }

    /// Opens the device by its settings from `opening`, which it keeps (it must outlive
    /// the device); a device that cannot be opened stays closed.
    void Open(const TInputDeviceOpening& opening);
    /// Closes the device and forgets the opening: settings changed afterwards wait for
    /// the next Open.
    void Close();
    /// Clears the states and the snapshot, then reads the device from `system` when it
    /// is open; a null `system` means the component may not read now.
    void Update(TInputSystem* system);

protected:
    /// Opens the device by its settings from `opening` (closed before).
    virtual void OpenDevice(const TInputDeviceOpening& opening) = 0;
    /// Closes the device (open before).
    virtual void CloseDevice() { opened_ = false; }
    /// Called by Update when the component may read, once the device was handed its
    /// opening: a device whose hardware can come and go opens itself again here when
    /// it did.
    virtual void FollowAttachedDevices(TInputSystem& /*system*/, const TInputDeviceOpening& /*opening*/) {}
    /// Clears the raw snapshot of the last update.
    virtual void ClearSnapshot() = 0;
    /// Takes a fresh snapshot from `system` and adds the states it sets.
    virtual void ReadDevice(TInputSystem& system, InputStates& states) = 0;
    /// Closes and opens again after a setting that decides the opening changed, if the
    /// device was handed its opening already.
    void Reopen();

    bool opened_ = false;  ///< set by OpenDevice once the device is open

private:
    const TInputDeviceOpening* opening_ = nullptr;  // null until the component opens the device
    bool enabled_;
    bool bindInputStates_;
    bool forceFeedback_ = false;
    InputStates deviceStates_;
};

/// The keyboard: the keys down at the last update, and the states they set through the
/// key assignments.
class TKeyboard : public TCustomInput {
public:
    TKeyboard();

    /// Which keys set which state.
    ///@{
    const TKeyAssignList& Assigns() const { return assigns_; }
    void SetAssigns(const TKeyAssignList& assigns) { assigns_ = assigns; }
    ///@}
    /// Whether key `code` was down at the last update.
    bool Keys(int code) const { return code >= 0 && code < 256 && keys_[static_cast<size_t>(code)]; }

protected:
    void OpenDevice(const TInputDeviceOpening& opening) override;
    void ClearSnapshot() override;
    void ReadDevice(TInputSystem& system, InputStates& states) override;

private:
    TKeyAssignList assigns_;
    TKeyboardSnapshot keys_{};
};

/// A joystick: its axes scaled to the ranges, the first hat and the buttons, and the
/// states they set.
class TJoystick : public TCustomInput {
public:
    TJoystick();
    ~TJoystick() override;

    /// Index of the attached joystick to open; negative: none.
    ///@{
    int ID() const { return id_; }
    void SetID(int id);
    ///@}
    /// Stored only: there is no force feedback, so there is no spring to switch off.
    ///@{
    bool AutoCenter() const { return autoCenter_; }
    void SetAutoCenter(bool autoCenter) { autoCenter_ = autoCenter; }
    ///@}
    /// Dead zones in percent, kept within 0 to 100; ranges kept at 0 or more.
    ///@{
    int DeadZoneX() const { return deadZoneX_; }
    int DeadZoneY() const { return deadZoneY_; }
    int DeadZoneZ() const { return deadZoneZ_; }
    void SetDeadZoneX(int percent) { deadZoneX_ = ClampDeadZone(percent); }
    void SetDeadZoneY(int percent) { deadZoneY_ = ClampDeadZone(percent); }
    void SetDeadZoneZ(int percent) { deadZoneZ_ = ClampDeadZone(percent); }
    int RangeX() const { return rangeX_; }
    int RangeY() const { return rangeY_; }
    int RangeZ() const { return rangeZ_; }
    void SetRangeX(int range) { rangeX_ = ClampRange(range); }
    void SetRangeY(int range) { rangeY_ = ClampRange(range); }
    void SetRangeZ(int range) { rangeZ_ = ClampRange(range); }
    ///@}

    /// The last update's snapshot: scaled axes, the first hat and the buttons.
    ///@{
    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }
    int Hat() const { return hat_; }
    bool ButtonDown(int button) const
    {
        return button >= 1 && button <= JoystickButtonCount && (buttons_ >> (button - 1)) & 1;
    }
    ///@}

protected:
    void OpenDevice(const TInputDeviceOpening& opening) override;
    void CloseDevice() override;
    void ClearSnapshot() override;
    void ReadDevice(TInputSystem& system, InputStates& states) override;
    /// A stick attached or removed since the last opening: the stick at index ID is
    /// opened again (or the device closed when there is none), from this Update on.
    void FollowAttachedDevices(TInputSystem& system, const TInputDeviceOpening& opening) override;

private:
    static int ClampDeadZone(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }
    static int ClampRange(int range) { return range < 0 ? 0 : range; }

    int id_ = 0;
    bool autoCenter_ = true;
    int deadZoneX_ = 50, deadZoneY_ = 50, deadZoneZ_ = 50;
    int rangeX_ = 1000, rangeY_ = 1000, rangeZ_ = 1000;
    std::unique_ptr<TJoystickDevice> device_;
    uint32_t changesAtOpening_ = 0;  // the input system's JoystickChanges when last opened
    TJoystickReading reading_;
    int x_ = 0, y_ = 0, z_ = 0;
    int hat_ = JoystickHatCentred;
    uint32_t buttons_ = 0;
};

/// The mouse sets no state on this platform; it exists for its settings, and opening
/// it keeps the rule that a mouse needs DirectInput (here: UseDirectInput).
class TMouse : public TCustomInput {
public:
    TMouse();

protected:
    /// Throws EDXInputError "DirectInput is necessary to use the mouse" when enabled
    /// without UseDirectInput.
    void OpenDevice(const TInputDeviceOpening& opening) override;
    void ClearSnapshot() override {}
    void ReadDevice(TInputSystem&, InputStates&) override {}
};
