#include "tools/stages/StageDesign.h"

#include "board/Block.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace stagegen {
namespace {

// --- deterministic randomness (integer and IEEE double arithmetic only) ------

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull ^ 0x5DEECE66Dull) {}
    uint64_t next()
    {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    double around(double centre, double spread) { return centre + spread * (2 * unit() - 1); }
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }
};

int roundTo(double v, int step)
{
    return std::max(step, int(v / step + 0.5) * step);
}

// --- the hex board in cube coordinates ------------------------------------------

struct Hex {
    int x = 0, y = 0;
    int z() const { return -x - y; }
    bool operator==(const Hex&) const = default;
    Hex operator+(Hex o) const { return {x + o.x, y + o.y}; }
};

int dist(Hex h)
{
    return std::max({std::abs(h.x), std::abs(h.y), std::abs(h.z())});
}

int coord(Hex h, int kind)
{
    return kind == 0 ? h.x : kind == 1 ? h.y : h.z();
}

// A sixth of a turn, and the left-right mirror, as the player sees the board.
Hex rot60(Hex h) { return {h.x + h.y, -h.x}; }
Hex mirror(Hex h) { return {-h.x, h.x + h.y}; }
Hex rotate(Hex h, int sixths)
{
    for (int i = 0; i < ((sixths % 6) + 6) % 6; ++i) h = rot60(h);
    return h;
}

constexpr Hex DIRS[6] = {{-1, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 0}, {0, 1}};

struct Board {
    int L = 5;
    int size() const { return 2 * L - 1; }
    bool inside(Hex h) const { return dist(h) <= L - 1; }
    int a(Hex h) const { return h.x + L - 1; }
    int b(Hex h) const { return h.y + L - 1; }
    Hex at(int a, int b) const { return {a - (L - 1), b - (L - 1)}; }
    // Every cell, in the file's record order.
    std::vector<Hex> cells() const
    {
        std::vector<Hex> out;
        for (int a = 0; a < size(); ++a)
            for (int b = 0; b < size(); ++b)
                if (inside(at(a, b))) out.push_back(at(a, b));
        return out;
    }
    std::vector<Hex> line(int kind, int k) const
    {
        std::vector<Hex> out;
        for (Hex h : cells())
            if (coord(h, kind) == k) out.push_back(h);
        return out;
    }
};

// --- symmetry groups -------------------------------------------------------------

enum class Sym { D6, C6, D3, C3, D2, C2, D1 };

std::vector<std::function<Hex(Hex)>> generators(Sym s)
{
    auto r1 = [](Hex h) { return rotate(h, 1); };
    auto r2 = [](Hex h) { return rotate(h, 2); };
    auto r3 = [](Hex h) { return rotate(h, 3); };
    switch (s) {
    case Sym::D6: return {r1, mirror};
    case Sym::C6: return {r1};
    case Sym::D3: return {r2, mirror};
    case Sym::C3: return {r2};
    case Sym::D2: return {r3, mirror};
    case Sym::C2: return {r3};
    case Sym::D1: return {mirror};
    }
    return {};
}

std::vector<Hex> orbitOf(Hex h, Sym s)
{
    std::vector<Hex> out{h};
    const auto gens = generators(s);
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& g : gens) {
            const Hex n = g(out[i]);
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
        }
    return out;
}

// The board's cells grouped into orbits, in record order of their first cell.
std::vector<std::vector<Hex>> orbits(const Board& board, Sym s, const std::function<bool(Hex)>& keep)
{
    std::vector<std::vector<Hex>> out;
    std::vector<Hex> seen;
    for (Hex h : board.cells()) {
        if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
        std::vector<Hex> o = orbitOf(h, s);
        seen.insert(seen.end(), o.begin(), o.end());
        if (std::all_of(o.begin(), o.end(), keep)) out.push_back(std::move(o));
    }
    return out;
}

// --- a board being designed ------------------------------------------------------

struct Design {
    Board board;
    MapData map;

