// The process's random stream: PCG32 (XSH RR), identical on every machine for a seed.
#include "engine/Random.h"

namespace eng {

namespace {
// Advances one process-wide 64-bit state by multiply-and-add and scrambles the previous state into
// each 32-bit result, so seeding, drawing and saving all work on the same sequence.
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t INCREMENT = (54u << 1) | 1u;   // stream 54 of the reference generator

struct Pcg {
    uint64_t state = 0;
    bool locked = false;

    uint32_t step()
    {
        const uint64_t old = state;
        state = old * MULTIPLIER + INCREMENT;
        const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        // The mask turns a left shift of 32 into 0 when rot is 0; shifting a 32-bit value by 32 is
        // undefined.
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }
    void reseed(uint32_t s)
    {
        state = 0;
        step();
        state += s;
        step();
    }
};

Pcg& pcg()
{
    // Starts from seed 1, so a run that never seeds still repeats.
    static Pcg p = [] { Pcg q; q.reseed(1); return q; }();
    return p;
}
} // namespace

void Random::seed(uint32_t s)
{
    if (!pcg().locked) pcg().reseed(s);
}

// Dropping the lowest bit keeps the result non-negative in int32_t.
int32_t Random::next() { return int32_t(pcg().step() >> 1); }

void Random::lockSeed(uint32_t s)
{
    pcg().reseed(s);
    pcg().locked = true;
}

bool Random::isLocked() { return pcg().locked; }

void Random::unlock() { pcg().locked = false; }

uint64_t Random::state() { return pcg().state; }

// Takes effect even while the seed is locked.
void Random::setState(uint64_t s) { pcg().state = s; }

} // namespace eng
