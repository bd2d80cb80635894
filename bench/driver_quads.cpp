// What the driver needs for a plain frame, the bound a full board frame is
// measured against: a clear plus 160 rotated 100 x 100 pictures from one
// texture, drawn straight through SDL (no engine) the way the game's headless
// display draws: into a 720 x 1280 target, one SDL_RenderGeometry call, a
// flush, then a one-pixel read-back that waits for the frame to complete.
//
// Run: build/bench/bench_driver_quads; compare with bench_board_frame's
// BM_DrawnFrame_* (docs/PERFORMANCE.md).
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int W = 720, H = 1280, SIDE = 100;

struct Display {
    SDL_Window* win = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Texture* canvas = nullptr;
    SDL_Texture* pic = nullptr;
    void (*glFlush)() = nullptr;

    bool open(const char* driver)
    {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        win = SDL_CreateWindow("quads", 0, 0, 450, 800, SDL_WINDOW_HIDDEN);
        if (!win) return false;
        r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!r) return false;
        canvas = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
        pic = makePicture();
        glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        return canvas && pic;
    }
    void close()
    {
        if (pic) SDL_DestroyTexture(pic);
        if (canvas) SDL_DestroyTexture(canvas);
        if (r) SDL_DestroyRenderer(r);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *this = {};
    }
    // A round-cornered gem with soft alpha edges, like the game's cells.
    SDL_Texture* makePicture()
    {
        std::vector<uint8_t> px(size_t(SIDE) * SIDE * 4);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                const float dx = std::abs(x - 49.5f) - 38, dy = std::abs(y - 49.5f) - 38;
                const float d = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) - 10;
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                uint8_t* p = &px[(size_t(y) * SIDE + x) * 4];
                const float shade = 0.6f + 0.4f * float(SIDE - y) / SIDE;
                p[0] = uint8_t(120 * shade);
                p[1] = uint8_t(170 * shade);
                p[2] = uint8_t(220 * shade);
                p[3] = uint8_t(a * 255);
            }
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SIDE, SIDE);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, px.data(), SIDE * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }
};

// `n` pictures at random places, turned at random, at full opacity.
void quads(int n, std::vector<SDL_Vertex>& v, std::vector<int>& idx)
{
    uint32_t seed = 12345;
    auto rnd = [&] { seed = seed * 1664525u + 1013904223u; return float(seed >> 8) / float(1 << 24); };
    for (int i = 0; i < n; ++i) {
        const float cx = 60 + rnd() * (W - 120), cy = 60 + rnd() * (H - 120), a = rnd() * 6.2831853f;
        const float c = std::cos(a) * SIDE / 2, s = std::sin(a) * SIDE / 2;
        const int base = int(v.size());
        const SDL_Color white{255, 255, 255, 255};
        v.push_back({{cx - c + s, cy - s - c}, white, {0, 0}});
        v.push_back({{cx + c + s, cy + s - c}, white, {1, 0}});
        v.push_back({{cx + c - s, cy + s + c}, white, {1, 1}});
        v.push_back({{cx - c - s, cy - s + c}, white, {0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
}

void frames(benchmark::State& state, const char* driver)
{
    Display d;
    if (!d.open(driver)) {
        state.SkipWithError(SDL_GetError());
        d.close();
        return;
    }
    const int n = int(state.range(0));
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    quads(n, v, idx);
    auto frame = [&] {
        SDL_SetRenderTarget(d.r, d.canvas);
        SDL_SetRenderDrawColor(d.r, 44, 49, 60, 255);
        SDL_RenderClear(d.r);
        if (n > 0) SDL_RenderGeometry(d.r, d.pic, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(d.r);
        if (d.glFlush) d.glFlush();
        SDL_Rect one{0, 0, 1, 1};
        uint32_t px;
        SDL_RenderReadPixels(d.r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    };
    frame();   // the first frame uploads the texture
    for (auto _ : state) frame();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(d.r, &info);
    state.SetLabel(info.name);
    d.close();
}

void BM_ClearAndQuads_GL(benchmark::State& s) { frames(s, "opengl"); }
void BM_ClearAndQuads_GLES2(benchmark::State& s) { frames(s, "opengles2"); }

} // namespace

// 0 pictures: the clear alone; 160: the bound for a full board frame.
BENCHMARK(BM_ClearAndQuads_GL)->Arg(0)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearAndQuads_GLES2)->Arg(0)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
