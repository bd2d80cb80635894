/*
 * Picks a drop by trying every legal placement on a copy of the state and adding up whole-number
 * weights, and plays entire games on the board model with that choice. Geometry holds tables
 * computed once per board side, which choose reads for placements and neighbours. For each
 * candidate, choose calls drop on the copy and then room to judge the board left behind. play
 * repeats choose, drop and ice growth, dealing again when the tray is used up. Cell sets are bit
 * masks with position a * N + b.
 */
#include "platform/desktop/autoplay/StageBot.h"

#include "board/model/Supply.h"

#include <algorithm>
#include <cstdlib>

namespace stagebot {

namespace {

// The 1 is widened before the shift, because positions go past 63 on these boards.
Mask bit(int i) { return Mask(1) << i; }
Mask bit(int a, int b) { return bit(a * N + b); }
int popcount(Mask m) { return __builtin_popcountll(uint64_t(m)) + __builtin_popcountll(uint64_t(m >> 64)); }

// Visits set bits from lowest to highest: for binary 1100 it calls f with 2, then 3. The builtin
// is undefined for 0, so the upper half is read only when the lower is empty, and it cannot be
// empty too while m is not 0.
template <class F>
void forBits(Mask m, F&& f)
{
    while (m) {
        const uint64_t lo = uint64_t(m);
        f(lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(uint64_t(m >> 64)));
        m &= m - 1;
    }
}

// The six steps to a neighbour in array coordinates; (1, 1) and (-1, -1) are not among them, as
// those cells do not touch.
constexpr int DIRS[6][2] = {{-1, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}};

// --- the move choice's weights ------------------------------------------------------
constexpr long long WIN = 1'000'000'000'000;
// The yardstick for the other weights: a hit on an hp block is worth 12 points of score, a
// stranded piece costs 40.
constexpr long long PER_POINT = 1000;            // score gained
constexpr long long PER_HP_HIT = 12000;          // hits taken off hp blocks (life mission)
constexpr long long PER_BREAK = 15000;           // ice broken (ice mission)
constexpr long long PER_COLOUR_CELL = 8000;      // asked-for colour cleared (colour mission)
constexpr long long SPREAD = 4000;               // ice left to spread (1000 in the ice mission)
constexpr long long PER_CONTACT = 400;           // solid neighbours of the cells placed
constexpr long long STRANDED_PIECE = 40000;      // a tray piece left with nowhere to go
constexpr long long PER_HOLE = 1500;             // an empty cell only a single cell fits
// More places than this for one shape earn nothing extra in room().
constexpr int ENOUGH_PLACES = 6;

} // namespace

// A board line of 5 gives an array of 9 by 9, a line of 6 one of 11 by 11; the corners outside the
// hexagon are left out of exists.
Geometry::Geometry(int boardLine) : line(boardLine), size(2 * boardLine - 1)
{
    auto inside = [&](int a, int b) { return MapData::inHexagon(line, a, b); };
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; ++b)
            if (inside(a, b)) exists |= bit(a, b);
    for (int k = 0; k < size; ++k) {
        Mask col = 0, row = 0;
        for (int j = 0; j < size; ++j) {
            if (inside(k, j)) col |= bit(k, j);
            if (inside(j, k)) row |= bit(j, k);
        }
        lines.push_back(col);
        lines.push_back(row);
    }
    // For a line of 5 the sums run from 4 to 12, which gives 9 diagonals. inside() is asked before
    // bit(), so a negative s - a never reaches the shift.
    for (int s = line - 1; s <= 3 * (line - 1); ++s) {   // equal a + b
        Mask diag = 0;
        for (int a = 0; a < size; ++a)
            if (inside(a, s - a)) diag |= bit(a, s - a);
        lines.push_back(diag);
    }
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; ++b)
            for (auto& d : DIRS)
                if (inside(a + d[0], b + d[1])) neighbours[size_t(a * N + b)] |= bit(a + d[0], b + d[1]);
    // The index k ties this list to placements and dealShare, which have 25 entries; the code list
    // must not grow past that without them.
    const auto& codes = Piece::dealCodes();
    for (size_t k = 0; k < codes.size(); ++k) {
        const PieceShape& s = Piece::shapeOf(codes[k]);
        for (int a = 0; a < size; ++a)
            for (int b = 0; b < size; ++b) {
                Mask m = 0;
                bool ok = true;
                for (int i = 0; i < s.count && ok; ++i) {
                    ok = inside(a + s.dx[i], b + s.dy[i]);
                    if (ok) m |= bit(a + s.dx[i], b + s.dy[i]);
                }
                placements[k][size_t(a * N + b)] = ok ? m : 0;
            }
        // Single 7 %, flower 5 %, the rest shared by seven families and their shapes.
        const int family = codes[k] / 100;
        // The family is the code's hundreds. Divisions round down: 8800 / 7 is 1257, so a family 3
        // shape gets 314, a family 7 shape 209 and one of a three-shape family 419.
        const int shapes = family == 3 ? 4 : family == 7 ? 6 : family <= 2 ? 1 : 3;
        dealShare[k] = family == 0 ? 700 : family == 1 ? 500 : 8800 / 7 / shapes;
    }
}

