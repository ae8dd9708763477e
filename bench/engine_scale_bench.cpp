// The engine at scale, on the game's window and pictures (headless):
//   Engine/World/N       a world that grows with N at the game's density (about 6,000 px² a
//                        sprite), every sprite an enemy-sized image sprite bouncing in it,
//                        every twentieth a shot that tests itself against the tree each
//                        frame; the frame is the game's (Move with the walks, FreeKilled, the
//                        clear and Draw of what the surface shows); ms and hits per frame.
//   Engine/Bunnymark/N   N sprites bouncing over the surface, all drawn: the engine's frame
//                        (Move, clear, Draw) and the floor's (memset and SDL's run-length
//                        copies of the same scene) in one run, as sprites at 100 frames a
//                        second.
//   Engine/BuildFree/N   N sprites made by NewSprite and freed, against new and delete of as
//                        many plain objects of the same size; and freed in random order through
//                        Kill and FreeKilled.
//   Engine/Move/N        Move over N sprites that each move (no walks), per sprite, against a
//                        plain loop making the same arithmetic.
//   Engine/NewVsNewSprite/N  the collision walks of one tree made with a plain `new` and of
//                        the same tree made by NewSprite, in one run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/form1.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// An enemy-sized image sprite bouncing inside a world of `WorldWidth` x `WorldHeight`;
// a checking one tests itself against the tree after its step and counts its hits.
class TWorldSprite : public TImageSprite {
public:
    explicit TWorldSprite(TSprite* parent) : TImageSprite(parent) {}
    void StepMove(int32_t step) override
    {
        TImageSprite::StepMove(step);
        double x = X + Vx;
        double y = Y + Vy;
        if (x < 0 || x > WorldWidth - Width) {
            Vx = -Vx;
            x = X + Vx;
        }
        if (y < 0 || y > WorldHeight - Height) {
            Vy = -Vy;
            y = Y + Vy;
        }
        X = x;
        Y = y;
        if (Checks)
            *Hits += CheckCollisions();
    }

    double Vx = 0;
    double Vy = 0;
    double WorldWidth = 0;
    double WorldHeight = 0;
    bool Checks = false;
    int64_t* Hits = nullptr;
};

// N bouncing sprites under `engine` in a world of `area` pixels² a sprite (0: the surface
// itself is the world), one in `checkEvery` a collision source (0: none), made with a plain
// `new` or by NewSprite.
std::vector<TWorldSprite*> Populate(TSpriteEngine& engine, TPictureCollectionItem& item, const TDirectDrawSurface& surface,
                                    int count, double area, int checkEvery, bool plainNew, int64_t* hits)
{
    double width = surface.Width();
    double height = surface.Height();
    if (area > 0) {
        const double scale = std::sqrt(count * area / (width * height));
        width *= scale;
        height *= scale;
    }
    std::vector<TWorldSprite*> sprites;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < count; ++i) {
        TWorldSprite* s = plainNew ? new TWorldSprite(&engine) : NewSprite<TWorldSprite>(&engine);
        s->ImageItem = &item;
        s->Width = item.Width();
        s->Height = item.Height();
        s->WorldWidth = width;
        s->WorldHeight = height;
        s->X = std::trunc(unit(random) * (width - item.Width()));
        s->Y = std::trunc(unit(random) * (height - item.Height()));
        s->Vx = (unit(random) < 0.5 ? -1 : 1) * (1 + std::trunc(unit(random) * 4));
        s->Vy = (unit(random) < 0.5 ? -1 : 1) * (1 + std::trunc(unit(random) * 4));
        s->Checks = checkEvery > 0 && i % checkEvery == 0;
        s->Hits = hits;
        sprites.push_back(s);
    }
    return sprites;
}

// The game's window with its own sprites replaced by N bouncing sprites.
class TWorld {
public:
    TWorld(int count, double area, int checkEvery) : game_(TBenchPresentation::Window32, TBenchScene::Start)
    {
        Engine().FreeChildren();
        sprites_ = Populate(Engine(), Item(), Surface(), count, area, checkEvery, false, &hits_);
    }

    TSpriteEngine& Engine() { return game_.Game().Form().DXSpriteEngine1->Engine(); }
    TDirectDrawSurface& Surface() { return game_.Surface(); }
    TPictureCollectionItem& Item() { return game_.Game().Form().DXImageList1->Items().Find("vaisseau"); }
    int64_t& Hits() { return hits_; }
    const std::vector<TWorldSprite*>& Sprites() const { return sprites_; }

