// TSpriteEngine: the root of a sprite tree. It holds what the whole tree shares: the
// queue of killed sprites, the drawing surface with its rectangle and size, the state
// of the running collision walk and the count of sprites drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/rect.h"
#include "sprite/collision_cache.h"
#include "sprite/sprite.h"

class TDirectDrawSurface;

class TSpriteEngine : public TSprite {
public:
    // With a null parent this is a root; under a parent it becomes the engine of its
    // own subtree.
    explicit TSpriteEngine(TSprite* parent);
    // Frees the tree (each sprite leaving the KillList on its way), then the KillList.
    ~TSpriteEngine() override;

    // Frees the killed sprites, last killed first, until the KillList is empty. A killed
    // sprite takes its children with it; a sprite killed meanwhile (by a destructor) is
    // freed by the same call.
    void FreeKilled();
    // Draws the tree and counts the sprites drawn in DrawnCount.
    void Draw();
    // Draws on `surface` from now on. A surface also sets SurfaceBounds, Width and
    // Height; null only drops the surface and keeps the rectangle and size.
    void AttachSurface(TDirectDrawSurface* surface);

    // Sprites that have a parent and this engine as their Engine.
    int32_t SpriteCount() const { return spriteCount_; }
    // State of the last (or running) collision walk.
    int32_t HitCount() const { return hitCount_; }
    bool WalkDone() const { return walkDone_; }
    const TRect& SourceBounds() const { return sourceBounds_; }
    TSprite* CollisionSource() const { return collisionSource_; }
    // Killed sprites in the order of killing; the engine owns the list, not the sprites.
    const std::vector<TSprite*>& KillList() const { return killList_; }
    // Sprites drawn by the last Draw.
    int32_t DrawnCount() const { return drawnCount_; }
    // The surface DrawSelf draws on; not owned, null while none is attached.
    TDirectDrawSurface* Surface() const { return surface_; }
    // (0, 0, width, height) of the surface last attached.
    const TRect& SurfaceBounds() const { return surfaceBounds_; }
    // The rectangle that Draw has just taken of `sprite`, when it is still exact; image
    // sprites draw at it instead of working it out again.
    const TRect* DrawingBounds(const TSprite& sprite) const
    {
        return drawing_ == &sprite && drawingChanges_ == sprite_field::Changes ? &drawingBounds_ : nullptr;
    }
    // The copy of the tree that collision walks scan.
    TCollisionCache& CollisionCache() { return collisionCache_; }

private:
    friend class TSprite;
    friend class TCollisionCache;

    int32_t spriteCount_ = 0;
    int32_t hitCount_ = 0;
    bool walkDone_ = false;
    TRect sourceBounds_;
    TSprite* collisionSource_ = nullptr;
    std::vector<TSprite*> killList_;
    int32_t drawnCount_ = 0;
    TDirectDrawSurface* surface_ = nullptr;
    TRect surfaceBounds_;
    bool collisionWalkRunning_ = false;  // guards against a re-entrant CheckCollisions
    TCollisionCache collisionCache_;
    // The sprite whose DrawSelf the Draw walk is calling, with the rectangle the walk just
    // took and the field changes then; its DrawSelf may use the rectangle while nothing changed.
    const TSprite* drawing_ = nullptr;
    TRect drawingBounds_;
    uint64_t drawingChanges_ = 0;
};