// Both tables are built on the first call and kept. Any side other than 6 gets the one for 5.
const Geometry& Geometry::of(int boardLine)
{
    static const Geometry five(5), six(6);
    return boardLine == 6 ? six : five;
}

// An unknown code gives 0, the same as the first dealt code, so callers must pass codes from the
// deal list.
int Geometry::codeIndex(int code)
{
    const auto& codes = Piece::dealCodes();
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? 0 : int(it - codes.begin());
}

// Changes s in place. The colour counts are copied first because counting the move lowers them; a
// colour going from 5 to 2 adds 3 to colourCleared. The score is updated as well, so that won() is
// right straight afterwards.
Outcome drop(State& s, const Piece& piece, int a, int b)
{
    Outcome o;
    const std::array<int, 9> before = s.mission.colorLeft;
    const MoveOutcome move = s.board.place(piece, a, b);
    s.mission.count(move);
    s.mission.refresh(s.board);
    for (size_t c = 0; c < before.size(); ++c) o.colourCleared += before[c] - s.mission.colorLeft[c];
    o.gain = move.scoreGain;
    o.breaks = move.iceBroken;
    o.hpHits = move.hpHits;
    s.score += o.gain;
    return o;
}

namespace {

// How well a board keeps room for what is still to come: the tray pieces left
// must still fit, and the shapes a deal brings should have places to go.
long long room(const Geometry& geo, const BoardState& board, const std::array<int, 3>& rest, int restCount)
{
    const Mask filled = board.filledMask();
    long long value = 0;
    for (int r = 0; r < restCount; ++r)
        if (!board.fitsAnywhere(rest[size_t(r)])) value -= STRANDED_PIECE;
    // Places for each dealt shape on the cells not filled (the tutorial's
    // closed cells count as open here), up to ENOUGH_PLACES.
    long long mobility = 0;
    const Mask open = board.boardMask() & ~filled;
    for (size_t k = 0; k < geo.dealShare.size(); ++k) {
        const int places = std::min(popcount(BoardState::anchorsOn(board.side(), open, Piece::dealCodes()[k])), ENOUGH_PLACES);
        // The first place is worth far more than later ones. A single cell, share 700, adds
        // nothing with no place, 700 * 7 = 4900 with one and 700 * 12 = 8400 with six or more.
        if (places > 0) mobility += geo.dealShare[k] * (ENOUGH_PLACES + places);
    }
    // With shares of about 10,000 in total and plenty of places everywhere this comes to roughly
    // 40,000, about the cost of one stranded piece.
    value += mobility / 3;
    const Mask empty = geo.exists & ~filled;
    int holes = 0;
    forBits(empty, [&](int i) {
        if (!(geo.neighbours[size_t(i)] & empty)) ++holes;
    });
    return value - PER_HOLE * holes;
}

// Counts the sides of each cell that do not face an empty cell. Off-board sides are missing from
// neighbours and so count as solid: an edge cell with 4 neighbours, 3 of them empty, scores 6 - 3
// = 3.
int contacts(const Geometry& geo, Mask filled, Mask cells)
{
    int n = 0;
    forBits(cells, [&](int i) { n += 6 - popcount(geo.neighbours[size_t(i)] & ~filled); });
    return n;
}

} // namespace

// Returns slot -1 when no piece fits. Equal values keep the first candidate found, so the result
// depends on slot and cell order and is repeatable.
Move choose(const Geometry& geo, const State& s, const std::array<Piece, 3>& tray)
{
    const bool iceOnBoard = s.board.anyFrozen();
    const Mask filled = s.board.filledMask();
    Move best;
    long long bestValue = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const Piece& piece = tray[size_t(slot)];
        if (piece.code < 0) continue;
        const int k = Geometry::codeIndex(piece.code);
        std::array<int, 3> rest{};
        int restCount = 0;
        // Collects the pieces that would remain, packed to the front: with slots 0 and 2 filled
        // and slot 0 being tried, rest holds the code of slot 2 and restCount is 1.
        for (int other = 0; other < 3; ++other)
            if (other != slot && tray[size_t(other)].code >= 0) rest[size_t(restCount++)] = tray[size_t(other)].code;
        forEachCell(s.board.fitAnchors(piece.code), [&](int a, int b) {
            const int i = a * N + b;
            const Mask cells = geo.placements[size_t(k)][size_t(i)];
            State after = s;
            const Outcome o = drop(after, piece, a, b);
            long long value = after.won() ? WIN : 0;
            value += PER_POINT * o.gain;
            switch (s.mission.type) {
            case MISSION_LIFE: value += PER_HP_HIT * o.hpHits; break;
            case MISSION_ICE: value += PER_BREAK * o.breaks; break;
            case MISSION_COLOR: value += PER_COLOUR_CELL * o.colourCleared; break;
            default: break;
            }
            // Applies when ice was on the board before the move and the move broke none of it.
            if (iceOnBoard && o.breaks == 0) value -= s.mission.type == MISSION_ICE ? SPREAD / 4 : SPREAD;
            // Uses the cells filled before any line was cleared, plus the piece itself, while
            // room() below looks at the board after clearing.
            value += PER_CONTACT * contacts(geo, filled | cells, cells);
            value += room(geo, after.board, rest, restCount);
            // The slot test lets the first candidate in even when its value is negative.
            if (best.slot < 0 || value > bestValue) {
                best = {slot, i};
                bestValue = value;
            }
        });
    }
    return best;
}

