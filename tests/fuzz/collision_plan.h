// Random sprite trees and the walks over them, played from a string of bytes: with the
// engines' collision copies (scanned whole, or on their grids) and with the plain recursive
// walk. Every HitTest, GetBounds asked of a class with its own, HandleCollision, returned
// count, the engines' walk state and the final tree go into a log; the logs must be the
// same. Shared by the collision fuzzer and the differential test that plays seeded plans
// and the corpus.
//
// A plan builds two root engines with trees up to depth 4: image sprites made by NewSprite
// (the copy knows their rectangle), the same made with a plain `new` (known once complete),
// a class with a GetBounds of its own, engines nested under sprites, now and then a sprite
// far larger than the others, and sprites that start a walk while they are being made.
// Then, step by step: collision walks of any sprite, Draws of a root, sprites moved (by
// fractional and negative amounts, or anywhere in the world, the roots and nested engines
// too), resized, flags toggled, sprites added, killed, freed (between walks only),
// FreeKilled. Handlers and HitTest do the same during walks, clear or set WalkDone and walk
// sprites of other engines; DrawSelf does the same but add or free sprites. A plan's shape
// says how many sprites it keeps, how large its world is, and whether its trees are flat
// (every sprite a child of its root, made collidable by NewSprite or `new`), where most
// Draws leave out, through the grid, the sprites off the surface.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/sprite_engine.h"

namespace collision_plan {

using TLog = std::vector<std::string>;

// The plan's bytes, read as small choices; past the end every choice is 0, and Done says so.
class TChoices {
public:
    TChoices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Pick(int n)
    {
        if (n > 256)  // two bytes
            return (Pick(256) * 256 + Pick(256)) % n;
        if (n <= 1 || at_ >= size_) {
            if (n > 1)
                ++at_;
            return 0;
        }
        return data_[at_++] % n;
    }
    bool Done() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class TPlay;

// Every sprite of a plan: an image sprite with an id that logs its calls and reacts as the
// plan says.
class TPlanSprite : public TImageSprite {
public:
    // `walkWhileMade`: starts a walk from its constructor, while a derived class's part is
    // still unmade.
    TPlanSprite(TSprite* parent, TPlay& play, int id, bool walkWhileMade = false);
    ~TPlanSprite() override;
    bool HitTest(TSprite& other) override;
    void HandleCollision(TSprite& other, bool& walkDone) override;
    void DrawSelf() override;

    TPlay& Play;
    const int Id;
};

// A class with a GetBounds of its own: shifted by a value that is no sprite field, so only
// asking it at every visit finds a change.
class TOwnBoundsSprite : public TPlanSprite {
public:
    using TPlanSprite::TPlanSprite;
    void GetBounds(TRect& bounds) const override;
    int Shift = 0;
};

// An engine nested under a sprite.
class TNestedEngine : public TSpriteEngine {
public:
    TNestedEngine(TSprite* parent, TPlay& play, int id) : TSpriteEngine(parent), Play(play), Id(id) {}
    ~TNestedEngine() override;

    TPlay& Play;
    const int Id;
};

using TMode = TCollisionCache::TMode;

// How many sprites a plan keeps at most, and how many times the surface's size its world is.
struct TShape {
    size_t MostSprites = 90;
    int Scale = 1;
    bool Flat = false;
};

class TPlay {
public:
    TPlay(const uint8_t* data, size_t size, TMode mode, TShape shape)
        : choices_(data, size), mode_(mode), shape_(shape)
    {
        for (int i = 0; i < 2; ++i) {
            surfaces_.push_back(MakeSurface(200 - 40 * i, 150));
            roots_.push_back(std::make_unique<TSpriteEngine>(nullptr));
            sprite_detail::CollisionCache(*roots_.back()).SetMode(mode);
            roots_.back()->AttachSurface(surfaces_.back().get());
        }
    }
    ~TPlay()
    {
        // The trees go before the log the sprites write into.
        roots_.clear();
    }

