/// @file
/// TSprite: the base of everything that moves, draws and collides. Sprites form a tree
/// under a root TSpriteEngine; a sprite owns its children, and the walks Move, Draw and
/// CheckCollisions visit the tree without ever freeing a sprite (Kill queues it instead).
/// TSprite's members are defined in sprite.cpp (the tree's shape, Z order, Kill),
/// sprite_walks.cpp (Move, Draw and the default virtual operations) and
/// sprite_collisions.cpp (CheckCollisions and the reports to the engine's collision copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite_field.h"

class TSpriteEngine;

/// The fields that sprite classes read and write directly. Those whose changes the
/// collision cache must hear of are TSpriteFields; the struct is standard-layout, so each
/// of them finds its sprite from its own place in it.
struct TSpriteFields {
    /// The sprite and its subtree take part in collision walks.
    TSpriteField<bool, TSpriteFieldId::Collidable> Collidable{true};
    /// The sprite and its subtree take part in Move.
    bool Movable = true;
    /// The sprite and its subtree take part in Draw.
    bool Visible = true;
    /// Position of the top-left corner relative to the parent's position, in pixels.
    TSpriteField<double, TSpriteFieldId::X> X{0};
    /// @copydoc X
    TSpriteField<double, TSpriteFieldId::Y> Y{0};
    /// Size in pixels.
    TSpriteField<int32_t, TSpriteFieldId::Width> Width{0};
    /// @copydoc Width
    TSpriteField<int32_t, TSpriteFieldId::Height> Height{0};
};
static_assert(std::is_standard_layout_v<TSpriteFields>);

/// A sprite of the tree; sprite classes derive from it and override its virtual operations.
class TSprite : public TSpriteFields {
public:
    /// Creates the sprite and registers it with `parent` (null for a root). The parent
    /// owns the new sprite from then on. Sprite classes derive and take only the parent,
    /// so that TSpriteClass can create any of them.
    ///
    /// A sprite created under a parent that belongs to no engine (a free-standing TSprite
    /// tree) is accepted: it becomes the parent's child and is moved with it, but with no
    /// engine it is never drawn, cannot be killed and its CheckCollisions returns 0.
    explicit TSprite(TSprite* parent);
    /// Frees the subtree (last added child first), then leaves the parent, the engine's
    /// SpriteCount and the engine's KillList.
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    /// Called on the collision source once for every sprite it hits; setting walkDone
    /// stops the walk from descending into children (see CheckCollisions).
    virtual void HandleCollision(TSprite& other, bool& walkDone);
    /// Draws the sprite on its engine's Surface; called by Draw only when the sprite's
    /// rectangle overlaps the surface.
    virtual void DrawSelf();
    /// The sprite's own step of a Move walk.
    virtual void StepMove(int32_t step);
    /// The sprite's rectangle on the surface, right and bottom exclusive.
    virtual void GetBounds(TRect& bounds) const;
    /// Whether this sprite accepts a hit with `other`; both sides must accept.
    virtual bool HitTest(TSprite& other);

    /// Moves this sprite's subtree: the sprite's StepMove, then each child's subtree in
    /// the order the children were added. A non-movable sprite stops its whole subtree.
    void Move(int32_t step);
    /// Draws this sprite's subtree, parents under children, siblings in Z order.
    void Draw();
    /// Queues the sprite on its engine's KillList; it stays in the tree until FreeKilled.
    void Kill();
    /// Tests this sprite against every collidable sprite of its engine's tree and calls
    /// HandleCollision for each hit; returns the number of hits. Not re-entrant per engine.
    int32_t CheckCollisions();

    /// The number of children.
    int32_t ChildCount() const { return lists_ ? static_cast<int32_t>(Lists().Children.size()) : 0; }
    /// Child at `index` in the order of adding. Throws ESpriteError "Index of the list
    /// exceeds the range. (%d)" on a sprite without children, std::out_of_range for a bad
    /// index into an existing list.
    TSprite* GetChild(int32_t index) const;
    /// Children in the order of adding; null on a leaf, which owns no lists.
    const std::vector<TSprite*>* Children() const { return lists_ ? &Lists().Children : nullptr; }
    /// The same children sorted by Z; null on a leaf.
    const std::vector<TSprite*>* DrawOrder() const { return lists_ ? &SortedLists().DrawOrder : nullptr; }

    /// Position on the surface: the sum of X up to and including the root. Inline:
    /// every walk asks for it for every sprite.
    double AbsoluteX() const { return parent_ ? parent_->AbsoluteX() + X : X; }
    /// Position on the surface: the sum of Y up to and including the root.
    double AbsoluteY() const { return parent_ ? parent_->AbsoluteY() + Y : Y; }

    /// Assigns Z and keeps the parent's DrawOrder sorted; the sprite goes before every
    /// sibling that already has that Z. The same Z changes nothing.
    void ChangeZ(int32_t z);
    /// Frees every child, last added first.
    void FreeChildren();

