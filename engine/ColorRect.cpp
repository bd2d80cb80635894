// Plain colour rectangles; the colour's alpha becomes the node's opacity so
// it cascades and fades like any other node.
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/render/Tint.h"

namespace eng {

// The fill colour is the node colour, but it is not a tint: children keep
// their own colours (opacity still cascades, so fades carry the children).
ColorRect::ColorRect()
{
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColor(false);
}

ColorRect* ColorRect::create(Color4B color, float width, float height) {
    return createWith(new ColorRect(), [&](ColorRect* r) {
        r->setContentSize(Size(width, height));
        r->setColor(Color3B(color.r, color.g, color.b));
        r->setOpacity(color.a);
        return true;
    });
}

void ColorRect::draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || opacity <= 0) return;
    ctx.fillRect(Rect(0, 0, s.width, s.height), world, tintOf(color, opacity));
}

} // namespace eng
