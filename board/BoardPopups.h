#pragma once
// The popups the board opens: stage start, endless, pause and the result.
// The base class stands in until they exist: no start popups, pausing leaves
// for the menu (so a player is never stuck on a board), and the result keeps
// an endless best score the way the endless result will. The stage popups
// belong in stage/.
#include "board/BoardPart.h"

class BoardPopups : public BoardPart {
public:
    virtual void showStageStartPopup() {}
    virtual void showEndlessPopup() {}
    virtual void showPausePopup();
    // The end-of-game animation has played: the result.
    virtual void drawGameoverPopup(float elapsed);

private:
    bool leavingForMenu = false;   // a pause has asked for the menu
};
