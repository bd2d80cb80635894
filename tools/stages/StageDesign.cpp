#include "tools/stages/StageDesign.h"

#include "board/Block.h"
#include "platform/desktop/autoplay/StageBot.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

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

// --- how the goals are set: games of the autoplayer on each stage's board ------

// Games that set a stage's goals.
constexpr int SIMULATIONS = 40;
// Games that screen the patterns of a stage before its goals are set.
constexpr int SCREEN_GAMES = 16;
// Patterns tried per stage, and the games that measure each one's room.
constexpr int PATTERNS = 8;
constexpr int CAPACITY_GAMES = 10;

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
    // Whether every shape a deal can bring still has `need` places to go, so
    // the board starts open enough to be played.
    bool roomy(int need) const
    {
        for (int code : Block::dealCodes()) {
            const Block::Shape& s = Block::shapeOf(code);
            int places = 0;
            for (Hex h : board.cells()) {
                bool fits = true;
                for (int i = 0; i < s.count && fits; ++i) {
                    const Hex c = h + Hex{s.dx[i], s.dy[i]};
                    fits = board.inside(c) && !filled(c);
                }
                if (fits && ++places >= need) break;
            }
            if (places < need) return false;
        }
        return true;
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

int scoreGoalFor(const MapData& map, int stage, int games);

MapData trayStage()
{
    Design d(5);
    TrayPlan plan;
    stage2Board(d, plan);
    d.map.missionType = 1;
    d.map.scoreGoal = scoreGoalFor(d.map, 2, SIMULATIONS);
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
    static const std::vector<int> order = [] {
        Rng rng{4242};
        int last = LIFE;
        std::vector<int> out(21, 0);
        while (out.size() <= size_t(STAGES)) {
            std::vector<int> block{SCORE, LIFE, ICE, COLOUR};
            do rng.shuffle(block);
            while (block[0] == last);
            out.insert(out.end(), block.begin(), block.end());
            last = block[3];
        }
        return out;
    }();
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

// Places every dealt shape must keep on a starting board.
constexpr int ROOM = 4;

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
        if (d.completeLines() > 0 || d.hasHole() || !d.roomy(ROOM)) {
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

// The share of the autoplayer's games a stage is made for: 96 % up to stage
// 20, then evenly fewer, to 55 % at stage 500.
double targetWinShare(int stage)
{
    return 0.96 - 0.41 * double(std::max(0, stage - 20)) / double(STAGES - 20);
}


// The autoplayer's games on a map with its goals out of reach, as many as the
// goals are set from. Each stage has its own games.
std::vector<stagebot::Game> openGames(const MapData& map, int stage, int count = SIMULATIONS, int first = 0)
{
    std::vector<stagebot::Game> games;
    for (int i = first; i < first + count; ++i) games.push_back(stagebot::play(map, uint64_t(stage) * 1000 + uint64_t(i), true));
    return games;
}

// The value that `share` of the samples reach: the goal those games would win.
template <class T>
T reachedBy(std::vector<T> samples, double share)
{
    std::sort(samples.begin(), samples.end());
    const size_t i = size_t(double(samples.size()) * (1.0 - share));
    return samples[std::min(i, samples.size() - 1)];
}

// A score goal the stage's share of games reach, in round numbers.
int scoreGoalFor(const MapData& map, int stage, int games)
{
    std::vector<int> scores;
    for (const stagebot::Game& g : openGames(map, stage, games, games == SIMULATIONS ? 0 : 100)) scores.push_back(g.score);
    const int reached = reachedBy(scores, targetWinShare(stage));
    const int step = reached >= 1000 ? 50 : 10;
    return std::max(step, reached / step * step);
}

int iceGoalFor(const MapData& map, int stage, int games)
{
    std::vector<int> breaks;
    for (const stagebot::Game& g : openGames(map, stage, games, games == SIMULATIONS ? 0 : 100)) breaks.push_back(g.breaks);
    return std::max(1, reachedBy(breaks, targetWinShare(stage)));
}

// Colour goals go in proportion to how often each colour is dealt: the scale
// that the stage's share of games reaches for all of them.
double colourScaleFor(MapData map, const std::vector<int>& targets, int stage, int games)
{
    for (int c : targets) map.colorGoals[size_t(c)] = 1;   // shown while the games are played
    std::vector<double> scale;
    for (const stagebot::Game& g : openGames(map, stage, games, games == SIMULATIONS ? 0 : 100)) {
        double s = 1e9;
        for (int c : targets) s = std::min(s, double(g.cleared[size_t(c)]) / colourSupply(c));
        scale.push_back(s);
    }
    return reachedBy(scale, targetWinShare(stage));
}

void setColourGoals(MapData& map, const std::vector<int>& targets, double scale)
{
    for (int c : targets) map.colorGoals[size_t(c)] = std::max(1, int(scale * colourSupply(c)));
}

int winsOf(const MapData& map, int stage, int count)
{
    int wins = 0;
    for (const stagebot::Game& g : openGames(map, stage, count)) wins += g.won;
    return wins;
}

// Hp blocks by whole orbits: in place of pattern cells first (the board stays
// as open), then of empty ones. Returns how many were placed.
int addHp(Design& on, Sym sym, Rng& r, int wanted, int hits)
{
    std::vector<std::vector<Hex>> pool =
        orbits(on.board, sym, [&](Hex h) { return on.filled(h) && on.cell(h).code != Cell::CELL_HP; });
    r.shuffle(pool);
    std::vector<std::vector<Hex>> open = orbits(on.board, sym, [&](Hex h) { return !on.filled(h); });
    r.shuffle(open);
    pool.insert(pool.end(), open.begin(), open.end());
    int placed = 0;
    for (const std::vector<Hex>& o : pool) {
        if (placed >= wanted) break;
        if (placed > 0 && placed + int(o.size()) > wanted + 3) continue;
        const Design before = on;
        for (Hex h : o) on.put(h, Cell::CELL_HP, hits);
        if (on.completeLines() > 0 || on.hasHole() || !on.roomy(ROOM)) {
            on = before;
            continue;
        }
        placed += int(o.size());
    }
    return placed;
}

// Ice on content cells, by whole orbits.
int freezeCells(Design& on, Sym sym, Rng& r, int wanted)
{
    std::vector<std::vector<Hex>> pool = orbits(on.board, sym, [&](Hex h) { return on.filled(h) && !on.cell(h).frozen; });
    r.shuffle(pool);
    int frozen = 0;
    for (const std::vector<Hex>& o : pool) {
        if (frozen >= wanted) break;
        if (frozen > 0 && frozen + int(o.size()) > wanted + 3) continue;
        for (Hex h : o) on.cell(h).frozen = true;
        frozen += int(o.size());
    }
    return frozen;
}

// How long the autoplayer lasts on a board: the median score of games played
// for score alone, with no goal in reach.
int capacity(const MapData& map, int stage)
{
    MapData open = map;
    open.missionType = SCORE;
    std::vector<int> scores;
    for (int i = 0; i < CAPACITY_GAMES; ++i) scores.push_back(stagebot::play(open, uint64_t(stage) * 1000 + 500 + uint64_t(i), true).score);
    std::sort(scores.begin(), scores.end());
    return scores[scores.size() / 2];
}

// The room a board of the stage should leave the player: falling evenly with
// the stage, a third more on the bigger board.
double wantedCapacity(double t, int line)
{
    return (950 - 400 * t) * (line == 6 ? 1.3 : 1.0);
}

// The goals the stages grow along: each pattern's goals are set by the games
// played on it, and of a stage's patterns the one whose goal lies nearest
// these is taken, so the goals grow as evenly as the difficulty.
double wantedGoal(int mission, double t, int line, int colours)
{
    switch (mission) {
    case SCORE: return (150 + 350 * t) * (line == 6 ? 1.4 : 1.0);
    case ICE: return (3 + 12 * t) * (line == 6 ? 1.4 : 1.0);
    case COLOUR: return (10 + 30 * t) * (line == 6 ? 1.4 : 1.0) / (colours >= 3 ? 1.7 : colours == 2 ? 1.4 : 1.0);
    default: return 1;
    }
}

double ratioMiss(double got, double wanted)
{
    got = std::max(got, 0.5);
    return got > wanted ? got / wanted : wanted / got;
}

MapData laterStage(int stage, int variant)
{
    Rng rng{uint64_t(stage)};
    // 0 at stage 3, 1 at stage 500.
    const double t = double(stage - 3) / double(STAGES - 3);
    const int mission = missionOf(stage);
    const int line = boardLineOf(stage, rng);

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

    // How much content, ice and hp the stage starts with rises with it.
    const double density = std::clamp(rng.around(0.08 + 0.16 * t, 0.02), 0.04, 0.4);
    const int mainIce = mission == ICE ? std::clamp(int(rng.around(3 + 9 * t, 2) + 0.5), 2, 16) : 0;
    // Later on, ice and a few hp blocks creep into the other missions too.
    const int creepIce = mission != ICE && stage > 40 && rng.chance(0.1 + 0.4 * t) ? std::max(1, int(rng.around(2 + 6 * t, 1.5))) : 0;
    const int creepHp = mission != LIFE && stage > 80 && rng.chance(0.3 * t) ? std::max(1, int(rng.around(2 + 4 * t, 1))) : 0;
    const int creepHits = 1 + rng.below(2);

    // A few patterns of that weight; the one whose goals (or, for hp blocks,
    // whose room) lie nearest the stage's.
    Design d(line);
    Sym sym = Sym::D6;
    Rng after = rng;
    double bestMiss = 1e18;
    for (int k = 0; k < PATTERNS; ++k) {
        // Variant 0 keeps the seeds every stage was first made with.
        Rng r{uint64_t(stage) * 7919 + uint64_t(k) + 1 + uint64_t(variant) * 1000003};
        Design c(line);
        const Sym cs = pickSym(r);
        const std::vector<int> palette = pickColours(1 + r.below(3), r, targets);
        const int target = int(density * double(c.board.cells().size()) + 0.5);
        std::vector<std::vector<Hex>> shapes = addOrbits(c, orbits(c.board, cs, pickRegion(c.board, r)), target, 0, r);
        if (c.filledCount() < target * 2 / 3) {
            std::vector<std::vector<Hex>> more = addOrbits(c, orbits(c.board, cs, [](Hex) { return true; }), target, 0, r);
            shapes.insert(shapes.end(), more.begin(), more.end());
        }
        paint(c, shapes, palette, r);
        if (creepIce) freezeCells(c, cs, r, creepIce);
        if (creepHp) addHp(c, cs, r, creepHp, creepHits);
        if (mainIce) freezeCells(c, cs, r, mainIce);
        c.map.missionType = mission;
        double miss = 0;
        switch (mission) {
        case SCORE:
            miss = ratioMiss(scoreGoalFor(c.map, stage, SCREEN_GAMES), wantedGoal(mission, t, line, 0));
            break;
        case ICE:
            miss = ratioMiss(iceGoalFor(c.map, stage, SCREEN_GAMES), wantedGoal(mission, t, line, 0));
            break;
        case COLOUR:
            miss = ratioMiss(colourScaleFor(c.map, targets, stage, SCREEN_GAMES), wantedGoal(mission, t, line, int(targets.size())));
            break;
        default:   // life: the hp blocks come next, on the board whose room is nearest the stage's
            miss = ratioMiss(capacity(c.map, stage), wantedCapacity(t, line));
            break;
        }
        if (miss < bestMiss) {
            bestMiss = miss;
            d = c;
            sym = cs;
            after = r;
        }
    }

    // The chosen pattern's goals, from games of its own, never below a floor
    // that rises with the stage (a board that ends games early still asks for something).
    if (mission == SCORE) d.map.scoreGoal = std::max(scoreGoalFor(d.map, stage, SIMULATIONS), (100 + int(150 * t)) / 10 * 10);
    if (mission == ICE) d.map.iceGoal = std::max(iceGoalFor(d.map, stage, SIMULATIONS), 2 + int(4 * t));
    if (mission == COLOUR)
        setColourGoals(d.map, targets, std::max(colourScaleFor(d.map, targets, stage, SIMULATIONS), 4 + 6 * t));
    if (mission == LIFE) {
        // The hp blocks are the goal. Layouts from light to heavy (how many
        // blocks, how many hits each), up to a little past the stage's own
        // weight: the heaviest that the stage's share of games still clears.
        static constexpr std::pair<int, int> LADDER[] = {
            {2, 1}, {3, 1}, {4, 1}, {6, 1}, {3, 2}, {8, 1}, {4, 2}, {6, 2}, {3, 3}, {9, 1},
            {8, 2}, {4, 3}, {6, 3}, {12, 2}, {9, 3}, {6, 4}, {12, 3}, {9, 4}, {12, 4}};
        constexpr int LEVELS = int(std::size(LADDER));
        int lo = 0, hi = std::min(LEVELS - 1, int(t * (LEVELS - 1) + 0.5) + 4);
        const int tries = SIMULATIONS / 2;
        auto layout = [&](int level) {
            Design candidate = d;
            Rng r = after;
            addHp(candidate, sym, r, LADDER[level].first, LADDER[level].second);
            return candidate;
        };
        // The lightest is taken when even it is too heavy.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (winsOf(layout(mid).map, stage, tries) >= targetWinShare(stage) * tries) lo = mid;
            else hi = mid - 1;
        }
        d = layout(lo);
    }
    return d.map;
}

} // namespace

MapData designStage(int stage, int variant)
{
    if (stage == 1) return tutorialStage();
    if (stage == 2) return trayStage();
    return laterStage(stage, variant);
}

std::vector<MapData> designStages(const std::function<MapData(int, int)>& design, int threads)
{
    // Each stage is designed on its own (its goals are set by games played on
    // it), so they are made side by side; the result does not depend on how.
    std::vector<MapData> maps(size_t(STAGES) + 1);
    std::atomic<int> next{1};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::max(1, threads); ++w)
        workers.emplace_back([&] {
            for (int stage = next++; stage <= STAGES; stage = next++) maps[size_t(stage)] = design(stage, 0);
        });
    for (std::thread& w : workers) w.join();
    // In stage order, so a stage only ever moves away from the ones before it.
    std::set<std::string> seen;
    for (int stage = 1; stage <= STAGES; ++stage) {
        for (int variant = 1; !seen.insert(MapFile::write(maps[size_t(stage)])).second; ++variant)
            maps[size_t(stage)] = design(stage, variant);
    }
    return maps;
}

namespace {
// Whether the board's content, hp blocks and ice are kept by some turn or mirror.
bool symmetric(const Design& d)
{
    for (Sym sym : {Sym::C2, Sym::D1, Sym::C3}) {
        bool kept = true;
        for (Hex h : d.board.cells()) {
            const MapCell& c = d.cell(h);
            for (const auto& g : generators(sym)) {
                const MapCell& o = d.cell(g(h));
                kept = kept && d.filled(h) == d.filled(g(h)) && (c.code == Cell::CELL_HP) == (o.code == Cell::CELL_HP) &&
                       c.frozen == o.frozen && c.hits == o.hits;
            }
        }
        if (kept) return true;
    }
    return false;
}
} // namespace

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
    if (stage > 2 && !d.roomy(ROOM)) problem("some shape has fewer than four places at the start");
    if (stage > 1 && !symmetric(d)) problem("the board is not symmetric");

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
        if (frozen == 0) problem("ice mission without ice on the board");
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
