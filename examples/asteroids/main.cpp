// Asteroids, a second program on the engine: rocks drift and bounce off the edges of the
// window, a shot that touches a rock (pixel against pixel) splits it in two smaller ones,
// and the smallest rocks break up. A rock that touches the ship ends the game.
//   asteroids              play in a window: arrow keys steer, Space fires, Escape quits
//   asteroids --frames N   play N frames headless, the ship on autopilot, and print the score
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <skirmish/kit/sprite_program.h>
#include <skirmish/platform/headless/headless_backend.h>
#include <skirmish/platform/images/dx_image_list.h>
#include <skirmish/platform/input/dx_input.h>
#include <skirmish/platform/sdl/sdl_backend.h>
#include <skirmish/sprite/image_sprite.h>
#include <skirmish/sprite/sprite_engine.h>

#include "pictures.h"

namespace {

// Runs the game as sprites that move themselves plus one callback a frame that settles what
// happened. During a frame's walks each rock, shot and the ship steps and tests its own
// collisions; a shot that hits a rock kills both and records the rock in a list shared with
// TAsteroids. Frame then turns that list into smaller rocks, chooses the ship's steering, may
// fire, and closes the program at an ending. The sprites hold references to the score and the hit
// list, so both must outlive their use in the walks.
constexpr int RockSizes[] = {48, 24, 12};  // a split rock is one size smaller
constexpr int MaxShots = 4;
constexpr int FramesBetweenShots = 8;

// Ending points at string literals, so nothing owns or frees it. Rocks stays 0 until Play fills it
// in after the run.
struct TScore {
    int Hits = 0;
    int Rocks = 0;
    const char* Ending = "quit";
};

// A rock that a shot hit, kept until the walks are over: then it is split.
struct THitRock {
    int Size;
    double X, Y, Width, Vx, Vy;
};

// A small generator of its own, so that every build plays the same game.
class TRandom {
public:
    double Next()  // in [0, 1)
    {
        // Unsigned arithmetic wraps modulo 2^64 by definition, so the sequence of states is the
        // same on every platform.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 53 bits, which a double holds exactly, and the divisor is 2^53.
        // The largest result is therefore (2^53 - 1) / 2^53, just under 1.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    uint64_t state_ = 20270103;
};

class TRock : public TImageSprite {
public:
    TRock(TSprite* parent, TPictureCollectionItem& image, int size, double x, double y, double vx, double vy)
        : TImageSprite(parent), Size(size), vx_(vx), vy_(vy)
    {
        ImageItem = &image;
        Width = image.Width();
        Height = image.Height();
        X = x;
        Y = y;
        PixelCollision = true;
    }
    void StepMove(int32_t step) override
    {
        TImageSprite::StepMove(step);
        const TRect& area = Engine()->SurfaceBounds();
        // The test looks one step ahead, so the rock turns before it crosses the edge. With Right
        // 640, a rock 48 wide at X 591.5 with vx_ 1 would reach 640.5, so it turns and moves to
        // 590.5.
        if (X + vx_ < 0 || X + Width + vx_ > area.Right)
            vx_ = -vx_;
        if (Y + vy_ < 0 || Y + Height + vy_ > area.Bottom)
            vy_ = -vy_;
        X += vx_;
        Y += vy_;
    }
    const int Size;  // index into RockSizes
    double Vx() const { return vx_; }
    double Vy() const { return vy_; }

private:
    double vx_;
    double vy_;
};

class TShot : public TImageSprite {
public:
    TShot(TSprite* parent, TPictureCollectionItem& image, TScore& score, std::vector<THitRock>& hitRocks)
        : TImageSprite(parent), score_(score), hitRocks_(hitRocks)
    {
        ImageItem = &image;
        Width = image.Width();
        Height = image.Height();
        PixelCollision = true;
    }
    void StepMove(int32_t step) override
    {
        TImageSprite::StepMove(step);
        Y -= 7;
        // Tested after the move, so a hit is judged at the position that will be drawn.
        CheckCollisions();
        if (Y + Height < 0)
            Kill();
    }
    // The Killed tests make each rock count once: when two shots touch it in the same frame, the
    // second finds it killed and flies on. A shot likewise spends itself on one rock.
    void HandleCollision(TSprite& other, bool& walkDone) override
    {
        auto* rock = dynamic_cast<TRock*>(&other);
        if (!rock || rock->Killed() || Killed())
            return;
        ++score_.Hits;
        rock->Kill();
        // The values are copied, because the rock itself may be gone by the time Frame reads the
        // list.
        hitRocks_.push_back({rock->Size, rock->X, rock->Y, double(rock->Width), rock->Vx(), rock->Vy()});
        Kill();
        walkDone = true;
    }

private:
    TScore& score_;
    std::vector<THitRock>& hitRocks_;
};

class TShip : public TImageSprite {
public:
    TShip(TSprite* parent, TPictureCollectionItem& image, TScore& score) : TImageSprite(parent), score_(score)
    {
        ImageItem = &image;
        Width = image.Width();
        Height = image.Height();
        PixelCollision = true;
        ChangeZ(1);  // over the rocks
    }
    // -1, 0 or 1: where the ship goes this frame.
    int Steer = 0;
    void StepMove(int32_t step) override
    {
        TImageSprite::StepMove(step);
        // A step that would leave the surface is not taken at all. The ship, 24 wide, starts at
        // 308 and moves by 4, so it can stand exactly at 0 and at 616.
        const double x = X + 4 * Steer;
        if (x >= 0 && x + Width <= Engine()->SurfaceBounds().Right)
            X = x;
        if (CheckCollisions() > 0)
            score_.Ending = "lost";
    }
    // One rock is enough to lose, so the walk need not go on; other sprites leave it running.
    void HandleCollision(TSprite& other, bool& walkDone) override
    {
        if (dynamic_cast<TRock*>(&other))
            walkDone = true;
    }

private:
    TScore& score_;
};

class TAsteroids {
public:
    TAsteroids(std::unique_ptr<TBackend> backend, bool autopilot)
        : program_(std::move(backend), {.Caption = "Asteroids", .ClientWidth = 640, .ClientHeight = 480}),
          autopilot_(autopilot)
    {
        // The index is the rock's size, as in RockSizes, and each smaller rock is a shade lighter:
        // 0xA08060, 0xB09070, 0xC0A080.
        for (int i = 0; i < 3; ++i)
            rockImages_[i] =
                &program_.AddImage("rock" + std::to_string(i), DiscPicture(RockSizes[i], 0xA08060 + 0x101010 * i));
        TPictureCollectionItem& shipImage = program_.AddImage("ship", ShipPicture(24, 20, 0x60C0FF));
        shotImage_ = &program_.AddImage("shot", BarPicture(2, 8, 0xFFFF40));

        TSpriteEngine& engine = program_.Engine();
        ship_ = NewSprite<TShip>(&engine, shipImage, score_);
        ship_->X = (640 - ship_->Width) / 2;
        ship_->Y = 480 - ship_->Height - 8;
        // Five of the largest rocks start at x 40, 150, 260, 370 and 480, at heights 30 and 50 in
        // turn. Sideways speed lies in [-1, 1) and downward speed in [1, 2).
        for (int i = 0; i < 5; ++i)
            AddRock(0, 40 + 110 * i, 30 + 20 * (i % 2), 2 * random_.Next() - 1, 1 + random_.Next());

        // The callback holds this, so the object must stay at its address while the program can
        // call it.
        program_.OnFrame = [this](TSpriteProgram&, int64_t frame) { Frame(frame); };
    }

