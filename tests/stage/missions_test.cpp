// Stage boards from their maps and the missions played on them through real
// drops: what the map builds, what each display shows, what the moves count,
// when a stage is won, and how ice spreads.
#include "stage/StageFixture.h"

#include "engine/Log.h"
#include "services/SpriteNumber.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// The board scene's sprite of picture `file` at `pos`, if any.
// On the board or in its top bar (the mission panel), at a design position.
bool hasPicture(GameScene* g, const std::string& file, eng::Vec2 pos)
{
    for (eng::Node* parent : {static_cast<eng::Node*>(g), g->getTopBar()})
        for (eng::Node* child : parent ? parent->getChildren() : std::vector<eng::Node*>())
            if (auto* s = dynamic_cast<eng::Sprite*>(child))
                if (s->getTexture() && s->getTexture()->name().find(file) != std::string::npos && s->getPosition() == pos) return true;
    return false;
}

} // namespace

TEST_F(StageTest, ASideSixMapSwitchesTheSessionAndBuildsItsCellsWithTheirPictures)
{
    MapData m = map(6, 4);
    m.iceGoal = 5;
    put(m, {{10, 5}}, 3);                      // a cell only a side-6 board has
    put(m, {{5, 5}}, Cell::CELL_HP, 3, true);  // the frozen hp block of the format's example
    writeMap(7, m);
    GameScene* g = openStage(7, 5);
    EXPECT_EQ(GameManager::getInstance()->getBoardLine(), 6);
    EXPECT_EQ(GameScene::BOARD_SIZE, 11);
    EXPECT_FLOAT_EQ(GameScene::CELL_DEFAULT_SCALE, 0.82f);

    const Cell* side6 = g->cellAt(10, 5);
    ASSERT_NE(side6, nullptr);
    EXPECT_EQ(g->state().at(10, 5).code, 3);
    EXPECT_EQ(g->state().at(10, 5).hits, 1);
    ASSERT_NE(side6->picture, nullptr);
    EXPECT_FLOAT_EQ(side6->picture->getScale(), 0.82f);

    const Cell* hp = g->cellAt(5, 5);
    EXPECT_EQ(g->state().at(5, 5).code, Cell::CELL_HP);
    EXPECT_EQ(g->state().at(5, 5).hits, 3);
    EXPECT_TRUE(g->state().at(5, 5).frozen);
    ASSERT_NE(hp->icePicture, nullptr);
    EXPECT_FLOAT_EQ(hp->icePicture->getScale(), 0.82f);
    ASSERT_NE(hp->hpNumber, nullptr);
    EXPECT_EQ(hp->hpNumber->getText(), "3");
    EXPECT_EQ(hp->hpNumber->getParent(), hp->picture);

    EXPECT_EQ(missions->state.type, 4);
    EXPECT_EQ(missions->state.iceLeft, 5);
    EXPECT_EQ(missions->state.iceTotal, 5);
    ASSERT_NE(missions->missionNumber, nullptr);
    EXPECT_EQ(missions->missionNumber->getText(), "x5");
    EXPECT_TRUE(hasPicture(g, "res/ingame/hexa_ice.webp", {313, 1100}));
    EXPECT_TRUE(hasPicture(g, "res/ingame/stage.webp", {70, 1124}));
}

// Goals for colours 2, 5, 7 and 8: only the first three are shown and counted,
// so the stage can never be won while colour 8 stays asked for.
TEST_F(StageTest, AColourMissionShowsAndCountsAtMostThreeColours)
{
    MapData m = map(5, 8);
    m.colorGoals = {0, 0, 3, 0, 0, 2, 0, 1, 4};
    Cells row = lineOf(5, 1, 4);                   // (0..8, 4)
    put(m, Cells(row.begin(), row.begin() + 4), 8);
    put(m, Cells(row.begin() + 4, row.begin() + 8), 2);
    writeMap(3, m);
    GameScene* g = openStage(3);

    EXPECT_EQ(missions->state.colorShown, (std::array<int, 3>{2, 5, 7}));
    EXPECT_EQ(missions->state.shownColours(), 3);
    const float xs[3] = {190, 360, 530};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(missions->colorNumbers[size_t(i)], nullptr);
        EXPECT_EQ(missions->colorNumbers[size_t(i)]->getPositionNum(), eng::Vec2(xs[i] + 37, 1100));
        EXPECT_TRUE(hasPicture(g, "res/ingame/hexa" + std::to_string(missions->state.colorShown[size_t(i)]) + ".webp",
                               {xs[i] - 10, 1100}));
    }

    // The single cell closes the row: four cells of 2 count (down to 0, never
    // below), four of 8 do not, though 8 has a goal.
    deal(g, 0, 0, 0);
    dragTo(g, 0, 8, 4);
    EXPECT_EQ(g->getMoveCount(), 1);
    EXPECT_EQ(missions->state.colorLeft[2], 0);
    EXPECT_EQ(missions->state.colorLeft[8], 4);
    EXPECT_EQ(missions->colorNumbers[0]->getText(), "x0");
    EXPECT_EQ(missions->colorNumbers[1]->getText(), "x2");

    missions->state.colorLeft[5] = missions->state.colorLeft[7] = 0;
    EXPECT_FALSE(missions->checkMissionClear());
    missions->state.colorLeft[8] = 0;
    EXPECT_TRUE(missions->checkMissionClear());
}

