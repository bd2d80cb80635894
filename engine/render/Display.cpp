// The display: an SDL window with the accelerated renderer, or the same
// renderer on SDL's offscreen video driver for headless runs.
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/render/FrameSnapshot.h"
#include "engine/render/SdlRenderContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace eng {

namespace {
struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* canvas = nullptr;   // design-size target for headless frames and screenshots
    int canvasW = 0, canvasH = 0;
    bool headless = false;
    bool canvasHoldsFrame = false;   // the last frame went into the canvas
    bool rendererFailed = false;     // tried every driver once; none works
    std::string preferred;           // driver to try first
    void (*glFlush)() = nullptr;     // the GL drivers' flush, for headless frames
    std::string name;
    SdlRenderContext ctx;
    BeneathSnapshot beneath;   // what lies under an open popup
};

Size storedSize{450, 800};   // the frame size while no display is open

// Keeps every library loaded so far (the GL driver among them) for the whole
// process: closing a display would otherwise unload the driver, a reopened
// display would load it again, and the leak checker could no longer name the
// driver's own lifetime allocations.
void pinLoadedLibraries() {
#ifndef __EMSCRIPTEN__   // a browser's module loads no libraries
    static std::set<std::string> pinned;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name && pinned.insert(info->dlpi_name).second)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
#endif
}

Size designSize() {
    Size d = Director::get()->getDesignSize();
    if (d.width <= 0 || d.height <= 0) d = DESIGN_SIZE;
    return d;
}
} // namespace

struct Display::Impl : DisplayState {};

Display* Display::get() {
    static Display d;
    return &d;
}

namespace {
// The renderer is made on first need: a headless run that never draws does not
// load the GL driver at all (about 50 ms and 75 MB of the start-up).
bool ensureRenderer(DisplayState& d) {
    if (d.renderer) return true;
    if (d.rendererFailed || !d.window) return false;
    std::vector<std::string> order;
    if (!d.preferred.empty()) order.push_back(d.preferred);
    for (const char* n : {"opengl", "opengles2", "software"})
        if (d.preferred != n) order.emplace_back(n);
    for (const std::string& n : order) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, n.c_str());
        const Uint32 flags = (n == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                             SDL_RENDERER_TARGETTEXTURE;
        d.renderer = SDL_CreateRenderer(d.window, -1, flags);
        if (d.renderer) break;
        log("display: renderer %s unavailable: %s", n.c_str(), SDL_GetError());
    }
    if (!d.renderer) {
        d.rendererFailed = true;
        return false;
    }
    pinLoadedLibraries();
    // Mesa's software rasteriser allocates and frees tens of megabytes of
    // binning memory every frame; with the C library's default it goes back to
    // the system each time and the next frame pays the page faults again (a
    // frame that changes texture often ran twice as long). Keep it.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(d.renderer, &info);
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
    d.name = info.name ? info.name : "";
    if (d.name == "opengl" || d.name == "opengles2")
        d.glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    return true;
}
} // namespace

bool Display::isOpen() const { return impl_ != nullptr; }
bool Display::isHeadless() const { return impl_ && impl_->headless; }
void* Display::sdlRenderer() const { return impl_ && ensureRenderer(*impl_) ? impl_->renderer : nullptr; }
std::string Display::rendererName() const {
    return impl_ && ensureRenderer(*impl_) ? impl_->name : std::string();
}

int Display::lastFrameBatches() const { return impl_ ? impl_->ctx.batches() : 0; }
int Display::lastFrameCovered() const { return impl_ ? impl_->ctx.covered() : 0; }
bool Display::lastFrameFromPicture() const { return impl_ && impl_->beneath.lastFromPicture(); }
bool Display::holdsBeneathPicture() const { return impl_ && impl_->beneath.holdsPicture(); }
bool Display::beneathPictureInDriver() const { return impl_ && impl_->beneath.pictureInDriver(); }

void Display::setDrawShortcuts(bool on) {
    if (impl_) impl_->ctx.setShortcuts(on);
}

bool Display::open(const DisplayOptions& opts) {
    if (impl_) close();
    // The offscreen driver is picked at video start-up, so it must be named first.
    if (opts.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // We never touch GL ourselves, so SDL may batch even with a named driver.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("display: video start failed: %s", SDL_GetError());
        return false;
    }
    // Asked before any window or GL context exists; the renderer's context,
    // made now or on the first headless draw, gets them.
    const DisplayOptions::Surface& surface = opts.surface;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, surface.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, surface.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, surface.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, surface.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, surface.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, surface.stencil);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, surface.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, surface.samples);
    // Headless windows get GL only when a frame is first drawn (the renderer
    // adds it then); a real window has it from the start, so it never flickers.
    Uint32 flags = opts.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (opts.resizable && !opts.headless) flags |= SDL_WINDOW_RESIZABLE;
    const int w = opts.width > 0 ? opts.width : 450, h = opts.height > 0 ? opts.height : 800;
    SDL_Window* win = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        log("display: no window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    impl_ = new Impl();
    impl_->window = win;
    impl_->headless = opts.headless;
    impl_->preferred = opts.renderer;
    if (!opts.headless && !ensureRenderer(*impl_)) {
        close();
        return false;
    }
    return true;
}

