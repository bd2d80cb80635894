// The "info.dat" reader on any file: PlayerInfo::load() reads the bytes from
// disk, checks the layout and applies the record, or moves a broken file aside.
// It must never crash or read past the end, and a file it accepts must
// re-encode to the same bytes.
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/PlayerInfo.h"
#include "services/SaveFile.h"

#include "fuzz/ScratchDir.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
const std::string& dir = fuzzScratchDir();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    makeFuzzScratchDir(std::filesystem::temp_directory_path(), "tess-fuzz-");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* f = std::fopen((dir + PlayerInfo::FILE_NAME).c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    PlayerInfo::removeInstance();
    PlayerInfo::getInstance()->load();
    // A broken file was moved aside; the next input starts from a clean folder.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(e.path(), ec);

    std::string text;
    if (decodeSaveFile(bytes, text) == SaveFileStatus::Ok) {
        // Accepted: the layout round-trips (extra bytes after the checksum are ignored).
        const std::string again = encodeSaveFile(text);
        if (bytes.compare(0, again.size(), again) != 0) std::abort();
    }
    return 0;
}