    TScore Play(int64_t frames)
    {
        // Set before Run, because Frame compares against it during the run.
        frameLimit_ = frames;
        program_.Run();
        score_.Rocks = rocks_;
        return score_;
    }
    int SpritesLeft() const { return program_.Engine().SpriteCount(); }
    int64_t Frames() const { return program_.Frames(); }

private:
    // The one place where rocks_ grows; Frame lowers it once for each recorded hit.
    void AddRock(int size, double x, double y, double vx, double vy)
    {
        NewSprite<TRock>(&program_.Engine(), *rockImages_[size], size, x, y, vx, vy);
        ++rocks_;
    }

    // After the frame's walks: split the rocks hit, steer and fire for the next frame.
    void Frame(int64_t frame)
    {
        // A split changes the count by one less and two more. Clearing one of the largest rocks
        // takes 1 + 2 + 4 = 7 hits, so the five at the start take 35.
        for (const THitRock& rock : hitRocks_) {
            --rocks_;
            // Sizes run from 0 to 2: a rock of size 2 would give 3, so it leaves no pieces.
            if (rock.Size + 1 < 3) {
                const int size = rock.Size + 1;
                const double x = rock.X + rock.Width / 4;
                // The absolute value and the extra 0.5 send the pieces apart whichever way the
                // rock was going: a Vx of -0.3 gives -0.8 and 0.8, and a Vx of 0 still gives -0.5
                // and 0.5.
                AddRock(size, x, rock.Y, -std::abs(rock.Vx) - 0.5, rock.Vy);
                AddRock(size, x + rock.Width / 2, rock.Y, std::abs(rock.Vx) + 0.5, rock.Vy);
            }
        }
        // Without this the same rocks would be split again in the next frame.
        hitRocks_.clear();

        bool fire = false;
        if (autopilot_) {
            const TRock* target = LowestRock();
            const double centre = ship_->X + ship_->Width / 2;
            const double aim = target ? target->X + target->Width / 2 : centre;
            // The band of 2 pixels on either side stops the ship, which moves 4 at a time, from
            // swinging about its target: 3 pixels off, one step leaves it 1 pixel past and at
            // rest.
            ship_->Steer = aim < centre - 2 ? -1 : aim > centre + 2 ? 1 : 0;
            fire = target != nullptr;
        } else {
            const InputStates& states = program_.Input().CurrentStates();
            // Left wins when both directions are held.
            ship_->Steer = states.Contains(StateLeft) ? -1 : states.Contains(StateRight) ? 1 : 0;
            fire = states.Contains(StateButton1);
        }
        if (fire && frame - lastShot_ >= FramesBetweenShots && Shots() < MaxShots) {
            TShot* shot = NewSprite<TShot>(&program_.Engine(), *shotImage_, score_, hitRocks_);
            shot->X = ship_->X + ship_->Width / 2 - 1;
            // The shot's bottom edge starts on the ship's top edge, 444 + 8 = 452, so the two do
            // not overlap; the ship takes a collision count above zero as a loss.
            shot->Y = ship_->Y - shot->Height;
            lastShot_ = frame;
        }

        // Decided after the walks, so "won" replaces a "lost" set in the same frame.
        if (rocks_ == 0)
            score_.Ending = "won";
        // Compared by content, since equal string literals need not share an address.
        if (rocks_ == 0 || std::strcmp(score_.Ending, "lost") == 0 || frame == frameLimit_)
            program_.Close();
    }

