// One setter's save: the whole record rendered and framed on the game's
// thread, then written through a temporary file, flushed and renamed over
// "info.dat" by the background writer. Split into its parts so the disk's
// share is visible.
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/PlayerInfo.h"
#include "services/SaveFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        path = std::filesystem::temp_directory_path() / ("tess-bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        eng::Files::get()->setWritablePath(path.string() + "/");
        eng::Log::setQuiet(true);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

void filledPlayer()
{
    PlayerInfo::removeInstance();
    PlayerInfo::getInstance()->load(R"({ "save_ver" : 41, "clearlevel" : 140, "gold" : 12500, "win_count" : 37,
        "endless_best" : 2310, "attendance_day" : 20260101, "bonus_reward_time" : 1767225600,
        "uuid" : "E4E1A2C0-1F3B-11F1-8AB3-43A1EB5F9C1D", "achi_stage_3" : true })");
}
} // namespace

// What the game's thread pays for a change: setGold with a new value builds
// the record and hands it to the background writer (which coalesces them).
static void BM_SetterHandOver(benchmark::State& state)
{
    TempDir dir;
    filledPlayer();
    int gold = 0;
    for (auto _ : state) PlayerInfo::getInstance()->setGold(++gold);
    PlayerInfo::getInstance()->flush();
    PlayerInfo::removeInstance();
}
BENCHMARK(BM_SetterHandOver)->Unit(benchmark::kMicrosecond);

// A change and the wait for its record to be on disk: what going to the
// background or quitting costs right after a change.
static void BM_SetterFlushed(benchmark::State& state)
{
    TempDir dir;
    filledPlayer();
    int gold = 0;
    for (auto _ : state) {
        PlayerInfo::getInstance()->setGold(++gold);
        PlayerInfo::getInstance()->flush();
    }
    PlayerInfo::removeInstance();
}
BENCHMARK(BM_SetterFlushed)->Unit(benchmark::kMicrosecond);

// Only the in-memory part: the styled JSON text and the framing.
static void BM_RecordText(benchmark::State& state)
{
    filledPlayer();
    for (auto _ : state) {
        std::string bytes = encodeSaveFile(PlayerInfo::getInstance()->makeRecordText());
        benchmark::DoNotOptimize(bytes);
    }
    PlayerInfo::removeInstance();
}
BENCHMARK(BM_RecordText)->Unit(benchmark::kMicrosecond);

// Only the disk: the atomic write of a record-sized block.
static void BM_AtomicWrite(benchmark::State& state)
{
    TempDir dir;
    filledPlayer();
    const std::string bytes = encodeSaveFile(PlayerInfo::getInstance()->makeRecordText());
    const std::string path = dir.path.string() + "/info.dat";
    for (auto _ : state) benchmark::DoNotOptimize(eng::Files::writeAtomic(path, bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    PlayerInfo::removeInstance();
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
