/*
 * Runs the item and continue pieces as modes that take the place of the tray. Starting a mode
 * disables the tray pieces, shows the mode's own piece and sets its flag; pieceAt then offers that
 * piece to a drag, and releaseDragged and the setDrop methods either place it or send it home.
 * Leaving the mode hides the piece and enables the tray again. drawItems has to run first, since
 * the modes use the pieces it makes. The counts live in PlayerInfo, and the shown copies kept here
 * tell update when a number needs redrawing.
 */
#include "stage/ItemsAndContinue.h"

#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "engine/Action.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"
#include "services/StringUtil.h"
#include "stage/ItemUseAlertPopup.h"
#include "ui/SceneRegistry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr eng::Vec2 SPECIAL_HOME{360, 200};
constexpr eng::Vec2 CONTINUE_HOMES[3] = {{125, 200}, {360, 200}, {595, 200}};
// The cancel button sits by the button of the item that is out.
constexpr eng::Vec2 CANCEL_AT_MINUS{165, 415};
constexpr eng::Vec2 CANCEL_AT_PLUS{675, 415};
constexpr int POPUP_Z = 100;

// A popup goes to the board's popup layer when there is one, otherwise straight onto the board,
// with the same order in both cases.
void addToPopupLayer(GameScene& g, eng::Node* popup)
{
    eng::Node* layer = g.getPopupNode();
    (layer ? layer : &g)->addChild(popup, POPUP_Z);
}
} // namespace

void ItemsAndContinue::drawItems()
{
    GameManager* gm = GameManager::getInstance();
    // The level matters in stage mode alone; the other modes get the buttons at any level. The
    // pieces below are made in either case, because a continue needs its three even where no item
    // is offered.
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
    // One item: its button at (x, 380) and its count under it.
    const auto addItem = [&](const char* picture, TAG_BTN tag, float x, int count) {
        if (Button* button = g.makeButton(picture, tag)) {
            button->setPosition(x, 380);
            g.addChild(button, 10);
            g.addButton(button);
        }
        // The count is made even when the button above it could not be.
        SpriteNumber* number = SpriteNumber::create(countText(count), x, 335, 14, 16, 0, "res/ingame/item_num", "webp");
        g.addChild(number, 10);
        return number;
    };
    itemMinusNumber = addItem("res/ingame/item_minus.webp", TAG_ITEM_MINUS, 105, info->getItemMinus());
    itemPlusNumber = addItem("res/ingame/item_plus.webp", TAG_ITEM_PLUS, 615, info->getItemPlus());
    shownItemMinus = info->getItemMinus();
    shownItemPlus = info->getItemPlus();
    g.scheduleUpdate();
    if ((cancelButton = g.makeButton("res/ingame/item_cancel.webp", TAG_ITEM_CANCEL))) {
        // Hidden until an item mode starts; setItemPlus and setItemMinus give it its position
        // before showing it, so it needs none here.
        cancelButton->setVisible(false);
        g.addChild(cancelButton, 10);
        g.addButton(cancelButton);
    }
}

// A purchase in a popup over the board shows at once.
void ItemsAndContinue::update(float)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    // The null test covers a board without item buttons. The number is redrawn only on a change:
    // with 2 shown and 5 more bought, 2 differs from 7, setNum runs once, and the next call finds
    // them equal.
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
    // The test is against the tray place's box, not the piece's own shape, so a touch beside the
    // piece but inside the place still picks it up.
    const auto touches = [&](int slot) { return g.getTrayArea(slot)->getBoundingBox().contains(p); };
    if (itemPlusMode) return touches(1) ? itemPlusPiece : nullptr;
    if (itemMinusMode) return touches(1) ? itemMinusPiece : nullptr;
    if (!continueMode) return nullptr;
    for (int slot = 0; slot < 3; ++slot)
        if (touches(slot)) return continuePieces[size_t(slot)];
    return nullptr;
}

// Ends a drag according to the mode that is on. Item plus is only sent home here, since its
// placing is setDropBlockItemPlus, which this method does not call. The remover pieces are dropped
// here when checkRemoveAble agrees; otherwise they go home with the return sound.
void ItemsAndContinue::releaseDragged()
{
    GameScene& g = board();
    SoundManager* sound = SoundManager::getInstance();
    if (itemPlusMode) {
        sound->playEffect(SOUND_RETURN);
        g.returnHome(itemPlusPiece);
    } else if (itemMinusMode) {
        if (g.checkRemoveAble()) {
            g.finishRemoverDrop(g.setDropBlockItemMinus(), false);
        } else {
            sound->playEffect(SOUND_RETURN);
            g.returnHome(itemMinusPiece);
        }
    } else if (!continueMode) {
        sound->playEffect(SOUND_RETURN);
    } else if (g.checkRemoveAble()) {
        g.finishRemoverDrop(g.setDropContinueBlock(), true);
    } else {
        sound->playEffect(SOUND_RETURN);
        // All three go home, so there is no need to find out which one was dragged.
        for (Block* piece : continuePieces) g.returnHome(piece);
    }
}

