// Stage mode: reading a full side-6 map, building its board scene, and whole
// stages played by the stage autoplayer through the real scene (headless,
// every animation at its real speed in virtual time) on one core.
#include "board_common.h"

#include "app/Scenes.h"
#include "engine/Scene.h"
#include "platform/desktop/autoplay/StageAutoplay.h"
#include "stage/MapFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int STAGE = 7;

// Every one of the 91 cells filled: colours, every fifth an hp block of 3
// hits, every third frozen (the longest file and the most pictures).
MapData fullSideSix()
{
    MapData m;
    m.boardLine = 6;
    m.missionType = 2;
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 11; ++b)
            if (MapData::inHexagon(6, a, b))
                m.cells[size_t(a)][size_t(b)] = (a * 11 + b) % 5 == 0 ? MapCell{Cell::CELL_HP, 3, (a + b) % 3 == 0}
                                                                      : MapCell{(a + b) % 9, 1, (a + b) % 3 == 0};
    return m;
}

// A resource root whose stage-7 map is `map`, searched before the game's.
void useMap(const MapData& map)
{
    boardbench::setUpEngine();
    const std::string root = (std::filesystem::temp_directory_path() / "tess-stage-bench").string() + "/";
    std::filesystem::create_directories(root + "res/map");
    std::ofstream(root + MapFile::resourceName(STAGE), std::ios::binary) << MapFile::write(map);
    eng::Files::get()->setSearchPaths({root, std::string(TESS_SOURCE_DIR) + "/"});
}

void BM_ReadFullSideSixMap(benchmark::State& state)
{
    const std::string bytes = MapFile::write(fullSideSix());
    for (auto _ : state) {
        MapData m;
        benchmark::DoNotOptimize(MapFile::read(bytes, m));
        benchmark::DoNotOptimize(m);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadFullSideSixMap);

// The stage's board scene made as the game makes it: the map read from the
// resources, 91 cells with their content, hp numbers and ice, the shared
// layout and the mission display. Arg 0: an empty side-6 map, for comparison.
void BM_BuildSideSixStage(benchmark::State& state)
{
    MapData m = state.range(0) ? fullSideSix() : MapData{};
    m.boardLine = 6;
    m.missionType = 2;
    useMap(m);
    registerScenes();
    PlayerInfo::getInstance()->setLevel(STAGE);
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    for (auto _ : state) {
        eng::Scene* scene = createBoardScene();
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        eng::Director::get()->reset();   // the scene goes with the director's pool
        eng::AutoreleasePool::drain();
        state.ResumeTiming();
    }
    eng::Files::get()->setSearchPaths({std::string(TESS_SOURCE_DIR) + "/"});
}
BENCHMARK(BM_BuildSideSixStage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One try of each stage in turn, from stage 1 on, as the stage proof plays them.
void BM_StageAutoplay(benchmark::State& state)
{
    boardbench::setUpEngine();
    eng::Files::get()->setSearchPaths({std::string(TESS_SOURCE_DIR) + "/"});
    int stage = 1, won = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        StageGame game;
        std::string error;
        if (!autoplayStage(stage, stageTrySeed(1, stage, 0), game, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        won += game.won;
        moves += game.moves;
        stage = stage % 500 + 1;
    }
    state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves/game"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(double(won), benchmark::Counter::kAvgIterations);
    eng::Director::get()->reset();
}
BENCHMARK(BM_StageAutoplay)->Unit(benchmark::kMillisecond)->MinTime(5.0);

} // namespace

BENCHMARK_MAIN();