    explicit Design(int line)
    {
        board.L = line;
        map.boardLine = line;
    }
    MapCell& cell(Hex h) { return map.cells[size_t(board.a(h))][size_t(board.b(h))]; }
    const MapCell& cell(Hex h) const { return map.cells[size_t(board.a(h))][size_t(board.b(h))]; }
    bool filled(Hex h) const { return board.inside(h) && cell(h).code != Cell::CELL_EMPTY; }
    int filledCount() const
    {
        int n = 0;
        for (Hex h : board.cells()) n += filled(h);
        return n;
    }
    void put(Hex h, int code, int hits = 1, bool frozen = false) { cell(h) = MapCell{code, hits, frozen}; }

    int completeLines() const
    {
        int n = 0;
        for (int kind = 0; kind < 3; ++kind)
            for (int k = 1 - board.L; k <= board.L - 1; ++k) {
                const std::vector<Hex> line = board.line(kind, k);
                n += std::all_of(line.begin(), line.end(), [&](Hex h) { return filled(h); });
            }
        return n;
    }
    // An empty cell all of whose neighbours on the board are filled: only a
    // single cell could ever go there.
    bool hasHole() const
    {
        for (Hex h : board.cells()) {
            if (filled(h)) continue;
            bool open = false;
            for (Hex d : DIRS) open = open || (board.inside(h + d) && !filled(h + d));
            if (!open) return true;
        }
        return false;
    }
};

// --- the plain rules, for checking the tutorial and the stage-2 tray -----------

struct Play {
    Board board;
    std::vector<char> full;   // by record index a * size + b

    explicit Play(const Design& d) : board(d.board), full(size_t(d.board.size() * d.board.size()), 0)
    {
        for (Hex h : board.cells()) full[idx(h)] = d.filled(h);
    }
    size_t idx(Hex h) const { return size_t(board.a(h) * board.size() + board.b(h)); }
    bool isFull(Hex h) const { return full[idx(h)] != 0; }

    std::vector<Hex> pieceCells(int code, Hex anchor) const
    {
        const Block::Shape& s = Block::shapeOf(code);
        std::vector<Hex> out;
        for (int i = 0; i < s.count; ++i) out.push_back(anchor + Hex{s.dx[i], s.dy[i]});
        return out;
    }
    bool fits(const std::vector<Hex>& cells) const
    {
        return std::all_of(cells.begin(), cells.end(), [&](Hex h) { return board.inside(h) && !isFull(h); });
    }
    // Places the cells and clears the full lines; returns how many lines cleared.
    int place(const std::vector<Hex>& cells)
    {
        for (Hex h : cells) full[idx(h)] = 1;
        std::vector<Hex> clear;
        int lines = 0;
        for (int kind = 0; kind < 3; ++kind)
            for (int k = 1 - board.L; k <= board.L - 1; ++k) {
                const std::vector<Hex> line = board.line(kind, k);
                if (!std::all_of(line.begin(), line.end(), [&](Hex h) { return isFull(h); })) continue;
                ++lines;
                clear.insert(clear.end(), line.begin(), line.end());
            }
        for (Hex h : clear) full[idx(h)] = 0;
        return lines;
    }
};

// --- stage 1: the tutorial's board --------------------------------------------------

// The cells the tutorial marks for its three guided drops, as array positions.
const std::vector<std::pair<int, int>> TUTORIAL_MARKS[3] = {
    {{0, 8}, {1, 7}, {2, 6}, {3, 5}},
    {{4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}},
    {{4, 4}, {4, 5}},
};
constexpr int TUTORIAL_PIECES[3] = {501, 800, 602};

MapData tutorialStage()
{
    Design d(5);
    // Each guided drop finishes one line: the falling diagonal through the
    // centre, then the rising row through it, then the centre column. Each line
    // is drawn in the colour of the piece that completes it.
    for (auto [a, b] : std::vector<std::pair<int, int>>{{4, 4}, {5, 3}, {6, 2}, {7, 1}, {8, 0}}) d.put(d.board.at(a, b), 5);
    for (int a = 0; a < 4; ++a) d.put(d.board.at(a, 4), 8);
    for (int b : {0, 1, 2, 3, 6, 7, 8}) d.put(d.board.at(4, b), 6);
    d.map.missionType = 1;
    d.map.scoreGoal = 150;
    return d.map;
}

