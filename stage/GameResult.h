#pragma once
// What a finished game earned, recorded the moment it ends: the cleared
// stage and its gold, the bonus gift's schedule, the endless best and its
// gold, the two-player counts and the win's gold. The result popup shows it
// a second later; a player who leaves in between keeps all of it.
#include <json/json.h>

struct GameResult {
    int mode = 0;              // 1 stage, 2 endless, 4 two-player
    bool won = false;
    int level = 0;             // the stage played
    int score = 0;
    int gold = 0;              // paid by this game
    bool goToStageSelect = false;   // a bonus gift stage was just scheduled
    int bestBefore = 0;        // the endless best before this game

    // The gold a game pays, by the rules of each mode.
    static int stageGold(int moveCount) { return int(moveCount * 0.5); }
    static int endlessGold(int score) { return score >= 35 ? score / 35 : 0; }
    static constexpr int MULTI_WIN_GOLD = 30;

    Json::Value toJson() const;
};

// Records the game once; `now` is the clock in seconds.
GameResult settleGame(int mode, bool won, int level, int score, int moveCount, long long now);

// The dump's "result" section: the last game this run settled (null before
// the first), with the gold, item counts and records as they stand now.
Json::Value dumpLastResult();
