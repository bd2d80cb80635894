// The browser build's labels: the page lays the text out and draws it with
// its canvas text API (measureText, fillText) in the game's fonts, loaded as
// web fonts, so every script is shaped, broken into lines and given fallback
// fonts as the browser does. The layout has the desktop's geometry: line boxes
// from the top of the first line, ink extents beside them, and a texture of
// white text with its coverage as alpha, tinted with the text colour.
#include "engine/Label.h"

#include "engine/Redraw.h"
#include "engine/Renderer.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

namespace {
int nextHandle = 1;
} // namespace

// clang-format off
// Lays `text` out under `handle` and writes the logical and ink rectangles
// (x, y, w, h each, in pixels from the layout's top left) into out[0..7].
EM_JS(void, tess_text_layout, (int handle, const char* textPtr, const char* familyPtr, double size, int bold,
                               double width, int align, int* out), {
    const T = Module.tessText || (Module.tessText = {layouts: new Map(), ctx: null, seg: null});
    if (!T.ctx) T.ctx = (typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(1, 1)
                                                                 : document.createElement("canvas")).getContext("2d");
    const ctx = T.ctx;
    const text = UTF8ToString(textPtr);
    const font = (bold ? "bold " : "") + size + "px " + UTF8ToString(familyPtr);
    ctx.font = font;
    const measure = (s) => ctx.measureText(s);
    const wrap = width > 0;
    if (!T.seg && typeof Intl !== "undefined" && Intl.Segmenter) {
        T.seg = {word: new Intl.Segmenter(undefined, {granularity: "word"}),
                 grapheme: new Intl.Segmenter(undefined, {granularity: "grapheme"})};
    }
    const pieces = (s, kind) => T.seg ? Array.from(T.seg[kind].segment(s), (x) => x.segment) : Array.from(s);
    const lines = [];
    const CR = String.fromCharCode(13), LF = String.fromCharCode(10);
    for (const para of text.split(CR + LF).join(LF).split(CR).join(LF).split(LF)) {
        if (!wrap) { lines.push(para); continue; }
        let line = "";
        const push = () => { lines.push(line.trimEnd()); line = ""; };
        for (const word of pieces(para, "word")) {
            if (measure(line + word).width <= width || line === "") {
                if (line === "" && measure(word).width > width && word.trim() !== "") {
                    // A word wider than the box is broken between its characters.
                    for (const g of pieces(word, "grapheme")) {
                        if (line !== "" && measure(line + g).width > width) push();
                        line += g;
                    }
                } else {
                    line += word;
                }
                continue;
            }
            push();
            if (word.trim() === "") continue;    // spaces at a break vanish
            if (measure(word).width > width) {
                for (const g of pieces(word, "grapheme")) {
                    if (line !== "" && measure(line + g).width > width) push();
                    line += g;
                }
            } else {
                line = word;
            }
        }
        push();
    }
    const m0 = measure("Hg");
    const ascent = m0.fontBoundingBoxAscent, descent = m0.fontBoundingBoxDescent;
    const lineH = Math.ceil(ascent + descent);
    const widths = lines.map((l) => measure(l).width);
    const layoutW = wrap ? width : Math.max(0, ...widths);
    let lx = Infinity, lr = -Infinity, ix = Infinity, iy = Infinity, ir = -Infinity, ib = -Infinity;
    const placed = [];
    lines.forEach((l, i) => {
        const w = widths[i];
        const x = align === 0 ? 0 : align === 2 ? layoutW - w : (layoutW - w) / 2;
        const base = i * lineH + ascent;
        placed.push({text: l, x: x, base: base});
        lx = Math.min(lx, x); lr = Math.max(lr, x + w);
        if (l.trim() !== "") {
            const m = measure(l);
            ix = Math.min(ix, x - m.actualBoundingBoxLeft);
            ir = Math.max(ir, x + m.actualBoundingBoxRight);
            iy = Math.min(iy, base - m.actualBoundingBoxAscent);
            ib = Math.max(ib, base + m.actualBoundingBoxDescent);
        }
    });
    if (!lines.length) { lx = 0; lr = 0; }
    T.layouts.set(handle, {font: font, lines: placed});
    const o = out >> 2;
    HEAP32[o] = Math.floor(lx); HEAP32[o + 1] = 0;
    HEAP32[o + 2] = Math.ceil(lr - Math.floor(lx)); HEAP32[o + 3] = lineH * lines.length;
    if (ix === Infinity) { HEAP32[o + 4] = 0; HEAP32[o + 5] = 0; HEAP32[o + 6] = 0; HEAP32[o + 7] = 0; return; }
    HEAP32[o + 4] = Math.floor(ix); HEAP32[o + 5] = Math.floor(iy);
    HEAP32[o + 6] = Math.ceil(ir) - Math.floor(ix); HEAP32[o + 7] = Math.ceil(ib) - Math.floor(iy);
});