// Where piece `code` covers exactly `cells`, if anywhere.
bool anchorFor(const Play& p, int code, const std::vector<Hex>& cells, Hex& anchor)
{
    for (Hex h : p.board.cells()) {
        std::vector<Hex> got = p.pieceCells(code, h);
        if (got.size() != cells.size()) continue;
        if (std::all_of(got.begin(), got.end(),
                        [&](Hex c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); })) {
            anchor = h;
            return true;
        }
    }
    return false;
}

void checkTutorial(const Design& d, std::vector<std::string>& problems)
{
    Play p(d);
    for (int step = 0; step < 3; ++step) {
        std::vector<Hex> marks;
        for (auto [a, b] : TUTORIAL_MARKS[step]) marks.push_back(d.board.at(a, b));
        Hex anchor;
        char buf[120];
        if (!anchorFor(p, TUTORIAL_PIECES[step], marks, anchor) || !p.fits(marks)) {
            std::snprintf(buf, sizeof buf, "tutorial step %d: piece %d cannot cover its marked cells", step,
                          TUTORIAL_PIECES[step]);
            problems.push_back(buf);
            return;
        }
        if (p.place(marks) < 1) {
            std::snprintf(buf, sizeof buf, "tutorial step %d: the guided drop completes no line", step);
            problems.push_back(buf);
        }
    }
}

// --- stage 2: laid out for the fixed tray 400, 100, 402 ---------------------------

constexpr int STAGE2_TRAY[3] = {400, 100, 402};

// Where each tray piece is meant to go on stage 2, found with the board.
struct TrayPlan {
    Hex anchors[3];
};

// Every order of the three pieces lets each one complete a line at its place.
bool everyOrderClears(const Design& d, const TrayPlan& plan)
{
    int order[3] = {0, 1, 2};
    do {
        Play p(d);
        for (int k : order) {
            const std::vector<Hex> cells = p.pieceCells(STAGE2_TRAY[k], plan.anchors[k]);
            if (!p.fits(cells) || p.place(cells) < 1) return false;
        }
    } while (std::next_permutation(order, order + 3));
    return true;
}

// Three lines, each missing exactly the cells one tray piece fills, mirrored
// left to right so the board is symmetric.
bool stage2Board(Design& out, TrayPlan& plan)
{
    const Board& board = out.board;
    const int L = board.L;
    // Straight three rising lies along a row of equal y; vertical three along a
    // column of equal x; the flower covers three cells of any line through its centre.
    for (int fy = 0; fy <= L - 2; ++fy)
        for (int fx = -(L - 2); fx <= L - 2; ++fx) {
            const Hex f{fx, -fy - fx};
            if (dist(f) > L - 2) continue;
            for (int kf = 0; kf < 3; ++kf)
                for (int ky = -(L - 1); ky <= L - 1; ++ky)
                    for (int kx = -(L - 1); kx <= L - 1; ++kx) {
                        const std::vector<Hex> row = board.line(1, ky), col = board.line(0, kx);
                        for (size_t gr = 1; gr + 3 < row.size(); ++gr)
                            for (size_t gc = 1; gc + 3 < col.size(); ++gc) {
                                Design d(L);
                                Play probe(d);
                                const std::vector<Hex> flower = probe.pieceCells(100, f);
                                std::vector<Hex> holes(flower);
                                holes.insert(holes.end(), row.begin() + long(gr), row.begin() + long(gr) + 3);
                                holes.insert(holes.end(), col.begin() + long(gc), col.begin() + long(gc) + 3);
                                auto isHole = [&](Hex h) { return std::find(holes.begin(), holes.end(), h) != holes.end(); };
                                std::vector<Hex> fill;
                                for (Hex h : row) if (!isHole(h)) fill.push_back(h);
                                for (Hex h : col) if (!isHole(h)) fill.push_back(h);
                                for (Hex h : board.line(kf, coord(f, kf))) if (!isHole(h)) fill.push_back(h);
                                bool ok = true;
                                for (Hex h : fill) {
                                    if (isHole(mirror(h))) ok = false;
                                    const int colour = std::find(row.begin(), row.end(), h) != row.end() ||
                                                               std::find(col.begin(), col.end(), h) != col.end()
                                                           ? 4
                                                           : 1;
                                    d.put(h, colour);
                                    d.put(mirror(h), colour);
                                }
                                if (!ok || d.completeLines() > 0 || d.hasHole()) continue;
                                const TrayPlan p{{row[gr + 1], f, col[gc + 1]}};
                                if (!everyOrderClears(d, p)) continue;
                                out = d;
                                plan = p;
                                return true;
                            }
                    }
        }
    return false;
}

