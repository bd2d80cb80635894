/*
 * Both scans read only the alpha byte of each pixel, step from row to row by pitch, and give an
 * empty result for a null buffer or a size below one.
 */
#include "engine/render/OpaqueRect.h"

#include <vector>

namespace eng {

// The largest rectangle under a histogram, row by row: heights[x] counts the
// opaque pixels straight above and including row y; a stack of rising
// heights finds, for each bar, how far it reaches left and right.
Rect opaqueRect(const uint8_t* rgba, int w, int h, int pitch)
{
    if (!rgba || w <= 0 || h <= 0) return {};
    std::vector<int> heights(size_t(w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(size_t(w) + 1);
    long best = 0;
    Rect r;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x) heights[size_t(x)] = row[size_t(x) * 4 + 3] == 255 ? heights[size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            // The extra step at x == w stands for a bar of height 0, so bars reaching the right
            // edge are popped and measured too.
            const int hx = x < w ? heights[size_t(x)] : 0;
            while (!stack.empty() && heights[size_t(stack.back())] >= hx) {
                const int top = heights[size_t(stack.back())];
                stack.pop_back();
                // The bar now on top is the nearest lower one to the left. With heights 1, 3, 2,
                // popping the 2 at x = 3 gives left = 1 and area 2 * 2 = 4, the best.
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (area > best) {
                    best = area;
                    r = Rect(float(left), float(y - top + 1), float(x - left), float(top));
                }
            }
            stack.push_back(x);
        }
    }
    return r;
}

std::vector<RowSpan> rowSpans(const uint8_t* rgba, int w, int h, int pitch)
{
    std::vector<RowSpan> rows;
    if (!rgba || w <= 0 || h <= 0) return rows;
    rows.resize(size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba + size_t(y) * size_t(pitch);
        RowSpan& r = rows[size_t(y)];
        int first = -1, last = -1, run = 0;
        for (int x = 0; x < w; ++x) {
            const uint8_t a = row[size_t(x) * 4 + 3];
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
            run = a == 255 ? run + 1 : 0;
            // Strictly longer, so the leftmost of equal runs stays. Alphas 255, 255, 0, 255, 255,
            // 255 give [0, 2) first, then [3, 6) at x = 5.
            if (run > r.opaque1 - r.opaque0) {
                r.opaque0 = x + 1 - run;
                r.opaque1 = x + 1;
            }
        }
        // A fully clear row keeps its 0, 0 spans.
        if (first >= 0) {
            r.visible0 = first;
            r.visible1 = last + 1;
        }
    }
    return rows;
}

} // namespace eng
