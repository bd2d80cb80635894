#include "stage/StageTutorial.h"

#include "board/GameScene.h"
#include "services/PlayerInfo.h"

namespace {
bool atStage(int level) { return PlayerInfo::getInstance()->getLevel() == level; }
}

void StageTutorial::dealFirstPieces()
{
    if (atStage(1)) {
        setTutorialStep();
    } else if (atStage(2)) {
        const int fixed[3] = {400, 100, 402};
        board().createDPBlock(fixed);
    } else {
        board().createDPBlock();
    }
}

void StageTutorial::afterMove()
{
    if (!atStage(1)) return;
    ++tutorialStep;
    setTutorialStep();
}

void StageTutorial::setTutorialStep()
{
    if (tutorialStep == 0 && board().isNeedMoreDPBlock()) board().createDPBlock();
}
