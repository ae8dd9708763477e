// TCollisionCache: the engine's copy of its tree for collision walks. The sprites stand
// in one array in the walk's own order (depth first, children in the order of adding),
// each with its rectangle, its collidable flag and where its subtree ends, so that a walk
// is a scan of contiguous rectangles; a uniform grid over the rectangles (cells about twice
// the usual sprite size, in buckets by rows or hashed, each sprite in the cell of its
// top-left corner, a sprite larger than a cell in a list of its own) gives the sprites near
// a source, which the walk takes in the order of the walk. It stays exact without
// re-reading the sprites: a change of a sprite's position, size or flags is reported by
// the sprite (TSpriteField), a sprite added or freed marks the whole copy stale, and a
// walk re-reads what changed, and takes the sprites near the source again, after every
// call into sprite code. Only a root engine uses its copy.
// Where the copy cannot know (a sprite of a class with its own GetBounds, or not yet known
// to be complete; an engine nested in the tree; a tree changed during the walk), the walk
// asks the sprites as the plain recursive walk (TCollisionWalk) does.
//
// A root engine's Draw leaves out, through the grid, those of its children that the copy
// knows to lie off the surface: collidable sprites without children, of a class known to
// keep the standard GetBounds, with a rectangle that is not empty. Leaving such a sprite
// out calls no sprite code that the plain Draw would call. Every other child is drawn as
// the plain Draw draws it. The sprites after one whose Draw changed the tree or a sprite,
// and the whole tree when a Draw starts inside a collision walk or another Draw, when many
// sprites changed since the last walk (reading them again would cost more than the Draw
// saves) or when the surface covers much of the world, are drawn plainly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite.h"

class TCollisionWalk;
class TSpriteEngine;

namespace sprite_detail {
// Whether a class was proven to keep the standard GetBounds (by NewSprite or a registration).
bool IsStandardClass(const std::type_info& type);
// Classes proven so far.
size_t StandardClassCount();
}  // namespace sprite_detail

class TCollisionCache {
public:
    // How walks run: on the grid where it pays (Auto), always on the grid or always as a
    // scan of the whole copy (tests compare them), or always as the plain recursive walk.
    enum class TMode : uint8_t { Auto, Grid, Scan, Plain };

    // Makes `walk` (the running walk of `engine`, the owner of this copy) over the copy.
    // Returns whether the copy served it to its end; false when the walk was (or was
    // finished as) the plain recursive one.
    bool Walk(TSpriteEngine& engine, TCollisionWalk& walk);

    // Draws the children of the root `engine` from its sorted DrawOrder `order`, as the
    // plain loop over `order` would, leaving out sprites off the surface. Returns the
    // place in `order` from which the caller must draw plainly: 0 when the copy cannot
    // serve this Draw, the end when it drew everything, or the place after the sprite
    // whose Draw changed the tree or a sprite.
    size_t DrawNear(TSpriteEngine& engine, const std::vector<TSprite*>& order);
    // Whether the last Draw left out sprites through the grid.
    bool DrewNear() const { return drewNear_; }

    // Reports from the tree.
    void TreeChanged()
    {
        treeChanged_ = true;
        ++changes_;
    }
    void SpriteChanged(TSprite& sprite)
    {
        ++changes_;
        TSpriteInternals::SetChangeReported(sprite, true);
        // The list never grows here (no allocation in a frame): past its room, every
        // rectangle is read again at the next walk.
        if (changedCount_ < changed_.size())
            changed_[changedCount_++] = &sprite;
        else
            everythingChanged_ = true;
    }
    void EngineChanged()
    {
        everythingChanged_ = true;
        ++changes_;
    }
    // Every sprite up to serial `made` is complete: those asked only for want of that
    // are read again.
    void AllMadeComplete(uint64_t made);

    void SetMode(TMode mode) { mode_ = mode; }
    // Off, every walk is the plain recursive one.
    void SetEnabled(bool on) { mode_ = on ? TMode::Auto : TMode::Plain; }
    // Whether the last walk that the copy served to its end took its sprites from the grid.
    bool UsedGrid() const { return usedGrid_; }

private:
    enum class TKind : uint8_t {
        Kept,          // rectangle kept in the copy: the sprite class's known GetBounds
        Asked,         // a GetBounds of its own: called at every visit, like the plain walk
        NotCollidable  // skipped with its subtree
    };

    // Makes the copy anew from the engine's tree.
    void Rebuild(TSpriteEngine& engine);
    void AddSubtree(TSprite& sprite, int32_t parentSlot, int32_t indexInParent);
    // Brings the copy up to date; false when it cannot serve the engine's tree.
    bool Refresh(TSpriteEngine& engine);
    void ReadAllSprites();
    void ReadSprite(int32_t slot);
    bool WalkScan(TSpriteEngine& engine, TCollisionWalk& walk);
    bool WalkGrid(TSpriteEngine& engine, TCollisionWalk& walk);
    // Finishes the walk as the plain walk would from just after `slot`'s own test.
    void FinishPlainly(TSpriteEngine& engine, TCollisionWalk& walk, int32_t slot);
    // Whether the sprite at `at` is a child of the engine that Draw must reach whatever
    // its rectangle: the copy does not know its Draw to be without effect off the surface.
    bool AlwaysDrawn(size_t at) const
    {
        const uint8_t flags = flags_[at];
        return (flags & kEngineChild) != 0 && ((flags & kHasChildren) != 0 || kinds_[at] != TKind::Kept ||
                                               !(scanRects_[at].Left < scanRects_[at].Right));
    }
    // The test of one sprite against the source, exactly as the plain walk makes it.
    // True when it called into sprite code.
    bool Test(TCollisionWalk& walk, int32_t slot);

