/// \file
/// What a backend offers the input component: a snapshot of the whole keyboard by
/// virtual-key code, and the attached joysticks, counted from 0, opened by index.
/// (The foreground test is the main window's own: TNativeWindow::HasInputFocus.)
#pragma once

#include <array>
#include <cstdint>
#include <memory>

/// One down flag for each virtual-key code 0 to 255; code 0 is never set.
using TKeyboardSnapshot = std::array<bool, 256>;

/// One axis as the device reports it. An axis the stick lacks reads 0 with Min = Max = 0.
struct TJoystickAxisReading {
    int32_t Position = 0;  ///< within Min to Max
    /// The range the device reports.
    ///@{
    int32_t Min = 0;
    int32_t Max = 0;
    ///@}
};

constexpr int32_t JoystickHatCentred = -1;  ///< the hat's reading while it is not pushed
constexpr int JoystickButtonCount = 32;     ///< the buttons a reading holds

/// A joystick's axes, first hat and buttons at one moment.
struct TJoystickReading {
    TJoystickAxisReading X;  ///< negative to the left
    TJoystickAxisReading Y;  ///< negative away from the player
    TJoystickAxisReading Z;  ///< the third axis
    /// The first hat, in hundredths of a degree clockwise from forward (0, 4500 .. 31500),
    /// or JoystickHatCentred.
    int32_t Hat = JoystickHatCentred;
    /// Bit n - 1 set while button n (1 to 32) is down.
    uint32_t Buttons = 0;
};

/// An opened joystick; closed when destroyed.
class TJoystickDevice {
public:
    virtual ~TJoystickDevice() = default;
    /// Reads the current position. Returns false when the stick cannot be read (it was
    /// unplugged, or the read failed); `reading` is then unspecified.
    virtual bool Read(TJoystickReading& reading) = 0;
};

/// The keyboard and the joysticks of a backend.
class TInputSystem {
public:
    virtual ~TInputSystem() = default;
    /// Sets every flag of `keys`: true for the keys held down now. Lock keys count
    /// only while held, whatever their lit state.
    virtual void ReadKeyboard(TKeyboardSnapshot& keys) = 0;
    /// How many joysticks are attached now.
    virtual int JoystickCount() = 0;
    /// Opens joystick `index` (0 to JoystickCount() - 1); null when there is none or it
    /// cannot be opened.
    virtual std::unique_ptr<TJoystickDevice> OpenJoystick(int index) = 0;
    /// A count that moves on each time a joystick is attached or removed, so that the
    /// input component opens the stick at its index again; a backend without hot-plug
    /// keeps it at 0. Cheap enough to ask once a frame.
    virtual uint32_t JoystickChanges() { return 0; }
};
