// The collision walk over the engine's copy of its tree against the plain recursive walk:
// handlers and steps that move, resize, hide from collisions, kill and add sprites during
// a walk, sprite classes with a GetBounds of their own, nested engines, and random scenes
// played both ways, which must make the same calls in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::TLog;

// An image sprite (known rectangle, optional wrap-around) that logs every HitTest and hit.
class TProbe : public TImageSprite {
public:
    // All probes of one tree write to the same log, so its order is the order of calls across
    // sprites, not just within one.
    TProbe(TSprite* parent, TLog& log, int id) : TImageSprite(parent), log_(log), Id(id) {}
    // The call is logged before the answer is worked out, so a refusal shows up too. Without
    // OnHitTest the probe agrees to every hit, which leaves the decision to the rectangles and to
    // the other sprite.
    bool HitTest(TSprite& other) override
    {
        log_.push_back("test " + std::to_string(Id) + " " + std::to_string(IdOf(other)));
        return OnHitTest ? OnHitTest(*this, other) : true;
    }
    // walkDone is handed on by reference, so OnHit can stop the walk from descending or let it go
    // on. Without OnHit it stays as the walk passed it in.
    void HandleCollision(TSprite& other, bool& walkDone) override
    {
        log_.push_back("hit " + std::to_string(Id) + " " + std::to_string(IdOf(other)));
        if (OnHit)
            OnHit(*this, other, walkDone);
    }
    // Sprites that are not probes, such as an engine, give -1; walking from the root engine
    // therefore logs "walk -1".
    static int IdOf(const TSprite& sprite)
    {
        const auto* probe = dynamic_cast<const TProbe*>(&sprite);
        return probe ? probe->Id : -1;
    }

    // Both callbacks receive the probe itself first, so a reaction can change its own sprite
    // without capturing it. They run in the middle of a walk, which is where the cases make their
    // changes.
    std::function<bool(TProbe&, TSprite&)> OnHitTest;
    std::function<void(TProbe&, TSprite&, bool&)> OnHit;

protected:
    TLog& log_;

public:
    // Equals the probe's index in TTree::probes, so the numbers in an expected log can be counted
    // off from the order of the Add calls.
    const int Id;
};

// A probe whose rectangle is its own: shifted by Shift, and logged whenever asked.
class TOwnBoundsProbe : public TProbe {
public:
    using TProbe::TProbe;
    // The shift makes the answer differ from the plain rectangle, so a walk that worked from X and
    // Width alone would be caught: a probe added at 18 to 30 reports 21 to 33 and no longer
    // reaches a source that ends at 20. Logging from a const method works because log_ is a
    // reference.
    void GetBounds(TRect& bounds) const override
    {
        log_.push_back("bounds " + std::to_string(Id));
        TProbe::GetBounds(bounds);
        bounds = TRect{bounds.Left + Shift, bounds.Top, bounds.Right + Shift, bounds.Bottom};
    }
    int Shift = 3;
};

// One tree, played with the copy on or off.
struct TTree {
    // The copy is switched on or off before the first sprite is added, so no walk of this tree
    // runs under the other setting. The surface is 200 wide, which the wrap-around case counts on.
    explicit TTree(bool copy)
    {
        sprite_detail::CollisionCache(engine).SetEnabled(copy);
        engine.AttachSurface(surface.get());
    }
    // Bounds are given in absolute coordinates and turned into an offset from the parent: {30, 30,
    // 35, 35} under a parent at 30, 30 gives X = 0 and Y = 0. The parent must therefore have its
    // final position before its children are added; moving it later carries them along.
    TProbe& Add(TSprite* parent, TRect bounds, bool ownBounds = false)
    {
        const int id = static_cast<int>(probes.size());
        TProbe* p = ownBounds ? NewSprite<TOwnBoundsProbe>(parent ? parent : &engine, log, id)
                              : NewSprite<TProbe>(parent ? parent : &engine, log, id);
        TSprite* above = parent ? parent : &engine;
        p->X = bounds.Left - above->AbsoluteX();
        p->Y = bounds.Top - above->AbsoluteY();
        p->Width = bounds.Width();
        p->Height = bounds.Height();
        probes.push_back(p);
        return *p;
    }
    // The two marker lines keep successive walks apart in the log and make the returned count part
    // of the comparison.
    int Walk(TSprite& source)
    {
        log.push_back("walk " + std::to_string(TProbe::IdOf(source)));
        const int hits = source.CheckCollisions();
        log.push_back("= " + std::to_string(hits));
        return hits;
    }

