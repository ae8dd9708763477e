// Hand-set keyboard and joystick for tests and tools.
#include "skirmish/platform/headless/headless_input.h"

#include <algorithm>

// Holds a keyboard snapshot and at most one simulated stick, which the setters change and reads
// copy out. The system and its opened handles share one stick state, so a value set here shows in
// a handle's next read. Detaching marks that state before letting it go, so old handles fail even
// after a new stick is attached. The stick setters do nothing while none is attached.
struct THeadlessInputSystem::TStick {
    bool Attached = true;
    bool ReadFails = false;
    TJoystickReading Reading;
    TStick()
    {
        for (TJoystickAxisReading* axis : {&Reading.X, &Reading.Y, &Reading.Z}) {
            axis->Min = -32768;
            axis->Max = 32767;
        }
    }
};

namespace {

class THeadlessJoystick : public TJoystickDevice {
public:
    explicit THeadlessJoystick(std::shared_ptr<THeadlessInputSystem::TStick> stick) : stick_(std::move(stick)) {}
    // On failure the caller's reading is left untouched.
    bool Read(TJoystickReading& reading) override
    {
        if (!stick_->Attached || stick_->ReadFails)
            return false;
        reading = stick_->Reading;
        return true;
    }

private:
    std::shared_ptr<THeadlessInputSystem::TStick> stick_;
};

}  // namespace

THeadlessInputSystem::THeadlessInputSystem() = default;
THeadlessInputSystem::~THeadlessInputSystem() = default;

void THeadlessInputSystem::ReadKeyboard(TKeyboardSnapshot& keys) { keys = keys_; }

int THeadlessInputSystem::JoystickCount() { return stick_ ? 1 : 0; }

std::unique_ptr<TJoystickDevice> THeadlessInputSystem::OpenJoystick(int index)
{
    if (index != 0 || !stick_)
        return nullptr;
    return std::make_unique<THeadlessJoystick>(stick_);
}

void THeadlessInputSystem::SetKeyDown(int code, bool down)
{
    if (code >= 1 && code <= 255)
        keys_[static_cast<size_t>(code)] = down;
}

void THeadlessInputSystem::SetKeyboard(const TKeyboardSnapshot& keys)
{
    keys_ = keys;
    // Codes start at 1, so entry 0 stays up here just as SetKeyDown keeps it.
    keys_[0] = false;
}

void THeadlessInputSystem::ReleaseAllKeys() { keys_.fill(false); }

void THeadlessInputSystem::AttachJoystick()
{
    // Replacing an attached stick counts as two changes: a first attach brings the counter to 1, a
    // second to 3.
    DetachJoystick();
    stick_ = std::make_shared<TStick>();
    ++joystickChanges_;
}

void THeadlessInputSystem::DetachJoystick()
{
    if (stick_) {
        // Open handles keep the state alive through their own pointer, so dropping ours alone
        // would leave them reading.
        stick_->Attached = false;
        ++joystickChanges_;
    }
    stick_.reset();
}

bool THeadlessInputSystem::JoystickAttached() const { return stick_ != nullptr; }

void THeadlessInputSystem::SetJoystickAxis(int axis, int value)
{
    if (!stick_ || axis < 0 || axis > 2)
        return;
    TJoystickAxisReading* axes[] = {&stick_->Reading.X, &stick_->Reading.Y, &stick_->Reading.Z};
    // Matches the range the stick reports: 40000 becomes 32767.
    axes[axis]->Position = std::clamp(value, -32768, 32767);
}

void THeadlessInputSystem::SetJoystickHat(int position)
{
    if (stick_)
        stick_->Reading.Hat = position;
}

void THeadlessInputSystem::SetJoystickButton(int button, bool down)
{
    if (!stick_ || button < 1 || button > JoystickButtonCount)
        return;
    // Button 1 is bit 0 and button 32 is bit 31, hence the range check before the shift.
    const uint32_t bit = uint32_t{1} << (button - 1);
    stick_->Reading.Buttons = down ? (stick_->Reading.Buttons | bit) : (stick_->Reading.Buttons & ~bit);
}

void THeadlessInputSystem::SetJoystickReadFails(bool fails)
{
    // The stick stays attached, so the joystick count and change counter do not move.
    if (stick_)
        stick_->ReadFails = fails;
}

std::unique_ptr<THeadlessInputSystem> CreateHeadlessInputSystem(TWindowSystem&)
{
    return std::make_unique<THeadlessInputSystem>();
}
