// The collision walks with the engines' copies against the plain recursive walk, over
// random plans of trees and walks (tests/fuzz/collision_plan.h) from seeds and from the
// fuzzer's corpus, and the trees with nested engines where the copy once went wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/collision_plan.h"
#include "tests/support/log_sprite.h"

namespace {

std::vector<uint8_t> SeededPlan(uint32_t seed, size_t size)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

std::string DifferenceOfModes(const std::vector<uint8_t>& plan, collision_plan::TShape shape, int* onCopy = nullptr,
                              int* onGrid = nullptr, size_t* mostLive = nullptr, int* drawsNear = nullptr)
{
    return collision_plan::DifferenceOfModes(plan.data(), plan.size(), shape, onCopy, onGrid, mostLive, drawsNear);
}

TEST(CollisionDifferential, SeededPlansMakeTheSameCallsWithAndWithoutTheCopies)
{
    int onCopy = 0;
    int onGrid = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed)
        ASSERT_EQ(DifferenceOfModes(SeededPlan(seed, 2500), {}, &onCopy, &onGrid), "") << "seed " << seed;
    // The copies really served walks, on the grid too (trees with a nested engine, and
    // walks whose tree changed under them, are walked plainly).
    EXPECT_GT(onCopy, 3000);
    EXPECT_GT(onGrid, 1000);
}

// Trees of thousands of sprites, in a world as small as the surface (dense: many sprites in
// every cell) and in one forty times its size (sparse).
TEST(CollisionDifferential, LargeTreesDenseAndSparseMakeTheSameCalls)
{
    struct TCase {
        const char* Name;
        collision_plan::TShape Shape;
    };
    const TCase cases[] = {
        {"dense", {1500, 1}},
        {"sparse", {3000, 40}},
    };
    for (const TCase& c : cases) {
        int onGrid = 0;
        size_t mostLive = 0;
        for (uint32_t seed = 1; seed <= 4; ++seed)
            ASSERT_EQ(DifferenceOfModes(SeededPlan(1000 + seed, 30000), c.Shape, nullptr, &onGrid, &mostLive), "")
                << c.Name << " seed " << seed;
        EXPECT_GT(onGrid, 400) << c.Name;
        EXPECT_GE(mostLive, c.Shape.MostSprites * 2 / 3) << c.Name;
    }
}

// Flat trees, whose Draws leave out the sprites off the surface through the grid: small
// ones in a world twice the surface, and hundreds in one twelve times its size.
TEST(CollisionDifferential, DrawsOfFlatTreesMakeTheSameCalls)
{
    struct TCase {
        const char* Name;
        collision_plan::TShape Shape;
        int Seeds;
    };
    const TCase cases[] = {
        {"small", {90, 2, true}, 60},
        {"large", {700, 12, true}, 6},
    };
    for (const TCase& c : cases) {
        int drawsNear = 0;
        for (int seed = 1; seed <= c.Seeds; ++seed)
            ASSERT_EQ(DifferenceOfModes(SeededPlan(2000 + static_cast<uint32_t>(seed), 20000), c.Shape, nullptr,
                                        nullptr, nullptr, &drawsNear),
                      "")
                << c.Name << " seed " << seed;
        EXPECT_GT(drawsNear, 100) << c.Name;
    }
}

TEST(CollisionDifferential, FuzzCorpusMakesTheSameCalls)
{
    const std::filesystem::path corpus = std::filesystem::path(SKIRMISH_SOURCE_DIR) / "tests/fuzz/corpus/collision";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> plan{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(collision_plan::DifferenceOfModesInInput(plan.data(), plan.size()), "") << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 0);
}

// Small trees with an engine nested in them, each played with the copies on and off.
class NestedEngineWalks : public ::testing::TestWithParam<bool> {
protected:
    NestedEngineWalks() { root.AttachSurface(surface.get()); }
    // Every sprite here is made by NewSprite, so the copies would take their rectangles.
    template <class T = TSprite>
    T* Add(TSprite* parent, TRect bounds)
    {
        T* sprite = NewSprite<T>(parent);
        sprite->X = bounds.Left - parent->AbsoluteX();
        sprite->Y = bounds.Top - parent->AbsoluteY();
        sprite->Width = bounds.Width();
        sprite->Height = bounds.Height();
        if (auto* engine = dynamic_cast<TSpriteEngine*>(sprite))
            sprite_detail::CollisionCache(*engine).SetEnabled(GetParam());
        return sprite;
    }

    std::unique_ptr<TDirectDrawSurface> surface = sprite_test::MakeSurface(200, 150);
    TSpriteEngine root{nullptr};

    void SetUp() override { sprite_detail::CollisionCache(root).SetEnabled(GetParam()); }
};

TEST_P(NestedEngineWalks, AMoveAboveTheNestedEngineMovesItsSprites)
{
    TSprite* p = Add(&root, {0, 0, 0, 0});
    auto* n = Add<TSpriteEngine>(p, {0, 0, 0, 0});
    TSprite* a = Add(n, {0, 0, 10, 10});
    TSprite* b = Add(n, {5, 0, 15, 10});
    EXPECT_EQ(a->CheckCollisions(), 1);
    p->X = 100;  // A and B move along
    EXPECT_EQ(a->CheckCollisions(), 1);
    root.X = -50;  // everything moves along
    EXPECT_EQ(a->CheckCollisions(), 1);
    b->Y = 20;
    EXPECT_EQ(a->CheckCollisions(), 0);
}

TEST_P(NestedEngineWalks, WalksOfTheOuterEngineLeaveTheNestedOnesCopyAlone)
{
    auto* n = Add<TSpriteEngine>(&root, {0, 0, 0, 0});
    TSprite* a = Add(n, {0, 0, 10, 10});
    TSprite* b = Add(n, {5, 0, 15, 10});
    EXPECT_EQ(a->CheckCollisions(), 1);
    EXPECT_EQ(n->CheckCollisions(), 0);  // an empty rectangle hits nothing
    a->X = 100;
    EXPECT_EQ(b->CheckCollisions(), 0);
}

