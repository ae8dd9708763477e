// The Move and Draw walks: order, flags cutting off subtrees, sprites created during a
// walk, culling against the surface and the count of sprites drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::MakeSurface;
using sprite_test::TLog;
using sprite_test::TLogSprite;

// Builds a small tree of logging sprites under one engine with a 100 x 80 surface, runs Move or
// Draw on it, and compares the log with the expected sequence of calls. The tests share this
// fixture: Add hangs a sprite on the engine or on a given parent, and the sprites write to the one
// log. A test that walks twice and wants only the second result clears the log in between. OnStep
// hooks let a test change the tree from inside a Move.
class SpriteWalks : public ::testing::Test {
protected:
    SpriteWalks() { engine.AttachSurface(surface.get()); }

    TLogSprite* Add(const std::string& name, TSprite* parent = nullptr, int32_t z = 0)
    {
        // Without a parent the sprite goes directly under the engine, which is itself the root
        // sprite of both walks.
        auto* s = new TLogSprite(parent ? parent : &engine, log, name);
        s->ChangeZ(z);
        // A size is needed for Draw: a sprite of 0 x 0 shares no pixel with the surface and would
        // be culled.
        s->Width = 10;
        s->Height = 10;
        return s;
    }

    TLog log;
    std::unique_ptr<TDirectDrawSurface> surface = MakeSurface(100, 80);
    // Declared last, so it is destroyed first, while the log and the fixture's surface still
    // exist.
    TSpriteEngine engine{nullptr};
};

// --- Move ---

TEST_F(SpriteWalks, MoveGoesParentsFirstChildrenInTheOrderOfAdding)
{
    // The z values run against the order of adding: a walk sorted by z would give b before a, and
    // a2 before a1.
    auto* a = Add("a", nullptr, 9);
    Add("a1", a);
    Add("a2", a, -3);
    Add("b", nullptr, -9);
    engine.Move(16);
    EXPECT_EQ(log, (TLog{"move a", "move a1", "move a2", "move b"}));
}

TEST_F(SpriteWalks, MoveHandsTheStepToEverySprite)
{
    auto* a = Add("a");
    int32_t seen = 0;
    a->OnStep = [&](TLogSprite&, int32_t step) { seen = step; };
    engine.Move(16);
    EXPECT_EQ(seen, 16);
}

TEST_F(SpriteWalks, ANonMovableSpriteStopsItsWholeSubtree)
{
    auto* a = Add("a");
    auto* a1 = Add("a1", a);
    Add("a11", a1);
    Add("b");
    a->Movable = false;
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move b"}));
    log.clear();
    // The engine obeys the same flag as its sprites, so clearing it stops the walk at the root and
    // even b is left out.
    engine.Movable = false;
    engine.Move(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpriteWalks, AChildCreatedInItsParentsStepIsMovedInTheSameWalk)
{
    auto* p = Add("p");
    p->OnStep = [&](TLogSprite& self, int32_t) {
        // The parent's own step comes before its children are visited, so the new child is still
        // reached. The check keeps it to one child however often the parent moves.
        if (self.ChildCount() == 0)
            Add("child", &self);
    };
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move p", "move child"}));
}

TEST_F(SpriteWalks, ASpriteCreatedUnderTheEngineDuringAWalkWaitsForTheNextWalk)
{
    auto* a = Add("a");
    // Keeps the second Move from adding another sprite.
    bool created = false;
    a->OnStep = [&](TLogSprite&, int32_t) {
        if (!created) {
            created = true;
            Add("late");
        }
    };
    Add("b");
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move a", "move b"}));
    log.clear();
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move a", "move b", "move late"}));
}

TEST_F(SpriteWalks, KillingDuringMoveKeepsTheSpriteInTheWalk)
{
    auto* a = Add("a");
    auto* b = Add("b");
    // b is killed before its turn comes, yet it still moves and can be asked for Killed()
    // afterwards: Kill marks the sprite and does not free it during the walk.
    a->OnStep = [&](TLogSprite&, int32_t) { b->Kill(); };
    engine.Move(1);
    EXPECT_EQ(log, (TLog{"move a", "move b"}));
    EXPECT_TRUE(b->Killed());
}

// --- Draw ---

TEST_F(SpriteWalks, DrawGoesParentUnderChildrenAndSiblingsByZ)
{
    auto* low = Add("low", nullptr, 1);
    // A z counts among siblings only: lowChild with 100 is still drawn before high with 2. At
    // equal z the sprite added later is drawn first, so second0 lies under first0.
    Add("lowChild", low, 100);
    Add("high", nullptr, 2);
    Add("first0");
    Add("second0");
    engine.Draw();
    EXPECT_EQ(log, (TLog{"draw second0", "draw first0", "draw low", "draw lowChild", "draw high"}));
    EXPECT_EQ(engine.DrawnCount(), 5);
}

TEST_F(SpriteWalks, AnInvisibleSpriteHidesItsWholeSubtree)
{
    auto* a = Add("a");
    auto* a1 = Add("a1", a);
    Add("a11", a1);
    Add("b");
    a->Visible = false;
    engine.Draw();
    EXPECT_EQ(log, (TLog{"draw b"}));
    EXPECT_EQ(engine.DrawnCount(), 1);
    engine.Visible = false;
    log.clear();
    engine.Draw();
    EXPECT_TRUE(log.empty());
    // The count falls from 1 to 0, so a Draw cut off at the root still resets it.
    EXPECT_EQ(engine.DrawnCount(), 0);
}

struct TCullCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* title;
    double x, y;
    int32_t width, height;
    bool drawn;
};

class SpriteWalksCulling : public SpriteWalks, public ::testing::WithParamInterface<TCullCase> {};

