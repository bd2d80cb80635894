// Whatever another relay sends on a link, the frame reader must never read
// past its input, and every frame it accepts must encode back to itself.
#include "platform/match/RelayLink.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace match;
    size_t at = 0;
    while (at < size) {
        size_t used = 0;
        LinkFrame f;
        const int got = takeLinkFrame(data + at, size - at, used, f);
        if (got <= 0) break;
        if (used == 0 || used > size - at) std::abort();
        std::vector<uint8_t> again;
        appendLinkFrame(again, f);
        if (again.size() != used || std::memcmp(again.data(), data + at, used) != 0) std::abort();
        at += used;
    }
    return 0;
}
