// GLib's messages (warnings of the text library and the rest of its family)
// reach the game's log as its own lines, once GLib is in the process, however
// late it comes.
#include "engine/LateLibrary.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int LEVEL_CRITICAL = 1 << 3, LEVEL_WARNING = 1 << 4, LEVEL_DEBUG = 1 << 7;

TEST(GLibLog, WarningsOfALateGLibBecomeLogLines)
{
    // Each test runs in a process of its own: GLib is not here until the
    // text library brings it, as in the game.
    const bool early = dlopen("libglib-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
    eng::Log::routeGLib();
    EXPECT_EQ(eng::Log::routesGLib(), early);

    eng::LateLibrary pango("pango", {"libpangocairo-1.0.so.0", "libpangocairo-1.0.so"});
    if (!pango.complete()) GTEST_SKIP() << pango.why();
    EXPECT_TRUE(eng::Log::routesGLib());
    eng::Log::routeGLib();   // asking again changes nothing (GLib takes one writer)
    EXPECT_TRUE(eng::Log::routesGLib());

    void* glib = dlopen("libglib-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(glib, nullptr);
    using GLog = void (*)(const char*, int, const char*, ...);
    auto gLog = reinterpret_cast<GLog>(dlsym(glib, "g_log"));
    ASSERT_NE(gLog, nullptr);

    std::vector<std::string> lines;
    eng::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    unsetenv("G_MESSAGES_DEBUG");
    gLog("Pango", LEVEL_WARNING, "failed to choose a font for %s", "th");
    gLog("GLib-GObject", LEVEL_CRITICAL, "two\nlines");
    gLog(nullptr, LEVEL_WARNING, "no domain");
    gLog("Pango", LEVEL_DEBUG, "debug chatter is dropped, as GLib drops it");
    setenv("G_MESSAGES_DEBUG", "all", 1);
    gLog("Pango", LEVEL_DEBUG, "unless asked for");
    unsetenv("G_MESSAGES_DEBUG");
    eng::Log::resetSink();
    dlclose(glib);

    EXPECT_EQ(lines, (std::vector<std::string>{"Pango warning: failed to choose a font for th",
                                               "GLib-GObject critical: two", "lines", "GLib warning: no domain",
                                               "Pango debug: unless asked for"}));
}

} // namespace