    int Shots() const
    {
        int shots = 0;
        for (TSprite* sprite : *program_.Engine().Children())
            shots += dynamic_cast<TShot*>(sprite) != nullptr;
        return shots;
    }

    // The lowest on the screen has the largest Y; on a tie the earlier child is kept. Killed rocks
    // can still be among the children and are passed over. Null when no rock is left.
    const TRock* LowestRock() const
    {
        const TRock* lowest = nullptr;
        for (TSprite* sprite : *program_.Engine().Children())
            if (auto* rock = dynamic_cast<TRock*>(sprite); rock && !rock->Killed())
                if (!lowest || rock->Y > lowest->Y)
                    lowest = rock;
        return lowest;
    }

    TSpriteProgram program_;
    bool autopilot_;
    TPictureCollectionItem* rockImages_[3] = {};
    TPictureCollectionItem* shotImage_ = nullptr;
    TShip* ship_ = nullptr;
    TScore score_;
    TRandom random_;
    std::vector<THitRock> hitRocks_;
    int rocks_ = 0;
    // One full gap in the past, so that even frame 0 may fire.
    int64_t lastShot_ = -FramesBetweenShots;
    int64_t frameLimit_ = 0;
};

std::unique_ptr<TBackend> HeadlessBackend()
{
    auto backend = std::make_unique<THeadlessBackend>();
    backend->HeadlessWindows().AdvanceClockOnWait = true;  // frames as fast as they run
    return backend;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        const long frames = std::strtol(argv[2], nullptr, 10);
        TAsteroids game(HeadlessBackend(), true);
        const TScore score = game.Play(frames);
        // The cast matches %lld, because int64_t is plain long on some platforms.
        std::printf("frames %lld, hits %d, rocks %d, sprites %d, %s\n", static_cast<long long>(game.Frames()),
                    score.Hits, score.Rocks, game.SpritesLeft(), score.Ending);
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: asteroids [--frames N]\n");
        return 2;
    }
    TAsteroids game(std::make_unique<TSdlBackend>(), false);
    game.Play(0);
    return 0;
}
