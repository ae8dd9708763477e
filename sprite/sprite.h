// TSprite: the base of everything that moves, draws and collides. Sprites form a tree
// under a root TSpriteEngine; a sprite owns its children, and the walks Move, Draw and
// CheckCollisions visit the tree without ever freeing a sprite (Kill queues it instead).
// TSprite's members are defined in sprite.cpp (the tree's shape, Z order, Kill),
// sprite_walks.cpp (Move, Draw and the default virtual operations) and
// sprite_collisions.cpp (CheckCollisions and the reports to the engine's collision copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/sprite/sprite_field.h"

class TSpriteEngine;
class TCollisionCache;

// A sprite's entry in its root engine's collision copy: its place in the copy and whether
// it has already reported a change since the copy last read it. The sprite keeps it, so
// that every later change of the same sprite costs one test of a flag; the copy alone
// writes it.
class TCollisionCacheEntry {
public:
    bool ChangeReported() const { return changeReported_; }

private:
    // The copy sets both as it makes itself and takes reports; granted the two fields
    // only, not the sprite.
    friend class TCollisionCache;

    int32_t slot_ = -1;
    bool changeReported_ = false;
};

// Made only by TSpriteEngine: the sprite being constructed with it is an engine, the root
// of its own collision copy (the copy and the reports cast such a sprite to its engine).
class TEngineKey {
    friend class TSpriteEngine;  // the one class whose objects are engines
    TEngineKey() = default;
};

// The fields that sprite classes read and write directly. Those whose changes the
// collision cache must hear of are TSpriteFields; the struct is standard-layout, so each
// of them finds its sprite from its own place in it.
struct TSpriteFields {
    TSpriteField<bool, TSpriteFieldId::Collidable> Collidable{true};
    bool Movable = true;
    bool Visible = true;
    TSpriteField<double, TSpriteFieldId::X> X{0};
    TSpriteField<double, TSpriteFieldId::Y> Y{0};
    TSpriteField<int32_t, TSpriteFieldId::Width> Width{0};
    TSpriteField<int32_t, TSpriteFieldId::Height> Height{0};
};
static_assert(std::is_standard_layout_v<TSpriteFields>);

class TSprite : public TSpriteFields {
public:
    // Creates the sprite and registers it with `parent` (null for a root). The parent
    // owns the new sprite from then on. Sprite classes derive and take only the parent,
    // so that TSpriteClass can create any of them.
    //
    // A sprite created under a parent that belongs to no engine (a free-standing TSprite
    // tree) is accepted: it becomes the parent's child and is moved with it, but with no
    // engine it is never drawn, cannot be killed and its CheckCollisions returns 0.
    explicit TSprite(TSprite* parent);
    // The same for a TSpriteEngine, which marks itself as one.
    TSprite(TSprite* parent, TEngineKey);
    // Frees the subtree (last added child first), then leaves the parent, the engine's
    // SpriteCount and the engine's KillList.
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    // Called on the collision source once for every sprite it hits; setting walkDone
    // stops the walk from descending into children (see CheckCollisions).
    virtual void HandleCollision(TSprite& other, bool& walkDone);
    // Draws the sprite on its engine's Surface; called by Draw only when the sprite's
    // rectangle overlaps the surface.
    virtual void DrawSelf();
    // The sprite's own step of a Move walk.
    virtual void StepMove(int32_t step);
    // The sprite's rectangle on the surface, right and bottom exclusive.
    virtual void GetBounds(TRect& bounds) const;
    // Whether this sprite accepts a hit with `other`; both sides must accept.
    virtual bool HitTest(TSprite& other);

    // Moves this sprite's subtree: the sprite's StepMove, then each child's subtree in
    // the order the children were added. A non-movable sprite stops its whole subtree.
    void Move(int32_t step);
    // Draws this sprite's subtree, parents under children, siblings in Z order.
    void Draw();
    // Queues the sprite on its engine's KillList; it stays in the tree until FreeKilled.
    void Kill();
    // Tests this sprite against every collidable sprite of its engine's tree and calls
    // HandleCollision for each hit; returns the number of hits. Not re-entrant per engine.
    int32_t CheckCollisions();

    int32_t ChildCount() const { return lists_ ? static_cast<int32_t>(lists_->Children.size()) : 0; }
    // Child at `index` in the order of adding. Throws ESpriteError "Index of the list
    // exceeds the range. (%d)" on a sprite without children, std::out_of_range for a bad
    // index into an existing list.
    TSprite* GetChild(int32_t index) const;
    // Children in the order of adding, and sorted by Z; null on a leaf, which owns no lists.
    // Inline: the recursive walks index them for every sprite.
    const std::vector<TSprite*>* Children() const { return lists_ ? &lists_->Children : nullptr; }
    const std::vector<TSprite*>* DrawOrder() const { return lists_ ? &lists_->DrawOrder : nullptr; }

    // Position on the surface: the sum of X (Y) up to and including the root. Inline:
    // every walk asks for them for every sprite.
    double AbsoluteX() const { return parent_ ? parent_->AbsoluteX() + X : X; }
    double AbsoluteY() const { return parent_ ? parent_->AbsoluteY() + Y : Y; }

    // Assigns Z and keeps the parent's DrawOrder sorted; the sprite goes before every
    // sibling that already has that Z. The same Z changes nothing.
    void ChangeZ(int32_t z);
    // Frees every child, last added first.
    void FreeChildren();

