// Frames of the stage picker while a fling carries the list through all 500
// stages and back (renumbering the 32 tiles on every row it passes), headless
// and drawn at 720x1280. The counters give the nodes alive at the start and
// the end of the run and the most seen in between: scrolling makes none.
#include "board_common.h"

#include "app/Scenes.h"
#include "engine/Event.h"
#include "engine/Renderer.h"
#include "menus/StageSelectScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace boardbench;

namespace {

int nodesAlive()
{
    int n = 0;
    std::function<void(eng::Node*)> walk = [&](eng::Node* node) {
        ++n;
        for (eng::Node* c : node->getChildren()) walk(c);
    };
    if (eng::Scene* s = eng::Director::get()->getRunningScene()) walk(s);
    return n;
}

StageSelectScene* openPicker()
{
    setUpEngine();
    registerScenes();
    eng::Director* d = eng::Director::get();
    d->reset();
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    d->runWithScene(StageSelectScene::createScene());
    step();
    StageSelectScene* s = nullptr;
    for (eng::Node* c : d->getRunningScene()->getChildren())
        if ((s = dynamic_cast<StageSelectScene*>(c))) break;
    return s;
}

// A flick of `dy` points in one move step between two tiles.
void flick(float dy)
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchBegan({195, 500});
    ev->touchMoved({195, 500 + dy});
    ev->touchEnded({195, 500 + dy});
}

// Keeps the list moving: once it rests at one end, a flick sends it to the other.
void keepFlinging(StageSelectScene* s, int& direction)
{
    if (s->getVelocity() != 0 || s->isSpringLow() || s->isSpringHigh()) return;
    direction = s->getTopRow() == 0 ? 1 : -1;
    flick(5000.0f * float(direction));
}

void run(benchmark::State& state, bool drawn)
{
    StageSelectScene* s = openPicker();
    if (!s) {
        state.SkipWithError("no stage picker");
        return;
    }
    if (drawn) {
        eng::Display::get()->renderFrame();   // the first frame uploads the textures
        eng::Display::get()->finish();
    }
    const int before = nodesAlive();
    int most = before, direction = 1, rows = 0, lastTop = s->getTopRow();
    for (auto _ : state) {
        keepFlinging(s, direction);
        step();
        if (drawn) {
            eng::Display::get()->renderFrame();
            eng::Display::get()->finish();
        }
        rows += std::abs(s->getTopRow() - lastTop);
        lastTop = s->getTopRow();
        if ((state.iterations() & 63) == 0) most = std::max(most, nodesAlive());
    }
    state.counters["nodes_start"] = before;
    state.counters["nodes_end"] = nodesAlive();
    state.counters["nodes_most"] = most;
    state.counters["rows_a_frame"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

void BM_HeadlessFrame_StageSelectFling(benchmark::State& state)
{
    run(state, false);
    eng::Director::get()->reset();
}
BENCHMARK(BM_HeadlessFrame_StageSelectFling);

void BM_DrawnFrame_StageSelectFling(benchmark::State& state)
{
    setUpEngine();
    eng::DisplayOptions o;
    o.headless = true;
    if (!eng::Display::get()->open(o)) {
        state.SkipWithError("no display");
        return;
    }
    run(state, true);
    state.SetLabel(eng::Display::get()->rendererName());
    eng::Director::get()->reset();
    eng::Display::get()->close();
}
BENCHMARK(BM_DrawnFrame_StageSelectFling)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
