// TControl: position, alignment, pointer and the stored settings of a control.
#include "skirmish/platform/core/control.h"

#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/window_system.h"
#include "skirmish/platform/description/property_values.h"

// Keeps a control's bounds, alignment and pointer, and applies its stored settings. Changes of
// position, size or alignment go through SetBounds, where an alClient control takes its form's
// client size instead of the values given, and a new size ends in a Resize call. SetProperty turns
// a stored setting into a call of the matching setter and leaves unknown names to TComponent.
TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() = default;

TForm* TControl::ParentForm() const { return OwnerForm(Owner()); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // An aligned control keeps filling the client area whatever it is told.
    if (align_ == TAlign::alClient)
        if (TForm* form = ParentForm()) {
            left = 0;
            top = 0;
            width = form->ClientWidth();
            height = form->ClientHeight();
        }
    // Compared before the fields are overwritten and after alignment: an alClient control already
    // filling 640 by 480 that is told 100 by 50 gets no Resize, nor does one that only moves.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (resized)
        Resize();
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    // Passing the present bounds makes alClient take effect at once. Going back to alNone keeps
    // the filled size, as the earlier bounds are not stored.
    SetBounds(left_, top_, width_, height_);
}

void TControl::SetCursor(int cursor)
{
    cursor_ = cursor;
    // The control covers the form where it matters (alClient): its pointer is the window's.
    if (TForm* form = ParentForm())
        form->Window().SetCursorVisible(cursor != crNone);
}

bool TControl::SetProperty(const TFormProperty& property)
{
    auto coordinate = [&] { return ReadInteger(property, kMinWindowCoordinate, kMaxWindowCoordinate); };
    if (PropertyIs(property, "Left"))
        SetBounds(coordinate(), top_, width_, height_);
    else if (PropertyIs(property, "Top"))
        SetBounds(left_, coordinate(), width_, height_);
    else if (PropertyIs(property, "Width"))
        SetBounds(left_, top_, coordinate(), height_);
    else if (PropertyIs(property, "Height"))
        SetBounds(left_, top_, width_, coordinate());
    else if (PropertyIs(property, "Align")) {
        const std::string value = ReadIdent(property);
        if (value == "alClient")
            SetAlign(TAlign::alClient);
        else if (value == "alNone")
            SetAlign(TAlign::alNone);
        else
            InvalidPropertyValue(property);
    } else if (PropertyIs(property, "Cursor")) {
        // A number is passed on as it is; of the names, only the two below are accepted.
        if (property.Value.Kind == TFormValue::TKind::Integer)
            SetCursor(ReadInteger(property));
        else {
            const std::string value = ReadIdent(property);
            if (value == "crDefault")
                SetCursor(crDefault);
            else if (value == "crNone")
                SetCursor(crNone);
            else
                InvalidPropertyValue(property);
        }
    } else if (PropertyIs(property, "TabStop"))
        SetTabStop(ReadBoolean(property));
    else
        return TComponent::SetProperty(property);
    return true;
}
