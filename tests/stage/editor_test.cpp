// The stage map editor through touches and typed goals: painting with every
// tool, the level and size buttons, and a map that is saved, loaded again and
// played as a stage.
#include "StageFixture.h"
#include "stage/MapCreateScene.h"
#include "ui/SceneRegistry.h"

namespace {

class EditorTest : public StageTest {
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        SceneRegistry::set(SceneId::EDITOR, &MapCreateScene::createScene);
        SceneRegistry::set(SceneId::MAIN, [] {
            eng::Scene* s = eng::Scene::create();
            eng::Layer* l = eng::Layer::create();
            l->setName("main");
            s->addChild(l);
            return s;
        });
    }
    MapCreateScene* open(int boardLine, int level = 7)
    {
        GameManager::getInstance()->setBoardLine(boardLine);
        PlayerInfo::getInstance()->setLevel(level);
        eng::Director::get()->runWithScene(MapCreateScene::createScene());
        testsupport::stepFrames(1);
        return editor();
    }
    static MapCreateScene* editor() { return dynamic_cast<MapCreateScene*>(runningGameScene()); }
    // The canvas point of array position (a, b).
    static eng::Vec2 at(int a, int b) { return GameScene::index2pos(GameScene::arrayIndex2cube(eng::Vec2(float(a), float(b)))); }
    static void touch(std::vector<eng::Vec2> stroke)
    {
        auto* d = eng::Director::get()->getEventDispatcher();
        d->touchBegan(stroke.front());
        testsupport::stepFrames(1);
        for (size_t i = 1; i < stroke.size(); ++i) {
            d->touchMoved(stroke[i]);
            testsupport::stepFrames(1);
        }
        d->touchEnded(stroke.back());
        testsupport::stepFrames(1);
    }
    static void tapCell(int a, int b) { touch({at(a, b)}); }
    static void press(MapCreateScene* e, int tag)
    {
        Button* b = nullptr;
        std::function<void(eng::Node*)> find = [&](eng::Node* n) {
            for (eng::Node* c : n->getChildren()) {
                if (auto* btn = dynamic_cast<Button*>(c); btn && btn->getTag() == tag) b = btn;
                find(c);
            }
        };
        find(e);
        ASSERT_NE(b, nullptr) << tag;
        const eng::Rect r = b->getRect();
        touch({{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}});
    }
    // Types into a goal box the way a player does: a tap, the text, the done key.
    static void type(MapCreateScene* e, int box, const std::string& text)
    {
        eng::EditBox* b = e->getBox(box);
        ASSERT_NE(b, nullptr);
        const eng::Vec2 p = b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2});
        touch({p});
        ASSERT_TRUE(b->isEditing());
        while (!b->getText().empty()) b->deleteBackward();
        b->insertText(text);
        b->pressReturn();
    }
    static const CellState& cell(int a, int b) { return editor()->state().at(a, b); }
};

