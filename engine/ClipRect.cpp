// A container whose children are cut to its rectangle on screen.
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace eng {

ClipRect::ClipRect() = default;

ClipRect* ClipRect::create(Size size) {
    return createWith(new ClipRect(), [&](ClipRect* c) {
        c->setContentSize(size);
        return true;
    });
}

void ClipRect::visit(RenderContext& ctx, const Affine& parentWorld, float parentOpacity, Color3B parentColor) {
    if (!isVisible()) return;
    const Size s = getContentSize();
    const Affine world = parentWorld * nodeToParentTransform();
    // Rotated containers clip to their axis-aligned box on screen.
    ctx.pushClip(world.applyRect(Rect(0, 0, s.width, s.height)));
    Node::visit(ctx, parentWorld, parentOpacity, parentColor);
    ctx.popClip();
}

} // namespace eng
