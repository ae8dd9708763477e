// The sprite engine at scale: N enemy sprites in a grid over the game's surface under
// the root engine, moving like enemies, one in twenty testing itself against the tree.
// Move, the collision walks (reported per source-target pair) and Draw against the
// floor's keyed copies at the same N.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "platform/display/dxdraw.h"
#include "sprite/dx_sprite_engine.h"
#include "sprite/sprite_engine.h"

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
            auto* enemy = new TScaleEnemy(&engine);  // owned by the engine
            enemy->X = std::trunc((i % columns) * width / columns);
            enemy->Y = std::trunc((i / columns) * height / rows);
            enemy->Checks = checking && i % 20 == 0;
            if (i % 20 == 0)
                sources_.push_back(enemy);
        }
    }

    TSpriteEngine& Engine() { return game_.Game().Form().DXSpriteEngine1->Engine(); }
    TDirectDrawSurface& Surface() { return game_.Surface(); }
    const std::vector<TScaleEnemy*>& Sources() const { return sources_; }

private:
    TBenchGame game_;
    std::vector<TScaleEnemy*> sources_;
};

// Move(16) of the whole tree, with the N / 20 collision walks inside it.
void ScaleMove(benchmark::State& state)
{
    TScaleScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    TSpriteEngine& engine = scene.Engine();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        engine.Move(16);
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// The N / 20 collision walks alone, each over the whole tree.
void ScaleCollisions(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TScaleScene scene(count, false);
    double total = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (TScaleEnemy* source : scene.Sources())
            hits += source->CheckCollisions();
        const double spent = ThreadSeconds() - start;
        total += spent;
        state.SetIterationTime(spent);
    }
    const double pairs =
        static_cast<double>(scene.Sources().size()) * (count - 1) * static_cast<double>(state.iterations());
    state.counters["ns_per_pair"] = total / pairs * 1e9;
    state.counters["hits_per_walk"] = static_cast<double>(hits) / static_cast<double>(scene.Sources().size()) /
                                      static_cast<double>(state.iterations());
}

void ScaleDraw(benchmark::State& state)
{
    TScaleScene scene(static_cast<int>(state.range(0)), false);
    DrawAgainstFloor(state, scene.Engine(), scene.Surface());
}

const bool registered = [] {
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
    }
    return true;
}();

}  // namespace
