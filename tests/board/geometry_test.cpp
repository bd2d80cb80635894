/*
 * Checks the static coordinate maths of the board without building a scene. Cells are named by
 * cube coordinates whose sum is zero; these map to canvas points, to table indices and back again.
 * The metrics behind the mapping are static and depend on the board side, so a test has to call
 * setBoardMetrics before it relies on a given side.
 */
#include "board/GameScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Vec2;
using eng::Vec3;

// The metrics outlive a test, so the side goes back to 5 afterwards, even when an assertion
// stopped the test early.
struct Geometry : ::testing::Test {
    void TearDown() override { GameScene::setBoardMetrics(5); }
};

TEST_F(Geometry, MetricsFollowTheBoardSide)
{
    // The table side is 2L - 1. The column step is 1.5 times the cell size (1.5 x 46 = 69) and the
    // half row step is the cell size times half the root of 3 (46 x 0.866 = 39.837).
    const struct { int L, size; float sx, sy, nx, ny, scale; } cases[] = {
        {5, 9, 46, 46, 69, 39.83717f, 1.0f},
        {6, 11, 37.8f, 38, 56.7f, 32.90897f, 0.82f},
        {4, 7, 46, 46, 69, 39.83717f, 0.82f},   // only 5 gets full scale, only 6 small cells
    };
    for (auto& c : cases) {
        GameScene::setBoardMetrics(c.L);
        EXPECT_EQ(GameScene::BOARD_LINE, c.L);
        EXPECT_EQ(GameScene::BOARD_SIZE, c.size);
        EXPECT_FLOAT_EQ(GameScene::CELL_SIZE_X, c.sx);
        EXPECT_FLOAT_EQ(GameScene::CELL_SIZE_Y, c.sy);
        EXPECT_NEAR(GameScene::CELL_NEXT_X, c.nx, 1e-4);
        EXPECT_NEAR(GameScene::CELL_NEXT_Y, c.ny, 1e-4);
        EXPECT_FLOAT_EQ(GameScene::CELL_DEFAULT_SCALE, c.scale);
        EXPECT_FLOAT_EQ(GameScene::BOARD_OFFSET_X, 360);
        EXPECT_FLOAT_EQ(GameScene::BOARD_OFFSET_Y, 690);
    }
}

TEST_F(Geometry, CanvasPositionsOfCells)
{
    GameScene::setBoardMetrics(5);
    // x is 360 + 69 * cube.x and y is 690 + 39.837 * (cube.y - cube.z). For (0, 4, -4) that is 690
    // + 8 x 39.837 = 1008.70.
    const struct { Vec3 cube; float x, y; } cases[] = {
        {{0, 0, 0}, 360, 690},
        {{4, -4, 0}, 636, 530.65f},
        {{0, 4, -4}, 360, 1008.70f},
        {{-4, 0, 4}, 84, 530.65f},
    };
    for (auto& c : cases) {
        const Vec2 p = GameScene::index2pos(c.cube);
        EXPECT_NEAR(p.x, c.x, 0.01) << c.cube.x << "," << c.cube.y;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.cube.x << "," << c.cube.y;
        const Vec2 local = GameScene::index2localPos(c.cube);
        EXPECT_FLOAT_EQ(local.x + 360, p.x);
        EXPECT_FLOAT_EQ(local.y + 690, p.y);
    }
}

TEST_F(Geometry, EveryCellRoundTripsThroughItsCanvasPosition)
{
    for (int L : {5, 6}) {
        GameScene::setBoardMetrics(L);
        int n = 0;
        for (int x = 1 - L; x <= L - 1; ++x) {
            for (int y = 1 - L; y <= L - 1; ++y) {
                const int z = -x - y;
                // x and y alone span a full square; the limit on z cuts off two corners and leaves
                // the hexagon.
                if (std::abs(z) > L - 1) continue;
                const Vec3 c{float(x), float(y), float(z)};
                EXPECT_EQ(GameScene::pos2index(GameScene::index2pos(c)), c) << "L=" << L << " " << x << "," << y;
                EXPECT_EQ(GameScene::arrayIndex2cube(GameScene::cube2arrayIndex(c)), c);
                ++n;
            }
        }
        // One centre cell plus rings of 6, 12 and so on: 61 cells for side 5 and 91 for side 6.
        EXPECT_EQ(n, 3 * L * (L - 1) + 1);
    }
}

TEST_F(Geometry, NearbyPointsSnapToTheCell)
{
    for (int L : {5, 6}) {
        GameScene::setBoardMetrics(L);
        const Vec3 c(2, -1, -1);
        const Vec2 p = GameScene::index2pos(c);
        // Well inside the hexagon (radius about CELL_SIZE_X) in every direction.
        for (int k = 0; k < 12; ++k) {
            // Steps of 30 degrees, so the points head for both the corners and the edge middles.
            // An edge middle lies CELL_NEXT_Y from the centre, and 0.7 of that stays inside.
            const float t = float(k) * 3.14159265f / 6;
            const Vec2 q(p.x + 0.7f * GameScene::CELL_NEXT_Y * std::cos(t), p.y + 0.7f * GameScene::CELL_NEXT_Y * std::sin(t));
            EXPECT_EQ(GameScene::pos2index(q), c) << "L=" << L << " k=" << k;
        }
    }
}

