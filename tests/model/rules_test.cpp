// The board's rules on model values alone: no scene, no pictures.
#include "board/model/BoardState.h"
#include "board/model/MissionState.h"
#include "board/model/Supply.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Every board cell of one line (kind 0: first index k, 1: second index k, 2: sum k).
std::vector<BoardPos> lineCells(const BoardState& s, int kind, int k)
{
    std::vector<BoardPos> out;
    for (int a = 0; a < s.size(); ++a)
        for (int b = 0; b < s.size(); ++b)
            if (s.onBoard(a, b) && HexMetrics::keyThrough(kind, a, b) == k) out.push_back({int8_t(a), int8_t(b)});
    return out;
}

void fill(BoardState& s, const std::vector<BoardPos>& cells, int code = 1, int hits = 1)
{
    for (BoardPos p : cells) s.setContent(p.a, p.b, code, hits);
}

// The fit rule cell by cell with no shortcuts: every cell of the shape on an
// empty, usable board cell.
bool bruteFits(const BoardState& s, int code, int a, int b)
{
    const PieceShape& shape = Piece::shapeOf(code);
    for (int i = 0; i < shape.count; ++i) {
        const int x = a + shape.dx[i], y = b + shape.dy[i];
        if (!s.onBoard(x, y) || s.at(x, y).hits > 0 || !s.at(x, y).usable) return false;
    }
    return true;
}

TEST(HexMetrics, CountsNeighboursAndLines)
{
    for (int side : {5, 6}) {
        const HexMetrics m = HexMetrics::of(side);
        int cells = 0, lineCells = 0;
        for (int a = 0; a < m.size; ++a)
            for (int b = 0; b < m.size; ++b) cells += m.onBoard(a, b);
        EXPECT_EQ(cells, m.cellCount);
        EXPECT_EQ(m.cellCount, side == 5 ? 61 : 91);
        // Each cell lies on exactly one line of each kind.
        for (int kind = 0; kind < 3; ++kind)
            for (int j = 0; j < m.size; ++j) m.forLine(kind, m.lineKey(kind, j), [&](int a, int b) { lineCells += m.onBoard(a, b); });
        EXPECT_EQ(lineCells, 3 * m.cellCount);
        BoardPos next[6];
        EXPECT_EQ(m.neighbours(side - 1, side - 1, next), 6);   // the centre
        EXPECT_EQ(m.neighbours(0, m.size - 1, next), 3);        // a corner
        const HexMetrics::Cube c = m.toCube(1, 7);
        EXPECT_EQ(c.x + c.y + c.z, 0);
        EXPECT_EQ(m.toIndex(c), (BoardPos{1, 7}));
    }
}

struct FitTest : ::testing::TestWithParam<int> {};

TEST_P(FitTest, AgreesWithBruteForceOnRandomBoards)
{
    const int side = GetParam();
    std::mt19937 rng(uint32_t(side) * 7919u);
    BoardState s(side);
    int fits = 0, misses = 0;
    for (int round = 0; round < 300; ++round) {
        const double density = 0.3 + 0.7 * double(round % 30) / 30.0;
        std::bernoulli_distribution full(density);
        for (int a = 0; a < s.size(); ++a)
            for (int b = 0; b < s.size(); ++b) {
                s.setContent(a, b, 1, full(rng) ? int(rng() % 3) + 1 : int(rng() % 2) - 1);   // -1 and 0 are empty
                s.setUsable(a, b, rng() % 8 != 0);
            }
        for (int code : Piece::dealCodes()) {
            const CellMask anchors = s.fitAnchors(code);
            bool any = false;
            for (int a = -3; a < s.size() + 3; ++a)
                for (int b = -3; b < s.size() + 3; ++b) {
                    const bool want = bruteFits(s, code, a, b);
                    any = any || want;
                    EXPECT_EQ(s.fits(Piece{code}, a, b), want) << code << " at " << a << "," << b;
                    if (s.metrics().inTable(a, b))
                        EXPECT_EQ(bool((anchors >> HexMetrics::slot(a, b)) & 1), want) << code << " at " << a << "," << b;
                }
            EXPECT_EQ(s.fitsAnywhere(code), any) << code << " round " << round;
            (any ? fits : misses)++;
        }
        Tray tray;
        for (Piece& p : tray) p.code = Piece::dealCodes()[rng() % 25];
        if (round % 3 == 0) tray[rng() % 3] = Piece{};   // a used slot is skipped
        bool want = false;
        for (const Piece& p : tray) want = want || (!p.empty() && s.fitsAnywhere(p.code));
        EXPECT_EQ(s.anyFit(tray), want);
    }
    // The densities reach both answers often.
    EXPECT_GT(fits, 1000);
    EXPECT_GT(misses, 1000);
}

INSTANTIATE_TEST_SUITE_P(BothSides, FitTest, ::testing::Values(5, 6));

