// The collision walk: one source sprite tested against every collidable sprite of its
// engine's tree, depth first in the order of adding. The walk's state lives in the
// engine, so one engine runs one walk at a time.
#include <cassert>

#include "sprite/sprite.h"
#include "sprite/sprite_engine.h"
#include "sprite/walk_scope.h"

namespace {

// Marks the engine's walk as running for as long as CheckCollisions runs.
class TCollisionWalkScope {
public:
    explicit TCollisionWalkScope(bool& running) : running_(running) { running_ = true; }
    ~TCollisionWalkScope() { running_ = false; }
    TCollisionWalkScope(const TCollisionWalkScope&) = delete;
    TCollisionWalkScope& operator=(const TCollisionWalkScope&) = delete;

private:
    bool& running_;
};

}  // namespace

int32_t TSprite::CheckCollisions()
{
    if (!engine_ || killed_ || !Collidable)
        return 0;
    TSpriteEngine& engine = *engine_;
    // A HandleCollision that starts another walk on this engine would overwrite the
    // running walk's state under its feet.
    assert(!engine.collisionWalkRunning_ && "CheckCollisions started during a collision walk of the same engine");
    const TCollisionWalkScope running(engine.collisionWalkRunning_);
    const sprite_walk::TWalkScope walk(false);

    engine.hitCount_ = 0;
    engine.walkDone_ = false;
    GetBounds(engine.sourceBounds_);
    engine.collisionSource_ = this;
    // The engine itself is never tested, and WalkDone does not stop the engine's children.
    // The engine's copy of the tree makes the same walk as the recursion below over its
    // contiguous rectangles, and falls back to the recursion where it cannot know.
    engine.collisionCache_.Walk(engine, *this);
    return engine.hitCount_;
}

void TSprite::WalkCollisions(TSpriteEngine& engine)
{
    if (!Collidable)
        return;  // the whole subtree is out of the walk
    TSprite& source = *engine.collisionSource_;
    if (this != &source) {
        TRect bounds;
        GetBounds(bounds);
        if (RectsOverlap(bounds, engine.sourceBounds_) && source.HitTest(*this) && HitTest(source)) {
            ++engine.hitCount_;
            source.HandleCollision(*this, engine.walkDone_);
            if (!source.Collidable || source.killed_)
                engine.walkDone_ = true;
        }
    }
    if (engine.walkDone_)
        return;
    // Counted only now: children added by the handler above are walked too.
    const int32_t count = ChildCount();
    for (int32_t i = 0; i < count; ++i)
        lists_->Children[static_cast<size_t>(i)]->WalkCollisions(engine);
}

// Only a root engine keeps a copy of its tree (a nested engine's walks are plain), so a
// sprite reports to its engine's copy only when that engine is a root, and no copy ever
// keeps anything in the sprites of another engine.
void TSprite::GeometryChanged()
{
    if (engine_ && !engine_->parent_) {
        geometryChanged_ = true;
        engine_->collisionCache_.SpriteChanged(*this);
    }
    // A root engine that moves (or gets another surface) moves every rectangle of its tree.
    if (isEngine_ && !parent_)
        static_cast<TSpriteEngine*>(this)->collisionCache_.EngineChanged();
}

void TSprite::TreeChanged()
{
    if (engine_)
        engine_->collisionCache_.TreeChanged();
    if (isEngine_)
        static_cast<TSpriteEngine*>(this)->collisionCache_.TreeChanged();
}

void TSprite::MarkStandardBounds()
{
    standardBounds_ = true;
    // A copy made while the object was being built asked it at every visit: read it again.
    NoteGeometryChange(*this);
}
