#pragma once
// Stage mode's first deals and the tutorial of stage 1: stage 1 guides its
// first moves step by step (tutorialStep counts the pieces placed), stage 2
// starts with a fixed tray, every other stage deals at random. Installed on
// the board in stage mode by app/Scenes.cpp.
//
// The guided steps, the guide markers and the guide tips are still to come;
// until then stage 1 starts with a dealt tray like any stage.
#include "board/BoardTutorial.h"

class StageTutorial : public BoardTutorial {
public:
    void dealFirstPieces() override;
    // In stage 1: one more piece placed, and the next step.
    void afterMove() override;
    void setTutorialStep() override;
    int getTutorialStep() const override { return tutorialStep; }

    int tutorialStep = 0;
};
