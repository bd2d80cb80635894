// The stage picker through a finger: the press threshold, the fling's glide,
// both springs, the 32 renumbered tiles, and which taps start a stage.
#include "menus/MenusFixture.h"
#include "menus/StageSelectScene.h"
#include "menus/StageSelectUI.h"

#include <cmath>

class StageSelectTest : public MenusTest {
protected:
    StageSelectScene* open(int clearLevel)
    {
        if (clearLevel > 0) player().setClearLevel(clearLevel);
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        run(StageSelectScene::createScene());
        StageSelectScene* s = find<StageSelectScene>();
        EXPECT_NE(s, nullptr);
        effects();
        return s;
    }
    // How far the list has moved: whole rows through the top row plus the offset.
    static float position(const StageSelectScene* s) { return float(s->getTopRow()) * 160 + s->getOffset(); }
    // The centre of tile (c, r) on screen now.
    static eng::Vec2 tileAt(const StageSelectScene* s, int c, int r)
    {
        return {110 + 170.0f * float(c), 945 - 160.0f * float(r) + s->getOffset()};
    }
    static int stageOn(const StageSelectScene* s, int c, int r) { return s->getTile(c, r)->getStageNum(); }
    static bool leaving() { return eng::Director::get()->hasPendingScene(); }
};

TEST_F(StageSelectTest, StartsAtTheClearedLevelsRow)
{
    struct Case { int clear; int topRow; float offset; int firstStage; };
    const Case cases[] = {
        {0, 0, 0, 1}, {9, 2, 0, 9}, {471, 117, 0, 469}, {472, 117, 160, 469}, {480, 117, 280, 469}, {500, 117, 280, 469},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        PlayerInfo::removeInstance();
        eng::Director::get()->reset();
        StageSelectScene* s = open(c.clear);
        EXPECT_EQ(s->getTopRow(), c.topRow);
        EXPECT_FLOAT_EQ(s->getOffset(), c.offset);
        EXPECT_EQ(stageOn(s, 0, 0), c.firstStage);
        EXPECT_EQ(stageOn(s, 3, 7), c.firstStage + 31);
    }
    // Clear level 9: stage 9 cleared without a number, 10 open, 11 locked.
    PlayerInfo::removeInstance();
    StageSelectScene* s = open(9);
    EXPECT_EQ(s->getTile(0, 0)->getStageButtonState(), StageButton::CLEARED);
    EXPECT_FALSE(s->getTile(0, 0)->getNumberNode()->isVisible());
    EXPECT_EQ(s->getTile(1, 0)->getStageButtonState(), StageButton::OPEN);
    EXPECT_TRUE(s->getTile(1, 0)->getNumberNode()->isVisible());
    EXPECT_EQ(s->getTile(2, 0)->getStageButtonState(), StageButton::LOCKED);
}

TEST_F(StageSelectTest, AFlingGlidesWithDampingUntilBelowOnePointAFrame)
{
    StageSelectScene* s = open(40);   // top row 10: far from both ends
    const float start = position(s);
    const eng::Vec2 finger = tileAt(s, 1, 3);
    down(finger);
    move(finger + eng::Vec2(0, 60));    // within the press threshold: the list stays
    EXPECT_FLOAT_EQ(position(s), start);
    move(finger + eng::Vec2(0, 150));   // past it: this step's 90 points scroll
    move(finger + eng::Vec2(0, 200));   // the fling: 50 points in the last step
    EXPECT_FLOAT_EQ(position(s) - start, 90 + 50);
    EXPECT_EQ(s->getTopRow(), 10);
    up(finger + eng::Vec2(0, 200));
    EXPECT_FALSE(leaving());   // the press became a scroll

    const float steps[] = {50, 45, 40.5f, 36.45f, 32.805f};
    float at = position(s);
    for (float step : steps) {
        frames(1);
        EXPECT_NEAR(position(s) - at, step, 1e-3);
        at = position(s);
    }
    // 50 x 0.9^n points a frame until the next step would be below 1: 38 steps in all.
    frames(32);
    EXPECT_NE(s->getVelocity(), 0);
    frames(1);
    EXPECT_EQ(s->getVelocity(), 0);
    EXPECT_NEAR(position(s) - start, 140 + 500 * (1 - std::pow(0.9, 38)), 0.01);
    const float rest = position(s);
    frames(10);
    EXPECT_FLOAT_EQ(position(s), rest);
    // Inside the list the offset stays within a row pitch and the top row carries the rest.
    EXPECT_EQ(s->getTopRow(), 13);
    EXPECT_GE(s->getOffset(), 0);
    EXPECT_LE(s->getOffset(), 160);
}

