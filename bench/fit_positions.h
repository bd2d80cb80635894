#pragma once
// Board positions for the fit test, shared by the game's benchmark
// (board_rules.cpp) and the bitboard reference (fit_reference.cpp) so both
// are timed on exactly the same boards and pieces.
//
// A position is a board side, which array cells are filled, and the tray's
// shape codes. Array index (a, b) = (x + L - 1, y + L - 1) of the cube
// coordinates, as everywhere in the game.
#include <array>
#include <cstdlib>

namespace fitpos {

constexpr int MAX = 11;

struct Position {
    const char* name;
    int side;                 // 5 or 6
    bool filled[MAX][MAX];    // only cells of the hexagon matter
    std::array<int, 3> tray;  // shape codes
};

inline bool onBoard(int side, int a, int b)
{
    const int x = a - (side - 1), y = b - (side - 1), z = -x - y;
    return std::abs(x) < side && std::abs(y) < side && std::abs(z) < side;
}

// Side 6, 80 % of the cells free but a blocked cell every fifth along each
// line, so no straight run of five exists: the three straight fives fit nowhere.
inline Position noFiveFits()
{
    Position p{"side 6, straight fives fit nowhere", 6, {}, {800, 801, 802}};
    for (int a = 0; a < MAX; ++a)
        for (int b = 0; b < MAX; ++b)
            p.filled[a][b] = ((((a - 5) + 2 * (b - 5)) % 5) + 5) % 5 == 0;
    return p;
}

// Side 6 with every third cell of each line filled: plenty of room for
// singles and pairs, none for the flower or a straight five.
inline Position noFlowerFits()
{
    Position p{"side 6, flower and fives fit nowhere", 6, {}, {100, 800, 801}};
    for (int a = 0; a < MAX; ++a)
        for (int b = 0; b < MAX; ++b)
            p.filled[a][b] = ((a - b) % 3 + 3) % 3 == 0;
    return p;
}

// A full side-6 board: nothing fits, the test ends at the first cell of each shape.
inline Position fullBoard()
{
    Position p{"side 6, full", 6, {}, {100, 800, 0}};
    for (auto& row : p.filled)
        for (bool& f : row) f = true;
    return p;
}

// Side 5 with the same every-fifth pattern as noFiveFits.
inline Position noFiveFits61()
{
    Position p{"side 5, straight fives fit nowhere", 5, {}, {800, 801, 802}};
    for (int a = 0; a < MAX; ++a)
        for (int b = 0; b < MAX; ++b)
            p.filled[a][b] = ((((a - 4) + 2 * (b - 4)) % 5) + 5) % 5 == 0;
    return p;
}

} // namespace fitpos
