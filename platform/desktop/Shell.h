#pragma once
// The desktop game: a real window, or a headless run with fixed 1/60 s steps
// driven by a script, a frame limit or the autoplayer.
#include "platform/desktop/Options.h"

// Starts every line the executable prints (eng::Log::setPrefix); scripts
// that read its output take it off first.
inline constexpr const char* SHELL_PREFIX = "tessarinth: ";

// Runs the game with the parsed options; returns the process exit status.
int runShell(const ShellOptions& options);
// True once SIGINT or SIGTERM asked the run to end (it ends at the next frame
// or game, writing the save on the way out).
bool quitSignalled();
// The user's data directory for the game (created if missing), ending with '/'.
std::string defaultDataDir();
// Resource roots: $TESS_RESOURCE_DIR when set; installed, the prefix's
// share/tessarinth beside the executable's bin/ (only that); else a res/ next to
// the executable, then the source tree.
std::vector<std::string> defaultResourceRoots(const char* argv0);
