// Nine-slice pictures: the centre rectangle stretches, the borders keep their
// pixel size, and shrink proportionally when the node is smaller than they are.
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/render/Tint.h"

#include <algorithm>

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

    // Texture edges (pixels, top row first) and content edges (points, from the top).
    const float u[4] = {0, caps_.minX(), caps_.maxX(), tw};
    const float v[4] = {0, caps_.minY(), caps_.maxY(), th};
    float xs[4], ys[4];
    bands(s.width, caps_.minX(), tw - caps_.maxX(), xs);
    bands(s.height, caps_.minY(), th - caps_.maxY(), ys);

    // Each band samples half a texel inside its edges where it meets another
    // band, so filtering never blends a border into the stretched centre.
    auto inset = [](const float* e, int i, float& a, float& b) {
        a = e[i];
        b = e[i + 1];
        if (b - a < 1.0f) {
            a = b = (a + b) * 0.5f;
            return;
        }
        if (i > 0) a += 0.5f;
        if (i < 2) b -= 0.5f;
    };

    const Color4B tint = tintOf(color, opacity);
    // The part of the largest band that paints opaquely (local points), for the renderer.
    const Rect texOpaque = tint.a == 255 ? tex_->opaqueRect() : Rect();
    Rect opaque;
    auto keepLargerOpaque = [&](Rect& best, Rect texels, Rect band) {
        // Samples read the texels half a texel round them (linear filtering).
        const float s0 = std::max(texOpaque.minX() + 0.5f, texels.minX()), s1 = std::min(texOpaque.maxX() - 0.5f, texels.maxX());
        const float t0 = std::max(texOpaque.minY() + 0.5f, texels.minY()), t1 = std::min(texOpaque.maxY() - 0.5f, texels.maxY());
        if (texOpaque.size.width < 2 || s1 <= s0 || t1 <= t0 || texels.size.width <= 0 || texels.size.height <= 0) return;
        const float fx = band.size.width / texels.size.width, fy = band.size.height / texels.size.height;
        const Rect r(band.minX() + (s0 - texels.minX()) * fx, band.maxY() - (t1 - texels.minY()) * fy,
                     (s1 - s0) * fx, (t1 - t0) * fy);
        if (r.size.width * r.size.height > best.size.width * best.size.height) best = r;
    };
    Vertex vert[36];
    int idx[54];
    int nv = 0, ni = 0;
    for (int r = 0; r < 3; ++r) {
        if (ys[r + 1] - ys[r] <= 0 || v[r + 1] - v[r] <= 0) continue;
        float v0, v1;
        inset(v, r, v0, v1);
        const float top = s.height - ys[r], bottom = s.height - ys[r + 1];
        for (int c = 0; c < 3; ++c) {
            if (xs[c + 1] - xs[c] <= 0 || u[c + 1] - u[c] <= 0) continue;
            float u0, u1;
            inset(u, c, u0, u1);
            const Vec2 pos[4] = {{xs[c], top}, {xs[c + 1], top}, {xs[c + 1], bottom}, {xs[c], bottom}};
            if (tint.a == 255) keepLargerOpaque(opaque, Rect(u0, v0, u1 - u0, v1 - v0), Rect(xs[c], bottom, xs[c + 1] - xs[c], top - bottom));
            const Vec2 uv[4] = {{u0 / tw, v0 / th}, {u1 / tw, v0 / th}, {u1 / tw, v1 / th}, {u0 / tw, v1 / th}};
            for (int k = 0; k < 4; ++k) vert[nv + k] = Vertex{world.apply(pos[k]), uv[k], tint};
            const int q[6] = {0, 1, 2, 0, 2, 3};
            for (int k : q) idx[ni++] = nv + k;
            nv += 4;
        }
    }
    if (!ni) return;
    ctx.drawTriangles(tex_.get(), vert, nv, idx, ni);
    if (opaque.size.width > 0 && opaque.size.height > 0) ctx.markOpaque(opaque, world);
}

} // namespace eng
