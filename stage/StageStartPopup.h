#pragma once
// Announces the stage's mission as a stage starts and closes itself after 2 s;
// on the stages that introduce a rule it then shows that rule's guide tip.
#include "stage/MissionSummary.h"
#include "ui/HexaPopup.h"

class GameScene;

class StageStartPopup : public HexaPopup {
public:
    static constexpr float SHOW_TIME = 2.0f;

    static StageStartPopup* create();
    bool init() override;
    void drawUI() override;
    // Runs once, SHOW_TIME after the popup was made; the back key waits for it.
    void closePopup(float elapsed);
    using HexaPopup::closePopup;

    void setScoreMissionInfo(int goal);
    void setLifeMissionInfo(int total);
    void setIceMissionInfo(int total);
    // `totals`: the nine per-colour goals; only the shown colours are kept.
    void setColorMissionInfo(const int* shown, const int* totals);
    void setGameScene(GameScene* scene) { gameScene = scene; }

    const MissionFigures& figures() const { return mission; }
    std::string currentView() const override;
    // The guide tip a stage opens with, or nullptr.
    static const char* guideTipFor(int level);

private:
    StageStartPopup() = default;
    GameScene* gameScene = nullptr;
    MissionFigures mission;
    bool closing = false;
};
