// The stored settings of the input component, by their names in the form description.
#include <cstdint>
#include <string>

#include "skirmish/platform/description/property_values.h"
#include "skirmish/platform/input/dx_input.h"

namespace {

// Enabled, BindInputStates and ForceFeedback, common to the three devices.
bool SetDeviceProperty(TCustomInput& device, const std::string& prefix, const TFormProperty& property)
{
    // Setting Enabled before the component has opened its devices only stores the flag, because
    // Reopen does nothing until Open has run; afterwards a changed value closes and reopens the
    // device at once.
    if (PropertyIs(property, prefix + "Enabled"))
        device.SetEnabled(ReadBoolean(property));
    else if (PropertyIs(property, prefix + "BindInputStates"))
        device.SetBindInputStates(ReadBoolean(property));
    else if (PropertyIs(property, prefix + "ForceFeedback"))
        device.SetForceFeedback(ReadBoolean(property));
    else
        return false;
    return true;
}

// Tries the shared settings first, then the joystick's own. The result tells whether the name was
// recognised, so false lets the caller try the next device.
bool SetJoystickProperty(TJoystick& joystick, const TFormProperty& property)
{
    if (SetDeviceProperty(joystick, "Joystick.", property))
        return true;
    if (PropertyIs(property, "Joystick.ID"))
        joystick.SetID(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.AutoCenter"))
        joystick.SetAutoCenter(ReadBoolean(property));
    else if (PropertyIs(property, "Joystick.DeadZoneX"))
        joystick.SetDeadZoneX(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.DeadZoneY"))
        joystick.SetDeadZoneY(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.DeadZoneZ"))
        joystick.SetDeadZoneZ(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.RangeX"))
        joystick.SetRangeX(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.RangeY"))
        joystick.SetRangeY(ReadInteger(property));
    else if (PropertyIs(property, "Joystick.RangeZ"))
        joystick.SetRangeZ(ReadInteger(property));
    else
        return false;
    return true;
}

// The key table is kept only as its whole 432-byte block.
TKeyAssignList ReadKeyAssigns(const TFormProperty& property)
{
    const std::vector<uint8_t>& bytes = ReadBinary(property);
    // The fixed-size span below must be given exactly KeyAssignsBlockSize bytes, so control must
    // not get past this check with a shorter or longer block.
    if (bytes.size() != KeyAssignsBlockSize)
        InvalidPropertyValue(property);
    return KeyAssignsFromBlock(std::span<const uint8_t, KeyAssignsBlockSize>(bytes.data(), KeyAssignsBlockSize));
}

}  // namespace

// Goes through the names until one matches; a name that none of them takes ends in the base class,
// whose answer is returned. For Mouse.Enabled the direct comparisons fail, SetJoystickProperty and
// the Keyboard call return false, and the Mouse call sets the flag and returns true, so the
// negated chain is false and the method returns true.
bool TDXInput::SetProperty(const TFormProperty& property)
{
    if (PropertyIs(property, "ActiveOnly"))
        SetActiveOnly(ReadBoolean(property));
    else if (PropertyIs(property, "UseDirectInput"))
        SetUseDirectInput(ReadBoolean(property));
    else if (PropertyIs(property, "Keyboard.Assigns"))
        Keyboard().SetAssigns(ReadKeyAssigns(property));
    else if (!SetJoystickProperty(Joystick(), property) && !SetDeviceProperty(Keyboard(), "Keyboard.", property) &&
             !SetDeviceProperty(Mouse(), "Mouse.", property))
        return TCustomDXInput::SetProperty(property);
    return true;
}
