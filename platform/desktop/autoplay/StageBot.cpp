/*
 * Models the board as 128-bit masks and chooses moves on it. Geometry works out once per board
 * side the lines, neighbours and piece placements, so that testing a placement is a few mask
 * operations. choose drops each legal placement on a copy of the state with drop, scores the
 * outcome and the room left, and returns the best. play runs whole games from a map by looping
 * over deal, choose and drop, with ice spreading after moves that broke none. The scoring and the
 * random numbers use integers alone, so equal input gives equal games.
 */
#include "platform/desktop/autoplay/StageBot.h"

#include "board/Block.h"
#include "board/Cell.h"

#include <algorithm>
#include <cstdlib>

namespace stagebot {

namespace {

Mask bit(int i) { return Mask(1) << i; }
Mask bit(int a, int b) { return bit(a * N + b); }
// The builtin counts 64 bits, so the two halves of the mask are counted apart.
int popcount(Mask m) { return __builtin_popcountll(uint64_t(m)) + __builtin_popcountll(uint64_t(m >> 64)); }

template <class F>
void forBits(Mask m, F&& f)
{
    // Visits the set bits from the lowest up. The mask is a copy, so the callback may change the
    // state it was taken from.
    while (m) {
        const uint64_t lo = uint64_t(m);
        // Counting trailing zeros is undefined for 0, hence the test of the low half. When that is
        // empty the high half cannot be, because the loop runs only while a bit is set.
        f(lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(uint64_t(m >> 64)));
        m &= m - 1;
    }
}

// The six neighbours on a hexagonal grid stored as a square table: two along each axis and two
// along the diagonal where a + b stays equal.
constexpr int DIRS[6][2] = {{-1, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}};

// --- the move choice's weights ------------------------------------------------------
constexpr long long WIN = 1'000'000'000'000;
// The unit the other weights are measured in: breaking one ice is worth as much as 15 points of
// score, a stranded piece costs 40.
constexpr long long PER_POINT = 1000;            // score gained
constexpr long long PER_HP_HIT = 12000;          // hits taken off hp blocks (life mission)
constexpr long long PER_BREAK = 15000;           // ice broken (ice mission)
constexpr long long PER_COLOUR_CELL = 8000;      // asked-for colour cleared (colour mission)
constexpr long long SPREAD = 4000;               // ice left to spread (1000 in the ice mission)
constexpr long long PER_CONTACT = 400;           // solid neighbours of the cells placed
constexpr long long STRANDED_PIECE = 40000;      // a tray piece left with nowhere to go
constexpr long long PER_HOLE = 1500;             // an empty cell only a single cell fits
constexpr int ENOUGH_PLACES = 6;

} // namespace

// A side of 5 gives a table 9 wide, a side of 6 gives 11, which is as much as N allows. The
// placement tables follow the order of Block::dealCodes and have 25 places, so that list may not
// grow longer without them.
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
    // For a side of 5 the sums run from 4 to 12, nine diagonals, making 27 lines with the columns
    // and rows. Here s - a can be negative or past the table, so inside() has to refuse it before
    // a bit is built from it.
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
    const auto& codes = Block::dealCodes();
    for (size_t k = 0; k < codes.size(); ++k) {
        const Block::Shape& s = Block::shapeOf(codes[k]);
        for (int a = 0; a < size; ++a)
            for (int b = 0; b < size; ++b) {
                Mask m = 0;
                bool ok = true;
                for (int i = 0; i < s.count && ok; ++i) {
                    ok = inside(a + s.dx[i], b + s.dy[i]);
                    if (ok) m |= bit(a + s.dx[i], b + s.dy[i]);
                }
                // A zero mask marks an anchor where the shape leaves the board. The anchor table
                // serves choose, which must report a position; the compact list serves the tests
                // for a free place.
                placements[k][size_t(a * N + b)] = ok ? m : 0;
                if (ok) onBoard[k].push_back(m);
            }
        // Single 7 %, flower 5 %, the rest shared by seven families and their shapes.
        const int family = codes[k] / 100;
        const int shapes = family == 3 ? 4 : family == 7 ? 6 : family <= 2 ? 1 : 3;
        // Integer division from left to right: a family with three shapes gets 8800 / 7 = 1257,
        // then 1257 / 3 = 419 for each shape.
        dealShare[k] = family == 0 ? 700 : family == 1 ? 500 : 8800 / 7 / shapes;
    }
}

const Geometry& Geometry::of(int boardLine)
{
    // Both boards are built at the first call and then shared, so callers may keep the reference.
    // A side other than 6 gets the board of side 5.
    static const Geometry five(5), six(6);
    return boardLine == 6 ? six : five;
}