void Display::close() {
    if (!impl_) return;
    impl_->beneath.release();
    if (impl_->renderer) {
        Texture::dropRendererCopies(impl_->renderer);
        if (impl_->canvas) SDL_DestroyTexture(impl_->canvas);
        SDL_DestroyRenderer(impl_->renderer);
    }
    SDL_DestroyWindow(impl_->window);
    delete impl_;
    impl_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size Display::pixelSize() const {
    if (!impl_) return storedSize;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Size(float(w), float(h));
}

void Display::setPixelSize(Size s) {
    if (s.width < 1 || s.height < 1) return;
    markRedraw();
    storedSize = s;
    if (impl_) SDL_SetWindowSize(impl_->window, int(s.width), int(s.height));
}

namespace {
// Draws the running scene into the renderer's current target.
// With a popup open (a node that marks what lies beneath it), the frame is
// recorded first so that an unchanged beneath comes from its picture.
void drawTo(DisplayState& d, int outW, int outH) {
    Director* director = Director::get();
    const Color4B clear{0, 0, 0, 255};
    if (Node::beneathMarks() > 0 && !director->isInTransition()) {
        director->drawScene(d.beneath.startFrame());
        d.beneath.drawFrame(d.ctx, d.renderer, outW, outH, designSize(), clear);
        return;
    }
    d.beneath.release();
    d.ctx.begin(d.renderer, outW, outH, designSize(), clear);
    director->drawScene(d.ctx);
    d.ctx.end();
}

// Headless frames and screenshots are drawn at the frame size the game was
// given (720x1280 unless a run asks for another screen's shape).
Size canvasSize() {
    const Size f = Director::get()->getFrameSize();
    return f.width >= 1 && f.height >= 1 ? f : designSize();
}

bool useCanvas(DisplayState& d) {
    const Size ds = canvasSize();
    const int w = int(std::lround(ds.width)), h = int(std::lround(ds.height));
    if (!d.canvas || d.canvasW != w || d.canvasH != h) {
        if (d.canvas) SDL_DestroyTexture(d.canvas);
        d.canvas = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        d.canvasW = w;
        d.canvasH = h;
        if (!d.canvas) {
            log("display: no %dx%d canvas: %s", w, h, SDL_GetError());
            return false;
        }
    }
    return SDL_SetRenderTarget(d.renderer, d.canvas) == 0;
}

bool drawCanvas(DisplayState& d) {
    if (!useCanvas(d)) return false;
    drawTo(d, d.canvasW, d.canvasH);
    d.canvasHoldsFrame = true;
    return true;
}
} // namespace

bool Display::renderFrameIfChanged() {
    if (!Director::get()->needsRedraw()) return false;
    renderFrame();
    return true;
}

void Display::renderFrame() {
    if (!impl_ || !ensureRenderer(*impl_)) return;
    Impl& d = *impl_;
    // Changes made while drawing are in this frame already.
    struct Lower { ~Lower() { clearRedraw(); } } lower;
    if (d.headless) {
        drawCanvas(d);
        SDL_RenderFlush(d.renderer);
        // Nothing presents a headless frame, and unpresented GL work would
        // queue up without bound (half a megabyte a frame): hand it over now.
        if (d.glFlush) d.glFlush();
        return;
    }
    SDL_SetRenderTarget(d.renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(d.renderer, &w, &h);
    drawTo(d, w, h);
    d.canvasHoldsFrame = false;
    SDL_RenderPresent(d.renderer);
}

bool Display::readPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!impl_ || !ensureRenderer(*impl_)) return false;
    Impl& d = *impl_;
    if (!d.canvasHoldsFrame || !d.canvas) {
        if (!drawCanvas(d)) return false;
    } else if (SDL_SetRenderTarget(d.renderer, d.canvas) != 0) {
        return false;
    }
    w = d.canvasW;
    h = d.canvasH;
    rgba.resize(size_t(w) * size_t(h) * 4);
    const bool ok = SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
    if (!d.headless) SDL_SetRenderTarget(d.renderer, nullptr);
    if (!ok) log("display: read-back failed: %s", SDL_GetError());
    return ok;
}

bool Display::finish() {
    if (!impl_ || !ensureRenderer(*impl_)) return false;
    SDL_Rect one{0, 0, 1, 1};
    uint8_t px[4];
    return SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4) == 0;
}

bool Display::screenshot(const std::string& pngPath) {
    if (!impl_ || !ensureRenderer(*impl_)) return false;
    Impl& d = *impl_;
    if (!drawCanvas(d)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d.canvasW, d.canvasH, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = s && SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!d.headless) SDL_SetRenderTarget(d.renderer, nullptr);
    if (ok) ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) log("screenshot %s failed: %s", pngPath.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

} // namespace eng
