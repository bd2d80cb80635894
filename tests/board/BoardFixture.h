#pragma once
// A running board scene on test pictures, with helpers that set cells and
// drag tray pieces the way a finger does.
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "board/TestPictures.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "support/Headless.h"
#include "support/Session.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

class BoardTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        eng::Files::get()->setSearchPaths({testpics::sharedRoot(), testsupport::sourceDir()});
        testsupport::resetSession();
        eng::Director::get()->setFrameSize({720, 1280});
    }

    // Starts a board scene and lets its entering finish (the first tray is dealt).
    GameScene* start(int mode = MODE_ENDLESS, int boardLine = 5, BoardParts parts = {})
    {
        GameManager::getInstance()->setGameMode(mode);
        GameManager::getInstance()->setBoardLine(boardLine);
        eng::Director::get()->runWithScene(GameScene::createScene(std::move(parts)));
        testsupport::stepFrames(1);
        GameScene* g = runningGameScene();
        EXPECT_NE(g, nullptr);
        return g;
    }

    // Starts a board with one part of type `Part` installed; `part` is set to it.
    template <class Part>
    GameScene* startWith(Part*& part, int mode = MODE_ENDLESS, int boardLine = 5)
    {
        auto owned = std::make_unique<Part>();
        part = owned.get();
        BoardParts parts;
        parts.install(std::move(owned));
        return start(mode, boardLine, std::move(parts));
    }

    // A board of side `boardLine` without a stage map (the development scene).
    GameScene* startBoard(int boardLine)
    {
        eng::Director::get()->runWithScene(GameScene::createDevelopmentScene(boardLine));
        testsupport::stepFrames(1);
        GameScene* g = runningGameScene();
        EXPECT_NE(g, nullptr);
        return g;
    }

    // Deals fixed codes and waits until the tray can be picked.
    static void deal(GameScene* g, int c0, int c1, int c2)
    {
        const int codes[3] = {c0, c1, c2};
        g->createDPBlock(codes);
        testsupport::stepFrames(20);
    }

    static Cell* fill(GameScene* g, int a, int b, int code = 1, int hits = 1, bool frozen = false)
    {
        g->setCellContent(a, b, code, hits, frozen);
        return g->cellAt(a, b);
    }

    // The rules' view of cell (a, b).
    static const CellState& at(const GameScene* g, int a, int b) { return g->state().at(a, b); }

    // Fills every board cell of the array positions in `cells`.
    static void fillAll(GameScene* g, const std::vector<std::pair<int, int>>& cells, int code = 1)
    {
        for (auto [a, b] : cells) fill(g, a, b, code);
    }

    // Array positions of one board line (kind 0: first index k, 1: second index k, 2: sum k).
    static std::vector<std::pair<int, int>> line(GameScene* g, int kind, int k)
    {
        std::vector<std::pair<int, int>> out;
        const int s = GameScene::BOARD_SIZE;
        for (int a = 0; a < s; ++a)
            for (int b = 0; b < s; ++b)
                if (g->cellAt(a, b) && (kind == 0 ? a == k : kind == 1 ? b == k : a + b == k)) out.emplace_back(a, b);
        return out;
    }

    // Where the finger must end for the lifted piece's anchor cell to sit on (a, b).
    static eng::Vec2 fingerFor(GameScene* g, int slot, int a, int b)
    {
        const Block* piece = g->getTray(slot);
        const eng::Vec2 off = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
        const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(a), float(b)}));
        return g->convertToWorldSpace(target - off - eng::Vec2(0, 200));
    }

    static eng::Vec2 slotPoint(GameScene* g, int slot)
    {
        return g->convertToWorldSpace(g->getTrayArea(slot)->getPosition());
    }

    // Down on the slot, a few moves, and (unless `hold`) up at `to`.
    static void drag(GameScene* g, int slot, eng::Vec2 to, bool hold = false)
    {
        eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
        const eng::Vec2 from = slotPoint(g, slot);
        ev->touchBegan(from);
        testsupport::stepFrames(1);
        for (int i = 1; i <= 3; ++i) {
            ev->touchMoved(from + (to - from) * (float(i) / 3));
            testsupport::stepFrames(1);
        }
        if (hold) return;
        ev->touchEnded(to);
        testsupport::stepFrames(1);
    }

    static void dragTo(GameScene* g, int slot, int a, int b, bool hold = false) { drag(g, slot, fingerFor(g, slot, a, b), hold); }

    static std::vector<int> sounds() { return SoundManager::getInstance()->takePlayedEffects(); }
    static bool played(const std::vector<int>& s, int type) { return std::find(s.begin(), s.end(), type) != s.end(); }
};
