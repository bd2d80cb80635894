// Decoded pictures, shared by resource name. The pixels stay in an RGBA32
// surface; the renderer's copy is made on first draw and remade when a
// different renderer asks (a display closed and reopened).
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/OpaqueRect.h"
#include "engine/render/VisibleHull.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace eng {

namespace {

// The cache holds one reference per entry; purgeUnused drops entries nobody
// else holds. Never destroyed: textures cached at exit stay reachable, and no
// texture is freed after SDL has shut down.
std::unordered_map<std::string, Texture*>& cache() {
    static auto* c = new std::unordered_map<std::string, Texture*>();
    return *c;
}

// Every live texture, so a closing display can drop the renderer copies it owns.
std::unordered_set<Texture*>& live() {
    static auto* s = new std::unordered_set<Texture*>();
    return *s;
}

bool imageInit() {
    static bool done = false;
    if (!done) {
        done = true;
        int want = IMG_INIT_PNG | IMG_INIT_WEBP;
        if ((IMG_Init(want) & want) != want) log("image: %s", IMG_GetError());
    }
    return true;
}

} // namespace

Texture* Texture::load(const std::string& name) {
    if (name.empty()) return nullptr;
    // Keyed by the name actually read, so a language switch loads the other
    // language's picture instead of handing back the cached one.
    const std::string key = Files::get()->localName(name);
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second;

    const std::string path = Files::get()->fullPath(key);
    if (path.empty()) {
        Files::get()->noteMissing(name);
        return nullptr;
    }
    imageInit();
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        log("picture %s cannot be decoded: %s", name.c_str(), IMG_GetError());
        Files::get()->noteMissing(name);
        return nullptr;
    }
    SDL_Surface* rgba = raw->format->format == SDL_PIXELFORMAT_RGBA32
                            ? raw
                            : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != raw) SDL_FreeSurface(raw);
    if (!rgba) {
        log("picture %s cannot be converted: %s", name.c_str(), SDL_GetError());
        Files::get()->noteMissing(name);
        return nullptr;
    }
    auto* t = new Texture();
    t->name_ = name;
    t->w_ = rgba->w;
    t->h_ = rgba->h;
    t->surface_ = rgba;
    t->fromFile_ = true;
    live().insert(t);
    c.emplace(key, t);   // the cache keeps the creation reference
    return t;
}

Texture* Texture::fromPixels(int w, int h, const uint8_t* rgba, const std::string& key) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("texture %dx%d: %s", w, h, SDL_GetError());
        return nullptr;
    }
    if (rgba) {
        auto* dst = static_cast<uint8_t*>(s->pixels);
        const size_t row = size_t(w) * 4;
        if (size_t(s->pitch) == row) {
            std::memcpy(dst, rgba, row * size_t(h));
        } else {
            for (int y = 0; y < h; ++y) std::memcpy(dst + size_t(y) * size_t(s->pitch), rgba + row * size_t(y), row);
        }
    }
    auto* t = new Texture();
    t->name_ = key;
    t->w_ = w;
    t->h_ = h;
    t->surface_ = s;
    live().insert(t);
    if (key.empty()) {
        t->autorelease();
        return t;
    }
    // A keyed texture replaces any earlier one of that key; holders keep the old one.
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) {
        it->second->release();
        it->second = t;
    } else {
        c.emplace(key, t);
    }
    return t;
}

Texture::~Texture() {
    live().erase(this);
    if (gpu_) SDL_DestroyTexture(gpu_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::gpu(void* sdlRenderer) {
    if (!sdlRenderer || !surface_) return nullptr;
    // Same renderer: the copy, or null again when making it failed (too large, say).
    if (gpuOwner_ == sdlRenderer) return gpu_;
    if (gpu_) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuOwner_ = sdlRenderer;
    auto* r = static_cast<SDL_Renderer*>(sdlRenderer);
    gpu_ = SDL_CreateTextureFromSurface(r, surface_);
    if (!gpu_) {
        log("texture %s: no renderer copy: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    // Straight (non-premultiplied) alpha everywhere, as the pictures are stored.
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
    return gpu_;
}

void Texture::dropRendererCopies(void* sdlRenderer) {
    for (Texture* t : live()) {
        if (t->gpu_ && (!sdlRenderer || t->gpuOwner_ == sdlRenderer)) SDL_DestroyTexture(t->gpu_);
        if (!sdlRenderer || t->gpuOwner_ == sdlRenderer) {
            t->gpu_ = nullptr;
            t->gpuOwner_ = nullptr;
        }
    }
}

namespace {
// Works `out` out of a decoded picture's pixels once (`made`); a texture that
// did not come from a file keeps the empty answer.
template <typename T, typename F>
void analyseOnce(SDL_Surface* surface, bool fromFile, int w, int h, bool& made, T& out, F&& work) {
    if (!made && fromFile && surface && SDL_LockSurface(surface) == 0) {
        out = work(static_cast<const uint8_t*>(surface->pixels), w, h, surface->pitch);
        SDL_UnlockSurface(surface);
    }
    made = true;
}
} // namespace

const std::vector<Vec2>& Texture::visibleHull() {
    analyseOnce(surface_, fromFile_, w_, h_, hullMade_, hull_,
                [](const uint8_t* px, int w, int h, int pitch) { return eng::visibleHull(px, w, h, pitch); });
    return hull_;
}

Rect Texture::opaqueRect() {
    analyseOnce(surface_, fromFile_, w_, h_, opaqueMade_, opaque_,
                [](const uint8_t* px, int w, int h, int pitch) { return eng::opaqueRect(px, w, h, pitch); });
    return opaque_;
}

const std::vector<RowSpan>& Texture::rowSpans() {
    analyseOnce(surface_, fromFile_, w_, h_, rowsMade_, rows_,
                [](const uint8_t* px, int w, int h, int pitch) { return eng::rowSpans(px, w, h, pitch); });
    return rows_;
}

void Texture::purgeUnused() {
    auto& c = cache();
    for (auto it = c.begin(); it != c.end();) {
        if (it->second->referenceCount() <= 1) {
            it->second->release();
            it = c.erase(it);
        } else {
            ++it;
        }
    }
}

size_t Texture::cachedCount() { return cache().size(); }

} // namespace eng
