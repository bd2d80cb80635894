#include "BoardFixture.h"

#include "services/SpriteNumber.h"

namespace {

struct EndTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        g = start();
    }
    // Every board cell filled but the listed ones.
    void fillBut(std::initializer_list<std::pair<int, int>> holes)
    {
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b) {
                if (!g->cellAt(a, b)) continue;
                bool hole = false;
                for (auto h : holes) hole = hole || (h.first == a && h.second == b);
                if (!hole) fill(g, a, b, 1);
            }
    }
    GameScene* g = nullptr;
};

TEST_F(EndTest, OnlyTheFlowerFits)
{
    // A flower-shaped hole around (4,4) and nothing else.
    fillBut({{4, 4}, {3, 5}, {3, 4}, {4, 3}, {5, 3}, {5, 4}, {4, 5}});
    deal(g, 800, 100, 802);
    EXPECT_TRUE(g->checkPlayAble());
    deal(g, 800, 500, 802);
    EXPECT_FALSE(g->checkPlayAble());
}

TEST_F(EndTest, AMoveThatLeavesNoFitEndsTheGameAtOnce)
{
    // Holes on every third cell of every line (cube x - y divisible by 3):
    // no line is complete, no two holes touch, so only singles fit, and the
    // centre's lines keep other holes when it is filled.
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (g->cellAt(a, b) && ((a - b) % 3 + 3) % 3 != 0) fill(g, a, b, 1);
    deal(g, 0, 800, 801);
    dragTo(g, 0, 4, 4);
    ASSERT_EQ(g->getMoveCount(), 1);
    EXPECT_TRUE(g->isGameOverShown());
    EXPECT_FALSE(GameManager::getInstance()->isWin());

    // Every filled cell gets the loss overlay, which plays nine frames and keeps the last.
    const Cell* c = g->cellAt(5, 4);
    ASSERT_NE(c->overPicture, nullptr);
    EXPECT_EQ(c->overPicture->getLocalZOrder(), 10);
    EXPECT_EQ(g->cellAt(1, 4)->overPicture, nullptr);   // an empty cell stays as it is
    testsupport::stepFrames(20);   // 9 x 0.035 s
    EXPECT_EQ(c->overPicture->getTexture(), eng::Texture::load("res/ingame/hexa_gameover8.webp"));

    // The result is due 1.0 s after the end began, not before.
    testsupport::stepFrames(38);
    EXPECT_FALSE(g->isResultDue());
    testsupport::stepFrames(2);
    EXPECT_TRUE(g->isResultDue());

    // Nothing picks up a piece any more... but the end runs only once.
    eng::Sprite* over = c->overPicture;
    g->showGameoverPopup();
    EXPECT_EQ(c->overPicture, over);
}

TEST_F(EndTest, AWonEndSpinsThePictures)
{
    fill(g, 4, 4, 3);
    GameManager::getInstance()->setWin(true);
    g->showGameoverPopup();
    const eng::Sprite* pic = g->cellAt(4, 4)->picture;
    EXPECT_EQ(g->cellAt(4, 4)->overPicture, nullptr);
    testsupport::stepFrames(15);
    EXPECT_NEAR(pic->getScale(), 1.7f, 1e-3);
    EXPECT_EQ(pic->getOpacity(), 127);
    testsupport::stepFrames(15);
    EXPECT_FLOAT_EQ(pic->getScale(), 1.0f);
    EXPECT_EQ(pic->getOpacity(), 255);
    EXPECT_NEAR(pic->getRotation(), 720, 1e-3);
}

TEST_F(EndTest, TheBestBarRunsAheadOfTheSavedBest)
{
    PlayerInfo::getInstance()->setEndlessBestScore(2);
    eng::Director::get()->reset();
    g = start();
    deal(g, 400, 0, 0);
    dragTo(g, 0, 4, 4);
    ASSERT_EQ(g->getScore(), 3);
    SpriteNumber* scoreNumber = g->scoreNumber;
    SpriteNumber* best = g->bestNumber;
    EXPECT_EQ(scoreNumber->getText(), "3");
    EXPECT_EQ(best->getText(), "3");
    EXPECT_EQ(PlayerInfo::getInstance()->getEndlessBestScore(), 2);
}

TEST_F(EndTest, TheTopBarShowsScoreAndBestAroundTheModePicture)
{
    // Score right-aligned ending at x = 310, best left-aligned from x = 410, cells of 24.
    g->setScore(120);
    g->refreshMissionInfo();
    const auto& s = g->scoreNumber->pictures();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_FLOAT_EQ(s.back()->getPositionX(), 310 - 12);
    EXPECT_FLOAT_EQ(s.front()->getPositionX(), 310 - 12 - 48);
    const auto& b = g->bestNumber->pictures();
    ASSERT_FALSE(b.empty());
    EXPECT_FLOAT_EQ(b.front()->getPositionX(), 410 + 12);
}

} // namespace
