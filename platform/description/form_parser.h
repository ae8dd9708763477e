/// \file
/// Parsing of a stored form description: a text of nested `object Name: TClass` blocks
/// with `Name = value` settings, `end`-terminated. Values are integers (229, -1, $FF),
/// 'strings' (with '' for a quote, #13 codes and + joining), identifiers (True,
/// clBtnFace, FormCreate, DXDraw1), sets [a, b], binary blocks { 0A1B... } and
/// collections < item ... end item ... end >. Names may be dotted (Display.FixedSize).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "skirmish/platform/description/form_value.h"
#include "skirmish/platform/errors/exceptions.h"

/// One `object` block as read from the text.
struct TFormObject {
    std::string Name;                       ///< `object Name: TClass`
    std::string ClassName;                  ///< `object Name: TClass`
    int Line = 0;                           ///< line of the description where the block starts
    std::vector<TFormProperty> Properties;  ///< the settings, in order
    std::vector<TFormObject> Children;      ///< the nested blocks, in order
};

/// A fault in a setting nested in a collection item (an image item's Picture.Data):
/// raised by the component for that setting, so that the error names the setting's own
/// line rather than the line of the collection that holds it.
class ENestedSettingError : public EReadError {
public:
    /// The error "Line %d: message" for the setting at `line`.
    ENestedSettingError(int line, const std::string& message) : EReadError(Format("Line %d: %s", line, message.c_str()))
    {
    }
};

/// Parses a whole description; throws EReadError "Line %d: ..." at the first fault.
TFormObject ParseFormDescription(std::string_view text);
