// The tray: the random supply, the fit test of a shape, dealing, and the
// tray's reset, disabling and enabling.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "services/SoundManager.h"

namespace {
// The timer that reopens selection uses this same duration as the move and scale actions, so
// pieces become selectable when they reach their slots.
constexpr float DEAL_TIME = 0.3f;
constexpr float DEAL_DROP = -150.0f;     // pieces rise into their slots from here
constexpr float DISABLE_DROP = -100.0f;
const char* const SELECTABLE_TIMER = "tray.selectable";

int randomBelow(int modulo)
{
    return eng::Random::next() % modulo;
}
} // namespace

// Draws a piece code at random. `limit` is a soft budget: below 2 it forces the single cell 0,
// below 7 it rules out the seven-cell 100, and the other shapes are not compared with it.
int GameScene::pickBlockType(int limit)
{
    if (limit < 2) return 0;
    const int r = randomBelow(100);
    if (r < 7) return 0;
    // r is already at least 7 here, so a bound of 7 excludes code 100, while 12, 17 and 22 give it
    // 5, 10 and 15 chances in 100 as the score grows.
    const int flowerBelow = limit < 7 ? 7 : score > 9999 ? 22 : score > 4999 ? 17 : 12;
    if (r < flowerBelow) return 100;
    const int d = randomBelow(7);
    switch (d) {
    case 0: return 200;
    case 1: return 300 + randomBelow(4);
    case 5: return 700 + randomBelow(6);
    default: return (d + 2) * 100 + randomBelow(3);
    }
}

// Must stay in step with the codes pickBlockType can return, since createDPBlock charges these
// counts against its budget. Code 0 and any unlisted code count as one cell.
int GameScene::getBlockCellCount(int code)
{
    if (code == 100) return 7;
    if (code == 200 || (code >= 300 && code <= 303) || (code >= 500 && code <= 502)) return 4;
    if ((code >= 400 && code <= 402) || (code >= 700 && code <= 705)) return 3;
    if (code >= 600 && code <= 602) return 2;
    if (code >= 800 && code <= 802) return 5;
    return 1;
}

bool GameScene::isPickAble(int code) const
{
    return fitsAnywhere(Block::fitShapeOf(code));
}

// Draws three codes, redrawing the whole set until at least one fits the board, then shows them
// and, in a two-player game, sends them.
void GameScene::createDPBlock()
{
    if (!isMyTurn()) return;
    SoundManager::getInstance()->playEffect(SOUND_NEW_BLOCKS);
    // The budget shrinks with each draw. With 11, a first piece of 7 cells leaves 11 - 7 + 1 = 5,
    // so no second 100; a second of 5 cells leaves 11 - 7 - 5 + 2 = 1, which forces a single cell.
    const int limit = score < 5001 ? 11 : score < 10000 ? 18 : 28;
    int codes[3] = {0, 0, 0};
    // Without one empty cell nothing can ever fit; deal single cells rather than loop.
    if (isPickAble(0)) {
        do {
            codes[0] = pickBlockType(limit);
            const int c1 = getBlockCellCount(codes[0]);
            codes[1] = pickBlockType(limit - c1 + 1);
            const int c2 = getBlockCellCount(codes[1]);
            codes[2] = pickBlockType(limit - c1 - c2 + 2);
        } while (!isPickAble(codes[0]) && !isPickAble(codes[1]) && !isPickAble(codes[2]));
    }
    createDPBlock(codes);
    if (GameManager::getInstance()->isCorrectMode(MODE_MULTI)) {
        // A lastDrop of (-1, -1) means there is no placement to report. Otherwise placement and
        // deal travel in one message, in the slot, column, row, types order listed for
        // MOVE_PLACE_AND_DEAL.
        if (lastDrop == eng::Vec2(-1, -1)) {
            sendMultiData(MOVE_DEAL, codes, 3);
        } else {
            const int v[6] = {pickedIndex, int(lastDrop.x), int(lastDrop.y), codes[0], codes[1], codes[2]};
            sendMultiData(MOVE_PLACE_AND_DEAL, v, 6);
        }
    }
}

bool GameScene::anyFrozenCell() const
{
    for (int a = 0; a < BOARD_SIZE; ++a)
        for (int b = 0; b < BOARD_SIZE; ++b)
            if (cells[a][b] && cells[a][b]->frozen) return true;
    return false;
}

void GameScene::createDPBlock(const int* codes)
{
    // Closed until the timer below fires, so a piece still rising is not selectable.
    traySelectable = false;
    const bool frozen = missions_->dealsFrozenPieces();
    for (size_t k = 0; k < 3; ++k) {
        Block* piece = tray[k];
        piece->createBlock(codes[k], frozen);
        piece->setPosition(piece->home + eng::Vec2(0, DEAL_DROP));
        piece->setScale(trayScale * 0.3f);
        // Actions left from an earlier deal or disable are stopped first, or they would compete
        // with the new move and scale.
        piece->stopAllActions();
        piece->runAction(eng::act::together({eng::act::moveTo(DEAL_TIME, piece->home), eng::act::scaleTo(DEAL_TIME, trayScale)}));
    }
    scheduleOnce([this](float dt) { setDPBlockSelectAble(dt); }, DEAL_TIME, SELECTABLE_TIMER);
}

// True once no slot holds an enabled piece; a single enabled one is enough to hold back the deal.
bool GameScene::isNeedMoreDPBlock() const
{
    for (const Block* piece : tray)
        if (piece->isEnabledBlock()) return false;
    return true;
}

void GameScene::resetPickBlock(bool notify)
{
    // pickedIndex is passed by address as a one-value array.
    if (notify && isMyTurn() && GameManager::getInstance()->isCorrectMode(MODE_MULTI)) sendMultiData(MOVE_RELEASE, &pickedIndex, 1);
    resetPickBlockWithoutMulti();
    dragged = nullptr;
}

// Puts the pieces back at once, without animation and without telling the opponent. Actions stop
// before position and scale are set, since a running one would overwrite them.
void GameScene::resetPickBlockWithoutMulti()
{
    resetBoardEffect();
    for (Block* piece : tray) {
        piece->stopAllActions();
        piece->resetShadow();
        piece->setPosition(piece->home);
        piece->setScale(trayScale);
    }
    dragged = nullptr;
}

void GameScene::setDPBlockDisable()
{
    traySelectable = false;
    for (Block* piece : tray) {
        piece->stopAllActions();
        piece->runAction(eng::act::together({eng::act::moveTo(DEAL_TIME, piece->home + eng::Vec2(0, DISABLE_DROP)),
                                             eng::act::scaleTo(DEAL_TIME, trayScale * 0.3f)}));
        piece->setDisableAnimation();
    }
}

void GameScene::setDPBlockEnable()
{
    for (Block* piece : tray) {
        piece->stopAllActions();
        piece->runAction(eng::act::together({eng::act::moveTo(DEAL_TIME, piece->home), eng::act::scaleTo(DEAL_TIME, trayScale)}));
        piece->setEnableAnimation();
    }
    scheduleOnce([this](float dt) { setDPBlockSelectAble(dt); }, DEAL_TIME, SELECTABLE_TIMER);
}

// The item modes are read when the timer fires, not when it is set, so a mode entered during the
// animation still keeps the tray closed.
void GameScene::setDPBlockSelectAble(float)
{
    traySelectable = !(items_->isRemoverMode() || items_->isItemPlusMode());
}
