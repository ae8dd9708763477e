// TCollisionCache: the engine's copy of its tree for collision walks. The sprites stand
// in one array in the walk's own order (depth first, children in the order of adding),
// each with its rectangle, its collidable flag and where its subtree ends, so that a walk
// is a scan of contiguous rectangles. It stays exact without re-reading the sprites: a
// change of a sprite's position, size or flags is reported by the sprite (TSpriteField),
// a sprite added or freed marks the whole copy stale, and a walk re-reads what changed
// after every call into sprite code. Only a root engine uses its copy. Where the copy
// cannot know (a sprite not made by NewSprite of a class with a standard GetBounds, an
// engine nested in the tree, a tree changed during the walk), the walk asks the sprites
// as the plain recursive walk (TCollisionWalk) does.
#pragma once

#include <cstdint>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite.h"

class TCollisionWalk;
class TSpriteEngine;

class TCollisionCache {
public:
    // Makes `walk` (the running walk of `engine`, the owner of this copy) over the copy.
    // Returns whether the copy served it to its end; false when the walk was (or was
    // finished as) the plain recursive one.
    bool Walk(TSpriteEngine& engine, TCollisionWalk& walk);

    // Reports from the tree.
    void TreeChanged() { treeChanged_ = true; }
    void SpriteChanged(TSprite& sprite)
    {
        sprite.CollisionCacheEntry().changeReported_ = true;
        // The list never grows here (no allocation in a frame): past its room, every
        // rectangle is read again at the next walk.
        if (changed_.size() < changed_.capacity())
            changed_.push_back(&sprite);
        else
            everythingChanged_ = true;
    }
    void EngineChanged() { everythingChanged_ = true; }

    // Off, every walk is the plain recursive one (tests compare the two).
    void SetEnabled(bool on) { enabled_ = on; }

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
    // After a call into sprite code at `slot`: true to go on scanning, false when the walk
    // was finished by the plain walk because the tree changed.
    bool ResumeAfterSpriteCode(TSpriteEngine& engine, TCollisionWalk& walk, int32_t slot);
    // Finishes the walk as the plain walk would from just after `slot`'s own test.
    void FinishPlainly(TSpriteEngine& engine, TCollisionWalk& walk, int32_t slot);
    // The test of one sprite against the source, exactly as the plain walk makes it.
    // True when it called into sprite code.
    bool Test(TCollisionWalk& walk, int32_t slot);

    // One entry per sprite of the tree below the engine, in walk order.
    std::vector<TRect> scanRects_;  // rectangle for the scan: never-overlapping when empty, all-overlapping
                                    // for entries that always need a look (Asked, NotCollidable)
    std::vector<TSprite*> sprites_;
    std::vector<int32_t> subtreeEnd_;     // first slot after the sprite's subtree
    std::vector<int32_t> parent_;         // slot of the parent, -1 under the engine
    std::vector<int32_t> indexInParent_;  // place among the parent's Children
    std::vector<int32_t> childCount_;     // ChildCount when the copy was made
    std::vector<TKind> kinds_;
    int32_t engineChildCount_ = 0;
    int32_t askedCount_ = 0;
    std::vector<TSprite*> changed_;  // sprites that reported a change since the last refresh
    bool treeChanged_ = true;        // a sprite was added or freed: make the copy anew
    bool everythingChanged_ = false;
    bool servesTree_ = false;  // false when an engine is nested in the tree
    bool enabled_ = true;
};
