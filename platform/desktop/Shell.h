#pragma once
// The desktop game: a real window, or a headless run with fixed 1/60 s steps
// driven by a script, a frame limit or the autoplayer.
#include "platform/desktop/Options.h"

// Runs the game with the parsed options; returns the process exit status.
int runShell(const ShellOptions& options);
// The user's data directory for the game (created if missing), ending with '/'.
std::string defaultDataDir();
// Resource roots: next to the executable when installed, else the source tree.
std::vector<std::string> defaultResourceRoots(const char* argv0);
