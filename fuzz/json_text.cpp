// The one entry point for JSON from outside (save records, settings, host
// files, skeletons, documents): any text is taken or refused, never an abort,
// and what is taken writes back to text that parses again. JsonCpp repairs
// bytes that are not UTF-8 as it writes them, so the value is compared from
// the first written form on: after one pass it must hold still.
#include "engine/Json.h"

#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    if (!eng::parseJson(text, root)) return 0;
    Json::Value once, twice;
    if (!eng::parseJson(Json::StyledWriter().write(root), once)) std::abort();
    if (!eng::parseJson(Json::StyledWriter().write(once), twice)) std::abort();
    if (!(once == twice)) std::abort();
    return 0;
}
