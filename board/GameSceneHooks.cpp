// Where the board calls into stages, items, the tutorial, the in-game popups
// and two-player play. Each of those modules fills its calls in; until then a
// call does nothing, or the least an endless game needs.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Director.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

void GameScene::callback_btn(Button*, TAG_BTN tag)
{
    switch (tag) {
    case TAG_PAUSE:
        if (GameManager::getInstance()->isCorrectMode(MODE_MULTI)) {
            showMultiQuitChoice();
        } else {
            SoundManager::getInstance()->playEffect(SOUND_BUTTON);
            showPausePopup();
        }
        break;
    case TAG_ITEM_MINUS: pressItemMinus(); break;
    case TAG_ITEM_PLUS: pressItemPlus(); break;
    case TAG_ITEM_CANCEL: pressItemCancel(); break;
    default: break;
    }
}

// Stage maps: without a map reader a stage is an empty board with no mission.
void GameScene::loadMap(int)
{
    setBoardInfo();
    initBoard();
}

void GameScene::drawMissionMenu()
{
    switch (missionType) {
    case 1: drawScoreMenu(); break;
    case 2: drawLifeMenu(); break;
    case 4: drawIceMenu(); break;
    case 8: drawColorMenu(); break;
    default: break;
    }
}

void GameScene::drawScoreMenu() {}
void GameScene::drawLifeMenu() {}
void GameScene::drawIceMenu() {}
void GameScene::drawColorMenu() {}

// In-game popups.
void GameScene::showStageStartPopup() {}
void GameScene::showEndlessPopup() {}
// Until the pause popup exists, pausing takes its "menu" choice: the game ends
// without a result, so a player is never stuck on a board.
void GameScene::showPausePopup()
{
    if (leavingForMenu) return;
    leavingForMenu = true;
    SceneRegistry::open(SceneId::MAIN, eng::Transition::Fade, 0.4f);
}
// The result popup; until it exists the finished game rests on its board, and
// an endless best is kept the way the endless result will keep it.
void GameScene::drawGameoverPopup(float)
{
    if (GameManager::getInstance()->isCorrectMode(MODE_ENDLESS)) PlayerInfo::getInstance()->setEndlessBestScore(score);
}

// Items and continue.
void GameScene::pressItemMinus() {}
void GameScene::pressItemPlus() {}
void GameScene::pressItemCancel() {}
int GameScene::setDropBlockItemPlus() { return 0; }
void GameScene::setDropBlockItemMinus() {}
void GameScene::setDropContinueBlock() {}

// Tutorial.
// Until the tutorial exists, stage 1 starts with a dealt tray like any stage.
void GameScene::setTutorialStep()
{
    if (tutorialStep == 0 && isNeedMoreDPBlock()) createDPBlock();
}
void GameScene::setGuideIcon(Cell*, int) {}

// Two-player play.
void GameScene::drawMultiMenu() {}
void GameScene::showMultiStartPopup() {}
void GameScene::showMultiQuitChoice() {}
void GameScene::sendMultiData(int, const int*, int) {}
void GameScene::setTurn(bool mine) { myTurn = mine; }
void GameScene::stopMultiUpdate() {}