    // The grid.
    struct TCells {
        int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;  // inclusive; Right < Left: none
        bool operator==(const TCells&) const = default;
    };
    enum class TPlace : uint8_t { None, Grid, Big, Asked };
    TCells CellsOf(const TRect& rect) const;
    // The cells whose sprites may overlap `source`: a sprite of the grid that does has its
    // top-left corner in a cell the source covers, or up to the widest (tallest) sprite of
    // the grid left of (above) it.
    TCells CellsNear(const TRect& source) const;
    // Whether the sprite is no larger than a cell (else it goes to the big list).
    bool FitsCell(const TRect& rect) const;
    // A sprite of this size is in the grid: the widest and tallest grow to take it.
    void NoteGridSize(const TRect& rect)
    {
        widest_ = std::max(widest_, rect.Right - rect.Left);
        tallest_ = std::max(tallest_, rect.Bottom - rect.Top);
    }
    uint32_t Bucket(int32_t cx, int32_t cy) const;
    // An empty grid, its buckets in rows over the `covered` cells where those fit.
    void ResetGrid(const TCells& covered);
    void Bin(int32_t slot);
    void Unbin(int32_t slot);
    // The sprites after `after` near `source`, in the walk's order, into candidates_.
    void Gather(const TRect& source, int32_t after);
    static void RemoveFromList(std::vector<int32_t>& list, std::vector<int32_t>& index, int32_t slot);

    // One entry per sprite of the tree below the engine, in walk order.
    std::vector<TRect> scanRects_;  // rectangle for the scan: never-overlapping when empty, all-overlapping
                                    // for entries that always need a look (Asked, NotCollidable)
    std::vector<TSprite*> sprites_;
    std::vector<int32_t> subtreeEnd_;     // first slot after the sprite's subtree
    std::vector<int32_t> parent_;         // slot of the parent, -1 under the engine
    std::vector<int32_t> indexInParent_;  // place among the parent's Children
    std::vector<int32_t> childCount_;     // ChildCount when the copy was made
    std::vector<TKind> kinds_;
    // Per slot, what the copy notes of the sprite besides its kind.
    enum TSlotFlag : uint8_t {
        kYoung = 1,        // asked only because it may not be complete yet
        kEngineChild = 2,  // a child of the engine
        kHasChildren = 4,  // had children when the copy was made
        kAlwaysDrawn = 8,  // in alwaysDrawn_
    };
    std::vector<uint8_t> flags_;
    int32_t engineChildCount_ = 0;
    int32_t askedCount_ = 0;
    int32_t youngCount_ = 0;
    uint64_t completeUpTo_ = 0;  // sprites up to this serial are complete
    size_t classesKnown_ = 0;    // classes proven when the copy last read its asked sprites
    // Sprites that reported a change since the last refresh: the first changedCount_ of a
    // list kept at its full size, so that a report stores a pointer and nothing more.
    std::vector<TSprite*> changed_;
    size_t changedCount_ = 0;
    uint64_t reads_ = 0;       // sprites read so far: a walk sees whether anything changed
    bool treeChanged_ = true;  // a sprite was added or freed: make the copy anew
    bool everythingChanged_ = false;
    bool servesTree_ = false;  // false when an engine is nested in the tree
    TMode mode_ = TMode::Auto;
    bool usedGrid_ = false;
    bool walking_ = false;
    bool drawing_ = false;
    bool drewNear_ = false;
    std::vector<int32_t> alwaysDrawn_;                    // the slots for which AlwaysDrawn holds
    std::vector<int32_t> alwaysDrawnIndex_;               // per slot its place there, or -1
    uint64_t changes_ = 0;                                // reports from the tree so far
    std::vector<std::pair<int32_t, TSprite*>> drawList_;  // place in DrawOrder, sprite

    // A slot's entry in its cell's bucket list (the entry of slot s is s). Small, so that
    // the many nodes that moves rewrite take few cache lines.
    struct TNode {
        int32_t Next = -1;
        uint32_t Bucket = 0;
    };

    // Grid: per slot its place, its cell and its node, or its index in the big or the
    // asked list.
    std::vector<TPlace> place_;
    std::vector<int32_t> cellX_;  // the cell of its top-left corner
    std::vector<int32_t> cellY_;
    std::vector<int32_t> listIndex_;
    std::vector<TNode> nodes_;
    std::vector<int32_t> heads_;  // first node of each bucket, -1 when empty
    uint32_t bucketMask_ = 0;
    // Where the cells that held sprites when the grid was made fit in the buckets, a cell's
    // bucket is its place in rows of `rowCells_` cells from (`originX_`, `originY_`): near
    // cells share cache lines, and no two of those cells share a bucket.
    bool rows_ = false;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    uint32_t rowCells_ = 0;
    int64_t coveredCells_ = 1;  // the cells that held sprites when the grid was made, at least 1
    int32_t shift_ = 6;         // cells of 1 << shift_ pixels
    int32_t widest_ = 1;        // no sprite of the grid is wider since the grid was made
    int32_t tallest_ = 1;       // nor taller
    std::vector<int32_t> big_;
    std::vector<int32_t> asked_;
    std::vector<int32_t> candidates_;
};
