// PlayerInfo::load(text) on any text: never crashes, and whatever it takes
// survives its own record: loading the written record gives the same record.
#include "engine/Log.h"
#include "services/PlayerInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlayerInfo::removeInstance();
    PlayerInfo::getInstance()->load(text.c_str());
    const std::string record = PlayerInfo::getInstance()->makeRecordText();

    PlayerInfo::removeInstance();
    PlayerInfo::getInstance()->load(record.c_str());
    if (PlayerInfo::getInstance()->makeRecordText() != record) std::abort();
    return 0;
}
