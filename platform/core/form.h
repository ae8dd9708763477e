/// \file
/// TForm: one top-level window with its controls, key-down events and close.
/// TDXForm adds saving and restoring the window's placement for full-screen switches.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "skirmish/platform/core/component.h"
#include "skirmish/platform/core/events.h"
#include "skirmish/platform/core/window_system.h"
#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/errors/exceptions.h"

class TControl;

/// Case-insensitive order of names, as the description's names are compared.
struct TTextLess {
    /// True when `a` comes before `b`, case aside.
    bool operator()(const std::string& a, const std::string& b) const;
};

/// One top-level window with its controls.
class TForm : public TComponent {
public:
    /// Creates the form's window (hidden) through the current backend.
    explicit TForm(TComponent* owner);
    /// Destroys the controls first, then the other components last-created first,
    /// while the window still exists.
    ~TForm() override;

    /// Window settings (outer size, border included).
    ///@{
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    ///@}
    /// The size of the window's client area.
    ///@{
    int ClientWidth() const;
    int ClientHeight() const;
    ///@}
    /// The window's title.
    ///@{
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    ///@}
    /// The window's border.
    ///@{
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    ///@}
    /// The background colour.
    ///@{
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    ///@}
    /// Stored only: the form hears every key, as no control takes the focus.
    ///@{
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool keyPreview) { keyPreview_ = keyPreview; }
    ///@}
    /// Stored only.
    bool OldCreateOrder() const { return oldCreateOrder_; }

    TNotifyEvent OnCreate;  ///< run by DoCreate, once the stored description has been read
    TKeyEvent OnKeyDown;    ///< run for each key pressed (and each auto-repeat)

    /// Shows the window; the controls hear FormShowing first.
    void Show();
    /// Hides the window.
    void Hide();
    /// True while the window is shown.
    bool Visible() const;
    /// Closes the form; closing the application's main form terminates the application.
    void Close();

    /// The window of the form.
    TNativeWindow& Window() const { return *window_; }

    /// A window event for this form (from the application's message loop).
    void HandleEvent(const TPlatformEvent& event);

    /// Runs OnCreate; called once the stored description has been read.
    void DoCreate();

    /// Published handler methods by name; throws EReadError when the name is unknown
    /// or the method has another type.
    template <class TEvent>
    TEvent FindMethod(const std::string& name) const
    {
        auto it = methods_.find(name);
        if (it == methods_.end())
            throw EReadError(Format("Method '%s' not found", name.c_str()));
        if (const TEvent* event = std::get_if<TEvent>(&it->second))
            return *event;
        throw EReadError(Format("Method '%s' has the wrong type", name.c_str()));
    }

    bool SetProperty(const TFormProperty& property) override;

protected:
    /// Publishes a handler method under its name (FormCreate).
    void AddMethod(const std::string& name, TFormMethod method);
    /// A key pressed while the form's window has the focus; runs OnKeyDown.
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    /// Gives every alClient control the whole client area.
    void Realign();

private:
    std::unique_ptr<TNativeWindow> window_;
    std::string caption_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TColor color_ = 0xF0F0F0;  // clBtnFace
    bool keyPreview_ = false;
    bool oldCreateOrder_ = false;
    std::map<std::string, TFormMethod, TTextLess> methods_;
};

/// A form that can save and restore its window's placement around a full-screen switch.
class TDXForm : public TForm {
public:
    /// Creates the form's window (hidden) through the current backend.
    explicit TDXForm(TComponent* owner);
    /// Remembers the window's normal position, size and show state.
    void SaveWindowPlacement();
    /// Applies and forgets a saved placement; nothing when none was saved.
    void RestoreWindowPlacement();

private:
    TWindowPlacement placement_;
    bool placementSaved_ = false;
};

/// The first form among the owners of `component` (the component itself if it is one).
TForm* OwnerForm(TComponent* component);
