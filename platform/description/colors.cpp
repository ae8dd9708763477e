// Colour names of the stored form description.
#include "skirmish/platform/description/colors.h"

#include <array>
#include <strings.h>

namespace {

struct TColorName {
    std::string_view Name;
    TColor Value;
};

// clang-format off
constexpr std::array<TColorName, 12> kNames = {{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clNavy", 0x800000},
    {"clGray", 0x808080}, {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00},
    {"clBlue", 0xFF0000}, {"clWhite", 0xFFFFFF},
    {"clBtnFace", 0xF0F0F0},  // the face of a dialog in the light scheme
    {"clWindow", 0xFFFFFF},
}};
// clang-format on

}  // namespace

std::optional<TColor> ColorFromIdent(std::string_view ident)
{
    for (const TColorName& entry : kNames)
        if (entry.Name.size() == ident.size() && strncasecmp(entry.Name.data(), ident.data(), ident.size()) == 0)
            return entry.Value;
    return std::nullopt;
}
