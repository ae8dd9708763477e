/// \file
/// TControl: a component that occupies part of a form's client area. The form tells its
/// controls about the events of its window (shown, resized, painted, closing); a control
/// never takes the keyboard focus (key events go to the form).
#pragma once

#include "skirmish/platform/core/component.h"

class TForm;

/// Where a control lies: at its own bounds, or over the whole client area.
enum class TAlign { alNone, alClient };

/// Mouse pointer shapes: crDefault shows the normal pointer, crNone hides it.
///@{
constexpr int crDefault = 0;
constexpr int crNone = -1;
///@}

/// A component that occupies part of a form's client area.
class TControl : public TComponent {
public:
    /// Makes a control owned by `owner`, which will free it.
    explicit TControl(TComponent* owner);
    ~TControl() override;

    /// The place and size in the form's client area.
    ///@{
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    ///@}

    /// Whether the control covers the form's client area.
    ///@{
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    ///@}
    /// The mouse pointer over the control (crDefault, crNone).
    ///@{
    int Cursor() const { return cursor_; }
    void SetCursor(int cursor);
    ///@}
    /// Stored only: a control never takes the focus.
    ///@{
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    ///@}

    /// The form on which the control lies: the first form among its owners, or null.
    TForm* ParentForm() const;

    /// \name Window events passed on by the form
    ///@{
    virtual void FormShowing() {}  ///< the form's window is about to be shown
    virtual void FormClosing() {}  ///< the window system asks the form to close
    virtual void Paint() {}        ///< the window needs repainting
    ///@}

    bool SetProperty(const TFormProperty& property) override;

protected:
    /// Called after the control's size changed (by SetBounds or Align).
    virtual void Resize() {}

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TAlign align_ = TAlign::alNone;
    int cursor_ = crDefault;
    bool tabStop_ = false;
};