TEST(Place, FillsCellsAndRefusesWhereItDoesNotFit)
{
    BoardState s(5);
    s.setContent(4, 4, 3, 1);
    const BoardState before = s;
    EXPECT_FALSE(s.place(Piece{402}, 4, 5).done);   // (4, 4) is taken
    EXPECT_FALSE(s.place(Piece{402}, 0, 0).done);   // off the hexagon
    EXPECT_EQ(s, before);
    s.setUsable(2, 2, false);
    EXPECT_FALSE(s.place(Piece{0}, 2, 2).done);   // closed by the tutorial

    const MoveOutcome o = s.place(Piece{402, true}, 2, 5);
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.placedCount, 3);
    EXPECT_EQ(o.scoreGain, 3);
    EXPECT_EQ(o.lineCount, 0);
    for (BoardPos p : {BoardPos{2, 5}, BoardPos{2, 6}, BoardPos{2, 4}}) {
        EXPECT_EQ(s.at(p.a, p.b).code, 4);
        EXPECT_EQ(s.at(p.a, p.b).hits, 1);
        EXPECT_TRUE(s.at(p.a, p.b).frozen);
        EXPECT_FALSE(s.isFree(p.a, p.b));
    }
    // The item plus piece leaves colour 0.
    ASSERT_TRUE(s.place(Piece{Piece::ITEM_PLUS_CODE}, 6, 6).done);
    EXPECT_EQ(s.at(6, 6).code, 0);
}

TEST(Place, ClearsLinesAndScoresWithTheMultiLineFactor)
{
    struct Case {
        const char* name;
        int side;
        int kind1, k1, kind2, k2;   // the lines left one cell short (kind2 -1: one line)
        int code, a, b;             // the drop that completes them
        int lines, cleared, gain;
    };
    const Case cases[] = {
        {"one column, side 5", 5, 0, 4, -1, 0, 0, 4, 4, 1, 9, 1 + 9},
        {"column and row through the centre", 5, 0, 4, 1, 4, 0, 4, 4, 2, 17, 1 + 17 * 3},
        {"one diagonal, side 6", 6, 2, 10, -1, 0, 0, 5, 5, 1, 11, 1 + 11},
    };
    for (const Case& c : cases) {
        BoardState s(c.side);
        for (auto [kind, k] : {std::pair{c.kind1, c.k1}, std::pair{c.kind2, c.k2}}) {
            if (kind < 0) continue;
            for (BoardPos p : lineCells(s, kind, k))
                if (!(p.a == c.a && p.b == c.b)) s.setContent(p.a, p.b, 2, 1);
        }
        const MoveOutcome o = s.place(Piece{c.code}, c.a, c.b);
        ASSERT_TRUE(o.done) << c.name;
        EXPECT_EQ(o.lineCount, c.lines) << c.name;
        EXPECT_EQ(o.cleared, c.cleared) << c.name;
        EXPECT_EQ(o.scoreGain, c.gain) << c.name;
        EXPECT_FALSE(s.anyFilled()) << c.name;
        // The changes come first index first, then second.
        for (int i = 1; i < o.changeCount; ++i) {
            const BoardPos p = o.changes[size_t(i - 1)].at(), q = o.changes[size_t(i)].at();
            EXPECT_TRUE(p.a < q.a || (p.a == q.a && p.b < q.b)) << c.name;
        }
    }
}

TEST(Place, HpBlocksTakeOneHitPerLineAndIceTakesTheWholeCheck)
{
    BoardState s(5);
    // Column 4 and row 4 complete but for their crossing (4, 4); an hp block
    // of 3 hits on the column, an ice cover on the row.
    for (BoardPos p : lineCells(s, 0, 4)) s.setContent(p.a, p.b, 2, 1);
    for (BoardPos p : lineCells(s, 1, 4)) s.setContent(p.a, p.b, 2, 1);
    s.setContent(4, 4, CELL_EMPTY, 0);
    s.setContent(4, 2, CELL_HP, 3);   // on column 4
    s.setFrozen(1, 4, true);          // on row 4
    const MoveOutcome o = s.place(Piece{0}, 4, 4);
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.lineCount, 2);
    EXPECT_EQ(s.at(4, 2).hits, 2);
    EXPECT_EQ(s.at(4, 2).code, CELL_HP);
    EXPECT_EQ(o.hpHits, 1);
    EXPECT_FALSE(s.at(1, 4).frozen);
    EXPECT_EQ(s.at(1, 4).hits, 1);   // the ice broke, the cell stays
    EXPECT_EQ(o.iceBroken, 1);
    EXPECT_EQ(o.cleared, 17 - 2);
    EXPECT_EQ(o.scoreGain, 1 + 15 * 3);
    int hits = 0, broken = 0, cleared = 0;
    for (const CellChange& c : o) (c.what == CellChange::HIT ? hits : c.what == CellChange::ICE_BROKEN ? broken : cleared)++;
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(cleared, 15);
}