    TLog Run()
    {
        const size_t start = shape_.MostSprites > 90 ? shape_.MostSprites * 2 / 3 : 24;
        while (live_.size() < start)
            AddRandom(nullptr, 0);
        for (int step = 0; step < 400 && !choices_.Done(); ++step) {
            switch (choices_.Pick(9)) {
            case 0:
            case 1:
            case 2: WalkRandom(); break;
            case 7: DrawRandom(); break;
            case 3: Disturb(); break;
            case 4: AddRandom(nullptr, 0); break;
            case 5:
                if (TSprite* s = LiveRandom())
                    s->Kill();
                break;
            case 6: FreeRandom(); break;
            default:
                for (auto& root : roots_)
                    root->FreeKilled();
                break;
            }
        }
        DumpTrees();
        return log_;
    }

    // Called by the sprites.
    bool HitTest(TPlanSprite& self, TSprite& other)
    {
        log_.push_back("test " + std::to_string(self.Id) + " " + std::to_string(IdOf(other)));
        if (choices_.Pick(10) == 0)
            Disturb();
        return choices_.Pick(6) != 0;
    }
    void Hit(TPlanSprite& self, TSprite& other, bool& walkDone)
    {
        log_.push_back("hit " + std::to_string(self.Id) + " " + std::to_string(IdOf(other)));
        for (int k = choices_.Pick(3); k >= 0; --k)
            React(self, walkDone);
    }
    void Painted(TPlanSprite& self)
    {
        log_.push_back("draw " + std::to_string(self.Id));
        bool walkDone = false;
        if (choices_.Pick(4) == 0)
            React(self, walkDone);
    }
    void Asked(const TOwnBoundsSprite& sprite) { log_.push_back("bounds " + std::to_string(sprite.Id)); }
    void Forget(const TSprite* sprite) { std::erase(live_, sprite); }
    // Walks that ran on a copy to their end (none when played plainly), and of those the
    // walks on a grid.
    int WalksOnCopy() const { return walksOnCopy_; }
    int WalksOnGrid() const { return walksOnGrid_; }
    // Draws that left out sprites through the grid.
    int DrawsNear() const { return drawsNear_; }
    size_t MostLive() const { return mostLive_; }
    // A sprite being made walks (see TPlanSprite).
    void WalkWhileMade() { WalkRandom(); }

private:
    static std::unique_ptr<TDirectDrawSurface> MakeSurface(int width, int height)
    {
        TPixelFormat format;
        format.BitCount = 32;
        return std::make_unique<TDirectDrawSurface>(width, height, format);
    }

    static int IdOf(const TSprite& sprite)
    {
        if (const auto* s = dynamic_cast<const TPlanSprite*>(&sprite))
            return s->Id;
        if (const auto* e = dynamic_cast<const TNestedEngine*>(&sprite))
            return e->Id;
        return -1;
    }

    static int Depth(const TSprite* sprite)
    {
        int depth = 0;
        for (; sprite && sprite->Parent(); sprite = sprite->Parent())
            ++depth;
        return depth;
    }

    TSprite* LiveRandom()
    {
        if (live_.empty())
            return nullptr;
        return live_[static_cast<size_t>(choices_.Pick(static_cast<int>(live_.size())))];
    }

    // Any sprite, a root or a nested engine: something to move.
    TSprite* AnyRandom()
    {
        const int n = static_cast<int>(live_.size() + roots_.size());
        const auto at = static_cast<size_t>(choices_.Pick(n));
        return at < live_.size() ? live_[at] : roots_[at - live_.size()].get();
    }

