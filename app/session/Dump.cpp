/*
 * Keeps a table of named functions and calls them when a dump is wanted, so each section shows the
 * state at that moment and not at registration. It also turns the GameManager's fields into one
 * JSON object.
 */
#include "app/session/Dump.h"

#include "app/session/GameManager.h"

#include <map>

namespace {
// Built on the first call, so a section can be registered even during static initialisation,
// whatever the order of the source files.
std::map<std::string, DumpSection>& sections()
{
    static std::map<std::string, DumpSection> s;
    return s;
}
} // namespace

void registerDumpSection(const std::string& name, DumpSection fn)
{
    sections()[name] = std::move(fn);
}

// The map is walked in name order, whatever the order of registration, and a name holding an empty
// function is left out.
Json::Value collectDumpSections()
{
    Json::Value out(Json::objectValue);
    for (auto& [name, fn] : sections())
        if (fn) out[name] = fn();
    return out;
}

// Reads the fields directly, not through the getters: a version, country or language not fetched
// yet shows as empty, and dumping never asks the platform for it.
Json::Value dumpGameManager()
{
    const GameManager& g = *GameManager::getInstance();
    Json::Value v(Json::objectValue);
    v["gameMode"] = g.gameMode;
    v["boardLine"] = g.boardLine;
    v["signin"] = g.signin;
    v["win"] = g.win;
    v["readyForStart"] = g.readyForStart;
    v["myFirst"] = g.myFirst;
    v["bonusReward"] = g.bonusReward;
    v["adCount"] = g.adCount;
    v["gameFinish"] = g.gameFinish;
    v["facebookBtn"] = g.facebookBtn;
    v["versionName"] = g.versionName;
    v["myNational"] = g.myNational;
    v["enemyNational"] = g.enemyNational;
    v["language"] = g.language;
    v["enemyName"] = g.enemyName;
    v["enemyWinCount"] = g.enemyWinCount;
    v["enemyLoseCount"] = g.enemyLoseCount;
    Json::Value prices(Json::arrayValue);
    for (auto& p : g.prices) prices.append(p);
    v["prices"] = prices;
    // Each queued move becomes an array, its kind first and then its values, oldest move first.
    // The queue itself is left as it was.
    Json::Value queue(Json::arrayValue);
    for (auto& m : g.multiQueue) {
        Json::Value e(Json::arrayValue);
        e.append(m.kind);
        for (int x : m.values) e.append(x);
        queue.append(e);
    }
    v["multiQueue"] = queue;
    return v;
}
