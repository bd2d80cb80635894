#pragma once
// The two items and the continue on the board (stage and endless modes): the
// item buttons with their counts (from stage 3 on in stage mode), the item
// plus, item minus and continue pieces, and the three modes in which one of
// them is out instead of the tray. Installed by app/Scenes.cpp; the board's
// buttons and drags reach it through BoardItems.
//
// At most one mode is on at a time. An item is spent only when its piece is
// placed, never below a count of 1; the continue is paid for by the result
// popup before continueGame runs.
#include "board/BoardItems.h"
#include "board/model/MoveOutcome.h"

#include <array>

class Button;
class SpriteNumber;

class ItemsAndContinue : public BoardItems {
public:
    void drawItems() override;
    void update(float dt) override;

    bool isItemPlusMode() const override { return itemPlusMode; }
    bool isItemMinusMode() const override { return itemMinusMode; }
    bool isContinueMode() const override { return continueMode; }

    Block* pieceAt(eng::Vec2 p) override;
    void releaseDragged() override;

    void pressItemMinus() override;
    void pressItemPlus() override;
    void pressItemCancel() override;
    void setItemPlus();
    void setItemMinus();
    void resetItemPlus();
    void resetItemMinus();
    // True when some board cell is filled, so the remover has something to take.
    bool isUseableItemMinus() const;

    MoveOutcome setDropBlockItemPlus() override;
    MoveOutcome setDropBlockItemMinus() override;
    MoveOutcome setDropContinueBlock() override;
    void continueGame() override;
    uint8_t continuePiecesLeft() const override;
    void resumeContinue(uint8_t piecesLeft) override;

    bool itemPlusMode = false, itemMinusMode = false, continueMode = false;

    // Made by drawItems: the pieces always, the buttons and counts only where items are offered.
    Block* itemPlusPiece = nullptr;
    Block* itemMinusPiece = nullptr;
    std::array<Block*, 3> continuePieces{};
    Button* cancelButton = nullptr;
    SpriteNumber* itemMinusNumber = nullptr;
    SpriteNumber* itemPlusNumber = nullptr;

private:
    void addItemButtons();
    // An item button pressed with nothing to spend: the toast and the shop.
    void refuseItem();
    void showItemAlert();
    void putAway(Block* piece);
    // Takes one layer off every board cell under the dragged remover piece.
    MoveOutcome applyRemover();
    bool anyModeOn() const { return itemPlusMode || itemMinusMode || continueMode; }
    int shownItemPlus = -1, shownItemMinus = -1;
};
