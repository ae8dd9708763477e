// The collision walk over the engine's copy of its tree, and the reports that keep the
// copy exact: every visit, test and call into sprite code happens in the same order and
// with the same results as in the recursive walk (sprite_collisions.cpp), which the copy
// falls back to wherever it cannot know.
#include "sprite/collision_cache.h"

#include <bit>
#include <cstddef>

#include "sprite/sprite.h"
#include "sprite/sprite_engine.h"

namespace {

// The scan rectangle of entries the walk must always stop at, and of empty rectangles,
// which overlap nothing. Against a source rectangle that is not empty the first always
// overlaps and the second never does.
constexpr TRect kAlwaysStop{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
constexpr TRect kNeverStop{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// The first slot from `slot` whose scan rectangle overlaps `source` (not empty), or `count`.
// Blocks of eight are tested without branches, so the compiler can keep them in vector
// registers.
int32_t Scan(const TRect* rects, int32_t slot, int32_t count, const TRect& source)
{
    constexpr int32_t kBlock = 8;
    while (count - slot >= kBlock) {
        unsigned hits = 0;
        for (int32_t k = 0; k < kBlock; ++k) {
            const TRect& t = rects[slot + k];
            const bool overlap =
                (t.Left < source.Right) & (source.Left < t.Right) & (t.Top < source.Bottom) & (source.Top < t.Bottom);
            hits |= static_cast<unsigned>(overlap) << k;
        }
        if (hits != 0)
            return slot + std::countr_zero(hits);
        slot += kBlock;
    }
    for (; slot < count; ++slot) {
        const TRect& t = rects[slot];
        if ((t.Left < source.Right) & (source.Left < t.Right) & (t.Top < source.Bottom) & (source.Top < t.Bottom))
            return slot;
    }
    return count;
}

}  // namespace

void TCollisionCache::WalkPlain(TSpriteEngine& engine)
{
    const int32_t count = engine.ChildCount();
    for (int32_t i = 0; i < count; ++i)
        engine.GetChild(i)->WalkCollisions(engine);
}

void TCollisionCache::Walk(TSpriteEngine& engine, TSprite& source)
{
    lastWalkUsedCopy_ = false;
    if (!enabled_ || !Refresh(engine)) {
        WalkPlain(engine);
        return;
    }
    const TRect bounds = engine.sourceBounds_;
    if (!(bounds.Left < bounds.Right && bounds.Top < bounds.Bottom)) {
        // An empty source overlaps nothing: only sprites with a GetBounds of their own
        // would be called, and they are called in the plain walk's order.
        if (askedCount_ > 0) {
            WalkPlain(engine);
            return;
        }
        lastWalkUsedCopy_ = true;
        return;
    }
    lastWalkUsedCopy_ = true;
    const auto count = static_cast<int32_t>(sprites_.size());
    int32_t slot = 0;
    while (slot < count) {
        // WalkDone changes only in sprite code; while it is false every sprite is reached
        // and only overlapping ones (or those needing a look) can do anything.
        if (!engine.walkDone_) {
            slot = Scan(scan_.data(), slot, count, bounds);
            if (slot == count)
                break;
        }
        if (kinds_[static_cast<size_t>(slot)] == TKind::NotCollidable) {
            slot = subtreeEnd_[static_cast<size_t>(slot)];
            continue;
        }
        if (Test(engine, source, slot) && !Resync(engine, slot))
            return;
        slot = engine.walkDone_ ? subtreeEnd_[static_cast<size_t>(slot)] : slot + 1;
    }
}

bool TCollisionCache::Test(TSpriteEngine& engine, TSprite& source, int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    TSprite& target = *sprites_[at];
    if (&target == &source)
        return false;
    bool called = false;
    TRect asked;
    const TRect* bounds = &scan_[at];
    if (kinds_[at] == TKind::Asked) {
        target.GetBounds(asked);
        bounds = &asked;
        called = true;
    }
    if (!RectsOverlap(*bounds, engine.sourceBounds_))
        return called;
    if (source.HitTest(target) && target.HitTest(source)) {
        ++engine.hitCount_;
        source.HandleCollision(target, engine.walkDone_);
        if (!source.Collidable || source.killed_)
            engine.walkDone_ = true;
    }
    return true;
}

bool TCollisionCache::Resync(TSpriteEngine& engine, int32_t slot)
{
    if (stale_) {
        FinishPlain(engine, slot);
        return false;
    }
    Refresh(engine);
    return true;
}

void TCollisionCache::FinishPlain(TSpriteEngine& engine, int32_t slot)
{
    lastWalkUsedCopy_ = false;
    // The sprite just tested: its children are counted now, as the plain walk does.
    TSprite& tested = *sprites_[static_cast<size_t>(slot)];
    if (!engine.walkDone_) {
        const int32_t children = tested.ChildCount();
        for (int32_t i = 0; i < children; ++i)
            tested.GetChild(i)->WalkCollisions(engine);
    }
    // Its ancestors counted their children when the walk reached them, before any change
    // of this walk: the counts of the copy.
    int32_t child = slot;
    for (int32_t parent = parent_[static_cast<size_t>(child)]; parent >= 0;
         child = parent, parent = parent_[static_cast<size_t>(child)]) {
        TSprite& above = *sprites_[static_cast<size_t>(parent)];
        const int32_t counted = childCount_[static_cast<size_t>(parent)];
        for (int32_t i = indexInParent_[static_cast<size_t>(child)] + 1; i < counted; ++i)
            above.GetChild(i)->WalkCollisions(engine);
    }
    for (int32_t i = indexInParent_[static_cast<size_t>(child)] + 1; i < engineChildCount_; ++i)
        engine.GetChild(i)->WalkCollisions(engine);
}

bool TCollisionCache::Refresh(TSpriteEngine& engine)
{
    // A nested engine's sprites sit where the sprites above it (in another engine's tree)
    // put them, and moves up there are reported to that engine only: such a tree is
    // always walked plainly.
    if (engine.Parent())
        return false;
    if (stale_)
        Rebuild(engine);
    if (!usable_)
        return false;
    if (everythingChanged_) {
        ReadAll(engine);
    } else if (!changed_.empty()) {
        for (TSprite* sprite : changed_) {
            sprite->geometryChanged_ = false;
            // A sprite's rectangle moves its whole subtree with it.
            const auto slot = static_cast<size_t>(sprite->collisionSlot_);
            for (int32_t i = sprite->collisionSlot_; i < subtreeEnd_[slot]; ++i)
                Read(i);
        }
        changed_.clear();
    }
    return true;
}

void TCollisionCache::ReadAll(TSpriteEngine& engine)
{
    engine.geometryChanged_ = false;
    for (TSprite* sprite : sprites_)
        sprite->geometryChanged_ = false;
    changed_.clear();
    everythingChanged_ = false;
    const auto count = static_cast<int32_t>(sprites_.size());
    for (int32_t i = 0; i < count; ++i)
        Read(i);
}

void TCollisionCache::Read(int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    const TSprite& sprite = *sprites_[at];
    if (kinds_[at] == TKind::Asked)
        --askedCount_;
    if (!sprite.Collidable) {
        kinds_[at] = TKind::NotCollidable;
        scan_[at] = kAlwaysStop;
    } else if (sprite.StandardBounds()) {
        TRect bounds;
        sprite.GetBounds(bounds);
        kinds_[at] = TKind::Plain;
        scan_[at] = bounds.Left < bounds.Right && bounds.Top < bounds.Bottom ? bounds : kNeverStop;
    } else {
        kinds_[at] = TKind::Asked;
        scan_[at] = kAlwaysStop;
        ++askedCount_;
    }
}

void TCollisionCache::Rebuild(TSpriteEngine& engine)
{
    // Room for twice the tree whenever it outgrows the room it has, so that sprites added
    // later (shots) make the copy anew without allocating; the list of changes never needs
    // more than one entry per sprite.
    const auto needed = static_cast<size_t>(engine.SpriteCount());
    auto clear = [needed](auto& list) {
        list.clear();
        if (list.capacity() < needed)
            list.reserve(2 * needed + 16);
    };
    clear(scan_);
    clear(sprites_);
    clear(subtreeEnd_);
    clear(parent_);
    clear(indexInParent_);
    clear(childCount_);
    clear(kinds_);
    clear(changed_);
    usable_ = true;
    askedCount_ = 0;
    stale_ = false;
    engineChildCount_ = engine.ChildCount();
    for (int32_t i = 0; i < engineChildCount_; ++i)
        Add(*engine.GetChild(i), -1, i);
    if (usable_)
        ReadAll(engine);
}

void TCollisionCache::Add(TSprite& sprite, int32_t parentSlot, int32_t indexInParent)
{
    // The sprites of an engine nested in the tree report to that engine, not to this one:
    // the copy cannot serve the tree, and it keeps nothing in them.
    if (!usable_)
        return;
    if (sprite.isEngine_) {
        usable_ = false;
        return;
    }
    const auto slot = static_cast<int32_t>(sprites_.size());
    sprite.collisionSlot_ = slot;
    sprites_.push_back(&sprite);
    scan_.push_back(kAlwaysStop);
    kinds_.push_back(TKind::NotCollidable);
    parent_.push_back(parentSlot);
    indexInParent_.push_back(indexInParent);
    const int32_t children = sprite.ChildCount();
    childCount_.push_back(children);
    subtreeEnd_.push_back(slot + 1);
    for (int32_t i = 0; i < children; ++i)
        Add(*sprite.GetChild(i), slot, i);
    subtreeEnd_[static_cast<size_t>(slot)] = static_cast<int32_t>(sprites_.size());
}