    /// The engine at the root of this sprite's tree; null for a root engine.
    TSpriteEngine* Engine() const { return engine_; }
    /// The parent sprite; null for a root.
    TSprite* Parent() const { return parent_; }
    /// Set once by Kill; never cleared.
    bool Killed() const { return killed_; }
    /// Drawing order among siblings; larger is drawn later (on top).
    int32_t Z() const { return z_; }
    /// A TSpriteEngine: the root of its own sprites (and, without a parent, of a collision copy).
    bool IsEngine() const { return isEngine_; }

private:
    friend class TSpriteEngine;     // its constructor, below
    friend class TSpriteInternals;  // the engine's bookkeeping (sprite.cpp, sprite_collisions.cpp)

    class TEngineKey {
        friend class TSpriteEngine;
        TEngineKey() = default;
    };
    // The same for a TSpriteEngine, which marks itself as one.
    TSprite(TSprite* parent, TEngineKey);

    // Children and DrawOrder come and go together: made with the first child, freed with
    // the last, so that a leaf carries no list objects. Freed children leave holes in both
    // lists, and new ones wait apart from DrawOrder, until the lists are next read: adding
    // and freeing many children stays linear.
    struct TChildLists {
        std::vector<TSprite*> Children;   // order of adding
        std::vector<TSprite*> DrawOrder;  // sorted by Z; among equal Z the last placed first
        std::vector<TSprite*> Unplaced;   // added or given a new Z since DrawOrder was sorted
        int32_t Holes = 0;                // freed entries left as null in Children
        int32_t DrawHoles = 0;            // the same in DrawOrder and Unplaced
        int64_t NextPlacement = 0;        // orders the placements among equal Z
    };

    const TChildLists& Lists() const
    {
        if (lists_->Holes != 0)
            CloseHoles();
        return *lists_;
    }
    const TChildLists& SortedLists() const
    {
        Lists();
        if (!lists_->Unplaced.empty() || lists_->DrawHoles != 0)
            PlaceUnplaced();
        return *lists_;
    }
    void CloseHoles() const;
    void PlaceUnplaced() const;
    void MoveChildren(int32_t step);
    void AddChild(TSprite* child);
    void RemoveChild(TSprite* child);
    // The first change of the rectangle since the collision copy last read the sprite: tells
    // the engine's copy (and a root engine that moves itself, its own copy).
    void ReportGeometryChange();

    TSpriteEngine* engine_ = nullptr;
    TSprite* parent_ = nullptr;
    std::unique_ptr<TChildLists> lists_;  // Children and DrawOrder, or none
    bool killed_ = false;
    bool isEngine_ = false;        // a TSpriteEngine, root of its own copy
    bool standardBounds_ = false;  // its rectangle comes from a standard GetBounds
    bool changeReported_ = false;  // a change told to the copy that the copy has not read yet
    int32_t z_ = 0;                // written only through ChangeZ
    int32_t cacheSlot_ = -1;       // place in the root engine's collision copy
    int32_t indexInParent_ = -1;   // place in the parent's Children
    int32_t drawIndex_ = -1;       // place in the parent's DrawOrder, or -2 - place in Unplaced
    int64_t placement_ = 0;        // when it was last placed among its siblings' Z
    uint64_t serial_ = 0;          // order of making, over all sprites
    uint32_t killIndex_ = 0;       // place on the engine's KillList while killed
};

#include "skirmish/sprite/detail/sprite_fields.h"
#include "skirmish/sprite/detail/new_sprite.h"

/// Creates a sprite of class T under `parent`, which owns it, like `new T(parent, args...)`.
/// Made this way, a sprite of a class that keeps the standard GetBounds lets the collision
/// walks and Draw take its rectangle from their own copy, and so does every later sprite
/// of exactly that class, even one made with a plain `new`.
template <class T, class... Args>
T* NewSprite(TSprite* parent, Args&&... args);

/// Tells the engine that every sprite of exactly class T keeps the standard GetBounds when
/// the class does, as NewSprite<T> would: sprites of T made with a plain `new` then walk as
/// fast as those made by NewSprite. A class with a GetBounds of its own is left out. A sprite
/// made with `new` counts as its class from the next Move, Draw or FreeKilled of its root
/// engine on (which a sprite's constructor must not start).
template <class T>
void RegisterSpriteClass();

/// A reference to a sprite class: creates a sprite of that class under a parent, which
/// then owns it (with a null parent the caller owns it).
class TSpriteClass {
public:
    /// A new sprite of the class under `parent`.
    virtual TSprite* Create(TSprite* parent) const = 0;

protected:
    ~TSpriteClass() = default;
};

/// The class reference of T.
template <class T>
class TSpriteClassOf final : public TSpriteClass {
public:
    /// A new T under `parent`, made by NewSprite.
    T* Create(TSprite* parent) const override { return NewSprite<T>(parent); }
};

/// SpriteClassOf<TMechantSprite> is the class reference of TMechantSprite.
template <class T>
inline const TSpriteClassOf<T> SpriteClassOf{};
