// TForm: one top-level window with its controls, key-down events and close.
// TDXForm adds saving and restoring the window's placement for full-screen switches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/window_system.h"

class TControl;
class TNativeWindow;

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TKeyEvent = std::function<void(TComponent* sender, uint16_t& key, TShiftState shift)>;

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Window settings (outer size, border included).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    const std::string& Caption() const;
    void SetCaption(const std::string& caption);
    TFormBorderStyle BorderStyle() const;
    void SetBorderStyle(TFormBorderStyle style);
    bool KeyPreview() const;

    TNotifyEvent OnCreate;
    TKeyEvent OnKeyDown;

    void Show();
    // Closes the window; closing the main form ends the application.
    void Close();
    bool Visible() const;

    // The window of the form (created with the form).
    TNativeWindow& Window() const;

    // Dispatch of a window event to the form and its controls.
    void HandleEvent(const TPlatformEvent& event);

    bool SetProperty(const TFormProperty& property) override;
    void Loaded() override;

protected:
    // Binds a handler name of the stored description (FormCreate) to a method.
    // Forms with handlers override this; the base form knows none.
    virtual TNotifyEvent FindNotifyHandler(const std::string& name);
    virtual TKeyEvent FindKeyHandler(const std::string& name);

private:
    friend class TControl;
    struct TState;
    std::unique_ptr<TState> state_;
};

class TDXForm : public TForm {
public:
    explicit TDXForm(TComponent* owner);
    void SaveWindowPlacement();
    void RestoreWindowPlacement();

private:
    TWindowPlacement placement_;
    bool placementSaved_ = false;
};
