#pragma once
// Where a picture can change pixels when drawn with linear filtering: a
// convex polygon around every pixel that is not fully transparent, grown by
// the filter's reach (a sample reads the pixels within one pixel of it). The
// renderer uses it to know that two pictures cannot touch the same pixel, so
// their drawing order does not matter.
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

// `rgba`: w x h pixels, 4 bytes each, `pitch` bytes a row, top row first.
// The polygon is in pixel coordinates (origin top-left, y down), has at most
// `maxCorners` corners (it only grows when corners are merged), and is empty
// when every pixel is transparent.
std::vector<Vec2> visibleHull(const uint8_t* rgba, int w, int h, int pitch, int maxCorners = 8);

} // namespace eng