TEST_P(SpriteWalksCulling, OnlySpritesSharingAPixelWithTheSurfaceDrawThemselves)
{
    const TCullCase& c = GetParam();
    auto* s = Add("s");
    s->X = c.x;
    s->Y = c.y;
    s->Width = c.width;
    s->Height = c.height;
    engine.Draw();
    // With a width of 10, x = -9 covers columns -9 to 0 and shares column 0, while x = -10 ends at
    // column -1 and shares none.
    EXPECT_EQ(engine.DrawnCount(), c.drawn ? 1 : 0);
    EXPECT_EQ(log.size(), c.drawn ? 1u : 0u);
}

// The surface is 100 x 80.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteWalksCulling,
                         ::testing::Values(TCullCase{"inside", 10, 10, 10, 10, true},
                                           TCullCase{"left_at_surface_width", 100, 10, 10, 10, false},
                                           TCullCase{"last_column", 99, 10, 10, 10, true},
                                           TCullCase{"right_edge_at_0", -10, 10, 10, 10, false},
                                           TCullCase{"one_column_in_from_left", -9, 10, 10, 10, true},
                                           TCullCase{"half_pixel_left_truncates_to_0", -0.5, 10, 1, 1, true},
                                           TCullCase{"top_at_surface_height", 10, 80, 10, 10, false},
                                           TCullCase{"above", 10, -10, 10, 10, false},
                                           TCullCase{"no_size", 10, 10, 0, 0, false},
                                           TCullCase{"covering_all", -50, -50, 500, 500, true}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(SpriteWalks, AnOffSurfaceParentStillLetsItsChildrenDraw)
{
    auto* p = Add("p");
    p->X = -1000;
    auto* c = Add("c", p);
    // A child's position is relative to its parent: -1000 + 1010 puts it at column 10, on the
    // surface.
    c->X = 1010;
    engine.Draw();
    EXPECT_EQ(log, (TLog{"draw c"}));
    EXPECT_EQ(engine.DrawnCount(), 1);
}

TEST_F(SpriteWalks, DrawnCountEqualsTheDrawSelfCallsOfTheLastDraw)
{
    for (int i = 0; i < 7; ++i) {
        auto* s = Add("s" + std::to_string(i));
        s->X = i * 20;  // 100 wide: s5 at 100 and s6 at 120 are off
        if (i == 2)
            Add("child", s);
        if (i == 3)
            s->Visible = false;
    }
    engine.Draw();
    EXPECT_EQ(engine.DrawnCount(), static_cast<int32_t>(log.size()));
    // s0, s1, s2, the child of s2, and s4; s3 is invisible.
    EXPECT_EQ(engine.DrawnCount(), 5);
    log.clear();
    engine.Draw();
    EXPECT_EQ(engine.DrawnCount(), static_cast<int32_t>(log.size())) << "counted anew, not added";
}

TEST_F(SpriteWalks, AnEngineWithoutAnySurfaceDrawsNothing)
{
    TSpriteEngine bare(nullptr);
    EXPECT_EQ(bare.Surface(), nullptr);
    EXPECT_EQ(bare.SurfaceBounds(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(bare.Width, 0);
    EXPECT_EQ(bare.Height, 0);
    auto* s = new TLogSprite(&bare, log, "s");
    // Comparing edges alone would report an overlap here, since -5 < 0 and 0 < 5 hold on both
    // axes.
    s->X = -5;  // around the origin: an empty rectangle still shares no pixel
    s->Y = -5;
    s->Width = 10;
    s->Height = 10;
    bare.Draw();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bare.DrawnCount(), 0);
}

TEST_F(SpriteWalks, AttachSurfaceTakesTheSizeAndDetachingKeepsIt)
{
    EXPECT_EQ(engine.Surface(), surface.get());
    EXPECT_EQ(engine.SurfaceBounds(), (TRect{0, 0, 100, 80}));
    EXPECT_EQ(engine.Width, 100);
    EXPECT_EQ(engine.Height, 80);
    // Detaching clears only the pointer; the bounds and size stay until another surface replaces
    // them.
    engine.AttachSurface(nullptr);
    EXPECT_EQ(engine.Surface(), nullptr);
    EXPECT_EQ(engine.SurfaceBounds(), (TRect{0, 0, 100, 80}));
    EXPECT_EQ(engine.Width, 100);
    auto other = MakeSurface(30, 20);
    engine.AttachSurface(other.get());
    EXPECT_EQ(engine.SurfaceBounds(), (TRect{0, 0, 30, 20}));
    EXPECT_EQ(engine.Width, 30);
    EXPECT_EQ(engine.Height, 20);
}

// --- forbidden changes during a walk (debug builds check them) ---

#ifndef NDEBUG
using SpriteWalksDeathTest = SpriteWalks;

TEST_F(SpriteWalksDeathTest, FreeingASpriteDuringMoveFailsLoudly)
{
    // Runs the dying statement in a freshly started copy of the test program, not in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* a = Add("a");
    auto* b = Add("b");
    // Captures the pointer by value and frees a sprite the walk has yet to reach. This happens
    // only in the child process.
    a->OnStep = [b](TLogSprite&, int32_t) { delete b; };
    EXPECT_DEATH(engine.Move(1), "freed during a walk");
}

TEST_F(SpriteWalksDeathTest, AddingASpriteDuringDrawFailsLoudly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct TBreeder : TSprite {
        using TSprite::TSprite;
        void DrawSelf() override { new TSprite(this); }
    };
    auto* s = new TBreeder(&engine);
    // Without a size the sprite would be culled and DrawSelf, which adds the forbidden child,
    // would not run.
    s->Width = 5;
    s->Height = 5;
    EXPECT_DEATH(engine.Draw(), "added during Draw");
}
#endif

}  // namespace
