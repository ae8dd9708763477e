// A backend that hands on another one's services unchanged and tells an observer what
// reaches the game through them: every event the message loop takes and every keyboard
// and joystick reading. The game runs on it exactly as on the backend it wraps.
#pragma once

#include <memory>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/window_system.h"
#include "skirmish/platform/input/input_system.h"

class TBackendObserver {
public:
    // An event the message loop took from the window system, before it is dispatched.
    virtual void EventTaken(const TPlatformEvent& event) = 0;
    // The keyboard as the input component read it.
    virtual void KeyboardRead(const TKeyboardSnapshot& keys) = 0;
    // An opened joystick read; `ok` false when the read failed.
    virtual void JoystickRead(bool ok, const TJoystickReading& reading) = 0;
    // An opened joystick was closed (unplugged, or given up by the game): the game reads
    // nothing from it any more.
    virtual void JoystickClosed() = 0;

protected:
    ~TBackendObserver() = default;
};

class TRecordingBackend : public TBackend {
public:
    // The observer must outlive the backend.
    TRecordingBackend(std::unique_ptr<TBackend> inner, TBackendObserver& observer);
    ~TRecordingBackend() override;

    TWindowSystem& Windows() override;
    TDisplaySystem& Display() override;
    TInputSystem& Input() override;

    class TWindows;
    class TInput;

private:
    std::unique_ptr<TBackend> inner_;
    std::unique_ptr<TWindows> windows_;
    std::unique_ptr<TInput> input_;
};