// --- the item buttons ----------------------------------------------------------

void ItemsAndContinue::refuseItem()
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    Adapter::send(MSG_TOAST, StringUtil::getInstance()->getText("NOT_ENOUGH_ITEM"));
    // The toast has gone out by now, so the player gets an answer even when no shop popup can be
    // made.
    if (SBPopup* shop = SceneRegistry::createPopup(PopupId::SHOP_ITEMS)) addToPopupLayer(board(), shop);
}

void ItemsAndContinue::showItemAlert()
{
    if (ItemUseAlertPopup* alert = ItemUseAlertPopup::create()) {
        alert->setTag(ItemUseAlertPopup::TAG);
        addToPopupLayer(board(), alert);
    }
}

void ItemsAndContinue::pressItemMinus()
{
    if (board().isGameOverShown()) return;   // the game is over until a continue
    if (PlayerInfo::getInstance()->getItemMinus() < 1) {
        refuseItem();
        return;
    }
    SoundManager::getInstance()->playEffect(SOUND_ITEM);
    // With no mode on and a filled cell on the board the mode starts. A second press while it is
    // on puts the piece away unspent. An empty board, or another mode being on, brings the alert.
    if (isUseableItemMinus() && !anyModeOn()) setItemMinus();
    else if (itemMinusMode) resetItemMinus();
    else showItemAlert();
}

void ItemsAndContinue::pressItemPlus()
{
    if (board().isGameOverShown()) return;
    if (PlayerInfo::getInstance()->getItemPlus() < 1) {
        refuseItem();
        return;
    }
    SoundManager::getInstance()->playEffect(SOUND_ITEM);
    // Its own mode is tested first, so a second press takes the piece back. Unlike item minus, it
    // starts without asking whether the board has a filled cell.
    if (itemPlusMode) resetItemPlus();
    else if (itemMinusMode || continueMode) showItemAlert();
    else setItemPlus();
}

void ItemsAndContinue::pressItemCancel()
{
    // The cancel button is shown by the two item modes only, so whatever is not item plus is taken
    // as item minus.
    if (itemPlusMode) resetItemPlus();
    else resetItemMinus();
}

bool ItemsAndContinue::isUseableItemMinus() const
{
    return board().state().anyFilled();
}

void ItemsAndContinue::setItemPlus()
{
    // Has to be paired with the setDPBlockEnable in resetItemPlus, or the tray would stay disabled
    // after the mode.
    board().setDPBlockDisable();
    itemPlusPiece->setVisible(true);
    itemPlusMode = true;
    if (cancelButton) {
        cancelButton->setPosition(CANCEL_AT_PLUS);
        cancelButton->setVisible(true);
    }
}

void ItemsAndContinue::setItemMinus()
{
    board().setDPBlockDisable();
    itemMinusPiece->setVisible(true);
    itemMinusMode = true;
    if (cancelButton) {
        cancelButton->setPosition(CANCEL_AT_MINUS);
        cancelButton->setVisible(true);
    }
}

// The piece goes home, hidden, and the board forgets every preview.
void ItemsAndContinue::putAway(Block* piece)
{
    GameScene& g = board();
    g.returnHome(piece);
    piece->setVisible(false);
    // The setDrop methods take their piece from the board's dragged pointer, so a hidden piece
    // must not stay there. Another piece being dragged is left alone.
    if (g.getDragged() == piece) g.setDragged(nullptr);
    g.resetBoardEffect();
}

void ItemsAndContinue::resetItemPlus()
{
    putAway(itemPlusPiece);
    itemPlusMode = false;
    board().setDPBlockEnable();
    if (cancelButton) cancelButton->setVisible(false);
}

void ItemsAndContinue::resetItemMinus()
{
    putAway(itemMinusPiece);
    itemMinusMode = false;
    board().setDPBlockEnable();
    if (cancelButton) cancelButton->setVisible(false);
}

// --- placing the pieces -----------------------------------------------------------

