// Keyboard and joysticks over SDL.
#include "skirmish/platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "skirmish/platform/sdl/sdl_keymap.h"
#include "skirmish/platform/sdl/sdl_ptrs.h"

// Holds SDL's joystick subsystem, started before it is made. Joystick events stay
// switched off: the input component polls, and SDL_JoystickUpdate at each read brings
// the sticks up to date. (SDL would drop stick movements made while no window of ours
// has the focus, leaving a stale position when the focus returns; the component
// decides itself when to read.) With any joystick event switched on, SDL's event wait
// would also poll every millisecond while a stick is attached, so the game would take
// the processor in the background. Sticks coming and going are found the same way: at
// each look the list of attached sticks, by SDL's instance numbers (a stick plugged in
// again gets a new one), is compared with the previous look.
class TSdlInputSystem::TJoystickSubsystem {
public:
    TJoystickSubsystem()
    {
        SDL_JoystickEventState(SDL_IGNORE);
        Look();
        changes_ = 0;
    }
    ~TJoystickSubsystem() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    TJoystickSubsystem(const TJoystickSubsystem&) = delete;
    TJoystickSubsystem& operator=(const TJoystickSubsystem&) = delete;

    uint32_t Changes()
    {
        SDL_JoystickUpdate();  // finds sticks come and gone
        Look();
        return changes_;
    }

private:
    // The first sticks that are compared; the game reads the first one only.
    static constexpr int kTracked = 16;

    void Look()
    {
        const int count = std::min(std::max(SDL_NumJoysticks(), 0), kTracked);
        bool changed = count != count_;
        for (int i = 0; i < count; ++i) {
            const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
            changed = changed || instance != instances_[static_cast<size_t>(i)];
            instances_[static_cast<size_t>(i)] = instance;
        }
        count_ = count;
        if (changed)
            ++changes_;
    }

    int count_ = -1;
    std::array<SDL_JoystickID, kTracked> instances_{};
    uint32_t changes_ = 0;
};

namespace {

bool StartSdlJoysticks()
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

int32_t HatPosition(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JoystickHatCentred;
    }
}

class TSdlJoystick : public TJoystickDevice {
public:
    // The subsystem is declared first so that it outlives the handle.
    TSdlJoystick(std::shared_ptr<TSdlInputSystem::TJoystickSubsystem> subsystem, SDL_Joystick* joystick)
        : subsystem_(std::move(subsystem)), joystick_(joystick)
    {
    }

    bool Read(TJoystickReading& reading) override
    {
        SDL_JoystickUpdate();
        SDL_Joystick* joystick = joystick_.get();
        if (!SDL_JoystickGetAttached(joystick))
            return false;
        const int axes = SDL_JoystickNumAxes(joystick);
        TJoystickAxisReading* readings[] = {&reading.X, &reading.Y, &reading.Z};
        for (int i = 0; i < 3; ++i) {
            TJoystickAxisReading& axis = *readings[i];
            if (i < axes) {
                axis.Position = SDL_JoystickGetAxis(joystick, i);
                axis.Min = SDL_JOYSTICK_AXIS_MIN;
                axis.Max = SDL_JOYSTICK_AXIS_MAX;
            } else {
                axis = TJoystickAxisReading{};
            }
        }
        reading.Hat =
            SDL_JoystickNumHats(joystick) > 0 ? HatPosition(SDL_JoystickGetHat(joystick, 0)) : JoystickHatCentred;
        reading.Buttons = 0;
        const int buttons = SDL_min(SDL_JoystickNumButtons(joystick), JoystickButtonCount);
        for (int i = 0; i < buttons; ++i)
            if (SDL_JoystickGetButton(joystick, i))
                reading.Buttons |= uint32_t{1} << i;
        return true;
    }

private:
    std::shared_ptr<TSdlInputSystem::TJoystickSubsystem> subsystem_;
    TSdlJoystickPtr joystick_;
};

}  // namespace

TSdlInputSystem::TSdlInputSystem() : TSdlInputSystem(&StartSdlJoysticks) {}

// A joystick subsystem that cannot start is a machine without sticks: the game goes on
// with the keyboard and says nothing, as for a stick that cannot be opened.
TSdlInputSystem::TSdlInputSystem(bool (*startJoysticks)())
{
    if (startJoysticks())
        subsystem_ = std::make_shared<TJoystickSubsystem>();
}

TSdlInputSystem::~TSdlInputSystem() = default;

void TSdlInputSystem::ReadKeyboard(TKeyboardSnapshot& keys)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    KeyboardSnapshotFromScancodes(state, count, keys);
}

int TSdlInputSystem::JoystickCount()
{
    if (!subsystem_)
        return 0;
    const int count = SDL_NumJoysticks();
    return count < 0 ? 0 : count;
}

uint32_t TSdlInputSystem::JoystickChanges() { return subsystem_ ? subsystem_->Changes() : 0; }

std::unique_ptr<TJoystickDevice> TSdlInputSystem::OpenJoystick(int index)
{
    if (!subsystem_)
        return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick)
        return nullptr;  // the stick stays closed; the keyboard works on
    return std::make_unique<TSdlJoystick>(subsystem_, joystick);
}

void KeyboardSnapshotFromScancodes(const Uint8* scancodeState, int scancodeCount, TKeyboardSnapshot& keys)
{
    keys.fill(false);
    for (int scancode = 0; scancode < scancodeCount; ++scancode) {
        if (!scancodeState[scancode])
            continue;
        const unsigned code = VirtualKeyOfKey(scancode, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
        if (code >= 1 && code <= 255)
            keys[code] = true;
    }
}

std::unique_ptr<TSdlInputSystem> CreateSdlInputSystem(TWindowSystem&) { return std::make_unique<TSdlInputSystem>(); }
