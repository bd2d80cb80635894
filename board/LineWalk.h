#pragma once
// The board's straight lines in array coordinates. Kind 0 holds the first
// index at k (a vertical column), kind 1 the second index (one slanted row),
// kind 2 their sum (the other slanted row), walked with the first index rising.
// Positions outside the hexagon are visited too; callers skip empty entries.
#include <algorithm>

template <class F>
inline void forLine(int kind, int k, int size, F&& f)
{
    if (kind == 0) {
        for (int b = 0; b < size; ++b) f(k, b);
    } else if (kind == 1) {
        for (int a = 0; a < size; ++a) f(a, k);
    } else {
        for (int a = std::max(0, k - (size - 1)), b = std::min(k, size - 1); a < size && b >= 0; ++a, --b) f(a, b);
    }
}
