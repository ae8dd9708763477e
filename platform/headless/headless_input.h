/// \file
/// The headless backend's input system: a keyboard and one joystick that tests and
/// tools set by hand. The simulated joystick has index 0, reports its axes from -32768
/// to 32767 and, like a real one, an opened handle stays dead once it is detached.
#pragma once

#include <cstdint>
#include <memory>

#include "skirmish/platform/input/input_system.h"

class TWindowSystem;

/// The input system without devices: a keyboard and one joystick set by hand.
class THeadlessInputSystem : public TInputSystem {
public:
    THeadlessInputSystem();
    ~THeadlessInputSystem() override;

    void ReadKeyboard(TKeyboardSnapshot& keys) override;
    int JoystickCount() override;
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override;
    uint32_t JoystickChanges() override { return joystickChanges_; }

    /// Keyboard: virtual-key codes 1 to 255; others are ignored.
    ///@{
    void SetKeyDown(int code, bool down);
    void SetKeyboard(const TKeyboardSnapshot& keys);
    void ReleaseAllKeys();
    ///@}

    /// Joystick: attaching plugs in a new, centred stick with every button up.
    ///@{
    void AttachJoystick();
    void DetachJoystick();
    bool JoystickAttached() const;
    ///@}
    /// Axis 0 X, 1 Y, 2 Z; values are kept within -32768 to 32767.
    void SetJoystickAxis(int axis, int value);
    /// Hundredths of a degree clockwise from forward, or JoystickHatCentred.
    void SetJoystickHat(int position);
    /// Buttons 1 to 32; others are ignored.
    void SetJoystickButton(int button, bool down);
    /// Makes the attached stick's reads fail (true) or succeed again (false).
    void SetJoystickReadFails(bool fails);

    struct TStick;

private:
    TKeyboardSnapshot keys_{};
    std::shared_ptr<TStick> stick_;  // null while none is attached
    uint32_t joystickChanges_ = 0;
};

/// Makes a headless input system; `windows` is the window system it goes with.
std::unique_ptr<THeadlessInputSystem> CreateHeadlessInputSystem(TWindowSystem& windows);
