// The display control's settings: the option set and its names, the requested
// full-screen mode, and the stored settings read from the form description.
#include <iterator>
#include <strings.h>

#include "skirmish/platform/description/property_values.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/errors/exceptions.h"

namespace {

// Turns stored form properties into display settings, and keeps the requested screen mode beside a
// cached list of available modes. SetProperty tries the control's own names, hands "Display."
// names to SetDisplayProperty and leaves the rest to TControl. Option names become enum values by
// their position in this table, so its order must match TDXDrawOption exactly.
constexpr const char* kOptionNames[] = {
    "doFullScreen",   "doNoWindowChange", "doAllowReboot", "doWaitVBlank", "doAllowPalette256", "doSystemMemory",
    "doStretch",      "doCenter",         "doFlip",        "do3D",         "doHardware",        "doRetainedMode",
    "doSelectDriver", "doZBuffer",        "doRGB",         "doMono",       "doDither",
};

// Starts from an empty set, so an option the property does not name ends up off; naming one twice
// changes nothing.
TDXDrawOptions ReadOptions(const TFormProperty& property)
{
    TDXDrawOptions options;
    for (const std::string& name : ReadSet(property)) {
        TDXDrawOption option;
        if (!FindDXDrawOption(name, option))
            InvalidPropertyValue(property);
        options.Include(option);
    }
    return options;
}

}  // namespace

const char* DXDrawOptionName(TDXDrawOption option) { return kOptionNames[static_cast<int>(option)]; }

// Ignores case: "DOSTRETCH" matches index 6 and gives doStretch. On false, `option` is left
// unwritten, so check the result before using it.
bool FindDXDrawOption(const std::string& name, TDXDrawOption& option)
{
    for (int i = 0; i < static_cast<int>(std::size(kOptionNames)); ++i)
        if (strcasecmp(name.c_str(), kOptionNames[i]) == 0) {
            option = static_cast<TDXDrawOption>(i);
            return true;
        }
    return false;
}

TDXDrawOptions::TDXDrawOptions(std::initializer_list<TDXDrawOption> options)
{
    for (TDXDrawOption option : options)
        Include(option);
}

void TDirectDrawDisplay::SetBitCount(int bitCount)
{
    if (!IsValidBitCount(bitCount))
        throw EDirectDrawError("It should be either of 8 or 16 or 24 or 32");
    bitCount_ = bitCount;
}

const TDisplayModeList& TDirectDrawDisplay::DisplayModes()
{
    // The flag, not an empty list, records that reading was done, so a display without modes is
    // not asked again until ForgetDisplayModes. It is set last: if the reader throws, the next
    // call tries again.
    if (!modesRead_) {
        modes_ = modeReader_ ? modeReader_() : TDisplayModeList{};
        SortDisplayModes(modes_);
        modesRead_ = true;
    }
    return modes_;
}

TDisplayModeRequest TDirectDrawDisplay::Request() const
{
    return TDisplayModeRequest{width_, height_, bitCount_, FixedBitCount, FixedRatio, FixedSize};
}

// Overwrites the requested values, so a later Request asks for the mode kept here. The bit count
// skips the check in SetBitCount.
void TDirectDrawDisplay::KeepModeSet(const TDirectDrawDisplayMode& mode)
{
    width_ = mode.Width;
    height_ = mode.Height;
    bitCount_ = mode.BitCount;
}

void TDirectDrawDisplay::ForgetDisplayModes()
{
    modes_.clear();
    modesRead_ = false;
}

bool TCustomDXDraw::SetProperty(const TFormProperty& property)
{
    // The prefix "Display." is 8 characters long and must be followed by something:
    // "Display.Width" goes on as "Width", while a bare "Display." falls through to TControl.
    if (PropertyIs(property, "AutoInitialize"))
        AutoInitialize = ReadBoolean(property);
    else if (PropertyIs(property, "AutoSize"))
        AutoSize = ReadBoolean(property);
    else if (PropertyIs(property, "Color"))
        Color = ReadColor(property);
    else if (PropertyIs(property, "Options"))
        SetOptions(ReadOptions(property));
    else if (PropertyIs(property, "SurfaceWidth"))
        SetSurfaceWidth(ReadInteger(property));
    else if (PropertyIs(property, "SurfaceHeight"))
        SetSurfaceHeight(ReadInteger(property));
    else if (property.Name.size() > 8 && strncasecmp(property.Name.c_str(), "Display.", 8) == 0)
        return SetDisplayProperty(property.Name.substr(8), property);
    else
        return TControl::SetProperty(property);
    return true;
}

// `name` is the part after the prefix and only picks the field; the value is read from `property`.
// An unknown field returns false through SetProperty without TControl being asked.
bool TCustomDXDraw::SetDisplayProperty(const std::string& name, const TFormProperty& property)
{
    TDirectDrawDisplay& display = Display();
    const auto is = [&](const char* field) { return strcasecmp(name.c_str(), field) == 0; };
    if (is("Width"))
        display.SetWidth(ReadInteger(property));
    else if (is("Height"))
        display.SetHeight(ReadInteger(property));
    else if (is("BitCount"))
        display.SetBitCount(ReadInteger(property));
    else if (is("FixedBitCount"))
        display.FixedBitCount = ReadBoolean(property);
    else if (is("FixedRatio"))
        display.FixedRatio = ReadBoolean(property);
    else if (is("FixedSize"))
        display.FixedSize = ReadBoolean(property);
    else
        return false;
    return true;
}
