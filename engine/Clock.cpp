// The game's one clock: the system's, or a fixed one that moves only when told.
#include "engine/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/time.h>

namespace eng {

namespace {
// While this is false the fixed time is ignored: now() and timeOfDay() then ask the system, and
// advance() does nothing.
bool g_fixed = false;
double g_time = 0;   // epoch seconds of the fixed clock

// Reads exactly n ASCII digits, so a sign or a space fails. After a failure out holds only the
// digits read so far and must not be used.
bool digits(const char* s, int n, int& out)
{
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// The month indexes the table, so the caller must have checked it is 1 to 12. February 2000 gives
// 29 days, February 1900 gives 28.
int daysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace

int64_t Clock::now()
{
    if (g_fixed) return int64_t(std::floor(g_time));
    return int64_t(::time(nullptr));
}

void Clock::timeOfDay(int64_t& sec, int64_t& usec)
{
    if (g_fixed) {
        // Flooring keeps the microseconds non-negative even before the epoch: 10.25 gives 10 s and
        // 250000 us, -0.5 gives -1 s and 500000 us.
        const double whole = std::floor(g_time);
        sec = int64_t(whole);
        usec = std::min<int64_t>(999999, int64_t((g_time - whole) * 1e6));
        return;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    sec = tv.tv_sec;
    usec = tv.tv_usec;
}

std::tm Clock::localTime()
{
    const time_t t = time_t(now());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void Clock::fix(int64_t epochSeconds)
{
    g_fixed = true;
    g_time = double(epochSeconds);
}

void Clock::advance(double seconds)
{
    // A zero, negative or NaN step is ignored, so advance() can't turn the fixed clock back.
    if (g_fixed && seconds > 0) g_time += seconds;
}

void Clock::useSystem() { g_fixed = false; }

bool Clock::isFixed() { return g_fixed; }

bool Clock::parseLocal(const char* text, int64_t& epochSeconds)
{
    // Exactly YYYY-MM-DDTHH:MM:SS.
    if (!text || std::strlen(text) != 19) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
    int y, mo, d, h, mi, s;
    if (!digits(text, 4, y) || !digits(text + 5, 2, mo) || !digits(text + 8, 2, d) || !digits(text + 11, 2, h) ||
        !digits(text + 14, 2, mi) || !digits(text + 17, 2, s))
        return false;
    // The month is tested before the day because daysIn() indexes its table with it.
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > daysIn(y, mo) || h > 23 || mi > 59 || s > 59) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;   // let the zone rules decide
    const time_t t = mktime(&tm);
    // mktime reports failure as -1, but -1 is also a real time, 1969-12-31T23:59:59 in UTC, so
    // that result is kept on that date.
    if (t == time_t(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) return false;
    epochSeconds = int64_t(t);
    return true;
}

} // namespace eng
