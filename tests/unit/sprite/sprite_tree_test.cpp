// The shape of the sprite tree: registration, Z order, child lists, child access,
// positions and ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/case_names.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::TLog;
using sprite_test::TLogSprite;

// A null list, which is what a sprite without children returns, gives no names. The cast is
// unchecked, so the list may hold only TLogSprite objects; tests that add a plain TSprite must not
// pass their lists here.
std::vector<std::string> NamesOf(const std::vector<TSprite*>* list)
{
    std::vector<std::string> names;
    if (list)
        for (TSprite* s : *list)
            names.push_back(static_cast<TLogSprite*>(s)->Name());
    return names;
}

class SpriteTree : public ::testing::Test {
protected:
    // A null parent stands for the engine. The parent owns the new sprite, so a test deletes the
    // returned pointer only when the freeing itself is under test. The Z is set after
    // construction, so the sprite is first registered with Z 0 and then moved.
    TLogSprite* Add(const std::string& name, int32_t z = 0, TSprite* parent = nullptr)
    {
        auto* s = new TLogSprite(parent ? parent : &engine, log, name);
        s->ChangeZ(z);
        return s;
    }

    // Must stay declared before engine: members are destroyed in reverse order, and the sprites
    // the engine frees at the end of a test still write their "free" entries here.
    TLog log;
    TSpriteEngine engine{nullptr};
};

// --- Z order ---

struct TZCase {
    const char* title;
    std::vector<int32_t> zs;             // siblings created in this order, named s0, s1, ...
    std::vector<std::string> drawOrder;  // expected DrawOrder
};

class SpriteTreeZOrder : public SpriteTree, public ::testing::WithParamInterface<TZCase> {};

// For the Z values 5, -2, 0, 5, -2 the order grows as s0; s1 s0; s1 s2 s0; s1 s2 s3 s0; s4 s1 s2
// s3 s0. A new sprite goes before the siblings of equal Z, while Children is not affected by Z at
// all.
TEST_P(SpriteTreeZOrder, DrawOrderIsSortedWithTheNewestFirstAmongEqualZ)
{
    const TZCase& c = GetParam();
    for (size_t i = 0; i < c.zs.size(); ++i)
        Add("s" + std::to_string(i), c.zs[i]);
    EXPECT_EQ(NamesOf(engine.DrawOrder()), c.drawOrder);
    const std::vector<std::string> created = [&] {
        std::vector<std::string> names;
        for (size_t i = 0; i < c.zs.size(); ++i)
            names.push_back("s" + std::to_string(i));
        return names;
    }();
    EXPECT_EQ(NamesOf(engine.Children()), created) << "Children keep the order of adding";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTreeZOrder,
    ::testing::Values(TZCase{"three equal", {0, 0, 0}, {"s2", "s1", "s0"}},
                      TZCase{"new 3 between 1 and older 3s", {1, 3, 3, 3}, {"s0", "s3", "s2", "s1"}},
                      TZCase{"ascending", {1, 2, 3}, {"s0", "s1", "s2"}},
                      TZCase{"descending", {3, 2, 1}, {"s2", "s1", "s0"}},
                      TZCase{"negative and mixed", {5, -2, 0, 5, -2}, {"s4", "s1", "s2", "s3", "s0"}}),
    [](const auto& info) { return CaseName(info.param.title); });