MoveOutcome ItemsAndContinue::setDropBlockItemPlus()
{
    GameScene& g = board();
    Block* piece = g.getDragged();
    // Without the mode, a dragged piece or its first cell, nothing is placed and nothing is spent.
    if (!itemPlusMode || !piece || !piece->cell(0)) return {};
    // Read before resetItemPlus sends the piece home, because the anchor comes from where the
    // piece is held.
    const eng::Vec2 anchor = g.anchorIndexOf(piece);
    const MoveOutcome move = g.placePiece(piece, anchor);
    // A refused placement leaves the mode on and the count as it was, so the player can try
    // another place.
    if (!move.done) return move;
    g.lastDrop = anchor;
    PlayerInfo* info = PlayerInfo::getInstance();
    info->setItemPlus(std::max(info->getItemPlus() - 1, 0));
    // Kept equal to the new count so that update does not draw the same number again.
    shownItemPlus = info->getItemPlus();
    if (itemPlusNumber) itemPlusNumber->setNum(countText(shownItemPlus));
    resetItemPlus();
    // Item plus reports its move and outcome itself; the removers return theirs to releaseDragged,
    // which passes it to finishRemoverDrop.
    g.countMove();
    g.showOutcome(move);
    return move;
}

// Both callers check first that a piece is dragged, and put it away only after this has read its
// anchor.
MoveOutcome ItemsAndContinue::applyRemover()
{
    GameScene& g = board();
    const eng::Vec2 anchor = g.anchorIndexOf(g.getDragged());
    g.lastDrop = anchor;
    return g.setDropRemover(anchor);
}

MoveOutcome ItemsAndContinue::setDropBlockItemMinus()
{
    Block* piece = board().getDragged();
    if (!itemMinusMode || !piece || !piece->cell(0)) return {};
    const MoveOutcome move = applyRemover();
    PlayerInfo* info = PlayerInfo::getInstance();
    // Spent whatever the outcome says, so checkRemoveAble has to be asked beforehand, as
    // releaseDragged does.
    info->setItemMinus(std::max(info->getItemMinus() - 1, 0));
    shownItemMinus = info->getItemMinus();
    if (itemMinusNumber) itemMinusNumber->setNum(countText(shownItemMinus));
    resetItemMinus();
    return move;
}

MoveOutcome ItemsAndContinue::setDropContinueBlock()
{
    Block* piece = board().getDragged();
    if (!continueMode || !piece || !piece->cell(0)) return {};
    const MoveOutcome move = applyRemover();
    putAway(piece);
    // putAway hides each used piece, so visibility is the record of what is left: after the first
    // drop two are still visible and the mode goes on, after the third it ends.
    const bool anyLeft = std::any_of(continuePieces.begin(), continuePieces.end(), [](Block* p) { return p->isVisible(); });
    if (anyLeft) return move;
    continueMode = false;
    board().setDPBlockEnable();
    return move;
}

// --- the continue ------------------------------------------------------------------

void ItemsAndContinue::continueGame()
{
    GameScene& g = board();
    std::vector<eng::Texture*> backwards;
    // Loaded from 8 down to 0 so that the game over pictures play backwards; one that does not
    // load is left out.
    for (int i = 8; i >= 0; --i) {
        char name[48];
        std::snprintf(name, sizeof name, "res/ingame/hexa_gameover%d.webp", i);
        if (eng::Texture* t = eng::Texture::load(name)) backwards.push_back(t);
    }
    for (int a = 0; a < GameScene::BOARD_SIZE; ++a) {
        for (int b = 0; b < GameScene::BOARD_SIZE; ++b) {
            Cell* c = g.cellAt(a, b);
            if (!c || !g.state().at(a, b).filled() || !c->overPicture) continue;
            using namespace eng::act;
            c->overPicture->runAction(sequence({animate(backwards, 0.035f, false), removeSelf()}));
            // The action removes the sprite when it has played, so the cell gives up its pointer
            // now and cannot reach a removed node later.
            c->overPicture = nullptr;
        }
    }
    g.setDPBlockDisable();
    continueMode = true;
    for (Block* piece : continuePieces) {
        g.returnHome(piece);
        piece->setVisible(true);
    }
    // Until this is cleared the item buttons return at once; afterwards they get as far as the
    // mode test, where continueMode brings the alert.
    g.setGameOverShown(false);
}

// Bit i stands for continue piece i: with pieces 0 and 2 left the result is 1 + 4 = 5. Outside the
// mode it is 0.
uint8_t ItemsAndContinue::continuePiecesLeft() const
{
    if (!continueMode) return 0;
    uint8_t left = 0;
    for (size_t i = 0; i < continuePieces.size(); ++i)
        if (continuePieces[i] && continuePieces[i]->isVisible()) left = uint8_t(left | (1u << i));
    return left;
}

// Takes the bits of continuePiecesLeft: 5 shows pieces 0 and 2 and hides piece 1. At least one bit
// should be set, since the mode ends when the last visible piece is placed. Unlike continueGame it
// plays no animation and leaves the game over flag alone.
void ItemsAndContinue::resumeContinue(uint8_t piecesLeft)
{
    GameScene& g = board();
    g.setDPBlockDisable();
    continueMode = true;
    for (size_t i = 0; i < continuePieces.size(); ++i) {
        g.returnHome(continuePieces[i]);
        continuePieces[i]->setVisible((piecesLeft >> i) & 1u);
    }
}
