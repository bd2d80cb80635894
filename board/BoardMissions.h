#pragma once
// The board's stage missions: the map a stage starts from, the mission state
// and its display, the win test and the spread of ice. The base class is a
// board without missions (endless play): the board is empty, nothing is
// shown, the game is never won and ice never spreads. StageMissions (stage/)
// is the stage mode's.
#include "board/BoardPart.h"

class Cell;

// What a stage asks for; the values are those of the stage map files.
enum MissionType : int {
    MISSION_NONE = 0,
    MISSION_SCORE = 1,   // reach a score
    MISSION_LIFE = 2,    // break every hp block
    MISSION_ICE = 4,     // break a number of ice covers
    MISSION_COLOR = 8,   // clear given numbers of cells of given colours
};

class BoardMissions : public BoardPart {
public:
    // Builds the board for `stage` (metrics and cells).
    virtual void loadMap(int stage);
    // The mission's head-up display, once at set-up.
    virtual void drawMissionMenu() {}
    // After a move: bring the display up to date.
    virtual void refreshMissionInfo() {}
    // After a move: is the mission done?
    virtual bool checkMissionClear() const { return false; }
    // After a move: ice spreads unless some was broken since the last call.
    virtual void increateIceBlock() {}
    // The line clearing broke the ice on `cell`.
    virtual void onIceBroken(Cell* cell) { (void)cell; }
    // The line clearing emptied a cell that held `contentCode`.
    virtual void onCellCleared(int contentCode) { (void)contentCode; }
    // Whether the next deal is made of frozen pieces.
    virtual bool dealsFrozenPieces() const { return false; }
    // A MissionType.
    virtual int getMissionType() const { return MISSION_NONE; }
};
