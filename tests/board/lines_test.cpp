#include "BoardFixture.h"

#include "engine/Skeleton.h"
#include "services/SpriteNumber.h"
#include "stage/StageMissions.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

struct LinesTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        g = start();
        sounds();
    }
    Cells except(Cells cells, std::initializer_list<std::pair<int, int>> gaps)
    {
        for (auto gap : gaps) cells.erase(std::remove(cells.begin(), cells.end(), gap), cells.end());
        return cells;
    }
    // The board again, with stage missions counting what the lines break.
    StageMissions& withMissions()
    {
        eng::Director::get()->reset();
        StageMissions* m = nullptr;
        g = startWith(m, MODE_STAGE);
        sounds();
        return *m;
    }
    GameScene* g = nullptr;
};

// The score of a drop is the cells placed plus the cells cleared times the
// line factor (1 for one line, lines + 1 for two or more).
TEST_F(LinesTest, ScoreExamplesThroughRealDrops)
{
    const struct { const char* what; int code; Cells gaps; std::vector<int> kinds; std::vector<int> keys; int gain; } cases[] = {
        // Column a = 4 (nine cells) with a vertical three.
        {"one line", 402, {{4, 4}, {4, 3}, {4, 5}}, {0}, {4}, 3 + 9},
        // Column a = 4 and row b = 4 cross at (4,4); the bent three (0,0), (0,-1), (1,0) finishes both.
        {"two crossing lines", 700, {{4, 4}, {4, 3}, {5, 4}}, {0, 1}, {4, 4}, 3 + 17 * 3},
        // All three lines through the centre: 25 distinct cells, factor 4.
        {"three lines", 0, {{4, 4}}, {0, 1, 2}, {4, 4, 8}, 1 + 25 * 4},
        // The board's edge column has five cells.
        {"edge line", 0, {{0, 6}}, {0}, {0}, 1 + 5},
    };
    for (auto& c : cases) {
        eng::Director::get()->reset();
        g = start();
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            Cells cells = line(g, c.kinds[i], c.keys[i]);
            for (auto gap : c.gaps) cells.erase(std::remove(cells.begin(), cells.end(), gap), cells.end());
            fillAll(g, cells, 3);
        }
        deal(g, c.code, 0, 0);
        const std::pair<int, int> at = c.gaps.front();   // the anchor's cell
        dragTo(g, 0, at.first, at.second);
        EXPECT_EQ(g->getScore(), c.gain) << c.what;
        EXPECT_EQ(g->getMoveCount(), 1) << c.what;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            for (auto [a, b] : line(g, c.kinds[i], c.keys[i])) EXPECT_EQ(g->state().at(a, b).hits, 0) << c.what;
    }
}

TEST_F(LinesTest, NoCompleteLineChangesNothing)
{
    fillAll(g, except(line(g, 0, 4), {{4, 0}}));
    EXPECT_EQ(g->checkBoardLine(), 0);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(g->state().at(4, 4).hits, 1);
}

// Hp blocks at the crossing of three lines take three hits in one check.
TEST_F(LinesTest, HpBlocksTakeOneHitPerLine)
{
    const struct { int hits; int left; int gain; } cases[] = {{3, 0, 25 * 4}, {4, 1, 24 * 4}, {2, 0, 25 * 4}};
    for (auto& c : cases) {
        for (int kind = 0; kind < 3; ++kind) fillAll(g, line(g, kind, kind == 2 ? 8 : 4));
        Cell* hp = fill(g, 4, 4, Cell::CELL_HP, c.hits);
        ASSERT_NE(hp->hpNumber, nullptr);
        EXPECT_EQ(g->checkBoardLine(), c.gain) << c.hits;
        EXPECT_EQ(at(g, 4, 4).hits, c.left) << c.hits;
        if (c.left > 0) {
            EXPECT_EQ(at(g, 4, 4).code, Cell::CELL_HP);
            EXPECT_EQ(hp->hpNumber->getText(), std::to_string(c.left));
            g->setCellContent(4, 4, Cell::CELL_EMPTY, 0);   // clean up for the next case
        } else {
            EXPECT_EQ(at(g, 4, 4).code, Cell::CELL_EMPTY);
            EXPECT_EQ(hp->picture, nullptr);
            EXPECT_EQ(hp->hpNumber, nullptr);
        }
    }
}