TEST_F(StageSelectTest, BothEndsSpringBackAt1280PointsASecond)
{
    const float perFrame = 1280.0f / 60;
    // Pulled below the start: back up to 0.
    StageSelectScene* s = open(0);
    down({195, 500});   // between tiles, so the list moves at once
    move({195, 300});
    up({195, 300});
    EXPECT_FLOAT_EQ(s->getOffset(), -200);
    EXPECT_TRUE(s->isSpringLow());
    for (int n = 1; n <= 9; ++n) {
        frames(1);
        EXPECT_NEAR(s->getOffset(), -200 + perFrame * float(n), 1e-3) << n;
    }
    frames(1);
    EXPECT_EQ(s->getOffset(), 0);
    EXPECT_FALSE(s->isSpringLow());
    EXPECT_EQ(s->getVelocity(), 0);

    // One move step takes the list at most 1280 points; it still comes back to exactly 0.
    down({195, 500});
    move({195, -2500});
    EXPECT_FLOAT_EQ(s->getOffset(), -1280);
    up({195, -2500});
    frames(62);
    EXPECT_EQ(s->getOffset(), 0);
    EXPECT_EQ(s->getTopRow(), 0);

    // Pushed past the end: back down to 280.
    PlayerInfo::removeInstance();
    s = open(480);
    EXPECT_EQ(s->getTopRow(), 117);
    EXPECT_FLOAT_EQ(s->getOffset(), 280);
    EXPECT_EQ(stageOn(s, 3, 7), 500);
    down({195, 500});
    move({195, 700});
    up({195, 700});
    EXPECT_TRUE(s->isSpringHigh());
    for (int n = 1; n <= 9; ++n) {
        frames(1);
        EXPECT_NEAR(s->getOffset(), 480 - perFrame * float(n), 1e-3) << n;
    }
    frames(1);
    EXPECT_EQ(s->getOffset(), 280);
    EXPECT_FALSE(s->isSpringHigh());
}

TEST_F(StageSelectTest, ThirtyTwoTilesAreRenumberedThroughTheWholeList)
{
    StageSelectScene* s = open(0);
    int nodes = 0;
    walk([&](eng::Node*) { ++nodes; });
    EXPECT_EQ(count<StageButton>(), 32);

    // One huge flick: the list glides to the end and springs back there.
    down({195, 100});
    move({195, 5100});
    up({195, 5100});
    int seenTop = 0;
    for (int f = 0; f < 400; ++f) {
        frames(1);
        int now = 0;
        walk([&](eng::Node*) { ++now; });
        ASSERT_EQ(now, nodes) << "frame " << f;   // nothing made or freed while scrolling
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(stageOn(s, c, r), (s->getTopRow() + r) * 4 + c + 1);
                ASSERT_TRUE(s->getTile(c, r)->isVisible());
            }
        seenTop = std::max(seenTop, s->getTopRow());
    }
    EXPECT_EQ(count<StageButton>(), 32);
    EXPECT_EQ(seenTop, 117);
    EXPECT_EQ(s->getOffset(), 280);
    EXPECT_EQ(stageOn(s, 3, 7), 500);
    EXPECT_EQ(stageOn(s, 0, 7), 497);
}

