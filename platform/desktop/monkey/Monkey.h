#pragma once
// The monkey: a soak test that plays the game headless with random touches,
// drags, cancels and back keys, weighted towards the buttons on screen and
// the tray, and reports crashes, sanitizer findings, hangs (one call into the
// game that takes over a second of real time) and memory that keeps growing.
//
// `tessarinth --monkey N --seed S` starts the game once from every start the
// shell knows (the normal launch and every --scene), each in a child process
// with a fresh data directory, and sends N events to each. With --scene only
// that start runs. Every report line of a failing start names the command
// that repeats it, event for event.
#include "platform/desktop/Options.h"

#include <functional>
#include <string>
#include <vector>

// The --scene arguments the monkey starts from ("launch" is the normal start).
std::vector<std::vector<std::string>> monkeyStarts();

// Runs the starts in child processes (each calls `runOne` with its --scene
// set) and prints one line per start and a summary; the exit status is 0
// only when every start ran all its events cleanly.
int runMonkeyOverStarts(const ShellOptions& options, const std::function<int(const ShellOptions&)>& runOne);

// The event loop inside a started game. `relaunch` starts the game again from
// the same start after it asked to end (the quit choice), as a player would
// open it again. Returns the exit status (1 when something was found).
int runMonkey(const ShellOptions& options, const std::function<bool()>& relaunch);
