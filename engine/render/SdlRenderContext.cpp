#include "engine/render/SdlRenderContext.h"

#include "engine/Sprite.h"
#include "engine/render/OpaqueRect.h"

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
    rows_.clear();
    clips_.clear();
    batches_ = 0;
    covered_ = 0;
    clear_ = clear;
    clearPending_ = true;
    SDL_RenderSetClipRect(r_, nullptr);
}

void SdlRenderContext::beginOver(SDL_Renderer* r, int outW, int outH, Size design) {
    begin(r, outW, outH, design, clear_);
    clearPending_ = false;
}

void SdlRenderContext::submitSoFar() {
    flush();
    clearIfPending();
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
} // namespace

int SdlRenderContext::pushQuad(const SDL_Vertex (&corners)[4]) {
    const int base = int(verts_.size());
    verts_.insert(verts_.end(), corners, corners + 4);
    const int i0 = int(indices_.size());
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    return i0;
}

void SdlRenderContext::addQuadDraw(SDL_Texture* t, const SDL_Vertex (&corners)[4]) {
    const int i0 = pushQuad(corners);
    const SDL_FPoint hull[4] = {corners[0].position, corners[1].position, corners[2].position, corners[3].position};
    addDraw(t, i0, hull, 4);
}

void SdlRenderContext::addDraw(SDL_Texture* t, int i0, const SDL_FPoint* hull, int hn) {
    Draw d{t, i0, int(indices_.size()) - i0, int(hull_.size()), hn, hull[0].x, hull[0].y, hull[0].x, hull[0].y};
    for (int k = 0; k < hn; ++k) {
        hull_.push_back(hull[k]);
        d.x0 = std::min(d.x0, hull[k].x);
        d.y0 = std::min(d.y0, hull[k].y);
        d.x1 = std::max(d.x1, hull[k].x);
        d.y1 = std::max(d.y1, hull[k].y);
    }
    lastDrawn_ = d.in > 0;
    if (lastDrawn_) draws_.push_back(d);
}

namespace {
// A draw is split round a cover only when that saves this many pixels, and a
// tenth of the draw at least: each split costs a few scissored calls.
constexpr long MIN_SAVED_PIXELS = 4096;
} // namespace

void SdlRenderContext::setOpaquePixels(SDL_FPoint a, SDL_FPoint b) {
    if (!lastDrawn_ || !shortcuts_ || draws_.empty()) return;
    // Pixel centres inside the rectangle, one pixel in from each edge so that
    // rounding in the rasteriser never decides.
    const float xa = std::min(a.x, b.x), xb = std::max(a.x, b.x);
    const float ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
    Draw& d = draws_.back();
    d.ox0 = std::max(0, int(std::ceil(xa - 0.5f)) + 1);
    d.oy0 = std::max(0, int(std::ceil(ya - 0.5f)) + 1);
    d.ox1 = std::min(outW_, int(std::floor(xb - 0.5f)));
    d.oy1 = std::min(outH_, int(std::floor(yb - 0.5f)));
    if (d.ox1 <= d.ox0 || d.oy1 <= d.oy0) d.ox0 = d.oy0 = d.ox1 = d.oy1 = 0;
}

void SdlRenderContext::markOpaque(Rect local, const Affine& world) {
    if (world.b != 0 || world.c != 0 || local.size.width <= 0 || local.size.height <= 0) return;
    setOpaquePixels(toPixels(world.apply({local.minX(), local.maxY()})),
                    toPixels(world.apply({local.maxX(), local.minY()})));
}

