#pragma once
// The process's random generator: one seeded stream, uniform integers.
#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint32_t s);
    // Uniform in 0 .. 2^31 - 1.
    static int32_t next();
    // When set, seed() calls are ignored (reproducible runs with --seed).
    static void lockSeed(uint32_t s);
    static bool isLocked();
    // Lifts the lock (tests).
    static void unlock();
    // The generator's whole state, to carry the stream elsewhere and back (the
    // board's rules draw from a copy; a resumed game restores it).
    static uint64_t state();
    static void setState(uint64_t s);
};

} // namespace eng