    TSpriteEngine* Engine() const { return engine_; }
    TSprite* Parent() const { return parent_; }
    bool Killed() const { return killed_; }
    int32_t Z() const { return z_; }
    // A TSpriteEngine: the root of its own sprites (and, without a parent, of a collision copy).
    bool IsEngine() const { return isEngine_; }
    // Made by NewSprite of a class whose GetBounds is a standard one (see KeepsStandardBounds).
    bool StandardBounds() const { return standardBounds_; }
    // Marks `sprite` as StandardBounds when its class is exactly T and T keeps the standard
    // GetBounds (NewSprite calls it on what it made). Any other sprite is left as it is,
    // so no call can make the walks trust a rectangle they must ask for.
    template <class T>
    static void MarkIfStandardBounds(T& sprite);

    // A field of the rectangle changed (TSpriteField calls this): the first change since
    // the collision copy last read the sprite tells the copy. Any other call only makes the
    // copy read the sprite once more.
    void NoteGeometryChange()
    {
        if (!collisionCacheEntry_.ChangeReported())
            ReportGeometryChange();
    }
    // The sprite's entry in its engine's collision copy: read by the sprite, written by the copy.
    TCollisionCacheEntry& CollisionCacheEntry() { return collisionCacheEntry_; }

private:
    // Children and DrawOrder come and go together: made with the first child, freed
    // with the last, so that a leaf carries no list objects.
    struct TChildLists {
        std::vector<TSprite*> Children;   // order of adding
        std::vector<TSprite*> DrawOrder;  // sorted by Z; among equal Z the newest first
    };

    void AddChild(TSprite* child);
    void RemoveChild(TSprite* child);
    void InsertByZ(TSprite* child);
    // The first change of the rectangle since the collision copy last read the sprite: tells
    // the engine's copy (and a root engine that moves itself, its own copy).
    void ReportGeometryChange();
    // The tree below this sprite gained or lost a sprite.
    void TreeChanged();
    // Set once the object is complete (while a base constructor runs, a walk must still ask).
    void MarkStandardBounds();

    TSpriteEngine* engine_ = nullptr;
    TSprite* parent_ = nullptr;
    std::unique_ptr<TChildLists> lists_;  // Children and DrawOrder, or none
    bool killed_ = false;
    bool isEngine_ = false;        // a TSpriteEngine, root of its own copy
    bool standardBounds_ = false;  // made by NewSprite of a class that keeps the standard GetBounds
    TCollisionCacheEntry collisionCacheEntry_;
    int32_t z_ = 0;  // written only through ChangeZ
};

inline void NoteGeometryChange(TSprite& sprite) { sprite.NoteGeometryChange(); }

#define SKIRMISH_SPRITE_FIELD_OWNER(Id, Owner, Fields)                                   \
    template <>                                                                          \
    inline TSprite& OwnerOfField<TSpriteFieldId::Id>(void* field)                        \
    {                                                                                    \
        return SpriteOfFieldIn<Owner, Fields>(field, offsetof(Fields, Id));              \
    }
SKIRMISH_SPRITE_FIELD_OWNER(X, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Y, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Width, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Height, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Collidable, TSprite, TSpriteFields)

// Classes whose own GetBounds reads nothing but fields that report their changes (and the
// engine's surface rectangle): TSprite's here, TImageSprite's next to it.
template <class C>
inline constexpr bool IsStandardBoundsClass = false;
template <>
inline constexpr bool IsStandardBoundsClass<TSprite> = true;

namespace sprite_detail {
template <class M>
struct TMemberClass;
template <class C, class F>
struct TMemberClass<F C::*> {
    using Type = C;
};
}  // namespace sprite_detail

// Whether an object of exactly class T gets its rectangle from a standard GetBounds: the
// GetBounds that T's name lookup finds is declared by a standard class. A GetBounds of T's
// own, or of any class between T and the standard one, is found first and says no.
template <class T>
constexpr bool KeepsStandardBounds()
{
    if constexpr (requires { &T::GetBounds; }) {
        using Declaring = typename sprite_detail::TMemberClass<decltype(&T::GetBounds)>::Type;
        return std::is_same_v<decltype(&T::GetBounds), void (Declaring::*)(TRect&) const> &&
               IsStandardBoundsClass<Declaring>;
    } else {
        return false;
    }
}

template <class T>
void TSprite::MarkIfStandardBounds(T& sprite)
{
    if constexpr (KeepsStandardBounds<T>()) {
        if (typeid(sprite) == typeid(T))
            static_cast<TSprite&>(sprite).MarkStandardBounds();
    }
}

// Creates a sprite of class T under `parent`, which owns it, like `new T(parent, args...)`.
// Made this way, a sprite of a class that keeps the standard GetBounds lets the collision
// walks and Draw take its rectangle from their own copy; any sprite made with a plain
// `new` is asked for its rectangle at every visit, which gives the same results, slower.
template <class T, class... Args>
T* NewSprite(TSprite* parent, Args&&... args)
{
    T* sprite = new T(parent, std::forward<Args>(args)...);
    TSprite::MarkIfStandardBounds(*sprite);
    return sprite;
}

// A reference to a sprite class: creates a sprite of that class under a parent, which
// then owns it (with a null parent the caller owns it).
class TSpriteClass {
public:
    virtual TSprite* Create(TSprite* parent) const = 0;

protected:
    ~TSpriteClass() = default;
};

template <class T>
class TSpriteClassOf final : public TSpriteClass {
public:
    T* Create(TSprite* parent) const override { return NewSprite<T>(parent); }
};

// SpriteClassOf<TMechantSprite> is the class reference of TMechantSprite.
template <class T>
inline const TSpriteClassOf<T> SpriteClassOf{};
