/*
 * Deals a tray of three piece codes whose likely size follows the score. Each draw in deal gets
 * the size limit less the cells already dealt, and all three are redrawn together until one fits.
 */
#include "board/model/Supply.h"

namespace supply {

int pickBlockType(RandomState& rng, int limit, int score)
{
    if (limit < 2) return 0;
    const int r = rng.below(100);
    if (r < 7) return 0;
    // Below a limit of 7 the bound is 7, which r has already reached, so code 100 cannot come up.
    const int flowerBelow = limit < 7 ? 7 : score > 9999 ? 22 : score > 4999 ? 17 : 12;
    if (r < flowerBelow) return 100;
    const int d = rng.below(7);
    switch (d) {
    case 0: return 200;
    case 1: return 300 + rng.below(4);
    case 5: return 700 + rng.below(6);
    default: return (d + 2) * 100 + rng.below(3);
    }
}

std::array<int, 3> deal(const BoardState& board, RandomState& rng, int score)
{
    const int limit = score < 5001 ? 11 : score < 10000 ? 18 : 28;
    std::array<int, 3> codes{0, 0, 0};
    // Without this exit a full board would keep the loop drawing forever.
    if (!board.fitsAnywhere(0)) return codes;
    do {
        codes[0] = pickBlockType(rng, limit, score);
        const int c1 = Piece::cellCount(codes[0]);
        codes[1] = pickBlockType(rng, limit - c1 + 1, score);
        const int c2 = Piece::cellCount(codes[1]);
        codes[2] = pickBlockType(rng, limit - c1 - c2 + 2, score);
    } while (!board.fitsAnywhere(codes[0]) && !board.fitsAnywhere(codes[1]) && !board.fitsAnywhere(codes[2]));
    return codes;
}

} // namespace supply
