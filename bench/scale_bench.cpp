// The sprite engine at scale: N enemy sprites in a grid over the game's surface under
// the root engine, moving like enemies, one in twenty testing itself against the tree.
// Move, the collision walks (reported per source-target pair, against a plain loop over
// the same rectangles), Draw against the floor's keyed copies, and the whole frame
// against the floor's frame, at the same N.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// An enemy that, when asked to, tests itself against the tree after its step.
class TScaleEnemy : public TMechantSprite {
public:
    explicit TScaleEnemy(TSprite* parent) : TMechantSprite(parent) {}
    void StepMove(int32_t step) override
    {
        TMechantSprite::StepMove(step);
        if (Checks)
            CheckCollisions();
    }
    bool Checks = false;
};

// The game's window with its own sprites replaced by N enemies spread evenly over the
// surface (all of them drawn), every twentieth one a collision source.
class TScaleScene {
public:
    explicit TScaleScene(int count, bool checking) : game_(TBenchPresentation::Window32, TBenchScene::Start)
    {
        TSpriteEngine& engine = Engine();
        engine.FreeChildren();
        const TDirectDrawSurface& surface = game_.Surface();
        const double width = surface.Width() - 37;
        const double height = surface.Height() - 25;
        const int columns = static_cast<int>(std::ceil(std::sqrt(count * width / height)));
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            auto* enemy = NewSprite<TScaleEnemy>(&engine);  // owned by the engine
            enemy->X = std::trunc((i % columns) * width / columns);
            enemy->Y = std::trunc((i / columns) * height / rows);
            enemy->Checks = checking && i % 20 == 0;
            if (i % 20 == 0) {
                sources_.push_back(enemy);
                sourceIndices_.push_back(i);
            }
            saved_.push_back(TSaved{enemy, enemy->X, enemy->Y, enemy->Direction});
        }
    }

    // Puts every enemy back where it started.
    void Restore()
    {
        for (const TSaved& s : saved_) {
            s.Enemy->X = s.X;
            s.Enemy->Y = s.Y;
            s.Enemy->Direction = s.Direction;
        }
    }

    TSpriteEngine& Engine() { return game_.Game().Form().DXSpriteEngine1->Engine(); }
    TDirectDrawSurface& Surface() { return game_.Surface(); }
    const std::vector<TScaleEnemy*>& Sources() const { return sources_; }
    // The sources' places among the engine's children.
    const std::vector<int>& SourceIndices() const { return sourceIndices_; }
    std::vector<TPlacedBlit> Blits() { return game_.Blits(); }

private:
    struct TSaved {
        TScaleEnemy* Enemy;
        double X, Y;
        int32_t Direction;
    };
    TBenchGame game_;
    std::vector<TScaleEnemy*> sources_;
    std::vector<int> sourceIndices_;
    std::vector<TSaved> saved_;
};

// The plain loop the walks are measured against: the same rectangles in one array, each
// source against every other rectangle, the overlaps counted. Kept scalar, as at -O2 (a
// vectorised loop is some 5 times faster still).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noinline, optimize("no-tree-vectorize")))
#else
__attribute__((noinline))
#endif
int64_t
PlainLoop(const TRect* rects, int count, const int* sources, int sourceCount)
{
    int64_t hits = 0;
    for (int s = 0; s < sourceCount; ++s) {
        const int self = sources[s];
        const TRect source = rects[self];
        for (int i = 0; i < count; ++i)
            if (i != self && RectsOverlap(rects[i], source))
                ++hits;
    }
    return hits;
}

// Move(16) of the whole tree, with the N / 20 collision walks inside it.
void ScaleMove(benchmark::State& state)
{
    TScaleScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    TSpriteEngine& engine = scene.Engine();
    for (auto _ : state) {
        const double start = Seconds();
        engine.Move(16);
        state.SetIterationTime(Seconds() - start);
    }
}

