// Frames of a full board scene (every cell filled, the tray dealt): the
// headless step the tests and the autoplayer pay for, and the same frame drawn
// at 720x1280 by the game's renderer, timed to completion.
#include "board_common.h"

#include "engine/Renderer.h"

#include <benchmark/benchmark.h>

using namespace boardbench;

namespace {

GameScene* fullBoard(int side)
{
    GameScene* g = startBoard(side);
    const int n = GameScene::BOARD_SIZE;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) fill(g, a, b, (a + 2 * b) % 9);
    const int codes[3] = {100, 802, 303};
    g->createDPBlock(codes);
    for (int i = 0; i < 30; ++i) step();
    return g;
}

void BM_HeadlessFrame_FullBoard(benchmark::State& state)
{
    fullBoard(int(state.range(0)));
    for (auto _ : state) step();
}
BENCHMARK(BM_HeadlessFrame_FullBoard)->Arg(5)->Arg(6);

void BM_DrawnFrame_FullBoard(benchmark::State& state)
{
    setUpEngine();
    eng::DisplayOptions o;
    o.headless = true;
    if (!eng::Display::get()->open(o)) {
        state.SkipWithError("no display");
        return;
    }
    fullBoard(int(state.range(0)));
    eng::Display::get()->renderFrame();   // the first frame uploads the textures
    eng::Display::get()->finish();
    for (auto _ : state) {
        step();
        eng::Display::get()->renderFrame();
        eng::Display::get()->finish();
    }
    state.SetLabel(eng::Display::get()->rendererName());
    eng::Director::get()->reset();
    eng::Display::get()->close();
}
BENCHMARK(BM_DrawnFrame_FullBoard)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
