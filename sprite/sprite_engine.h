// TSpriteEngine: the root of a sprite tree. It holds what the whole tree shares: the
// count of its sprites, the queue of killed sprites, the drawing surface with its
// rectangle and size, its collision walk and Draw walk with their state, and the copy of
// the tree that collision walks scan.
#pragma once

#include <cstdint>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/collision_cache.h"
#include "skirmish/sprite/collision_walk.h"
#include "skirmish/sprite/draw_walk.h"
#include "skirmish/sprite/sprite.h"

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
    int32_t HitCount() const { return collisionWalk_.HitCount(); }
    bool WalkDone() const { return collisionWalk_.WalkDone(); }
    const TRect& SourceBounds() const { return collisionWalk_.SourceBounds(); }
    TSprite* CollisionSource() const { return collisionWalk_.Source(); }
    // Killed sprites in the order of killing; the engine owns the list, not the sprites.
    const std::vector<TSprite*>& KillList() const { return killList_; }
    // Sprites drawn by the last Draw.
    int32_t DrawnCount() const { return drawWalk_.DrawnCount(); }
    // The surface DrawSelf draws on; not owned, null while none is attached.
    TDirectDrawSurface* Surface() const { return surface_; }
    // (0, 0, width, height) of the surface last attached.
    const TRect& SurfaceBounds() const { return surfaceBounds_; }
    // The rectangle that Draw has just taken of `sprite`, when it is still exact; image
    // sprites draw at it instead of working it out again.
    const TRect* DrawingBounds(const TSprite& sprite) const { return drawWalk_.DrawingBounds(sprite); }

    // The engine's walks, which CheckCollisions and Draw of its sprites run, and the copy
    // of the tree that collision walks scan.
    TCollisionWalk& CollisionWalk() { return collisionWalk_; }
    const TCollisionWalk& CollisionWalk() const { return collisionWalk_; }
    TDrawWalk& DrawWalk() { return drawWalk_; }
    TCollisionCache& CollisionCache() { return collisionCache_; }

    // What a sprite of this engine tells it as it joins the tree, leaves it and is killed.
    // Only TSprite can make the key: the count and the KillList stay the engine's own,
    // changed by nothing but the sprites' construction, destruction and Kill.
    class TSpriteKey {
        friend class TSprite;  // the one caller of the three below
        TSpriteKey() = default;
    };
    void SpriteJoined(TSpriteKey) { ++spriteCount_; }
    // Called once the sprite has left its parent's lists.
    void SpriteLeft(TSprite& sprite, TSpriteKey);
    void SpriteKilled(TSprite& sprite, TSpriteKey) { killList_.push_back(&sprite); }

private:
    int32_t spriteCount_ = 0;
    std::vector<TSprite*> killList_;
    TDirectDrawSurface* surface_ = nullptr;
    TRect surfaceBounds_;
    TCollisionWalk collisionWalk_{*this};
    TDrawWalk drawWalk_;
    TCollisionCache collisionCache_;
};