TEST_P(NestedEngineWalks, ARebuiltOuterCopyKeepsNothingInTheNestedSprites)
{
    std::vector<TSprite*> far;
    for (int i = 0; i < 20; ++i)
        far.push_back(Add(&root, {1000 + i * 20, 1000, 1010 + i * 20, 1010}));
    auto* n = Add<TSpriteEngine>(&root, {0, 0, 0, 0});
    TSprite* a = Add(n, {0, 0, 10, 10});
    EXPECT_EQ(a->CheckCollisions(), 0);
    EXPECT_EQ(far[0]->CheckCollisions(), 0);
    a->X = 5;
    EXPECT_EQ(a->CheckCollisions(), 0);
    TSprite* b = Add(n, {0, 0, 10, 10});
    EXPECT_EQ(a->CheckCollisions(), 1);
    EXPECT_EQ(b->CheckCollisions(), 1);
}

INSTANTIATE_TEST_SUITE_P(CopyOnAndOff, NestedEngineWalks, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithCopy") : std::string("Plain");
                         });

// A class that keeps the standard GetBounds gets the copy only when made by NewSprite, and
// only once complete; a class with a GetBounds of its own (or below one) never does.
class TStandard : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};
class TOwn : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    void GetBounds(TRect& bounds) const override { TImageSprite::GetBounds(bounds); }
};
class TBelowOwn : public TOwn {
public:
    using TOwn::TOwn;
};
using sprite_detail::KeepsStandardBounds;
static_assert(KeepsStandardBounds<TSprite>() && KeepsStandardBounds<TImageSprite>() && KeepsStandardBounds<TStandard>());
static_assert(!KeepsStandardBounds<TOwn>() && !KeepsStandardBounds<TBelowOwn>());

TEST(StandardBounds, OnlyNewSpriteOfAStandardClassMarksTheSprite)
{
    TSpriteEngine root(nullptr);
    EXPECT_TRUE(sprite_detail::StandardBounds(*NewSprite<TStandard>(&root)));
    EXPECT_TRUE(sprite_detail::StandardBounds(*SpriteClassOf<TStandard>.Create(&root)));
    EXPECT_FALSE(sprite_detail::StandardBounds(*NewSprite<TBelowOwn>(&root)));
    EXPECT_FALSE(sprite_detail::StandardBounds(*new TStandard(&root)));
}

// Makes an object of class Object and marks it through a reference of class Named.
template <class Object, class Named>
TSprite* MarkedAs(TSpriteEngine& root)
{
    auto* sprite = new Object(&root);
    sprite_detail::MarkIfStandardBounds(static_cast<Named&>(*sprite));
    return sprite;
}

// The mark is public, so that NewSprite needs no grant: it must refuse every sprite whose
// class is not exactly the one named, or one that names a class with its own GetBounds.
TEST(StandardBounds, MarkIfStandardBoundsMarksOnlyAnObjectOfExactlyAStandardClass)
{
    TSpriteEngine root(nullptr);
    struct TCase {
        const char* Name;
        TSprite* (*Mark)(TSpriteEngine& root);
        bool Marked;
    };
    const TCase cases[] = {
        {"a standard class, named as it is", &MarkedAs<TStandard, TStandard>, true},
        {"an object of a class with its own GetBounds, named as its standard base", &MarkedAs<TOwn, TImageSprite>,
         false},
        {"a standard class, named as its standard base", &MarkedAs<TStandard, TImageSprite>, false},
        {"a class below one with its own GetBounds", &MarkedAs<TBelowOwn, TBelowOwn>, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(sprite_detail::StandardBounds(*c.Mark(root)), c.Marked) << c.Name;
}

}  // namespace

namespace {

// Sprites made with a plain `new` walk on the copy with their rectangle kept once their
// class is proven and the engine has been at rest since they were made; a class with a
// GetBounds of its own never is, whatever its base.
class TRegistered : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};
class TOwnBelowRegistered : public TRegistered {
public:
    using TRegistered::TRegistered;
    void GetBounds(TRect& bounds) const override { TRegistered::GetBounds(bounds); }
};

TEST(StandardBounds, SpritesMadeWithNewAreKeptOnceTheirClassIsProvenAndTheEngineWasAtRest)
{
    TSpriteEngine root(nullptr);
    auto* before = new TRegistered(&root);
    auto* own = new TOwnBelowRegistered(&root);
    EXPECT_EQ(before->CheckCollisions(), 0);
    EXPECT_FALSE(sprite_detail::StandardBounds(*before)) << "not proven yet";
    RegisterSpriteClass<TRegistered>();
    RegisterSpriteClass<TOwnBelowRegistered>();  // not a standard class: ignored
    auto* after = new TRegistered(&root);
    after->Width = 10;
    after->Height = 10;
    own->X = 5;
    own->Width = 10;
    own->Height = 10;
    EXPECT_EQ(after->CheckCollisions(), 1);  // `own`; `before`, of no size, hits nothing
    EXPECT_FALSE(sprite_detail::StandardBounds(*after)) << "the engine has not been at rest since it was made";
    root.Move(0);
    EXPECT_EQ(after->CheckCollisions(), 1);
    EXPECT_TRUE(sprite_detail::StandardBounds(*after));
    EXPECT_TRUE(sprite_detail::StandardBounds(*before));
    EXPECT_FALSE(sprite_detail::StandardBounds(*own));
    EXPECT_TRUE(sprite_detail::CollisionWalk(root).UsedCopy());
}

}  // namespace
