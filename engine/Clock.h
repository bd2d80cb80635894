#pragma once
// The one clock of the game. Every reading of time (epoch seconds, local
// time, time of day, seeds) goes through here, so a fixed start time and a
// fixed frame step make a run reproducible.
#include <cstdint>
#include <ctime>

namespace eng {

// Time slack: timers, actions, transitions and skeleton frames count a
// duration as reached within this many seconds, so that 24 steps of 1/60 s
// end a 0.4 s action on the 24th frame despite float rounding.
inline constexpr float TIME_SLACK = 1e-4f;

class Clock {
public:
    // Seconds since the epoch.
    static int64_t now();
    // Seconds and microseconds since the epoch.
    static void timeOfDay(int64_t& sec, int64_t& usec);
    static std::tm localTime();
    // Fixes the clock at an epoch time (seconds); from then on it moves only
    // through advance() (the headless frame loop advances it by each frame).
    static void fix(int64_t epochSeconds);
    static void advance(double seconds);
    static void useSystem();
    static bool isFixed();
    // Parses "YYYY-MM-DDTHH:MM:SS" as local time; false when malformed.
    static bool parseLocal(const char* text, int64_t& epochSeconds);
};

} // namespace eng