TEST_F(StageTest, TheColourDisplaySpacesOneAndTwoColoursAboutTheMiddle)
{
    struct Case { std::array<int, 9> goals; std::vector<float> xs; };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 6, 0, 0, 0}, {360}},
        {{0, 5, 0, 3, 0, 0, 0, 0, 0}, {275, 445}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        MapData m = map(5, 8);
        m.colorGoals = c.goals;
        writeMap(4, m);
        GameScene* g = openStage(4);
        EXPECT_EQ(missions->state.shownColours(), int(c.xs.size()));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(missions->colorNumbers[i] != nullptr, i < c.xs.size());
            if (i < c.xs.size()) EXPECT_EQ(missions->colorNumbers[i]->getPositionNum(), eng::Vec2(c.xs[i] + 37, 1100));
        }
        EXPECT_TRUE(hasPicture(g, "res/ingame/stage.webp", {70, 1124}));
        eng::Director::get()->reset();
    }
}

// The gauge follows the score and is drawn full, never beyond, once the goal is passed.
TEST_F(StageTest, TheScoreGaugeFillsWithTheScoreAndStopsFull)
{
    for (int goal : {100, 10}) {
        MapData m = map(5, 1);
        m.scoreGoal = goal;
        put(m, without(lineOf(5, 1, 4), {{8, 4}}), 3);
        writeMap(5, m);
        GameScene* g = openStage(5);
        ASSERT_NE(missions->scoreGaugeFill, nullptr);
        const float full = float(missions->scoreGaugeFill->getTexture()->width());
        EXPECT_FLOAT_EQ(missions->scoreGaugeFill->getTextureRect().size.width, 0);
        EXPECT_EQ(missions->missionNumber->getText(), "0s" + std::to_string(goal));
        deal(g, 0, 0, 0);
        dragTo(g, 0, 8, 4);
        ASSERT_EQ(g->getScore(), 10);   // 1 placed + the row of 9
        EXPECT_EQ(missions->missionNumber->getText(), "10s" + std::to_string(goal));
        EXPECT_FLOAT_EQ(missions->scoreGaugeFill->getTextureRect().size.width, full * std::min(10.0f / float(goal), 1.0f));
        EXPECT_EQ(g->isGameOverShown(), goal <= 10);
        EXPECT_EQ(GameManager::getInstance()->isWin(), goal <= 10);
        eng::Director::get()->reset();
    }
}

// Three lines at once through an hp block of 2 hits take it away; through a
// frozen one they only break the ice.
TEST_F(StageTest, ThreeLinesThroughAnHpBlock)
{
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "plain");
        MapData m = map(5, 2);
        const Cells gaps = {{5, 4}, {4, 5}, {5, 3}};   // piece 701 anchored at (5, 4)
        for (auto [kind, k] : {std::pair{0, 4}, {1, 4}, {2, 8}}) put(m, without(lineOf(5, kind, k), gaps), 6);
        put(m, {{4, 4}}, Cell::CELL_HP, 2, frozen);
        writeMap(6, m);
        GameScene* g = openStage(6);
        EXPECT_EQ(missions->state.lifeTotal, 2);
        EXPECT_EQ(missions->missionNumber->getText(), "x2");
        EXPECT_TRUE(hasPicture(g, "res/ingame/hexa_hp.webp", {313, 1100}));
        const int frozenBefore = frozenCount(g);
        deal(g, 701, 0, 0);
        dragTo(g, 0, 5, 4);
        ASSERT_EQ(g->getMoveCount(), 1);
        const Cell* hp = g->cellAt(4, 4);
        if (!frozen) {
            EXPECT_EQ(g->state().at(4, 4).hits, 0);
            EXPECT_EQ(g->state().at(4, 4).code, Cell::CELL_EMPTY);
            EXPECT_EQ(missions->state.lifeLeft, 0);
            EXPECT_TRUE(GameManager::getInstance()->isWin());
        } else {
            EXPECT_EQ(g->state().at(4, 4).hits, 2);
            EXPECT_FALSE(g->state().at(4, 4).frozen);
            EXPECT_EQ(hp->hpNumber->getText(), "2");
            EXPECT_EQ(missions->state.lifeLeft, 2);
            EXPECT_FALSE(GameManager::getInstance()->isWin());
            EXPECT_EQ(frozenCount(g), frozenBefore - 1);   // no spread after a break
        }
        EXPECT_EQ(missions->missionNumber->getText(), frozen ? "x2" : "x0");
        eng::Director::get()->reset();
    }
}

