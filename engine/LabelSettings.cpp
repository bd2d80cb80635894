// The label's settings and drawing, the same on every text backend: each
// change that alters the look lays the text out again through the backend's
// shape(), and the backend's renderTexture() makes the picture drawn here.
#include "engine/Label.h"

#include "engine/Renderer.h"
#include "engine/render/Tint.h"

#include <algorithm>
#include <cmath>

namespace eng {

const char* Label::defaultFontFamilies() {
    return "Noto Sans, Noto Sans CJK JP, Noto Sans Devanagari, Noto Sans Thai, DejaVu Sans, Liberation Sans, sans-serif";
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label* Label::create(const std::string& text, float fontSize, Size box, HAlign h, VAlign v) {
    return createWith(new Label(), [&](Label* l) { return l->initLabel(text, fontSize, box, h, v); });
}

bool Label::initLabel(const std::string& text, float fontSize, Size box, HAlign h, VAlign v) {
    text_ = text;
    fontSize_ = fontSize;
    box_ = box;
    h_ = h;
    v_ = v;
    shape();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_ && shaped_) return;
    text_ = text;
    shape();
}

void Label::setFontSize(float s) {
    if (s == fontSize_ && shaped_) return;
    fontSize_ = s;
    shape();
}

void Label::setBox(Size box) {
    if (box == box_ && shaped_) return;
    box_ = box;
    shape();
}

void Label::setAlignment(HAlign h, VAlign v) {
    if (h == h_ && v == v_ && shaped_) return;
    h_ = h;
    v_ = v;
    shape();
}

void Label::setTextColor(Color4B c) {
    if (c.r != textColor_.r || c.g != textColor_.g || c.b != textColor_.b || c.a != textColor_.a) markRedraw();
    textColor_ = c;
}

void Label::setBold(bool b) {
    if (b == bold_ && shaped_) return;
    bold_ = b;
    shape();
}

void Label::setFontFamily(const std::string& families) {
    if (families == family_ && shaped_) return;
    family_ = families;
    shape();
}

void Label::layout() {
    if (!shaped_) shape();
    if (dirty_) renderTexture();
}

void Label::draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) {
    if (dirty_) renderTexture();
    if (!tex_) return;
    ctx.drawQuad(tex_.get(), Rect(0, 0, float(tex_->width()), float(tex_->height())), quad_, world,
                 tintOf(textColor_, color, opacity));
}

Label::Box Label::placeLayout(bool boxed, Box logical, Box ink) {
    textSize_ = Size(float(logical.w), float(logical.h));
    const float w = boxed ? box_.width : float(logical.w);
    const float h = box_.height > 0 && std::isfinite(box_.height) ? box_.height : float(logical.h);
    setContentSize(Size(w, h));

    // The texture covers the ink as well as the line boxes: marks above
    // Devanagari and Thai letters may reach past the ascent.
    constexpr int MAX_TEXTURE_SIDE = 4096;   // far beyond any label; keeps a runaway size drawable
    const int x0 = std::min(ink.x, logical.x) - 1, y0 = std::min(ink.y, logical.y) - 1;   // room for anti-aliasing
    const int x1 = std::max(ink.x + ink.w, logical.x + logical.w) + 1;
    const int y1 = std::max(ink.y + ink.h, logical.y + logical.h) + 1;
    Box region{x0, y0, std::min(x1 - x0, MAX_TEXTURE_SIDE), std::min(y1 - y0, MAX_TEXTURE_SIDE)};
    if (ink.w <= 0 || ink.h <= 0) region.w = region.h = 0;   // nothing visible (empty or blank text)

    // Layout x = 0 is the content's left edge when boxed; otherwise the
    // widest line starts there. Vertically the line boxes follow the alignment.
    const float offX = boxed ? 0.0f : float(-logical.x);
    const float lh = float(logical.h);
    const float top = v_ == VAlign::Top ? h : v_ == VAlign::Bottom ? lh : (h + lh) * 0.5f;
    const float originTop = top + float(logical.y);   // local y of layout y = 0
    quad_ = Rect(offX + float(region.x), originTop - float(region.y) - float(region.h), float(region.w),
                 float(region.h));
    dirty_ = true;
    return region;
}

} // namespace eng
