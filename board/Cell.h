#pragma once
// One hexagonal cell: on the board a fixed slot that holds content (a colour,
// an hp block, ice); inside a piece one of the piece's cells.
#include "engine/Node.h"
#include "engine/Sprite.h"

class SpriteNumber;

class Cell : public eng::Node {
public:
    static constexpr int CELL_EMPTY = 99;
    static constexpr int CELL_HP = 100;

    static Cell* create();

    bool isFilled() const { return hits > 0; }

    // On the board: the array index (a, b); in a piece: the offset from the anchor cell.
    eng::Vec2 index;
    eng::Sprite* picture = nullptr;        // content picture (child)
    eng::Sprite* highlight = nullptr;      // board: a drop would clear this cell
    eng::Sprite* icePicture = nullptr;     // ice overlay of a frozen cell
    SpriteNumber* hpNumber = nullptr;      // hp blocks: remaining hits
    eng::Sprite* lastMove = nullptr;       // board: two-player last-move marker
    eng::Sprite* grayPicture = nullptr;    // piece: grey cover of a disabled piece
    eng::Sprite* overPicture = nullptr;    // board: end-of-game overlay
    int contentCode = CELL_EMPTY;
    int hits = 0;
    int lineHits = 0;
    bool marked = false;
    bool frozen = false;
    bool usable = true;

protected:
    Cell() = default;
};
