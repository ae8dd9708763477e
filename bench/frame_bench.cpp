// The whole game frame on the headless backend and each of its steps, in the 32-bit
// window and the 8-bit full screen, at the start of a game and with three shots in
// flight; and the floor: the same clear and keyed copies in a plain SDL loop.
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "game/form1.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/dx_sprite_engine.h"

namespace {

struct TCase {
    const char* Name;
    TBenchPresentation Presentation;
    TBenchScene Scene;
};

constexpr TCase kCases[] = {
    {"Window32/Start", TBenchPresentation::Window32, TBenchScene::Start},
    {"Window32/ThreeShots", TBenchPresentation::Window32, TBenchScene::ThreeShots},
    {"FullScreen8/Start", TBenchPresentation::FullScreen8, TBenchScene::Start},
    {"FullScreen8/ThreeShots", TBenchPresentation::FullScreen8, TBenchScene::ThreeShots},
};

// Each iteration puts the scene back (not timed) and then runs `timed` for as many frames
// as the scene allows; the iteration's time is the mean of those frames.
void RunFrames(benchmark::State& state, TBenchGame& game, const std::function<void()>& timed)
{
    constexpr int frames = TBenchGame::kFramesPerRestore;
    for (auto _ : state) {
        game.Restore();
        const double start = Seconds();
        for (int i = 0; i < frames; ++i)
            timed();
        state.SetIterationTime((Seconds() - start) / frames);
    }
    if (!game.SceneIntact())
        state.SkipWithError("the scene changed while measuring (a sprite was hit, added or freed)");
}

// The game's frame and the floor of the same scene, measured apart in each round: a run
// of frames (the scene put back every few frames, not timed), then a run of floors. Each
// side pays once per run for the caches the other filled, instead of at every frame.
void FrameAndFloor(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    game.Restore();
    TFloorFrame floor(game.Surface(), game.Blits(), true, TFloorFrame::TClear::Memset);
    constexpr int frames = TBenchGame::kFramesPerRestore;
    constexpr int runs = 16;  // of `frames` frames each, per round
    double frameTime = 0;
    double floorTime = 0;
    // The same rounds in this thread's CPU time, read once per side and round (the puts
    // back included, a few hundred nanoseconds a round): on a loaded machine the wall
    // clock also counts the time other processes had the core.
    double frameCpu = 0;
    double floorCpu = 0;
    for (auto _ : state) {
        double frame = 0;
        const double cpuStart = ThreadSeconds();
        for (int run = 0; run < runs; ++run) {
            game.Restore();
            const double start = Seconds();
            for (int i = 0; i < frames; ++i)
                game.Frame();
            frame += Seconds() - start;
        }
        const double cpuMiddle = ThreadSeconds();
        const double start = Seconds();
        for (int i = 0; i < runs * frames; ++i) {
            floor.Frame();
            benchmark::ClobberMemory();
        }
        floorTime += Seconds() - start;
        const double cpuEnd = ThreadSeconds();
        frameCpu += cpuMiddle - cpuStart;
        floorCpu += cpuEnd - cpuMiddle;
        frameTime += frame;
        state.SetIterationTime(frame / (runs * frames));
    }
    if (!game.SceneIntact())
        state.SkipWithError("the scene changed while measuring (a sprite was hit, added or freed)");
    const double n = static_cast<double>(state.iterations()) * runs * frames;
    state.counters["frame_us"] = frameTime / n * 1e6;
    state.counters["floor_us"] = floorTime / n * 1e6;
    state.counters["ratio"] = frameTime / floorTime;
    state.counters["cpu_ratio"] = frameCpu / floorCpu;
    state.SetLabel(game.Label());
}

// The floor alone, in its fastest form and as SDL does it by default.
void Floor(benchmark::State& state, TCase c, bool runLength, TFloorFrame::TClear clear)
{
    TBenchGame game(c.Presentation, c.Scene);
    game.Restore();
    TFloorFrame floor(game.Surface(), game.Blits(), runLength, clear);
    for (auto _ : state) {
        floor.Frame();
        benchmark::ClobberMemory();
    }
    state.SetLabel(game.Label());
}

// The steps of a frame one by one. Only Move changes the scene.
void StepInput(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    for (auto _ : state)
        game.Game().Form().DXInput1->Update();
}

void StepMove(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    TDXSpriteEngine& engine = *game.Game().Form().DXSpriteEngine1;
    RunFrames(state, game, [&] { engine.Move(16); });
}

void StepFreeKilled(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    TDXSpriteEngine& engine = *game.Game().Form().DXSpriteEngine1;
    for (auto _ : state)
        engine.FreeKilled();
}

void StepFill(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    TDirectDrawSurface& surface = game.Surface();
    for (auto _ : state) {
        surface.Fill(0);
        benchmark::ClobberMemory();
    }
}

void StepDraw(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    game.Restore();
    DrawAgainstFloor(state, game.Game().Form().DXSpriteEngine1->Engine(), game.Surface());
}

void StepFlip(benchmark::State& state, TCase c)
{
    TBenchGame game(c.Presentation, c.Scene);
    TDXDraw& dxdraw = *game.Game().Form().DXDraw1;
    for (auto _ : state)
        dxdraw.Flip();
}

const bool frameBenchmarksRegistered = [] {
    for (const TCase& c : kCases) {
        const std::string name = c.Name;
        benchmark::RegisterBenchmark(("Frame/" + name).c_str(), FrameAndFloor, c)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Floor/RleMemset/" + name).c_str(), Floor, c, true, TFloorFrame::TClear::Memset)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Floor/PlainSdl/" + name).c_str(), Floor, c, false, TFloorFrame::TClear::FillRect)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Step/InputUpdate/" + name).c_str(), StepInput, c);
        benchmark::RegisterBenchmark(("Step/Move/" + name).c_str(), StepMove, c)->UseManualTime();
        benchmark::RegisterBenchmark(("Step/FreeKilled/" + name).c_str(), StepFreeKilled, c);
        benchmark::RegisterBenchmark(("Step/Fill/" + name).c_str(), StepFill, c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Step/Draw/" + name).c_str(), StepDraw, c)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Step/Flip/" + name).c_str(), StepFlip, c)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