// The N / 20 collision walks alone, each over the whole tree, then the plain loop over the
// same rectangles; counters per source-target pair and their ratio.
void ScaleCollisions(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TScaleScene scene(count, false);
    std::vector<TRect> rects;
    for (TSprite* sprite : *scene.Engine().Children()) {
        rects.push_back(TRect{});
        sprite->GetBounds(rects.back());
    }
    const std::vector<int>& sources = scene.SourceIndices();
    double walkTime = 0;
    double loopTime = 0;
    double walkCpu = 0;  // the same in this thread's CPU time, read once per side and round
    double loopCpu = 0;
    int64_t hits = 0;
    int64_t plainHits = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadSeconds();
        const double start = Seconds();
        for (TScaleEnemy* source : scene.Sources())
            hits += source->CheckCollisions();
        const double middle = Seconds();
        const double cpuMiddle = ThreadSeconds();
        plainHits += PlainLoop(rects.data(), count, sources.data(), static_cast<int>(sources.size()));
        const double end = Seconds();
        loopCpu += ThreadSeconds() - cpuMiddle;
        walkCpu += cpuMiddle - cpuStart;
        walkTime += middle - start;
        loopTime += end - middle;
        state.SetIterationTime(middle - start);
    }
    if (hits != plainHits)
        state.SkipWithError("the walks and the plain loop found different hits");
    const double pairs =
        static_cast<double>(scene.Sources().size()) * (count - 1) * static_cast<double>(state.iterations());
    state.counters["ns_per_pair"] = walkTime / pairs * 1e9;
    state.counters["plain_ns_per_pair"] = loopTime / pairs * 1e9;
    state.counters["ratio"] = walkTime / loopTime;
    state.counters["cpu_ns_per_pair"] = walkCpu / pairs * 1e9;
    state.counters["cpu_ratio"] = walkCpu / loopCpu;
    state.counters["hits_per_walk"] = static_cast<double>(hits) / static_cast<double>(scene.Sources().size()) /
                                      static_cast<double>(state.iterations());
}

// The whole frame at scale, Move(16) with the walks, Fill(0) and Draw, then the floor's
// frame (memset clear and keyed copies of the same scene), each a run timed as a whole.
void ScaleFrame(benchmark::State& state)
{
    TScaleScene scene(static_cast<int>(state.range(0)), true);
    TSpriteEngine& engine = scene.Engine();
    TDirectDrawSurface& surface = scene.Surface();
    TFloorFrame floor(surface, scene.Blits(), true, TFloorFrame::TClear::Memset);
    constexpr int frames = 4;  // then the scene is put back
    double frameTime = 0;
    double floorTime = 0;
    double frameCpu = 0;  // the same in this thread's CPU time
    double floorCpu = 0;
    for (auto _ : state) {
        scene.Restore();
        const double cpuStart = ThreadSeconds();
        const double start = Seconds();
        for (int i = 0; i < frames; ++i) {
            engine.Move(16);
            surface.Fill(0);
            engine.Draw();
        }
        const double middle = Seconds();
        const double cpuMiddle = ThreadSeconds();
        for (int i = 0; i < frames; ++i) {
            floor.Frame();
            benchmark::ClobberMemory();
        }
        const double end = Seconds();
        floorCpu += ThreadSeconds() - cpuMiddle;
        frameCpu += cpuMiddle - cpuStart;
        frameTime += middle - start;
        floorTime += end - middle;
        state.SetIterationTime((middle - start) / frames);
    }
    const double n = static_cast<double>(state.iterations()) * frames;
    state.counters["frame_us"] = frameTime / n * 1e6;
    state.counters["floor_us"] = floorTime / n * 1e6;
    state.counters["ratio"] = frameTime / floorTime;
    state.counters["cpu_ratio"] = frameCpu / floorCpu;
}

void ScaleDraw(benchmark::State& state)
{
    TScaleScene scene(static_cast<int>(state.range(0)), false);
    DrawAgainstFloor(state, scene.Engine(), scene.Surface());
}

const bool scaleBenchmarksRegistered = [] {
    for (const int count : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("Scale/Move/NoWalks", ScaleMove)
            ->Args({count, 0})
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        auto* collisions = benchmark::RegisterBenchmark("Scale/CollisionWalks", ScaleCollisions)
                               ->Arg(count)
                               ->UseManualTime()
                               ->Unit(benchmark::kMillisecond);
        auto* move = benchmark::RegisterBenchmark("Scale/Move/WithWalks", ScaleMove)
                         ->Args({count, 1})
                         ->UseManualTime()
                         ->Unit(benchmark::kMillisecond);
        if (count == 100000) {
            // Half a billion pairs a frame: a few frames say enough.
            collisions->Iterations(3);
            move->Iterations(3);
        }
        benchmark::RegisterBenchmark("Scale/Draw", ScaleDraw)
            ->Arg(count)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        auto* frame = benchmark::RegisterBenchmark("Scale/Frame", ScaleFrame)
                          ->Arg(count)
                          ->UseManualTime()
                          ->Unit(benchmark::kMicrosecond);
        if (count == 100000)
            frame->Iterations(3);
    }
    return true;
}();

}  // namespace
