#pragma once
// Stage mode's missions on the board: the stage's map, the mission state and
// its head-up display, the win test, and the spread of ice over the board.
// Installed on the board scene in stage mode (app/Scenes.cpp); the board
// reports broken ice and cleared cells to it and asks it after every move.
//
// The mission itself is a MissionState (board/model/MissionState.h): this
// part loads it, draws it and hands it each move's outcome.
#include "board/BoardMissions.h"

#include <array>

class SpriteNumber;
namespace eng { class Sprite; }

class StageMissions : public BoardMissions {
public:
    StageMissions();
    ~StageMissions() override;

    void loadMap(int stage) override;
    void drawMissionMenu() override;
    void refreshMissionInfo() override;
    bool checkMissionClear() const override;
    void increateIceBlock() override;
    void countMove(const MoveOutcome& move) override;
    const MissionState& mission() const override { return state; }
    void restoreMission(const MissionState& m) override { state = m; }

    // One head-up display per mission type, called by drawMissionMenu; each
    // begins with the stage marker and number at the top left.
    void drawScoreMenu();
    void drawLifeMenu();
    void drawIceMenu();
    void drawColorMenu();

    // The mission, set by loadMap and counted by the moves (the rules' value).
    MissionState state;

    // The display, made by the draw*Menu calls.
    eng::Sprite* scoreGaugeFill = nullptr;
    SpriteNumber* missionNumber = nullptr;
    std::array<SpriteNumber*, 3> colorNumbers{};

private:
    void drawStageMarker();
};