TEST(Remover, TakesOneLayerOffAndNeedsSomethingToTake)
{
    BoardState s(5);
    EXPECT_FALSE(s.removerFits(4, 4));   // nothing filled under it
    EXPECT_FALSE(s.applyRemover(4, 4).done);
    // The fan covers (0,0) (-1,0) (0,-1) (1,-1) from the anchor.
    s.setContent(4, 4, 5, 1);
    s.setContent(3, 4, CELL_HP, 2);
    s.setContent(4, 3, 6, 1);
    s.setFrozen(4, 3, true);
    const MoveOutcome o = s.applyRemover(4, 4);
    ASSERT_TRUE(o.done);
    EXPECT_EQ(o.scoreGain, 0);
    EXPECT_EQ(o.cleared, 1);
    EXPECT_EQ(o.iceBroken, 1);
    EXPECT_EQ(o.hpHits, 1);
    EXPECT_EQ(s.at(4, 4).code, CELL_EMPTY);
    EXPECT_EQ(s.at(3, 4).hits, 1);
    EXPECT_EQ(s.at(4, 3).hits, 1);
    EXPECT_FALSE(s.at(4, 3).frozen);
    EXPECT_EQ(o.changeCount, 3);   // the empty fourth cell is no change to show
    EXPECT_FALSE(s.removerFits(0, 0));   // a cell off the board
}

TEST(Supply, DrawsTheGamesStreamAndDealsSomethingThatFits)
{
    // The numbers of eng::Random::seed(42).
    RandomState r = RandomState::seeded(42);
    EXPECT_EQ(r.next(), int32_t(0xa15c02b7u >> 1));
    EXPECT_EQ(r.next(), int32_t(0x7b47f409u >> 1));
    EXPECT_EQ(r.next(), int32_t(0xba1d3330u >> 1));

    // Only two separate single holes are free: every deal has a piece that fits.
    BoardState s(5);
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) s.setContent(a, b, 1, 1);
    s.setContent(4, 4, CELL_EMPTY, 0);
    s.setContent(2, 6, CELL_EMPTY, 0);
    RandomState rng = RandomState::seeded(5);
    for (int i = 0; i < 50; ++i) {
        const std::array<int, 3> codes = supply::deal(s, rng, 0);
        EXPECT_TRUE(s.fitsAnywhere(codes[0]) || s.fitsAnywhere(codes[1]) || s.fitsAnywhere(codes[2]));
    }
    // A deal is a function of the state: the same state deals the same tray.
    RandomState x = RandomState::seeded(9), y = x;
    EXPECT_EQ(supply::deal(BoardState(6), x, 12000), supply::deal(BoardState(6), y, 12000));
    EXPECT_EQ(x, y);
    // A full board gets single cells without drawing.
    s.setContent(4, 4, 1, 1);
    s.setContent(2, 6, 1, 1);
    const RandomState kept = rng;
    EXPECT_EQ(supply::deal(s, rng, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(rng, kept);
}

TEST(Missions, CountOutcomesAndSpreadIceBesideIce)
{
    BoardState s(5);
    s.setContent(4, 4, 3, 1);
    s.setFrozen(4, 4, true);
    s.setContent(4, 5, 2, 1);   // beside the ice
    s.setContent(0, 8, 2, 1);   // far from it
    MissionState m;
    std::array<int, 9> colours{};
    colours[2] = 5;
    m.start(MISSION_COLOR, 0, 0, colours, s);
    EXPECT_EQ(m.shownColours(), 1);
    RandomState rng = RandomState::seeded(1);
    EXPECT_EQ(m.growIce(s, rng), (BoardPos{4, 5}));
    EXPECT_TRUE(s.at(4, 5).frozen);

    MoveOutcome o;
    o.changes[0] = {4, 4, CellChange::ICE_BROKEN, 3, 1};
    o.changes[1] = {0, 8, CellChange::CLEARED, 2, 0};
    o.changeCount = 2;
    m.count(o);
    EXPECT_EQ(m.colorLeft[2], 4);
    EXPECT_TRUE(m.iceBroken);
    const RandomState kept = rng;
    EXPECT_FALSE(m.growIce(s, rng).valid());   // ice broke this move: none spreads
    EXPECT_EQ(rng, kept);
    EXPECT_FALSE(m.iceBroken);
    EXPECT_FALSE(m.isCleared(0));

    MissionState life;
    s.setContent(2, 2, CELL_HP, 4);
    life.start(MISSION_LIFE, 0, 0, {}, s);
    EXPECT_EQ(life.lifeTotal, 4);
    s.setContent(2, 2, CELL_EMPTY, 0);
    life.refresh(s);
    EXPECT_TRUE(life.isCleared(0));
    EXPECT_TRUE(life.dealsFrozenPieces(s) == false);
}

} // namespace