MapData trayStage()
{
    Design d(5);
    TrayPlan plan;
    stage2Board(d, plan);
    d.map.missionType = 1;
    d.map.scoreGoal = 200;
    return d.map;
}

// --- missions of the later stages ------------------------------------------------------

enum Mission { SCORE = 1, LIFE = 2, ICE = 4, COLOUR = 8 };

int missionOf(int stage)
{
    // Each mission first appears where its guide tip is shown.
    static const int early[] = {0, SCORE, SCORE, SCORE, SCORE, COLOUR, SCORE, COLOUR, SCORE,
                                ICE, COLOUR, ICE, SCORE, LIFE, SCORE, ICE, COLOUR, LIFE, SCORE, COLOUR, LIFE};
    if (stage <= 20) return early[stage];
    // Later, every block of four stages holds each mission once, in an order of its own.
    static std::vector<int> order;
    if (order.empty()) {
        Rng rng(4242);
        int last = LIFE;
        order.assign(21, 0);
        while (order.size() <= size_t(STAGES)) {
            std::vector<int> block{SCORE, LIFE, ICE, COLOUR};
            do rng.shuffle(block);
            while (block[0] == last);
            order.insert(order.end(), block.begin(), block.end());
            last = block[3];
        }
    }
    return order[size_t(stage)];
}

// The bigger board comes in at stage 21 and becomes more common.
int boardLineOf(int stage, Rng& rng)
{
    if (stage < 21) return 5;
    if (stage == 21) return 6;
    const double share = 0.2 + 0.35 * double(stage - 21) / double(STAGES - 21);
    return rng.chance(share) ? 6 : 5;
}

// How often a colour is dealt, relative to a four-cell family.
double colourSupply(int colour)
{
    switch (colour) {
    case 0: return 0.15;   // single cells
    case 1: return 0.7;    // the flower: rare, but seven cells
    case 4: case 7: return 0.75;
    case 6: return 0.5;
    case 8: return 1.25;
    default: return 1.0;
    }
}

Sym pickSym(Rng& rng)
{
    static const Sym table[] = {Sym::D6, Sym::D6, Sym::C6, Sym::D3, Sym::D3, Sym::C3, Sym::D2, Sym::C2, Sym::D1, Sym::D1};
    return table[rng.below(int(std::size(table)))];
}

// The region a pattern is drawn from.
std::function<bool(Hex)> pickRegion(const Board& board, Rng& rng)
{
    const int L = board.L;
    switch (rng.below(6)) {
    case 0: {   // one ring
        const int r = 1 + rng.below(L - 1);
        return [r](Hex h) { return dist(h) == r; };
    }
    case 1: {   // two rings with a gap between
        const int r = 1 + rng.below(L - 2);
        const int s = std::min(L - 1, r + 2);
        return [r, s](Hex h) { return dist(h) == r || dist(h) == s; };
    }
    case 2:   // the three axes through the centre
        return [](Hex h) { return dist(h) > 0 && (h.x == 0 || h.y == 0 || h.z() == 0); };
    case 3: {   // around the six corners
        const int k = 1 + rng.below(2);
        return [L, k](Hex h) {
            for (Hex d : DIRS)
                if (dist(Hex{h.x - d.x * (L - 1), h.y - d.y * (L - 1)}) <= k) return true;
            return false;
        };
    }
    case 4:   // the outer frame
        return [L](Hex h) { return dist(h) >= L - 2; };
    default:   // anywhere
        return [](Hex) { return true; };
    }
}

// Adds whole orbits until about `target` cells are filled, never completing a
// line or leaving a single-cell hole. Returns the orbits added.
std::vector<std::vector<Hex>> addOrbits(Design& d, std::vector<std::vector<Hex>> pool, int target, int code, Rng& rng)
{
    rng.shuffle(pool);
    std::vector<std::vector<Hex>> added;
    for (const std::vector<Hex>& o : pool) {
        if (d.filledCount() >= target) break;
        if (std::any_of(o.begin(), o.end(), [&](Hex h) { return d.filled(h); })) continue;
        if (d.filledCount() + int(o.size()) > target + target / 3 + 2) continue;
        const Design before = d;
        for (Hex h : o) d.put(h, code);
        if (d.completeLines() > 0 || d.hasHole()) {
            d = before;
            continue;
        }
        added.push_back(o);
    }
    return added;
}

