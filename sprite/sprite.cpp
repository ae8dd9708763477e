// The shape of the sprite tree: construction and destruction, the parent-side lists
// Children and DrawOrder, Z order, Kill and child access.
#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "skirmish/sprite/walk_scope.h"

TSprite::TSprite(TSprite* parent) : parent_(parent)
{
    if (parent) {
        // AddChild either registers the sprite completely or throws without a trace, so a
        // failed construction leaves the parent as it was.
        parent->AddChild(this);
        if (auto* engine = dynamic_cast<TSpriteEngine*>(parent))
            engine_ = engine;
        else
            engine_ = parent->engine_;  // null under a free-standing sprite: see the header
        if (engine_)
            engine_->SpriteJoined(TSpriteEngine::TSpriteKey{});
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
            engine_->SpriteLeft(*this, TSpriteEngine::TSpriteKey{});
    }
    lists_.reset();
}

void TSprite::FreeChildren()
{
    while (ChildCount() > 0)
        delete lists_->Children.back();  // its destruction takes it off both lists
}

namespace {

// Room for one more entry, growing by doubling: a game that keeps adding and freeing
// shots soon stops allocating for its lists.
void ReserveOneMore(std::vector<TSprite*>& list)
{
    if (list.size() == list.capacity())
        list.reserve(std::max<size_t>(4, list.size() * 2));
}

}  // namespace

void TSprite::AddChild(TSprite* child)
{
    assert(!sprite_walk::TWalkScope::DrawRunning() && "a sprite was added during Draw");
    // Make room first: after that nothing below can throw, so the lists never hold
    // the child only half.
    std::unique_ptr<TChildLists> fresh;
    TChildLists* lists = lists_.get();
    if (!lists) {
        fresh = std::make_unique<TChildLists>();
        lists = fresh.get();
    }
    ReserveOneMore(lists->Children);
    ReserveOneMore(lists->DrawOrder);
    if (fresh)
        lists_ = std::move(fresh);
    lists_->Children.push_back(child);
    InsertByZ(child);
    TreeChanged();
}

void TSprite::RemoveChild(TSprite* child)
{
    if (!lists_)
        return;
    std::erase(lists_->Children, child);
    std::erase(lists_->DrawOrder, child);
    TreeChanged();
    if (lists_->Children.empty())
        lists_.reset();
}

void TSprite::InsertByZ(TSprite* child)
{
    // Goes before the first entry whose Z is equal or larger: among equal Z the newest
    // stands first, is drawn first and is covered by the older ones.
    auto& order = lists_->DrawOrder;
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(order.size()) - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        if (order[static_cast<size_t>(mid)]->z_ < child->z_)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    order.insert(order.begin() + lo, child);
}

void TSprite::ChangeZ(int32_t z)
{
    if (z == z_)
        return;
    assert(!sprite_walk::TWalkScope::DrawRunning() && "Z was changed during Draw");
    z_ = z;
    if (parent_) {
        // Erasing first leaves the capacity for the insertion: no allocation, no throw.
        std::erase(parent_->lists_->DrawOrder, this);
        parent_->InsertByZ(this);
    }
}

void TSprite::Kill()
{
    if (engine_ && !killed_) {
        engine_->SpriteKilled(*this, TSpriteEngine::TSpriteKey{});
        killed_ = true;
    }
}

TSprite* TSprite::GetChild(int32_t index) const
{
    if (!lists_)
        throw ESpriteError(Format("Index of the list exceeds the range. (%d)", index));
    if (index < 0 || static_cast<size_t>(index) >= lists_->Children.size())
        throw std::out_of_range(Format("List index out of bounds (%d)", index));
    return lists_->Children[static_cast<size_t>(index)];
}
