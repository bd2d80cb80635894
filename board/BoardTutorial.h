#pragma once
// The board's tutorial and guide tips, and any fixed first deal. The base
// class deals the first tray at random and never guides. StageTutorial
// (stage/) is the stage mode's.
#include "board/BoardPart.h"

class Cell;

class BoardTutorial : public BoardPart {
public:
    // After the entering transition: the first tray.
    virtual void dealFirstPieces();
    // After every move that placed a piece, before the tray is dealt anew.
    virtual void afterMove() {}
    // Applies the current step.
    virtual void setTutorialStep() {}
    // Puts the guide marker on a cell.
    virtual void setGuideIcon(Cell* cell, int kind) { (void)cell; (void)kind; }
    // Shows a guide tip ("line", "color", ...) over the board for a moment.
    virtual void showGuideTip(const char* tip) { (void)tip; }
    // Pieces placed so far under the tutorial.
    virtual int getTutorialStep() const { return 0; }
    // Whether this game is a tutorial, which is never kept to come back to.
    virtual bool isGuiding() const { return false; }
};
