// The collision walk: which sprites the source is tested against, in which order, and
// what the source's reactions change.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::TLog;
using sprite_test::TLogSprite;

// One sprite of a case's tree; children come after their parent in the list.
struct TNode {
    // Key into the fixture's map, so it must be unique within a case: a second node of the same
    // name would replace the first one there, although both sprites would stay in the tree.
    std::string name;
    // A parent that comes later in the list, or nowhere in it, makes the lookup in Build throw
    // std::out_of_range.
    std::string parent;  // empty: a child of the engine
    TRect bounds;        // absolute
    bool collidable = true;
    bool killed = false;
    // Set to show that the order of hits does not follow it; the cases that leave it at 0 rely on
    // the order of adding as well.
    int32_t z = 0;
};

// What the source does inside its own hit handler. The reaction is repeated at each hit, not just
// the first, so a case lists the hits that still arrive after it.
enum class TReaction { None, KillSelf, SetWalkDone, TurnNonCollidable, MoveAway };

struct TCollisionCase {
    const char* title;
    std::vector<TNode> nodes;
    std::string source;
    TReaction reaction;
    TLog hits;  // "hit <name>" in the order of the HandleCollision calls
};

// Shared by the sprites that are meant to overlap fully. Right and bottom are exclusive: a sprite
// starting at x = 10 touches this one without a hit.
const TRect whole{0, 0, 10, 10};

// Builds the tree of one case and keeps what the test looks at afterwards. The log is declared
// before the engine, so it is destroyed after it.
class CollisionWalk : public ::testing::TestWithParam<TCollisionCase> {
protected:
    // Adds the sprites in list order, which is also the order in which siblings are walked, so
    // reordering the nodes of a case changes its expected hits.
    void Build(const std::vector<TNode>& nodes)
    {
        for (const TNode& n : nodes) {
            TSprite* parent = n.parent.empty() ? static_cast<TSprite*>(&engine) : sprites.at(n.parent);
            auto* s = new TLogSprite(parent, log, n.name);
            // Positions are stored relative to the parent, which must already have its final
            // place. With a parent at 50,50 and a child meant to lie at 0,0, the child gets X =
            // -50 and Y = -50.
            s->X = n.bounds.Left - parent->AbsoluteX();
            s->Y = n.bounds.Top - parent->AbsoluteY();
            s->Width = n.bounds.Width();
            s->Height = n.bounds.Height();
            s->Collidable = n.collidable;
            s->ChangeZ(n.z);
            sprites[n.name] = s;
        }
        // Killing waits for a second pass, so that the whole tree stands, with positions and Z
        // set, before any sprite in it is killed.
        for (const TNode& n : nodes)
            if (n.killed)
                sprites.at(n.name)->Kill();
    }

    TLog log;
    TSpriteEngine engine{nullptr};
    // Plain pointers for lookup by name; the map deletes nothing.
    std::map<std::string, TLogSprite*> sprites;
};

TEST_P(CollisionWalk, TheSourceIsToldOfEachHitInWalkOrder)
{
    const TCollisionCase& c = GetParam();
    Build(c.nodes);
    TLogSprite& source = *sprites.at(c.source);
    // Runs inside CheckCollisions, once per hit. It captures the case by reference, which is fine
    // because the walk ends before this test body does.
    source.OnHit = [&](TLogSprite& self, TSprite&, bool& walkDone) {
        switch (c.reaction) {
        case TReaction::None: break;
        case TReaction::KillSelf: self.Kill(); break;
        case TReaction::SetWalkDone: walkDone = true; break;
        case TReaction::TurnNonCollidable: self.Collidable = false; break;
        // Far outside every target. A walk that read the bounds again after the first hit would
        // miss T2, yet the case expects both T1 and T2.
        case TReaction::MoveAway: self.X = 5000; break;
        }
    };
    const int32_t result = source.CheckCollisions();
    EXPECT_EQ(log, c.hits);
    EXPECT_EQ(result, static_cast<int32_t>(log.size())) << "the result counts the calls";
    EXPECT_EQ(engine.HitCount(), result);
}

