#pragma once
// The platform log: plain lines, no levels.
#include <cstdio>
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// What a program prints to its own streams (results, usage, errors of its
// flags): every line with the log's prefix, like the log's lines on stderr.
void say(std::FILE* to, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The same for ready-made text; a trailing newline makes no empty line.
void sayText(std::FILE* to, const std::string& text);

class Log {
public:
    // Receives every line (without newline). Default: stderr.
    static void setSink(std::function<void(const std::string&)> sink);
    static void resetSink();
    // When quiet, the default sink prints nothing (lines still reach a custom sink).
    static void setQuiet(bool q);
    // Starts every line the default sink and say() print ("" until set; the
    // desktop executable sets its name). Custom sinks get the bare line.
    static void setPrefix(std::string prefix);
    static std::string prefix();

    // GLib, which the text library brings, prints its own warnings straight
    // to stderr ("(tessarinth:123): Pango-WARNING **: ..."). A program that
    // asks for this gets them as lines of this log instead ("Pango warning:
    // ..."), at once when GLib is loaded, else as soon as a late library
    // brings it. GLib takes one writer per process, so only a program's
    // start-up asks, never a library. Found at run time: nothing links GLib.
    static void routeGLib();
    // Whether GLib's messages come here now.
    static bool routesGLib();
    // Called when a late library has opened: GLib may have come with it.
    static void libraryOpened();
};

} // namespace eng