    void AddRandom(TSprite* parent, int depth)
    {
        // Nothing is added while a tree draws.
        if (live_.size() >= shape_.MostSprites || drawDepth_ > 0)
            return;
        if (shape_.Flat) {
            AddFlat();
            return;
        }
        if (!parent) {
            TSprite* candidate = choices_.Pick(3) == 0 ? LiveRandom() : nullptr;
            parent = candidate && Depth(candidate) < 4 ? candidate : roots_[static_cast<size_t>(choices_.Pick(2))].get();
        }
        const int id = nextId_++;
        TSprite* made = nullptr;
        switch (choices_.Pick(12)) {
        case 0: made = NewSprite<TOwnBoundsSprite>(parent, *this, id); break;
        case 1: made = new TPlanSprite(parent, *this, id); break;  // its class known once complete
        case 2: {
            if (shape_.MostSprites > 90) {  // a nested engine would make every walk plain
                made = NewSprite<TPlanSprite>(parent, *this, id);
                break;
            }
            auto* nested = NewSprite<TNestedEngine>(parent, *this, id);
            sprite_detail::CollisionCache(*nested).SetMode(mode_);
            made = nested;
            break;
        }
        case 3:
            // Walks while its own GetBounds is not yet there: its rectangle must not be kept.
            made = new TOwnBoundsSprite(parent, *this, id, walkDepth_ == 0);
            break;
        default: made = NewSprite<TPlanSprite>(parent, *this, id); break;
        }
        live_.push_back(made);
        mostLive_ = std::max(mostLive_, live_.size());
        made->X = WorldX() - parent->AbsoluteX() + choices_.Pick(4) * 0.25;
        made->Y = WorldY() - parent->AbsoluteY() - choices_.Pick(4) * 0.25;
        const bool large = choices_.Pick(16) == 0;
        made->Width = choices_.Pick(large ? 300 : 40);
        made->Height = choices_.Pick(large ? 200 : 30);
        made->Collidable = choices_.Pick(8) != 0;
        if (auto* image = dynamic_cast<TImageSprite*>(made))
            image->WrapAround = choices_.Pick(5) == 0;
        // Nested engines get sprites of their own; other sprites now and then children.
        const bool nested = dynamic_cast<TSpriteEngine*>(made) != nullptr;
        if (depth < 3 && Depth(made) < 4)
            for (int k = nested ? 1 + choices_.Pick(3) : choices_.Pick(4) == 0 ? choices_.Pick(3) : 0; k > 0; --k)
                AddRandom(made, depth + 1);
    }

    void AddFlat()
    {
        TSprite* root = roots_[static_cast<size_t>(choices_.Pick(2))].get();
        const int id = nextId_++;
        TSprite* made =
            choices_.Pick(12) == 0 ? new TPlanSprite(root, *this, id) : NewSprite<TPlanSprite>(root, *this, id);
        live_.push_back(made);
        mostLive_ = std::max(mostLive_, live_.size());
        made->X = WorldX() - root->X + choices_.Pick(4) * 0.25;
        made->Y = WorldY() - root->Y - choices_.Pick(4) * 0.25;
        made->Width = 1 + choices_.Pick(choices_.Pick(16) == 0 ? 300 : 40);
        made->Height = 1 + choices_.Pick(30);
        static_cast<TImageSprite*>(made)->WrapAround = choices_.Pick(5) == 0;
    }

    void DrawRandom()
    {
        if (drawDepth_ > 0)
            return;
        const auto at = static_cast<size_t>(choices_.Pick(2));
        log_.push_back("draw root " + std::to_string(at));
        ++drawDepth_;
        roots_[at]->Draw();
        --drawDepth_;
        log_.push_back("drawn " + std::to_string(roots_[at]->DrawnCount()));
        if (sprite_detail::CollisionCache(*roots_[at]).DrewNear())
            ++drawsNear_;
    }

    void Disturb()
    {
        TSprite* s = AnyRandom();
        const double amount = choices_.Pick(41) - 20 + choices_.Pick(8) * 0.125;
        switch (choices_.Pick(8)) {
        case 0: s->X += amount; break;
        case 1: s->Y -= amount; break;
        case 2: s->Width = choices_.Pick(40) - 2; break;
        case 3: s->Height *= 0.5; break;
        case 4: s->Collidable ^= true; break;
        case 5:
            if (auto* image = dynamic_cast<TImageSprite*>(s))
                image->WrapAround = !image->WrapAround;
            break;
        case 6:
            if (auto* own = dynamic_cast<TOwnBoundsSprite*>(s))
                own->Shift = choices_.Pick(7) - 3;
            else
                s->X = -0.0;
            break;
        default: {
            // Anywhere in the world: far into other cells.
            const double x = WorldX() - (s->Parent() ? s->Parent()->AbsoluteX() : 0);
            const double y = WorldY() - (s->Parent() ? s->Parent()->AbsoluteY() : 0);
            s->X = x;
            s->Y = y;
            break;
        }
        }
    }

