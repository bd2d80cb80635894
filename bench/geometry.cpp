// Canvas point to board cell, the step every drag move takes.
#include "board/GameScene.h"

#include <benchmark/benchmark.h>

namespace {

// Points spread over the board and its surroundings, so rounding takes every branch.
std::vector<eng::Vec2> samplePoints()
{
    std::vector<eng::Vec2> pts;
    for (int i = 0; i < 256; ++i)
        pts.push_back({20.0f + float((i * 37) % 680), 330.0f + float((i * 53) % 720)});
    return pts;
}

void BM_Pos2Index(benchmark::State& state)
{
    GameScene::setBoardMetrics(int(state.range(0)));
    const std::vector<eng::Vec2> pts = samplePoints();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameScene::pos2index(pts[i]));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_Pos2Index)->Arg(5)->Arg(6);

void BM_Index2PosRoundTrip(benchmark::State& state)
{
    GameScene::setBoardMetrics(5);
    for (auto _ : state) {
        for (int x = -4; x <= 4; ++x) {
            const int top = GameScene::getStartIndexY(x), cells = 9 - (x < 0 ? -x : x);
            for (int y = top; y > top - cells; --y)
                benchmark::DoNotOptimize(GameScene::pos2index(GameScene::index2pos({float(x), float(y), float(-x - y)})));
        }
    }
    state.SetItemsProcessed(state.iterations() * 61);
}
BENCHMARK(BM_Index2PosRoundTrip);

} // namespace

BENCHMARK_MAIN();
