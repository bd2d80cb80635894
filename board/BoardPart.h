#pragma once
// Base of the board scene's parts: the subsystems a mode adds to the endless
// board (missions, items, the tutorial, in-game popups, the two-player match).
// The scene owns its parts and attaches itself before its set-up runs, so a
// part may reach the board through board() from its first call on.
class GameScene;

class BoardPart {
public:
    virtual ~BoardPart() = default;

protected:
    GameScene& board() const { return *board_; }

private:
    friend class GameScene;
    GameScene* board_ = nullptr;
};
