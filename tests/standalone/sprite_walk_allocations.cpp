// The walks of a settled sprite tree (Move, Draw and collision walks, on the copy's scan and
// on its grid) allocate nothing.
// This binary replaces the global operator new to count every allocation made while
// the walks run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// Counting is on only around the measured frames, so allocations by the test framework and by the
// setup stay out of the total.
bool counting = false;
long allocations = 0;

// Returns null on failure instead of throwing, so the throwing and the nothrow forms can share it
// and each deal with null in its own way.
void* Allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at alignment 16
    // become (20 + 15) / 16 * 16 = 32. A size of zero stays zero here and is replaced by one full
    // alignment unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded ? rounded : align);
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
// Blocks from malloc and from aligned_alloc are both released with free, so every form of delete
// can do the same.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Moves sideways, tests itself against the tree every step and paints its rectangle.
class TBusySprite : public TImageSprite {
public:
    explicit TBusySprite(TSprite* parent) : TImageSprite(parent)
    {
        Width = 12;
        Height = 9;
        LoopAnimation = true;
        FrameCount = 4;
        FrameSpeed = 0.0625;
        WrapAround = true;
    }
    // The base step runs first, then the sprite shifts (a step of 16 adds 4.8 to X), and the
    // collision walk tests the new position.
    void StepMove(int32_t step) override
    {
        TImageSprite::StepMove(step);
        X += step * 0.3;
        Hits += CheckCollisions();
    }
    // Hits grows only after CheckCollisions has returned, so walkDone gets the same answer
    // throughout one of this sprite's walks: true while the total is even, false while it is odd.
    void HandleCollision(TSprite&, bool& walkDone) override { walkDone = Hits % 2 == 0; }
    void DrawSelf() override
    {
        TRect bounds;
        GetBounds(bounds);
        Engine()->Surface()->FillRect(bounds, static_cast<uint32_t>(CurrentPattern()));
    }
    long Hits = 0;
};

// A settled tree of `count` sprites in a world `scale` times the surface's size on each axis:
// small trees are walked as scans of the engine's copy, large ones on its grid.
void ExpectFramesAllocateNothing(int count, int scale, int frames, bool onGrid)
{
    TPixelFormat format;
    format.BitCount = 32;
    TDirectDrawSurface surface(160, 120, format);
    TSpriteEngine engine(nullptr);
    engine.AttachSurface(&surface);
    for (int i = 0; i < count; ++i) {
        auto* s = new TBusySprite(&engine);
        s->X = (i * 17) % (150 * scale);
        s->Y = (i * 11) % (110 * scale);
        s->WrapAround = scale == 1;
        s->ChangeZ(i % 4);
        if (i % 3 == 0) {
            auto* child = new TBusySprite(s);
            child->ChangeZ(-i);
            new TSprite(child);
        }
        if (i % 7 == 0)
            s->Collidable = false;
        if (i % 50 == 0)
            s->Width = 400;  // larger than a cell
    }
    engine.Move(16);  // first steps settle anything lazily made
    engine.Draw();

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < frames; ++frame) {
        engine.Move(16);
        engine.Draw();
    }
    counting = false;
    EXPECT_EQ(allocations, 0) << count << " sprites";
    EXPECT_GT(engine.DrawnCount(), 0) << count << " sprites";
    auto* probe = static_cast<TBusySprite*>(engine.GetChild(1));
    probe->CheckCollisions();
    EXPECT_EQ(sprite_detail::CollisionCache(engine).UsedGrid(), onGrid) << count << " sprites";
}

TEST(SpriteWalkAllocations, MoveDrawAndCollisionsOfASettledTreeAllocateNothing)
{
    ExpectFramesAllocateNothing(30, 1, 50, false);
    // Classes known to keep the standard GetBounds, so that the copy keeps every sprite.
    RegisterSpriteClass<TBusySprite>();
    RegisterSpriteClass<TSprite>();
    ExpectFramesAllocateNothing(2000, 8, 10, true);
}

}  // namespace