TEST_F(SpriteTree, ChangeZToTheSameValueKeepsThePlace)
{
    Add("a", 3);
    auto* b = Add("b", 3);
    Add("c", 3);
    ASSERT_EQ(NamesOf(engine.DrawOrder()), (std::vector<std::string>{"c", "b", "a"}));
    // Taking b out and inserting it again would put it before its equals and give b, c, a, so an
    // unchanged Z has to leave the list alone.
    b->ChangeZ(3);
    EXPECT_EQ(NamesOf(engine.DrawOrder()), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(SpriteTree, ChangeZGoesBeforeEverySiblingWithThatZ)
{
    auto* a = Add("a", 1);
    Add("b", 2);
    Add("c", 2);
    // The order was already a, c, b, with a in front because of its lower Z. Its new Z equals that
    // of c and b, and it stays in front only because it is inserted before its equals; going after
    // them would give c, b, a.
    a->ChangeZ(2);
    EXPECT_EQ(a->Z(), 2);
    EXPECT_EQ(NamesOf(engine.DrawOrder()), (std::vector<std::string>{"a", "c", "b"}));
    a->ChangeZ(-1);
    EXPECT_EQ(NamesOf(engine.DrawOrder()), (std::vector<std::string>{"a", "c", "b"}));
    a->ChangeZ(7);
    EXPECT_EQ(NamesOf(engine.DrawOrder()), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(NamesOf(engine.Children()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SpriteTree, ChangeZOnARootOnlyAssigns)
{
    // Without a parent there is no sibling list to reorder, so only the value can change.
    TSprite root(nullptr);
    root.ChangeZ(4);
    EXPECT_EQ(root.Z(), 4);
}

// --- construction and registration ---

TEST_F(SpriteTree, ANewSpriteStartsAsTheTableSays)
{
    auto* s = new TSprite(&engine);
    EXPECT_EQ(s->Engine(), &engine);
    EXPECT_EQ(s->Parent(), &engine);
    EXPECT_EQ(s->Children(), nullptr);
    EXPECT_EQ(s->DrawOrder(), nullptr);
    EXPECT_FALSE(s->Killed());
    EXPECT_TRUE(s->Collidable);
    EXPECT_TRUE(s->Movable);
    EXPECT_TRUE(s->Visible);
    EXPECT_EQ(s->X, 0.0);
    EXPECT_EQ(s->Y, 0.0);
    EXPECT_EQ(s->Z(), 0);
    EXPECT_EQ(s->Width, 0);
    EXPECT_EQ(s->Height, 0);
    EXPECT_EQ(engine.Engine(), nullptr);
    EXPECT_EQ(engine.Parent(), nullptr);
}

TEST_F(SpriteTree, EverySpriteBelowTheEngineCountsAndGetsIt)
{
    auto* a = Add("a");
    auto* a1 = Add("a1", 0, a);
    auto* a11 = Add("a11", 0, a1);
    EXPECT_EQ(a1->Engine(), &engine);
    EXPECT_EQ(a11->Engine(), &engine);
    EXPECT_EQ(engine.SpriteCount(), 3);
    // Deleting a1 takes a11 with it, so the count falls from 3 to 1, and both removals have to
    // reach the engine although a11 is not its direct child.
    delete a1;
    EXPECT_EQ(engine.SpriteCount(), 1);
    EXPECT_EQ(log, (TLog{"free a1", "free a11"}));
}

TEST_F(SpriteTree, AnEngineUnderAParentIsTheEngineOfItsOwnSubtree)
{
    // The outer engine counts inner as one sprite and does not see what lies below it. The child
    // and grandchild are counted by inner, and a kill among them is queued on inner's KillList.
    auto* inner = new TSpriteEngine(&engine);
    auto* child = new TSprite(inner);
    auto* grandchild = new TSprite(child);
    EXPECT_EQ(inner->Engine(), &engine);
    EXPECT_EQ(child->Engine(), inner);
    EXPECT_EQ(grandchild->Engine(), inner);
    EXPECT_EQ(engine.SpriteCount(), 1);
    EXPECT_EQ(inner->SpriteCount(), 2);
    child->Kill();
    EXPECT_EQ(inner->KillList().size(), 1u);
    EXPECT_TRUE(engine.KillList().empty());
    delete inner;
    EXPECT_EQ(engine.SpriteCount(), 0);
}

TEST_F(SpriteTree, ASpriteUnderAFreeStandingSpriteHasNoEngine)
{
    // Decided behaviour: accepted and owned, but engine-less.
    auto* root = new TSprite(nullptr);
    auto* child = new TLogSprite(root, log, "c");
    EXPECT_EQ(child->Parent(), root);
    EXPECT_EQ(child->Engine(), nullptr);
    EXPECT_EQ(root->ChildCount(), 1);
    // The KillList belongs to an engine, so with none above it the child cannot be queued, and
    // Kill leaves it unmarked.
    child->Kill();
    EXPECT_FALSE(child->Killed());
    EXPECT_EQ(child->CheckCollisions(), 0);
    root->Move(1);
    root->Draw();
    EXPECT_EQ(log, (TLog{"move c"}));
    // No parent owns root, so the test has to delete it; the child goes with it.
    delete root;
    EXPECT_EQ(log, (TLog{"move c", "free c"}));
}

TEST_F(SpriteTree, AClassReferenceCreatesItsOwnClass)
{
    struct TBig : TSprite {
        explicit TBig(TSprite* parent) : TSprite(parent) { Width = 99; }
    };
    const TSpriteClass& cls = SpriteClassOf<TBig>;
    TSprite* s = cls.Create(&engine);
    // Create returns a TSprite pointer, so the dynamic cast is what proves the class, and the
    // Width of 99 shows that the class's own constructor ran.
    EXPECT_NE(dynamic_cast<TBig*>(s), nullptr);
    EXPECT_EQ(s->Width, 99);
    EXPECT_EQ(engine.GetChild(0), s);
    const TSpriteClass& engineClass = SpriteClassOf<TSpriteEngine>;
    TSprite* inner = engineClass.Create(&engine);
    TSprite* innerChild = SpriteClassOf<TSprite>.Create(inner);
    EXPECT_EQ(innerChild->Engine(), inner);
}

TEST_F(SpriteTree, AConstructorThatThrowsLeavesTheParentAsItWas)
{
    struct TFailing : TSprite {
        // The throw comes after the TSprite part is complete, so C++ runs that part's destructor,
        // which has to take the half-built sprite out of the engine's lists and count again. The
        // sibling a keeps the lists in existence for the checks below.
        explicit TFailing(TSprite* parent) : TSprite(parent) { throw std::runtime_error("no"); }
    };
    Add("a");
    EXPECT_THROW(SpriteClassOf<TFailing>.Create(&engine), std::runtime_error);
    EXPECT_EQ(engine.ChildCount(), 1);
    EXPECT_EQ(engine.DrawOrder()->size(), 1u);
    EXPECT_EQ(engine.SpriteCount(), 1);
}

// --- lists and child access ---

TEST_F(SpriteTree, ListsComeWithTheFirstChildAndGoWithTheLast)
{
    auto* p = Add("p");
    EXPECT_EQ(p->Children(), nullptr);
    auto* c1 = Add("c1", 0, p);
    auto* c2 = Add("c2", 0, p);
    ASSERT_NE(p->Children(), nullptr);
    ASSERT_NE(p->DrawOrder(), nullptr);
    delete c1;
    EXPECT_EQ(NamesOf(p->Children()), (std::vector<std::string>{"c2"}));
    EXPECT_EQ(NamesOf(p->DrawOrder()), (std::vector<std::string>{"c2"}));
    delete c2;
    EXPECT_EQ(p->Children(), nullptr);
    EXPECT_EQ(p->DrawOrder(), nullptr);
    EXPECT_EQ(p->ChildCount(), 0);
    // With its last child gone the sprite behaves as a leaf again: even index 0 raises
    // ESpriteError rather than the list's own std::out_of_range.
    try {
        p->GetChild(0);
        FAIL() << "GetChild on a leaf must raise";
    } catch (const ESpriteError& e) {
        EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (0)");
    }
}

TEST_F(SpriteTree, GetChildOnALeafNamesTheIndex)
{
    auto* leaf = Add("leaf");
    try {
        leaf->GetChild(-7);
        FAIL();
    } catch (const ESpriteError& e) {
        EXPECT_STREQ(e.what(), "Index of the list exceeds the range. (-7)");
    }
}

TEST_F(SpriteTree, GetChildWithABadIndexIntoAListIsTheListsOwnError)
{
    auto* a = Add("a");
    Add("b");
    EXPECT_EQ(engine.GetChild(0), a);
    for (int32_t bad : {-1, 2, 1000}) {
        EXPECT_THROW(engine.GetChild(bad), std::out_of_range) << bad;
        // EXPECT_THROW also accepts classes derived from std::out_of_range, so a second call makes
        // sure that the exception is not an ESpriteError as well. The catch-all swallows the
        // expected one.
        try {
            engine.GetChild(bad);
        } catch (const ESpriteError&) {
            ADD_FAILURE() << "must not be ESpriteError";
        } catch (...) {
        }
    }
    EXPECT_EQ(engine.ChildCount(), 2);
}

// --- destruction ---

TEST_F(SpriteTree, FreeingASpriteFreesItsSubtreeLastAddedFirst)
{
    auto* p = Add("p");
    auto* a = Add("a", 0, p);
    Add("a1", 0, a);
    Add("a2", 0, a);
    Add("b", 5, p);
    Add("c", -5, p);
    // The Z values of b and c would draw c first and b last, yet the freeing order follows
    // Children from its end. Each sprite logs before its children do, because a derived
    // destructor's body runs before the base class destructor.
    delete p;
    EXPECT_EQ(log, (TLog{"free p", "free c", "free b", "free a", "free a2", "free a1"}));
    EXPECT_EQ(engine.ChildCount(), 0);
    EXPECT_EQ(engine.SpriteCount(), 0);
}

TEST_F(SpriteTree, FreeChildrenEmptiesTheSpriteButKeepsIt)
{
    auto* p = Add("p");
    Add("a", 0, p);
    Add("b", 0, p);
    p->FreeChildren();
    EXPECT_EQ(log, (TLog{"free b", "free a"}));
    EXPECT_EQ(p->Children(), nullptr);
    EXPECT_EQ(engine.SpriteCount(), 1);
}

TEST_F(SpriteTree, FreeingTheEngineFreesEverySprite)
{
    log.clear();
    {
        // The inner block ends the engine's life before the log is checked. The killed b is still
        // queued at that point and must be freed once, not once from the KillList and again as a
        // child.
        TSpriteEngine local(nullptr);
        new TLogSprite(&local, log, "a");
        auto* b = new TLogSprite(&local, log, "b");
        new TLogSprite(b, log, "b1");
        b->Kill();
    }
    EXPECT_EQ(log, (TLog{"free b", "free b1", "free a"}));
}

// --- positions ---

TEST_F(SpriteTree, AbsolutePositionsAddUpToTheRoot)
{
    engine.X = 1.5;
    engine.Y = -2;
    auto* a = Add("a");
    a->X = 10;
    a->Y = 20;
    auto* b = Add("b", 0, a);
    b->X = 0.25;
    b->Y = -0.5;
    // The engine's own position counts too: 1.5 + 10 + 0.25 = 11.75 across and -2 + 20 - 0.5 =
    // 17.5 down.
    EXPECT_DOUBLE_EQ(b->AbsoluteX(), 11.75);
    EXPECT_DOUBLE_EQ(b->AbsoluteY(), 17.5);
}

struct TBoundsCase {
    double x, y;
    int32_t width, height;
    TRect expected;
};

class SpriteTreeBounds : public SpriteTree, public ::testing::WithParamInterface<TBoundsCase> {};

// The position is truncated first and the size added afterwards. X = -1.5 with width 10 gives left
// -1 and right 9; truncating the sum 8.5 instead would give 8.
TEST_P(SpriteTreeBounds, PixelsComeFromTruncationTowardZero)
{
    const TBoundsCase& c = GetParam();
    auto* s = Add("s");
    s->X = c.x;
    s->Y = c.y;
    s->Width = c.width;
    s->Height = c.height;
    TRect bounds;
    s->GetBounds(bounds);
    EXPECT_EQ(bounds, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTreeBounds,
    ::testing::Values(TBoundsCase{-0.5, -0.5, 10, 4, TRect{0, 0, 10, 4}},
                      TBoundsCase{-1.5, 2.99, 10, 4, TRect{-1, 2, 9, 6}},
                      TBoundsCase{7.999, -7.999, 0, 0, TRect{7, -7, 7, -7}},
                      // Far beyond 32 bits the edge clamps instead of wrapping back onto the surface.
                      TBoundsCase{1e12, -1e12, 0, 0, TRect{2147483647, -2147483647 - 1, 2147483647, -2147483647 - 1}}));

}  // namespace

namespace {

// --- the lists against a model of the plain algorithm ---

// Children, DrawOrder and the KillList as plain vectors: a sprite added at the end of
// Children and before the first sibling of equal or larger Z in DrawOrder, ChangeZ an
// erase and the same insertion, a freed sprite erased from all three.
struct TListModel {
    // The model does not own the sprites, so a pointer must leave its lists when the engine frees
    // the sprite.
    std::vector<TSprite*> Children;
    std::vector<TSprite*> DrawOrder;
    std::vector<TSprite*> KillList;

    // The sprite must already have its final Z and must not be in DrawOrder yet. The strict
    // comparison stops at the first equal Z: a new 3 among 1, 3, 3 goes right after the 1. The
    // scan reads Z from the listed sprites, so they must be alive.
    void Place(TSprite* sprite)
    {
        auto at = DrawOrder.begin();
        while (at != DrawOrder.end() && (*at)->Z() < sprite->Z())
            ++at;
        DrawOrder.insert(at, sprite);
    }
    void Erase(TSprite* sprite)
    {
        std::erase(Children, sprite);
        std::erase(DrawOrder, sprite);
        std::erase(KillList, sprite);
    }
};

// Random adds (with and without a Z), Z changes, kills, frees of single sprites in any
// order, FreeKilled and reads of the lists at random moments (the lists close their holes
// and place new sprites only when read): the engine's lists are always the model's.
TEST(SpriteTreeLists, RandomAddsFreesAndZChangesKeepThePlainOrder)
{
    // The output of std::mt19937 for a given seed is fixed by the C++ standard, so the seed named
    // in a failure's trace repeats the same run.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TSpriteEngine engine(nullptr);
        TListModel model;
        // Only direct children of the engine, so that a free takes no subtree along.
        auto pick = [&](const std::vector<TSprite*>& list) { return list[random() % list.size()]; };
        for (int step = 0; step < 600; ++step) {
            switch (random() % 9) {
            case 0:
            case 1:
            case 2: {
                auto* sprite = new TSprite(&engine);
                model.Children.push_back(sprite);
                if (random() % 2)
                    sprite->ChangeZ(static_cast<int32_t>(random() % 4));
                // Placed once, with the Z the sprite ended up with. In about half the cases
                // ChangeZ was not called, so the engine has to place the sprite by its initial Z
                // of 0.
                model.Place(sprite);
                break;
            }
            case 3:
                if (!model.Children.empty()) {
                    TSprite* sprite = pick(model.Children);
                    const auto z = static_cast<int32_t>(random() % 4);
                    // An equal Z is skipped because ChangeZ then keeps the place, while the
                    // model's erase and insertion would move the sprite before its equals.
                    if (z != sprite->Z()) {
                        std::erase(model.DrawOrder, sprite);
                        sprite->ChangeZ(z);
                        model.Place(sprite);
                    }
                }
                break;
            case 4:
                if (!model.Children.empty()) {
                    TSprite* sprite = pick(model.Children);
                    if (!sprite->Killed())
                        model.KillList.push_back(sprite);
                    sprite->Kill();
                }
                break;
            case 5:
                if (!model.Children.empty()) {
                    TSprite* sprite = pick(model.Children);
                    // Erased before the delete, so that the model never handles a dangling
                    // pointer. A killed sprite freed this way must leave the engine's KillList
                    // too.
                    model.Erase(sprite);
                    delete sprite;
                }
                break;
            case 6:
                // These plain sprites have no children and kill nothing when freed, so the order
                // of removal cannot change the lists that remain, and the model can be emptied
                // ahead of the engine.
                while (!model.KillList.empty())
                    model.Erase(model.KillList.back());
                engine.FreeKilled();
                break;
            default: {
                // A read of the lists, in one of their ways.
                ASSERT_EQ(engine.ChildCount(), static_cast<int32_t>(model.Children.size()));
                if (model.Children.empty()) {
                    EXPECT_EQ(engine.Children(), nullptr);
                    EXPECT_EQ(engine.DrawOrder(), nullptr);
                } else {
                    // Fatal on purpose, since the lists are dereferenced next.
                    ASSERT_NE(engine.Children(), nullptr);
                    EXPECT_EQ(*engine.Children(), model.Children);
                    EXPECT_EQ(*engine.DrawOrder(), model.DrawOrder);
                    const auto i = static_cast<int32_t>(random() % model.Children.size());
                    EXPECT_EQ(engine.GetChild(i), model.Children[static_cast<size_t>(i)]);
                }
                EXPECT_EQ(engine.KillList(), model.KillList);
                EXPECT_EQ(engine.SpriteCount(), static_cast<int32_t>(model.Children.size()));
                break;
            }
            }
        }
        // Drawing follows DrawOrder too.
        if (!model.Children.empty()) {
            // The last steps may have been changes without a read after them, so the order is
            // compared once more before the engine frees the remaining sprites.
            EXPECT_EQ(*engine.DrawOrder(), model.DrawOrder);
        }
    }
}

}  // namespace