    // The game's frame without its input and presentation.
    void Frame()
    {
        TSpriteEngine& engine = Engine();
        engine.Move(16);
        engine.FreeKilled();
        Surface().Fill(0);
        engine.Draw();
    }

private:
    TBenchGame game_;
    std::vector<TWorldSprite*> sprites_;
    int64_t hits_ = 0;
};

// The game's density: 51 sprites on 688 x 453.
constexpr double kGameArea = 688.0 * 453.0 / 51.0;

void World(benchmark::State& state)
{
    TWorld world(static_cast<int>(state.range(0)), kGameArea, 20);
    world.Frame();  // the copy and its grid made once
    world.Hits() = 0;
    double time = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double start = Seconds();
        world.Frame();
        const double took = Seconds() - start;
        time += took;
        ++frames;
        state.SetIterationTime(took);
    }
    state.counters["ms_per_frame"] = time / static_cast<double>(frames) * 1e3;
    state.counters["hits_per_frame"] = static_cast<double>(world.Hits()) / static_cast<double>(frames);
}

void Bunnymark(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TWorld world(count, 0, 0);
    world.Frame();
    TFloorFrame floor(world.Surface(), BlitsOf(world.Engine(), world.Surface()), true, TFloorFrame::TClear::Memset);
    constexpr int block = 4;
    double engineTime = 0;
    double floorTime = 0;
    for (auto _ : state) {
        double start = Seconds();
        for (int i = 0; i < block; ++i)
            world.Frame();
        const double engine = Seconds() - start;
        start = Seconds();
        for (int i = 0; i < block; ++i) {
            floor.Frame();
            benchmark::ClobberMemory();
        }
        floorTime += Seconds() - start;
        engineTime += engine;
        state.SetIterationTime(engine / block);
    }
    const double frames = static_cast<double>(state.iterations()) * block;
    const double engineFrame = engineTime / frames;
    const double floorFrame = floorTime / frames;
    // Both grow linearly with the sprites: what fits in 10 ms.
    state.counters["engine_at_100fps"] = count * 0.010 / engineFrame;
    state.counters["floor_at_100fps"] = count * 0.010 / floorFrame;
    state.counters["ratio"] = floorFrame / engineFrame;
    state.counters["engine_ms"] = engineFrame * 1e3;
    state.counters["floor_ms"] = floorFrame * 1e3;
}

// A plain object as large as the sprites made below.
struct TPlainObject {
    virtual ~TPlainObject() = default;
    char Bytes[sizeof(TWorldSprite) - sizeof(void*)] = {};
};

