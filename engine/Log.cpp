// The platform log: printf-style lines to stderr or to a sink set by tests.
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
struct LogState {
    std::mutex mutex;   // network threads may log too
    std::function<void(const std::string&)> sink;
    bool quiet = false;
};
LogState& state()
{
    static LogState* s = new LogState();
    return *s;
}

void emit(const std::string& line)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) s.sink(line);
    else if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
}
} // namespace

void log(const char* fmt, ...)
{
    if (!fmt) return;
    char small[512];
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    va_end(ap);
    std::string text;
    if (n < 0) {
        text = fmt;
    } else if (size_t(n) < sizeof small) {
        text.assign(small, size_t(n));
    } else {
        text.resize(size_t(n) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(size_t(n));
    }
    va_end(again);
    // One call, one or more lines; a trailing newline does not make an empty line.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            if (start < text.size() || start == 0) emit(text.substr(start));
            break;
        }
        emit(text.substr(start, nl - start));
        start = nl + 1;
    }
}

void Log::setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void Log::resetSink()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = nullptr;
}

void Log::setQuiet(bool q)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().quiet = q;
}

} // namespace eng
