/*
 * Derives a board's measures from its clamped side: 5 gives 9 across, 61 cells.
 */
#include "board/model/HexMetrics.h"

HexMetrics HexMetrics::of(int side)
{
    HexMetrics m;
    m.side = side < 1 ? 1 : side > MAX_SIDE ? MAX_SIDE : side;
    m.size = 2 * m.side - 1;
    m.cellCount = 3 * m.side * (m.side - 1) + 1;
    return m;
}