int Geometry::codeIndex(int code)
{
    const auto& codes = Block::dealCodes();
    const auto it = std::find(codes.begin(), codes.end(), code);
    // An unknown code falls back to index 0 instead of reporting an error, so callers test for the
    // empty slot's -1 first.
    return it == codes.end() ? 0 : int(it - codes.begin());
}

bool Geometry::fitsSomewhere(Mask filled, int k) const
{
    for (Mask p : onBoard[size_t(k)])
        if (!(p & filled)) return true;
    return false;
}

int State::hpHits() const
{
    int n = 0;
    forBits(filled, [&](int i) {
        if (code[size_t(i)] == Cell::CELL_HP) n += hits[size_t(i)];
    });
    return n;
}

bool State::won() const
{
    switch (missionType) {
    case 1: return score >= scoreGoal;
    case 2: return hpHits() == 0;
    case 4: return iceLeft == 0;
    // Looks at all nine counters, so colours that are not asked for must stay at 0.
    case 8: return std::all_of(colorLeft.begin(), colorLeft.end(), [](int n) { return n <= 0; });
    default: return false;
    }
}

Outcome drop(const Geometry& geo, State& s, Mask cells, int colour, bool frozen)
{
    Outcome o;
    s.filled |= cells;
    if (frozen) s.frozen |= cells;
    forBits(cells, [&](int i) {
        s.code[size_t(i)] = colour;
        s.hits[size_t(i)] = 1;
    });
    // Full lines are found before anything is cleared, so a cell where two of them cross counts a
    // hit from each. Clearing during the search would break the second line.
    std::array<int, CELLS> lineHits{};
    int lines = 0;
    Mask hit = 0;
    for (Mask l : geo.lines) {
        if ((l & s.filled) != l) continue;
        ++lines;
        hit |= l;
        forBits(l, [&](int i) { ++lineHits[size_t(i)]; });
    }
    int cleared = 0;
    forBits(hit, [&](int i) {
        const Mask b = bit(i);
        const size_t k = size_t(i);
        // A frozen cell loses just its ice, even where lines cross. It keeps its content and hits
        // and stays filled.
        if (s.frozen & b) {   // the ice takes every hit of this check
            s.frozen &= ~b;
            ++o.breaks;
            return;
        }
        // Counted before the subtraction and capped by what the cell had left: two lines through a
        // cell with one hit left count as 1.
        if (s.code[k] == Cell::CELL_HP) o.hpHits += std::min(lineHits[k], s.hits[k]);
        s.hits[k] -= lineHits[k];
        if (s.hits[k] >= 1) return;
        const int c = s.code[k];
        // The range test keeps content codes that are not colours from indexing the tables, and
        // the count stops at 0 when more is cleared than was asked for.
        if (c >= 0 && c < 9 && s.shown[size_t(c)] && s.colorLeft[size_t(c)] > 0) {
            --s.colorLeft[size_t(c)];
            ++o.colourCleared;
        }
        s.filled &= ~b;
        s.code[k] = Cell::CELL_EMPTY;
        s.hits[k] = 0;
        ++cleared;
    });
    // With one full line each emptied cell scores 1, with two it scores 3. Four cells placed that
    // empty 13 cells over two lines gain 4 + 13 * 3 = 43. Cells that only lost ice or a hit are
    // not among the emptied ones.
    o.gain = popcount(cells) + cleared * (lines >= 2 ? lines + 1 : 1);
    s.score += o.gain;
    s.iceLeft = std::max(s.iceLeft - o.breaks, 0);
    return o;
}

namespace {

// How well a board keeps room for what is still to come: the tray pieces left
// must still fit, and the shapes a deal brings should have places to go.
long long room(const Geometry& geo, Mask filled, const std::array<int, 3>& rest, int restCount)
{
    long long value = 0;
    for (int r = 0; r < restCount; ++r)
        if (!geo.fitsSomewhere(filled, rest[size_t(r)])) value -= STRANDED_PIECE;
    long long mobility = 0;
    for (size_t k = 0; k < geo.dealShare.size(); ++k) {
        int places = 0;
        for (Mask p : geo.onBoard[k])
            if (!(p & filled) && ++places >= ENOUGH_PLACES) break;
        // The first place found is worth far more than further ones: a shape with share 700 adds
        // 700 * 7 = 4900 for one place and 700 * 12 = 8400 for six. Counting stops at six, which
        // also keeps the search short.
        if (places > 0) mobility += geo.dealShare[k] * (ENOUGH_PLACES + places);
    }
    value += mobility / 3;
    const Mask empty = geo.exists & ~filled;
    int holes = 0;
    forBits(empty, [&](int i) {
        if (!(geo.neighbours[size_t(i)] & empty)) ++holes;
    });
    return value - PER_HOLE * holes;
}

int contacts(const Geometry& geo, Mask filled, Mask cells)
{
    int n = 0;
    // Counts what is not an empty neighbour, so the board's edge is as good as a filled cell. The
    // filled mask must already hold the placed cells, or they would count as empty to each other.
    forBits(cells, [&](int i) { n += 6 - popcount(geo.neighbours[size_t(i)] & ~filled); });
    return n;
}

} // namespace