// P, P1, Q, Q1 and the source all overlap; P has the higher Z to show that the walk
// follows the order of adding.
const std::vector<TNode> pq{
    {"P", "", whole, true, false, 5},
    {"P1", "P", whole},
    {"Q", "", whole, true, false, -5},
    {"Q1", "Q", whole},
    {"S", "", whole},
};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CollisionWalk,
    ::testing::Values(
        TCollisionCase{"touching_edges_do_not_hit",
            {{"S", "", {0, 0, 10, 10}}, {"T", "", {10, 0, 20, 10}}, {"U", "", {0, 10, 10, 20}}}, "S", TReaction::None, {}},
        TCollisionCase{"one_shared_pixel_hits",
            {{"S", "", {0, 0, 10, 10}}, {"T", "", {9, 9, 20, 20}}}, "S", TReaction::None, {"hit T"}},
        TCollisionCase{"an_empty_source_inside_a_target_hits_nothing",
            {{"S", "", {5, 5, 5, 5}}, {"T", "", whole}}, "S", TReaction::None, {}},
        TCollisionCase{"killed_source_gets_nothing",
            {{"S", "", whole, true, true}, {"T", "", whole}}, "S", TReaction::None, {}},
        TCollisionCase{"non_collidable_source_gets_nothing",
            {{"S", "", whole, false}, {"T", "", whole}}, "S", TReaction::None, {}},
        TCollisionCase{"non_collidable_target_hides_its_children",
            {{"T", "", whole, false}, {"T1", "T", whole}, {"S", "", whole}}, "S", TReaction::None, {}},
        TCollisionCase{"killed_collidable_target_is_hit",
            {{"T", "", whole, true, true}, {"S", "", whole}}, "S", TReaction::None, {"hit T"}},
        TCollisionCase{"source_killing_itself_still_gets_the_next_sibling",
            {{"S", "", whole}, {"T1", "", whole}, {"T2", "", whole}}, "S", TReaction::KillSelf, {"hit T1", "hit T2"}},
        TCollisionCase{"killing_itself_stops_descent",
            {{"T1", "", whole}, {"T11", "T1", whole}, {"T2", "", whole}, {"S", "", whole}}, "S", TReaction::KillSelf,
            {"hit T1", "hit T2"}},
        TCollisionCase{"turning_non_collidable_stops_descent",
            {{"T1", "", whole}, {"T11", "T1", whole}, {"T2", "", whole}, {"S", "", whole}}, "S",
            TReaction::TurnNonCollidable, {"hit T1", "hit T2"}},
        TCollisionCase{"walk_done_only_prevents_descent", pq, "S", TReaction::SetWalkDone, {"hit P", "hit Q"}},
        TCollisionCase{"without_walk_done_depth_first_in_order_of_adding", pq, "S", TReaction::None,
            {"hit P", "hit P1", "hit Q", "hit Q1"}},
        TCollisionCase{"the_sources_own_children_are_tested",
            {{"S", "", whole}, {"S1", "S", whole}, {"S2", "S", {20, 20, 30, 30}}}, "S", TReaction::None, {"hit S1"}},
        TCollisionCase{"a_child_hit_under_a_missed_parent",
            {{"P", "", {50, 50, 60, 60}}, {"P1", "P", {0, 0, 5, 5}}, {"S", "", whole}}, "S", TReaction::None,
            {"hit P1"}},
        TCollisionCase{"source_bounds_are_taken_once",
            {{"S", "", whole}, {"T1", "", whole}, {"T2", "", whole}}, "S", TReaction::MoveAway,
            {"hit T1", "hit T2"}}),
    [](const auto& info) { return std::string(info.param.title); });
// clang-format on

TEST(Collision, TheRootEngineGetsNothing)
{
    TLog log;
    TSpriteEngine engine(nullptr);
    auto* s = new TLogSprite(&engine, log, "s");
    s->Width = 10;
    s->Height = 10;
    // The engine gets a real size overlapping the sprite, so the zero below cannot come from an
    // empty rectangle.
    engine.Width = 10;
    engine.Height = 10;
    EXPECT_EQ(engine.CheckCollisions(), 0);
    EXPECT_TRUE(log.empty());
}

TEST(Collision, TheEngineKeepsTheWalksState)
{
    TLog log;
    TSpriteEngine engine(nullptr);
    auto* s = new TLogSprite(&engine, log, "s");
    // A fractional position, to show that the walk works with whole pixels: 3.7 becomes a left
    // edge of 3, and the width of 10 puts the right edge at 13.
    s->X = 3.7;
    s->Width = 10;
    s->Height = 10;
    auto* t = new TLogSprite(&engine, log, "t");
    t->Width = 10;
    t->Height = 10;
    s->OnHit = [](TLogSprite&, TSprite&, bool& walkDone) { walkDone = true; };
    EXPECT_EQ(s->CheckCollisions(), 1);
    EXPECT_EQ(engine.CollisionSource(), s);
    EXPECT_EQ(engine.SourceBounds(), (TRect{3, 0, 13, 10}));
    EXPECT_TRUE(engine.WalkDone());
    EXPECT_EQ(engine.HitCount(), 1);
    // The next walk starts afresh.
    s->OnHit = nullptr;
    // Still 1 and not 2, so the count starts again from zero with each walk.
    EXPECT_EQ(s->CheckCollisions(), 1);
    // With no handler left to set it, the flag could be true here just by surviving from the first
    // walk.
    EXPECT_FALSE(engine.WalkDone());
}

