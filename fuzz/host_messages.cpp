// The host's incoming calls with any code, text and bytes: the remote save
// copy, rewards, prices, purchases, the opponent's name and moves, and the
// start of a match. None may crash, and the record held afterwards must still
// survive its own save text.
#include "app/session/GameManager.h"
#include "bridge/dispatch/HostDispatch.h"
#include "fuzz/ScratchDir.h"
#include "services/PlayerInfo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The remote copy is saved: keep its writes in a scratch folder.
    makeFuzzScratchDir(fuzzMemoryBase(), "tess-fuzz-host-");
    std::atexit([] { PlayerInfo::removeInstance(); });   // runs before the folder goes
    return 0;
}

// Input: one byte picking the entry point, one byte of code, the rest as the argument.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const int entry = data[0] % 5;
    const int code = int(int8_t(data[1]));   // the codes the game knows and some it does not, negatives too
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const unsigned char* bytes = data + 2;
    const int length = int(size - 2);
    GameManager* gm = GameManager::getInstance();
    switch (entry) {
    case 0: HostDispatch::receive(code); break;
    case 1: HostDispatch::receive(code, int(size)); break;
    case 2: HostDispatch::receive(code, rest.c_str()); break;
    case 3: HostDispatch::receive(code, bytes, length); break;
    case 4: {
        const int split = length ? int(data[1]) % (length + 1) : 0;
        HostDispatch::gameStart(data[1] & 1, bytes, split, bytes + split, length - split);
        break;
    }
    }
    for (int i = 0; i < 6; ++i)
        if (!gm->getPrices(i)) std::abort();
    gm->resetMultiData();

    PlayerInfo* p = PlayerInfo::getInstance();
    const std::string record = p->makeRecordText();
    PlayerInfo::removeInstance();   // writes what a remote copy left
    PlayerInfo::getInstance()->load(record.c_str());
    if (PlayerInfo::getInstance()->makeRecordText() != record) std::abort();
    return 0;
}
