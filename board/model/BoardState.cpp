/*
 * Holds the hexagonal board as cell records with two bit masks beside them, one of free and one of
 * filled cells, and plays moves on it. Tables built once per board side hold the lines and the
 * legal anchors of each shape as masks, so fit and line tests become a few bit operations. Placing
 * a piece, clearing lines and using the remover change the cells and report what happened in a
 * MoveOutcome, which the scene then shows. The masks repeat what the cells say, so a change to a
 * cell's content or usability must be followed by refreshBit.
 */
#include "board/model/BoardState.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Has the mask's type so that shifts use its full width; a plain 1 is an int and too narrow for
// the higher slots.
constexpr CellMask ONE = 1;

// A shape as the fit test uses it: the anchors at which every cell lands on
// the board, and the mask shift of each cell. Shifting the free mask by each
// cell's offset and keeping only those anchors tests all anchors at once; a
// shift that wraps across a row only ever moves bits onto anchors that are
// not kept.
struct FitShape {
    CellMask legal = 0;
    int count = 0;
    int shift[PieceShape::MAX_CELLS] = {};
};

// Per side: every board line as a mask, the board's cells, and the fit shapes.
struct SideTables {
    CellMask board = 0;
    // The first lineCount entries of lines and refs are in use, and the same index in both means
    // the same line.
    int lineCount = 0;
    std::array<CellMask, HexMetrics::KINDS * HexMetrics::MAX_SIZE> lines{};
    std::array<LineRef, HexMetrics::KINDS * HexMetrics::MAX_SIZE> refs{};
    // The deal codes in their order, with the remover in the last entry; Piece::shapeIndex has to
    // give indices in this same order.
    std::array<FitShape, Piece::DEAL_CODE_COUNT + 1> shapes{};
};

SideTables makeTables(int side)
{
    SideTables t;
    const HexMetrics m = HexMetrics::of(side);
    for (int a = 0; a < m.size; ++a)
        for (int b = 0; b < m.size; ++b)
            if (m.onBoard(a, b)) t.board |= ONE << HexMetrics::slot(a, b);
    for (int kind = 0; kind < HexMetrics::KINDS; ++kind)
        for (int j = 0; j < m.size; ++j) {
            const int k = m.lineKey(kind, j);
            CellMask line = 0;
            m.forLine(kind, k, [&](int a, int b) {
                if (m.onBoard(a, b)) line |= ONE << HexMetrics::slot(a, b);
            });
            // Lines are stored kind by kind, size entries to a kind. previewLines computes an
            // index from that order, so it must not change.
            t.refs[size_t(t.lineCount)] = {int8_t(kind), int8_t(k)};
            t.lines[size_t(t.lineCount++)] = line;
        }
    const auto& codes = Piece::dealCodes();
    for (size_t i = 0; i < t.shapes.size(); ++i) {
        const PieceShape& s = Piece::shapeOf(i < codes.size() ? codes[i] : int(Piece::REMOVER_CODE));
        FitShape& f = t.shapes[i];
        f.count = s.count;
        // Matches the slot numbering, where one step in the first index is MAX_SIZE bits and one
        // step in the second is one bit. A different numbering in HexMetrics::slot would break the
        // fit tests.
        for (int c = 0; c < s.count; ++c) f.shift[c] = s.dx[c] * HexMetrics::MAX_SIZE + s.dy[c];
        for (int a = 0; a < m.size; ++a)
            for (int b = 0; b < m.size; ++b) {
                bool inside = true;
                for (int c = 0; c < s.count && inside; ++c) inside = m.onBoard(a + s.dx[c], b + s.dy[c]);
                if (inside) f.legal |= ONE << HexMetrics::slot(a, b);
            }
    }
    return t;
}

// The tables for all sides are built on the first call and kept. The side is used as an index
// unchecked, so it must not exceed MAX_SIDE; entry 0 is left empty.
const SideTables& tablesOf(int side)
{
    static const auto all = [] {
        std::array<SideTables, HexMetrics::MAX_SIDE + 1> t{};
        for (int s = 1; s <= HexMetrics::MAX_SIDE; ++s) t[size_t(s)] = makeTables(s);
        return t;
    }();
    return all[size_t(side)];
}

// Bit p of the result is bit p + n of x (n may be negative); zeros come in.
inline CellMask shifted(CellMask x, int n)
{
    // A cell lying before its anchor has a negative offset, and shifting by a negative count is
    // undefined, hence the two directions. With n = -2, bit 5 of the result is bit 3 of x.
    return n >= 0 ? x >> n : x << -n;
}

} // namespace

void BoardState::reset(int side)
{
    m_ = HexMetrics::of(side);
    cells_.fill(CellState{});
    // Marks every board cell free, which agrees with the cells only as long as a default CellState
    // is empty and usable.
    free_ = tablesOf(m_.side).board;
    filled_ = 0;
}

// Off the board it answers with one shared cell that is empty, unfrozen and unusable, so callers
// may ask for any position.
const CellState& BoardState::at(int a, int b) const
{
    static const CellState OFF_BOARD{CELL_EMPTY, false, false, 0};
    return onBoard(a, b) ? cells_[size_t(HexMetrics::slot(a, b))] : OFF_BOARD;
}

