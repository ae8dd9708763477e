// The collision walk over the engine's copy of its tree, and keeping the copy exact:
// every visit, test and call into sprite code happens in the same order and with the same
// results as in the plain recursive walk (collision_walk.cpp), which the copy falls back
// to wherever it cannot know.
#include "skirmish/sprite/collision_cache.h"

#include <bit>
#include <cstddef>

#include "skirmish/sprite/collision_walk.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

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

bool TCollisionCache::Walk(TSpriteEngine& engine, TCollisionWalk& walk)
{
    if (!enabled_ || !Refresh(engine)) {
        walk.WalkChildren(engine, 0, engine.ChildCount());
        return false;
    }
    const TRect bounds = walk.SourceBounds();
    if (!(bounds.Left < bounds.Right && bounds.Top < bounds.Bottom)) {
        // An empty source overlaps nothing: only sprites with a GetBounds of their own
        // would be called, and they are called in the plain walk's order.
        if (askedCount_ > 0) {
            walk.WalkChildren(engine, 0, engine.ChildCount());
            return false;
        }
        return true;
    }
    const auto count = static_cast<int32_t>(sprites_.size());
    int32_t slot = 0;
    while (slot < count) {
        // WalkDone changes only in sprite code; while it is false every sprite is reached
        // and only overlapping ones (or those needing a look) can do anything.
        if (!walk.WalkDone()) {
            slot = Scan(scanRects_.data(), slot, count, bounds);
            if (slot == count)
                break;
        }
        if (kinds_[static_cast<size_t>(slot)] == TKind::NotCollidable) {
            slot = subtreeEnd_[static_cast<size_t>(slot)];
            continue;
        }
        if (Test(walk, slot) && !ResumeAfterSpriteCode(engine, walk, slot))
            return false;
        slot = walk.WalkDone() ? subtreeEnd_[static_cast<size_t>(slot)] : slot + 1;
    }
    return true;
}

bool TCollisionCache::Test(TCollisionWalk& walk, int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    TSprite& target = *sprites_[at];
    if (&target == walk.Source())
        return false;
    if (kinds_[at] == TKind::Asked) {
        TRect asked;
        target.GetBounds(asked);
        walk.Test(target, asked);
        return true;  // GetBounds is sprite code
    }
    return walk.Test(target, scanRects_[at]);
}

bool TCollisionCache::ResumeAfterSpriteCode(TSpriteEngine& engine, TCollisionWalk& walk, int32_t slot)
{
    if (treeChanged_) {
        FinishPlainly(engine, walk, slot);
        return false;
    }
    Refresh(engine);
    return true;
}

void TCollisionCache::FinishPlainly(TSpriteEngine& engine, TCollisionWalk& walk, int32_t slot)
{
    // The sprite just tested: its children are counted now, as the plain walk does.
    TSprite& tested = *sprites_[static_cast<size_t>(slot)];
    if (!walk.WalkDone())
        walk.WalkChildren(tested, 0, tested.ChildCount());
    // Its ancestors counted their children when the walk reached them, before any change
    // of this walk: the counts of the copy.
    int32_t child = slot;
    for (int32_t parent = parent_[static_cast<size_t>(child)]; parent >= 0;
         child = parent, parent = parent_[static_cast<size_t>(child)]) {
        const TSprite& above = *sprites_[static_cast<size_t>(parent)];
        walk.WalkChildren(above, indexInParent_[static_cast<size_t>(child)] + 1,
                          childCount_[static_cast<size_t>(parent)]);
    }
    walk.WalkChildren(engine, indexInParent_[static_cast<size_t>(child)] + 1, engineChildCount_);
}

bool TCollisionCache::Refresh(TSpriteEngine& engine)
{
    // A nested engine's sprites sit where the sprites above it (in another engine's tree)
    // put them, and moves up there are reported to that engine only: such a tree is
    // always walked plainly.
    if (engine.Parent())
        return false;
    if (treeChanged_)
        Rebuild(engine);
    if (!servesTree_)
        return false;
    if (everythingChanged_) {
        ReadAllSprites();
    } else if (!changed_.empty()) {
        for (TSprite* sprite : changed_) {
            TCollisionCacheEntry& entry = sprite->CollisionCacheEntry();
            entry.changeReported_ = false;
            // A sprite's rectangle moves its whole subtree with it.
            for (int32_t i = entry.slot_; i < subtreeEnd_[static_cast<size_t>(entry.slot_)]; ++i)
                ReadSprite(i);
        }
        changed_.clear();
    }
    return true;
}

void TCollisionCache::ReadAllSprites()
{
    // The root engine itself never reports to a copy (it has no engine), so its own
    // entry has nothing to clear.
    for (TSprite* sprite : sprites_)
        sprite->CollisionCacheEntry().changeReported_ = false;
    changed_.clear();
    everythingChanged_ = false;
    const auto count = static_cast<int32_t>(sprites_.size());
    for (int32_t i = 0; i < count; ++i)
        ReadSprite(i);
}

void TCollisionCache::ReadSprite(int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    const TSprite& sprite = *sprites_[at];
    if (kinds_[at] == TKind::Asked)
        --askedCount_;
    if (!sprite.Collidable) {
        kinds_[at] = TKind::NotCollidable;
        scanRects_[at] = kAlwaysStop;
    } else if (sprite.StandardBounds()) {
        TRect bounds;
        sprite.GetBounds(bounds);
        kinds_[at] = TKind::Kept;
        scanRects_[at] = bounds.Left < bounds.Right && bounds.Top < bounds.Bottom ? bounds : kNeverStop;
    } else {
        kinds_[at] = TKind::Asked;
        scanRects_[at] = kAlwaysStop;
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
    clear(scanRects_);
    clear(sprites_);
    clear(subtreeEnd_);
    clear(parent_);
    clear(indexInParent_);
    clear(childCount_);
    clear(kinds_);
    clear(changed_);
    servesTree_ = true;
    askedCount_ = 0;
    treeChanged_ = false;
    engineChildCount_ = engine.ChildCount();
    for (int32_t i = 0; i < engineChildCount_; ++i)
        AddSubtree(*engine.GetChild(i), -1, i);
    if (servesTree_)
        ReadAllSprites();
}

void TCollisionCache::AddSubtree(TSprite& sprite, int32_t parentSlot, int32_t indexInParent)
{
    // The sprites of an engine nested in the tree report to that engine, not to this one:
    // the copy cannot serve the tree, and it keeps nothing in them.
    if (!servesTree_)
        return;
    if (sprite.IsEngine()) {
        servesTree_ = false;
        return;
    }
    const auto slot = static_cast<int32_t>(sprites_.size());
    sprite.CollisionCacheEntry().slot_ = slot;
    sprites_.push_back(&sprite);
    scanRects_.push_back(kAlwaysStop);
    kinds_.push_back(TKind::NotCollidable);
    parent_.push_back(parentSlot);
    indexInParent_.push_back(indexInParent);
    const int32_t children = sprite.ChildCount();
    childCount_.push_back(children);
    subtreeEnd_.push_back(slot + 1);
    for (int32_t i = 0; i < children; ++i)
        AddSubtree(*sprite.GetChild(i), slot, i);
    subtreeEnd_[static_cast<size_t>(slot)] = static_cast<int32_t>(sprites_.size());
}
