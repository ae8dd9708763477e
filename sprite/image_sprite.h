/// @file
/// TImageSprite: a sprite drawn from a pattern of an image item, with an animation
/// position selecting the pattern, the image centred in the sprite's rectangle, optional
/// wrap-around at the edges of the engine's surface and an optional pixel hit test.
#pragma once

#include <cstdint>
#include <type_traits>

#include "skirmish/sprite/sprite.h"

class TPictureCollectionItem;

/// TImageSprite's field whose changes the collision cache must hear of (see TSpriteFields).
struct TImageSpriteFields {
    /// The rectangle wraps around the engine's surface. While the surface area plus the
    /// sprite's size is 0 or less on an axis (no surface ever attached, no size), that
    /// axis is left unwrapped.
    TSpriteField<bool, TSpriteFieldId::WrapAround> WrapAround{false};
};
static_assert(std::is_standard_layout_v<TImageSpriteFields>);

/// A sprite drawn from a pattern of an image item.
class TImageSprite : public TSprite, public TImageSpriteFields {
public:
    /// An image sprite under `parent`, without an image.
    explicit TImageSprite(TSprite* parent);

    /// Advances the animation only; sprite classes move X and Y themselves after it.
    void StepMove(int32_t step) override;
    /// TSprite's rectangle, wrapped around the engine's surface with WrapAround.
    void GetBounds(TRect& bounds) const override;
    /// Draws the current pattern of ImageItem on the engine's Surface, centred in the
    /// sprite's rectangle. Without an ImageItem (or a surface) nothing is drawn.
    void DrawSelf() override;
    /// With PixelCollision and another image sprite: whether the two current patterns
    /// share an opaque pixel at their drawn places. Otherwise true. When either sprite
    /// has no ImageItem there are no pixels to compare and the rectangles decide: true.
    bool HitTest(TSprite& other) override;

    /// The pattern drawn: FramePos truncated toward zero, plus FirstPattern.
    int32_t CurrentPattern() const;
    /// Where the image is drawn: GetBounds shifted by half the difference between the
    /// sprite's and the image's size. Without an ImageItem the image counts as the
    /// sprite's own size (no shift).
    void GetImageRect(TRect& rect) const;

    int32_t FrameCount = 0;  ///< patterns of the animation
    bool LoopAnimation = false;  ///< the animation starts again after its last pattern
    double FramePos = 0;  ///< animation position, in patterns
    double FrameSpeed = 0;  ///< frames per unit of step
    int32_t FirstPattern = 0;  ///< the pattern of animation position 0
    TPictureCollectionItem* ImageItem = nullptr;  ///< not owned: the image list owns its items
    bool PixelCollision = false;  ///< HitTest compares pixels (see HitTest)
};

// The way from WrapAround back to its sprite.
SKIRMISH_SPRITE_FIELD_OWNER(WrapAround, TImageSprite, TImageSpriteFields)