// Free means not filled and also usable, so an empty cell that is not usable is in neither mask.
// Ice plays no part.
void BoardState::refreshBit(int a, int b)
{
    const CellState& c = cells_[size_t(HexMetrics::slot(a, b))];
    const CellMask bit = ONE << HexMetrics::slot(a, b);
    free_ = (!c.filled() && c.usable) ? free_ | bit : free_ & ~bit;
    filled_ = c.filled() ? filled_ | bit : filled_ & ~bit;
}

// Leaves the ice as it is and resolves no lines; lines completed this way wait for clearLines or
// the next placed piece.
void BoardState::setContent(int a, int b, int code, int hits)
{
    if (!onBoard(a, b)) return;
    cell(a, b).code = int16_t(code);
    cell(a, b).hits = hits;
    refreshBit(a, b);
}

// Needs no refreshBit, because neither mask depends on ice.
void BoardState::setFrozen(int a, int b, bool frozen)
{
    if (onBoard(a, b)) cell(a, b).frozen = frozen;
}

void BoardState::setUsable(int a, int b, bool usable)
{
    if (!onBoard(a, b)) return;
    cell(a, b).usable = usable;
    refreshBit(a, b);
}

void BoardState::setAllUsable(bool usable)
{
    forEachCell(tablesOf(m_.side).board, [&](int a, int b) { setUsable(a, b, usable); });
}

bool BoardState::fits(const Piece& piece, int a, int b) const
{
    if (piece.empty()) return false;
    const PieceShape& s = Piece::shapeOf(piece.code);
    for (int i = 0; i < s.count; ++i)
        if (!isFree(a + s.dx[i], b + s.dy[i])) return false;
    return true;
}

// Gives every anchor where the shape fits on the passed free mask, not on a board object. For a
// second cell one step along the first index, anchor p survives only if bits p and p + MAX_SIZE
// are both free. The loop stops early once no anchor is left.
CellMask BoardState::anchorsOn(int side, CellMask free, int code)
{
    const FitShape& f = tablesOf(HexMetrics::of(side).side).shapes[size_t(Piece::shapeIndex(code))];
    CellMask m = f.legal & free;   // every shape's anchor cell has offset 0
    for (int i = 1; i < f.count && m; ++i) m &= shifted(free, f.shift[i]);
    return m;
}

CellMask BoardState::boardMask() const
{
    return tablesOf(m_.side).board;
}

bool BoardState::fitsAnywhere(int code) const
{
    const FitShape& f = tablesOf(m_.side).shapes[size_t(Piece::shapeIndex(code))];
    CellMask m = f.legal & free_;   // every shape's anchor cell has offset 0
    for (int i = 1; i < f.count && m; ++i) m &= shifted(free_, f.shift[i]);
    return m != 0;
}

// An entirely empty tray also answers false, just like a tray whose pieces have no room.
bool BoardState::anyFit(const Tray& tray) const
{
    for (const Piece& p : tray)
        if (!p.empty() && fitsAnywhere(p.code)) return true;
    return false;
}

// Every cell of the remover must lie on the board and at least one must be filled; ice and
// usability do not matter.
bool BoardState::removerFits(int a, int b) const
{
    const PieceShape& s = Piece::shapeOf(Piece::REMOVER_CODE);
    bool anyFilled = false;
    for (int i = 0; i < s.count; ++i) {
        const int x = a + s.dx[i], y = b + s.dy[i];
        if (!onBoard(x, y)) return false;
        anyFilled = anyFilled || at(x, y).filled();
    }
    return anyFilled;
}

// A piece that does not fit changes nothing and returns an outcome whose done flag was not set
// here.
MoveOutcome BoardState::place(const Piece& piece, int a, int b)
{
    MoveOutcome out;
    if (!fits(piece, a, b)) return out;
    out.done = true;
    const PieceShape& s = Piece::shapeOf(piece.code);
    for (int i = 0; i < s.count; ++i) {
        const int x = a + s.dx[i], y = b + s.dy[i];
        CellState& c = cell(x, y);
        c.code = int16_t(piece.colour());
        // One hit is enough to clear a placed cell, unless ice takes that hit first.
        c.hits = 1;
        if (piece.frozen) c.frozen = true;
        refreshBit(x, y);
        out.placed[size_t(out.placedCount++)] = {int8_t(x), int8_t(y)};
    }
    // Only after all cells are down and their bits refreshed, since the line test reads filled_.
    resolveLines(out);
    return out;
}

MoveOutcome BoardState::clearLines()
{
    MoveOutcome out;
    out.done = true;
    resolveLines(out);
    return out;
}

