#pragma once
// The piece catalogue: the 25 shapes a deal can bring and the two special
// pieces, as axial offsets from the anchor cell, and a piece as the tray holds
// it (a code and whether its cells are frozen).
#include <array>

constexpr int CELL_EMPTY = 99;   // content code of an empty board cell
constexpr int CELL_HP = 100;     // content code of an hp block; 0 .. 8 are colours

struct PieceShape {
    static constexpr int MAX_CELLS = 7;
    int count;
    signed char dx[MAX_CELLS], dy[MAX_CELLS];   // slot 0 is the anchor (0, 0)
};

struct Piece {
    static constexpr int NO_CODE = -1;
    static constexpr int ITEM_PLUS_CODE = 10000;   // one cell of colour 0 on any free cell
    static constexpr int REMOVER_CODE = 10100;     // takes a layer off up to four cells
    static constexpr int DEAL_CODE_COUNT = 25;

    int code = NO_CODE;
    bool frozen = false;

    bool empty() const { return code == NO_CODE; }
    // The content code its cells leave on the board.
    int colour() const { return code == ITEM_PLUS_CODE ? 0 : code / 100; }
    bool operator==(const Piece& o) const { return code == o.code && frozen == o.frozen; }

    // Codes outside the catalogue are a single cell.
    static const PieceShape& shapeOf(int code);
    static int cellCount(int code) { return shapeOf(code).count; }
    // Every code the random deal can produce, in catalogue order.
    static const std::array<int, DEAL_CODE_COUNT>& dealCodes();
    static bool isDealCode(int code);
    // Index of a code in the fit tables: its place in dealCodes, 25 for the
    // remover; anything else is a single cell (index 0).
    static int shapeIndex(int code);
};

using Tray = std::array<Piece, 3>;
