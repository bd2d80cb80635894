/*
 * Holds the shapes as constants and maps a piece code to its shape and to its fit table index. A
 * deal code is a family times 100 plus a variant, so 302 is variant 2 of family 3. DEAL_CODES, the
 * switch in shapeOf and the tables in shapeIndex describe the same catalogue and have to change
 * together.
 */
#include "board/model/Pieces.h"

#include <algorithm>

namespace {

using Shape = PieceShape;

// Offsets in slot order (axial x, y); slot 0 is always the anchor (0, 0).
constexpr Shape SINGLE{1, {0}, {0}};
// The anchor and its six neighbours, in the order of HexMetrics::DIRECTIONS.
constexpr Shape FLOWER{7, {0, -1, -1, 0, 1, 1, 0}, {0, 1, 0, -1, -1, 0, 1}};
constexpr Shape FAN{4, {0, -1, 0, 1}, {0, 0, -1, -1}};
constexpr Shape SHAPE_300{4, {0, 0, 0, 1}, {0, 1, -1, 0}};
constexpr Shape SHAPE_301{4, {0, 0, 0, -1}, {0, 1, -1, 1}};
constexpr Shape SHAPE_302{4, {0, 0, 0, 1}, {0, 1, -1, -1}};
constexpr Shape SHAPE_303{4, {0, 0, 0, -1}, {0, 1, -1, 0}};
// Families 4, 5, 6 and 8 are straight runs of 3, 4, 2 and 5 cells. In each, variant 0 keeps the
// second offset fixed, variant 1 the sum and variant 2 the first, so they lie along line kinds 1,
// 2 and 0 of HexMetrics.
constexpr Shape SHAPE_400{3, {0, -1, 1}, {0, 0, 0}};
constexpr Shape SHAPE_401{3, {0, -1, 1}, {0, 1, -1}};
constexpr Shape SHAPE_402{3, {0, 0, 0}, {0, 1, -1}};
constexpr Shape SHAPE_500{4, {0, -2, -1, 1}, {0, 0, 0, 0}};
constexpr Shape SHAPE_501{4, {0, -1, 1, 2}, {0, 1, -1, -2}};
constexpr Shape SHAPE_502{4, {0, 0, 0, 0}, {0, 1, -1, -2}};
constexpr Shape SHAPE_600{2, {0, -1}, {0, 0}};
constexpr Shape SHAPE_601{2, {0, 1}, {0, -1}};
constexpr Shape SHAPE_602{2, {0, 0}, {0, -1}};
// Family 7 holds the six bends of three cells round the anchor; the two outer cells do not touch.
constexpr Shape SHAPE_700{3, {0, 0, 1}, {0, -1, 0}};
constexpr Shape SHAPE_701{3, {0, -1, 0}, {0, 1, -1}};
constexpr Shape SHAPE_702{3, {0, 0, 1}, {0, 1, -1}};
constexpr Shape SHAPE_703{3, {0, -1, 0}, {0, 0, 1}};
constexpr Shape SHAPE_704{3, {0, -1, 1}, {0, 0, -1}};
constexpr Shape SHAPE_705{3, {0, -1, 1}, {0, 1, 0}};
constexpr Shape SHAPE_800{5, {0, -2, -1, 1, 2}, {0, 0, 0, 0, 0}};
constexpr Shape SHAPE_801{5, {0, -2, -1, 1, 2}, {0, 2, 1, -1, -2}};
constexpr Shape SHAPE_802{5, {0, 0, 0, 0, 0}, {0, 2, 1, -1, -2}};

// A code's place here is its fit index, so inserting one shifts all that follow.
constexpr std::array<int, Piece::DEAL_CODE_COUNT> DEAL_CODES{
    0, 100, 200, 300, 301, 302, 303, 400, 401, 402, 500, 501, 502, 600, 601, 602, 700, 701, 702, 703, 704, 705, 800, 801, 802};

} // namespace

const PieceShape& Piece::shapeOf(int code)
{
    switch (code) {
    case 100: return FLOWER;
    case 200: case REMOVER_CODE: return FAN;
    case 300: return SHAPE_300;
    case 301: return SHAPE_301;
    case 302: return SHAPE_302;
    case 303: return SHAPE_303;
    case 400: return SHAPE_400;
    case 401: return SHAPE_401;
    case 402: return SHAPE_402;
    case 500: return SHAPE_500;
    case 501: return SHAPE_501;
    case 502: return SHAPE_502;
    case 600: return SHAPE_600;
    case 601: return SHAPE_601;
    case 602: return SHAPE_602;
    case 700: return SHAPE_700;
    case 701: return SHAPE_701;
    case 702: return SHAPE_702;
    case 703: return SHAPE_703;
    case 704: return SHAPE_704;
    case 705: return SHAPE_705;
    case 800: return SHAPE_800;
    case 801: return SHAPE_801;
    case 802: return SHAPE_802;
    default: return SINGLE;
    }
}

const std::array<int, Piece::DEAL_CODE_COUNT>& Piece::dealCodes()
{
    return DEAL_CODES;
}

bool Piece::isDealCode(int code)
{
    return std::find(DEAL_CODES.begin(), DEAL_CODES.end(), code) != DEAL_CODES.end();
}

int Piece::shapeIndex(int code)
{
    if (code == REMOVER_CODE) return DEAL_CODE_COUNT;
    // Where each family starts in DEAL_CODES, and how many shapes it has.
    static constexpr int FIRST[9] = {0, 1, 2, 3, 7, 10, 13, 16, 22}, SHAPES[9] = {1, 1, 1, 4, 3, 3, 3, 6, 3};
    // For 705 this gives family 7 and variant 5, and 16 + 5 = 21 is its place in DEAL_CODES.
    const int family = code / 100, variant = code % 100;
    // The family test must come before SHAPES is indexed. Negative codes need their own test: -1
    // divides to family 0 with variant -1 and would return -1.
    if (code < 0 || family > 8 || variant >= SHAPES[family]) return 0;   // a single cell
    return FIRST[family] + variant;
}
