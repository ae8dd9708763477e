// Passing a backend's services through while telling the observer.
#include "replay/recording_backend.h"

class TRecordingBackend::TWindows : public TWindowSystem {
public:
    TWindows(TWindowSystem& inner, TBackendObserver& observer) : inner_(inner), observer_(observer) {}
    std::unique_ptr<TNativeWindow> CreateNativeWindow() override { return inner_.CreateNativeWindow(); }
    uint32_t Milliseconds() override { return inner_.Milliseconds(); }
    bool WaitEvent(TPlatformEvent& event, int timeoutMs) override
    {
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

class TRecordingDevice : public TDisplayDevice {
public:
    TRecordingDevice(std::unique_ptr<TDisplayDevice> inner, TBackendObserver& observer)
        : inner_(std::move(inner)), observer_(observer)
    {
    }
    bool SetDisplayMode(const TDirectDrawDisplayMode& mode) override { return inner_->SetDisplayMode(mode); }
    TPixelFormat ScreenFormat() const override { return inner_->ScreenFormat(); }
    TDirectDrawSurface* CreatePrimarySurface() override { return inner_->CreatePrimarySurface(); }
    TDirectDrawSurface* PrimarySurface() const override { return inner_->PrimarySurface(); }
    std::unique_ptr<TDirectDrawSurface> CreateSurface(int width, int height, bool systemMemory) override
    {
        return inner_->CreateSurface(width, height, systemMemory);
    }
    bool ScreenLost() const override { return inner_->ScreenLost(); }
    bool RestoreScreen() override { return inner_->RestoreScreen(); }
    void Present(TDirectDrawSurface& surface, const TRect& target, bool waitVBlank) override
    {
        inner_->Present(surface, target, waitVBlank);
        observer_.Presented();
    }

private:
    std::unique_ptr<TDisplayDevice> inner_;
    TBackendObserver& observer_;
};

class TRecordingJoystick : public TJoystickDevice {
public:
    TRecordingJoystick(std::unique_ptr<TJoystickDevice> inner, TBackendObserver& observer)
        : inner_(std::move(inner)), observer_(observer)
    {
    }
    ~TRecordingJoystick() override { observer_.JoystickClosed(); }
    TRecordingJoystick(const TRecordingJoystick&) = delete;
    TRecordingJoystick& operator=(const TRecordingJoystick&) = delete;
    bool Read(TJoystickReading& reading) override
    {
        const bool ok = inner_->Read(reading);
        observer_.JoystickRead(ok, reading);
        return ok;
    }

private:
    std::unique_ptr<TJoystickDevice> inner_;
    TBackendObserver& observer_;
};

}  // namespace

class TRecordingBackend::TDisplay : public TDisplaySystem {
public:
    TDisplay(TDisplaySystem& inner, TBackendObserver& observer) : inner_(inner), observer_(observer) {}
    std::unique_ptr<TDisplayDevice> CreateDevice(TNativeWindow& window, bool fullScreen) override
    {
        std::unique_ptr<TDisplayDevice> device = inner_.CreateDevice(window, fullScreen);
        if (!device)
            return nullptr;
        return std::make_unique<TRecordingDevice>(std::move(device), observer_);
    }
    TDisplayModeList DisplayModes(TNativeWindow* window) override { return inner_.DisplayModes(window); }
    void PaintBackground(TNativeWindow& window, uint32_t color) override { inner_.PaintBackground(window, color); }
    void ReleaseWindow(TNativeWindow& window) override { inner_.ReleaseWindow(window); }

private:
    TDisplaySystem& inner_;
    TBackendObserver& observer_;
};

class TRecordingBackend::TInput : public TInputSystem {
public:
    TInput(TInputSystem& inner, TBackendObserver& observer) : inner_(inner), observer_(observer) {}
    void ReadKeyboard(TKeyboardSnapshot& keys) override
    {
        inner_.ReadKeyboard(keys);
        observer_.KeyboardRead(keys);
    }
    int JoystickCount() override { return inner_.JoystickCount(); }
    uint32_t JoystickChanges() override { return inner_.JoystickChanges(); }
    std::unique_ptr<TJoystickDevice> OpenJoystick(int index) override
    {
        std::unique_ptr<TJoystickDevice> stick = inner_.OpenJoystick(index);
        if (!stick)
            return nullptr;
        return std::make_unique<TRecordingJoystick>(std::move(stick), observer_);
    }

private:
    TInputSystem& inner_;
    TBackendObserver& observer_;
};

TRecordingBackend::TRecordingBackend(std::unique_ptr<TBackend> inner, TBackendObserver& observer)
    : inner_(std::move(inner)), windows_(std::make_unique<TWindows>(inner_->Windows(), observer)),
      display_(std::make_unique<TDisplay>(inner_->Display(), observer)),
      input_(std::make_unique<TInput>(inner_->Input(), observer))
{
}

// The wrappers go before the backend whose services they hand on.
TRecordingBackend::~TRecordingBackend()
{
    input_.reset();
    display_.reset();
    windows_.reset();
    inner_.reset();
}

TWindowSystem& TRecordingBackend::Windows() { return *windows_; }
TDisplaySystem& TRecordingBackend::Display() { return *display_; }
TInputSystem& TRecordingBackend::Input() { return *input_; }
