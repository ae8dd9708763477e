// TForm and TDXForm: the window of a form, its settings, its window events and the
// order in which it frees its components.
#include "skirmish/platform/core/form.h"

#include <strings.h>

#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/control.h"
#include "skirmish/platform/description/property_values.h"

// Gives a form its native window and lets the form's controls follow that window. HandleEvent
// turns window events into key handler calls, closing notices, repaints and realignment, while
// Show tells the controls before the window appears. Changes of bounds, border or restored
// placement end in Realign, so that alClient controls keep matching the client area. Handlers must
// be published with AddMethod before SetProperty can bind OnCreate or OnKeyDown to them by name.
// TDXForm adds one remembered window placement.
bool TTextLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

TForm* OwnerForm(TComponent* component)
{
    for (TComponent* c = component; c; c = c->Owner())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

namespace {

// Runs one notice for a control; an error goes to the application's report so that
// the other controls and the window still hear about the event.
template <class TAction>
void NotifyControl(TControl* control, TAction action)
{
    try {
        action(control);
    } catch (const std::exception& error) {
        // Without an application there is no report to show, so the error goes on to the caller
        // and the remaining controls are not told.
        if (!Application)
            throw;
        Application->HandleException(error);
    }
}

}  // namespace

// A backend must be current before a form is made, or this throws. The form has joined its owner
// by then, and the destructor of TComponent takes it out again.
TForm::TForm(TComponent* owner) : TComponent(owner), window_(CurrentBackend().Windows().CreateNativeWindow()) {}

TForm::~TForm()
{
    // Controls go first (the display first of all), so that the other components
    // still exist when they hear that a control goes away.
    for (;;) {
        TControl* last = nullptr;
        // Searches anew from the end after each deletion, as the list has changed. With a control
        // A, a timer B and a control C, created in that order, C goes first, then A, and B is left
        // for the loop below.
        for (int i = ComponentCount() - 1; i >= 0 && !last; --i)
            last = dynamic_cast<TControl*>(Components(i));
        if (!last)
            break;
        delete last;
    }
    // Emptied here and not left to the destructor of TComponent, which runs after window_ is gone.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

int TForm::Left() const { return window_->BoundsRect().Left; }
int TForm::Top() const { return window_->BoundsRect().Top; }
int TForm::Width() const { return window_->BoundsRect().Width(); }
int TForm::Height() const { return window_->BoundsRect().Height(); }
int TForm::ClientWidth() const { return window_->ClientWidth(); }
int TForm::ClientHeight() const { return window_->ClientHeight(); }

void TForm::SetBounds(int left, int top, int width, int height)
{
    window_->SetBounds(left, top, width, height);
    Realign();
}

void TForm::SetCaption(const std::string& caption)
{
    caption_ = caption;
    window_->SetCaption(caption);
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    window_->SetBorderStyle(style);
    Realign();
}

void TForm::Realign()
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i)))
            if (control->Align() == TAlign::alClient)
                control->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TForm::Show()
{
    if (window_->Visible())
        return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i)))
            NotifyControl(control, [](TControl* c) { c->FormShowing(); });
    window_->Show();
}

void TForm::Hide() { window_->Hide(); }

bool TForm::Visible() const { return window_->Visible(); }

void TForm::Close()
{
    // The main form is not hidden here, as Terminate only posts the quit event. Another form is
    // just hidden: it still exists and can be shown again.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::HandleEvent(const TPlatformEvent& event)
{
    switch (event.Kind) {
    case TPlatformEvent::TKind::KeyDown: {
        uint16_t key = event.Key;
        KeyDown(key, event.Shift);
        break;
    }
    case TPlatformEvent::TKind::CloseRequest:
        // The controls hear this while the window is still up. A direct call of Close does not
        // give them the notice.
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* control = dynamic_cast<TControl*>(Components(i)))
                NotifyControl(control, [](TControl* c) { c->FormClosing(); });
        Close();
        break;
    case TPlatformEvent::TKind::Resized: Realign(); break;
    case TPlatformEvent::TKind::Exposed:
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* control = dynamic_cast<TControl*>(Components(i)))
                control->Paint();
        break;
    default: break;
    }
}

void TForm::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

// A name used twice keeps the last method, and names that differ only in case count as the same.
void TForm::AddMethod(const std::string& name, TFormMethod method) { methods_[name] = std::move(method); }

bool TForm::SetProperty(const TFormProperty& property)
{
    // A coordinate setting changes one value and passes the other three as the window has them
    // now: at 10, 20 with size 300 by 200, a Width of 400 gives SetBounds(10, 20, 400, 200).
    const TRect bounds = window_->BoundsRect();
    auto coordinate = [&] { return ReadInteger(property, kMinWindowCoordinate, kMaxWindowCoordinate); };
    if (PropertyIs(property, "Left"))
        SetBounds(coordinate(), bounds.Top, bounds.Width(), bounds.Height());
    else if (PropertyIs(property, "Top"))
        SetBounds(bounds.Left, coordinate(), bounds.Width(), bounds.Height());
    else if (PropertyIs(property, "Width"))
        SetBounds(bounds.Left, bounds.Top, coordinate(), bounds.Height());
    else if (PropertyIs(property, "Height"))
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), coordinate());
    else if (PropertyIs(property, "Caption"))
        SetCaption(ReadString(property));
    else if (PropertyIs(property, "Color"))
        SetColor(ReadColor(property));
    else if (PropertyIs(property, "BorderStyle")) {
        const std::string value = ReadIdent(property);
        if (value == "bsSizeable")
            SetBorderStyle(TFormBorderStyle::bsSizeable);
        else if (value == "bsNone")
            SetBorderStyle(TFormBorderStyle::bsNone);
        else
            InvalidPropertyValue(property);
    } else if (PropertyIs(property, "KeyPreview"))
        SetKeyPreview(ReadBoolean(property));
    else if (PropertyIs(property, "OldCreateOrder"))
        oldCreateOrder_ = ReadBoolean(property);
    else if (PropertyIs(property, "OnCreate"))
        OnCreate = FindMethod<TNotifyEvent>(ReadIdent(property));
    else if (PropertyIs(property, "OnKeyDown"))
        OnKeyDown = FindMethod<TKeyEvent>(ReadIdent(property));
    else
        return TComponent::SetProperty(property);
    return true;
}

TDXForm::TDXForm(TComponent* owner) : TForm(owner) {}

// A later save replaces the earlier one. When GetPlacement returns false nothing counts as saved,
// and a restore then leaves the window alone.
void TDXForm::SaveWindowPlacement() { placementSaved_ = Window().GetPlacement(placement_); }

void TDXForm::RestoreWindowPlacement()
{
    if (!placementSaved_)
        return;
    // Cleared before the window is touched, so that one save is applied at most once, even if
    // SetPlacement throws.
    placementSaved_ = false;
    Window().SetPlacement(placement_);
    Realign();
}
