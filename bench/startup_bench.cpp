// Start-up inside the process: the stored description read, the pictures decoded, the
// window shown, the surfaces made and the first frame presented. The whole process (with
// the loading of the shared libraries) is measured with hyperfine; see docs/performance.md.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "sim/sim_game.h"

namespace {

void StartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        const double start = ThreadSeconds();
        {
            TSimGame game;
            game.Turn({});
            benchmark::DoNotOptimize(game.Frames());
            state.SetIterationTime(ThreadSeconds() - start);
        }
    }
}

BENCHMARK(StartToFirstFrame)->Name("Startup/FirstFrame")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