    void React(TPlanSprite& self, bool& walkDone)
    {
        switch (choices_.Pick(12)) {
        case 0: walkDone = true; break;
        case 1: walkDone = false; break;
        case 2: self.Kill(); break;
        case 3: self.Collidable = false; break;
        case 4:
            if (TSprite* s = LiveRandom())
                s->Kill();
            break;
        case 5: AddRandom(nullptr, 0); break;
        case 6: {
            // An ancestor of the sprite hit (or its engine) moves, taking the subtree along.
            TSprite* above = self.Parent();
            for (int up = choices_.Pick(3); up > 0 && above && above->Parent(); --up)
                above = above->Parent();
            if (above)
                above->X += choices_.Pick(61) - 30 + 0.5;
            break;
        }
        case 7: WalkRandom(); break;  // a sprite of an engine not walking now
        default: Disturb(); break;
        }
    }

    int WorldX() { return choices_.Pick(240 * shape_.Scale) - 20; }
    int WorldY() { return choices_.Pick(190 * shape_.Scale) - 20; }

    void WalkRandom()
    {
        TSprite* source = LiveRandom();
        if (!source || walkDepth_ >= 3)
            return;
        // One walk per engine at a time: a walk is not re-entrant on its own engine.
        for (const TSpriteEngine* engine : walking_)
            if (engine == source->Engine())
                return;
        walking_.push_back(source->Engine());
        ++walkDepth_;
        log_.push_back("walk " + std::to_string(IdOf(*source)));
        const int32_t hits = source->CheckCollisions();
        // The walk's state as the engine keeps it afterwards.
        std::string state = "= " + std::to_string(hits);
        if (const TSpriteEngine* engine = source->Engine()) {
            const TRect& b = engine->SourceBounds();
            state += " hits " + std::to_string(engine->HitCount()) + (engine->WalkDone() ? " done" : "") + " (" +
                     std::to_string(b.Left) + "," + std::to_string(b.Top) + "," + std::to_string(b.Right) + "," +
                     std::to_string(b.Bottom) + ")";
        }
        log_.push_back(state);
        if (source->Engine() && sprite_detail::CollisionWalk(*source->Engine()).UsedCopy()) {
            ++walksOnCopy_;
            if (sprite_detail::CollisionCache(*source->Engine()).UsedGrid())
                ++walksOnGrid_;
        }
        --walkDepth_;
        walking_.pop_back();
    }

    // Freed between walks only: the walks rely on no sprite being freed while they run.
    void FreeRandom()
    {
        if (walkDepth_ == 0)
            if (TSprite* s = LiveRandom())
                delete s;
    }

    void Dump(const TSprite& sprite, int depth)
    {
        std::string line(static_cast<size_t>(depth), ' ');
        line += std::to_string(IdOf(sprite)) + " x" + std::to_string(std::bit_cast<uint64_t>(double(sprite.X))) + " y" +
                std::to_string(std::bit_cast<uint64_t>(double(sprite.Y))) + " " + std::to_string(sprite.Width) + "x" +
                std::to_string(sprite.Height) + (sprite.Collidable ? " c" : "") + (sprite.Killed() ? " k" : "");
        if (const auto* engine = dynamic_cast<const TSpriteEngine*>(&sprite))
            line += " kills " + std::to_string(engine->KillList().size()) + " sprites " +
                    std::to_string(engine->SpriteCount());
        log_.push_back(line);
        for (int i = 0; i < sprite.ChildCount(); ++i)
            Dump(*sprite.GetChild(i), depth + 1);
    }

    void DumpTrees()
    {
        for (const auto& root : roots_)
            Dump(*root, 0);
    }

