#include "engine/render/SdlRenderContext.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SdlRenderContext::begin(SDL_Renderer* r, int outW, int outH, Size design, Color4B clear) {
    r_ = r;
    outW_ = outW;
    outH_ = outH;
    sx_ = design.width > 0 ? float(outW) / design.width : 1.0f;
    sy_ = design.height > 0 ? float(outH) / design.height : 1.0f;
    designH_ = design.height;
    current_ = nullptr;
    verts_.clear();
    indices_.clear();
    clips_.clear();
    batches_ = 0;
    clear_ = clear;
    clearPending_ = true;
    SDL_RenderSetClipRect(r_, nullptr);
}

void SdlRenderContext::end() {
    flush();
    clearIfPending();
    if (!clips_.empty()) {
        clips_.clear();
        SDL_RenderSetClipRect(r_, nullptr);
    }
}

void SdlRenderContext::use(SDL_Texture* t) {
    if (t != current_) {
        flush();
        current_ = t;
    }
}

void SdlRenderContext::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(r_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(r_);
}

// Whether the transformed rectangle is axis-aligned and holds every pixel of the target.
bool SdlRenderContext::coversTarget(Rect local, const Affine& world) const {
    if (world.b != 0 || world.c != 0) return false;
    const SDL_FPoint p0 = toPixels(world.apply({local.minX(), local.maxY()}));
    const SDL_FPoint p1 = toPixels(world.apply({local.maxX(), local.minY()}));
    return std::min(p0.x, p1.x) <= 0 && std::min(p0.y, p1.y) <= 0 && std::max(p0.x, p1.x) >= float(outW_) &&
           std::max(p0.y, p1.y) >= float(outH_);
}

void SdlRenderContext::flush() {
    if (indices_.empty()) return;
    clearIfPending();
    SDL_RenderGeometry(r_, current_, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
    ++batches_;
    verts_.clear();
    indices_.clear();
}

void SdlRenderContext::drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                                bool flipX, bool flipY) {
    if (!r_ || !tex || tint.a == 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    SDL_Texture* t = tex->gpu(r_);
    if (!t) return;
    use(t);

    const float iw = 1.0f / float(tex->width()), ih = 1.0f / float(tex->height());
    float u0 = texRect.minX() * iw, u1 = texRect.maxX() * iw;
    float v0 = texRect.minY() * ih, v1 = texRect.maxY() * ih;   // v0 = top row
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const SDL_Color c{tint.r, tint.g, tint.b, tint.a};
    const int base = int(verts_.size());
    // Corners: top-left, top-right, bottom-right, bottom-left (local y up).
    verts_.push_back({toPixels(world.apply({local.minX(), local.maxY()})), c, {u0, v0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.maxY()})), c, {u1, v0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.minY()})), c, {u1, v1}});
    verts_.push_back({toPixels(world.apply({local.minX(), local.minY()})), c, {u0, v1}});
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int i : q) indices_.push_back(base + i);
}

void SdlRenderContext::fillRect(Rect local, const Affine& world, Color4B color) {
    if (!r_ || color.a == 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    // Nothing drawn yet and this paints every pixel opaquely: it is the clear.
    if (backgroundsAsClear_ && clearPending_ && indices_.empty() && clips_.empty() && color.a == 255 &&
        coversTarget(local, world)) {
        clear_ = color;
        return;
    }
    use(nullptr);
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const int base = int(verts_.size());
    verts_.push_back({toPixels(world.apply({local.minX(), local.maxY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.maxY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.minY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.minX(), local.minY()})), c, {0, 0}});
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int i : q) indices_.push_back(base + i);
}

void SdlRenderContext::drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) {
    if (!r_ || !v || count <= 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = tex->gpu(r_);
        if (!t) return;
    }
    use(t);
    const int base = int(verts_.size());
    for (int i = 0; i < count; ++i) {
        const Vertex& p = v[i];
        verts_.push_back({toPixels(p.pos), SDL_Color{p.color.r, p.color.g, p.color.b, p.color.a}, {p.uv.x, p.uv.y}});
    }
    if (indices && indexCount > 0) {
        for (int i = 0; i < indexCount; ++i) {
            // An index outside the vertices would read past them; drop the call's rest.
            if (indices[i] < 0 || indices[i] >= count) break;
            indices_.push_back(base + indices[i]);
        }
        // Keep whole triangles only.
        while ((indices_.size() % 3) != 0) indices_.pop_back();
    } else {
        for (int i = 0; i + 2 < count; i += 3) {
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
            indices_.push_back(base + i + 2);
        }
    }
}

void SdlRenderContext::pushClip(Rect designRect) {
    if (!r_) return;
    flush();
    // Edges to whole pixels; the design rectangle's top is the smaller pixel row.
    int x0 = int(std::lround(designRect.minX() * sx_));
    int x1 = int(std::lround(designRect.maxX() * sx_));
    int y0 = int(std::lround((designH_ - designRect.maxY()) * sy_));
    int y1 = int(std::lround((designH_ - designRect.minY()) * sy_));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, outW_);
    y1 = std::min(y1, outH_);
    if (!clips_.empty()) {
        const SDL_Rect& o = clips_.back().px;
        x0 = std::max(x0, o.x);
        y0 = std::max(y0, o.y);
        x1 = std::min(x1, o.x + o.w);
        y1 = std::min(y1, o.y + o.h);
    }
    Clip c;
    c.px = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    c.empty = c.px.w <= 0 || c.px.h <= 0 || (!clips_.empty() && clips_.back().empty);
    clips_.push_back(c);
    applyClip();
}

void SdlRenderContext::popClip() {
    if (!r_ || clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void SdlRenderContext::applyClip() {
    // SDL reads an empty rectangle as "no clipping", so empty clips are kept
    // here and their drawing is dropped instead.
    if (clips_.empty()) {
        SDL_RenderSetClipRect(r_, nullptr);
    } else if (!clips_.back().empty) {
        SDL_RenderSetClipRect(r_, &clips_.back().px);
    }
}

} // namespace eng
