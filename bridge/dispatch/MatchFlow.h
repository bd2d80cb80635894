#pragma once
// The two-player match on the board: whose turn it is, the 15-second turn
// clock, the head-up display, the move events sent to the opponent and the
// replay of theirs from GameManager's queue. Installed on the board in
// two-player mode by app/Scenes.cpp; the board reaches it through BoardMatch.
//
// Only the turn itself is kept so far; the clock, the display, the sending
// and the replay are still to come.
#include "board/BoardMatch.h"

class MatchFlow : public BoardMatch {
public:
    bool isMyTurn() const override { return myTurn; }
    void setTurn(bool mine) override;

    bool myTurn = true;
    // Seconds left in the current turn.
    float turnTime = 0;
};
