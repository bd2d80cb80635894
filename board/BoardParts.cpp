// What a board does where no part was installed: the endless board's ways.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

void BoardMissions::loadMap(int)
{
    board().setBoardInfo();
    board().initBoard();
}

void BoardItems::releaseDragged()
{
    SoundManager::getInstance()->playEffect(SOUND_RETURN);
}

void BoardTutorial::dealFirstPieces()
{
    board().createDPBlock();
}

// Until the pause popup exists, pausing takes its "menu" choice: the game ends
// without a result, so a player is never stuck on a board.
void BoardPopups::showPausePopup()
{
    if (leavingForMenu) return;
    leavingForMenu = true;
    SceneRegistry::open(SceneId::MAIN, eng::Transition::Fade, 0.4f);
}

// Until the result popup exists the finished game rests on its board, and an
// endless best is kept the way the endless result will keep it.
void BoardPopups::drawGameoverPopup(float)
{
    if (GameManager::getInstance()->isCorrectMode(MODE_ENDLESS)) PlayerInfo::getInstance()->setEndlessBestScore(board().score);
}
