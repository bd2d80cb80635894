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

const MissionState& BoardMissions::mission() const
{
    static const MissionState none;
    return none;
}

// Without items no special piece is ever out.
MoveOutcome BoardItems::setDropBlockItemPlus() { return {}; }
MoveOutcome BoardItems::setDropBlockItemMinus() { return {}; }
MoveOutcome BoardItems::setDropContinueBlock() { return {}; }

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
