// Kill and FreeKilled: the KillList, the order of freeing and killed parents with
// killed children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::TLog;
using sprite_test::TLogSprite;

class SpriteKill : public ::testing::Test {
protected:
    TLogSprite* Add(const std::string& name, TSprite* parent = nullptr)
    {
        return new TLogSprite(parent ? parent : &engine, log, name);
    }

    TLog log;
    TSpriteEngine engine{nullptr};
};

TEST_F(SpriteKill, KillQueuesOnceAndKeepsTheSpriteInTheTree)
{
    auto* a = Add("a");
    a->Kill();
    a->Kill();
    EXPECT_TRUE(a->Killed());
    ASSERT_EQ(engine.KillList().size(), 1u);
    EXPECT_EQ(engine.KillList()[0], a);
    EXPECT_EQ(engine.ChildCount(), 1);
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move a"}));
}

TEST_F(SpriteKill, TheRootCannotBeKilled)
{
    engine.Kill();
    EXPECT_FALSE(engine.Killed());
    EXPECT_TRUE(engine.KillList().empty());
}

TEST_F(SpriteKill, FreeKilledGoesLastKilledFirst)
{
    auto* first = Add("first");
    auto* second = Add("second");
    auto* third = Add("third");
    Add("alive");
    first->Kill();
    second->Kill();
    third->Kill();
    engine.FreeKilled();
    EXPECT_EQ(log, (TLog{"free third", "free second", "free first"}));
    EXPECT_TRUE(engine.KillList().empty());
    EXPECT_EQ(engine.SpriteCount(), 1);
    EXPECT_EQ(engine.ChildCount(), 1);
}

// A parent p with child c, both killed, in either order: each is freed exactly once.
struct TParentChildCase {
    const char* title;
    bool parentFirst;  // p killed before c
    TLog expected;
};

class SpriteKillParentAndChild : public SpriteKill, public ::testing::WithParamInterface<TParentChildCase> {};

TEST_P(SpriteKillParentAndChild, EachIsFreedOnce)
{
    const TParentChildCase& c = GetParam();
    auto* p = Add("p");
    auto* child = Add("c", p);
    Add("c2", p);
    if (c.parentFirst) {
        p->Kill();
        child->Kill();
    } else {
        child->Kill();
        p->Kill();
    }
    engine.FreeKilled();
    EXPECT_EQ(log, c.expected);
    EXPECT_TRUE(engine.KillList().empty());
    EXPECT_EQ(engine.SpriteCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteKillParentAndChild,
                         ::testing::Values(
                             // The child is the last entry: freed alone, then the parent with its other child.
                             TParentChildCase{"parent_first", true, {"free c", "free p", "free c2"}},
                             // The parent is the last entry: it takes the child with it off the list.
                             TParentChildCase{"child_first", false, {"free p", "free c2", "free c"}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(SpriteKill, ASpriteKilledByADestructorIsFreedByTheSameCall)
{
    auto* a = Add("a");
    auto* b = Add("b");
    auto* c = Add("c");
    b->OnFree = [c](TLogSprite&) { c->Kill(); };
    a->Kill();
    b->Kill();
    engine.FreeKilled();
    EXPECT_EQ(log, (TLog{"free b", "free c", "free a"}));
    EXPECT_EQ(engine.ChildCount(), 0);
    EXPECT_TRUE(engine.KillList().empty());
}

TEST_F(SpriteKill, FreeingAKilledSpriteDirectlyTakesItOffTheList)
{
    auto* a = Add("a");
    auto* b = Add("b");
    a->Kill();
    b->Kill();
    delete a;
    ASSERT_EQ(engine.KillList().size(), 1u);
    EXPECT_EQ(engine.KillList()[0], b);
}

TEST_F(SpriteKill, FreeKilledWithNothingKilledFreesNothing)
{
    Add("a");
    engine.FreeKilled();
    EXPECT_TRUE(log.empty());
}

}  // namespace