namespace {
// At most this many later draws are cut out of one draw, and a draw is made
// in at most this many scissored pieces (each piece is a call).
constexpr size_t MAX_COVERS = 6;
constexpr size_t MAX_PIECES = 16;

// The parts of `box` outside every one of `covers`, as rectangles: the box is
// cut into bands at the covers' top and bottom edges, each band into the runs
// no cover spans, and a run that continues the one above it grows it.
void partsOutside(const SDL_Rect& box, const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& out)
{
    out.clear();
    std::vector<int> ys{box.y, box.y + box.h};
    for (const SDL_Rect& c : covers) {
        ys.push_back(c.y);
        ys.push_back(c.y + c.h);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<std::pair<int, int>> spans;
    size_t lastBand = 0;   // pieces before this index ended above the band
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int ya = ys[i], yb = ys[i + 1];
        if (ya < box.y || yb > box.y + box.h || yb <= ya) continue;
        spans.clear();
        for (const SDL_Rect& c : covers)
            if (c.y <= ya && c.y + c.h >= yb) spans.emplace_back(c.x, c.x + c.w);
        std::sort(spans.begin(), spans.end());
        const size_t bandStart = out.size();
        int x = box.x;
        auto emit = [&](int x0, int x1) {
            if (x1 <= x0) return;
            for (size_t k = lastBand; k < bandStart; ++k)
                if (out[k].x == x0 && out[k].w == x1 - x0 && out[k].y + out[k].h == ya) {
                    out[k].h += yb - ya;
                    return;
                }
            out.push_back(SDL_Rect{x0, ya, x1 - x0, yb - ya});
        };
        for (const auto& sp : spans) {
            emit(x, std::min(sp.first, box.x + box.w));
            x = std::max(x, sp.second);
        }
        emit(x, box.x + box.w);
        // Pieces grown in this band stay candidates for the next one.
        lastBand = 0;
    }
}

long areaOf(const std::vector<SDL_Rect>& rects)
{
    long a = 0;
    for (const SDL_Rect& r : rects) a += long(r.w) * long(r.h);
    return a;
}
} // namespace

SDL_Rect SdlRenderContext::pixelBox(const Draw& d) const {
    const int x0 = std::max(0, int(std::floor(d.x0))), y0 = std::max(0, int(std::floor(d.y0)));
    const int x1 = std::min(outW_, int(std::ceil(d.x1)) + 1), y1 = std::min(outH_, int(std::ceil(d.y1)) + 1);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderContext::findCovers() {
    const int n = int(order_.size());
    pieceSpan_.assign(size_t(n), {0, 0});
    hidden_.assign(size_t(n), 0);
    cut_.assign(size_t(n), 0);
    pieces_.clear();
    std::vector<SDL_Rect>& covers = coverScratch_;
    std::vector<SDL_Rect>& parts = partScratch_;
    for (int k = 0; k < n; ++k) {
        const Draw& d = draws_[size_t(order_[size_t(k)])];
        if (d.rn > 0) {
            for (int j = k + 1; j < n && !hidden_[size_t(k)]; ++j)
                hidden_[size_t(k)] = hiddenBy(d, draws_[size_t(order_[size_t(j)])]);
            if (hidden_[size_t(k)]) {
                cut_[size_t(k)] = 1;
                continue;
            }
        }
        const SDL_Rect box = pixelBox(d);
        const long area = long(box.w) * long(box.h);
        if (area < 2 * MIN_SAVED_PIXELS) continue;
        covers.clear();
        for (int j = k + 1; j < n; ++j) {
            const Draw& e = draws_[size_t(order_[size_t(j)])];
            if (e.ox1 <= e.ox0) continue;
            const SDL_Rect o{e.ox0, e.oy0, e.ox1 - e.ox0, e.oy1 - e.oy0};
            SDL_Rect c;
            if (SDL_IntersectRect(&box, &o, &c) && long(c.w) * long(c.h) >= MIN_SAVED_PIXELS) covers.push_back(c);
        }
        std::sort(covers.begin(), covers.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return long(a.w) * a.h > long(b.w) * b.h; });
        if (covers.size() > MAX_COVERS) covers.resize(MAX_COVERS);
        bool cut = false;
        if (d.rn > 0 && bandPieces(d, covers, bandScratch_, cut)) {
            cut_[size_t(k)] = cut;
            pieceSpan_[size_t(k)] = {int(pieces_.size()), int(bandScratch_.size())};
            pieces_.insert(pieces_.end(), bandScratch_.begin(), bandScratch_.end());
            continue;
        }
        if (covers.empty()) continue;
        // As many covers as the pieces allow, the largest first.
        for (size_t keep = covers.size(); keep > 0; --keep) {
            covers.resize(keep);
            partsOutside(box, covers, parts);
            if (parts.size() <= MAX_PIECES) break;
        }
        if (parts.size() > MAX_PIECES || area - areaOf(parts) < std::max(MIN_SAVED_PIXELS, area / 10)) continue;
        pieceSpan_[size_t(k)] = {int(pieces_.size()), int(parts.size())};
        cut_[size_t(k)] = 1;
        for (const SDL_Rect& p : parts) pieces_.push_back(Piece{p, false});
    }
}

