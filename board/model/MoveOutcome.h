#pragma once
// What one move did to the board, in the order it happened, so a scene can
// animate it and the missions, the tutorial and a replay can count it
// without looking at the board again.
#include "board/model/HexMetrics.h"
#include "board/model/Pieces.h"

#include <array>

// The small records below have no default values, so an outcome's arrays
// cost nothing to make; only the first `count` entries are ever read.
struct LineRef {
    int8_t kind;   // HexMetrics line kinds 0, 1, 2
    int8_t key;    // k of that kind (a, b or a + b)
};

// One board cell that a move took a hit, an ice cover or its content from.
struct CellChange {
    enum What : uint8_t {
        HIT,          // lost hits and is still filled (an hp block); or an empty cell under a remover
        ICE_BROKEN,   // its ice cover broke; the content stays
        CLEARED,      // its content is gone
    };
    int8_t a, b;    // the cell
    What what;
    int code;       // the content before the move
    int hitsLeft;   // hits after the hit (0 or below for a cell that cleared)

    BoardPos at() const { return {a, b}; }
};

struct MoveOutcome {
    // False when the move was not legal; then nothing changed.
    bool done = false;
    // Cells the piece filled, in the piece's slot order.
    int placedCount = 0;
    std::array<BoardPos, PieceShape::MAX_CELLS> placed;
    // Lines completed by the move, kinds in order, keys rising.
    int lineCount = 0;
    std::array<LineRef, 3 * HexMetrics::MAX_SIZE> lines;
    // Every cell hit, broken or cleared, in the order the board resolved them
    // (first index, then second).
    int changeCount = 0;
    std::array<CellChange, HexMetrics::TABLE> changes;

    int cleared = 0;     // cells whose content went
    int hpHits = 0;      // hits taken off hp blocks
    int iceBroken = 0;   // ice covers broken
    // Cells placed plus cells cleared, the clear multiplied by the line count
    // + 1 when two or more lines completed at once. Removers score nothing.
    int scoreGain = 0;

    const CellChange* begin() const { return changes.data(); }
    const CellChange* end() const { return changes.data() + changeCount; }
};
