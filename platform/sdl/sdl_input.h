// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// The SDL backend's input system: the keyboard from SDL's key state array, turned
/// into virtual-key codes by the platform's one key table, and joysticks through SDL's
/// joystick subsystem, which this object holds initialized for its lifetime. Sticks
/// may be attached and removed while the game runs (each look at the changes compares
/// the attached sticks with the previous look); when the joystick subsystem cannot
/// start there are no sticks, and the keyboard works alone.
#pragma once

#include <SDL_stdinc.h>

#include <memory>

#include "skirmish/platform/input/input_system.h"

class TWindowSystem;

class TSdlInputSystem : public TInputSystem {
public:
    TSdlInputSystem();
    /// `startJoysticks` starts SDL's joystick subsystem and answers whether it did;
    /// tests put a failing one in its place.
    explicit TSdlInputSystem(bool (*startJoysticks)());
    ~TSdlInputSystem() override;

    void ReadKeyboard(TKeyboardSnapshot& keys) override;
    int JoystickCount() override;
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override;
    uint32_t JoystickChanges() override;
    /// Whether the joystick subsystem started.
    bool JoysticksAvailable() const { return subsystem_ != nullptr; }

    class TJoystickSubsystem;

private:
    std::shared_ptr<TJoystickSubsystem> subsystem_;  // opened sticks share it; null when it did not start
};

/// Turns SDL's key state array (one flag per scancode) into virtual-key flags; each
/// held scancode counts under the virtual-key code of its key in the current layout
/// (VirtualKeyOfKey: letter keys of non-Latin layouts by their place).
void KeyboardSnapshotFromScancodes(const Uint8* scancodeState, int scancodeCount, TKeyboardSnapshot& keys);

std::unique_ptr<TSdlInputSystem> CreateSdlInputSystem(TWindowSystem& windows);
