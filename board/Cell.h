#pragma once
// One hexagonal cell: on the board a fixed slot that holds content (a colour,
// an hp block, ice); inside a piece one of the piece's cells.
#include "board/FreeCells.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class SpriteNumber;

// A cell's remaining hits, used like an int. A board cell is tied to its
// board's free-cell bits and sets its bit on every change, so the bits are
// current whoever writes the hits. A copy is a plain number, tied to nothing.
class CellHits {
public:
    CellHits() = default;
    CellHits(const CellHits& o) : value_(o.value_) {}
    CellHits& operator=(const CellHits& o) { return *this = o.value_; }
    CellHits& operator=(int v)
    {
        const bool wasFree = value_ <= 0;
        value_ = v;
        if (board_ && wasFree != (v <= 0)) board_->setFree(a_, b_, v <= 0);
        return *this;
    }
    CellHits& operator+=(int d) { return *this = value_ + d; }
    CellHits& operator-=(int d) { return *this = value_ - d; }
    CellHits& operator++() { return *this = value_ + 1; }
    CellHits& operator--() { return *this = value_ - 1; }
    operator int() const { return value_; }

    // Ties the cell at array index (a, b) to `board` (null unties it).
    void tieTo(FreeCells* board, int a, int b)
    {
        board_ = board;
        a_ = a;
        b_ = b;
        if (board_) board_->setFree(a_, b_, value_ <= 0);
    }

private:
    int value_ = 0;
    FreeCells* board_ = nullptr;
    int a_ = 0, b_ = 0;
};

class Cell : public eng::Node {
public:
    static constexpr int CELL_EMPTY = 99;
    static constexpr int CELL_HP = 100;

    static Cell* create();

    bool isFilled() const { return hits > 0; }
    // Puts the remaining hits, centred, on the content picture (which must be there).
    void showHpNumber();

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
    CellHits hits;
    int lineHits = 0;
    bool marked = false;
    bool frozen = false;
    bool usable = true;

protected:
    Cell() = default;
};
