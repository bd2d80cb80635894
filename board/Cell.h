#pragma once
// One hexagonal cell's pictures: on the board the drawing of a fixed slot
// whose content the board model holds (GameScene::state()); inside a piece
// one of the piece's cells. No rule reads a Cell.
#include "board/model/Pieces.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class SpriteNumber;

class Cell : public eng::Node {
public:
    static constexpr int CELL_EMPTY = ::CELL_EMPTY;
    static constexpr int CELL_HP = ::CELL_HP;

    static Cell* create();

    // Puts `hits`, centred, on the content picture (which must be there).
    void showHpNumber(int hits);

    // On the board: the array index (a, b); in a piece: the offset from the anchor cell.
    eng::Vec2 index;
    eng::Sprite* picture = nullptr;        // content picture (child)
    eng::Sprite* highlight = nullptr;      // board: a drop would clear this cell
    eng::Sprite* icePicture = nullptr;     // ice overlay of a frozen cell
    SpriteNumber* hpNumber = nullptr;      // hp blocks: remaining hits
    eng::Sprite* lastMove = nullptr;       // board: two-player last-move marker
    eng::Sprite* grayPicture = nullptr;    // piece: grey cover of a disabled piece
    eng::Sprite* overPicture = nullptr;    // board: end-of-game overlay
    // The drag preview has marked this cell as one the piece would fill.
    bool marked = false;

protected:
    Cell() = default;
};
