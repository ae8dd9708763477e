// The shape of the sprite tree: construction and destruction, the parent-side lists
// Children and DrawOrder, Z order, Kill and child access, and the engine's count and
// KillList that the sprites keep.
#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/detail/walk_scope.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// Sprites made so far (everything runs on the user-interface thread).
uint64_t spritesMade = 0;

// Room for one more entry, growing by doubling: a game that keeps adding and freeing
// shots soon stops allocating for its lists.
void ReserveOneMore(std::vector<TSprite*>& list, size_t size)
{
    if (size >= list.capacity())
        list.reserve(std::max<size_t>(4, size * 2));
}

// DrawOrder's order: Z ascending, among equal Z the sprite placed last first.
struct TDrawsBefore {
    bool operator()(const TSprite* a, const TSprite* b) const;
};

}  // namespace

uint64_t TSpriteInternals::SpritesMade() { return spritesMade; }

TSprite::TSprite(TSprite* parent) : parent_(parent)
{
    serial_ = ++spritesMade;
    if (parent) {
        // AddChild either registers the sprite completely or throws without a trace, so a
        // failed construction leaves the parent as it was.
        parent->AddChild(this);
        engine_ = parent->isEngine_ ? static_cast<TSpriteEngine*>(parent) : parent->engine_;
        // (null under a free-standing sprite: see the header)
        if (engine_)
            TSpriteInternals::Joined(*engine_);
    }
    Collidable = true;
    Movable = true;
    Visible = true;
}

TSprite::TSprite(TSprite* parent, TEngineKey) : TSprite(parent) { isEngine_ = true; }

TSprite::~TSprite()
{
    assert(!sprite_walk::TWalkScope::AnyWalkRunning() && "a sprite was freed during a walk; use Kill");
    FreeChildren();
    if (parent_) {
        parent_->RemoveChild(this);
        if (engine_)
            TSpriteInternals::Left(*engine_, *this);
    }
    lists_.reset();
}

void TSprite::FreeChildren()
{
    while (ChildCount() > 0)
        delete lists_->Children.back();  // its destruction takes it off both lists
}

void TSprite::AddChild(TSprite* child)
{
    assert(!sprite_walk::TWalkScope::DrawRunning() && "a sprite was added during Draw");
    // Make room first: after that nothing below can throw, so the lists never hold
    // the child only half. DrawOrder has room for every child, so that placing the
    // unplaced ones never allocates.
    std::unique_ptr<TChildLists> fresh;
    TChildLists* lists = lists_.get();
    if (!lists) {
        fresh = std::make_unique<TChildLists>();
        lists = fresh.get();
    }
    const size_t count = lists->Children.size();
    ReserveOneMore(lists->Children, count);
    ReserveOneMore(lists->DrawOrder, count);
    ReserveOneMore(lists->Unplaced, count);  // room for every child: see ChangeZ
    if (fresh)
        lists_ = std::move(fresh);
    child->indexInParent_ = static_cast<int32_t>(count);
    lists_->Children.push_back(child);
    child->placement_ = lists_->NextPlacement++;
    child->drawIndex_ = -2 - static_cast<int32_t>(lists_->Unplaced.size());
    lists_->Unplaced.push_back(child);
    TSpriteInternals::TreeChanged(*this);
}

void TSprite::RemoveChild(TSprite* child)
{
    if (!lists_)
        return;
    TChildLists& lists = *lists_;
    const auto at = static_cast<size_t>(child->indexInParent_);
    if (at + 1 == lists.Children.size()) {
        lists.Children.pop_back();
        while (!lists.Children.empty() && !lists.Children.back()) {
            lists.Children.pop_back();
            --lists.Holes;
        }
    } else {
        lists.Children[at] = nullptr;
        ++lists.Holes;
    }
    if (child->drawIndex_ >= 0)
        lists.DrawOrder[static_cast<size_t>(child->drawIndex_)] = nullptr;
    else
        lists.Unplaced[static_cast<size_t>(-2 - child->drawIndex_)] = nullptr;
    ++lists.DrawHoles;
    child->drawIndex_ = -1;
    TSpriteInternals::TreeChanged(*this);
    if (lists.Children.empty())
        lists_.reset();
}

void TSprite::CloseHoles() const
{
    std::vector<TSprite*>& children = lists_->Children;
    size_t kept = 0;
    for (TSprite* child : children) {
        if (!child)
            continue;
        child->indexInParent_ = static_cast<int32_t>(kept);
        children[kept++] = child;
    }
    children.resize(kept);
    lists_->Holes = 0;
}