    // The engine gets a bare pointer to the surface. Declared before the engine, the surface is
    // destroyed after it.
    std::unique_ptr<TDirectDrawSurface> surface = sprite_test::MakeSurface(200, 150);
    TSpriteEngine engine{nullptr};
    std::vector<TProbe*> probes;  // by id; freed sprites stay as dangling entries unused
    TLog log;
};

// A case builds a tree, sets up reactions and walks; it runs once with the copy and once
// without, and both must log the same calls and give `expected`.
struct TFallbackCase {
    const char* title;
    std::function<void(TTree&)> play;
    TLog expected;  // the log from the first walk on
};

// GoogleTest finds this by name and prints the title when a case fails.
void PrintTo(const TFallbackCase& c, std::ostream* os) { *os << c.title; }

class CollisionCopyFallback : public ::testing::TestWithParam<TFallbackCase> {};

// play runs twice on separate trees, so a case has to keep its state inside the call. Its handlers
// may hold references to local variables because the walks finish before play returns. Comparing
// with the expected log as well catches a mistake that both ways of walking share.
TEST_P(CollisionCopyFallback, SameCallsWithAndWithoutTheCopy)
{
    const TFallbackCase& c = GetParam();
    TTree withCopy(true);
    TTree plain(false);
    c.play(withCopy);
    c.play(plain);
    EXPECT_EQ(withCopy.log, plain.log);
    EXPECT_EQ(withCopy.log, c.expected);
}

const TRect kSource{0, 0, 20, 20};

INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionCopyFallback,
    ::testing::Values(
        TFallbackCase{"a handler moves a later target away and another one in",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          t.Add(nullptr, {5, 5, 10, 10});
                          TProbe& away = t.Add(nullptr, {5, 5, 10, 10});
                          TProbe& in = t.Add(nullptr, {50, 50, 60, 60});
                          // The change comes while id 1 is being handled, before ids 2 and 3 are
                          // reached. Rectangles read once at the start would still report 2 and
                          // miss 3; the expected log has it the other way round.
                          s.OnHit = [&](TProbe&, TSprite& other, bool&) {
                              if (TProbe::IdOf(other) == 1) {
                                  away.X = 100;
                                  in.X = 0;
                                  in.Y = 0;
                              }
                          };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 3", "test 3 0", "hit 0 3", "= 2"}},
        TFallbackCase{"a handler moves a parent: its children follow within the same walk",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          t.Add(nullptr, {5, 5, 10, 10});
                          TProbe& parent = t.Add(nullptr, {100, 100, 110, 110});
                          t.Add(&parent, {100, 100, 105, 105});
                          s.OnHit = [&](TProbe&, TSprite&, bool&) {
                              // The child sits at offset 0, 0, so moving the parent from 100 to 0
                              // puts it at 0 to 5, over the source. Its own fields never change: a
                              // copy has to notice that a sprite above it moved.
                              parent.X = 0;
                              parent.Y = 0;
                          };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 2", "test 2 0", "hit 0 2", "test 0 3",
                       "test 3 0", "hit 0 3", "= 3"}},
        TFallbackCase{"a handler makes a later target non-collidable: skipped with its children",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          t.Add(nullptr, {5, 5, 10, 10});
                          TProbe& hidden = t.Add(nullptr, {5, 5, 10, 10});
                          t.Add(&hidden, {5, 5, 10, 10});
                          // Id 4 comes after the hidden sprite and its child and is still hit, so
                          // the walk resumes at the right place after skipping that whole branch.
                          t.Add(nullptr, {5, 5, 10, 10});
                          s.OnHit = [&](TProbe&, TSprite& other, bool&) {
                              if (TProbe::IdOf(other) == 1)
                                  hidden.Collidable = false;
                          };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 4", "test 4 0", "hit 0 4", "= 2"}},
        TFallbackCase{"a source that kills itself sets WalkDone: later sprites tested, their children not",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          TProbe& first = t.Add(nullptr, {5, 5, 10, 10});
                          t.Add(&first, {5, 5, 10, 10});
                          TProbe& second = t.Add(nullptr, {5, 5, 10, 10});
                          t.Add(&second, {5, 5, 10, 10});
                          // The sprite killing itself is the one the walk runs for, and it is
                          // still used afterwards: id 3 is tested and its hit counted. Ids 2 and 4
                          // overlap as well but never appear, because the walk does not go below a
                          // hit sprite once it is done.
                          s.OnHit = [](TProbe& self, TSprite&, bool&) { self.Kill(); };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 3", "test 3 0", "hit 0 3", "= 2"}},
        TFallbackCase{"a handler that clears WalkDone again lets the walk descend",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          TProbe& first = t.Add(nullptr, {5, 5, 10, 10});
                          t.Add(&first, {50, 50, 60, 60});
                          TProbe& second = t.Add(nullptr, {5, 5, 10, 10});
                          t.Add(&second, {5, 5, 10, 10});
                          int hits = 0;
                          // The counter lives in the handler and starts at 0 for each tree. The
                          // first hit sets walkDone to true, the second sets it back to false, so
                          // the walk goes below the second sprite and reaches id 4.
                          s.OnHit = [hits](TProbe&, TSprite&, bool& walkDone) mutable { walkDone = ++hits == 1; };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 3", "test 3 0", "hit 0 3", "test 0 4",
                       "test 4 0", "hit 0 4", "= 3"}},
        TFallbackCase{"children added during the walk: under the sprite just hit walked, elsewhere not",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          // Out of the source's reach, yet its children are hit: the walk goes
                          // below a sprite that it missed.
                          TProbe& parent = t.Add(nullptr, {100, 100, 110, 110});
                          TProbe& hit = t.Add(&parent, {5, 5, 10, 10});
                          t.Add(&parent, {5, 5, 10, 10});
                          s.OnHit = [&](TProbe&, TSprite& other, bool&) {
                              // Hits on the other sprites, the newly added id 4 among them, arrive
                              // here too and must not add more.
                              if (&other != &hit)
                                  return;
                              t.Add(&hit, {5, 5, 10, 10});     // walked now: its parent's count is taken after
                              t.Add(&parent, {5, 5, 10, 10});  // not walked: its parent's count was taken
                              t.Add(nullptr, {5, 5, 10, 10});  // not walked: the engine's count was taken
                          };
                          t.Walk(s);
                          // Id 2 is hit again and adds 7, 8 and 9. Of these just 7 is walked at
                          // once, so the second count is 6: ids 2, 4, 7, 3, 5 and 6.
                          t.Walk(s);  // the next walk sees them all
                      },
                      {"walk 0",   "test 0 2", "test 2 0", "hit 0 2",  "test 0 4", "test 4 0", "hit 0 4",  "test 0 3",
                       "test 3 0", "hit 0 3",  "= 3",      "walk 0",   "test 0 2", "test 2 0", "hit 0 2",  "test 0 4",
                       "test 4 0", "hit 0 4",  "test 0 7", "test 7 0", "hit 0 7",  "test 0 3", "test 3 0", "hit 0 3",
                       "test 0 5", "test 5 0", "hit 0 5",  "test 0 6", "test 6 0", "hit 0 6",  "= 6"}},
        TFallbackCase{"a class with its own GetBounds is asked at each visit, in walk order",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          // Far from the source, but "bounds 1" is expected all the same: the call
                          // itself can be observed, so it may not be skipped even when the sprite
                          // cannot be hit.
                          t.Add(nullptr, {100, 5, 110, 10}, true);
                          t.Add(nullptr, {18, 5, 30, 10}, true);  // shifted to 21: no overlap
                          t.Add(nullptr, {5, 5, 10, 10});
                          t.Walk(s);
                          t.Walk(t.engine);  // the root engine gets 0 and asks nobody
                      },
                      {"walk 0", "bounds 1", "bounds 2", "test 0 3", "test 3 0", "hit 0 3", "= 1", "walk -1", "= 0"}},
        TFallbackCase{"an empty source asks only the classes with their own GetBounds",
                      [](TTree& t) {
                          // A width of 0 makes the source empty, so it hits nothing although id 1
                          // lies across its position.
                          TProbe& s = t.Add(nullptr, {0, 0, 0, 20});
                          t.Add(nullptr, {0, 0, 10, 10});
                          t.Walk(s);
                          // The result stays 0, but this sprite's GetBounds must still be called,
                          // so the shortcut for an empty source cannot simply return.
                          t.Add(nullptr, {0, 0, 10, 10}, true);
                          t.Walk(s);
                      },
                      {"walk 0", "= 0", "walk 0", "bounds 2", "= 0"}},
        TFallbackCase{"positions changed between walks: the engine, a parent, a size, wrap-around",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          TProbe& parent = t.Add(nullptr, {30, 30, 40, 40});
                          TProbe& child = t.Add(&parent, {30, 30, 35, 35});
                          t.Walk(s);
                          parent.X = 0;  // both now overlap the source
                          parent.Y = 0;
                          t.Walk(s);
                          // Source and targets shift by the same 100, so the hits match those of
                          // the walk before, while every absolute position has changed.
                          t.engine.X = 100;  // everything moves, the source too
                          t.Walk(s);
                          t.engine.X = 0;
                          child.Width = 0;  // an empty rectangle hits nothing
                          t.Walk(s);
                          child.Width = 5;
                          // On the 200 wide surface 205 becomes -5; the parent is 10 wide, covers
                          // -5 to 5 and overlaps the source again.
                          parent.X = 205;  // past the right edge, wrapped back to -5
                          parent.WrapAround = true;
                          t.Walk(s);
                      },
                      {"walk 0",   "= 0",      "walk 0",  "test 0 1", "test 1 0", "hit 0 1",  "test 0 2",
                       "test 2 0", "hit 0 2",  "= 2",     "walk 0",   "test 0 1", "test 1 0", "hit 0 1",
                       "test 0 2", "test 2 0", "hit 0 2", "= 2",      "walk 0",   "test 0 1", "test 1 0",
                       "hit 0 1",  "= 1",      "walk 0",  "test 0 1", "test 1 0", "hit 0 1",  "= 1"}},
        TFallbackCase{"an engine nested in the tree: its sprites are walked too",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          // The nested engine is no probe and takes no id, so its sprite is id 1.
                          // No "test 0 -1" is expected either: the walk passes through the engine
                          // without testing it against the source.
                          auto* nested = new TSpriteEngine(&t.engine);
                          t.Add(nested, {5, 5, 10, 10});
                          t.Add(nullptr, {5, 5, 10, 10});
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "hit 0 1", "test 0 2", "test 2 0", "hit 0 2", "= 2"}},
        TFallbackCase{"HitTest refusing, and a HitTest that moves a later sprite away",
                      [](TTree& t) {
                          TProbe& s = t.Add(nullptr, kSource);
                          TProbe& refusing = t.Add(nullptr, {5, 5, 10, 10});
                          TProbe& later = t.Add(nullptr, {5, 5, 10, 10});
                          // Two things at once: the refusal prevents the hit on id 1 although the
                          // rectangles overlap, and moving id 2 away before its turn means it is
                          // never tested. A rectangle has to be read after the HitTest calls of
                          // earlier sprites.
                          refusing.OnHitTest = [&](TProbe&, TSprite&) {
                              later.Y = 50;
                              return false;
                          };
                          t.Walk(s);
                      },
                      {"walk 0", "test 0 1", "test 1 0", "= 0"}}),
    [](const ::testing::TestParamInfo<TFallbackCase>& info) { return "Case" + std::to_string(info.index); });

