// The Move and Draw walks of the sprite tree, and the default behaviour of TSprite's
// virtual operations (the standard GetBounds among them). The walks allocate nothing.
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/detail/prefetch.h"
#include "skirmish/sprite/detail/walk_scope.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "skirmish/sprite/sprite_math.h"

namespace {

// The first two cache lines of a sprite object, ahead of its turn in a walk.
inline void Prefetch(const TSprite* sprite)
{
    sprite_detail::PrefetchLine(sprite, 0);
    sprite_detail::PrefetchLine(sprite, 64);
}

// How far ahead the Draw walk asks for a sibling: one drawn sprite takes less time than a
// miss on the next one's lines.
constexpr size_t kDrawAhead = 3;

// The lines a Draw reads: the sprite's own, and an image sprite's fields past them.
inline void PrefetchForDraw(const TSprite* sprite)
{
    Prefetch(sprite);
    sprite_detail::PrefetchLine(sprite, 128);
}

// A sprite class's step reads its own fields too, past the sprite's and the image
// sprite's: Move asks for four lines of a sprite, this far ahead of its turn.
constexpr int32_t kMoveAhead = 4;

inline void PrefetchForMove(const TSprite* sprite)
{
    PrefetchForDraw(sprite);
    sprite_detail::PrefetchLine(sprite, 192);
}

}  // namespace

void TSprite::HandleCollision(TSprite&, bool&) {}

void TSprite::DrawSelf() {}

void TSprite::StepMove(int32_t) {}

bool TSprite::HitTest(TSprite&) { return true; }

void TSprite::GetBounds(TRect& bounds) const
{
    const int32_t left = TruncToInt32(AbsoluteX());
    const int32_t top = TruncToInt32(AbsoluteY());
    bounds = TRect{left, top, AddWrap(left, Width), AddWrap(top, Height)};
}

void TSprite::Move(int32_t step)
{
    if (!Movable)
        return;
    if (isEngine_ && !parent_)
        TSpriteInternals::AtRest(static_cast<TSpriteEngine&>(*this));
    const sprite_walk::TWalkScope walk(false);
    StepMove(step);
    if (lists_)
        MoveChildren(step);
}

void TSprite::MoveChildren(int32_t step)
{
    // The count is taken after the own step: children that step added are moved now,
    // children added later to a sprite already passed wait for the next walk. Indexing
    // (not iterators) keeps this valid while new children are appended. Each child's own
    // Move is made here, so that a leaf costs no call of its own.
    const int32_t count = ChildCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::vector<TSprite*>& children = lists_->Children;
        if (i + kMoveAhead < count)
            PrefetchForMove(children[static_cast<size_t>(i + kMoveAhead)]);
        TSprite& child = *children[static_cast<size_t>(i)];
        if (!child.Movable)
            continue;
        const sprite_walk::TWalkScope childWalk(false);
        child.StepMove(step);
        if (child.lists_)
            child.MoveChildren(step);
    }
}

void TSprite::Draw()
{
    if (!Visible)
        return;
    const sprite_walk::TWalkScope walk(true);
    if (engine_) {
        TRect bounds;
        GetBounds(bounds);
        if (RectsOverlap(bounds, engine_->SurfaceBounds()))
            sprite_detail::DrawWalk(*engine_).DrawSelf(*this, bounds);
    }
    if (lists_) {
        // The frame's clear has just pushed the sprites out of the nearer caches: ask for
        // the next sibling while this one draws.
        const std::vector<TSprite*>& order = SortedLists().DrawOrder;
        const size_t count = order.size();
        // A root engine leaves out the sprites its collision copy knows to lie off the surface.
        const size_t from = isEngine_ && !parent_ ? sprite_detail::CollisionCache(static_cast<TSpriteEngine&>(*this))
                                                        .DrawNear(static_cast<TSpriteEngine&>(*this), order)
                                                  : 0;
        for (size_t i = from; i < count; ++i) {
            if (i + kDrawAhead < count)
                PrefetchForDraw(order[i + kDrawAhead]);
            order[i]->Draw();
        }
    }
}
