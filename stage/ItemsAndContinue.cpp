#include "stage/ItemsAndContinue.h"

#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

namespace {
constexpr eng::Vec2 SPECIAL_HOME{360, 200};
constexpr eng::Vec2 CONTINUE_HOMES[3] = {{125, 200}, {360, 200}, {595, 200}};
} // namespace

void ItemsAndContinue::drawItems()
{
    GameManager* gm = GameManager::getInstance();
    if (!gm->isCorrectMode(MODE_STAGE) || PlayerInfo::getInstance()->getLevel() >= 3) addItemButtons();
    GameScene& g = board();
    g.addSpecialPiece(itemPlusPiece, SPECIAL_HOME, Block::ITEM_PLUS_CODE);
    g.addSpecialPiece(itemMinusPiece, SPECIAL_HOME, Block::REMOVER_CODE);
    for (size_t i = 0; i < 3; ++i) g.addSpecialPiece(continuePieces[i], CONTINUE_HOMES[i], Block::REMOVER_CODE);
}

void ItemsAndContinue::addItemButtons()
{
    GameScene& g = board();
    PlayerInfo* info = PlayerInfo::getInstance();
    if (Button* minus = g.makeButton("res/ingame/item_minus.webp", TAG_ITEM_MINUS)) {
        minus->setPosition(105, 380);
        g.addChild(minus, 10);
        g.addButton(minus);
    }
    itemMinusNumber = SpriteNumber::create(countText(info->getItemMinus()), 105, 335, 14, 16, 0, "res/ingame/item_num", "webp");
    g.addChild(itemMinusNumber, 10);
    if (Button* plus = g.makeButton("res/ingame/item_plus.webp", TAG_ITEM_PLUS)) {
        plus->setPosition(615, 380);
        g.addChild(plus, 10);
        g.addButton(plus);
    }
    itemPlusNumber = SpriteNumber::create(countText(info->getItemPlus()), 615, 335, 14, 16, 0, "res/ingame/item_num", "webp");
    g.addChild(itemPlusNumber, 10);
    shownItemMinus = info->getItemMinus();
    shownItemPlus = info->getItemPlus();
    g.scheduleUpdate();
    if ((cancelButton = g.makeButton("res/ingame/item_cancel.webp", TAG_ITEM_CANCEL))) {
        cancelButton->setVisible(false);
        g.addChild(cancelButton, 10);
        g.addButton(cancelButton);
    }
}

// A purchase in a popup over the board shows at once.
void ItemsAndContinue::update(float)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    if (itemMinusNumber && shownItemMinus != info->getItemMinus()) {
        shownItemMinus = info->getItemMinus();
        itemMinusNumber->setNum(countText(shownItemMinus));
    }
    if (itemPlusNumber && shownItemPlus != info->getItemPlus()) {
        shownItemPlus = info->getItemPlus();
        itemPlusNumber->setNum(countText(shownItemPlus));
    }
}

// The item pieces come from the middle tray place, continue piece i from place i.
Block* ItemsAndContinue::pieceAt(eng::Vec2 p)
{
    GameScene& g = board();
    const auto touches = [&](int slot) { return g.getTrayArea(slot)->getBoundingBox().contains(p); };
    if (itemPlusMode) return touches(1) ? itemPlusPiece : nullptr;
    if (itemMinusMode) return touches(1) ? itemMinusPiece : nullptr;
    if (!continueMode) return nullptr;
    for (int slot = 0; slot < 3; ++slot)
        if (touches(slot)) return continuePieces[size_t(slot)];
    return nullptr;
}

void ItemsAndContinue::releaseDragged()
{
    GameScene& g = board();
    SoundManager* sound = SoundManager::getInstance();
    if (itemPlusMode) {
        sound->playEffect(SOUND_RETURN);
        g.returnHome(itemPlusPiece);
    } else if (itemMinusMode) {
        if (g.checkRemoveAble()) {
            g.setDropBlockItemMinus();
            g.finishRemoverDrop(false);
        } else {
            sound->playEffect(SOUND_RETURN);
            g.returnHome(itemMinusPiece);
        }
    } else if (!continueMode) {
        sound->playEffect(SOUND_RETURN);
    } else if (g.checkRemoveAble()) {
        g.setDropContinueBlock();
        g.finishRemoverDrop(true);
    } else {
        sound->playEffect(SOUND_RETURN);
        for (Block* piece : continuePieces) g.returnHome(piece);
    }
}
