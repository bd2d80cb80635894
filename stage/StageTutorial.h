#pragma once
// Stage mode's first deals and the tutorial of stage 1: stage 1 guides its
// first three moves (one fixed piece at a time, only on the marked cells,
// with pulsing markers), stage 2 starts with a fixed tray, every other stage
// deals at random. Guide tips are shown as GuidePopups. Installed on the
// board in stage mode by app/Scenes.cpp.
#include "board/BoardTutorial.h"

#include <array>
#include <utility>
#include <vector>

class StageTutorial : public BoardTutorial {
public:
    // A guided step: the middle piece dealt and the only cells it may cover.
    struct Step {
        int piece;
        std::vector<std::pair<int, int>> cells;   // array positions
    };
    static const std::array<Step, 3>& steps();

    void dealFirstPieces() override;
    // In stage 1: one more piece placed, and the next step.
    void afterMove() override;
    // Applies the step that tutorialStep names: 0 to 2 deal their piece and
    // mark their cells, 3 frees the board again, later steps do nothing.
    void setTutorialStep() override;
    void setGuideIcon(Cell* cell, int kind) override;
    void showGuideTip(const char* tip) override;
    int getTutorialStep() const override { return tutorialStep; }
    // Stage 1 is the tutorial.
    bool isGuiding() const override;

    int tutorialStep = 0;
};
