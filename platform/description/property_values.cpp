// Typed reading of stored settings.
#include "skirmish/platform/description/property_values.h"

#include <limits>
#include <strings.h>

#include "skirmish/platform/errors/exceptions.h"

namespace {

// Turns a parsed setting into the C++ type a component asks for, or throws. Each reader first
// tests the value's kind, and all but one of the refusals go through InvalidPropertyValue, which
// puts the setting's name in the message. Names and keywords are compared here without regard to
// case; the length test comes first because string views need not end in a zero and strncasecmp is
// bounded by one length only.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool PropertyIs(const TFormProperty& property, std::string_view name) { return SameText(property.Name, name); }

void InvalidPropertyValue(const TFormProperty& property)
{
    throw EReadError(Format("Invalid property value for %s", property.Name.c_str()));
}

int32_t ReadInteger(const TFormProperty& property)
{
    const TFormValue& v = property.Value;
    // The range is tested on the 64-bit value before the cast, so 4294967295 is refused instead of
    // turning into -1.
    if (v.Kind != TFormValue::TKind::Integer || v.Integer < std::numeric_limits<int32_t>::min() ||
        v.Integer > std::numeric_limits<int32_t>::max())
        InvalidPropertyValue(property);
    return static_cast<int32_t>(v.Integer);
}

int32_t ReadInteger(const TFormProperty& property, int32_t minimum, int32_t maximum)
{
    // The kind and the 32-bit range are checked by the other overload; both bounds here are
    // inclusive.
    const int32_t value = ReadInteger(property);
    if (value < minimum || value > maximum)
        InvalidPropertyValue(property);
    return value;
}

bool ReadBoolean(const TFormProperty& property)
{
    const TFormValue& v = property.Value;
    if (v.Kind == TFormValue::TKind::Identifier) {
        if (SameText(v.Text, "True"))
            return true;
        if (SameText(v.Text, "False"))
            return false;
    }
    InvalidPropertyValue(property);
}

std::string ReadString(const TFormProperty& property)
{
    if (property.Value.Kind != TFormValue::TKind::String)
        InvalidPropertyValue(property);
    return property.Value.Text;
}

std::string ReadIdent(const TFormProperty& property)
{
    const TFormValue& v = property.Value;
    // A link that was resolved to a component still carries its name in Text, so both kinds are
    // accepted.
    if (v.Kind != TFormValue::TKind::Identifier && v.Kind != TFormValue::TKind::Component)
        InvalidPropertyValue(property);
    return v.Text;
}

// The result refers into the property itself, so it must not outlive it; ReadBinary does the same.
const std::vector<std::string>& ReadSet(const TFormProperty& property)
{
    if (property.Value.Kind != TFormValue::TKind::Set)
        InvalidPropertyValue(property);
    return property.Value.Elements;
}

const std::vector<uint8_t>& ReadBinary(const TFormProperty& property)
{
    if (property.Value.Kind != TFormValue::TKind::Binary)
        InvalidPropertyValue(property);
    return property.Value.Bytes;
}

TComponent* ReadComponentRef(const TFormProperty& property)
{
    const TFormValue& v = property.Value;
    if (v.Kind == TFormValue::TKind::Component)
        return v.Reference;
    // This test must come before the next one, which treats any identifier left unresolved as a
    // missing component.
    if (v.Kind == TFormValue::TKind::Identifier && SameText(v.Text, "nil"))
        return nullptr;
    if (v.Kind == TFormValue::TKind::Identifier)
        throw EReadError(Format("Component '%s' not found for %s", v.Text.c_str(), property.Name.c_str()));
    InvalidPropertyValue(property);
}

TColor ReadColor(const TFormProperty& property)
{
    const TFormValue& v = property.Value;
    if (v.Kind == TFormValue::TKind::Integer)
        return static_cast<TColor>(v.Integer);
    // An identifier that ColorFromIdent does not know falls through to the error below.
    if (v.Kind == TFormValue::TKind::Identifier)
        if (auto color = ColorFromIdent(v.Text))
            return *color;
    InvalidPropertyValue(property);
}
