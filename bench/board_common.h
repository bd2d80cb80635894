#pragma once
// Shared set-up of the board benchmarks: the repo's resources, a scratch data
// directory, a running board scene and a way to fill its cells.
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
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

// A board of `side` with every cell filled and the tray dealt, settled.
inline GameScene* fullBoard(int side)
{
    GameScene* g = startBoard(side);
    const int n = GameScene::BOARD_SIZE;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) fill(g, a, b, (a + 2 * b) % 9);
    const int codes[3] = {100, 802, 303};
    g->createDPBlock(codes);
    for (int i = 0; i < 30; ++i) step();
    return g;
}

// The frame a player sees most: a full board of `side` with one row open and
// a straight five held over it, its shadows on the hole and the lines it
// would complete shrunk and highlighted (three lines through each of its
// cells). Null when the piece does not fit there; endDrag lets it go.
// `finger`, when given, gets where the finger is (world points).
inline GameScene* fullBoardDrag(int side, eng::Vec2* finger = nullptr)
{
    GameScene* g = startBoard(side);
    const int codes[3] = {800, 802, 100};
    g->createDPBlock(codes);
    for (int i = 0; i < 30; ++i) step();
    // The piece's cells land on (side - 3 .. side + 1, side - 1) when its anchor sits on the centre.
    const int n = GameScene::BOARD_SIZE;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (!(b == side - 1 && a >= side - 3 && a <= side + 1)) fill(g, a, b, (a + 2 * b) % 9);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    const Block* piece = g->getTray(0);
    const eng::Vec2 target = GameScene::index2pos({0, 0, 0});
    const eng::Vec2 at = g->convertToWorldSpace(target - piece->cell(0)->getPosition() - eng::Vec2(0, 200));
    ev->touchBegan(g->convertToWorldSpace(piece->home));
    ev->touchMoved(at);
    if (finger) *finger = at;
    if (!g->getDragged() || !g->getDragged()->shadow(0)->isVisible()) return nullptr;
    return g;
}

inline void endDrag()
{
    eng::Director::get()->getEventDispatcher()->touchCancelled();
}

} // namespace boardbench
