#pragma once
// A stage board built from map files that a test writes into a resource root
// of its own, searched before the game's maps.
#include "board/BoardFixture.h"
#include "stage/MapFile.h"
#include "stage/StageMissions.h"
#include "stage/StageTutorial.h"

#include <fstream>

class StageTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        mapRoot = testsupport::makeTempDir("tess-maps");
        std::filesystem::create_directories(mapRoot + "res/map");
        eng::Files::get()->setSearchPaths({mapRoot, testpics::sharedRoot(), testsupport::sourceDir()});
    }
    void TearDown() override
    {
        BoardTest::TearDown();
        testsupport::removeTree(mapRoot);
    }

    void writeBytes(int stage, const std::string& bytes) const
    {
        std::ofstream(mapRoot + MapFile::resourceName(stage), std::ios::binary) << bytes;
    }
    void writeMap(int stage, const MapData& m) const { writeBytes(stage, MapFile::write(m)); }

    static MapData map(int line, int type)
    {
        MapData m;
        m.boardLine = line;
        m.missionType = type;
        return m;
    }
    static void put(MapData& m, const std::vector<std::pair<int, int>>& cells, int code, int hits = 1, bool frozen = false)
    {
        for (auto [a, b] : cells) m.cells[size_t(a)][size_t(b)] = MapCell{code, hits, frozen};
    }
    // The positions of a side-`line` board's line (kind 0: first index k, 1: second index k, 2: sum k).
    static std::vector<std::pair<int, int>> lineOf(int line, int kind, int k)
    {
        std::vector<std::pair<int, int>> out;
        for (int a = 0; a < 2 * line - 1; ++a)
            for (int b = 0; b < 2 * line - 1; ++b)
                if (MapData::inHexagon(line, a, b) && (kind == 0 ? a == k : kind == 1 ? b == k : a + b == k))
                    out.emplace_back(a, b);
        return out;
    }
    static std::vector<std::pair<int, int>> without(std::vector<std::pair<int, int>> cells,
                                                    const std::vector<std::pair<int, int>>& gone)
    {
        std::erase_if(cells, [&](auto c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); });
        return cells;
    }

    // Stage `stage` as the game opens it, with the stage parts; `sessionLine` is
    // the board line the session holds before the map is read.
    GameScene* openStage(int stage, int sessionLine = 5)
    {
        PlayerInfo::getInstance()->setLevel(stage);
        BoardParts parts;
        auto m = std::make_unique<StageMissions>();
        auto t = std::make_unique<StageTutorial>();
        missions = m.get();
        tutorial = t.get();
        parts.missions = std::move(m);
        parts.tutorial = std::move(t);
        GameScene* g = start(MODE_STAGE, sessionLine, std::move(parts));
        testsupport::stepFrames(20);   // the first tray arrives
        sounds();
        return g;
    }

    static int frozenCount(GameScene* g)
    {
        int n = 0;
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                n += g->state().at(a, b).frozen;
        return n;
    }

    std::string mapRoot;
    StageMissions* missions = nullptr;
    StageTutorial* tutorial = nullptr;
};