// Works on a copy of the filled mask and changes nothing. It does not check that the piece fits;
// cells off the board are left out. Only lines through the piece's cells are tested.
CellMask BoardState::previewLines(const Piece& piece, int a, int b) const
{
    const SideTables& t = tablesOf(m_.side);
    const PieceShape& s = Piece::shapeOf(piece.code);
    CellMask after = filled_;
    for (int i = 0; i < s.count; ++i)
        if (onBoard(a + s.dx[i], b + s.dy[i])) after |= ONE << HexMetrics::slot(a + s.dx[i], b + s.dy[i]);
    CellMask out = 0;
    for (int i = 0; i < s.count; ++i) {
        const int x = a + s.dx[i], y = b + s.dy[i];
        if (!m_.inTable(x, y)) continue;
        for (int kind = 0; kind < HexMetrics::KINDS; ++kind) {
            // Line j of each kind is entry kind * size + j of the tables.
            const int key = HexMetrics::keyThrough(kind, x, y);
            // Kind 2 keys begin at side - 1. On a side 5 board, with size 9, key 7 becomes j = 3
            // and table entry 2 * 9 + 3 = 21.
            const int j = kind == 2 ? key - (m_.side - 1) : key;
            if (j < 0 || j >= m_.size) continue;
            const CellMask line = t.lines[size_t(kind * m_.size + j)];
            if ((line & after) == line) out |= line;
        }
    }
    return out;
}

// All complete lines are found before any cell changes; clearing one at once would take the shared
// cell from a line that crosses it. A cell on two complete lines gets two hits, so an hp block
// there loses 2.
void BoardState::resolveLines(MoveOutcome& out)
{
    const SideTables& t = tablesOf(m_.side);
    // Detection: every complete line gives each of its cells one line hit.
    std::array<int8_t, HexMetrics::TABLE> lineHits{};
    CellMask hit = 0;
    for (int i = 0; i < t.lineCount; ++i) {
        const CellMask line = t.lines[size_t(i)];
        if ((line & filled_) != line) continue;
        out.lines[size_t(out.lineCount++)] = t.refs[size_t(i)];
        hit |= line;
        forEachCell(line, [&](int a, int b) { ++lineHits[size_t(HexMetrics::slot(a, b))]; });
    }
    // Resolution, first index then second.
    forEachCell(hit, [&](int a, int b) { takeHits(a, b, lineHits[size_t(HexMetrics::slot(a, b))], out); });
    // One line counts its cleared cells once, two lines three times, three lines four times. A
    // 4-cell piece that completes two crossing lines of 9 and clears all 17 cells scores 4 + 17 *
    // 3 = 55.
    const int factor = out.lineCount >= 2 ? out.lineCount + 1 : 1;
    out.scoreGain = out.placedCount + out.cleared * factor;
}

void BoardState::takeHits(int a, int b, int hits, MoveOutcome& out)
{
    CellState& c = cell(a, b);
    // The code is copied before the cell changes, so the outcome still tells what stood there once
    // it is cleared.
    CellChange change{int8_t(a), int8_t(b), CellChange::HIT, c.code, 0};
    if (c.frozen) {
        // Ice takes all the hits of this move, however many, and the content beneath loses none.
        c.frozen = false;
        change.what = CellChange::ICE_BROKEN;
        ++out.iceBroken;
    } else {
        // Counts only hits the block still had: 3 hits on a block with 2 left add 2.
        if (c.code == CELL_HP) out.hpHits += std::max(0, std::min(hits, c.hits));
        c.hits -= hits;
    }
    change.hitsLeft = c.hits;
    // Without the test of the code, an empty cell, which has no hits, would count as cleared.
    if (c.hits < 1 && c.code != CELL_EMPTY) {
        change.what = CellChange::CLEARED;
        c.code = CELL_EMPTY;
        c.hits = 0;
        ++out.cleared;
    }
    refreshBit(a, b);
    // An empty cell under a remover changes nothing anyone sees.
    if (change.what != CellChange::HIT || change.code != CELL_EMPTY) out.changes[size_t(out.changeCount++)] = change;
}

// Each covered cell takes one hit, so ice breaks and an hp block loses one. No lines are looked
// for and no score gain is worked out.
MoveOutcome BoardState::applyRemover(int a, int b)
{
    MoveOutcome out;
    if (!removerFits(a, b)) return out;
    out.done = true;
    const PieceShape& s = Piece::shapeOf(Piece::REMOVER_CODE);
    for (int i = 0; i < s.count; ++i) takeHits(a + s.dx[i], b + s.dy[i], 1, out);
    return out;
}

bool BoardState::anyFrozen() const
{
    for (const CellState& c : cells_)
        if (c.frozen) return true;
    return false;
}

bool BoardState::anyFilled() const
{
    return filled_ != 0;
}

int BoardState::hpHitsLeft() const
{
    // An hp block with no hits left holds none: only filled cells count.
    long long sum = 0;
    // Summed in 64 bits and then capped: two blocks of 2,000,000,000 hits give 2,147,483,647.
    forEachCell(filled_, [&](int a, int b) {
        const CellState& c = cells_[size_t(HexMetrics::slot(a, b))];
        if (c.code == CELL_HP) sum += c.hits;
    });
    // A map's hits are any 32-bit numbers; their sum must not wrap.
    return int(std::min<long long>(sum, INT_MAX));
}