namespace {
// Pictures at least this large (pixels) are looked at row by row.
constexpr long MIN_BANDED_PIXELS = 32768;
// At most this many pieces a picture.
constexpr size_t MAX_BAND_PIECES = 48;
// What a scissored call costs, in blended pixels, and what an unblended
// pixel costs against a blended one (llvmpipe, one thread).
constexpr long CALL_PIXELS = 460;
constexpr float UNBLENDED = 0.84f;
// An opaque middle narrower than this is drawn blended with its band.
constexpr int MIN_OPAQUE_RUN = 32;
} // namespace

void SdlRenderContext::addPixelRows(Texture* tex, Rect local, const Affine& world, bool opaque) {
    const std::vector<RowSpan>& spans = tex->rowSpans();
    const int tw = tex->width(), th = tex->height();
    if (spans.size() != size_t(th) || tw <= 0 || th <= 0) return;
    const SDL_FPoint a = toPixels(world.apply({local.minX(), local.maxY()}));
    const SDL_FPoint b = toPixels(world.apply({local.maxX(), local.minY()}));
    const float X0 = a.x, Y0 = a.y, X1 = b.x, Y1 = b.y;
    if (!(X1 > X0 && Y1 > Y0)) return;
    if (double(X1 - X0) * double(Y1 - Y0) < double(MIN_BANDED_PIXELS)) return;
    const float sx = (X1 - X0) / float(tw), sy = (Y1 - Y0) / float(th);
    const int pyA = std::max(0, int(std::floor(Y0))), pyB = std::min(outH_, int(std::ceil(Y1)) + 1);
    const int boxX0 = std::max(0, int(std::floor(X0))), boxX1 = std::min(outW_, int(std::ceil(X1)) + 1);
    if (pyB <= pyA || boxX1 <= boxX0) return;
    Draw& d = draws_.back();
    d.r0 = int(rows_.size());
    d.ry0 = pyA;
    for (int py = pyA; py < pyB; ++py) {
        const float centre = float(py) + 0.5f;
        // Linear filtering reads the two texel rows round the sample; one
        // more each side is the margin for rounding.
        const int r = int(std::floor((centre - Y0) / sy - 0.5f));
        const int ra = std::clamp(r - 1, 0, th - 1), rb = std::clamp(r + 2, 0, th - 1);
        int va = tw, vb = 0, oa = 0, ob = tw;
        for (int t = ra; t <= rb; ++t) {
            const RowSpan& rs = spans[size_t(t)];
            if (rs.visible1 > rs.visible0) {
                va = std::min(va, rs.visible0);
                vb = std::max(vb, rs.visible1);
            }
            oa = std::max(oa, rs.opaque0);
            ob = std::min(ob, rs.opaque1);
        }
        PixelRow row{0, 0, 0, 0};
        if (vb > va) {
            row.v0 = std::max(boxX0, int(std::floor(X0 + (float(va) - 1.5f) * sx)) - 1);
            row.v1 = std::min(boxX1, int(std::ceil(X0 + (float(vb) + 1.5f) * sx)) + 1);
            if (row.v1 <= row.v0) row.v0 = row.v1 = 0;
        }
        // Opaque only where the sample and its neighbours read opaque texels
        // and the pixel lies a pixel inside the quad.
        if (opaque && ob - oa >= 4 && centre >= Y0 + 1 && centre <= Y1 - 1) {
            row.o0 = std::max(int(std::ceil(X0)) + 1, int(std::ceil(X0 + (float(oa) + 1.5f) * sx)) + 1);
            row.o1 = std::min(int(std::floor(X1)) - 1, int(std::floor(X0 + (float(ob) - 1.5f) * sx)) - 1);
            row.o0 = std::max(row.o0, row.v0);
            row.o1 = std::min(row.o1, row.v1);
            if (row.o1 <= row.o0) row.o0 = row.o1 = 0;
        }
        rows_.push_back(row);
    }
    d.rn = int(rows_.size()) - d.r0;
}

