// The board each mode gets from the scene registry: which parts it owns.
#include "app/Scenes.h"
#include "board/BoardFixture.h"
#include "bridge/dispatch/MatchFlow.h"
#include "stage/ItemsAndContinue.h"
#include "stage/StageMissions.h"
#include "stage/StageTutorial.h"
#include "ui/SceneRegistry.h"

namespace {

struct ModeBoards : BoardTest {
    // Level and mode are set before the registry creates the scene, because the parts and the item
    // buttons under test depend on them. One frame is then stepped so that the scene is running
    // when it is fetched.
    GameScene* open(int mode, int level)
    {
        registerScenes();
        PlayerInfo::getInstance()->setLevel(level);
        GameManager::getInstance()->setGameMode(mode);
        eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::BOARD));
        testsupport::stepFrames(1);
        return runningGameScene();
    }
};

// A part counts as present when the board's reference casts to the stage or match class; a null
// cast means the board holds some other implementation. The two stage rows differ only in level:
// the item buttons are missing at level 1 and there at level 3.
TEST_F(ModeBoards, EachModeGetsItsOwn)
{
    const struct { int mode, level; bool missions, tutorial, items, itemButtons, match; } cases[] = {
        {MODE_STAGE, 1, true, true, true, false, false},
        {MODE_STAGE, 3, true, true, true, true, false},
        {MODE_ENDLESS, 1, false, false, true, true, false},
        {MODE_MULTI, 5, false, false, false, false, true},
    };
    for (auto& c : cases) {
        GameScene* g = open(c.mode, c.level);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(dynamic_cast<StageMissions*>(&g->missions()) != nullptr, c.missions) << c.mode;
        EXPECT_EQ(dynamic_cast<StageTutorial*>(&g->tutorial()) != nullptr, c.tutorial) << c.mode;
        auto* items = dynamic_cast<ItemsAndContinue*>(&g->items());
        EXPECT_EQ(items != nullptr, c.items) << c.mode;
        // The items cast is null in the match row, so it is tested before the member is read.
        EXPECT_EQ(items && items->itemPlusNumber, c.itemButtons) << c.mode << " level " << c.level;
        EXPECT_EQ(dynamic_cast<MatchFlow*>(&g->match()) != nullptr, c.match) << c.mode;
        eng::Director::get()->reset();
    }
}

// Only the match part keeps whose turn it is; a board without one is always this side's.
TEST_F(ModeBoards, OnlyTheMatchKeepsTurns)
{
    GameScene* g = open(MODE_MULTI, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isMyTurn());
    g->setTurn(false);
    EXPECT_FALSE(g->isMyTurn());
    eng::Director::get()->reset();

    // The same mode again, but built by the fixture with no parts installed. setTurn(false) then
    // has no effect, which shows that the match part, not the mode number, keeps the turn.
    g = start(MODE_MULTI);
    g->setTurn(false);
    EXPECT_TRUE(g->isMyTurn());
}

} // namespace
