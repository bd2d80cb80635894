// Sprites (a texture rectangle on a quad) and the named atlas frames.
#include "engine/Sprite.h"

#include "engine/Files.h"
#include "engine/Renderer.h"
#include "engine/render/Tint.h"

#include <unordered_map>

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

Sprite* Sprite::create(const std::string& file) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    if (!tex) return nullptr;
    return createWithTexture(tex, Rect(0, 0, float(tex->width()), float(tex->height())));
}

Sprite* Sprite::createWithTexture(Texture* tex, Rect rect) {
    return createWith(new Sprite(), [&](Sprite* s) { return s->initWithTexture(tex, rect); });
}

Sprite* Sprite::createWithFrameName(const std::string& frame) {
    Texture* tex = nullptr;
    Rect rect;
    if (!SpriteFrames::find(frame, &tex, &rect)) {
        Files::get()->noteMissing(frame);
        return nullptr;
    }
    return createWithTexture(tex, rect);
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* tex = Texture::load(file);
    if (!tex) return false;
    return initWithTexture(tex, Rect(0, 0, float(tex->width()), float(tex->height())));
}

bool Sprite::initWithTexture(Texture* tex, Rect rect) {
    if (!tex) return false;
    tex_ = tex;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* tex) {
    // Marked here because setTextureRect() only notices a changed rectangle: swapping one 64x64
    // picture for another 64x64 one, both shown whole, would otherwise not ask for a redraw.
    if (tex_.get() != tex) markRedraw();
    tex_ = tex;
    // With null the old rectangle and content size stay, and draw() shows nothing until a texture
    // is set again.
    if (tex) setTextureRect(Rect(0, 0, float(tex->width()), float(tex->height())));
}

void Sprite::setTextureRect(Rect rect) {
    if (!(rect_ == rect)) markRedraw();
    rect_ = rect;
    // This replaces any content size set before, so a stretched sprite needs its size set after
    // the rectangle.
    setContentSize(rect.size);
}

void Sprite::draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) {
    if (!tex_) return;
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // The rectangle picks the source pixels and the content size the quad they fill: a 32x32
    // rectangle with content size 64x32 is drawn twice as wide.
    ctx.drawQuad(tex_.get(), rect_, Rect(0, 0, s.width, s.height), world, tintOf(color, opacity), flipX_, flipY_);
}

// --- atlas frames ---------------------------------------------------------------

namespace {
struct Frame {
    RefPtr<Texture> tex;
    Rect rect;
};
// Never destroyed, like the texture cache: no texture is released after SDL shut down.
std::unordered_map<std::string, Frame>& frames() {
    static auto* f = new std::unordered_map<std::string, Frame>();
    return *f;
}
} // namespace

// A name already registered is overwritten. The entry holds its own reference, so the texture
// lives at least until the name is replaced or clear() runs.
void SpriteFrames::add(const std::string& name, Texture* tex, Rect rect) {
    if (!tex) return;
    frames()[name] = Frame{RefPtr<Texture>(tex), rect};
}

// Either output may be null, and a miss leaves both untouched. The texture comes without a
// reference: a caller that outlives the entry must hold its own.
bool SpriteFrames::find(const std::string& name, Texture** tex, Rect* rect) {
    auto& f = frames();
    auto it = f.find(name);
    if (it == f.end()) return false;
    if (tex) *tex = it->second.tex.get();
    if (rect) *rect = it->second.rect;
    return true;
}

void SpriteFrames::clear() { frames().clear(); }

} // namespace eng