TEST_F(EditorTest, PaintingWithEveryTool)
{
    MapCreateScene* e = open(5);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(GameScene::BOARD_OFFSET_Y, 380);
    EXPECT_EQ(e->getTool(), MapCreateScene::TOOL_NONE);

    // An hp block of 4, then colour 3 over it: one hit, no number.
    press(e, MapCreateScene::TAG_HP);
    for (int i = 0; i < 3; ++i) press(e, MapCreateScene::TAG_HP_UP);
    tapCell(4, 4);
    EXPECT_EQ(cell(4, 4).code, Cell::CELL_HP);
    EXPECT_EQ(cell(4, 4).hits, 4);
    EXPECT_NE(editor()->cellAt(4, 4)->hpNumber, nullptr);
    press(e, MapCreateScene::TAG_COLOUR0 + 3);
    EXPECT_EQ(e->getToolButton(MapCreateScene::TAG_COLOUR0 + 3)->getScale(), 0.78f);
    tapCell(4, 4);
    EXPECT_EQ(cell(4, 4).code, 3);
    EXPECT_EQ(cell(4, 4).hits, 1);
    EXPECT_EQ(editor()->cellAt(4, 4)->hpNumber, nullptr);

    // A stroke of colour 3 along a row, then ice: ice only on filled cells.
    touch({at(4, 2), at(4, 3), at(4, 5)});
    for (int b : {2, 3, 5}) EXPECT_EQ(cell(4, b).code, 3) << b;
    press(e, MapCreateScene::TAG_ICE);
    touch({at(4, 2), at(4, 3), at(4, 6)});
    EXPECT_TRUE(cell(4, 2).frozen);
    EXPECT_TRUE(cell(4, 3).frozen);
    EXPECT_FALSE(cell(4, 6).frozen);   // empty: no ice
    EXPECT_FALSE(cell(4, 4).frozen);   // not passed
    // An ice stroke that begins on a frozen cell removes ice and adds none.
    touch({at(4, 3), at(4, 4), at(4, 2)});
    EXPECT_FALSE(cell(4, 3).frozen);
    EXPECT_FALSE(cell(4, 4).frozen);
    EXPECT_FALSE(cell(4, 2).frozen);

    // Colour 5 twice: no tool, and a touch on a cell changes nothing.
    press(e, MapCreateScene::TAG_COLOUR0 + 5);
    press(e, MapCreateScene::TAG_COLOUR0 + 5);
    EXPECT_EQ(e->getTool(), MapCreateScene::TOOL_NONE);
    EXPECT_EQ(e->getToolButton(MapCreateScene::TAG_COLOUR0 + 5)->getScale(), 1.0f);
    tapCell(4, 5);
    EXPECT_EQ(cell(4, 5).code, 3);

    // A stroke that begins beside the board erases what it passes.
    press(e, MapCreateScene::TAG_COLOUR0 + 1);
    touch({{20, 380}, at(4, 0), at(4, 2), at(4, 3)});
    EXPECT_EQ(cell(4, 2).code, Cell::CELL_EMPTY);
    EXPECT_EQ(cell(4, 3).hits, 0);
    EXPECT_EQ(e->getTool(), MapCreateScene::TOOL_NONE);

    // The eraser, and the hp value never goes under 1.
    press(e, MapCreateScene::TAG_ERASER);
    tapCell(4, 4);
    EXPECT_EQ(cell(4, 4).code, Cell::CELL_EMPTY);
    for (int i = 0; i < 6; ++i) press(e, MapCreateScene::TAG_HP_DOWN);
    EXPECT_EQ(e->getHpValue(), 1);

    // CLEAR empties every cell.
    press(e, MapCreateScene::TAG_COLOUR0);
    tapCell(0, 4);
    EXPECT_EQ(cell(0, 4).code, 0);
    press(e, MapCreateScene::TAG_CLEAR);
    EXPECT_EQ(cell(0, 4).code, Cell::CELL_EMPTY);
    EXPECT_EQ(cell(4, 5).code, Cell::CELL_EMPTY);
}