// Points within a hair of a cell border: each resolves differently if the
// slanted term were computed in single precision, or (side 6) divided by
// CELL_SIZE_X instead of CELL_SIZE_Y.
TEST_F(Geometry, BorderPointsFollowTheExactPrecisionSteps)
{
    // The first point works out to about (-0.6368, 4.2736, -3.6368): x and z are both off by about
    // 0.3632, so the last bits decide. Recomputing x gives the wanted (0, 4, -4); recomputing z
    // would give (-1, 4, -3).
    const struct { int L; Vec2 p; Vec3 want; } cases[] = {
        {5, {316.0625f, 1005.125f}, {0, 4, -4}},
        {5, {403.9375f, 374.875f}, {0, -4, 4}},
        {6, {73.5625f, 690.875f}, {-5, 3, 2}},
        {6, {58.4375f, 888.375f}, {-5, 5, 0}},
        {6, {38.75f, 526.5f}, {-5, 0, 5}},
        {6, {38.75f, 658.0f}, {-5, 2, 3}},
    };
    for (auto& c : cases) {
        GameScene::setBoardMetrics(c.L);
        EXPECT_EQ(GameScene::pos2index(c.p), c.want) << "L=" << c.L << " " << c.p.x << "," << c.p.y;
    }
}

TEST_F(Geometry, PointsOffTheBoardGiveIndicesOutsideTheTable)
{
    GameScene::setBoardMetrics(5);
    for (Vec2 p : {Vec2(10, 100), Vec2(710, 1270), Vec2(360, 155), Vec2(-500, 690)}) {
        const Vec2 i = GameScene::cube2arrayIndex(GameScene::pos2index(p));
        const bool inside = i.x >= 0 && i.y >= 0 && i.x < 9 && i.y < 9;
        const Vec3 c = GameScene::pos2index(p);
        // The table is square and the board is not: cube (-4, -4, 8) has x and y in range, but its
        // z is off the board. Hence both tests.
        const bool onBoard = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) <= 4;
        EXPECT_FALSE(inside && onBoard) << p.x << "," << p.y;
    }
}

// Rounding each coordinate by itself can break the zero sum, so the one with the largest error is
// rebuilt from the other two. (0.05, 0.45, -0.5) first becomes (0, 0, -1); z is off by 0.5, the
// most, and turns into 0.
TEST_F(Geometry, CubeRoundTiesGoToTheLaterCoordinate)
{
    const struct { Vec3 in, want; } cases[] = {
        {{0.2f, 0.1f, -0.3f}, {0, 0, 0}},
        {{0.5f, -0.5f, 0}, {1, -1, 0}},       // ex = ey: y recomputed
        {{0.5f, 0, -0.5f}, {1, 0, -1}},       // ex = ez: z recomputed
        {{0, 0.5f, -0.5f}, {0, 1, -1}},       // ey = ez: z recomputed
        {{-0.5f, 0.5f, 0}, {-1, 1, 0}},       // halves round away from zero
        {{0.6f, 0.3f, -0.9f}, {1, 0, -1}},    // largest error on y
        {{1.4f, -0.2f, -1.2f}, {1, 0, -1}},   // largest error on x
        {{0.05f, 0.45f, -0.5f}, {0, 0, 0}},   // largest error on z
    };
    for (auto& c : cases) {
        const Vec3 r = GameScene::cube_round(c.in);
        EXPECT_EQ(r, c.want) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_EQ(r.x + r.y + r.z, 0);
    }
}

TEST_F(Geometry, NeighbourDirectionsWrapAround)
{
    const Vec3 c(1, -2, 1);
    // Directions d and d + 3 are opposite steps, so their offsets from c cancel out.
    const Vec3 want[6] = {{0, -1, 1}, {0, -2, 2}, {1, -3, 2}, {2, -3, 1}, {2, -2, 0}, {1, -1, 0}};
    for (int d = 0; d < 6; ++d) EXPECT_EQ(GameScene::cube_neighbor(c, d), want[d]) << d;
    EXPECT_EQ(GameScene::cube_neighbor(c, 6), GameScene::cube_neighbor(c, 0));
    EXPECT_EQ(GameScene::cube_neighbor(c, -1), GameScene::cube_neighbor(c, 5));
    // In C++ -7 % 6 is -1, so a plain remainder would index before the first direction; the wrap
    // has to bring negatives up to 5.
    EXPECT_EQ(GameScene::cube_neighbor(c, -7), GameScene::cube_neighbor(c, 5));
    EXPECT_EQ(GameScene::cube_neighbor(c, 13), GameScene::cube_neighbor(c, 1));
}

TEST_F(Geometry, ColumnStarts)
{
    for (int L : {5, 6}) {
        GameScene::setBoardMetrics(L);
        // Left of the centre y is capped at L - 1; right of it z reaches its limit of 1 - L first,
        // which leaves y = L - 1 - x.
        EXPECT_EQ(GameScene::getStartIndexY(-3), L - 1);
        EXPECT_EQ(GameScene::getStartIndexZ(-3), 4 - L);
        EXPECT_EQ(GameScene::getStartIndexY(2), L - 3);
        EXPECT_EQ(GameScene::getStartIndexZ(2), 1 - L);
        // The top cell of a column is the one with the smallest z.
        for (int x = 1 - L; x <= L - 1; ++x)
            EXPECT_EQ(-x - GameScene::getStartIndexY(x), GameScene::getStartIndexZ(x)) << x;
    }
}

TEST_F(Geometry, HexAndCubeConvert)
{
    // The hex form drops z, and the zero sum restores it: -2 + 3 = 1.
    EXPECT_EQ(GameScene::hex2cube({2, -3}), Vec3(2, -3, 1));
    EXPECT_EQ(GameScene::cube2hex({2, -3, 1}), Vec2(2, -3));
}

} // namespace
