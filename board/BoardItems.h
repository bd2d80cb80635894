#pragma once
// The board's items and the continue: the item buttons and counts, the item
// plus, item minus and continue pieces and their modes. The base class is a
// board without items (two-player play): no buttons, no modes, and a piece
// let go where it cannot drop just goes home. ItemsAndContinue (stage/) is
// the stage and endless modes'.
#include "board/BoardPart.h"
#include "engine/Math.h"

#include <cstdint>

class Block;
struct MoveOutcome;

class BoardItems : public BoardPart {
public:
    // Board set-up, after the board pictures: buttons, counts, special pieces.
    virtual void drawItems() {}
    // Every frame once the scene has scheduled its update.
    virtual void update(float dt) { (void)dt; }

    // The board's item buttons (tags 45, 46, 47).
    virtual void pressItemMinus() {}
    virtual void pressItemPlus() {}
    virtual void pressItemCancel() {}

    virtual bool isItemPlusMode() const { return false; }
    virtual bool isItemMinusMode() const { return false; }
    virtual bool isContinueMode() const { return false; }
    // A remover piece (item minus or continue) is out: drops test checkRemoveAble.
    bool isRemoverMode() const { return isItemMinusMode() || isContinueMode(); }

    // The special piece a touch at `p` (board space) picks up, or nullptr.
    virtual Block* pieceAt(eng::Vec2 p) { (void)p; return nullptr; }
    // The dragged piece was let go where it cannot drop as a tray piece: drop
    // a remover, or send the special piece home. Plays the return sound.
    virtual void releaseDragged();

    // Placing the item plus piece.
    virtual MoveOutcome setDropBlockItemPlus();
    // Applying a remover piece where it was dropped.
    virtual MoveOutcome setDropBlockItemMinus();
    virtual MoveOutcome setDropContinueBlock();
    // The result popup's continue, after the price is paid.
    virtual void continueGame() {}
    // The continue pieces still to be placed, one bit per tray place (a kept game).
    virtual uint8_t continuePiecesLeft() const { return 0; }
    // A kept game comes back in the continue with these pieces still out.
    virtual void resumeContinue(uint8_t piecesLeft) { (void)piecesLeft; }
};
