// A headless frame of a busy scene: 1,000 nodes running actions (timers, actions and
// the pool drain), plus the drawing walk and a touch dispatch over the same tree.
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// Each benchmark here resets the director, empties the pool, installs a fresh busy scene and takes
// one step before its timed loop. The loops then time different parts of the work on that scene: a
// whole step, the drawing walk alone, or one touch going down and up. A reset and a drain at the
// end keep one run's scene out of the next. NODES counts just the animated leaves; the 100 groups
// and the scene itself come on top.
constexpr int NODES = 1000;
// A fixed step makes the actions advance equally per iteration on a fast or slow machine; a
// one-second loop takes about 60 iterations.
constexpr float STEP = 1.0f / 60;

// Counts what would be drawn, so the walk is measured without a renderer.
class CountingContext : public RenderContext {
public:
    void drawQuad(Texture*, Rect, Rect, const Affine&, Color4B, bool, bool) override { ++quads; }
    void fillRect(Rect, const Affine&, Color4B) override { ++quads; }
    void drawTriangles(Texture*, const Vertex*, int, const int*, int) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
    long quads = 0;
};

// Something drawable, like a picture.
class Dot : public Node {
public:
    static Dot* create() { return createWith(new Dot(), [](Dot* d) { return d->init(); }); }
    void draw(RenderContext& ctx, const Affine& world, float opacity, Color3B) override
    {
        // The cast cuts off the fraction: an opacity of 0.5 gives 127.5, stored as 127.
        ctx.fillRect(Rect(0, 0, 10, 10), world, Color4B(255, 255, 255, uint8_t(opacity * 255)));
    }
};

// 100 groups of 10 nodes, each node with one of five kinds of looping action.
Scene* busyScene()
{
    Scene* scene = Scene::create();
    for (int g = 0; g < NODES / 10; ++g) {
        Node* group = Node::create();
        // Ten groups to a row: g = 37 gives column 7, row 3, so (504, 384). The row needs the
        // integer division.
        group->setPosition(float(g % 10) * 72, float(g / 10) * 128);
        scene->addChild(group, g % 3);
        for (int i = 0; i < 10; ++i) {
            Dot* n = Dot::create();
            n->setContentSize({10, 10});
            n->setAnchorPoint({0.5f, 0.5f});
            n->setPosition(float(i) * 7, float(i) * 12);
            Action* a = nullptr;
            // As g * 10 is a multiple of 5, i alone decides the kind: each group holds every kind
            // twice, 200 nodes of each in all.
            switch ((g * 10 + i) % 5) {
            // The two moves cancel out, so nodes don't drift away however many iterations run.
            case 0: a = act::forever(act::sequence({act::moveBy(0.5f, {20, 0}), act::moveBy(0.5f, {-20, 0})})); break;
            case 1: a = act::forever(act::rotateBy(1.0f, 90)); break;
            case 2: a = act::forever(act::sequence({act::fadeTo(0.3f, 40), act::fadeTo(0.3f, 255)})); break;
            case 3: a = act::forever(act::sequence({act::easeOut(act::scaleTo(0.4f, 1.3f), 2), act::scaleTo(0.4f, 1)})); break;
            default: a = act::forever(act::together({act::tintTo(0.7f, {90, 200, 30}), act::delay(0.7f)})); break;
            }
            n->runAction(a);
            group->addChild(n, i % 2);
        }
    }
    return scene;
}

void BM_HeadlessFrame(benchmark::State& state)
{
    Director* d = Director::get();
    d->reset();
    AutoreleasePool::drain();
    d->runWithScene(busyScene());
    // One untimed step keeps first-frame work out of the figures.
    d->stepFrame(STEP);
    for (auto _ : state) d->stepFrame(STEP);
    state.counters["actions"] = double(NODES);
    d->reset();
    AutoreleasePool::drain();
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawingWalk(benchmark::State& state)
{
    Director* d = Director::get();
    d->reset();
    AutoreleasePool::drain();
    d->runWithScene(busyScene());
    d->stepFrame(STEP);
    CountingContext ctx;
    for (auto _ : state) d->drawScene(ctx);
    // The context adds up over all iterations, hence the division; each Dot adds one per draw.
    state.counters["quads/frame"] = double(ctx.quads) / double(state.iterations());
    d->reset();
    AutoreleasePool::drain();
}
BENCHMARK(BM_DrawingWalk)->Unit(benchmark::kMicrosecond);

// Ordering the scene-graph listeners walks the whole tree once per touch.
void BM_TouchOverBusyScene(benchmark::State& state)
{
    Director* d = Director::get();
    d->reset();
    AutoreleasePool::drain();
    Scene* scene = busyScene();
    d->runWithScene(scene);
    EventDispatcher* ev = d->getEventDispatcher();
    int n = 0;
    for (Node* group : scene->getChildren()) {
        // The old value of n is tested, so groups 0, 5, 10 up to 95 get a listener.
        if (n++ % 5) continue;   // 20 listening layers
        auto* l = TouchListener::create();
        l->onBegan = [](Touch*, Event*) { return false; };
        ev->addWithSceneGraphPriority(l, group);
    }
    d->stepFrame(STEP);
    for (auto _ : state) {
        // One iteration is a began and ended pair, so the time covers both calls.
        ev->touchBegan({100, 100});
        ev->touchEnded({100, 100});
    }
    d->reset();
    AutoreleasePool::drain();
}
BENCHMARK(BM_TouchOverBusyScene)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
