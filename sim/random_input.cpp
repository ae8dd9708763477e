// Random key presses and releases for soak runs.
#include "sim/random_input.h"

#include "skirmish/platform/core/virtual_keys.h"

namespace {
// The keys the game reads: movement in its three spellings and both fire keys.
constexpr uint16_t gameKeys[] = {
    VK::Left, VK::Right,       VK::Up,          VK::Down,        VK::Space,       'Z', 'H', 'J', 'K',
    'L',      VK::Numpad0 + 8, VK::Numpad0 + 2, VK::Numpad0 + 4, VK::Numpad0 + 6,
};
}  // namespace

TRandomInput::TRandomInput(uint64_t seed) : state_(seed) {}

// splitmix64: small, fast, and the same everywhere.
uint64_t TRandomInput::Next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void TRandomInput::EventsForTurn(int64_t turn, std::vector<TScriptEvent>& events)
{
    // About one key change every eight turns keeps the ship busy without jitter.
    if (Next() % 8 != 0)
        return;
    const uint16_t key = gameKeys[Next() % std::size(gameKeys)];
    TScriptEvent event;
    event.Turn = static_cast<int>(turn);
    event.Key = key;
    event.Kind = held_[key] ? TScriptEvent::TKind::KeyUp : TScriptEvent::TKind::KeyDown;
    held_[key] = !held_[key];
    events.push_back(event);
}
