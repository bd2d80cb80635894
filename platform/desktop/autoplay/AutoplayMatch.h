#pragma once
// The two-player autoplayer: plays whole matches through the match service
// that --match names, on the real board scene with real touches and the
// autoplayer's move choice. It waits for the start popup, takes its turns,
// presses the result popup's rematch for the next match, and prints one line
// per match. As the computer opponent (--bot) it takes its turns at a
// person's pace in real time and now and then lets its clock run down.
#include <cstdint>
#include <string>

struct AutoplayMatchOptions {
    int matches = 1;
    uint32_t seed = 1;
    bool bot = false;            // a person's pace; otherwise quick moves
    double speed = 1;            // game seconds per real second (bot: always 1)
    std::string turnLog;         // one JSON line per turn: board, tray, score
    int letClockRunOutAt = 0;    // this side's own turn of the first match on which it lets the clock run out (0: never)
    double waitSeconds = 120;    // for a match to begin, in real seconds
};

int runAutoplayMatch(const AutoplayMatchOptions& options);
