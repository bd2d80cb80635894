// The label's settings and drawing, the same on every text backend: each
// change that alters the look lays the text out again through the backend's
// shape(), and the backend's renderTexture() makes the picture drawn here.
#include "engine/Label.h"

#include "engine/Renderer.h"
#include "engine/render/Tint.h"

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

} // namespace eng
