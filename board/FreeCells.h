#pragma once
// The board's free cells as a bitboard, so the fit tests ("does this shape
// fit anywhere") are a handful of word operations instead of a walk over the
// scene's cells. Every board cell keeps its bit current itself (CellHits),
// whoever changes its hits: a placement, a clear, an item, a map, a continue.
//
// Layout: 16 rows of 16 bits, array index (a, b) at bit (a + 2) * 16 + b + 2.
// Only cells inside the table are ever free, so a landing off the table
// reads a zero: across a row edge a second-index offset of up to five wraps
// into padding, and a first-index offset simply shifts zeros in.
#include <cstdint>

class FreeCells {
public:
    static constexpr int STRIDE = 16, PAD = 2, MAX_SIZE = 11;
    static constexpr int MAX_CELLS = 7;
    // Second-index offsets beyond this would wrap onto a neighbouring row's cells.
    static constexpr int MAX_DY = STRIDE - MAX_SIZE;

    struct Bits {
        uint64_t w[4] = {};
        bool any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
        bool test(int bit) const { return (w[bit >> 6] >> (bit & 63)) & 1u; }
        void set(int bit, bool on)
        {
            const uint64_t m = uint64_t(1) << (bit & 63);
            w[bit >> 6] = on ? (w[bit >> 6] | m) : (w[bit >> 6] & ~m);
        }
    };

    // A shape as the shift of each of its cells; `exact` is false for offsets
    // this layout cannot hold without wrapping (the caller then walks cells).
    struct Shape {
        int count = 0;
        int shift[MAX_CELLS] = {};
        int dx[MAX_CELLS] = {}, dy[MAX_CELLS] = {};
        bool exact = true;
        void add(int x, int y)
        {
            if (count == MAX_CELLS) return;
            if (y < -MAX_DY || y > MAX_DY) exact = false;
            dx[count] = x;
            dy[count] = y;
            shift[count++] = x * STRIDE + y;
        }
    };

    static int bitOf(int a, int b) { return (a + PAD) * STRIDE + b + PAD; }

    void setFree(int a, int b, bool free) { free_.set(bitOf(a, b), free); }
    bool isFree(int a, int b) const { return free_.test(bitOf(a, b)); }
    void clear() { free_ = Bits{}; }

    // The anchors (a, b), 0 <= a, b < size, at which every cell of the shape
    // lands on a free cell inside the size x size table.
    Bits fitAnchors(const Shape& s, int size) const;
    // Whether there is any such anchor (stops as soon as none is left).
    bool fitsSomewhere(const Shape& s, int size) const;

    // Bit p of the result is bit p + n of x (n may be negative); zeros come in.
    static Bits shifted(const Bits& x, int n);

private:
    static const Bits& square(int size);
    Bits free_;
};
