// TCollisionWalk: an engine's collision walk, which tests one source sprite against every
// collidable sprite of the engine's tree, depth first in the order of adding, and its
// state (the source and its rectangle, the hits, WalkDone, whether the copy served it).
// The walk alone writes that state; one engine runs one walk at a time. The walk runs on
// the engine's copy of its tree (TCollisionCache), which calls Test for the sprites it
// stops at and falls back to the plain recursive walk here where it cannot know.
#pragma once

#include <cassert>
#include <cstdint>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite.h"

class TCollisionWalk {
public:
    explicit TCollisionWalk(TSpriteEngine& engine) : engine_(engine) {}
    TCollisionWalk(const TCollisionWalk&) = delete;
    TCollisionWalk& operator=(const TCollisionWalk&) = delete;

    // The walk of source.CheckCollisions() (a collidable, living sprite of this engine):
    // HandleCollision for each hit; returns the number of hits. Not re-entrant.
    int32_t Run(TSprite& source);

    // State of the last (or running) walk.
    TSprite* Source() const { return source_; }
    const TRect& SourceBounds() const { return sourceBounds_; }
    int32_t HitCount() const { return hitCount_; }
    // Set by the source's HandleCollision, or by the walk when the source stops being
    // collidable or is killed: the walk no longer descends into children.
    bool WalkDone() const { return walkDone_; }
    // Whether the last walk ran on the engine's copy to its end (tests).
    bool UsedCopy() const { return usedCopy_; }

    // For the copy's walk, while a walk runs. The test of `target`, whose rectangle is
    // `bounds`, against the source: a hit when the rectangles overlap and both HitTests
    // accept. True when the rectangles overlap (sprite code was called).
    bool Test(TSprite& target, const TRect& bounds)
    {
        assert(running_ && "a collision test outside a collision walk");
        if (!RectsOverlap(bounds, sourceBounds_))
            return false;
        TSprite& source = *source_;
        if (source.HitTest(target) && target.HitTest(source)) {
            ++hitCount_;
            source.HandleCollision(target, walkDone_);
            if (!source.Collidable || source.Killed())
                walkDone_ = true;
        }
        return true;
    }
    // The plain recursive walk over the subtrees of `parent`'s children `first` to
    // `count` - 1 (WalkDone stops only the descent into each one's children).
    void WalkChildren(const TSprite& parent, int32_t first, int32_t count);

private:
    void WalkSubtree(TSprite& sprite);

    TSpriteEngine& engine_;
    TSprite* source_ = nullptr;
    TRect sourceBounds_;
    int32_t hitCount_ = 0;
    bool walkDone_ = false;
    bool usedCopy_ = false;
    bool running_ = false;  // guards against a re-entrant walk
};