bool TDrawsBefore::operator()(const TSprite* a, const TSprite* b) const
{
    return a->Z() != b->Z() ? a->Z() < b->Z() : TSpriteInternals::Placement(*a) > TSpriteInternals::Placement(*b);
}

void TSprite::PlaceUnplaced() const
{
    // Every placement in DrawOrder was made before every unplaced one, so an unplaced
    // sprite goes before the placed ones of its Z: the two sorted runs merge in place.
    TChildLists& lists = *lists_;
    std::vector<TSprite*>& order = lists.DrawOrder;
    std::vector<TSprite*>& unplaced = lists.Unplaced;
    std::erase(order, nullptr);
    std::erase(unplaced, nullptr);
    std::sort(unplaced.begin(), unplaced.end(), TDrawsBefore{});
    // Merged from the back, within the room reserved: no allocation.
    auto placed = static_cast<std::ptrdiff_t>(order.size());
    auto waiting = static_cast<std::ptrdiff_t>(unplaced.size());
    order.resize(order.size() + unplaced.size());
    for (auto to = static_cast<std::ptrdiff_t>(order.size()) - 1; waiting > 0; --to) {
        if (placed > 0 && TDrawsBefore{}(unplaced[static_cast<size_t>(waiting - 1)], order[static_cast<size_t>(placed - 1)]))
            order[static_cast<size_t>(to)] = order[static_cast<size_t>(--placed)];
        else
            order[static_cast<size_t>(to)] = unplaced[static_cast<size_t>(--waiting)];
    }
    unplaced.clear();
    lists.DrawHoles = 0;
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->drawIndex_ = static_cast<int32_t>(i);
}

void TSprite::ChangeZ(int32_t z)
{
    if (z == z_)
        return;
    assert(!sprite_walk::TWalkScope::DrawRunning() && "Z was changed during Draw");
    z_ = z;
    if (parent_) {
        TChildLists& lists = *parent_->lists_;
        if (drawIndex_ >= 0)
            lists.DrawOrder[static_cast<size_t>(drawIndex_)] = nullptr;
        else
            lists.Unplaced[static_cast<size_t>(-2 - drawIndex_)] = nullptr;
        ++lists.DrawHoles;
        drawIndex_ = -1;
        // Unplaced has room for as many entries as there are children: past that, the
        // holes it holds are closed first. No allocation, no throw.
        if (lists.Unplaced.size() == lists.Unplaced.capacity())
            parent_->PlaceUnplaced();
        placement_ = lists.NextPlacement++;
        drawIndex_ = -2 - static_cast<int32_t>(lists.Unplaced.size());
        lists.Unplaced.push_back(this);
    }
}

void TSprite::Kill()
{
    if (engine_ && !killed_) {
        TSpriteInternals::Killed(*engine_, *this);
        killed_ = true;
    }
}

TSprite* TSprite::GetChild(int32_t index) const
{
    if (!lists_)
        throw ESpriteError(Format("Index of the list exceeds the range. (%d)", index));
    const std::vector<TSprite*>& children = Lists().Children;
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        throw std::out_of_range(Format("List index out of bounds (%d)", index));
    return children[static_cast<size_t>(index)];
}

void TSpriteInternals::Joined(TSpriteEngine& engine) { ++engine.spriteCount_; }

void TSpriteInternals::Killed(TSpriteEngine& engine, TSprite& sprite)
{
    sprite.killIndex_ = static_cast<uint32_t>(engine.killList_.size());
    engine.killList_.push_back(&sprite);
}

void TSpriteInternals::Left(TSpriteEngine& engine, TSprite& sprite)
{
    --engine.spriteCount_;
    if (!sprite.killed_)
        return;
    // Called once the sprite has left its parent's lists. FreeKilled frees the last entry;
    // any other leaves a hole until the list is next read.
    std::vector<TSprite*>& list = engine.killList_;
    const size_t at = sprite.killIndex_;
    if (at + 1 == list.size()) {
        list.pop_back();
        while (!list.empty() && !list.back()) {
            list.pop_back();
            --engine.killHoles_;
        }
    } else {
        list[at] = nullptr;
        ++engine.killHoles_;
    }
}

const std::vector<TSprite*>& TSpriteEngine::KillList() const
{
    if (killHoles_ != 0) {
        size_t kept = 0;
        for (TSprite* sprite : killList_) {
            if (!sprite)
                continue;
            TSpriteInternals::SetKillIndex(*sprite, kept);
            killList_[kept++] = sprite;
        }
        killList_.resize(kept);
        killHoles_ = 0;
    }
    return killList_;
}
