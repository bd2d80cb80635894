#pragma once
// The board's popups in every mode: the stage start or endless greeting after
// the board has come in, the pause popup, and at the end of a game the record
// of what it earned (at once) and the result popup (after the end animation).
// Installed by app/Scenes.cpp.
#include "board/BoardPopups.h"
#include "stage/GameResult.h"
#include "stage/MissionSummary.h"

class InGamePopups : public BoardPopups {
public:
    InGamePopups();
    void showStageStartPopup() override;
    void showEndlessPopup() override;
    void showPausePopup() override;
    void recordResult() override;
    void drawGameoverPopup(float elapsed) override;

    // What the game that ended recorded; `settled` false before the end.
    const GameResult& lastResult() const { return result; }
    bool hasResult() const { return settled; }
    // The stage's mission as the missions part holds it now.
    MissionFigures currentMission() const;

private:
    void addPopup(eng::Node* popup);
    GameResult result;
    bool settled = false;
};
