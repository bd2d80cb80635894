// Nine-slice pictures: the centre rectangle stretches, the borders keep their
// pixel size, and shrink proportionally when the node is smaller than they are.
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/render/Tint.h"

namespace eng {

NineSlice::NineSlice() { setAnchorPoint({0.5f, 0.5f}); }

NineSlice* NineSlice::create(const std::string& file, Rect capInsets) {
    Texture* tex = Texture::load(file);
    if (!tex) return nullptr;
    return createWithTexture(tex, capInsets);
}

NineSlice* NineSlice::createWithTexture(Texture* tex, Rect capInsets) {
    return createWith(new NineSlice(), [&](NineSlice* n) { return n->initWithTexture(tex, capInsets); });
}

bool NineSlice::initWithTexture(Texture* tex, Rect capInsets) {
    if (!tex) return false;
    tex_ = tex;
    const float tw = float(tex->width()), th = float(tex->height());
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin == Vec2()) {
        capInsets = Rect(tw / 3, th / 3, tw / 3, th / 3);
    }
    // Keep the centre inside the picture, whatever the caller passed.
    const float x0 = std::clamp(capInsets.minX(), 0.0f, tw), y0 = std::clamp(capInsets.minY(), 0.0f, th);
    const float x1 = std::clamp(capInsets.maxX(), x0, tw), y1 = std::clamp(capInsets.maxY(), y0, th);
    caps_ = Rect(x0, y0, x1 - x0, y1 - y0);
    setContentSize(Size(tw, th));
    return true;
}

namespace {
// Splits one axis into three bands: border, stretching centre, border.
// Returns the four band edges in content units.
void bands(float content, float lead, float trail, float out[4]) {
    const float borders = lead + trail;
    float k = 1.0f;
    if (borders > content && borders > 0) k = content / borders;
    out[0] = 0;
    out[1] = lead * k;
    out[2] = content - trail * k;
    out[3] = content;
}
} // namespace

void NineSlice::draw(RenderContext& ctx, const Affine& world, float opacity, Color3B color) {
    if (!tex_) return;
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const float tw = float(tex_->width()), th = float(tex_->height());

    // Texture edges (pixels, top row first) and content edges (points, bottom first).
    const float u[4] = {0, caps_.minX(), caps_.maxX(), tw};
    const float v[4] = {0, caps_.minY(), caps_.maxY(), th};
    float xs[4], ysTop[4];
    bands(s.width, caps_.minX(), tw - caps_.maxX(), xs);
    bands(s.height, caps_.minY(), th - caps_.maxY(), ysTop);   // measured from the top

    const Color4B tint = tintOf(color, opacity);
    Vertex vert[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            Vertex& p = vert[r * 4 + c];
            p.pos = world.apply(Vec2(xs[c], s.height - ysTop[r]));
            p.uv = Vec2(u[c] / tw, v[r] / th);
            p.color = tint;
        }
    }
    int idx[54];
    int n = 0;
    for (int r = 0; r < 3; ++r) {
        if (ysTop[r + 1] - ysTop[r] <= 0 || v[r + 1] - v[r] <= 0) continue;
        for (int c = 0; c < 3; ++c) {
            if (xs[c + 1] - xs[c] <= 0 || u[c + 1] - u[c] <= 0) continue;
            const int tl = r * 4 + c, tr = tl + 1, bl = tl + 4, br = bl + 1;
            const int q[6] = {tl, tr, br, tl, br, bl};
            for (int i : q) idx[n++] = i;
        }
    }
    if (n) ctx.drawTriangles(tex_.get(), vert, 16, idx, n);
}

} // namespace eng
