// The SDL backend's input system: the keyboard from SDL's key state array, turned
// into virtual-key codes by the platform's one key table, and joysticks through SDL's
// joystick subsystem, which this object holds initialized for its lifetime.
#pragma once

#include <SDL_stdinc.h>

#include <memory>

#include "platform/input/input_system.h"

class TWindowSystem;

class TSdlInputSystem : public TInputSystem {
public:
    // Throws EPlatformError when the joystick subsystem cannot be started.
    TSdlInputSystem();
    ~TSdlInputSystem() override;

    void ReadKeyboard(TKeyboardSnapshot& keys) override;
    int JoystickCount() override;
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override;

    class TJoystickSubsystem;

private:
    std::shared_ptr<TJoystickSubsystem> subsystem_;  // opened sticks share it
};

// Turns SDL's key state array (one flag per scancode) into virtual-key flags; each
// held scancode counts under the virtual-key code of its key in the current layout.
void KeyboardSnapshotFromScancodes(const Uint8* scancodeState, int scancodeCount, TKeyboardSnapshot& keys);

std::unique_ptr<TSdlInputSystem> CreateSdlInputSystem(TWindowSystem& windows);
