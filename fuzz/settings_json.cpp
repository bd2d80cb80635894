// The key-value settings file ("settings.json" in the data directory), any
// bytes: reading never crashes; a broken file is moved aside and the settings
// start empty; what was read survives a flush and a reload, and from the first
// flush on (which repairs bytes that are not UTF-8) stays unchanged.
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include "fuzz/ScratchDir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
const std::string& dir = fuzzScratchDir();
const char* const KEYS[] = {"AGREE_SAVETIME", "POLICY_VER", "CDN_CHKDAY", "GDPR_COUNTRY", "GDPR_AGREE", "GDPR_CHECK_ON"};
}

static std::string values(eng::Settings* s)
{
    std::string out;
    for (const char* k : KEYS) {
        if (!s->has(k)) continue;
        out += std::string(k) + '=' + s->getString(k) + '\n';
        out += std::to_string(s->getInt(k, -7)) + std::to_string(s->getInt64(k, -7)) + (s->getBool(k, true) ? "t" : "f");
    }
    return out;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    makeFuzzScratchDir(fuzzMemoryBase(), "tess-fuzz-settings-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen((dir + "settings.json").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    eng::Settings* s = eng::Settings::get();
    s->reload();
    const bool anyBefore = !values(s).empty();
    if (!s->flush()) std::abort();
    s->reload();
    const std::string once = values(s);
    if (anyBefore != !once.empty()) std::abort();   // nothing read is lost by writing it
    if (!s->flush()) std::abort();
    s->reload();
    if (values(s) != once) std::abort();
    return 0;
}