TEST_F(StageSelectTest, OnlyOpenAndClearedTilesStartTheirStage)
{
    struct Case {
        const char* what;
        int column, row;
        std::vector<float> moves;   // vertical finger moves before the release, from the press
        bool starts;
        int level;
    };
    const Case cases[] = {
        {"open tile", 1, 0, {}, true, 10},
        {"cleared tile", 0, 0, {}, true, 9},
        {"locked tile", 2, 0, {}, false, 1},
        {"open tile, a wobble under the threshold", 1, 0, {40, -30, 0}, true, 10},
        {"open tile, a scroll that comes back", 1, 0, {-60, -120, -60, 0}, false, 1},
        {"open tile, a scroll away", 1, 0, {-60, -150}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo::removeInstance();
        eng::Director::get()->reset();
        StageSelectScene* s = open(9);
        const eng::Vec2 at = tileAt(s, c.column, c.row);
        down(at);
        for (float dy : c.moves) move(at + eng::Vec2(0, dy));
        up(at + eng::Vec2(0, c.moves.empty() ? 0 : c.moves.back()));
        EXPECT_EQ(leaving(), c.starts);
        EXPECT_EQ(player().getLevel(), c.level);
        // A locked tile answers with its own sound (and a shake, below).
        const bool locked = s->getTile(c.column, c.row)->getStageButtonState() == StageButton::LOCKED;
        EXPECT_EQ(effects(), c.starts ? std::vector<int>{SOUND_BUTTON}
                             : locked ? std::vector<int>{SOUND_RETURN}
                                      : std::vector<int>{});
        if (c.starts) {
            frames(30);
            EXPECT_EQ(GameManager::getInstance()->getGameMode(), MODE_STAGE);
            EXPECT_EQ(find<StageSelectScene>(), nullptr);
        }
    }
}

TEST_F(StageSelectTest, TheGiftBoxCountsDownAndMarksAStageStartedInTime)
{
    player().setClearLevel(18);
    player().setBonusRewardStage(19);
    const long long granted = eng::Clock::now();
    player().setBonusRewardTime(granted + 21600);
    StageSelectScene* s = open(0);   // top row 4: stage 19 is tile (2, 0)
    StageButton* gift = s->getTile(2, 0);
    ASSERT_EQ(gift->getStageNum(), 19);
    ASSERT_TRUE(gift->showsGiftBox());
    EXPECT_EQ(gift->getCountdown()->getString(), "6:00:00");
    seconds(1);
    EXPECT_EQ(gift->getCountdown()->getString(), "5:59:59");
    EXPECT_FALSE(s->getTile(3, 0)->showsGiftBox());

    tap(tileAt(s, 2, 0));
    EXPECT_TRUE(eng::Director::get()->hasPendingScene());
    EXPECT_TRUE(GameManager::getInstance()->isBonusReward());
    EXPECT_EQ(player().getLevel(), 19);

    // Its time runs out while the picker shows: the number comes back, and a start is no bonus.
    eng::Director::get()->reset();
    player().setBonusRewardTime(eng::Clock::now() + 1);
    s = open(0);
    gift = s->getTile(2, 0);
    ASSERT_TRUE(gift->showsGiftBox());
    EXPECT_EQ(gift->getCountdown()->getString(), "0:00:01");
    int shown = 0;
    while (eng::Clock::now() <= player().getBonusRewardTime()) {
        EXPECT_TRUE(gift->showsGiftBox());
        frames(1);
        ++shown;
    }
    EXPECT_FALSE(gift->showsGiftBox());   // on the first frame past its time
    EXPECT_NEAR(shown, 120, 1);
    EXPECT_TRUE(gift->getNumberNode()->isVisible());
    tap(tileAt(s, 2, 0));
    EXPECT_FALSE(GameManager::getInstance()->isBonusReward());
    EXPECT_EQ(player().getLevel(), 19);
}

TEST_F(StageSelectTest, TheTopBarFollowsGoldAndLeadsOn)
{
    StageSelectScene* s = open(0);
    StageSelectUI* bar = s->getTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getShownGold(), 100);
    player().setGold(6100);
    frames(1);
    EXPECT_GT(bar->getShownGold(), 100);   // rolling up from the next frame
    seconds(1);
    EXPECT_EQ(bar->getShownGold(), 6100);

    // A touch on the list under the bar's height is not the bar's.
    down({195, 500});
    move({195, 560});
    up({195, 560});
    EXPECT_FLOAT_EQ(s->getOffset(), 60);

    tap({360, 1110});   // the gold bar opens the shop
    frames(1);
    EXPECT_EQ(openPopups().size(), 2u);
    back();             // the shop hears the back key first
    frames(1);
    EXPECT_EQ(openPopups().size(), 1u);
    back();             // then the bar: back to the menu
    EXPECT_TRUE(eng::Director::get()->hasPendingScene());
}
