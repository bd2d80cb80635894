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
    verts_.clear();
    indices_.clear();
    draws_.clear();
    hull_.clear();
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

namespace {
// Pictures closer than this (in pixels) count as touching: rounding in the
// rasteriser must never decide.
constexpr float APART = 0.05f;
// How far back a draw looks for a batch of its texture.
constexpr int MAX_LOOK_BACK = 64;
} // namespace

void SdlRenderContext::addDraw(SDL_Texture* t, int i0, const SDL_FPoint* hull, int hn) {
    Draw d{t, i0, int(indices_.size()) - i0, int(hull_.size()), hn, hull[0].x, hull[0].y, hull[0].x, hull[0].y};
    for (int k = 0; k < hn; ++k) {
        hull_.push_back(hull[k]);
        d.x0 = std::min(d.x0, hull[k].x);
        d.y0 = std::min(d.y0, hull[k].y);
        d.x1 = std::max(d.x1, hull[k].x);
        d.y1 = std::max(d.y1, hull[k].y);
    }
    if (d.in > 0) draws_.push_back(d);
}

// Whether two draws may change a common pixel: their convex polygons are not
// separated by any of their edges' directions (with a margin).
bool SdlRenderContext::touches(const Draw& a, const Draw& b) const {
    if (a.x1 + APART < b.x0 || b.x1 + APART < a.x0 || a.y1 + APART < b.y0 || b.y1 + APART < a.y0) return false;
    const SDL_FPoint* pa = &hull_[size_t(a.h0)];
    const SDL_FPoint* pb = &hull_[size_t(b.h0)];
    for (int pass = 0; pass < 2; ++pass) {
        const SDL_FPoint* edges = pass ? pb : pa;
        const int n = pass ? b.hn : a.hn;
        for (int i = 0; i < n; ++i) {
            const SDL_FPoint p = edges[i], q = edges[(i + 1) % n];
            const float nx = q.y - p.y, ny = p.x - q.x;
            const float len = std::sqrt(nx * nx + ny * ny);
            if (len == 0) continue;
            float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
            for (int k = 0; k < a.hn; ++k) {
                const float v = pa[k].x * nx + pa[k].y * ny;
                amin = std::min(amin, v);
                amax = std::max(amax, v);
            }
            for (int k = 0; k < b.hn; ++k) {
                const float v = pb[k].x * nx + pb[k].y * ny;
                bmin = std::min(bmin, v);
                bmax = std::max(bmax, v);
            }
            if (amax + APART * len < bmin || bmax + APART * len < amin) return false;
        }
    }
    return true;
}

void SdlRenderContext::flush() {
    if (draws_.empty()) return;
    clearIfPending();
    const int n = int(draws_.size());
    order_.clear();
    // Nothing to bring together when the texture never changes.
    bool oneTexture = true;
    for (int i = 1; i < n && oneTexture; ++i) oneTexture = draws_[size_t(i)].tex == draws_[0].tex;
    if (!shortcuts_ || oneTexture) {
        for (int i = 0; i < n; ++i) order_.push_back(i);
    } else {
        orderByTexture();
    }
    // Runs of one texture in that order are one call each.
    for (int k = 0; k < n;) {
        SDL_Texture* tex = draws_[size_t(order_[size_t(k)])].tex;
        batchIndices_.clear();
        for (; k < n && draws_[size_t(order_[size_t(k)])].tex == tex; ++k) {
            const Draw& d = draws_[size_t(order_[size_t(k)])];
            batchIndices_.insert(batchIndices_.end(), indices_.begin() + d.i0, indices_.begin() + d.i0 + d.in);
        }
        SDL_RenderGeometry(r_, tex, verts_.data(), int(verts_.size()), batchIndices_.data(), int(batchIndices_.size()));
        ++batches_;
    }
    verts_.clear();
    indices_.clear();
    draws_.clear();
    hull_.clear();
}

