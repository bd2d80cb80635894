#pragma once
// Shared set-up of the board benchmarks: the repo's resources, a scratch data
// directory, a running board scene and a way to fill its cells.
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "stage/ItemsAndContinue.h"

#include <filesystem>

namespace boardbench {

inline void setUpEngine()
{
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = (std::filesystem::temp_directory_path() / "tess-board-bench").string() + "/";
    std::filesystem::create_directories(dir);
    eng::Files::get()->setWritablePath(dir);
    eng::Files::get()->setSearchPaths({std::string(TESS_SOURCE_DIR) + "/"});
    eng::Clock::fix(1767268800);
    eng::Audio::get()->useNullDevice();
    eng::Log::setQuiet(true);
    eng::Director::get()->setFrameSize({720, 1280});
}

// A running board scene: endless (side 5, with its items) or the development board of side 6.
inline GameScene* startBoard(int side)
{
    setUpEngine();
    eng::Director* d = eng::Director::get();
    d->reset();
    if (side == 5) {
        GameManager::getInstance()->setGameMode(MODE_ENDLESS);
        // The endless board with its items, but without the start popup over it.
        BoardParts parts;
        parts.items = std::make_unique<ItemsAndContinue>();
        d->runWithScene(GameScene::createScene(std::move(parts)));
    } else {
        d->runWithScene(GameScene::createDevelopmentScene(side));
    }
    for (int i = 0; i < 30; ++i) {
        eng::Clock::advance(1.0 / 60);
        d->stepFrame(1.0f / 60);
    }
    return runningGameScene();
}

inline void fill(GameScene* g, int a, int b, int code, int hits = 1)
{
    g->setCellContent(a, b, code, hits);
}

inline void step()
{
    eng::Clock::advance(1.0 / 60);
    eng::Director::get()->stepFrame(1.0f / 60);
}

} // namespace boardbench
