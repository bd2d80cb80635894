// The tray: the random supply, the fit test of a shape, dealing, and the
// tray's reset, disabling and enabling.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "services/SoundManager.h"

namespace {
// Also the delay before the tray can be picked from, so pieces become selectable as they arrive.
constexpr float DEAL_TIME = 0.3f;
constexpr float DEAL_DROP = -150.0f;     // pieces rise into their slots from here
constexpr float DISABLE_DROP = -100.0f;
const char* const SELECTABLE_TIMER = "tray.selectable";

} // namespace

// Hands out the engine's random state as a value, so the supply and the missions can draw from it
// and a snapshot can keep it.
RandomState GameScene::randomState()
{
    return RandomState{eng::Random::state()};
}

// Has to follow each draw made on a copy; otherwise the next draw would repeat the same numbers.
void GameScene::setRandomState(const RandomState& r)
{
    eng::Random::setState(r.state);
}

int GameScene::pickBlockType(int limit)
{
    RandomState r = randomState();
    const int code = supply::pickBlockType(r, limit, score);
    setRandomState(r);
    return code;
}

// A slot without a Block yet stays a default Piece, and the order of the slots is kept.
Tray GameScene::trayPieces() const
{
    Tray t;
    for (size_t k = 0; k < tray.size(); ++k)
        if (tray[k]) t[k] = tray[k]->piece();
    return t;
}

// Deals only on this player's turn. The supply sees the board and the score, so both must be up to
// date before the call.
void GameScene::createDPBlock()
{
    if (!isMyTurn()) return;
    SoundManager::getInstance()->playEffect(SOUND_NEW_BLOCKS);
    RandomState r = randomState();
    const std::array<int, 3> dealt = supply::deal(board_, r, score);
    setRandomState(r);
    const int codes[3] = {dealt[0], dealt[1], dealt[2]};
    createDPBlock(codes);
    if (GameManager::getInstance()->isCorrectMode(MODE_MULTI)) {
        // A last drop of (-1, -1) means there is none to report, so the three codes go alone.
        // Otherwise the drop and the deal travel as one message: slot 1 dropped at (4, 3) sends 1,
        // 4, 3 and then the codes.
        if (lastDrop == eng::Vec2(-1, -1)) {
            sendMultiData(MOVE_DEAL, codes, 3);
        } else {
            const int v[6] = {pickedIndex, int(lastDrop.x), int(lastDrop.y), codes[0], codes[1], codes[2]};
            sendMultiData(MOVE_PLACE_AND_DEAL, v, 6);
        }
    }
}

// Expects three codes. The mission is asked once, so the three pieces are either all frozen or all
// not.
void GameScene::createDPBlock(const int* codes)
{
    const bool frozen = missions().mission().dealsFrozenPieces(board_);
    createDPBlock(Tray{Piece{codes[0], frozen}, Piece{codes[1], frozen}, Piece{codes[2], frozen}});
}

// Fills all three slots; an empty piece, as a resumed tray can hold, clears its slot.
void GameScene::createDPBlock(const Tray& pieces)
{
    traySelectable = false;
    for (size_t k = 0; k < 3; ++k) {
        Block* piece = tray[k];
        if (pieces[k].empty()) piece->clearBlock();
        else piece->createBlock(pieces[k].code, pieces[k].frozen);
        piece->setPosition(piece->home + eng::Vec2(0, DEAL_DROP));
        piece->setScale(trayScale * 0.3f);
        // A movement still running from an earlier reset or disable would pull against the new
        // one.
        piece->stopAllActions();
        piece->runAction(eng::act::together({eng::act::moveTo(DEAL_TIME, piece->home), eng::act::scaleTo(DEAL_TIME, trayScale)}));
    }
    scheduleOnce([this](float dt) { setDPBlockSelectAble(dt); }, DEAL_TIME, SELECTABLE_TIMER);
}

bool GameScene::isNeedMoreDPBlock() const
{
    for (const Block* piece : tray)
        if (piece->isEnabledBlock()) return false;
    return true;
}

// The message goes out before the reset and names the slot that was picked up.
void GameScene::resetPickBlock(bool notify)
{
    if (notify && isMyTurn() && GameManager::getInstance()->isCorrectMode(MODE_MULTI)) sendMultiData(MOVE_RELEASE, &pickedIndex, 1);
    resetPickBlockWithoutMulti();
    dragged = nullptr;
}

// Puts the pieces home at once, without animation and without telling the other player.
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

// Starts no timer, so the tray stays locked until it is enabled or dealt again.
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

void GameScene::setDPBlockSelectAble(float)
{
    traySelectable = !(items().isRemoverMode() || items().isItemPlusMode());
}
