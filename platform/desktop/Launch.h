#pragma once
// The start of a run: the launch handler, or straight into a development
// scene (--scene). Shared by the desktop shell and the web shell.
#include "platform/desktop/Options.h"

// False when the game could not start (or the scene is unknown).
bool launchScene(const ShellOptions& o);
