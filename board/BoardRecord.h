#pragma once
// The board's kept game: what a killed game comes back from. After every
// completed move the game goes to the data directory; a board that opens the
// same game again brings it back. The base class keeps nothing (two-player
// matches, the editor, boards built by hand); SavedGame (stage/) keeps the
// stage and endless games.
#include "board/BoardPart.h"

struct GameRecord;

class BoardRecord : public BoardPart {
public:
    // The board is set up (cells, tray pieces, items): bring back a kept game
    // of this board's mode and stage, if there is one; true when it came back.
    virtual bool resume() { return false; }
    // A move is complete: keep the game as it stands.
    virtual void keep() {}
    // The game ended or was left: nothing to come back to.
    virtual void forget() {}
};
