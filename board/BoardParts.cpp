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

// Without a pause popup, pausing takes its "menu" choice.
void BoardPopups::showPausePopup()
{
    if (leavingForMenu) return;
    leavingForMenu = true;
    SceneRegistry::open(SceneId::MAIN, eng::Transition::Fade, 0.4f);
}

void BoardPopups::recordResult()
{
    if (GameManager::getInstance()->isCorrectMode(MODE_ENDLESS)) PlayerInfo::getInstance()->setEndlessBestScore(board().getScore());
}