bool SdlRenderContext::hiddenBy(const Draw& d, const Draw& later) const {
    if (later.rn <= 0) return false;
    for (int i = 0; i < d.rn; ++i) {
        const PixelRow& r = rows_[size_t(d.r0 + i)];
        if (r.v1 <= r.v0) continue;
        const int j = d.ry0 + i - later.ry0;
        if (j < 0 || j >= later.rn) return false;
        const PixelRow& o = rows_[size_t(later.r0 + j)];
        if (o.o1 <= o.o0 || o.o0 > r.v0 || o.o1 < r.v1) return false;
    }
    return true;
}

bool SdlRenderContext::bandPieces(const Draw& d, const std::vector<SDL_Rect>& covers, std::vector<Piece>& out,
                                  bool& cut) {
    // Rows go in chunks of a few; the bands are the cheapest cut of the
    // chunks into runs, each run costing its pixels (the opaque middle at the
    // unblended rate) and its calls.
    constexpr int CHUNK = 4;
    std::vector<Band>& chunks = chunkScratch_;
    chunks.clear();
    for (int i = 0; i < d.rn; i += CHUNK) {
        Band c{d.ry0 + i, d.ry0 + std::min(d.rn, i + CHUNK), outW_, 0, 0, outW_, true};
        for (int k = i; k < std::min(d.rn, i + CHUNK); ++k) {
            const PixelRow& r = rows_[size_t(d.r0 + k)];
            if (r.v1 > r.v0) {
                c.v0 = std::min(c.v0, r.v0);
                c.v1 = std::max(c.v1, r.v1);
                c.empty = false;
            }
            c.o0 = std::max(c.o0, r.o0);
            c.o1 = std::min(c.o1, r.o1);
        }
        if (c.o1 - c.o0 < MIN_OPAQUE_RUN) c.o0 = c.o1 = 0;
        chunks.push_back(c);
    }
    const int n = int(chunks.size());
    auto merged = [](Band a, const Band& b) {
        if (b.empty) {
            a.y1 = std::max(a.y1, b.y1);
            a.y0 = std::min(a.y0, b.y0);
            return a;
        }
        if (a.empty) {
            Band c = b;
            c.y0 = std::min(a.y0, b.y0);
            c.y1 = std::max(a.y1, b.y1);
            return c;
        }
        Band c{std::min(a.y0, b.y0), std::max(a.y1, b.y1), std::min(a.v0, b.v0), std::max(a.v1, b.v1),
               std::max(a.o0, b.o0), std::min(a.o1, b.o1), false};
        if (c.o1 - c.o0 < MIN_OPAQUE_RUN) c.o0 = c.o1 = 0;
        return c;
    };
    auto cost = [](const Band& b) {
        if (b.empty) return 0.0;
        const double h = double(b.y1 - b.y0), ow = double(b.o1 - b.o0);
        const double calls = ow > 0 ? 3 : 1;
        return h * (double(b.v1 - b.v0) - ow) + h * ow * double(UNBLENDED) + calls * double(CALL_PIXELS);
    };
    std::vector<double>& best = bestScratch_;
    std::vector<int>& from = fromScratch_;
    best.assign(size_t(n) + 1, 0);
    from.assign(size_t(n) + 1, 0);
    for (int j = 1; j <= n; ++j) {
        Band b = chunks[size_t(j - 1)];
        best[size_t(j)] = best[size_t(j - 1)] + cost(b);
        from[size_t(j)] = j - 1;
        for (int i = j - 2; i >= 0; --i) {
            b = merged(b, chunks[size_t(i)]);
            const double c = best[size_t(i)] + cost(b);
            if (c < best[size_t(j)]) {
                best[size_t(j)] = c;
                from[size_t(j)] = i;
            }
        }
    }
    std::vector<Band>& bands = bandScratch2_;
    bands.clear();
    for (int j = n; j > 0; j = from[size_t(j)]) {
        Band b = chunks[size_t(from[size_t(j)])];
        for (int i = from[size_t(j)] + 1; i < j; ++i) b = merged(b, chunks[size_t(i)]);
        if (!b.empty) bands.push_back(b);
    }
    out.clear();
    cut = false;
    std::vector<SDL_Rect>& parts = partScratch_;
    std::vector<SDL_Rect> near;
    auto emit = [&](int x0, int x1, int y0, int y1, bool opaque) {
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect piece{x0, y0, x1 - x0, y1 - y0};
        near.clear();
        for (const SDL_Rect& c : covers) {
            SDL_Rect in;
            if (SDL_IntersectRect(&piece, &c, &in)) near.push_back(in);
        }
        if (near.empty()) {
            out.push_back(Piece{piece, opaque});
            return;
        }
        cut = true;
        partsOutside(piece, near, parts);
        for (const SDL_Rect& p : parts) out.push_back(Piece{p, opaque});
    };
    for (const Band& b : bands) {
        if (b.o1 > b.o0) {
            emit(b.v0, b.o0, b.y0, b.y1, false);
            emit(b.o0, b.o1, b.y0, b.y1, true);
            emit(b.o1, b.v1, b.y0, b.y1, false);
        } else {
            emit(b.v0, b.v1, b.y0, b.y1, false);
        }
    }
    if (out.size() > MAX_BAND_PIECES) return false;
    double total = double(CALL_PIXELS) * double(out.size());
    for (const Piece& p : out) total += double(p.r.w) * double(p.r.h) * (p.opaque ? UNBLENDED : 1.0f);
    const SDL_Rect box = pixelBox(d);
    const double before = double(box.w) * double(box.h) + double(CALL_PIXELS);
    return total + double(MIN_SAVED_PIXELS) < before;
}