    TChoices choices_;
    TMode mode_;
    TShape shape_;
    TLog log_;
    std::vector<std::unique_ptr<TDirectDrawSurface>> surfaces_;
    std::vector<std::unique_ptr<TSpriteEngine>> roots_;
    std::vector<TSprite*> live_;  // every sprite below the roots, in the order of making
    std::vector<const TSpriteEngine*> walking_;
    int walkDepth_ = 0;
    int drawDepth_ = 0;
    int nextId_ = 0;
    int walksOnCopy_ = 0;
    int walksOnGrid_ = 0;
    int drawsNear_ = 0;
    size_t mostLive_ = 0;
};


inline TPlanSprite::TPlanSprite(TSprite* parent, TPlay& play, int id, bool walkWhileMade)
    : TImageSprite(parent), Play(play), Id(id)
{
    if (walkWhileMade)
        Play.WalkWhileMade();
}
inline TPlanSprite::~TPlanSprite() { Play.Forget(this); }
inline TNestedEngine::~TNestedEngine()
{
    FreeChildren();  // while this is still a TNestedEngine, so the log says whose children go
    Play.Forget(this);
}
inline bool TPlanSprite::HitTest(TSprite& other) { return Play.HitTest(*this, other); }
inline void TPlanSprite::HandleCollision(TSprite& other, bool& walkDone) { Play.Hit(*this, other, walkDone); }
inline void TPlanSprite::DrawSelf()
{
    Play.Painted(*this);
    TImageSprite::DrawSelf();
}

inline void TOwnBoundsSprite::GetBounds(TRect& bounds) const
{
    Play.Asked(*this);
    TPlanSprite::GetBounds(bounds);
    bounds = TRect{bounds.Left + Shift, bounds.Top, bounds.Right + Shift, bounds.Bottom - Shift};
}

struct TPlayed {
    TLog Log;
    int WalksOnCopy = 0;
    int WalksOnGrid = 0;
    int DrawsNear = 0;
    size_t MostLive = 0;  // sprites at once
};

// The plan played with the copies in `mode` (TMode::Plain: the plain walk).
inline TPlayed PlayPlan(const uint8_t* data, size_t size, TMode mode, TShape shape = {})
{
    TPlay play(data, size, mode, shape);
    TPlayed played;
    played.Log = play.Run();
    played.WalksOnCopy = play.WalksOnCopy();
    played.WalksOnGrid = play.WalksOnGrid();
    played.DrawsNear = play.DrawsNear();
    played.MostLive = play.MostLive();
    return played;
}

// The first difference between the two plays, or an empty string when they agree.
inline std::string Difference(const TLog& withCopy, const TLog& plain)
{
    for (size_t i = 0; i < withCopy.size() || i < plain.size(); ++i) {
        const std::string a = i < withCopy.size() ? withCopy[i] : "(end)";
        const std::string b = i < plain.size() ? plain[i] : "(end)";
        if (a != b)
            return "entry " + std::to_string(i) + ": with the copy \"" + a + "\", plain \"" + b + "\"";
    }
    return {};
}

// Plays the plan in every mode of the copies and plainly: the first difference from the
// plain play, or an empty string. Adds up the walks the copies served, of them those on
// the grid when the grid was asked for, and the Draws that left out sprites.
inline std::string DifferenceOfModes(const uint8_t* data, size_t size, TShape shape, int* onCopy = nullptr,
                                     int* onGrid = nullptr, size_t* mostLive = nullptr, int* drawsNear = nullptr)
{
    const TPlayed plain = PlayPlan(data, size, TMode::Plain, shape);
    if (mostLive)
        *mostLive = std::max(*mostLive, plain.MostLive);
    if (plain.WalksOnCopy != 0 || plain.DrawsNear != 0)
        return "the plain play used a copy";
    for (const TMode mode : {TMode::Auto, TMode::Scan, TMode::Grid}) {
        const TPlayed copy = PlayPlan(data, size, mode, shape);
        const std::string difference = Difference(copy.Log, plain.Log);
        if (!difference.empty())
            return "mode " + std::to_string(static_cast<int>(mode)) + ": " + difference;
        if (onCopy)
            *onCopy += copy.WalksOnCopy;
        if (onGrid && mode == TMode::Grid)
            *onGrid += copy.WalksOnGrid;
        if (drawsNear)
            *drawsNear += copy.DrawsNear;
    }
    return {};
}

// The fuzzer's inputs (and the corpus): the first byte picks the shape, the usual small
// tree or hundreds of sprites in a small or a large world, with trees of any depth or flat;
// the rest is the plan.
inline std::string DifferenceOfModesInInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    constexpr TShape kShapes[] = {{90, 1}, {90, 1}, {600, 1}, {600, 12}, {90, 2, true}, {700, 12, true}};
    return DifferenceOfModes(data + 1, size - 1, kShapes[data[0] % std::size(kShapes)]);
}

}  // namespace collision_plan
