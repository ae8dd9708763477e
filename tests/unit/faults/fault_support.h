// Helpers of the fault-path tests: events for TSimGame, a picture of the game's state
// that two runs can be compared by, and pixel reads of the headless screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "game/shoot_sprite.h"
#include "platform/core/virtual_keys.h"
#include "platform/display/surface.h"
#include "sprite/dx_sprite_engine.h"
#include "sprite/sprite_engine.h"
#include "tools/sim/sim_game.h"

namespace faults {

inline TScriptEvent KeyDown(uint16_t key)
{
    TScriptEvent event;
    event.Kind = TScriptEvent::TKind::KeyDown;
    event.Key = key;
    return event;
}

inline TScriptEvent KeyUp(uint16_t key)
{
    TScriptEvent event;
    event.Kind = TScriptEvent::TKind::KeyUp;
    event.Key = key;
    return event;
}

// Alt+Enter pressed and released within one turn.
inline std::vector<TScriptEvent> AltEnter()
{
    return {KeyDown(VK::Menu), KeyDown(VK::Return), KeyUp(VK::Return), KeyUp(VK::Menu)};
}

inline TScriptEvent Resize(int width, int height)
{
    TScriptEvent event;
    event.Kind = TScriptEvent::TKind::Resize;
    event.Value = width;
    event.Height = height;
    return event;
}

inline TScriptEvent Focus(bool gained)
{
    TScriptEvent event;
    event.Kind = gained ? TScriptEvent::TKind::FocusGained : TScriptEvent::TKind::FocusLost;
    return event;
}

// Everything a frame can change in the game: the count of enemies and every sprite of
// the tree with its class, position and state, in tree order. Exact doubles, so two
// runs agree only when they moved alike.
inline std::string GameState(const TForm1& form)
{
    std::ostringstream out;
    out.precision(17);
    out << "enemiesLeft " << EnemiesLeft << '\n';
    const TSpriteEngine& engine = form.DXSpriteEngine1->Engine();
    if (const auto* sprites = engine.Children()) {
        for (const TSprite* sprite : *sprites) {
            out << typeid(*sprite).name() << ' ' << sprite->X << ' ' << sprite->Y << ' ' << sprite->Killed();
            if (const auto* enemy = dynamic_cast<const TMechantSprite*>(sprite))
                out << " dir " << enemy->Direction;
            if (const auto* player = dynamic_cast<const TPlayerSprite*>(sprite))
                out << " shots " << player->ShotCount << " steps " << player->StepTotal << " last "
                    << player->LastShotAt;
            out << '\n';
        }
    }
    return out.str();
}

// Records the game's state after every frame that was drawn and shown.
class TDrawnFrames {
public:
    explicit TDrawnFrames(TSimGame& game)
    {
        game.OnFrame = [this, &game](int64_t, bool drawn) {
            ++frames;
            if (drawn)
                states.push_back(GameState(game.Form()));
        };
    }
    std::vector<std::string> states;
    int64_t frames = 0;  // every frame handler call, drawn or not
};

// Plays `turns` turns; `events` go into the first of them.
inline void Play(TSimGame& game, int turns, const std::vector<TScriptEvent>& events = {})
{
    for (int i = 0; i < turns && !game.Ended(); ++i)
        game.Turn(i == 0 ? events : std::vector<TScriptEvent>{});
}

inline uint32_t PixelIn(const TLockedArea& area, int x, int y)
{
    const uint8_t* p = area.Bits + static_cast<ptrdiff_t>(y) * area.Pitch + x * (area.BitCount / 8);
    switch (area.BitCount) {
    case 8: return p[0];
    case 16: return static_cast<uint32_t>(p[0] | p[1] << 8);
    case 24: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    default: return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
    }
}

// One pixel of a surface (the screen is read through a copy, Screenshot()).
inline uint32_t PixelAt(TDirectDrawSurface& surface, int x, int y)
{
    TLockedArea area;
    if (!surface.Lock(TRect{x, y, x + 1, y + 1}, area))
        return 0xDEADBEEF;
    const uint32_t value = PixelIn(area, 0, 0);
    surface.Unlock();
    return value;
}

// How many pixels of the surface differ from `pixel`; -1 when it cannot be read.
inline int PixelsOtherThan(TDirectDrawSurface& surface, uint32_t pixel)
{
    TLockedArea area;
    if (!surface.Lock(surface.ClientRect(), area))
        return -1;
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += PixelIn(area, x, y) != pixel;
    surface.Unlock();
    return count;
}

}  // namespace faults
