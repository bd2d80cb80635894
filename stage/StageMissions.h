#pragma once
// Stage mode's missions on the board: the stage's map, the mission state and
// its head-up display, the win test, and the spread of ice over the board.
// Installed on the board scene in stage mode (app/Scenes.cpp); the board
// reports broken ice and cleared cells to it and asks it after every move.
//
// Mission types (MissionType): 1 score (reach scoreGoal), 2 life (break every hp block),
// 4 ice (break iceTotal ice covers), 8 colour (clear colorTotal cells of each
// colour shown in colorShown); 0 means no mission.
#include "board/BoardMissions.h"
#include "board/Cell.h"

#include <array>

class SpriteNumber;
namespace eng { class Sprite; }

class StageMissions : public BoardMissions {
public:
    StageMissions();

    void loadMap(int stage) override;
    void drawMissionMenu() override;
    void refreshMissionInfo() override;
    bool checkMissionClear() const override;
    void increateIceBlock() override;
    void onIceBroken(Cell* cell) override;
    void onCellCleared(int contentCode) override;
    // The ice mission deals frozen pieces while the board holds no ice.
    bool dealsFrozenPieces() const override;
    int getMissionType() const override { return missionType; }

    // One head-up display per mission type, called by drawMissionMenu; each
    // begins with the stage marker and number at the top left.
    void drawScoreMenu();
    void drawLifeMenu();
    void drawIceMenu();
    void drawColorMenu();

    // Colours in colorShown (at most three).
    int shownColours() const;
    // Hits left in the board's hp blocks.
    int hpHitsLeft() const;

    // The mission state, set by loadMap and counted down by the moves.
    int missionType = MISSION_NONE;
    int scoreGoal = 0, lifeLeft = 0, lifeTotal = 0, iceLeft = 0, iceTotal = 0;
    std::array<int, 9> colorLeft{}, colorTotal{};
    std::array<int, 3> colorShown{Cell::CELL_EMPTY, Cell::CELL_EMPTY, Cell::CELL_EMPTY};
    // Ice broke since the last spread, so none spreads this move.
    bool iceBroken = false;

    // The display, made by the draw*Menu calls.
    eng::Sprite* scoreGaugeFill = nullptr;
    SpriteNumber* missionNumber = nullptr;
    std::array<SpriteNumber*, 3> colorNumbers{};

private:
    // Gives a board cell the content of a map record, with its pictures.
    static void applyRecord(Cell* cell, int code, int hits, bool frozen);
    void drawStageMarker();
};