TEST_F(EditorTest, LevelButtonsGoalsAndTheSizeSwitch)
{
    MapCreateScene* e = open(5, 3);
    press(e, MapCreateScene::TAG_LEVEL_DOWN5);   // "|<" at 3: level 1
    EXPECT_EQ(PlayerInfo::getInstance()->getLevel(), 1);
    press(e, MapCreateScene::TAG_LEVEL_DOWN);
    EXPECT_EQ(PlayerInfo::getInstance()->getLevel(), 1);
    press(e, MapCreateScene::TAG_LEVEL_UP5);
    press(e, MapCreateScene::TAG_LEVEL_UP);
    EXPECT_EQ(PlayerInfo::getInstance()->getLevel(), 7);

    type(e, MapCreateScene::BOX_SCORE, "1500");
    type(e, MapCreateScene::BOX_COLOUR0 + 2, "12");
    EXPECT_EQ(e->getScoreGoal(), 1500);
    EXPECT_EQ(e->getColourGoal(2), 12);
    // Text without leading digits (pasted, say) is 0; a touch elsewhere ends editing too.
    eng::EditBox* ice = e->getBox(MapCreateScene::BOX_ICE);
    ice->beginEditing();
    ice->setText("x9");
    touch({{600, 600}});
    EXPECT_FALSE(ice->isEditing());
    EXPECT_EQ(e->getIceGoal(), 0);

    // LOAD of a level with no file: an empty board, and the goals stay in the boxes.
    press(e, MapCreateScene::TAG_COLOUR0);
    tapCell(2, 2);
    press(e, MapCreateScene::TAG_LOAD);
    EXPECT_EQ(cell(2, 2).code, Cell::CELL_EMPTY);
    EXPECT_EQ(e->getBox(MapCreateScene::BOX_SCORE)->getText(), "1500");

    // SIZE on a side-5 editor: a new, empty editor 11 cells across.
    press(e, MapCreateScene::TAG_SIZE);
    testsupport::stepFrames(1);
    MapCreateScene* big = editor();
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big, e);
    EXPECT_EQ(GameManager::getInstance()->getBoardLine(), 6);
    EXPECT_EQ(GameScene::BOARD_SIZE, 11);
    int cells = 0;
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 11; ++b) cells += big->cellAt(a, b) != nullptr;
    EXPECT_EQ(cells, 91);

    // The pause button goes back to the menu.
    press(big, TAG_BACK);
    testsupport::stepFrames(1);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(EditorTest, ASavedMapLoadsAgainAndPlaysAsThatStage)
{
    MapCreateScene* e = open(6, 7);
    press(e, MapCreateScene::TAG_COLOUR);
    type(e, MapCreateScene::BOX_COLOUR0 + 4, "20");
    press(e, MapCreateScene::TAG_COLOUR0 + 4);
    touch({at(5, 3), at(5, 4), at(5, 6)});
    press(e, MapCreateScene::TAG_HP);
    press(e, MapCreateScene::TAG_HP_UP);
    tapCell(0, 5);
    press(e, MapCreateScene::TAG_ICE);
    tapCell(5, 4);
    press(e, MapCreateScene::TAG_SAVE);

    std::string bytes;
    ASSERT_TRUE(eng::Files::readFile(MapCreateScene::mapPath(7), bytes));
    EXPECT_EQ(MapCreateScene::mapPath(7), dataDir + "0007.dat");
    MapData saved;
    ASSERT_TRUE(MapFile::read(bytes, saved).ok());
    EXPECT_EQ(saved.boardLine, 6);
    EXPECT_EQ(saved.missionType, 8);
    EXPECT_EQ(saved.colorGoals[4], 20);
    EXPECT_EQ(saved.cells[5][3], (MapCell{4, 1, false}));
    EXPECT_EQ(saved.cells[5][4], (MapCell{4, 1, true}));
    EXPECT_EQ(saved.cells[0][5], (MapCell{Cell::CELL_HP, 2, false}));
    EXPECT_EQ(saved, e->currentMap());

    // Cleared, then loaded back: the same board and goals, and the boxes say so.
    press(e, MapCreateScene::TAG_CLEAR);
    press(e, MapCreateScene::TAG_SCORE);
    press(e, MapCreateScene::TAG_LOAD);
    EXPECT_EQ(e->currentMap(), saved);
    EXPECT_EQ(e->getMissionTypeEdited(), 8);
    EXPECT_EQ(e->getBox(MapCreateScene::BOX_COLOUR0 + 4)->getText(), "20");
    EXPECT_EQ(e->getBox(MapCreateScene::BOX_SCORE)->getText(), "0");

    // Copied among the game's maps, it is stage 7.
    writeBytes(7, bytes);
    GameScene* g = openStage(7, 5);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GameScene::BOARD_LINE, 6);
    EXPECT_EQ(g->getMissionType(), 8);
    EXPECT_EQ(g->state().at(5, 6).code, 4);
    EXPECT_TRUE(g->state().at(5, 4).frozen);
    EXPECT_EQ(g->state().at(0, 5).hits, 2);
}

TEST_F(EditorTest, LoadingAMapOfTheOtherSizeSwitchesTheEditor)
{
    MapData six = map(6, 1);
    six.scoreGoal = 900;
    put(six, {{10, 5}}, 2);
    ASSERT_TRUE(eng::Files::writeAtomic(MapCreateScene::mapPath(9), MapFile::write(six)));
    MapCreateScene* e = open(5, 9);
    press(e, MapCreateScene::TAG_LOAD);
    testsupport::stepFrames(1);
    MapCreateScene* now = editor();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(GameManager::getInstance()->getBoardLine(), 6);
    EXPECT_EQ(now->state().at(10, 5).code, 2);
    EXPECT_EQ(now->getScoreGoal(), 900);
    EXPECT_EQ(now->getBox(MapCreateScene::BOX_SCORE)->getText(), "900");

    // A broken file keeps what could be read, and the editor goes on.
    std::string cut = MapFile::write(six);
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(eng::Files::writeAtomic(MapCreateScene::mapPath(9), cut));
    press(now, MapCreateScene::TAG_LOAD);
    testsupport::stepFrames(1);
    EXPECT_NE(editor(), nullptr);
}

} // namespace