TEST(CollisionCopy, ServesTheWalksOfASettledTree)
{
    TTree t(true);
    TProbe& s = t.Add(nullptr, kSource);
    // Sprite i covers i * 10 to i * 10 + 8. The source ends at 20, so i = 0 and i = 1 are hit, and
    // i = 2, which starts at 20, is not.
    for (int i = 0; i < 40; ++i)
        t.Add(nullptr, {i * 10, 0, i * 10 + 8, 8});
    EXPECT_EQ(t.Walk(s), 2);
    // The count would be right with either walk, so UsedCopy has to be asked after each one to
    // know which of them ran.
    EXPECT_TRUE(sprite_detail::CollisionWalk(t.engine).UsedCopy());
    // Index 5 is the sprite made with i = 4, since the source took id 0. Moving it from 40 to 5
    // raises the count from 2 to 3.
    t.probes[5]->X = 5;  // moved: read again, not a reason to leave the copy
    EXPECT_EQ(t.Walk(s), 3);
    EXPECT_TRUE(sprite_detail::CollisionWalk(t.engine).UsedCopy());
    auto* nested = new TSpriteEngine(&t.engine);  // a nested engine with sprites: the plain walk
    // Placed outside the source, so the count stays 3 and what changes is the kind of walk used.
    t.Add(nested, {100, 100, 110, 110});
    EXPECT_EQ(t.Walk(s), 3);
    EXPECT_FALSE(sprite_detail::CollisionWalk(t.engine).UsedCopy());
}

