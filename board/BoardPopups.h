#pragma once
// The popups the board opens: stage start, endless, pause and the result,
// and the record of what a finished game earned. The base class is a board
// without popups (a development board): pausing leaves for the menu, so a
// player is never stuck on a board, and an endless best is kept the moment
// the game ends. InGamePopups (stage/) is every mode's.
#include "board/BoardPart.h"

class BoardPopups : public BoardPart {
public:
    virtual void showStageStartPopup() {}
    virtual void showEndlessPopup() {}
    virtual void showPausePopup();
    // The game has just ended: record what it earned, before its animation,
    // so that leaving during the animation loses nothing.
    virtual void recordResult();
    // The end-of-game animation has played: the result.
    virtual void drawGameoverPopup(float elapsed) { (void)elapsed; }

private:
    bool leavingForMenu = false;   // a pause has asked for the menu
};
