// TSprite's part in collisions: starting its engine's collision walk, and the reports that
// keep the engine's copy of the tree exact.
#include "skirmish/sprite/collision_cache.h"
#include "skirmish/sprite/collision_walk.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

int32_t TSprite::CheckCollisions()
{
    if (!engine_ || killed_ || !Collidable)
        return 0;
    return engine_->CollisionWalk().Run(*this);
}

// Only a root engine keeps a copy of its tree (a nested engine's walks are plain), so a
// sprite reports to its engine's copy only when that engine is a root, and no copy ever
// keeps anything in the sprites of another engine.
void TSprite::ReportGeometryChange()
{
    if (engine_ && !engine_->Parent())
        engine_->CollisionCache().SpriteChanged(*this);
    // A root engine that moves (or gets another surface) moves every rectangle of its tree.
    if (isEngine_ && !parent_)
        static_cast<TSpriteEngine*>(this)->CollisionCache().EngineChanged();
}

void TSprite::TreeChanged()
{
    if (engine_)
        engine_->CollisionCache().TreeChanged();
    if (isEngine_)
        static_cast<TSpriteEngine*>(this)->CollisionCache().TreeChanged();
}

void TSprite::MarkStandardBounds()
{
    standardBounds_ = true;
    // A copy made while the object was being built asked it at every visit: read it again.
    NoteGeometryChange();
}