// Paints the content cells with the palette by one of a few orderly schemes.
void paint(Design& d, const std::vector<std::vector<Hex>>& shapes, const std::vector<int>& palette, Rng& rng)
{
    const int m = int(palette.size());
    const int scheme = rng.below(3);
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = 0; j < shapes[i].size(); ++j) {
            const Hex h = shapes[i][j];
            int k = 0;
            if (scheme == 0) k = dist(h);          // rings of colour
            else if (scheme == 1) k = int(i);      // one colour per orbit
            else k = int(j);                       // colours turning around each orbit
            d.cell(h).code = palette[size_t(k % m)];
        }
}

std::vector<int> pickColours(int count, Rng& rng, std::vector<int> must = {})
{
    std::vector<int> pool{2, 3, 4, 5, 6, 7, 8, 1, 0};
    std::vector<int> out = must;
    while (int(out.size()) < count) {
        const int c = pool[size_t(rng.below(int(pool.size())))];
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
}

MapData laterStage(int stage)
{
    Rng rng{uint64_t(stage)};
    // 0 at stage 3, 1 at stage 500.
    const double t = double(stage - 3) / double(STAGES - 3);
    const int mission = missionOf(stage);
    Design d(boardLineOf(stage, rng));
    const int cellCount = int(d.board.cells().size());

    // Colour targets first, so the board can show them.
    std::vector<int> targets;
    if (mission == COLOUR) {
        const int n = stage < 15 ? 1 : stage < 40 ? 1 + rng.below(2) : 1 + rng.below(3) + (rng.chance(t) ? 1 : 0);
        std::vector<int> pool{2, 3, 4, 5, 6, 7, 8};
        if (stage > 60) pool.push_back(1);
        rng.shuffle(pool);
        targets.assign(pool.begin(), pool.begin() + std::min(n, 3));
        std::sort(targets.begin(), targets.end());
    }
    std::vector<int> palette = pickColours(1 + rng.below(3), rng, targets);

    // The starting pattern.
    const Sym sym = pickSym(rng);
    const double density = std::clamp(rng.around(0.08 + 0.24 * t, 0.03), 0.04, 0.4);
    const int target = int(density * cellCount + 0.5);
    std::vector<std::vector<Hex>> shapes = addOrbits(d, orbits(d.board, sym, pickRegion(d.board, rng)), target, 0, rng);
    if (d.filledCount() < target * 2 / 3) {
        std::vector<std::vector<Hex>> more = addOrbits(d, orbits(d.board, sym, [](Hex) { return true; }), target, 0, rng);
        shapes.insert(shapes.end(), more.begin(), more.end());
    }
    paint(d, shapes, palette, rng);

    // Hp blocks: whole orbits, more of them and harder with the stage.
    auto hpOrbits = [&](int wanted, int hits) {
        std::vector<std::vector<Hex>> pool = orbits(d.board, sym, [](Hex) { return true; });
        rng.shuffle(pool);
        int placed = 0;
        for (const std::vector<Hex>& o : pool) {
            if (placed >= wanted) break;
            if (placed + int(o.size()) > wanted + 3) continue;
            const Design before = d;
            for (Hex h : o) d.put(h, Cell::CELL_HP, hits);
            if (d.completeLines() > 0 || d.hasHole()) {
                d = before;
                continue;
            }
            placed += int(o.size());
        }
        return placed;
    };
    // Ice on content cells, by whole orbits.
    auto freeze = [&](int wanted) {
        std::vector<std::vector<Hex>> pool =
            orbits(d.board, sym, [&](Hex h) { return d.filled(h) && !d.cell(h).frozen; });
        rng.shuffle(pool);
        int frozen = 0;
        for (const std::vector<Hex>& o : pool) {
            if (frozen >= wanted) break;
            if (frozen + int(o.size()) > wanted + 3) continue;
            for (Hex h : o) d.cell(h).frozen = true;
            frozen += int(o.size());
        }
        return frozen;
    };

    d.map.missionType = mission;
    switch (mission) {
    case SCORE: {
        const double goal = (180 + 1000 * t) * (d.board.L == 6 ? 1.15 : 1.0);
        d.map.scoreGoal = roundTo(rng.around(goal, goal * 0.06), 10);
        break;
    }
    case LIFE: {
        const int hits = std::clamp(int(rng.around(1.0 + 3.0 * t, 0.6) + 0.5), 1, 4);
        const int count = std::clamp(int(rng.around(3 + 9 * t, 2) + 0.5), 2, 14);
        if (hpOrbits(count, hits) == 0) hpOrbits(1, hits);
        break;
    }
    case ICE: {
        const int frozen = freeze(std::clamp(int(rng.around(3 + 9 * t, 2) + 0.5), 2, 16));
        d.map.iceGoal = frozen + std::max(1, int(rng.around(1 + 12 * t, 1.5) + 0.5));
        break;
    }
    case COLOUR: {
        const double scale = 1.0 / (0.6 + 0.4 * double(targets.size()));
        for (int c : targets) {
            int onBoard = 0;
            for (Hex h : d.board.cells()) onBoard += d.cell(h).code == c;
            const double dealt = colourSupply(c) * (10 + 45 * t) * scale;
            d.map.colorGoals[size_t(c)] = std::max(3, int(rng.around(dealt, dealt * 0.1) + 0.5) + onBoard);
        }
        break;
    }
    default: break;
    }

    // Ice also creeps into other missions as the stages go on.
    if (mission != ICE && stage > 40 && rng.chance(0.1 + 0.4 * t)) freeze(std::max(1, int(rng.around(2 + 6 * t, 1.5))));
    // Hp blocks in other missions late on.
    if (mission != LIFE && stage > 80 && rng.chance(0.3 * t)) hpOrbits(std::max(1, int(rng.around(2 + 4 * t, 1))), 1 + rng.below(2));
    return d.map;
}

} // namespace

