#pragma once
// The platform log: plain lines, no levels.
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    // Receives every line (without newline). Default: stderr.
    static void setSink(std::function<void(const std::string&)> sink);
    static void resetSink();
    // When quiet, the default sink prints nothing (lines still reach a custom sink).
    static void setQuiet(bool q);
};

} // namespace eng