// Draws the layout `handle` into w x h RGBA pixels at `dst` (row pitch `pitch`),
// the region's top left at layout pixel (rx, ry): white, coverage as alpha.
EM_JS(void, tess_text_draw, (int handle, int rx, int ry, int w, int h, unsigned char* dst, int pitch), {
    const T = Module.tessText;
    const L = T && T.layouts.get(handle);
    if (!L) return;
    if (!T.canvas) {
        T.canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h) : document.createElement("canvas");
        T.draw = T.canvas.getContext("2d", {willReadFrequently: true});
    }
    if (T.canvas.width < w) T.canvas.width = w;
    if (T.canvas.height < h) T.canvas.height = h;
    const c = T.draw;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, w, h);
    c.font = L.font;
    c.textBaseline = "alphabetic";
    c.textAlign = "left";
    c.fillStyle = "#fff";
    for (const l of L.lines) c.fillText(l.text, l.x - rx, l.base - ry);
    const px = c.getImageData(0, 0, w, h).data;
    for (let y = 0; y < h; ++y) {
        let o = dst + y * pitch, i = y * w * 4;
        for (let x = 0; x < w; ++x, o += 4, i += 4) {
            HEAPU8[o] = 255; HEAPU8[o + 1] = 255; HEAPU8[o + 2] = 255; HEAPU8[o + 3] = px[i + 3];
        }
    }
});

EM_JS(void, tess_text_forget, (int handle), {
    if (Module.tessText) Module.tessText.layouts.delete(handle);
});
// clang-format on

struct Label::Shaped {
    int handle = 0;
    int rx = 0, ry = 0, rw = 0, rh = 0;   // rasterised region in layout pixels
    ~Shaped() {
        if (handle) tess_text_forget(handle);
    }
};

namespace {
// "Noto Sans, Noto Sans CJK JP, sans-serif" in CSS form, each family quoted
// except the generic ones. A font file of the game ("fonts/arial.ttf") is
// the web font the page registered for it ("tess-arial"), before `fallback`.
std::string cssFamilies(const std::string& families, const char* fallback)
{
    std::string list = families.empty() ? fallback : families;
    if (list.rfind("fonts/", 0) == 0) {
        std::string base = list.substr(6);
        const size_t dot = base.rfind('.');
        if (dot != std::string::npos) base.resize(dot);
        list = "tess-" + base + ", " + fallback;
    }
    std::string out;
    size_t at = 0;
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        std::string f = list.substr(at, comma - at);
        f.erase(0, f.find_first_not_of(" \t"));
        f.erase(f.find_last_not_of(" \t") + 1);
        at = comma + 1;
        if (f.empty()) continue;
        std::string clean;
        for (char c : f)
            if (c != '"' && c != '\'' && c != '\\' && c != ';') clean += c;
        if (!out.empty()) out += ", ";
        const bool generic = clean == "sans-serif" || clean == "serif" || clean == "monospace" || clean == "system-ui";
        out += generic ? clean : "\"" + clean + "\"";
    }
    return out.empty() ? "sans-serif" : out;
}

// Bad UTF-8 becomes replacement marks, as on the desktop.
std::string validUtf8(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + size_t(n) <= s.size() && c != 0;
        for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + size_t(k)]) >> 6) == 2;
        if (ok) {
            out.append(s, i, size_t(n));
            i += size_t(n);
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}
} // namespace

Label::~Label() { delete shaped_; }

void Label::shape() {
    markRedraw();
    if (!shaped_) shaped_ = new Shaped();
    Shaped& s = *shaped_;
    if (!s.handle) s.handle = nextHandle++;
    const std::string families = cssFamilies(family_, defaultFontFamilies());
    const float size = std::isfinite(fontSize_) ? std::clamp(fontSize_, 1.0f, 1000.0f) : 24.0f;
    const bool boxed = box_.width > 0 && std::isfinite(box_.width);
    const std::string text = validUtf8(text_);
    int r[8] = {};
    tess_text_layout(s.handle, text.c_str(), families.c_str(), double(size), bold_ ? 1 : 0,
                     boxed ? double(box_.width) : -1.0, h_ == HAlign::Left ? 0 : h_ == HAlign::Right ? 2 : 1, r);
    const int lx = r[0], ly = r[1], lw = r[2], lh = r[3];
    const int ix = r[4], iy = r[5], iw = r[6], ih = r[7];

    const Box region = placeLayout(boxed, {lx, ly, lw, lh}, {ix, iy, iw, ih});
    s.rx = region.x;
    s.ry = region.y;
    s.rw = region.w;
    s.rh = region.h;
}

void Label::renderTexture() {
    dirty_ = false;
    tex_.reset();
    if (!shaped_ || shaped_->rw <= 0 || shaped_->rh <= 0) return;
    const Shaped& s = *shaped_;
    Texture* tex = Texture::fromPixels(s.rw, s.rh, nullptr);
    if (!tex || !tex->surface()) return;
    SDL_Surface* surf = tex->surface();
    tess_text_draw(s.handle, s.rx, s.ry, s.rw, s.rh, static_cast<unsigned char*>(surf->pixels), surf->pitch);
    tex_ = tex;
}

// The browser falls back to the system's fonts for anything the game's lack.
int Label::missingGlyphs() const { return 0; }

} // namespace eng
