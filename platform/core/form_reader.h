// Reading of a stored form description: a text of nested `object Name: TClass` blocks
// with `Name = value` settings, `end`-terminated. Values are integers (229, -1, $FF),
// 'strings' (with '' for a quote, #13 codes and + joining), identifiers (True,
// clBtnFace, FormCreate, DXDraw1), sets [a, b], binary blocks { 0A1B... } and
// collections < item ... end item ... end >. Names may be dotted (Display.FixedSize).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/core/form_value.h"

class TComponent;
class TForm;

// One `object` block as read from the text.
struct TFormObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// A fault in a setting nested in a collection item (an image item's Picture.Data):
// raised by the component for that setting, so that the error names the setting's own
// line rather than the line of the collection that holds it.
class ENestedSettingError : public EReadError {
public:
    ENestedSettingError(int line, const std::string& message) : EReadError(Format("Line %d: %s", line, message.c_str()))
    {
    }
};

// Parses a whole description; throws EReadError "Line %d: ..." at the first fault.
TFormObject ParseFormDescription(std::string_view text);

// Class name -> factory making a component with the given owner.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

class TClassRegistry {
public:
    void Register(const std::string& className, TComponentFactory factory);
    const TComponentFactory* Find(const std::string& className) const;

private:
    std::map<std::string, TComponentFactory> factories_;
};

// The registry of the process; the game registers its classes at start.
TClassRegistry& ClassRegistry();

template <class TComponentClass>
void RegisterComponentClass(const std::string& className)
{
    ClassRegistry().Register(className, [](TComponent* owner) -> TComponent* { return new TComponentClass(owner); });
}

// Reads `text` into `form`: parses everything, creates the components in order (owned
// by the form), resolves identifiers that name a component of the form into links,
// applies every setting with SetProperty, calls Loaded on the form and then on each
// component in order, and finally runs the form's OnCreate. A fault throws EReadError
// naming the line and leaves the form without any of the components it made.
void ReadForm(TForm& form, std::string_view text, const TClassRegistry& registry = ClassRegistry());
