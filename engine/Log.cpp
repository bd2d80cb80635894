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
    std::string prefix;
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
    else if (!s.quiet) std::fprintf(stderr, "%s%s\n", s.prefix.c_str(), line.c_str());
}

std::string format(const char* fmt, va_list ap)
{
    char small[512];
    va_list again;
    va_copy(again, ap);
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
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
    return text;
}

// Calls `line` for each line of `text`; a trailing newline does not make an empty line.
template <class F>
void eachLine(const std::string& text, F&& line)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            if (start < text.size() || start == 0) line(text.substr(start));
            break;
        }
        line(text.substr(start, nl - start));
        start = nl + 1;
    }
}
} // namespace

void log(const char* fmt, ...)
{
    if (!fmt) return;
    va_list ap;
    va_start(ap, fmt);
    const std::string text = format(fmt, ap);
    va_end(ap);
    eachLine(text, emit);
}

void sayText(std::FILE* to, const std::string& text)
{
    if (!to) return;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    eachLine(text, [&](const std::string& line) { std::fprintf(to, "%s%s\n", s.prefix.c_str(), line.c_str()); });
    std::fflush(to);
}

void say(std::FILE* to, const char* fmt, ...)
{
    if (!fmt) return;
    va_list ap;
    va_start(ap, fmt);
    const std::string text = format(fmt, ap);
    va_end(ap);
    sayText(to, text);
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

void Log::setPrefix(std::string prefix)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().prefix = std::move(prefix);
}

std::string Log::prefix()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().prefix;
}

} // namespace eng