TEST_F(LinesTest, IceTakesEveryHitOfTheCheck)
{
    StageMissions& m = withMissions();
    m.state.iceLeft = 5;
    fillAll(g, line(g, 0, 4));
    fillAll(g, line(g, 1, 4));
    Cell* ice = fill(g, 4, 4, 2, 1, true);
    EXPECT_EQ(g->checkBoardLine(), 16 * 3);
    EXPECT_FALSE(at(g, 4, 4).frozen);
    EXPECT_EQ(ice->icePicture, nullptr);
    EXPECT_EQ(at(g, 4, 4).hits, 1);
    EXPECT_EQ(at(g, 4, 4).code, 2);
    EXPECT_EQ(m.state.iceLeft, 4);
    EXPECT_TRUE(m.state.iceBroken);
    const auto s = sounds();
    EXPECT_TRUE(played(s, SOUND_LINE_CLEAR));
    EXPECT_TRUE(played(s, SOUND_ICE_BREAK));
    // The ice bursts over the cell and the effect goes once it has played.
    eng::Skeleton* fx = nullptr;
    for (eng::Node* n : g->getChildren())
        if (auto* s = dynamic_cast<eng::Skeleton*>(n)) fx = s;
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getLocalZOrder(), 50);
    EXPECT_EQ(fx->getPosition(), ice->getPosition());
    EXPECT_EQ(fx->getAnimation(), "animation");
    eng::RefPtr<eng::Skeleton> hold(fx);
    testsupport::stepFrames(int(fx->getDuration() * 60) + 2);
    EXPECT_EQ(fx->getParent(), nullptr);
    // The surviving cell still counts toward later lines.
    fillAll(g, except(line(g, 2, 8), {{4, 4}}));
    EXPECT_EQ(g->checkBoardLine(), 9);
}

TEST_F(LinesTest, LinesOfUnclearableCellsStillRaiseTheFactor)
{
    StageMissions& m = withMissions();
    m.state.iceLeft = 1;
    for (auto [a, b] : line(g, 0, 0)) fill(g, a, b, 1, 1, true);   // a line of ice
    fillAll(g, line(g, 1, 0));                                    // a plain line elsewhere
    EXPECT_EQ(g->checkBoardLine(), 5 * 3);
    for (auto [a, b] : line(g, 0, 0)) {
        EXPECT_EQ(g->state().at(a, b).hits, 1);
        EXPECT_FALSE(g->state().at(a, b).frozen);
    }
    EXPECT_EQ(m.state.iceLeft, 0);   // never below zero
}

TEST_F(LinesTest, ColourCountersOnlyForShownColours)
{
    StageMissions& m = withMissions();
    m.state.colorShown = {2, 5, Cell::CELL_EMPTY};
    m.state.colorLeft = {0, 0, 3, 0, 0, 0, 0, 4, 0};
    Cells cells = line(g, 1, 4);   // nine cells: four of colour 2, three of 5, two of 7
    const int colours[9] = {2, 2, 2, 2, 5, 5, 5, 7, 7};
    for (size_t i = 0; i < cells.size(); ++i) fill(g, cells[i].first, cells[i].second, colours[i]);
    EXPECT_EQ(g->checkBoardLine(), 9);
    EXPECT_EQ(m.state.colorLeft[2], 0);   // 3 - 4 stops at 0
    EXPECT_EQ(m.state.colorLeft[5], 0);
    EXPECT_EQ(m.state.colorLeft[7], 4);   // not shown: not counted
}

TEST_F(LinesTest, ClearedPicturesPlayOutWhileTheCellIsFreeAtOnce)
{
    fillAll(g, line(g, 0, 8));
    Cell* c = g->cellAt(8, 0);
    eng::RefPtr<eng::Sprite> old(c->picture);
    g->checkBoardLine();
    EXPECT_EQ(c->picture, nullptr);
    EXPECT_EQ(old->getParent(), c);
    testsupport::stepFrames(12);   // 0.2 s: at the peak
    EXPECT_NEAR(old->getScale(), GameScene::CELL_DEFAULT_SCALE * 1.1f, 1e-4);
    testsupport::stepFrames(24);   // 0.4 s more: gone
    EXPECT_FLOAT_EQ(old->getScale(), 0);
    testsupport::stepFrames(1);
    EXPECT_EQ(old->getParent(), nullptr);
}

} // namespace