void BuildFree(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TBenchGame game(TBenchPresentation::Window32, TBenchScene::Start);
    double build = 0;
    double freeAll = 0;
    double freeKilled = 0;
    double plain = 0;
    std::vector<TPlainObject*> objects(static_cast<size_t>(count));
    std::mt19937 random(3);
    for (auto _ : state) {
        double start = Seconds();
        for (TPlainObject*& object : objects)
            object = new TPlainObject;
        benchmark::ClobberMemory();
        for (TPlainObject* object : objects)
            delete object;
        plain += Seconds() - start;

        // Freed at once, as the engine's destruction and FreeChildren do.
        auto engine = std::make_unique<TSpriteEngine>(nullptr);
        const double buildStart = Seconds();
        start = buildStart;
        for (int i = 0; i < count; ++i) {
            auto* s = NewSprite<TWorldSprite>(engine.get());
            s->X = i % 1000;
            s->Y = i / 1000;
            s->Width = 37;
            s->Height = 25;
        }
        benchmark::DoNotOptimize(engine->DrawOrder());
        const double built = Seconds();
        engine.reset();
        freeAll += Seconds() - built;
        build += built - start;

        // Killed in random order and freed by FreeKilled.
        engine = std::make_unique<TSpriteEngine>(nullptr);
        for (int i = 0; i < count; ++i)
            NewSprite<TWorldSprite>(engine.get());
        std::vector<TSprite*> order(engine->Children()->begin(), engine->Children()->end());
        std::shuffle(order.begin(), order.end(), random);
        start = Seconds();
        for (TSprite* s : order)
            s->Kill();
        engine->FreeKilled();
        freeKilled += Seconds() - start;
        state.SetIterationTime(built - buildStart);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n * 1e3;
    state.counters["free_ms"] = freeAll / n * 1e3;
    state.counters["kill_freekilled_ms"] = freeKilled / n * 1e3;
    state.counters["plain_new_delete_ms"] = plain / n * 1e3;
    state.counters["ratio"] = (build + freeAll) / plain;
}

// The same arithmetic as TWorldSprite's step, on plain doubles.
struct TPlainMover {
    double X, Y, Vx, Vy, Width, Height, WorldWidth, WorldHeight;
};

#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noinline, optimize("no-tree-vectorize")))
#else
__attribute__((noinline))
#endif
void PlainMove(std::vector<TPlainMover>& movers)
{
    for (TPlainMover& m : movers) {
        double x = m.X + m.Vx;
        double y = m.Y + m.Vy;
        if (x < 0 || x > m.WorldWidth - m.Width) {
            m.Vx = -m.Vx;
            x = m.X + m.Vx;
        }
        if (y < 0 || y > m.WorldHeight - m.Height) {
            m.Vy = -m.Vy;
            y = m.Y + m.Vy;
        }
        m.X = x;
        m.Y = y;
    }
}

void Move(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TWorld world(count, kGameArea, 0);
    std::vector<TPlainMover> movers;
    for (const TWorldSprite* s : world.Sprites())
        movers.push_back(
            TPlainMover{s->X, s->Y, s->Vx, s->Vy, double(s->Width), double(s->Height), s->WorldWidth, s->WorldHeight});
    TSpriteEngine& engine = world.Engine();
    TWorldSprite& probe = *world.Sprites().front();
    engine.Move(16);
    double moveTime = 0;
    double plainTime = 0;
    for (auto _ : state) {
        // A walk (not timed) reads the copy again, so that every move reports anew.
        probe.CheckCollisions();
        double start = Seconds();
        engine.Move(16);
        const double moved = Seconds() - start;
        start = Seconds();
        PlainMove(movers);
        benchmark::ClobberMemory();
        plainTime += Seconds() - start;
        moveTime += moved;
        state.SetIterationTime(moved);
    }
    const double n = static_cast<double>(state.iterations()) * count;
    state.counters["ns_per_sprite"] = moveTime / n * 1e9;
    state.counters["plain_ns_per_sprite"] = plainTime / n * 1e9;
}

void NewVsNewSprite(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TWorld world(0, kGameArea, 0);  // the pictures and the surface
    TSpriteEngine made(nullptr);
    TSpriteEngine plain(nullptr);
    int64_t hits = 0;
    const std::vector<TWorldSprite*> madeSprites =
        Populate(made, world.Item(), world.Surface(), count, kGameArea, 0, false, &hits);
    const std::vector<TWorldSprite*> plainSprites =
        Populate(plain, world.Item(), world.Surface(), count, kGameArea, 0, true, &hits);
    // A Move proves the sprites made with new complete; the walks below move nothing.
    made.Move(0);
    plain.Move(0);
    auto walks = [](const std::vector<TWorldSprite*>& sprites) {
        int64_t found = 0;
        for (size_t i = 0; i < sprites.size(); i += 20)
            found += sprites[i]->CheckCollisions();
        return found;
    };
    double madeTime = 0;
    double plainTime = 0;
    int64_t madeHits = 0;
    int64_t plainHits = 0;
    for (auto _ : state) {
        double start = Seconds();
        madeHits += walks(madeSprites);
        const double madeWalks = Seconds() - start;
        start = Seconds();
        plainHits += walks(plainSprites);
        plainTime += Seconds() - start;
        madeTime += madeWalks;
        state.SetIterationTime(madeWalks);
    }
    if (madeHits != plainHits)
        state.SkipWithError("the two trees gave different hits");
    const double walksDone = static_cast<double>(state.iterations()) * static_cast<double>((count + 19) / 20);
    state.counters["newsprite_ns_per_walk"] = madeTime / walksDone * 1e9;
    state.counters["new_ns_per_walk"] = plainTime / walksDone * 1e9;
    state.counters["ratio"] = plainTime / madeTime;
}

const bool engineBenchmarksRegistered = [] {
    for (const int count : {1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 300000, 500000})
        benchmark::RegisterBenchmark("Engine/World", World)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(std::max(10, 2000000 / count));
    for (const int count : {10000, 50000})
        benchmark::RegisterBenchmark("Engine/Bunnymark", Bunnymark)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    benchmark::RegisterBenchmark("Engine/BuildFree", BuildFree)
        ->Arg(200000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    for (const int count : {10000, 100000})
        benchmark::RegisterBenchmark("Engine/Move", Move)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(2000000 / count);
    for (const int count : {200, 1000, 4000})
        benchmark::RegisterBenchmark("Engine/NewVsNewSprite", NewVsNewSprite)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
