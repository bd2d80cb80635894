#pragma once
// The random supply of the tray: the draw of one piece code, and a deal of
// three of which at least one fits. The random numbers come from an explicit
// RandomState, the same generator and stream as the game's (eng::Random), so
// a game saved with its state deals on exactly as it would have.
#include "board/model/BoardState.h"
#include "board/model/Pieces.h"

#include <array>
#include <cstdint>

// PCG32 (XSH RR), stream 54: the numbers of eng::Random for the same state.
struct RandomState {
    uint64_t state = 0;

    // The state eng::Random::seed(s) starts from.
    static RandomState seeded(uint32_t s)
    {
        RandomState r;
        r.next();
        r.state += s;
        r.next();
        return r;
    }

    // Uniform in 0 .. 2^31 - 1.
    int32_t next()
    {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + ((54u << 1) | 1u);
        const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return int32_t(((shifted >> rot) | (shifted << ((32u - rot) & 31u))) >> 1);
    }
    int below(int modulo) { return next() % modulo; }
    bool operator==(const RandomState& o) const { return state == o.state; }
};

namespace supply {

// One piece code; `limit` caps its size (below 2 a single cell), and a higher
// score makes the flower likelier. `Rng` is RandomState or any generator
// with the same below(n).
template <class Rng>
int pickBlockType(Rng& rng, int limit, int score)
{
    if (limit < 2) return 0;
    const int r = rng.below(100);
    if (r < 7) return 0;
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

// Three codes for a new tray: drawn again until one fits on `board`. A board
// without a free cell gets three single cells (nothing can ever fit there).
template <class Rng>
std::array<int, 3> deal(const BoardState& board, Rng& rng, int score)
{
    const int limit = score < 5001 ? 11 : score < 10000 ? 18 : 28;
    std::array<int, 3> codes{0, 0, 0};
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
