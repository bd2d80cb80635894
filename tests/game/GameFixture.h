#pragma once
// Whole games on the board as the game builds it (the registry of app/, with
// every mode's parts), played through real touches; a recording host.
#include "app/Scenes.h"
#include "board/BoardFixture.h"
#include "bridge/Adapter.h"
#include "bridge/RecordingHost.h"
#include "services/StringUtil.h"
#include "stage/GameoverPopup.h"
#include "stage/InGamePopups.h"
#include "stage/ItemsAndContinue.h"
#include "stage/StageMissions.h"
#include "support/Popups.h"
#include "ui/SceneRegistry.h"

#include <string>
#include <vector>

inline int& boardsMade()
{
    static int n = 0;
    return n;
}

inline eng::Scene* countedBoard()
{
    ++boardsMade();
    return createBoardScene();
}

class GameFlow : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        registerScenes();
        SceneRegistry::set(SceneId::BOARD, &countedBoard);
        boardsMade() = 0;
        StringUtil::getInstance()->loadTxt("en");
        Adapter::setHost(&host);
    }
    void TearDown() override
    {
        BoardTest::TearDown();
        Adapter::setHost(nullptr);
    }

    // A board of `mode` as the game makes it; the greeting popup is left open.
    GameScene* play(int mode, int level = 4)
    {
        GameManager::getInstance()->setGameMode(mode);
        PlayerInfo::getInstance()->setLevel(level);
        eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::BOARD));
        testsupport::stepFrames(1);
        return runningGameScene();
    }
    // The same, with the greeting gone and the first tray ready.
    GameScene* playReady(int mode, int level = 4)
    {
        GameScene* g = play(mode, level);
        if (mode == MODE_STAGE) testsupport::stepFrames(150);   // the mission popup closes itself
        else if (mode == MODE_ENDLESS) testsupport::backKey();
        testsupport::stepFrames(20);
        return g;
    }

    static StageMissions* missionsOf(GameScene* g) { return dynamic_cast<StageMissions*>(&g->missions()); }
    static ItemsAndContinue* itemsOf(GameScene* g) { return dynamic_cast<ItemsAndContinue*>(&g->items()); }
    static InGamePopups* popupsOf(GameScene* g) { return dynamic_cast<InGamePopups*>(&g->popups()); }

    static void clearBoard(GameScene* g)
    {
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b) {
                Cell* c = g->cellAt(a, b);
                if (!c) continue;
                if (c->picture) c->removeChild(c->picture);
                if (c->icePicture) c->removeChild(c->icePicture);
                c->picture = c->icePicture = nullptr;
                c->hpNumber = nullptr;
                g->setCellFrozen(a, b, false);
                g->setCellContent(a, b, Cell::CELL_EMPTY, 0);
            }
    }

    // Every cell filled but every third one of each line, so only single cells
    // fit and no line is complete; then a single and two flowers are dealt.
    // Dropping the single on (4, 4) ends the game with a loss.
    void setUpLastMove(GameScene* g)
    {
        clearBoard(g);
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b)
                if (g->cellAt(a, b) && ((a - b) % 3 + 3) % 3 != 0) fill(g, a, b, 1);
        deal(g, 0, 800, 801);
    }
    void loseWithLastMove(GameScene* g)
    {
        setUpLastMove(g);
        dragTo(g, 0, 4, 4);
    }

    // Drags the special piece `piece` from tray place `slot` so that its anchor
    // cell lands on (a, b), as a finger does.
    static void dragSpecial(GameScene* g, int slot, Block* piece, int a, int b)
    {
        const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(a), float(b)}));
        const eng::Vec2 off = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
        drag(g, slot, g->convertToWorldSpace(target - off - eng::Vec2(0, 200)));
    }

    // Taps on the canvas, where popups and the board's buttons live.
    static void tap(eng::Vec2 p) { testsupport::tap(p); }

    std::vector<std::string> sentSince(size_t from) const
    {
        return {host.sent.begin() + long(std::min(from, host.sent.size())), host.sent.end()};
    }

    RecordingHost host;
};