// Tries each slot at each anchor and keeps the highest value. On a tie the earlier one stays, the
// lower slot and then the lower anchor, which keeps the choice repeatable. Slot -1 comes back when
// nothing can be placed.
Move choose(const Geometry& geo, const State& s, const std::array<Piece, 3>& tray)
{
    const bool iceOnBoard = s.frozen != 0;
    Move best;
    long long bestValue = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const Piece& piece = tray[size_t(slot)];
        if (piece.code < 0) continue;
        const int k = Geometry::codeIndex(piece.code);
        std::array<int, 3> rest{};
        int restCount = 0;
        for (int other = 0; other < 3; ++other)
            if (other != slot && tray[size_t(other)].code >= 0) rest[size_t(restCount++)] = Geometry::codeIndex(tray[size_t(other)].code);
        for (int i = 0; i < CELLS; ++i) {
            const Mask cells = geo.placements[size_t(k)][size_t(i)];
            if (!cells || (cells & s.filled) || (cells & ~s.usable)) continue;
            State after = s;
            // The hundreds of a piece code are its colour, so the shapes 300 to 303 all place
            // colour 3.
            const Outcome o = drop(geo, after, cells, piece.code / 100, piece.frozen);
            long long value = after.won() ? WIN : 0;
            value += PER_POINT * o.gain;
            switch (s.missionType) {
            case 2: value += PER_HP_HIT * o.hpHits; break;
            case 4: value += PER_BREAK * o.breaks; break;
            case 8: value += PER_COLOUR_CELL * o.colourCleared; break;
            default: break;
            }
            // Charged when the board held ice before the move and the move broke none, the case in
            // which ice spreads.
            if (iceOnBoard && o.breaks == 0) value -= s.missionType == 4 ? SPREAD / 4 : SPREAD;
            value += PER_CONTACT * contacts(geo, s.filled | cells, cells);
            value += room(geo, after.filled, rest, restCount);
            // The slot test lets the first candidate in even when its value is below the starting
            // 0, as it can be on a crowded board.
            if (best.slot < 0 || value > bestValue) {
                best = {slot, i};
                bestValue = value;
            }
        }
    }
    return best;
}

// --- whole games on the model ----------------------------------------------------------

namespace {

struct Rng {
    uint64_t s;
    int below(int n)
    {
        // The SplitMix64 steps, on unsigned 64-bit numbers that wrap alike everywhere. n must be
        // above 0 because of the remainder.
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return int((z ^ (z >> 31)) % uint64_t(n));
    }
};

int cellCount(int code)
{
    return Block::shapeOf(code).count;
}

// The board's random draw of one piece code.
int pickBlockType(Rng& rng, int limit, int score)
{
    // The limit is the number of cells still allowed. Below 2 only the single remains, and below 7
    // the threshold t equals 7, so code 100 cannot be drawn. Otherwise code 100 has 5 chances in
    // 100, then 10 and 15 as the score passes 4999 and 9999.
    if (limit < 2) return 0;
    const int r = rng.below(100);
    if (r < 7) return 0;
    const int t = limit < 7 ? 7 : score > 9999 ? 22 : score > 4999 ? 17 : 12;
    if (r < t) return 100;
    const int d = rng.below(7);
    if (d == 0) return 200;
    if (d == 1) return 300 + rng.below(4);
    if (d == 5) return 700 + rng.below(6);
    // Reached with d of 2, 3, 4 or 6, which gives the families 400, 500, 600 and 800.
    return (d + 2) * 100 + rng.below(3);
}

void deal(const Geometry& geo, const State& s, Rng& rng, std::array<Piece, 3>& tray)
{
    const int limit = s.score < 5001 ? 11 : s.score < 10000 ? 18 : 28;
    int t[3] = {0, 0, 0};
    // Draws again until at least one of the three fits somewhere. Each piece lowers the limit for
    // the next: after two pieces of four cells, a limit of 11 leaves 11 - 4 - 4 + 2 = 5. When no
    // attempt succeeds, the zeros left in t deal three singles.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        t[0] = pickBlockType(rng, limit, s.score);
        t[1] = pickBlockType(rng, limit - cellCount(t[0]) + 1, s.score);
        t[2] = pickBlockType(rng, limit - cellCount(t[0]) - cellCount(t[1]) + 2, s.score);
        if (std::any_of(t, t + 3, [&](int c) { return geo.fitsSomewhere(s.filled, Geometry::codeIndex(c)); })) break;
        t[0] = t[1] = t[2] = 0;
    }
    // The ice mission deals frozen pieces while the board holds no ice.
    const bool frozen = s.missionType == 4 && s.frozen == 0;
    for (int k = 0; k < 3; ++k) tray[size_t(k)] = Piece{t[k], frozen};
}

