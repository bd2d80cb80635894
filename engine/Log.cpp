// The platform log: printf-style lines to stderr or to a sink set by tests.
#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define TESS_GLIB_ROUTE 1
#endif

namespace eng {

namespace {
// The mutex guards the sink, the quiet flag and the prefix: each read or change of them below
// happens with it held.
struct LogState {
    std::mutex mutex;   // network threads may log too
    std::function<void(const std::string&)> sink;
    bool quiet = false;
    std::string prefix;
};
LogState& state()
{
    // Allocated once and never deleted, so a thread or a static destructor that logs while the
    // process exits still finds a live mutex and sink.
    static LogState* s = new LogState();
    return *s;
}

void emit(const std::string& line)
{
    LogState& s = state();
    // Held while the sink runs, so sink calls never overlap. The mutex is not recursive: a sink
    // must not call log(), say() or a Log setter, or it would block on its own lock.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) s.sink(line);
    else if (!s.quiet) std::fprintf(stderr, "%s%s\n", s.prefix.c_str(), line.c_str());
}

std::string format(const char* fmt, va_list ap)
{
    char small[512];
    va_list again;
    // The first vsnprintf uses up `ap`, so a second pass needs this copy, made beforehand.
    va_copy(again, ap);
    // vsnprintf returns the full length without the NUL, even when it had to cut the text. 511
    // characters still fit in `small`; 512 take the second pass.
    const int n = std::vsnprintf(small, sizeof small, fmt, ap);
    std::string text;
    if (n < 0) {
        // On a formatting error the raw format string is logged, so the line is not lost.
        text = fmt;
    } else if (size_t(n) < sizeof small) {
        text.assign(small, size_t(n));
    } else {
        // One byte more than the text, because vsnprintf also writes a NUL; the last resize drops
        // it again.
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
    // "a\n" gives one line, "a\n\nb" gives three with an empty one in the middle, and "" still
    // gives one empty line through the start == 0 case.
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
    // emit takes the lock for each line, so lines from other threads may land between those of a
    // multi-line text.
    eachLine(text, emit);
}

void sayText(std::FILE* to, const std::string& text)
{
    if (!to) return;
    LogState& s = state();
    // One lock for the whole text keeps its lines together. Neither the sink nor the quiet flag is
    // consulted here.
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

namespace {
// Atomic because routesGLib() and libraryOpened() read them without the lock that
// installGLibWriter() holds.
std::atomic<bool> glibWanted{false}, glibRouted{false};

#ifdef TESS_GLIB_ROUTE
// GLib's structured log interface, as its headers declare it.
struct GLogField {
    const char* key;
    const void* value;
    long length;   // -1: a NUL-terminated string
};
using GLogWriterFunc = int (*)(int level, const GLogField* fields, size_t n, void* data);
using SetWriter = void (*)(GLogWriterFunc, void*, void (*)(void*));
constexpr int LEVEL_ERROR = 1 << 2, LEVEL_CRITICAL = 1 << 3, LEVEL_WARNING = 1 << 4, LEVEL_MESSAGE = 1 << 5,
              LEVEL_INFO = 1 << 6, LEVEL_DEBUG = 1 << 7;
// Tells GLib the message is dealt with; it is also returned for messages dropped on purpose.
constexpr int WRITER_HANDLED = 1;

std::string fieldText(const GLogField& f)
{
    if (!f.value) return {};
    const char* s = static_cast<const char*>(f.value);
    // With a length given, the value need not end in a NUL, so exactly that many bytes are copied.
    return f.length < 0 ? std::string(s) : std::string(s, size_t(f.length));
}

int glibWriter(int level, const GLogField* fields, size_t n, void*)
{
    // Like GLib's own writer: info and debug only when G_MESSAGES_DEBUG asks.
    if ((level & (LEVEL_INFO | LEVEL_DEBUG)) && !std::getenv("G_MESSAGES_DEBUG")) return WRITER_HANDLED;
    // "GLib" stands in when the message carries no GLIB_DOMAIN field.
    std::string domain = "GLib", message;
    for (size_t i = 0; fields && i < n; ++i) {
        if (!fields[i].key) continue;
        if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = fieldText(fields[i]);
        else if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].value) domain = fieldText(fields[i]);
    }
    // `level` is a bit mask that may hold further flags, so bits are tested from the most severe
    // down instead of comparing the whole value.
    const char* what = (level & LEVEL_ERROR)      ? "error"
                       : (level & LEVEL_CRITICAL) ? "critical"
                       : (level & LEVEL_WARNING)  ? "warning"
                       : (level & LEVEL_MESSAGE)  ? "message"
                       : (level & LEVEL_INFO)     ? "info"
                                                  : "debug";
    // The message goes in as an argument, never as the format, so a percent sign in it stays plain
    // text.
    log("%s %s: %s", domain.c_str(), what, message.c_str());
    return WRITER_HANDLED;
}
#endif

void installGLibWriter()
{
#ifdef TESS_GLIB_ROUTE
    static std::mutex once;
    std::lock_guard<std::mutex> lock(once);
    // Checked again under the lock: two threads may both get here, but GLib accepts a writer only
    // once per process.
    if (glibRouted || !glibWanted) return;
    // Only a GLib already in the process: this never loads it.
    void* glib = dlopen("libglib-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    // glibRouted stays false here, so the next library that opens tries again.
    if (!glib) return;
    // Looked up through the handle, since LateLibrary opens with RTLD_LOCAL and symbols loaded
    // that way are not in the global scope.
    auto set = reinterpret_cast<SetWriter>(dlsym(glib, "g_log_set_writer_func"));
    if (set) {
        set(glibWriter, nullptr, nullptr);
        glibRouted = true;
    }
    dlclose(glib);   // drops only the reference NOLOAD took
#endif
}
} // namespace

void Log::routeGLib()
{
    // Set before the attempt, so that if GLib is not loaded yet, libraryOpened() knows to retry.
    glibWanted = true;
    installGLibWriter();
}

bool Log::routesGLib() { return glibRouted; }

void Log::libraryOpened()
{
    if (glibWanted && !glibRouted) installGLibWriter();
}

void Log::setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().sink = std::move(sink);
}

void Log::resetSink()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    // An empty function makes emit() fall back to stderr, subject to the quiet flag.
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