// Random trees and random reactions, played with and without the copy from one seed: the
// two logs of every call must be the same.
class TRandomPlay {
public:
    TRandomPlay(bool copy, uint32_t seed) : tree_(copy), random_(seed) {}

    // A frame changes up to three sprites, walks from about a third of them and then frees the
    // killed ones. The reactions set up in AddRandom change the tree further during those walks.
    void Play(int frames)
    {
        for (int i = 0; i < 30; ++i)
            AddRandom(nullptr);
        for (int frame = 0; frame < frames; ++frame) {
            // Between walks: a few sprites move or change, as steps would.
            for (int k = Pick(4); k > 0; --k)
                Disturb();
            // Gathered once per frame: sprites added by a reaction become sources in the next
            // frame at the earliest.
            std::vector<TSprite*> sources;
            Collect(tree_.engine, sources);
            for (size_t i = 0; i < sources.size(); i += 3)
                Walk(*sources[i]);
            // Has to wait until here, because sources holds bare pointers and a reaction may have
            // killed a sprite whose walk is still to come.
            tree_.engine.FreeKilled();
        }
    }
    const TLog& Log() const { return tree_.log; }
    int WalksOnCopy() const { return walksOnCopy_; }

private:
    // Gives 0 to n - 1; n must be above 0. The reactions draw from the same generator, so a single
    // HitTest call too many or too few shifts each later draw, and the two logs drift apart soon
    // after.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    // Depth first, each parent before its children, and without the starting sprite. The fixed
    // order lets the same draw pick the matching sprite in both trees.
    void Collect(TSprite& sprite, std::vector<TSprite*>& into)
    {
        for (int i = 0; i < sprite.ChildCount(); ++i) {
            into.push_back(sprite.GetChild(i));
            Collect(*sprite.GetChild(i), into);
        }
    }

    void AddRandom(TSprite* parent)
    {
        // probes never shrinks, so the limit counts sprites ever made, freed ones included. It
        // also ends the growth that reactions and the recursion below could otherwise keep up.
        if (tree_.probes.size() >= 120)
            return;
        // Positions run from -10 to 209 and from -10 to 159, a little past the edges of the 200 by
        // 150 surface, which gives wrap-around something to do. Widths and heights may be 0, so
        // empty rectangles occur as well.
        const int x = Pick(220) - 10, y = Pick(170) - 10;
        TProbe& p = tree_.Add(parent, {x, y, x + Pick(40), y + Pick(30)}, Pick(8) == 0);
        p.WrapAround = Pick(5) == 0;
        p.Collidable = Pick(8) != 0;
        p.OnHit = [this](TProbe& self, TSprite& other, bool& walkDone) { React(self, other, walkDone); };
        p.OnHitTest = [this](TProbe&, TSprite&) { return Pick(6) != 0; };
        // One sprite in three draws a number of children from 0 to 2, and each child may have
        // children of its own. The first part of the loop runs once, so the number is fixed before
        // any child is added.
        for (int k = Pick(3) == 0 ? Pick(3) : 0; k > 0; --k)
            AddRandom(&p);
    }

    // A live sprite of the tree, or null (freed ones are not touched).
    TProbe* LiveRandom()
    {
        std::vector<TSprite*> all;
        Collect(tree_.engine, all);
        // An empty tree returns before Pick is called, as Pick(0) would divide by zero.
        return all.empty() ? nullptr
                           : dynamic_cast<TProbe*>(all[static_cast<size_t>(Pick(static_cast<int>(all.size())))]);
    }

