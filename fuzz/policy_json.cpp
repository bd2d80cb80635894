// The policy document as the CDN sends it: AgreeManager::json_proc on any
// text, for a player who agreed earlier (a periodic check) and for one who has
// not. It must never crash, and what it stores must keep the game able to
// decide at the next start: an interval of at least a day, and a version
// that is either the agreed one or 0.
#include "consent/AgreeManager.h"
#include "fuzz/ScratchDir.h"
#include "engine/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Settings are written on every input; a memory file system keeps that cheap.
    makeFuzzScratchDir(fuzzMemoryBase(), "tess-fuzz-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::Settings* s = eng::Settings::get();
    for (bool agreedBefore : {true, false}) {
        AgreeManager::closeInstance();
        AgreeManager* m = AgreeManager::getInstance();
        if (agreedBefore) {
            s->setString(AgreeManager::KEY_SAVETIME, "1700000000");
            s->setInt(AgreeManager::KEY_POLICY_VER, 20240101);
            s->setInt(AgreeManager::KEY_CHKDAY, 7);
        } else {
            s->remove(AgreeManager::KEY_SAVETIME);
            s->remove(AgreeManager::KEY_POLICY_VER);
            s->remove(AgreeManager::KEY_CHKDAY);
        }
        m->json_proc(text);
        if (m->getFetchedInterval() < 1) std::abort();
        if (agreedBefore) {
            const int v = s->getInt(AgreeManager::KEY_POLICY_VER);
            if (v != 20240101 && v != 0) std::abort();
            if (s->getInt(AgreeManager::KEY_CHKDAY) < 1) std::abort();
        }
        m->cdn_data_save();
        if (s->getInt(AgreeManager::KEY_CHKDAY) < 1) std::abort();
    }
    return 0;
}
