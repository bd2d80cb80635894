#pragma once
// The board's stage missions: the map a stage starts from, the mission state
// and its display, the win test and the spread of ice. The base class is a
// board without missions (endless play): the board is empty, nothing is
// shown, the game is never won and ice never spreads. StageMissions (stage/)
// is the stage mode's.
#include "board/BoardPart.h"
#include "board/model/MissionState.h"

struct MoveOutcome;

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
    // What a move (a placement's line check or a remover) broke and cleared.
    virtual void countMove(const MoveOutcome& move) { (void)move; }
    // The mission as the rules keep it; without missions, none.
    virtual const MissionState& mission() const;
    // A kept game's mission comes back.
    virtual void restoreMission(const MissionState& m) { (void)m; }
    // A MissionType.
    int getMissionType() const { return mission().type; }
};