// --- whole games on the model ----------------------------------------------------------

namespace {

// Integer arithmetic that wraps at 64 bits, so a seed gives the same sequence everywhere. below(n)
// yields 0 to n - 1 and needs n above 0.
struct Rng {
    uint64_t s;
    int below(int n)
    {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return int((z ^ (z >> 31)) % uint64_t(n));
    }
};

void deal(const State& s, Rng& rng, std::array<Piece, 3>& tray)
{
    const std::array<int, 3> codes = supply::deal(s.board, rng, s.score);
    // Decided once from the current board and shared by the three pieces of the deal.
    const bool frozen = s.mission.dealsFrozenPieces(s.board);
    for (int k = 0; k < 3; ++k) tray[size_t(k)] = Piece{codes[size_t(k)], frozen};
}

} // namespace

Game play(const MapData& map, uint64_t seed, bool open, int maxMoves)
{
    State s;
    s.board.reset(map.boardLine);
    for (int a = 0; a < s.board.size(); ++a)
        for (int b = 0; b < s.board.size(); ++b) {
            const MapCell& c = map.cells[size_t(a)][size_t(b)];
            if (c.code == CELL_EMPTY || !s.board.onBoard(a, b)) continue;
            s.board.setContent(a, b, c.code, c.hits);
            s.board.setFrozen(a, b, c.frozen);
        }
    // The mission starts from the filled board, so the cells have to be set first.
    s.mission.start(map.missionType, map.scoreGoal, map.iceGoal, map.colorGoals, s.board);
    // Only the shown colours count towards the goal here.
    for (int c = 0; c < MissionState::COLOURS; ++c)
        if (!s.mission.isShown(c)) s.mission.colorLeft[size_t(c)] = 0;
    // Comes after the hidden colours were zeroed, so those stay at 0 and only the shown ones are
    // put out of reach.
    if (open) {
        constexpr int OUT_OF_REACH = 1'000'000;
        s.mission.scoreGoal = s.mission.iceLeft = OUT_OF_REACH;
        for (int c = 0; c < MissionState::COLOURS; ++c)
            if (s.mission.isShown(c)) s.mission.colorLeft[size_t(c)] = OUT_OF_REACH;
    }

    Game g;
    Rng rng{seed * 0x2545F4914F6CDD1Dull + 1};
    std::array<Piece, 3> tray;
    deal(s, rng, tray);
    // The game stops at the move limit, when no tray piece fits, or at the win further down.
    while (g.moves < maxMoves && s.board.anyFit(tray)) {
        const Move m = choose(Geometry::of(s.board.side()), s, tray);
        if (m.slot < 0) break;
        Piece& piece = tray[size_t(m.slot)];
        // Outcome carries just the sum over the colours, so the split by colour is worked out here
        // from the counts before and after.
        const std::array<int, 9> before = s.mission.colorLeft;
        const Outcome o = drop(s, piece, m.anchor / N, m.anchor % N);
        // piece refers into the tray, so this marks the slot as used; it must follow the drop,
        // which still reads the piece.
        piece = Piece{};
        ++g.moves;
        g.breaks += o.breaks;
        for (int c = 0; c < 9; ++c) g.cleared[size_t(c)] += before[size_t(c)] - s.mission.colorLeft[size_t(c)];
        // Ice grows before the win test and before a new deal, so the next pieces are dealt for
        // the board with the grown ice.
        s.mission.growIce(s.board, rng);
        if (s.won()) {
            g.won = true;
            break;
        }
        if (std::all_of(tray.begin(), tray.end(), [](const Piece& p) { return p.empty(); })) deal(s, rng, tray);
    }
    g.score = s.score;
    g.hpLeft = s.board.hpHitsLeft();
    return g;
}

} // namespace stagebot
