// Helpers of the whole-game tests on TSimGame directly: a picture of the game's state
// that two runs can be compared by, the drawn frames, and playing several turns.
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
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/pixels.h"
#include "tests/support/script_events.h"
#include "sim/sim_game.h"

namespace faults {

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

}  // namespace faults