// After a move that broke no ice: one content cell beside ice freezes.
void spreadIce(const Geometry& geo, State& s, Rng& rng)
{
    // The candidates are gathered before one is drawn, so new ice cannot spread on within the same
    // move. Without a candidate no random number is used up.
    int candidates[CELLS];
    int count = 0;
    for (int a = 0; a < geo.size; ++a)
        for (int b = 0; b < geo.size; ++b) {
            const int i = a * N + b;
            const Mask m = bit(i);
            if (!(geo.exists & m) || s.code[size_t(i)] == Cell::CELL_EMPTY || (s.frozen & m)) continue;
            if (geo.neighbours[size_t(i)] & s.frozen) candidates[count++] = i;
        }
    if (count > 0) s.frozen |= bit(candidates[rng.below(count)]);
}

bool anyFits(const Geometry& geo, const State& s, const std::array<Piece, 3>& tray)
{
    return std::any_of(tray.begin(), tray.end(), [&](const Piece& p) {
        return p.code >= 0 && geo.fitsSomewhere(s.filled, Geometry::codeIndex(p.code));
    });
}

} // namespace

Game play(const MapData& map, uint64_t seed, bool open, int maxMoves)
{
    const Geometry& geo = Geometry::of(map.boardLine);
    State s;
    s.usable = geo.exists;
    s.code.fill(Cell::CELL_EMPTY);
    for (int a = 0; a < geo.size; ++a)
        for (int b = 0; b < geo.size; ++b) {
            const MapCell& c = map.cells[size_t(a)][size_t(b)];
            if (c.code == Cell::CELL_EMPTY || !MapData::inHexagon(map.boardLine, a, b)) continue;
            const size_t i = size_t(a * N + b);
            s.filled |= bit(int(i));
            if (c.frozen) s.frozen |= bit(int(i));
            s.code[i] = c.code;
            s.hits[i] = c.hits;
        }
    s.missionType = map.missionType;
    constexpr int OUT_OF_REACH = 1'000'000;
    s.scoreGoal = open ? OUT_OF_REACH : map.scoreGoal;
    s.iceLeft = open ? OUT_OF_REACH : map.iceGoal;
    // Takes at most three colours, in rising order, and leaves the goals of the others at 0.
    for (int c = 0, n = 0; c < 9; ++c)
        if (map.colorGoals[size_t(c)] > 0 && n < 3) {
            s.shown[size_t(c)] = true;
            s.colorLeft[size_t(c)] = open ? OUT_OF_REACH : map.colorGoals[size_t(c)];
            ++n;
        }

    Game g;
    Rng rng{seed * 0x2545F4914F6CDD1Dull + 1};
    std::array<Piece, 3> tray;
    deal(geo, s, rng, tray);
    while (g.moves < maxMoves && anyFits(geo, s, tray)) {
        const Move m = choose(geo, s, tray);
        if (m.slot < 0) break;
        Piece& piece = tray[size_t(m.slot)];
        const Mask cells = geo.placements[size_t(Geometry::codeIndex(piece.code))][size_t(m.anchor)];
        // The cleared colours are counted by what drop takes off colorLeft, so without open goals
        // the count ends at the goal.
        const std::array<int, 9> before = s.colorLeft;
        const Outcome o = drop(geo, s, cells, piece.code / 100, piece.frozen);
        // The piece is a reference into the tray, so this empties the slot; its code had to be
        // read before. A new deal comes once all three slots are empty.
        piece.code = -1;
        ++g.moves;
        g.breaks += o.breaks;
        for (int c = 0; c < 9; ++c) g.cleared[size_t(c)] += before[size_t(c)] - s.colorLeft[size_t(c)];
        if (o.breaks == 0) spreadIce(geo, s, rng);
        if (s.won()) {
            g.won = true;
            break;
        }
        if (std::all_of(tray.begin(), tray.end(), [](const Piece& p) { return p.code < 0; })) deal(geo, s, rng, tray);
    }
    g.score = s.score;
    g.hpLeft = s.hpHits();
    return g;
}

} // namespace stagebot
