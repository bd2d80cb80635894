// Frames of a full board scene (every cell filled, the tray dealt): the
// headless step the tests and the autoplayer pay for, and the same frame drawn
// at 720x1280 by the game's renderer, timed to completion.
#include "board_common.h"

#include "engine/Event.h"
#include "engine/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace boardbench;

namespace {

void BM_HeadlessFrame_FullBoard(benchmark::State& state)
{
    fullBoard(int(state.range(0)));
    for (auto _ : state) step();
}
BENCHMARK(BM_HeadlessFrame_FullBoard)->Arg(5)->Arg(6);

bool openDisplay(benchmark::State& state)
{
    setUpEngine();
    eng::DisplayOptions o;
    o.headless = true;
    if (eng::Display::get()->open(o)) return true;
    state.SkipWithError("no display");
    return false;
}

// Draws frames until the state is done; reports the draw calls a frame takes.
void drawFrames(benchmark::State& state, bool stepScene, const std::string& shotName)
{
    eng::Display::get()->renderFrame();   // the first frame uploads the textures
    eng::Display::get()->finish();
    for (auto _ : state) {
        if (stepScene) step();
        eng::Display::get()->renderFrame();
        eng::Display::get()->finish();
    }
    state.counters["batches"] = eng::Display::get()->lastFrameBatches();
    state.SetLabel(eng::Display::get()->rendererName());
    // TESS_BENCH_SHOTS=DIR keeps a picture of each case's frame, to look at.
    if (const char* dir = std::getenv("TESS_BENCH_SHOTS"))
        eng::Display::get()->screenshot(std::string(dir) + "/" + shotName + ".png");
}

void closeDisplay()
{
    eng::Director::get()->reset();
    eng::Display::get()->close();
}

void BM_DrawnFrame_FullBoard(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    fullBoard(int(state.range(0)));
    drawFrames(state, true, "full-board-" + std::to_string(state.range(0)));
    closeDisplay();
}
BENCHMARK(BM_DrawnFrame_FullBoard)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame a player sees most: the side-5 board with a drag (board_common.h).
void BM_DrawnFrame_FullBoardDrag(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    if (!fullBoardDrag(5)) {
        state.SkipWithError("the piece does not fit");
        closeDisplay();
        return;
    }
    drawFrames(state, false, "full-board-drag");
    endDrag();
    closeDisplay();
}
BENCHMARK(BM_DrawnFrame_FullBoardDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame just after a three-line clear (25 cells): the cells shrinking
// away and, with the clear's feedback, its burst of particles, the floating
// score and the callout, drawn as they stand two frames after the drop.
void BM_DrawnFrame_ThreeLineClear(benchmark::State& state)
{
    if (!openDisplay(state)) return;
    GameScene* g = startBoard(5);
    for (int i = 0; i < 30; ++i) step();
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if ((a == 4 || b == 4 || a + b == 8) && !(a == 4 && b == 4)) fill(g, a, b, (a + 2 * b) % 9);
    g->getTray(0)->createBlock(0, false);
    g->settleMove(g->setDropBlock(g->getTray(0), {4, 4}));
    step();
    step();
    drawFrames(state, false, "three-line-clear");
    closeDisplay();
}
BENCHMARK(BM_DrawnFrame_ThreeLineClear)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
