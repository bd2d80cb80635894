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
// score makes the flower likelier.
int pickBlockType(RandomState& rng, int limit, int score);
// Three codes for a new tray: drawn again until one fits on `board`. A board
// without a free cell gets three single cells (nothing can ever fit there).
std::array<int, 3> deal(const BoardState& board, RandomState& rng, int score);

} // namespace supply
