// Passing a backend's services through while telling the observer.
#include "replay/recording_backend.h"

// Stands between the message loop and the real window system. All calls go straight through, and
// WaitEvent also reports what it hands out. It owns neither the window system nor the observer, so
// both must outlive it.
class TRecordingBackend::TWindows : public TWindowSystem {
public:
    TWindows(TWindowSystem& inner, TBackendObserver& observer) : inner_(inner), observer_(observer) {}
    std::unique_ptr<TNativeWindow> CreateNativeWindow() override { return inner_.CreateNativeWindow(); }
    uint32_t Milliseconds() override { return inner_.Milliseconds(); }
    bool WaitEvent(TPlatformEvent& event, int timeoutMs) override
    {
        // A wait that brings no event is not reported, so the observer sees only events the caller
        // really gets, in the same order and before the caller can act on them.
        if (!inner_.WaitEvent(event, timeoutMs))
            return false;
        observer_.EventTaken(event);
        return true;
    }
    void PostQuit() override { inner_.PostQuit(); }
    void ShowErrorReport(const std::string& title, const std::string& message) override
    {
        inner_.ShowErrorReport(title, message);
    }

private:
    TWindowSystem& inner_;
    TBackendObserver& observer_;
};

namespace {

class TRecordingJoystick : public TJoystickDevice {
public:
    TRecordingJoystick(std::unique_ptr<TJoystickDevice> inner, TBackendObserver& observer)
        : inner_(std::move(inner)), observer_(observer)
    {
    }
    // The body runs before inner_ is destroyed, so the observer hears of the closing while the
    // device is still held.
    ~TRecordingJoystick() override { observer_.JoystickClosed(); }
    TRecordingJoystick(const TRecordingJoystick&) = delete;
    TRecordingJoystick& operator=(const TRecordingJoystick&) = delete;
    bool Read(TJoystickReading& reading) override
    {
        // Failed reads are reported too, so the observer must look at ok before it uses the
        // reading.
        const bool ok = inner_->Read(reading);
        observer_.JoystickRead(ok, reading);
        return ok;
    }

private:
    std::unique_ptr<TJoystickDevice> inner_;
    TBackendObserver& observer_;
};

}  // namespace

class TRecordingBackend::TInput : public TInputSystem {
public:
    TInput(TInputSystem& inner, TBackendObserver& observer) : inner_(inner), observer_(observer) {}
    void ReadKeyboard(TKeyboardSnapshot& keys) override
    {
        // The real reading comes first: the observer must be shown the filled snapshot, the same
        // one the game gets.
        inner_.ReadKeyboard(keys);
        observer_.KeyboardRead(keys);
    }
    int JoystickCount() override { return inner_.JoystickCount(); }
    uint32_t JoystickChanges() override { return inner_.JoystickChanges(); }
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override
    {
        // A stick that did not open gets no wrapper, and so no JoystickClosed is ever sent for it.
        std::unique_ptr<TJoystickDevice> stick = inner_.OpenJoystick(index);
        if (!stick)
            return nullptr;
        // The wrapper owns the device and refers to the observer directly, not through this
        // object, so the observer must outlive every stick opened here.
        return std::make_unique<TRecordingJoystick>(std::move(stick), observer_);
    }

private:
    TInputSystem& inner_;
    TBackendObserver& observer_;
};

// Members are initialised in the order the class declares them, inner_ first, so the wrappers can
// take their services from it; the parameter is already moved from by then. The backend given must
// not be null.
TRecordingBackend::TRecordingBackend(std::unique_ptr<TBackend> inner, TBackendObserver& observer)
    : inner_(std::move(inner)), windows_(std::make_unique<TWindows>(inner_->Windows(), observer)),
      input_(std::make_unique<TInput>(inner_->Input(), observer))
{
}

// The wrappers go before the backend whose services they hand on.
TRecordingBackend::~TRecordingBackend()
{
    input_.reset();
    windows_.reset();
    inner_.reset();
}

TWindowSystem& TRecordingBackend::Windows() { return *windows_; }
// Nothing the game takes in passes through the display: it is the wrapped backend's own.
TDisplaySystem& TRecordingBackend::Display() { return inner_->Display(); }
TInputSystem& TRecordingBackend::Input() { return *input_; }
