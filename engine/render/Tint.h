#pragma once
// The vertex colour a node is drawn with: its cascaded colour, and its
// cascaded opacity as alpha (straight alpha, so the tint is exact).
#include "engine/Math.h"

#include <cmath>

namespace eng {

inline Color4B tintOf(Color3B color, float opacity) {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    return {color.r, color.g, color.b, uint8_t(std::lround(o * 255.0f))};
}

// The same with a colour of its own multiplied in (label text, colour rectangles).
inline Color4B tintOf(Color4B own, Color3B color, float opacity) {
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
    const Color4B t = tintOf(color, opacity);
    return {mul(own.r, t.r), mul(own.g, t.g), mul(own.b, t.b), mul(own.a, t.a)};
}

} // namespace eng
