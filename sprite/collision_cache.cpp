// The collision walk over the engine's copy of its tree, and keeping the copy exact:
// every visit, test and call into sprite code happens in the same order and with the same
// results as in the plain recursive walk (collision_walk.cpp), which the copy falls back
// to wherever it cannot know.
#include "skirmish/sprite/detail/collision_cache.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "skirmish/sprite/detail/collision_walk.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/detail/prefetch.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// The scan rectangle of entries the walk must always stop at, and of empty rectangles,
// which overlap nothing. Against a source rectangle that is not empty the first always
// overlaps and the second never does.
constexpr TRect kAlwaysStop{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
constexpr TRect kNeverStop{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// Trees from this size on are walked on the grid (below it a scan of the copy is as fast),
// as long as few of their sprites must be asked at every visit and the source covers few
// cells.
constexpr size_t kGridFrom = 512;
constexpr size_t kMostAskedOnGrid = 64;
constexpr int64_t kMostCellsPerWalk = 64;
// Even when the grid is asked for (tests), a source covering more cells is scanned.
constexpr int64_t kMostCellsEver = 1 << 14;

bool Overlap(const TRect& t, const TRect& source)
{
    return (t.Left < source.Right) & (source.Left < t.Right) & (t.Top < source.Bottom) & (source.Top < t.Bottom);
}

// The first slot from `slot` whose scan rectangle overlaps `source` (not empty), or `count`.
// Blocks of eight are tested without branches, so the compiler can keep them in vector
// registers.
int32_t Scan(const TRect* rects, int32_t slot, int32_t count, const TRect& source)
{
    constexpr int32_t kBlock = 8;
    while (count - slot >= kBlock) {
        unsigned hits = 0;
        for (int32_t k = 0; k < kBlock; ++k)
            hits |= static_cast<unsigned>(Overlap(rects[slot + k], source)) << k;
        if (hits != 0)
            return slot + std::countr_zero(hits);
        slot += kBlock;
    }
    for (; slot < count; ++slot)
        if (Overlap(rects[slot], source))
            return slot;
    return count;
}

// Gathering asks for the heads of this many cells at most at once.
constexpr int64_t kPrefetchedCells = 64;

int64_t CellCount(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return (int64_t{right} - left + 1) * (int64_t{bottom} - top + 1);
}

}  // namespace

void TCollisionCache::AllMadeComplete(uint64_t made)
{
    completeUpTo_ = made;
    if (youngCount_ == 0 || treeChanged_ || !servesTree_)
        return;
    for (size_t slot = 0; slot < flags_.size(); ++slot)
        if ((flags_[slot] & kYoung) != 0 && !TSpriteInternals::ChangeReported(*sprites_[slot]))
            SpriteChanged(*sprites_[slot]);
}

bool TCollisionCache::Walk(TSpriteEngine& engine, TCollisionWalk& walk)
{
    usedGrid_ = false;
    if (mode_ == TMode::Plain || !Refresh(engine)) {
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
    walking_ = true;
    bool served = false;
    if (!heads_.empty() && mode_ != TMode::Scan && (mode_ == TMode::Grid || asked_.size() <= kMostAskedOnGrid)) {
        const TCells cells = CellsOf(bounds);
        const int64_t count = CellCount(cells.Left, cells.Top, cells.Right, cells.Bottom);
        if (count <= kMostCellsPerWalk || (mode_ == TMode::Grid && count <= kMostCellsEver)) {
            usedGrid_ = true;
            served = WalkGrid(engine, walk);
            walking_ = false;
            return served;
        }
    }
    served = WalkScan(engine, walk);
    walking_ = false;
    return served;
}

bool TCollisionCache::WalkScan(TSpriteEngine& engine, TCollisionWalk& walk)
{
    const TRect bounds = walk.SourceBounds();
    int32_t slot = 0;
    while (slot < static_cast<int32_t>(sprites_.size())) {
        // WalkDone changes only in sprite code; while it is false every sprite is reached
        // and only overlapping ones (or those needing a look) can do anything.
        const auto count = static_cast<int32_t>(sprites_.size());
        if (!walk.WalkDone()) {
            slot = Scan(scanRects_.data(), slot, count, bounds);
            if (slot == count)
                break;
        }
        if (kinds_[static_cast<size_t>(slot)] == TKind::NotCollidable) {
            slot = subtreeEnd_[static_cast<size_t>(slot)];
            continue;
        }
        if (Test(walk, slot)) {
            if (treeChanged_) {
                FinishPlainly(engine, walk, slot);
                return false;
            }
            Refresh(engine);
        }
        slot = walk.WalkDone() ? subtreeEnd_[static_cast<size_t>(slot)] : slot + 1;
    }
    return true;
}

// The plain walk reaches the slots in order; with WalkDone false it goes on to the next
// slot, with WalkDone true (once the slot is tested) it skips the slot's subtree. So once
// WalkDone turned true at a slot whose subtree ends at `resume`, the sprites it still
// reaches before WalkDone changes again are those from `resume` on whose parent stands
// before `resume`; and a sprite below a not collidable sprite that the walk has not yet
// passed is never reached. Only sprites near the source (and asked ones) can do anything
// when reached; they are taken from the grid, in slot order, and taken again after every
// call into sprite code that changed the copy.
bool TCollisionCache::WalkGrid(TSpriteEngine& engine, TCollisionWalk& walk)
{
    const TRect bounds = walk.SourceBounds();
    Gather(bounds, -1);
    int32_t passed = -1;  // the last slot reached
    int32_t resume = 0;   // with WalkDone: the end of the last subtree skipped
    size_t next = 0;
    while (next < candidates_.size()) {
        const int32_t slot = candidates_[next++];
        const auto at = static_cast<size_t>(slot);
        if (walk.WalkDone() && (slot < resume || parent_[at] >= resume))
            continue;
        bool hidden = false;
        for (int32_t above = parent_[at]; above > passed; above = parent_[static_cast<size_t>(above)])
            if (kinds_[static_cast<size_t>(above)] == TKind::NotCollidable) {
                hidden = true;
                break;
            }
        if (hidden)
            continue;
        passed = slot;
        const uint64_t reads = reads_;
        if (Test(walk, slot)) {
            if (treeChanged_) {
                FinishPlainly(engine, walk, slot);
                return false;
            }
            Refresh(engine);
            if (reads_ != reads) {
                Gather(bounds, slot);
                next = 0;
            }
        }
        if (walk.WalkDone())
            resume = subtreeEnd_[at];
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
    // A class proven since may be that of sprites asked so far.
    if (askedCount_ > 0 && classesKnown_ != sprite_detail::StandardClassCount())
        everythingChanged_ = true;
    if (everythingChanged_) {
        ReadAllSprites();
    } else if (changedCount_ > 0) {
        for (size_t c = 0; c < changedCount_; ++c) {
            TSprite* sprite = changed_[c];
            TSpriteInternals::SetChangeReported(*sprite, false);
            // A sprite's rectangle moves its whole subtree with it.
            const int32_t slot = TSpriteInternals::CacheSlot(*sprite);
            for (int32_t i = slot; i < subtreeEnd_[static_cast<size_t>(slot)]; ++i)
                ReadSprite(i);
        }
        changedCount_ = 0;
    }
    return true;
}

void TCollisionCache::ReadAllSprites()
{
    // The root engine itself never reports to a copy (it has no engine), so its own
    // entry has nothing to clear.
    for (TSprite* sprite : sprites_)
        TSpriteInternals::SetChangeReported(*sprite, false);
    changedCount_ = 0;
    everythingChanged_ = false;
    classesKnown_ = sprite_detail::StandardClassCount();
    const bool grid = mode_ == TMode::Grid || (mode_ == TMode::Auto && sprites_.size() >= kGridFrom);
    heads_.clear();  // no grid while reading: it is made below from what was read
    const auto count = static_cast<int32_t>(sprites_.size());
    for (int32_t i = 0; i < count; ++i)
        ReadSprite(i);
    if (!grid)
        return;
    // Cells about twice the mean size of the sprites kept.
    double sizes = 0;
    int64_t kept = 0;
    TRect corners{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};  // of the top-left corners
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const TRect& r = scanRects_[i];
        if (kinds_[i] == TKind::Kept && r.Left < r.Right) {
            sizes += (static_cast<double>(r.Right) - r.Left + static_cast<double>(r.Bottom) - r.Top) / 2;
            ++kept;
            corners.Left = std::min(corners.Left, r.Left);
            corners.Top = std::min(corners.Top, r.Top);
            corners.Right = std::max(corners.Right, r.Left);
            corners.Bottom = std::max(corners.Bottom, r.Top);
        }
    }
    const double cell = kept > 0 ? 2 * sizes / static_cast<double>(kept) : 64;
    shift_ = 4;
    while (shift_ < 20 && static_cast<double>(int64_t{1} << shift_) < cell)
        ++shift_;
    ResetGrid(kept > 0 ? TCells{corners.Left >> shift_, corners.Top >> shift_, corners.Right >> shift_,
                                corners.Bottom >> shift_}
                       : TCells{});
    for (int32_t i = 0; i < count; ++i)
        Bin(i);
}

void TCollisionCache::ReadSprite(int32_t slot)
{
    ++reads_;
    const auto at = static_cast<size_t>(slot);
    TSprite& sprite = *sprites_[at];
    if (kinds_[at] == TKind::Asked)
        --askedCount_;
    if ((flags_[at] & kYoung) != 0) {
        flags_[at] &= ~kYoung;
        --youngCount_;
    }
    if (!sprite.Collidable) {
        kinds_[at] = TKind::NotCollidable;
        scanRects_[at] = kAlwaysStop;
    } else if (TSpriteInternals::StandardBounds(sprite) ||
               (TSpriteInternals::Serial(sprite) <= completeUpTo_ && sprite_detail::IsStandardClass(typeid(sprite)))) {
        // A complete sprite of a class proven standard keeps that class to its end.
        TSpriteInternals::SetStandardBounds(sprite);
        TRect bounds;
        sprite.GetBounds(bounds);
        kinds_[at] = TKind::Kept;
        scanRects_[at] = bounds.Left < bounds.Right && bounds.Top < bounds.Bottom ? bounds : kNeverStop;
    } else {
        kinds_[at] = TKind::Asked;
        scanRects_[at] = kAlwaysStop;
        ++askedCount_;
        if (sprite_detail::IsStandardClass(typeid(sprite))) {
            flags_[at] |= kYoung;  // read again once it is known to be complete
            ++youngCount_;
        }
    }
    if (AlwaysDrawn(at) != ((flags_[at] & kAlwaysDrawn) != 0)) {
        if ((flags_[at] & kAlwaysDrawn) == 0) {
            alwaysDrawnIndex_[at] = static_cast<int32_t>(alwaysDrawn_.size());
            alwaysDrawn_.push_back(slot);
        } else {
            RemoveFromList(alwaysDrawn_, alwaysDrawnIndex_, slot);
        }
        flags_[at] ^= kAlwaysDrawn;
    }
    if (heads_.empty())
        return;
    // Into the grid again, unless it stays in the same cell.
    const TRect& r = scanRects_[at];
    if (place_[at] == TPlace::Grid && kinds_[at] == TKind::Kept && r.Left < r.Right && FitsCell(r) &&
        (r.Left >> shift_) == cellX_[at] && (r.Top >> shift_) == cellY_[at]) {
        NoteGridSize(r);
        return;
    }
    Unbin(slot);
    Bin(slot);
}

bool TCollisionCache::FitsCell(const TRect& rect) const
{
    const int64_t cell = int64_t{1} << shift_;
    return int64_t{rect.Right} - rect.Left <= cell && int64_t{rect.Bottom} - rect.Top <= cell;
}

TCollisionCache::TCells TCollisionCache::CellsOf(const TRect& rect) const
{
    return TCells{rect.Left >> shift_, rect.Top >> shift_, (rect.Right - 1) >> shift_, (rect.Bottom - 1) >> shift_};
}

TCollisionCache::TCells TCollisionCache::CellsNear(const TRect& source) const
{
    TCells cells = CellsOf(source);
    cells.Left = static_cast<int32_t>((int64_t{source.Left} - widest_ + 1) >> shift_);
    cells.Top = static_cast<int32_t>((int64_t{source.Top} - tallest_ + 1) >> shift_);
    return cells;
}

uint32_t TCollisionCache::Bucket(int32_t cx, int32_t cy) const
{
    if (rows_)
        return (static_cast<uint32_t>(cx - originX_) + static_cast<uint32_t>(cy - originY_) * rowCells_) & bucketMask_;
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA6Bu;
    h ^= h >> 15;
    return h & bucketMask_;
}

void TCollisionCache::ResetGrid(const TCells& covered)
{
    // A bucket for every two cells' worth of sprites at the least, within the room made.
    const size_t buckets = std::bit_ceil(std::max<size_t>(1024, 2 * sprites_.capacity()));
    heads_.assign(buckets, -1);
    bucketMask_ = static_cast<uint32_t>(buckets - 1);
    // Sprites that leave the covered cells later share buckets with others: still found,
    // as every bucket's sprites are tested against the source.
    const int64_t coveredCount =
        covered.Right >= covered.Left ? CellCount(covered.Left, covered.Top, covered.Right, covered.Bottom) : 0;
    coveredCells_ = std::max<int64_t>(1, coveredCount);
    rows_ = coveredCount > 0 && coveredCount <= static_cast<int64_t>(buckets);
    originX_ = covered.Left;
    originY_ = covered.Top;
    rowCells_ = rows_ ? static_cast<uint32_t>(int64_t{covered.Right} - covered.Left + 1) : 0;
    big_.clear();
    asked_.clear();
    std::fill(place_.begin(), place_.end(), TPlace::None);
    widest_ = 1;
    tallest_ = 1;
}

void TCollisionCache::Bin(int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    const TRect& r = scanRects_[at];
    if (kinds_[at] == TKind::NotCollidable || (kinds_[at] == TKind::Kept && !(r.Left < r.Right))) {
        place_[at] = TPlace::None;
        return;
    }
    if (kinds_[at] == TKind::Asked) {
        place_[at] = TPlace::Asked;
        listIndex_[at] = static_cast<int32_t>(asked_.size());
        asked_.push_back(slot);
        return;
    }
    if (!FitsCell(r)) {
        place_[at] = TPlace::Big;
        listIndex_[at] = static_cast<int32_t>(big_.size());
        big_.push_back(slot);
        return;
    }
    place_[at] = TPlace::Grid;
    NoteGridSize(r);
    cellX_[at] = r.Left >> shift_;
    cellY_[at] = r.Top >> shift_;
    const uint32_t bucket = Bucket(cellX_[at], cellY_[at]);
    nodes_[at] = TNode{heads_[bucket], bucket};
    heads_[bucket] = slot;
}

void TCollisionCache::RemoveFromList(std::vector<int32_t>& list, std::vector<int32_t>& index, int32_t slot)
{
    const auto at = static_cast<size_t>(index[static_cast<size_t>(slot)]);
    const int32_t last = list.back();
    list[at] = last;
    index[static_cast<size_t>(last)] = static_cast<int32_t>(at);
    list.pop_back();
}

void TCollisionCache::Unbin(int32_t slot)
{
    const auto at = static_cast<size_t>(slot);
    switch (place_[at]) {
    case TPlace::None: break;
    case TPlace::Asked: RemoveFromList(asked_, listIndex_, slot); break;
    case TPlace::Big: RemoveFromList(big_, listIndex_, slot); break;
    case TPlace::Grid: {
        // Buckets hold about a sprite each: the one before it is found from the head.
        int32_t* link = &heads_[nodes_[at].Bucket];
        while (*link != slot)
            link = &nodes_[static_cast<size_t>(*link)].Next;
        *link = nodes_[at].Next;
        break;
    }
    }
    place_[at] = TPlace::None;
}

void TCollisionCache::Gather(const TRect& source, int32_t after)
{
    // The cells anew each time: reading every sprite again may have changed their size.
    const TCells cells = CellsNear(source);
    candidates_.clear();
    // The sprites of a bucket list that overlap the source.
    auto take = [this, &source, after](int32_t slot) {
        while (slot >= 0) {
            const TNode& node = nodes_[static_cast<size_t>(slot)];
            if (slot > after && Overlap(scanRects_[static_cast<size_t>(slot)], source))
                candidates_.push_back(slot);
            slot = node.Next;
        }
    };
    if (CellCount(cells.Left, cells.Top, cells.Right, cells.Bottom) <= kPrefetchedCells) {
        // The heads of all the cells first, then the first node and rectangle of each: their
        // misses overlap.
        for (int32_t cy = cells.Top; cy <= cells.Bottom; ++cy)
            for (int32_t cx = cells.Left; cx <= cells.Right; ++cx)
                sprite_detail::PrefetchLine(&heads_[Bucket(cx, cy)]);
        std::array<int32_t, kPrefetchedCells> firsts;
        size_t count = 0;
        for (int32_t cy = cells.Top; cy <= cells.Bottom; ++cy)
            for (int32_t cx = cells.Left; cx <= cells.Right; ++cx)
                if (const int32_t first = heads_[Bucket(cx, cy)]; first >= 0) {
                    sprite_detail::PrefetchLine(&nodes_[static_cast<size_t>(first)]);
                    sprite_detail::PrefetchLine(&scanRects_[static_cast<size_t>(first)]);
                    firsts[count++] = first;
                }
        for (size_t i = 0; i < count; ++i)
            take(firsts[i]);
    } else {
        for (int32_t cy = cells.Top; cy <= cells.Bottom; ++cy)
            for (int32_t cx = cells.Left; cx <= cells.Right; ++cx)
                take(heads_[Bucket(cx, cy)]);
    }
    for (const int32_t slot : big_)
        if (slot > after && Overlap(scanRects_[static_cast<size_t>(slot)], source))
            candidates_.push_back(slot);
    for (const int32_t slot : asked_)
        if (slot > after)
            candidates_.push_back(slot);
    // Cells whose buckets are one are read twice.
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
}

void TCollisionCache::Rebuild(TSpriteEngine& engine)
{
    // Room for twice the tree whenever it outgrows the room it has, so that sprites added
    // later (shots) make the copy anew without allocating; the list of changes never needs
    // more than one entry per sprite.
    const auto needed = static_cast<size_t>(engine.SpriteCount());
    auto clear = [needed](auto& list, size_t per = 1) {
        list.clear();
        if (list.capacity() < needed * per)
            list.reserve((2 * needed + 16) * per);
    };
    clear(scanRects_);
    clear(sprites_);
    clear(subtreeEnd_);
    clear(parent_);
    clear(indexInParent_);
    clear(childCount_);
    clear(kinds_);
    if (changed_.size() < needed)
        changed_.assign(2 * needed + 16, nullptr);
    changedCount_ = 0;
    clear(flags_);
    clear(place_);
    clear(cellX_);
    clear(cellY_);
    clear(listIndex_);
    clear(big_);
    clear(asked_);
    clear(candidates_, 2);  // a sprite once from each bucket it is read from
    clear(drawList_, 2);
    clear(alwaysDrawn_);
    clear(alwaysDrawnIndex_);
    clear(nodes_);
    servesTree_ = true;
    askedCount_ = 0;
    youngCount_ = 0;
    treeChanged_ = false;
    heads_.clear();
    engineChildCount_ = engine.ChildCount();
    for (int32_t i = 0; i < engineChildCount_; ++i)
        AddSubtree(*engine.GetChild(i), -1, i);
    const size_t count = sprites_.size();
    alwaysDrawnIndex_.resize(count, -1);
    place_.resize(count, TPlace::None);
    cellX_.resize(count);
    cellY_.resize(count);
    listIndex_.resize(count, -1);
    nodes_.resize(count);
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
    TSpriteInternals::SetCacheSlot(sprite, slot);
    sprites_.push_back(&sprite);
    scanRects_.push_back(kAlwaysStop);
    kinds_.push_back(TKind::NotCollidable);
    parent_.push_back(parentSlot);
    indexInParent_.push_back(indexInParent);
    const int32_t children = sprite.ChildCount();
    childCount_.push_back(children);
    flags_.push_back(static_cast<uint8_t>((parentSlot < 0 ? kEngineChild : 0) | (children > 0 ? kHasChildren : 0)));
    subtreeEnd_.push_back(slot + 1);
    for (int32_t i = 0; i < children; ++i)
        AddSubtree(*sprite.GetChild(i), slot, i);
    subtreeEnd_[static_cast<size_t>(slot)] = static_cast<int32_t>(sprites_.size());
}

size_t TCollisionCache::DrawNear(TSpriteEngine& engine, const std::vector<TSprite*>& order)
{
    drewNear_ = false;
    if (mode_ == TMode::Plain || mode_ == TMode::Scan || walking_ || drawing_ ||
        (mode_ == TMode::Auto && static_cast<size_t>(engine.SpriteCount()) < kGridFrom))
        return 0;
    // Only where collision walks keep the copy nearly up to date: reading many changed
    // sprites again would cost more than leaving out those off the surface saves. Reading
    // them calls no sprite code, only the standard GetBounds of classes known to keep it.
    if (treeChanged_ || everythingChanged_ || changedCount_ > sprites_.size() / 8)
        return 0;
    if (!Refresh(engine) || heads_.empty() || order.size() != static_cast<size_t>(engineChildCount_) ||
        alwaysDrawn_.size() > order.size() / 2)
        return 0;
    const TRect surface = engine.SurfaceBounds();
    if (!(surface.Left < surface.Right && surface.Top < surface.Bottom))
        return 0;
    const TCells cells = CellsNear(surface);
    const int64_t cellCount = CellCount(cells.Left, cells.Top, cells.Right, cells.Bottom);
    // A surface over much of the world leaves out little: the plain loop is as fast.
    const int64_t mostCells = mode_ == TMode::Grid
                                  ? kMostCellsEver
                                  : std::min<int64_t>(coveredCells_ / 4, static_cast<int64_t>(sprites_.size() / 4));
    if (cellCount > mostCells)
        return 0;
    // The children on the surface and those always drawn, in drawing order. Every other
    // child is collidable, without children, with a known rectangle off the surface: its
    // Draw would find that and draw nothing.
    Gather(surface, -1);
    drawList_.clear();
    auto take = [this](int32_t slot) {
        TSprite* sprite = sprites_[static_cast<size_t>(slot)];
        drawList_.emplace_back(TSpriteInternals::DrawIndex(*sprite), sprite);
    };
    for (const int32_t slot : candidates_)
        if ((flags_[static_cast<size_t>(slot)] & (kEngineChild | kAlwaysDrawn)) == kEngineChild)
            take(slot);
    for (const int32_t slot : alwaysDrawn_)
        take(slot);
    std::sort(drawList_.begin(), drawList_.end());
    drewNear_ = true;
    struct TDrawing {
        bool& On;
        explicit TDrawing(bool& on) : On(on) { On = true; }
        ~TDrawing() { On = false; }
        TDrawing(const TDrawing&) = delete;
        TDrawing& operator=(const TDrawing&) = delete;
    } drawing(drawing_);
    // Sprite code that changes the tree or a sprite makes what the copy knew of the later
    // sprites stale: from there on the caller draws every sprite.
    const uint64_t changes = changes_;
    for (const auto& [index, sprite] : drawList_) {
        sprite->Draw();
        if (changes_ != changes)
            return static_cast<size_t>(index) + 1;
    }
    return order.size();
}