    void Disturb()
    {
        TProbe* p = LiveRandom();
        if (!p)
            return;
        switch (Pick(6)) {
        case 0: p->X = p->X + Pick(41) - 20; break;
        case 1: p->Y = p->Y + Pick(41) - 20; break;
        case 2: p->Width = Pick(40); break;
        case 3: p->Collidable = !p->Collidable; break;
        case 4: p->WrapAround = !p->WrapAround; break;
        // Sets the engine to -1, 0 or 1, which can shift every sprite at once without touching any
        // sprite's own fields.
        default: tree_.engine.Y = Pick(3) - 1; break;
        }
    }

    void React(TProbe& self, TSprite&, bool& walkDone)
    {
        // Runs inside a walk. Values 6 to 8 fall to Disturb, so a third of the hits move or change
        // a sprite; the others stop the walk, kill, hide or add.
        switch (Pick(9)) {
        case 0: walkDone = true; break;
        case 1: self.Kill(); break;
        case 2: self.Collidable = false; break;
        case 3:
            if (TProbe* p = LiveRandom())
                AddRandom(p);
            break;
        case 4: AddRandom(nullptr); break;
        case 5:
            if (TProbe* p = LiveRandom())
                p->Kill();
            break;
        default: Disturb(); break;
        }
    }

    void Walk(TSprite& source)
    {
        tree_.Walk(source);
        // Asked straight after the walk, because the answer describes the latest one.
        if (sprite_detail::CollisionWalk(tree_.engine).UsedCopy())
            ++walksOnCopy_;
    }

    TTree tree_;
    std::mt19937 random_;
    int walksOnCopy_ = 0;
};

TEST(CollisionCopy, RandomScenesMakeTheSameCallsAsThePlainWalk)
{
    int onCopy = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TRandomPlay withCopy(true, seed);
        TRandomPlay plain(false, seed);
        withCopy.Play(25);
        plain.Play(25);
        // Stops at the first seed whose logs differ; the trace above names it.
        ASSERT_EQ(withCopy.Log(), plain.Log());
        // Makes sure that the comparison is not the copy against itself.
        EXPECT_EQ(plain.WalksOnCopy(), 0);
        onCopy += withCopy.WalksOnCopy();
    }
    // The copy really served most walks (the others had their tree changed under them).
    EXPECT_GT(onCopy, 1000);
}

}  // namespace

// On the grid, a sprite that moves or grows without leaving its cell is found where it is
// now: the grid's copy of its rectangle follows it.
TEST(CollisionCopy, TheGridFindsASpriteThatMovedWithinItsCell)
{
    struct TCase {
        const char* Change;
        std::function<void(TProbe&)> Make;
    };
    // The source covers 30 to 40 and the target starts as 0 to 10. Moved to 25 it reaches 35;
    // widened to 31 it passes the source's left edge by 1. Either way a stale rectangle would
    // miss.
    const TCase cases[] = {
        {"moved right", [](TProbe& p) { p.X = 25; }},
        {"widened", [](TProbe& p) { p.Width = 31; }},
    };
    for (const TCase& c : cases) {
        TTree t(true);
        sprite_detail::CollisionCache(t.engine).SetMode(TCollisionCache::TMode::Grid);
        TProbe& source = t.Add(nullptr, {30, 0, 40, 10});
        TProbe& target = t.Add(nullptr, {0, 0, 10, 10});
        // These lie at 100 and below, clear of source and target, so they add sprites to the tree
        // but no hits.
        for (int i = 0; i < 20; ++i)
            t.Add(nullptr, {200 + i * 12, 100, 210 + i * 12, 110});
        // The first walk reads the target at its old place, so the second one can go wrong if that
        // rectangle is kept.
        EXPECT_EQ(t.Walk(source), 0) << c.Change;
        c.Make(target);
        EXPECT_EQ(t.Walk(source), 1) << c.Change;
        // Without this check the count could be right because some other way of walking had been
        // used.
        EXPECT_TRUE(sprite_detail::CollisionCache(t.engine).UsedGrid()) << c.Change;
    }
}
