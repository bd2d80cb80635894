#pragma once
// The two items and the continue on the board (stage and endless modes): the
// item buttons with their counts (from stage 3 on in stage mode), the item
// plus, item minus and continue pieces, and the three modes in which one of
// them is out instead of the tray. Installed by app/Scenes.cpp; the board's
// buttons and drags reach it through BoardItems.
//
// At most one mode is on at a time. The buttons' presses, the drops and the
// continue itself are still to come; until then no mode is ever switched on.
#include "board/BoardItems.h"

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
    int shownItemPlus = -1, shownItemMinus = -1;
};
