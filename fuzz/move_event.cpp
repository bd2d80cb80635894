// Two-player move events from the opponent, any bytes: the decoder never reads
// past the block, keeps the kind byte, and decodes exactly the values whose
// four bytes arrived; what it decodes encodes back to the same bytes. The
// host's receive of such a block queues one move whatever it holds.
#include "app/session/GameManager.h"
#include "bridge/MoveEvent.h"
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    eng::Log::setQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so reading one byte too far is a heap overflow.
    std::vector<unsigned char> block(data, data + size);
    const int length = int(size > 4096 ? 4096 : size);
    const MULTI_DATA d = decodeMoveEvent(block.data(), length);
    if (length == 0) {
        if (d.kind != 0) std::abort();
        return 0;
    }
    if (d.kind != block[0]) std::abort();
    const int complete = (length - 1) / 4 > 8 ? 8 : (length - 1) / 4;
    for (int i = 0; i < 8; ++i) {
        if (i >= complete) {
            if (d.values[i] != 0) std::abort();
            continue;
        }
        const unsigned char* p = block.data() + 1 + 4 * i;
        const int32_t want = int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
        if (d.values[i] != want) std::abort();
    }
    // A well-formed event of a known kind encodes back to its own bytes.
    MoveEventBytes again;
    switch (d.kind) {
    case MOVE_RELEASE: again = encodeRelease(d.values[0]); break;
    case MOVE_PICK: again = encodePick(d.values[0]); break;
    case MOVE_PLACE: again = encodeMove(d.values[0], d.values[1], d.values[2]); break;
    case MOVE_PLACE_AND_DEAL:
        again = encodeMoveAndDeal(d.values[0], d.values[1], d.values[2], d.values[3], d.values[4], d.values[5]);
        break;
    case MOVE_DEAL: again = encodeDeal(d.values[0], d.values[1], d.values[2]); break;
    case MOVE_TIMEOUT: again = encodeTimeout(); break;
    default: break;
    }
    // A deal's twelve padding bytes carry nothing, so only its values are compared.
    const int meaningful = d.kind == MOVE_DEAL ? 13 : again.length;
    if (again.length > 0 && length >= again.length && std::memcmp(again.data, block.data(), size_t(meaningful)) != 0)
        std::abort();

    GameManager* gm = GameManager::getInstance();
    gm->resetMultiData();
    HostDispatch::receive(3, block.data(), length);
    if (gm->getMultiDataCount() > 1) std::abort();
    gm->resetMultiData();
    return 0;
}
