// TCollisionCache: the engine's copy of its tree for collision walks. The sprites stand
// in one array in the walk's own order (depth first, children in the order of adding),
// each with its rectangle, its collidable flag and where its subtree ends, so that a walk
// is a scan of contiguous rectangles. It stays exact without re-reading the sprites: a
// change of a sprite's position, size or flags is reported by the sprite (TSpriteField),
// a sprite added or freed marks the whole copy stale, and a walk re-reads what changed
// after every call into sprite code. Only a root engine uses its copy. Where the copy
// cannot know (a sprite not made by NewSprite of a class with a standard GetBounds, an
// engine nested in the tree, a tree changed during the walk), the walk asks the sprites
// as the plain recursive walk does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/rect.h"

class TSprite;
class TSpriteEngine;

class TCollisionCache {
public:
    // The walk of CheckCollisions for `source`, with the engine's walk state already set
    // (HitCount 0, WalkDone false, SourceBounds, CollisionSource).
    void Walk(TSpriteEngine& engine, TSprite& source);

    // Reports from the tree.
    void TreeChanged() { stale_ = true; }
    void SpriteChanged(TSprite& sprite)
    {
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
    // Whether the last walk ran on the copy to its end (tests).
    bool LastWalkUsedCopy() const { return lastWalkUsedCopy_; }

private:
    enum class TKind : uint8_t {
        Plain,         // rectangle from the sprite class's known GetBounds
        Asked,         // a GetBounds of its own: called at every visit, like the plain walk
        NotCollidable  // skipped with its subtree
    };

    void Rebuild(TSpriteEngine& engine);
    void Add(TSprite& sprite, int32_t parentSlot, int32_t indexInParent);
    static void WalkPlain(TSpriteEngine& engine);
    // Brings the copy up to date; false when it cannot serve the engine's tree.
    bool Refresh(TSpriteEngine& engine);
    void ReadAll(TSpriteEngine& engine);
    void Read(int32_t slot);
    // After a call into sprite code at `slot`: true to go on scanning, false when the walk
    // was finished by the plain walk because the tree changed.
    bool Resync(TSpriteEngine& engine, int32_t slot);
    // Finishes the walk as the plain walk would from just after `slot`'s own test.
    void FinishPlain(TSpriteEngine& engine, int32_t slot);
    // The test of one sprite against the source, exactly as the plain walk makes it.
    // True when it called into sprite code.
    bool Test(TSpriteEngine& engine, TSprite& source, int32_t slot);

    // One entry per sprite of the tree below the engine, in walk order.
    std::vector<TRect> scan_;  // rectangle for the scan: never-overlapping when empty, all-overlapping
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
    bool stale_ = true;              // the tree's shape changed: make the copy anew
    bool everythingChanged_ = false;
    bool usable_ = false;  // false when an engine is nested in the tree
    bool enabled_ = true;
    bool lastWalkUsedCopy_ = false;
};
