#pragma once
// The autoplayer: plays whole endless games through the real board scene with
// synthetic touches, the way a player would (down on a tray slot, a few
// moves, release with the lifted piece's anchor over the chosen cell), and
// picks among the legal drops greedily, preferring line clears.
#include <cstdint>
#include <string>

class GameScene;

struct AutoplayOptions {
    int games = 1;
    uint32_t seed = 1;
    bool quiet = false;   // no per-game lines
};

struct AutoplayGame {
    int score = 0;
    int moves = 0;
    int64_t frames = 0;
};

// Plays one game on a fresh board scene; false with a message when the
// player gets stuck (which means a fault in the game, never a rule).
bool autoplayGame(uint32_t seed, AutoplayGame& out, std::string& error);
// Plays `games` games, one line each and a summary; returns the exit status.
int runAutoplay(const AutoplayOptions& options);

// One frame of a headless run, stepped as the shell steps it.
void autoplayStepFrame(int64_t& frames);
// Drags tray piece `slot` from its slot so that its anchor cell lands on array
// position (a, b), and lets go there; false with a message when the lifted
// piece did not get there or the drop was refused.
bool autoplayDrop(GameScene* g, int slot, int a, int b, int64_t& frames, std::string& error);

// The drop the autoplayer would make on this board: tray slot and the array
// cell for the piece's anchor (slot -1 when no piece fits). The two-player
// autoplayer (AutoplayMatch.h) plays with the same choice.
struct AutoplayMove {
    int slot = -1;
    int a = 0, b = 0;
};
AutoplayMove chooseAutoplayMove(const GameScene* g);
