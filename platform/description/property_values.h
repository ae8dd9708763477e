/// \file
/// Typed reading of one stored setting, for the SetProperty of every component.
/// Each reader throws EReadError "Invalid property value for %s" when the value is of
/// another kind; the form reader adds the line of the description.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/description/form_value.h"

class TComponent;

/// Case-insensitive test of the setting's (possibly dotted) name.
bool PropertyIs(const TFormProperty& property, std::string_view name);

/// Throws EReadError "Invalid property value for %s" for the setting.
[[noreturn]] void InvalidPropertyValue(const TFormProperty& property);

int32_t ReadInteger(const TFormProperty& property);                      ///< 32-bit range
bool ReadBoolean(const TFormProperty& property);                         ///< True / False
std::string ReadString(const TFormProperty& property);                   ///< 'text'
std::string ReadIdent(const TFormProperty& property);                    ///< an identifier (or a resolved link's name)
const std::vector<std::string>& ReadSet(const TFormProperty& property);  ///< [a, b]
const std::vector<uint8_t>& ReadBinary(const TFormProperty& property);   ///< { hex }
TComponent* ReadComponentRef(const TFormProperty& property);             ///< a link; nil gives null
TColor ReadColor(const TFormProperty& property);                         ///< clBtnFace or a number

/// An integer that must also lie in minimum..maximum.
int32_t ReadInteger(const TFormProperty& property, int32_t minimum, int32_t maximum);