// One draw on its own, in the scissored pieces that findCovers left it (the
// draw's own triangles each time, so no pixel it makes changes).
void SdlRenderContext::submit(const Draw& d, int p0, int pn) {
    batchIndices_.assign(indices_.begin() + d.i0, indices_.begin() + d.i0 + d.in);
    for (int p = p0; p < p0 + pn; ++p) {
        SDL_Rect piece = pieces_[size_t(p)].r;
        const bool opaque = pieces_[size_t(p)].opaque && d.tex;
        if (!clips_.empty()) {
            SDL_Rect inside;
            if (!SDL_IntersectRect(&piece, &clips_.back().px, &inside)) continue;
            piece = inside;
        }
        if (piece.w <= 0 || piece.h <= 0) continue;
        SDL_RenderSetClipRect(r_, &piece);
        // The blend mode goes with each call as it is queued.
        if (opaque) SDL_SetTextureBlendMode(d.tex, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(r_, d.tex, verts_.data(), int(verts_.size()), batchIndices_.data(), int(batchIndices_.size()));
        if (opaque) SDL_SetTextureBlendMode(d.tex, SDL_BLENDMODE_BLEND);
        ++batches_;
    }
    applyClip();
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
    if (shortcuts_) {
        findCovers();
    } else {
        pieceSpan_.assign(size_t(n), {0, 0});
        hidden_.assign(size_t(n), 0);
        cut_.assign(size_t(n), 0);
    }
    auto covered = [&](int k) { return pieceSpan_[size_t(k)].second > 0 || hidden_[size_t(k)]; };
    // Runs of one texture in that order are one call each; a draw with a
    // cover goes on its own, and one that a later draw hides wholly is left out.
    for (int k = 0; k < n;) {
        if (covered(k)) {
            covered_ += cut_[size_t(k)];
            if (!hidden_[size_t(k)])
                submit(draws_[size_t(order_[size_t(k)])], pieceSpan_[size_t(k)].first, pieceSpan_[size_t(k)].second);
            ++k;
            continue;
        }
        SDL_Texture* tex = draws_[size_t(order_[size_t(k)])].tex;
        batchIndices_.clear();
        for (; k < n && !covered(k) && draws_[size_t(order_[size_t(k)])].tex == tex; ++k) {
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
    rows_.clear();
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
    // Corners: top-left, top-right, bottom-right, bottom-left (local y up).
    const SDL_Vertex corners[4] = {{toPixels(world.apply({local.minX(), local.maxY()})), c, {u0, v0}},
                                   {toPixels(world.apply({local.maxX(), local.maxY()})), c, {u1, v0}},
                                   {toPixels(world.apply({local.maxX(), local.minY()})), c, {u1, v1}},
                                   {toPixels(world.apply({local.minX(), local.minY()})), c, {u0, v1}}};
    const int i0 = pushQuad(corners);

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
        for (const SDL_Vertex& v : corners) hull[hn++] = v.position;
    }
    addDraw(t, i0, hull, hn);
    if (tint.a == 255 && shortcuts_) markOpaquePart(tex, texRect, local, world, flipX, flipY);
    if (shortcuts_ && lastDrawn_ && whole && !flipX && !flipY && world.b == 0 && world.c == 0)
        addPixelRows(tex, local, world, tint.a == 255);
}

// The part of a drawn picture where every sample reads opaque pixels only:
// linear filtering reads the two pixels round a sample point in each
// direction, so the sample must lie half a pixel inside the opaque rectangle.
void SdlRenderContext::markOpaquePart(Texture* tex, Rect texRect, Rect local, const Affine& world, bool flipX,
                                      bool flipY) {
    if (world.b != 0 || world.c != 0 || texRect.size.width <= 0 || texRect.size.height <= 0) return;
    const Rect o = tex->opaqueRect();
    if (o.size.width < 2 || o.size.height < 2) return;
    const float s0 = std::max(o.minX() + 0.5f, texRect.minX()), s1 = std::min(o.maxX() - 0.5f, texRect.maxX());
    const float t0 = std::max(o.minY() + 0.5f, texRect.minY()), t1 = std::min(o.maxY() - 0.5f, texRect.maxY());
    if (s1 <= s0 || t1 <= t0) return;
    const float fx = local.size.width / texRect.size.width, fy = local.size.height / texRect.size.height;
    auto lx = [&](float s) { return flipX ? local.maxX() - (s - texRect.minX()) * fx : local.minX() + (s - texRect.minX()) * fx; };
    auto ly = [&](float t) { return flipY ? local.minY() + (t - texRect.minY()) * fy : local.maxY() - (t - texRect.minY()) * fy; };
    setOpaquePixels(toPixels(world.apply({lx(s0), ly(t0)})), toPixels(world.apply({lx(s1), ly(t1)})));
}

void SdlRenderContext::fillRect(Rect local, const Affine& world, Color4B color) {
    if (!r_ || color.a == 0) return;
    if (!clips_.empty() && clips_.back().empty) return;
    // Nothing drawn yet and this paints every pixel opaquely: it is the clear.
    if (shortcuts_ && clearPending_ && draws_.empty() && clips_.empty() && color.a == 255 &&
        coversTarget(local, world)) {
        clear_ = color;
        lastDrawn_ = false;
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    addQuadDraw(nullptr, {{toPixels(world.apply({local.minX(), local.maxY()})), c, {0, 0}},
                          {toPixels(world.apply({local.maxX(), local.maxY()})), c, {0, 0}},
                          {toPixels(world.apply({local.maxX(), local.minY()})), c, {0, 0}},
                          {toPixels(world.apply({local.minX(), local.minY()})), c, {0, 0}}});
    if (color.a == 255) markOpaque(local, world);
}

void SdlRenderContext::drawPicture(SDL_Texture* picture) {
    if (!r_ || !picture) return;
    clearPending_ = false;
    const SDL_Color c{255, 255, 255, 255};
    const float w = float(outW_), h = float(outH_);
    addQuadDraw(picture, {{{0, 0}, c, {0, 0}}, {{w, 0}, c, {1, 0}}, {{w, h}, c, {1, 1}}, {{0, h}, c, {0, 1}}});
    setOpaquePixels({0, 0}, {w, h});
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
