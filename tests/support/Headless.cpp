/*
 * Gives each test its own writable directory and puts the engine's singletons into a known state
 * around it. SetUp() points the file layer at the new directory, pins the clock and resets the
 * director; stepFrames() then moves that clock and the director together; TearDown() resets the
 * director and drains the pool before deleting the directory.
 */
#include "support/Headless.h"

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Ref.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace testsupport {

std::string makeTempDir(const std::string& prefix)
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a name already taken, so success means the directory
        // is new and empty; otherwise another random suffix is tried.
        if (fs::create_directory(p, ec)) return p.string() + "/";
    }
    return (fs::temp_directory_path() / prefix).string() + "/";
}

void removeTree(const std::string& dir)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
}

std::string sourceDir()
{
    if (const char* env = std::getenv("TESS_SOURCE_DIR"); env && *env) return std::string(env) + "/";
    return std::string(TESS_SOURCE_DIR) + "/";
}

void stepFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        eng::Clock::advance(1.0 / 60);
        eng::Director::get()->stepFrame(1.0f / 60);
    }
}

void HeadlessTest::SetUp()
{
    dataDir = makeTempDir();
    eng::Files::get()->setWritablePath(dataDir);
    eng::Files::get()->setSearchPaths({sourceDir()});
    eng::Files::get()->clearMissing();
    eng::Clock::fix(1767268800);   // 2026-01-01 12:00:00 UTC
    eng::Audio::get()->useNullDevice();
    eng::Audio::get()->takeRequests();
    eng::Director::get()->reset();
}

void HeadlessTest::TearDown()
{
    eng::Director::get()->reset();
    eng::AutoreleasePool::drain();
    removeTree(dataDir);
}

} // namespace testsupport