// The answers of both sides, and the log of questions and hits they must lead to.
struct THitTestCase {
    const char* title;
    bool sourceAccepts;
    bool targetAccepts;
    TLog expected;
};

class CollisionHitTests : public ::testing::TestWithParam<THitTestCase> {};

TEST_P(CollisionHitTests, BothSidesMustAcceptAndTheTargetIsAskedOnlyAfterTheSource)
{
    const THitTestCase& c = GetParam();
    TLog log;
    TSpriteEngine engine(nullptr);
    // Logs being asked and answers as the case says.
    struct TAnswering : TLogSprite {
        // Both sprites get the same 10 by 10 size at the default position, so they overlap and the
        // outcome depends on the answers alone.
        TAnswering(TSprite* parent, TLog& log, const std::string& name, bool accept)
            : TLogSprite(parent, log, name), log_(log), accept_(accept)
        {
            Width = 10;
            Height = 10;
        }
        // Logs before answering, so a refusal leaves its trace too. That is how a target that was
        // never asked can be told from one that refused.
        bool HitTest(TSprite&) override
        {
            log_.push_back(Name() + " asked");
            return accept_;
        }
        TLog& log_;
        bool accept_;
    };
    auto* source = new TAnswering(&engine, log, "src", c.sourceAccepts);
    new TAnswering(&engine, log, "t", c.targetAccepts);
    const int32_t result = source->CheckCollisions();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(result, c.sourceAccepts && c.targetAccepts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollisionHitTests,
                         ::testing::Values(THitTestCase{"both_accept", true, true, {"src asked", "t asked", "hit t"}},
                                           THitTestCase{"source_refuses", false, true, {"src asked"}},
                                           THitTestCase{"target_refuses", true, false, {"src asked", "t asked"}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(Collision, ChildrenAddedByTheHandlerToTheHitSpriteAreWalked)
{
    TLog log;
    TSpriteEngine engine(nullptr);
    auto* s = new TLogSprite(&engine, log, "s");
    s->Width = 10;
    s->Height = 10;
    auto* t = new TLogSprite(&engine, log, "t");
    t->Width = 10;
    t->Height = 10;
    // The check for t matters because the new child is hit as well and brings the walk back here;
    // without it, each hit would add further sprites.
    s->OnHit = [&](TLogSprite&, TSprite& other, bool&) {
        if (&other == t) {
            auto* born = new TLogSprite(t, log, "born");
            born->Width = 10;
            born->Height = 10;
            auto* late = new TLogSprite(&engine, log, "late");  // the engine's count is already taken
            late->Width = 10;
            late->Height = 10;
        }
    };
    // One hit for t and one for its new child, whose parent's children are counted after the
    // handler returns. The sprite added to the engine overlaps too but is not reached.
    EXPECT_EQ(s->CheckCollisions(), 2);
    EXPECT_EQ(log, (TLog{"hit t", "hit born"}));
}

TEST(Collision, SpritesOfANestedEngineAreReachedFromTheOuterWalk)
{
    TLog log;
    TSpriteEngine engine(nullptr);
    auto* inner = new TSpriteEngine(&engine);
    inner->Width = 10;
    inner->Height = 10;
    auto* t = new TLogSprite(inner, log, "t");
    t->Width = 10;
    t->Height = 10;
    auto* s = new TLogSprite(&engine, log, "s");
    s->Width = 10;
    s->Height = 10;
    EXPECT_EQ(s->CheckCollisions(), 2);  // the inner engine is a sprite of the outer tree
    // The inner engine is not a log sprite and has no name to give, so its hit is logged with a
    // question mark. It comes before t because a parent is tested ahead of its children.
    EXPECT_EQ(log, (TLog{"hit ?", "hit t"}));
    log.clear();
    EXPECT_EQ(t->CheckCollisions(), 0) << "t's own engine is the inner one, and it has only t";
}

#ifndef NDEBUG
TEST(CollisionDeathTest, StartingAWalkFromAHandlerOfTheSameEngineFailsLoudly)
{
    // The threadsafe style runs the test binary anew for the child process instead of continuing
    // from a bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TLog log;
    TSpriteEngine engine(nullptr);
    auto* s = new TLogSprite(&engine, log, "s");
    s->Width = 10;
    s->Height = 10;
    auto* t = new TLogSprite(&engine, log, "t");
    t->Width = 10;
    t->Height = 10;
    // The second walk would share the engine's source, bounds, hit count and done flag with the
    // one still running. The handler runs because s and t overlap; without their sizes there would
    // be no hit and no death.
    s->OnHit = [t](TLogSprite&, TSprite&, bool&) { t->CheckCollisions(); };
    EXPECT_DEATH(s->CheckCollisions(), "CheckCollisions started during a collision walk");
}
#endif

}  // namespace
