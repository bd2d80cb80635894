#pragma once
// The shell's side of the desktop host: installing it, and the incoming
// calls that scripts deliver.
#include "platform/desktop/Options.h"

#include <cstdint>
#include <string>
#include <vector>

void installDesktopHost(const ShellOptions& options);
void shutdownDesktopHost();
// With --match: ask for a match now (runs that skip the intro, the autoplayer).
void desktopHostRequestMatch();
class DesktopHost;
const DesktopHost* desktopHost();
bool desktopHostSet(const std::string& name, const std::string& value, std::string& error);
void hostDeliver(int code);
void hostDeliverText(int code, const std::string& text);
void hostDeliverBytes(int code, const std::vector<uint8_t>& bytes);
void hostDeliverGameStart(bool meFirst, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second);
// Per-frame work of the host (delayed answers, toasts).
void desktopHostFrame();
