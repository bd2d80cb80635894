// The gift box from its stage on the picker to the popup over a won stage's
// result: paid when the stage is started and cleared in time, not after the
// six hours.
#include "GameFixture.h"

#include "engine/Clock.h"
#include "menus/RewardPopups.h"
#include "menus/StageSelectScene.h"

using testsupport::topPopup;

namespace {
constexpr int GIFT_STAGE = 4;
constexpr long long SIX_HOURS = 21600;
} // namespace

class BonusBox : public GameFlow {
protected:
    // Starts the gift stage with a tap on its tile, as a player does, and
    // waits until its board has slid in and its mission popup has gone.
    GameScene* startFromPicker()
    {
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        eng::Director::get()->runWithScene(SceneRegistry::create(SceneId::STAGE_SELECT));
        testsupport::stepFrames(1);
        tap({110 + 170 * 3, 945});   // stage 4: the open tile of row 0
        EXPECT_EQ(PlayerInfo::getInstance()->getLevel(), GIFT_STAGE);
        testsupport::stepFrames(30 + 150);
        EXPECT_EQ(boardsMade(), 1);
        return runningGameScene();
    }
    // Wins the running stage with one drop; the result follows after 1 s.
    void winStage(GameScene* g)
    {
        ASSERT_NE(g, nullptr);
        clearBoard(g);
        missionsOf(g)->state.type = 1;
        missionsOf(g)->state.scoreGoal = 1;
        deal(g, 0, 0, 0);
        dragTo(g, 0, 4, 4);
        ASSERT_TRUE(g->isGameOverShown());
    }
    static void waitForResult() { testsupport::stepFrames(int(1.0 * 60) + 14); }
};

TEST_F(BonusBox, AGiftStageClearedInTimePaysAHundredGoldOverTheResult)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    info->setClearLevel(GIFT_STAGE - 1);
    info->setBonusRewardStage(GIFT_STAGE);
    info->setBonusRewardTime(eng::Clock::now() + SIX_HOURS);
    GameScene* g = startFromPicker();
    EXPECT_TRUE(GameManager::getInstance()->isBonusReward());

    winStage(g);
    const int settled = info->getGold();   // the stage's own reward is paid as the game ends
    waitForResult();
    BonusRewardPopup* gift = topPopup<BonusRewardPopup>();
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(GameManager::getInstance()->isBonusReward());   // one box per start
    EXPECT_EQ(info->getGold(), settled + BonusRewardPopup::GOLD);   // before the box is tapped
    testsupport::stepFrames(13);
    tap({360, 640});   // the box opens
    EXPECT_FALSE(gift->isBoxClosed());
    testsupport::stepFrames(60);
    tap({360, 490});   // OK
    testsupport::stepFrames(13);
    EXPECT_EQ(topPopup<BonusRewardPopup>(), nullptr);
    EXPECT_EQ(info->getGold(), settled + BonusRewardPopup::GOLD);
}

TEST_F(BonusBox, AfterSixHoursTheStageIsPlainAgain)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    info->setClearLevel(GIFT_STAGE - 1);
    info->setBonusRewardStage(GIFT_STAGE);
    info->setBonusRewardTime(eng::Clock::now() + SIX_HOURS);
    eng::Clock::fix(eng::Clock::now() + SIX_HOURS + 1);
    GameScene* g = startFromPicker();
    EXPECT_FALSE(GameManager::getInstance()->isBonusReward());
    winStage(g);
    const int settled = info->getGold();
    waitForResult();
    EXPECT_EQ(topPopup<BonusRewardPopup>(), nullptr);
    EXPECT_EQ(info->getGold(), settled);
    EXPECT_NE(topPopup<GameoverPopup>(), nullptr);
}

TEST_F(BonusBox, OtherScreensGetTheMenuPopupsThroughTheRegistry)
{
    play(MODE_ENDLESS);
    SBPopup* items = SceneRegistry::createPopup(PopupId::SHOP_ITEMS);
    SBPopup* cash = SceneRegistry::createPopup(PopupId::SHOP_CASH);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(items->currentView(), "items");
    EXPECT_EQ(cash->currentView(), "cash");
    const int gold = PlayerInfo::getInstance()->getGold();
    PlayerInfo::getInstance()->setBonusRewardStage(20);   // a box waits
    SBPopup* gift = SceneRegistry::createPopup(PopupId::BONUS_REWARD);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(PlayerInfo::getInstance()->getGold(), gold + BonusRewardPopup::GOLD);
}
