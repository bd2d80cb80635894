#pragma once
// The board's two-player match: whose turn it is, the turn clock, the
// head-up display, the move events to the opponent and the replay of theirs.
// The base class is a one-player board: always this side's turn, nothing
// sent. MatchFlow (bridge/dispatch/) is the two-player mode's; it sits above
// the screens, so the board knows it only through this class.
#include "board/BoardPart.h"
#include "bridge/MoveEvent.h"

class BoardMatch : public BoardPart {
public:
    virtual bool isMyTurn() const { return true; }
    // Starts a new turn for this side (`mine`) or the opponent.
    virtual void setTurn(bool mine) { (void)mine; }
    // The two-player head-up display, once at set-up.
    virtual void drawMultiMenu() {}
    virtual void showMultiStartPopup() {}
    // The pause button in a match: asks before leaving.
    virtual void showMultiQuitChoice() {}
    // One move event and its values to the opponent.
    virtual void sendMultiData(MoveEventKind kind, const int* values, int count) { (void)kind; (void)values; (void)count; }
    // The per-frame step: the clock and the opponent's queued moves.
    virtual void setMultiInfo(float dt) { (void)dt; }
    // The game has ended: the clock and the replay stop.
    virtual void stopMultiUpdate() {}
};
