#pragma once
// The autoplayer: plays whole endless games through the real board scene with
// synthetic touches, the way a player would (down on a tray slot, a few
// moves, release with the lifted piece's anchor over the chosen cell), and
// picks among the legal drops greedily, preferring line clears.
#include <cstdint>
#include <functional>
#include <string>

class GameScene;
class SBPopup;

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

// Endless and stage autoplay append one JSON line to `path` for every kept
// game (after every completed move, just before it goes to the writer), and
// wait until it is on disk before the next move: the board dump and the
// mission (empty path: none). The kill trials compare a resumed game with it:
// what comes back is the last move of the log or the one before.
void setAutoplayMoveLog(const std::string& path);

// Puts the board for the mode GameManager is set to on screen, built through
// the registry as a player gets it; null with a message when none was made.
GameScene* autoplayOpenBoard(std::string& error);
// Plays `mine` until its result is due: steps frames while the board is busy,
// closes popups over it with Back (but for those `goesBySelf` names, when
// given), and drops the piece `pick` chooses whenever the tray is free; false
// with a message when the player gets stuck.
bool autoplayUntilResult(GameScene* mine, const std::function<AutoplayMove(const GameScene*)>& pick,
                         bool (*goesBySelf)(const SBPopup*), int64_t& frames, std::string& error);
