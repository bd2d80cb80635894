/*
 * Joins the command-line shell to the desktop host, which lives here from installDesktopHost to
 * shutdownDesktopHost. Installing copies the parsed options into the host's own, starts it and
 * registers the dumps. The hostDeliver functions do not go through that object: they call
 * HostDispatch directly, the same way in which the Android entry points report to the game.
 */
#include "platform/desktop/HostGlue.h"

#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "bridge/dispatch/MatchFlow.h"
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Files.h"
#include "menus/MenuDump.h"
#include "platform/desktop/host/DesktopHost.h"
#include "services/ServiceDumps.h"

#include <memory>

namespace {
std::unique_ptr<DesktopHost> host;
}

void installDesktopHost(const ShellOptions& o)
{
    DesktopHostOptions h;
    h.languageTag = o.lang;
    h.country = o.country;
    // The writable path is read once here, so it has to be set before the host is installed.
    h.dataDir = eng::Files::get()->getWritablePath();
    h.hostLogPath = o.hostLog;
    // Headless runs are automation: pages are logged, never opened in a browser.
    h.openPages = !o.headless;
    h.store = o.store;
    h.signin = o.signin;
    h.reward = o.reward;
    h.match = o.match;
    // An empty name leaves the default of DesktopHostOptions in place; packageId below is treated
    // alike.
    if (!o.name.empty()) h.playerName = o.name;
    // Answers -1 while the current match has no result to report, then 1 for a win and 0 for
    // anything else.
    h.matchOutcome = [] {
        // Only the board of the match in play counts: the last match's board
        // stays up, finished, until the next one replaces it.
        GameScene* g = runningGameScene();
        const MatchFlow* flow = MatchFlow::current();
        // The address comparison ties the board to the current match: a board still showing an
        // earlier match has a different MatchFlow and gives -1.
        if (!g || !flow || flow->isAbandoned() || &g->match() != flow || !g->isGameOverShown()) return -1;
        return GameManager::getInstance()->isWin() ? 1 : 0;
    };
    if (!o.packageId.empty()) h.packageId = o.packageId;
    h.installed = o.installed;
    host = std::make_unique<DesktopHost>(h);
    host->start();
    registerServiceDumps();
    registerMenuDumps();
}

void shutdownDesktopHost()
{
    // The adapter drops its pointer before the host is destroyed; in the other order it would
    // briefly point at a dead object.
    Adapter::setHost(nullptr);
    host.reset();
}

bool desktopHostSet(const std::string& name, const std::string& value, std::string& error)
{
    if (!host) { error = "no host"; return false; }
    return host->hostSet(name, value, &error);
}

void desktopHostRequestMatch()
{
    if (host) host->requestMatchSoon();
}

const DesktopHost* desktopHost() { return host.get(); }

void hostDeliver(int code) { HostDispatch::receive(code); }
void hostDeliverText(int code, const std::string& text) { HostDispatch::receive(code, text.c_str()); }
void hostDeliverBytes(int code, const std::vector<uint8_t>& b)
{
    HostDispatch::receive(code, b.data(), int(b.size()));
}
void hostDeliverGameStart(bool meFirst, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    HostDispatch::gameStart(meFirst, first.data(), int(first.size()), second.data(), int(second.size()));
}

void desktopHostFrame()
{
    // The host schedules its own per-frame work on the engine's scheduler.
}
