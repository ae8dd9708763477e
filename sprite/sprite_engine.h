/// @file
/// TSpriteEngine: the root of a sprite tree. It holds what the whole tree shares: the
/// count of its sprites, the queue of killed sprites, the drawing surface with its
/// rectangle and size, its collision walk and Draw walk with their state, and the copy of
/// the tree that collision walks scan.
///
/// Collision walks of a root engine run on that copy. Sprites near the source are found
/// through a uniform grid over the copy, so that a walk costs what lies near its source;
/// the calls, their order and their results are those of the plain recursive walk. A tree
/// with an engine nested in it is walked plainly; so is every walk of a nested engine, and
/// the rest of a walk during which a handler adds a sprite. Sprites of a class with a
/// GetBounds of its own are asked at every visit, as the plain walk asks them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite.h"

class TDirectDrawSurface;

/// The root of a sprite tree, or the engine of a subtree.
class TSpriteEngine : public TSprite {
public:
    /// With a null parent this is a root; under a parent it becomes the engine of its
    /// own subtree.
    explicit TSpriteEngine(TSprite* parent);
    /// Frees the tree (each sprite leaving the KillList on its way), then the KillList.
    ~TSpriteEngine() override;

    /// Frees the killed sprites, last killed first, until the KillList is empty. A killed
    /// sprite takes its children with it; a sprite killed meanwhile (by a destructor) is
    /// freed by the same call.
    void FreeKilled();
    /// Draws the tree and counts the sprites drawn in DrawnCount.
    void Draw();
    /// Draws on `surface` from now on. A surface also sets SurfaceBounds, Width and
    /// Height; null only drops the surface and keeps the rectangle and size.
    void AttachSurface(TDirectDrawSurface* surface);

    /// Sprites that have a parent and this engine as their Engine.
    int32_t SpriteCount() const { return spriteCount_; }
    /// Collision walk: hits so far of the last (or running) walk.
    int32_t HitCount() const;
    /// Collision walk: the walk no longer descends into children.
    bool WalkDone() const;
    /// Collision walk: the source's rectangle, taken when the walk started.
    const TRect& SourceBounds() const;
    /// Collision walk: the sprite whose CheckCollisions ran last (or runs).
    TSprite* CollisionSource() const;
    /// Killed sprites in the order of killing; the engine owns the list, not the sprites.
    const std::vector<TSprite*>& KillList() const;
    /// Sprites drawn by the last Draw.
    int32_t DrawnCount() const;
    /// The surface DrawSelf draws on; not owned, null while none is attached.
    TDirectDrawSurface* Surface() const { return surface_; }
    /// (0, 0, width, height) of the surface last attached.
    const TRect& SurfaceBounds() const { return surfaceBounds_; }
    /// The rectangle that Draw has just taken of `sprite`, when it is still exact; image
    /// sprites draw at it instead of working it out again.
    const TRect* DrawingBounds(const TSprite& sprite) const;

private:
    friend class TSpriteInternals;  // the count and the KillList, kept by the sprites

    int32_t spriteCount_ = 0;
    mutable std::vector<TSprite*> killList_;  // freed entries left as null until next read
    mutable int32_t killHoles_ = 0;
    TDirectDrawSurface* surface_ = nullptr;
    TRect surfaceBounds_;
    std::unique_ptr<TSpriteEngineParts> parts_;  // the walks and the collision copy
};
