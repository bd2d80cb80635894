#pragma once
// The one clock of the game. Every reading of time (epoch seconds, local
// time, time of day, seeds) goes through here, so a fixed start time and a
// fixed frame step make a run reproducible.
#include <cstdint>
#include <ctime>

namespace eng {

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
