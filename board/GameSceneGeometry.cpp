// Hex grid geometry: board metrics and the conversions between cube
// coordinates, array indices, axial pairs and canvas positions.
#include "board/GameScene.h"

#include <cmath>

HexMetrics GameScene::METRICS = HexMetrics::of(5);
int GameScene::BOARD_LINE = 5;
int GameScene::BOARD_SIZE = 9;
float GameScene::CELL_SIZE_X = 46.0f;
float GameScene::CELL_SIZE_Y = 46.0f;
float GameScene::CELL_NEXT_X = 69.0f;
float GameScene::CELL_NEXT_Y = float(46.0f * 2 * 0.4330127);
float GameScene::BOARD_OFFSET_X = 360.0f;
float GameScene::BOARD_OFFSET_Y = 690.0f;
float GameScene::CELL_DEFAULT_SCALE = 1.0f;

void GameScene::setBoardMetrics(int boardLine)
{
    METRICS = HexMetrics::of(boardLine);
    BOARD_LINE = METRICS.side;
    BOARD_SIZE = METRICS.size;
    // Only side 6 gets the small cells and only side 5 the full scale.
    const bool six = boardLine == 6;
    CELL_SIZE_X = six ? 37.8f : 46.0f;
    CELL_SIZE_Y = six ? 38.0f : 46.0f;
    CELL_NEXT_X = float(CELL_SIZE_X * 2 * 0.75);
    CELL_NEXT_Y = float(CELL_SIZE_Y * 2 * 0.4330127);
    BOARD_OFFSET_X = 360.0f;
    BOARD_OFFSET_Y = 690.0f;
    CELL_DEFAULT_SCALE = boardLine == 5 ? 1.0f : 0.82f;
}

eng::Vec2 GameScene::cube2arrayIndex(eng::Vec3 cube)
{
    const float shift = float(BOARD_LINE - 1);
    return {cube.x + shift, cube.y + shift};
}

eng::Vec3 GameScene::arrayIndex2cube(eng::Vec2 index)
{
    const float shift = float(BOARD_LINE - 1);
    const float x = index.x - shift, y = index.y - shift;
    return {x, y, -x - y};
}

int GameScene::getStartIndexY(int x)
{
    return BOARD_LINE - 1 - std::max(x, 0);
}

int GameScene::getStartIndexZ(int x)
{
    return 1 - BOARD_LINE - std::min(x, 0);
}

eng::Vec2 GameScene::index2pos(eng::Vec3 cube)
{
    return {BOARD_OFFSET_X + cube.x * CELL_NEXT_X, BOARD_OFFSET_Y + (cube.y * CELL_NEXT_Y - CELL_NEXT_Y * cube.z)};
}

eng::Vec2 GameScene::index2localPos(eng::Vec3 cube)
{
    return {cube.x * CELL_NEXT_X, cube.y * CELL_NEXT_Y - CELL_NEXT_Y * cube.z};
}

eng::Vec3 GameScene::pos2index(eng::Vec2 pos)
{
    // The precision of each step is part of the rule: points near a cell
    // border must resolve to the same cell on every build.
    const float dx = pos.x - BOARD_OFFSET_X;
    const float dy = pos.y - BOARD_OFFSET_Y;
    const float q = (dx + dx) / 3.0f / CELL_SIZE_X;
    const float xTerm = dx / -3.0f;
    const float r = float((double(dy) * 0.5773502691896257 + double(xTerm)) / double(CELL_SIZE_Y));
    return cube_round({q, r, -q - r});
}

eng::Vec3 GameScene::cube_round(eng::Vec3 cube)
{
    float rx = std::round(cube.x), ry = std::round(cube.y), rz = std::round(cube.z);
    const float ex = std::fabs(rx - cube.x), ey = std::fabs(ry - cube.y), ez = std::fabs(rz - cube.z);
    // Ties go to the later coordinate.
    if (ex > ey && ex > ez) rx = -ry - rz;
    else if (ey > ez) ry = -rx - rz;
    else rz = -rx - ry;
    return {rx, ry, rz};
}

eng::Vec3 GameScene::cube_neighbor(eng::Vec3 cube, int direction)
{
    const int d = ((direction % 6) + 6) % 6;
    const float dx = float(HexMetrics::DIRECTIONS[d][0]), dy = float(HexMetrics::DIRECTIONS[d][1]);
    return {cube.x + dx, cube.y + dy, cube.z - dx - dy};
}

Cell* GameScene::cellAt(int a, int b) const
{
    if (a < 0 || b < 0 || a >= BOARD_SIZE || b >= BOARD_SIZE) return nullptr;
    return cells[a][b];
}
