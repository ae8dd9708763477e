// TDrawWalk: the state of an engine's Draw walk: the sprites drawn so far, and the sprite
// whose DrawSelf is running with the rectangle the walk has just taken of it, which its
// DrawSelf may use instead of working it out again. The walk alone writes it.
#pragma once

#include <cstdint>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite.h"

class TDrawWalk {
public:
    // A Draw of the whole engine starts: nothing drawn yet.
    void Start() { drawnCount_ = 0; }
    // Calls the DrawSelf of `sprite`, whose rectangle `bounds` overlaps the surface, and
    // counts it.
    void DrawSelf(TSprite& sprite, const TRect& bounds)
    {
        drawing_ = &sprite;
        drawingBounds_ = bounds;
        drawingChanges_ = sprite_detail::fieldChanges;
        sprite.DrawSelf();
        ++drawnCount_;
    }

    // Sprites drawn by the last Draw of the engine.
    int32_t DrawnCount() const { return drawnCount_; }
    // The rectangle that Draw has just taken of `sprite`, when it is still exact (no
    // field of any sprite changed since).
    const TRect* DrawingBounds(const TSprite& sprite) const
    {
        return drawing_ == &sprite && drawingChanges_ == sprite_detail::fieldChanges ? &drawingBounds_ : nullptr;
    }

private:
    int32_t drawnCount_ = 0;
    const TSprite* drawing_ = nullptr;
    TRect drawingBounds_;
    uint64_t drawingChanges_ = 0;
};
