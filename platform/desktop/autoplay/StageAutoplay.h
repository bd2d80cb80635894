#pragma once
// Stage autoplay: plays stages through the real board scene exactly as the
// endless autoplayer does (synthetic touches, no items), with a move choice
// that works towards the stage's mission: the asked-for colours cleared, hp
// blocks hit, ice broken, room kept for the pieces still to come.
#include <cstdint>
#include <string>

struct StageAutoplayOptions {
    int first = 1, last = 1;   // stages to play, inclusive
    int tries = 1;             // games per stage
    uint32_t seed = 1;
    bool quiet = false;        // no per-stage lines
};

struct StageGame {
    bool won = false;
    int moves = 0;
    int score = 0;
    int64_t frames = 0;
};

// Plays `stage` once on a fresh board scene; false with a message when the
// player gets stuck (a fault of the game, never a lost stage).
bool autoplayStage(int stage, uint32_t seed, StageGame& out, std::string& error);
// Seed of try `k` of `stage` in a run with `seed`.
uint32_t stageTrySeed(uint32_t seed, int stage, int k);
// Plays every stage `tries` times: one line per stage ("stage 17: colour, won
// 9/10, mean moves 43.2") and a summary; returns the exit status.
int runStageAutoplay(const StageAutoplayOptions& options);
