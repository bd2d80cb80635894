// Whole endless games played by the autoplayer through the real board scene,
// headless, every animation at its real speed in virtual time: games per
// second on one core.
#include "board_common.h"

#include "platform/desktop/autoplay/Autoplay.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AutoplayGame(benchmark::State& state)
{
    boardbench::setUpEngine();
    uint32_t seed = 1;
    int64_t frames = 0, moves = 0;
    for (auto _ : state) {
        AutoplayGame game;
        std::string error;
        if (!autoplayGame(seed++, game, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        frames += game.frames;
        moves += game.moves;
    }
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/game"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["moves/game"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
    eng::Director::get()->reset();
}
BENCHMARK(BM_AutoplayGame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
