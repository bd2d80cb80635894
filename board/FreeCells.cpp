/*
 * Answers fit tests by shifting the free-cell bits once per shape cell and intersecting the
 * results, so a surviving bit is an anchor where every cell lands free.
 */
#include "board/FreeCells.h"

#include <array>
#include <cstddef>

FreeCells::Bits FreeCells::shifted(const Bits& x, int n)
{
    Bits r;
    // A shift of 70 splits into 1 word and 6 bits: result bit 0 comes from word 1, bit 6.
    const int m = n >= 0 ? n : -n, words = m >> 6, bits = m & 63;
    if (n >= 0) {
        for (int i = 0; i + words < 4; ++i) {
            const int s = i + words;
            uint64_t v = x.w[s] >> bits;
            // With bits at 0 the carry would shift by 64, which is undefined, hence the guard.
            if (bits && s + 1 < 4) v |= x.w[s + 1] << (64 - bits);
            r.w[i] = v;
        }
    } else {
        for (int i = 3; i - words >= 0; --i) {
            const int s = i - words;
            uint64_t v = x.w[s] << bits;
            if (bits && s >= 1) v |= x.w[s - 1] >> (64 - bits);
            r.w[i] = v;
        }
    }
    return r;
}

// The positions (a, b) with 0 <= a, b < size.
const FreeCells::Bits& FreeCells::square(int size)
{
    static const auto table = [] {
        std::array<Bits, MAX_SIZE + 1> t{};
        for (int s = 0; s <= MAX_SIZE; ++s)
            for (int a = 0; a < s; ++a)
                for (int b = 0; b < s; ++b) t[std::size_t(s)].set(bitOf(a, b), true);
        return t;
    }();
    // Sizes outside 0 to MAX_SIZE are clamped to the table.
    return table[std::size_t(size < 0 ? 0 : size > MAX_SIZE ? MAX_SIZE : size)];
}

FreeCells::Bits FreeCells::fitAnchors(const Shape& s, int size) const
{
    const Bits& sq = square(size);
    Bits inside;
    for (int k = 0; k < 4; ++k) inside.w[k] = free_.w[k] & sq.w[k];
    // An empty shape yields no anchors.
    Bits m = s.count > 0 ? sq : Bits{};
    for (int i = 0; i < s.count; ++i) {
        // For offset (1, 0) the shift is 16, so anchor (0, 0) at bit 34 reads bit 50, cell (1, 0).
        const Bits f = shifted(inside, s.shift[i]);
        for (int k = 0; k < 4; ++k) m.w[k] &= f.w[k];
    }
    return m;
}

bool FreeCells::fitsSomewhere(const Shape& s, int size) const
{
    if (s.count == 0) return false;
    const Bits& sq = square(size);
    Bits inside;
    for (int k = 0; k < 4; ++k) inside.w[k] = free_.w[k] & sq.w[k];
    Bits m = sq;
    for (int i = 0; i < s.count; ++i) {
        const Bits f = shifted(inside, s.shift[i]);
        uint64_t left = 0;
        // Narrows the anchors and gathers what remains in one pass.
        for (int k = 0; k < 4; ++k) left |= (m.w[k] &= f.w[k]);
        if (!left) return false;
    }
    return true;
}
