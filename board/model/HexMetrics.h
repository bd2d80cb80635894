#pragma once
// The board's hexagon as plain numbers: its side, the array table that holds
// it, which table positions are cells, the conversions to and from cube
// coordinates, the neighbours of a cell and the straight lines through it.
//
// A cell is named by its array index (a, b) = (x + L - 1, y + L - 1) of its
// cube coordinates (x, y, z), x + y + z = 0. The table is always 11 x 11
// (side 6); a side-5 board uses its top-left 9 x 9.
#include <cstdint>

struct BoardPos {
    int8_t a = -1, b = -1;
    bool valid() const { return a >= 0; }
    bool operator==(const BoardPos& o) const { return a == o.a && b == o.b; }
};

struct HexMetrics {
    static constexpr int MAX_SIDE = 6;
    static constexpr int MAX_SIZE = 2 * MAX_SIDE - 1;   // the table is this many cells across
    static constexpr int TABLE = MAX_SIZE * MAX_SIZE;
    // Neighbour offsets (first, second index), counter-clockwise on screen from up-left.
    static constexpr int DIRECTIONS[6][2] = {{-1, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}};

    int side = 5;
    int size = 9;         // 2 * side - 1 cells across
    int cellCount = 61;   // cells of the hexagon

    // The metrics of a board of side `side` (kept to 1 .. MAX_SIDE).
    static HexMetrics of(int side);

    // Position of (a, b) in the table and in a cell mask.
    static int slot(int a, int b) { return a * MAX_SIZE + b; }

    bool inTable(int a, int b) const { return a >= 0 && b >= 0 && a < size && b < size; }
    // Whether (a, b) is a cell of the hexagon.
    bool onBoard(int a, int b) const
    {
        if (!inTable(a, b)) return false;
        const int x = a - (side - 1), y = b - (side - 1), z = -x - y;
        return z > -side && z < side;
    }

    struct Cube {
        int x = 0, y = 0, z = 0;
    };
    Cube toCube(int a, int b) const
    {
        const int x = a - (side - 1), y = b - (side - 1);
        return {x, y, -x - y};
    }
    BoardPos toIndex(Cube c) const { return {int8_t(c.x + side - 1), int8_t(c.y + side - 1)}; }

    // The board cells next to (a, b), in direction order; returns how many.
    int neighbours(int a, int b, BoardPos out[6]) const
    {
        int n = 0;
        for (const auto& d : DIRECTIONS)
            if (onBoard(a + d[0], b + d[1])) out[n++] = {int8_t(a + d[0]), int8_t(b + d[1])};
        return n;
    }

    // The lines: kind 0 holds the first index at k (a column), kind 1 the
    // second index (one slanted row), kind 2 their sum (the other slanted row).
    // Line j of kind 2 has k = j + side - 1; lineKey gives k for any kind.
    static constexpr int KINDS = 3;
    int lineKey(int kind, int j) const { return kind == 2 ? j + side - 1 : j; }
    static int keyThrough(int kind, int a, int b) { return kind == 0 ? a : kind == 1 ? b : a + b; }

    // Calls f(a, b) for the table positions of line (kind, k), first index
    // rising; positions off the hexagon are visited too (callers skip them).
    template <class F>
    void forLine(int kind, int k, F&& f) const
    {
        if (kind == 0) {
            for (int b = 0; b < size; ++b) f(k, b);
        } else if (kind == 1) {
            for (int a = 0; a < size; ++a) f(a, k);
        } else {
            int a = k - (size - 1) > 0 ? k - (size - 1) : 0;
            for (int b = k - a; a < size && b >= 0; ++a, --b) f(a, b);
        }
    }
};
