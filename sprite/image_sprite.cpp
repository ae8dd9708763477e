// The image sprite: animation, wrap-around, drawing a pattern and the pixel hit test.
#include "skirmish/sprite/image_sprite.h"

#include <cstring>

#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/pixel_overlap.h"
#include "skirmish/sprite/sprite_engine.h"
#include "skirmish/sprite/sprite_math.h"

namespace {

// Wraps one edge into -size + 1 .. limit: the sprite re-enters at the opposite edge and
// is never split over two. A modulus of 0 or less (nothing attached, no size) leaves it.
int32_t WrapEdge(int32_t edge, int32_t limit, int32_t size)
{
    const int64_t modulus = int64_t{limit} + size;
    if (modulus <= 0)
        return edge;
    int64_t wrapped = PositiveModInt64(edge, modulus);
    if (wrapped > limit)
        wrapped -= modulus;
    return static_cast<int32_t>(wrapped);
}

// Stores `value` unless `field` holds the very same bits already.
void StoreIfChanged(double& field, double value)
{
    if (std::memcmp(&field, &value, sizeof value) != 0)
        field = value;
}

}  // namespace

TImageSprite::TImageSprite(TSprite* parent) : TSprite(parent) {}

void TImageSprite::StepMove(int32_t step)
{
    double pos = FramePos + step * FrameSpeed;
    double speed = FrameSpeed;
    if (LoopAnimation) {
        pos = FrameCount > 0 ? PositiveModReal(pos, FrameCount) : 0;
    } else {
        if (!(FrameCount > pos)) {
            pos = FrameCount - 1;
            speed = 0;
        }
        if (pos < 0) {
            pos = 0;
            speed = 0;
        }
    }
    // Most sprites stand still in their animation: their lines are left unwritten.
    StoreIfChanged(FramePos, pos);
    StoreIfChanged(FrameSpeed, speed);
}

int32_t TImageSprite::CurrentPattern() const { return AddWrap(TruncToInt32(FramePos), FirstPattern); }

void TImageSprite::GetBounds(TRect& bounds) const
{
    int32_t left = TruncToInt32(AbsoluteX());
    int32_t top = TruncToInt32(AbsoluteY());
    if (WrapAround && Engine()) {
        const TRect& surface = Engine()->SurfaceBounds();
        left = WrapEdge(left, surface.Right, Width);
        top = WrapEdge(top, surface.Bottom, Height);
    }
    bounds = TRect{left, top, AddWrap(left, Width), AddWrap(top, Height)};
}

void TImageSprite::GetImageRect(TRect& rect) const
{
    GetBounds(rect);
    if (!ImageItem)
        return;
    const int32_t dx = static_cast<int32_t>((int64_t{Width} - ImageItem->Width()) / 2);
    const int32_t dy = static_cast<int32_t>((int64_t{Height} - ImageItem->Height()) / 2);
    rect = TRect{AddWrap(rect.Left, dx), AddWrap(rect.Top, dy), AddWrap(rect.Right, dx), AddWrap(rect.Bottom, dy)};
}

void TImageSprite::DrawSelf()
{
    const TSpriteEngine* engine = Engine();
    if (!ImageItem || !engine || !engine->Surface())
        return;
    // Called from the Draw walk, the rectangle the walk has just taken is the one
    // GetBounds would give again, as long as the class's GetBounds is the known one.
    TRect rect;
    const TRect* drawn = TSpriteInternals::Parts(*engine).DrawWalk.DrawingBounds(*this);
    if (drawn && TSpriteInternals::StandardBounds(*this)) {
        const int32_t dx = static_cast<int32_t>((int64_t{Width} - ImageItem->Width()) / 2);
        const int32_t dy = static_cast<int32_t>((int64_t{Height} - ImageItem->Height()) / 2);
        rect = TRect{AddWrap(drawn->Left, dx), AddWrap(drawn->Top, dy), 0, 0};
    } else {
        GetImageRect(rect);
    }
    ImageItem->DrawPattern(*engine->Surface(), rect.Left, rect.Top, CurrentPattern());
}

bool TImageSprite::HitTest(TSprite& other)
{
    if (!PixelCollision)
        return true;
    auto* image = dynamic_cast<TImageSprite*>(&other);
    if (!image)
        return true;
    if (!ImageItem || !image->ImageItem)
        return true;
    TRect mine;
    TRect theirs;
    GetImageRect(mine);
    image->GetImageRect(theirs);
    return PixelOverlap(*ImageItem, CurrentPattern(), mine.Left, mine.Top, *image->ImageItem, image->CurrentPattern(),
                        theirs.Left, theirs.Top);
}

bool PixelOverlap(const TPictureCollectionItem& itemA, int indexA, int xa, int ya, const TPictureCollectionItem& itemB,
                  int indexB, int xb, int yb)
{
    return PixelOverlap(TPlacedPattern{itemA.PatternSurface(indexA), itemA.PatternRect(indexA), xa, ya},
                        TPlacedPattern{itemB.PatternSurface(indexB), itemB.PatternRect(indexB), xb, yb});
}