// An order of the draws in which every two that touch keep their order, and
// one texture's draws come together as much as that allows: draws that touch
// an earlier one wait for it; of the draws that wait for nothing, those of the
// texture being drawn go first, then the earliest draw chooses the next texture.
void SdlRenderContext::orderByTexture() {
    const int n = int(draws_.size());
    waits_.assign(size_t(n), 0);
    after_.assign(size_t(n), {});
    // Earlier draws near each draw, found through a coarse grid of the target.
    constexpr int CELL = 64;
    const int gw = std::max(1, (outW_ + CELL - 1) / CELL), gh = std::max(1, (outH_ + CELL - 1) / CELL);
    grid_.assign(size_t(gw) * size_t(gh), {});
    seen_.assign(size_t(n), -1);
    auto span = [&](float lo, float hi, int cells, int& a, int& b) {
        a = std::clamp(int(std::floor((lo - APART) / CELL)), 0, cells - 1);
        b = std::clamp(int(std::floor((hi + APART) / CELL)), 0, cells - 1);
    };
    for (int j = 0; j < n; ++j) {
        const Draw& d = draws_[size_t(j)];
        int x0, x1, y0, y1;
        span(d.x0, d.x1, gw, x0, x1);
        span(d.y0, d.y1, gh, y0, y1);
        for (int gy = y0; gy <= y1; ++gy)
            for (int gx = x0; gx <= x1; ++gx) {
                std::vector<int>& cell = grid_[size_t(gy) * size_t(gw) + size_t(gx)];
                for (int i : cell) {
                    if (seen_[size_t(i)] == j) continue;
                    seen_[size_t(i)] = j;
                    if (touches(draws_[size_t(i)], d)) {
                        after_[size_t(i)].push_back(j);
                        ++waits_[size_t(j)];
                    }
                }
                cell.push_back(j);
            }
    }
    // Draws free to go, earliest first, kept per texture.
    ready_.clear();
    for (int i = 0; i < n; ++i)
        if (waits_[size_t(i)] == 0) ready_.insert(i);
    SDL_Texture* tex = nullptr;
    while (!ready_.empty()) {
        int next = -1;
        for (int i : ready_)
            if (draws_[size_t(i)].tex == tex) {
                next = i;
                break;
            }
        if (next < 0) {
            next = *ready_.begin();
            tex = draws_[size_t(next)].tex;
        }
        ready_.erase(next);
        order_.push_back(next);
        for (int j : after_[size_t(next)])
            if (--waits_[size_t(j)] == 0) ready_.insert(j);
    }
}

void SdlRenderContext::drawQuad(Texture* tex, Rect texRect, Rect local, const Affine& world, Color4B tint,
                                bool flipX, bool flipY) {
    if (!r_ || !tex || tint.a == 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    SDL_Texture* t = tex->gpu(r_);
    if (!t) return;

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
    const int i0 = int(indices_.size());
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int i : q) indices_.push_back(base + i);

    // The picture's visible hull, placed as the quad places the texture; a
    // part of a texture (an atlas frame) may show its neighbours at its
    // edges, so it counts as its whole quad.
    SDL_FPoint hull[8];
    int hn = 0;
    const std::vector<Vec2>& h = tex->visibleHull();
    const bool whole = texRect.origin == Vec2() && texRect.size.width == float(tex->width()) &&
                       texRect.size.height == float(tex->height());
    if (whole && !h.empty() && h.size() <= 8) {
        const float fx = local.size.width / float(tex->width()), fy = local.size.height / float(tex->height());
        for (const Vec2& p : h) {
            const float lx = flipX ? local.maxX() - p.x * fx : local.minX() + p.x * fx;
            const float ly = flipY ? local.minY() + p.y * fy : local.maxY() - p.y * fy;
            hull[hn++] = toPixels(world.apply({lx, ly}));
        }
    } else {
        for (int k = 0; k < 4; ++k) hull[hn++] = verts_[size_t(base + k)].position;
    }
    addDraw(t, i0, hull, hn);
}

void SdlRenderContext::fillRect(Rect local, const Affine& world, Color4B color) {
    if (!r_ || color.a == 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    // Nothing drawn yet and this paints every pixel opaquely: it is the clear.
    if (shortcuts_ && clearPending_ && draws_.empty() && clips_.empty() && color.a == 255 &&
        coversTarget(local, world)) {
        clear_ = color;
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const int base = int(verts_.size());
    verts_.push_back({toPixels(world.apply({local.minX(), local.maxY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.maxY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.maxX(), local.minY()})), c, {0, 0}});
    verts_.push_back({toPixels(world.apply({local.minX(), local.minY()})), c, {0, 0}});
    const int i0 = int(indices_.size());
    const int q[6] = {0, 1, 2, 0, 2, 3};
    for (int i : q) indices_.push_back(base + i);
    SDL_FPoint hull[4];
    for (int k = 0; k < 4; ++k) hull[k] = verts_[size_t(base + k)].position;
    addDraw(nullptr, i0, hull, 4);
}

void SdlRenderContext::drawTriangles(Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) {
    if (!r_ || !v || count <= 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = tex->gpu(r_);
        if (!t) return;
    }
    const int base = int(verts_.size());
    const int i0 = int(indices_.size());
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
        while (((indices_.size() - size_t(i0)) % 3) != 0) indices_.pop_back();
    } else {
        for (int i = 0; i + 2 < count; i += 3) {
            indices_.push_back(base + i);
            indices_.push_back(base + i + 1);
            indices_.push_back(base + i + 2);
        }
    }
    // A mesh counts as the box of its corners.
    SDL_FPoint lo = verts_[size_t(base)].position, hi = lo;
    for (int i = base; i < int(verts_.size()); ++i) {
        lo = {std::min(lo.x, verts_[size_t(i)].position.x), std::min(lo.y, verts_[size_t(i)].position.y)};
        hi = {std::max(hi.x, verts_[size_t(i)].position.x), std::max(hi.y, verts_[size_t(i)].position.y)};
    }
    const SDL_FPoint box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    addDraw(t, i0, box, 4);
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
