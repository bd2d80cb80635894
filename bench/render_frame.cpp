// A 720x1280 frame of 300 rotated ~100-pixel pictures, timed to completion
// (a one-pixel read-back waits for the renderer), on the renderer the game
// uses and on SDL's software renderer for comparison.
#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A round-cornered gem with soft alpha edges, like the game's pieces.
Texture* makePicture(const std::string& key, Color4B tint) {
    const int n = 100;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = std::abs(x - 49.5f) - 38, dy = std::abs(y - 49.5f) - 38;
            const float d = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) - 10;
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            const float shade = 0.6f + 0.4f * float(n - y) / n;
            p[0] = uint8_t(tint.r * shade);
            p[1] = uint8_t(tint.g * shade);
            p[2] = uint8_t(tint.b * shade);
            p[3] = uint8_t(a * 255);
        }
    return Texture::fromPixels(n, n, px.data(), key);
}

// 300 pictures over the canvas; `kinds` distinct textures interleaved so the
// batches break on every picture when kinds > 1.
Scene* buildScene(int kinds) {
    Scene* scene = Scene::create();
    std::vector<Texture*> tex;
    for (int k = 0; k < kinds; ++k)
        tex.push_back(makePicture("bench/pic" + std::to_string(k),
                                  Color4B(uint8_t(80 + 40 * k), uint8_t(200 - 30 * k), 220, 255)));
    uint32_t seed = 12345;
    auto rnd = [&] { seed = seed * 1664525u + 1013904223u; return float(seed >> 8) / float(1 << 24); };
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[size_t(i % kinds)]);
        s->setPosition(rnd() * 720, rnd() * 1280);
        s->setRotation(rnd() * 360);
        s->setScale(0.8f + 0.4f * rnd());
        s->setOpacity(uint8_t(180 + 75 * rnd()));
        scene->addChild(s);
    }
    return scene;
}

void frame(benchmark::State& state, const char* renderer, int kinds) {
    DisplayOptions o;
    o.headless = true;
    o.renderer = renderer;
    if (!Display::get()->open(o)) {
        state.SkipWithError("no display");
        return;
    }
    Director* d = Director::get();
    d->runWithScene(buildScene(kinds));
    d->stepFrame(0);
    Display::get()->renderFrame();   // first frame uploads the textures
    Display::get()->finish();
    for (auto _ : state) {
        Display::get()->renderFrame();
        Display::get()->finish();
    }
    state.SetLabel(Display::get()->rendererName());
    d->reset();
    AutoreleasePool::drain();
    Display::get()->close();
    Texture::purgeUnused();
}

// One texture: the whole frame is one batch. Four textures interleaved: every
// picture starts a new batch, the worst case for the renderer's per-draw cost.
void BM_Frame300_OneTexture_GL(benchmark::State& s) { frame(s, "opengl", 1); }
void BM_Frame300_FourTextures_GL(benchmark::State& s) { frame(s, "opengl", 4); }
void BM_Frame300_OneTexture_GLES2(benchmark::State& s) { frame(s, "opengles2", 1); }
void BM_Frame300_FourTextures_GLES2(benchmark::State& s) { frame(s, "opengles2", 4); }
void BM_Frame300_OneTexture_Software(benchmark::State& s) { frame(s, "software", 1); }

} // namespace

BENCHMARK(BM_Frame300_OneTexture_GL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300_FourTextures_GL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300_OneTexture_GLES2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300_FourTextures_GLES2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame300_OneTexture_Software)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
