// The collision walk: starting it for a source, and the plain recursive walk that the
// engine's copy of its tree falls back to.
#include "skirmish/sprite/detail/collision_walk.h"

#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/detail/walk_scope.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// Marks the walk as running for as long as it runs, also when a handler throws.
class TRunningFlag {
public:
    explicit TRunningFlag(bool& running) : running_(running) { running_ = true; }
    ~TRunningFlag() { running_ = false; }
    TRunningFlag(const TRunningFlag&) = delete;
    TRunningFlag& operator=(const TRunningFlag&) = delete;

private:
    bool& running_;
};

}  // namespace

int32_t TCollisionWalk::Run(TSprite& source)
{
    assert(source.Engine() == &engine_);
    // A HandleCollision that starts another walk on this engine would overwrite the
    // running walk's state under its feet.
    assert(!running_ && "CheckCollisions started during a collision walk of the same engine");
    const TRunningFlag running(running_);
    const sprite_walk::TWalkScope walk(false);

    hitCount_ = 0;
    walkDone_ = false;
    usedCopy_ = false;
    source.GetBounds(sourceBounds_);
    source_ = &source;
    // The engine itself is never tested, and WalkDone does not stop the engine's children.
    // The engine's copy of the tree makes the same walk as WalkSubtree below over its
    // contiguous rectangles, and falls back to it where it cannot know.
    usedCopy_ = sprite_detail::CollisionCache(engine_).Walk(engine_, *this);
    return hitCount_;
}

void TCollisionWalk::WalkChildren(const TSprite& parent, int32_t first, int32_t count)
{
    for (int32_t i = first; i < count; ++i)
        WalkSubtree(*parent.GetChild(i));
}

void TCollisionWalk::WalkSubtree(TSprite& sprite)
{
    if (!sprite.Collidable)
        return;  // the whole subtree is out of the walk
    if (&sprite != source_) {
        TRect bounds;
        sprite.GetBounds(bounds);
        Test(sprite, bounds);
    }
    if (walkDone_)
        return;
    // Counted only now: children added by the handler above are walked too. The list is
    // looked up for each child, as a handler may have made it grow.
    const int32_t count = sprite.ChildCount();
    for (int32_t i = 0; i < count; ++i)
        WalkSubtree(*sprite.GetChild(i));
}
