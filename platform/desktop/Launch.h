#pragma once
// The start of a run: the launch handler, or straight into a development
// scene (--scene). Shared by the desktop shell and the web shell.
#include "platform/desktop/Options.h"

// The servers of the consent and promotion modules: the data dir's file, then
// the flags. False, with the file's fault in `error`, when the file is broken
// (the flags still apply).
bool applyConsentHosts(const ShellOptions& o, std::string& error);

// False when the game could not start (or the scene is unknown).
bool launchScene(const ShellOptions& o);
