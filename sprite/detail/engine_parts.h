// What a TSpriteEngine holds for its walks: the collision walk with its state, the Draw
// walk's state, the copy of the tree that collision walks scan, and the sprites made up to
// the last moment the engine knew every one of them to be complete. Private to the library.
#pragma once

#include <cstdint>

#include "skirmish/sprite/detail/collision_cache.h"
#include "skirmish/sprite/detail/collision_walk.h"
#include "skirmish/sprite/detail/draw_walk.h"
#include "skirmish/sprite/sprite_engine.h"

class TSpriteEngine;

class TSpriteEngineParts {
public:
    explicit TSpriteEngineParts(TSpriteEngine& engine) : CollisionWalk(engine) {}

    TCollisionWalk CollisionWalk;
    TDrawWalk DrawWalk;
    TCollisionCache CollisionCache;
};

inline TSpriteEngineParts& TSpriteInternals::Parts(TSpriteEngine& engine) { return *engine.parts_; }
inline const TSpriteEngineParts& TSpriteInternals::Parts(const TSpriteEngine& engine) { return *engine.parts_; }

namespace sprite_detail {

// The walks of `engine` and its copy, for the library and its tests.
inline TCollisionCache& CollisionCache(TSpriteEngine& engine) { return TSpriteInternals::Parts(engine).CollisionCache; }
inline TCollisionWalk& CollisionWalk(TSpriteEngine& engine) { return TSpriteInternals::Parts(engine).CollisionWalk; }
inline const TCollisionWalk& CollisionWalk(const TSpriteEngine& engine)
{
    return TSpriteInternals::Parts(engine).CollisionWalk;
}
inline TDrawWalk& DrawWalk(TSpriteEngine& engine) { return TSpriteInternals::Parts(engine).DrawWalk; }
// Whether the copy takes the sprite's rectangle as its class's standard one.
inline bool StandardBounds(const TSprite& sprite) { return TSpriteInternals::StandardBounds(sprite); }

}  // namespace sprite_detail
