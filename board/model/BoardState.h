#pragma once
// The board as a value: every cell's content code, hits, ice and whether a
// piece may be put there, with the free cells kept as a bit mask beside
// them. Its operations are the rules of a move: the fit tests, a placement
// with its line clearing, the item plus and the remover. Everything that
// places, clears or tests a fit goes through here; scenes only draw what a
// MoveOutcome says.
#include "board/model/HexMetrics.h"
#include "board/model/MoveOutcome.h"
#include "board/model/Pieces.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One bit per table position, bit HexMetrics::slot(a, b). 121 positions fit.
using CellMask = unsigned __int128;

// Eight bytes, so a whole board copies in a few cache lines (the autoplayers
// try every move on a copy).
struct CellState {
    int16_t code = CELL_EMPTY;   // CELL_EMPTY, a colour 0 .. 8 or CELL_HP
    bool frozen = false;         // an ice cover: the next hit breaks the ice instead
    bool usable = true;          // the tutorial closes cells a piece may not go to
    int hits = 0;                // filled while above 0
    bool filled() const { return hits > 0; }
    bool operator==(const CellState& o) const
    {
        return code == o.code && hits == o.hits && frozen == o.frozen && usable == o.usable;
    }
};

class BoardState {
public:
    explicit BoardState(int side = 5) { reset(side); }
    // An empty, all-usable board of side `side`.
    void reset(int side);

    const HexMetrics& metrics() const { return m_; }
    int side() const { return m_.side; }
    int size() const { return m_.size; }
    bool onBoard(int a, int b) const { return m_.onBoard(a, b); }
    // The cell at (a, b); a position off the board reads as an empty, unusable cell.
    const CellState& at(int a, int b) const;

    // --- writing cells (maps, the editor, the tutorial, a resumed game) -----
    void setContent(int a, int b, int code, int hits);
    void setFrozen(int a, int b, bool frozen);
    void setUsable(int a, int b, bool usable);
    void setAllUsable(bool usable);
    void clearCell(int a, int b) { setContent(a, b, CELL_EMPTY, 0); setFrozen(a, b, false); }

    // --- the fit tests ----------------------------------------------------------
    // A piece may go on cells of the board that are empty and usable.
    bool isFree(int a, int b) const { return m_.inTable(a, b) && ((free_ >> HexMetrics::slot(a, b)) & 1); }
    CellMask freeMask() const { return free_; }
    // The filled cells (hits above 0).
    CellMask filledMask() const { return filled_; }
    // Whether `piece` fits with its anchor cell on (a, b).
    bool fits(const Piece& piece, int a, int b) const;
    // Every anchor at which the piece's shape fits, as bits of a CellMask.
    CellMask fitAnchors(int code) const { return anchorsOn(m_.side, free_, code); }
    // The same test against any mask of free cells on a board of side `side`.
    static CellMask anchorsOn(int side, CellMask free, int code);
    // The board's cells as a mask.
    CellMask boardMask() const;
    bool fitsAnywhere(int code) const;
    // Whether some piece of the tray fits somewhere (empty slots are skipped):
    // a game with none is over.
    bool anyFit(const Tray& tray) const;
    // A remover may go where every one of its cells is a board cell and one is filled.
    bool removerFits(int a, int b) const;

    // --- moves --------------------------------------------------------------------
    // Puts the piece's cells on the board with the anchor on (a, b) and clears
    // the lines it completes. Refused (done false, nothing changed) when it does not fit.
    MoveOutcome place(const Piece& piece, int a, int b);
    // The line check on the board as it stands: every complete line hits its
    // cells once (ice takes all the hits of one check); the gain is the
    // cleared cells times the line count + 1 when two or more completed.
    MoveOutcome clearLines();
    // The cells of the lines through the piece's cells that it would complete
    // with its anchor on (a, b): what a drag preview shows.
    CellMask previewLines(const Piece& piece, int a, int b) const;
    // Takes one layer off each board cell under the remover anchored on (a,
    // b): an ice cover, else one hit. Refused where removerFits is false.
    MoveOutcome applyRemover(int a, int b);

    // --- questions ---------------------------------------------------------------
    bool anyFrozen() const;
    bool anyFilled() const;
    // Hits left in the hp blocks (kept from wrapping).
    int hpHitsLeft() const;

    bool operator==(const BoardState& o) const { return m_.side == o.m_.side && cells_ == o.cells_; }
    bool operator!=(const BoardState& o) const { return !(*this == o); }

private:
    CellState& cell(int a, int b) { return cells_[size_t(HexMetrics::slot(a, b))]; }
    void refreshBit(int a, int b);
    void resolveLines(MoveOutcome& out);
    // One cell's share of hits after a line check or a remover.
    void takeHits(int a, int b, int hits, MoveOutcome& out);

    HexMetrics m_;
    std::array<CellState, HexMetrics::TABLE> cells_{};
    CellMask free_ = 0;     // on the board, not filled, usable
    CellMask filled_ = 0;   // on the board, filled
};

// The table positions of a mask, lowest first (first index, then second).
template <class F>
inline void forEachCell(CellMask m, F&& f)
{
    while (m) {
        const uint64_t lo = uint64_t(m);
        const int bit = lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(uint64_t(m >> 64));
        f(bit / HexMetrics::MAX_SIZE, bit % HexMetrics::MAX_SIZE);
        m &= m - 1;
    }
}