TEST_F(StageTest, IceSpreadsOnlyAfterAMoveThatBrokeNone)
{
    MapData m = map(5, 4);
    m.iceGoal = 9;
    put(m, without(lineOf(5, 1, 4), {{8, 4}, {4, 4}}), 2);
    put(m, {{4, 4}}, 2, 1, true);                   // ice on the row
    put(m, {{4, 7}}, 5, 1, true);                   // ice away from it ...
    put(m, {{4, 8}, {3, 8}}, 5);                    // ... with content beside it
    writeMap(8, m);
    GameScene* g = openStage(8);
    ASSERT_EQ(frozenCount(g), 2);

    deal(g, 0, 0, 0);
    dragTo(g, 0, 8, 4);                             // closes the row: the ice on (4, 4) breaks
    EXPECT_EQ(missions->state.iceLeft, 8);
    EXPECT_EQ(frozenCount(g), 1);
    EXPECT_FALSE(missions->state.iceBroken);              // the spread step took it
    EXPECT_FALSE(played(sounds(), SOUND_ICE_SPREAD));

    dragTo(g, 1, 0, 8);                             // breaks nothing
    EXPECT_EQ(frozenCount(g), 2);
    const Cell* a = g->cellAt(4, 8);
    const Cell* b = g->cellAt(3, 8);
    EXPECT_TRUE(g->state().at(4, 8).frozen != g->state().at(3, 8).frozen);   // one of the two cells beside the ice
    const Cell* spread = g->state().at(4, 8).frozen ? a : b;
    ASSERT_NE(spread->icePicture, nullptr);
    EXPECT_FLOAT_EQ(spread->icePicture->getScale(), 1.0f);
    EXPECT_LT(spread->icePicture->getOpacity(), 30);   // fading in over 0.5 s
    testsupport::stepFrames(40);
    EXPECT_EQ(spread->icePicture->getOpacity(), 255);
    EXPECT_TRUE(played(sounds(), SOUND_ICE_SPREAD));
    EXPECT_EQ(missions->missionNumber->getText(), "x8");
}

TEST_F(StageTest, ABoardWithoutIceNeverGrowsAny)
{
    MapData m = map(5, 1);
    m.scoreGoal = 500;
    put(m, {{4, 8}, {3, 8}, {2, 2}}, 5);
    writeMap(9, m);
    GameScene* g = openStage(9);
    deal(g, 0, 0, 0);
    for (auto [slot, a, b] : {std::tuple{0, 0, 8}, {1, 8, 0}, {2, 6, 6}}) dragTo(g, slot, a, b);
    EXPECT_EQ(g->getMoveCount(), 3);
    EXPECT_EQ(frozenCount(g), 0);
}

// The winning move fills the board so that nothing else fits: it ends as a win.
TEST_F(StageTest, AWinThatLeavesNoRoomIsAWin)
{
    MapData m = map(5, 1);
    m.scoreGoal = 1;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (MapData::inHexagon(5, a, b) && !(a == 4 && b == 4)) put(m, {{a, b}}, Cell::CELL_HP, 9);
    writeMap(10, m);
    GameScene* g = openStage(10);
    deal(g, 0, 100, 100);
    dragTo(g, 0, 4, 4);
    ASSERT_EQ(g->getMoveCount(), 1);
    EXPECT_FALSE(g->checkPlayAble());
    EXPECT_TRUE(g->isGameOverShown());
    EXPECT_TRUE(GameManager::getInstance()->isWin());
}

TEST_F(StageTest, AMissingMapIsAnEmptyBoardWithoutMission)
{
    eng::Files::get()->setSearchPaths({mapRoot, testpics::sharedRoot()});   // no game maps
    GameManager::getInstance()->setBoardLine(6);
    GameScene* g = openStage(11, 6);
    EXPECT_EQ(GameScene::BOARD_LINE, 6);
    EXPECT_EQ(missions->state.type, 0);
    EXPECT_EQ(missions->missionNumber, nullptr);
    EXPECT_EQ(missions->scoreGaugeFill, nullptr);
    EXPECT_FALSE(hasPicture(g, "res/ingame/stage.webp", {70, 1124}));
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 11; ++b)
            EXPECT_EQ(g->state().at(a, b).hits, 0);
    EXPECT_FALSE(missions->checkMissionClear());
}

// A cut map plays what came before the cut and says so once.
TEST_F(StageTest, ABrokenMapKeepsWhatCameBeforeItsFault)
{
    MapData m = map(5, 2);
    put(m, {{0, 4}}, Cell::CELL_HP, 2);
    put(m, {{8, 4}}, Cell::CELL_HP, 5);
    const std::string bytes = MapFile::write(m);
    writeBytes(12, bytes.substr(0, bytes.size() - 30));
    std::vector<std::string> lines;
    eng::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    GameScene* g = openStage(12);
    eng::Log::resetSink();
    EXPECT_EQ(g->state().at(0, 4).hits, 2);
    EXPECT_EQ(g->state().at(8, 4).hits, 0);
    EXPECT_EQ(missions->state.lifeTotal, 2);
    ASSERT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("stage 12 map") == 0; }), 1);
}
