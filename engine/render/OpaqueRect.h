#pragma once
// The largest axis-aligned rectangle of a picture whose pixels are all fully
// opaque. Drawn without rotation and at full opacity, a picture paints that
// part of the target whatever was there before, so the renderer need not draw
// what lies beneath it (see SdlRenderContext).
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

// `rgba`: w x h pixels, 4 bytes each, `pitch` bytes a row, top row first.
// The rectangle is in pixel units (origin top-left, y down): it holds the
// pixels [x, x + width) x [y, y + height). Empty when no pixel is opaque.
Rect opaqueRect(const uint8_t* rgba, int w, int h, int pitch);

// One row of a picture: its pixels that are not fully clear lie in
// [visible0, visible1), and [opaque0, opaque1) is its longest run of fully
// opaque pixels (both empty as 0, 0). A large picture drawn unturned is made
// in bands that leave out its clear sides and draw its opaque middle without
// blending (see SdlRenderContext).
struct RowSpan {
    int visible0 = 0, visible1 = 0, opaque0 = 0, opaque1 = 0;
};
std::vector<RowSpan> rowSpans(const uint8_t* rgba, int w, int h, int pitch);

} // namespace eng