MapData designStage(int stage)
{
    if (stage == 1) return tutorialStage();
    if (stage == 2) return trayStage();
    return laterStage(stage);
}

std::vector<std::string> checkStage(int stage, const MapData& map)
{
    std::vector<std::string> problems;
    auto problem = [&](const char* text) { problems.push_back(text); };
    if (map.boardLine != 5 && map.boardLine != 6) {
        problem("board line is not 5 or 6");
        return problems;
    }
    Design d(map.boardLine);
    d.map = map;

    if (stage < 21 && map.boardLine != 5) problem("side 6 before stage 21");
    const int expected = stage <= 2 ? SCORE : missionOf(stage);
    if (map.missionType != expected) problem("mission differs from the schedule");
    if (d.completeLines() > 0) problem("a line is full at the start");
    if (d.filledCount() == 0 && stage > 2) problem("the board starts empty");

    int hpHits = 0, frozen = 0;
    for (Hex h : d.board.cells()) {
        const MapCell& c = d.cell(h);
        if (c.code == Cell::CELL_HP) hpHits += c.hits;
        frozen += c.frozen;
    }
    switch (map.missionType) {
    case SCORE:
        if (map.scoreGoal <= 0) problem("score goal is not positive");
        break;
    case LIFE:
        if (hpHits == 0) problem("life mission without hp blocks");
        break;
    case ICE:
        if (map.iceGoal <= 0) problem("ice goal is not positive");
        break;
    case COLOUR: {
        int shown = 0;
        for (int g : map.colorGoals) {
            if (g < 0) problem("negative colour goal");
            shown += g > 0;
        }
        if (shown == 0) problem("colour mission without a goal");
        if (shown > 3) problem("more than three colours with goals (only three are shown and counted)");
        break;
    }
    default: problem("unknown mission type");
    }
    if (stage == 1) checkTutorial(d, problems);
    if (stage == 2) {
        Design probe(5);
        TrayPlan plan;
        if (!stage2Board(probe, plan) || !(probe.map.cells == map.cells)) problem("stage 2 is not laid out for its tray");
    }
    if (stage < 5 && map.missionType != SCORE) problem("a mission before its guide tip");
    return problems;
}

} // namespace stagegen
