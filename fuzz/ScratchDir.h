#pragma once
// A writable directory of its own for a fuzz target that reads its input from
// a file, made once and removed when the process ends.
#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string& fuzzScratchDir()
{
    static std::string dir;
    return dir;
}

// Memory when the machine has a memory file system: for targets that write on
// every input.
inline std::filesystem::path fuzzMemoryBase()
{
    return std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
}

// Quiet logs, a fresh directory under `base` as the engine's writable path.
inline void makeFuzzScratchDir(const std::filesystem::path& base, const char* prefix)
{
    eng::Log::setQuiet(true);
    std::string tmpl = (base / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    fuzzScratchDir() = tmpl + "/";
    eng::Files::get()->setWritablePath(fuzzScratchDir());
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(fuzzScratchDir(), ec);
    });
}
