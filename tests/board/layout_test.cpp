/*
 * Checks how a scene is laid out when it is built and how its controls answer: stretch, cells,
 * tray homes, item buttons, pause button and the dump. What shapes the build, such as frame size,
 * saved level or mode, is set before the start helper runs. Tests that build several scenes reset
 * the director after each one, and pointers into the old scene are not used past that point.
 */
#include "BoardFixture.h"

#include "services/SpriteNumber.h"
#include "stage/ItemsAndContinue.h"
#include "ui/SBPopup.h"

namespace {

using eng::Vec2;

// The board undoes the canvas stretch so its hexagons stay regular.
TEST_F(BoardTest, TheLayerUndoesTheStretchOfTheCanvas)
{
    // The 720 x 1280 canvas is stretched to fill the frame, and the axis stretched more is scaled
    // down. At 900 x 1950 the factors are 1.25 across and 1.523 up, so y gets 1.25 / 1.523 = 0.82.
    const struct { float w, h, sx, sy; } cases[] = {
        {720, 1280, 1, 1},                          // 9:16
        {900, 1950, 1, (9.0f / 19.5f) / (9.0f / 16)},   // 9:19.5, about 0.82
        {900, 1200, (9.0f / 16) / (3.0f / 4), 1},     // 3:4: 0.75
    };
    for (auto& c : cases) {
        eng::Director::get()->setFrameSize({c.w, c.h});
        GameScene* g = start();
        EXPECT_NEAR(g->getScaleX(), c.sx, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(g->getScaleY(), c.sy, 1e-4) << c.w << "x" << c.h;
        // Scaled about the middle of the canvas: the centre stays where it is.
        const Vec2 mid = g->convertToWorldSpace({360, 640});
        EXPECT_NEAR(mid.x, 360, 1e-3);
        EXPECT_NEAR(mid.y, 640, 1e-3);
        eng::Director::get()->reset();
    }
}

TEST_F(BoardTest, AStretchedBoardStillTakesDropsWhereTheFingerIs)
{
    eng::Director::get()->setFrameSize({900, 1950});
    GameScene* g = start();
    deal(g, 400, 0, 0);
    dragTo(g, 0, 4, 4);
    EXPECT_EQ(g->getMoveCount(), 1);
    // (3, 4) is the left cell of 400 anchored at (4, 4), so this also shows that the piece landed
    // on the intended cell and not on a neighbour.
    EXPECT_EQ(g->state().at(3, 4).code, 4);
}

TEST_F(BoardTest, SetUpOfAnEndlessBoard)
{
    GameManager::getInstance()->setAdCount(4);
    GameManager::getInstance()->setWin(true);
    ItemsAndContinue* items = nullptr;   // as the endless board is built
    GameScene* g = startWith(items);
    // Building the scene adds one to the ad count and clears a win left from an earlier game; both
    // were set beforehand to make this visible.
    EXPECT_EQ(GameManager::getInstance()->getAdCount(), 5);
    EXPECT_FALSE(GameManager::getInstance()->isWin());
    int cells = 0;
    // 11 is the table side of the larger board. Going past the 9 x 9 table used here also shows
    // that cellAt gives null out there, as the count of 61 would otherwise be off.
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 11; ++b)
            if (const Cell* c = g->cellAt(a, b)) {
                ++cells;
                EXPECT_EQ(c->index, Vec2(float(a), float(b)));
                EXPECT_EQ(c->getPosition(), GameScene::index2pos(GameScene::arrayIndex2cube(c->index)));
                EXPECT_EQ(c->getLocalZOrder(), 15);
                EXPECT_EQ(g->state().at(a, b).code, Cell::CELL_EMPTY);
                EXPECT_FALSE(c->highlight->isVisible());
                EXPECT_FALSE(c->lastMove->isVisible());
            }
    EXPECT_EQ(cells, 61);
    for (int k = 0; k < 3; ++k) {
        // The homes are at x = 125, 360 and 595, even about the canvas centre. Their z order of 20
        // keeps the pieces above the cells at 15.
        EXPECT_EQ(g->getTray(k)->home, Vec2(125 + 235 * k, 155));
        EXPECT_EQ(g->getTray(k)->getLocalZOrder(), 20);
        EXPECT_EQ(g->getTrayArea(k)->getContentSize(), eng::Size(225, 285));
    }
    // The first random tray comes as the entering ends.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(g->getTray(k)->isEnabledBlock());
    ASSERT_NE(g->scoreNumber, nullptr);
    ASSERT_NE(g->bestNumber, nullptr);
    EXPECT_NE(items->itemPlusNumber, nullptr);
    EXPECT_EQ(items->itemPlusNumber->getText(), "x" + std::to_string(PlayerInfo::getInstance()->getItemPlus()));
}

TEST_F(BoardTest, ItemCountsFollowTheSavedCounts)
{
    ItemsAndContinue* items = nullptr;
    startWith(items);
    PlayerInfo::getInstance()->setItemMinus(7);
    // The label is read after one frame, without telling the items part about the change.
    testsupport::stepFrames(1);
    EXPECT_EQ(items->itemMinusNumber->getText(), "x7");
}

// Two-player boards get no items part at all (tests/app checks the parts per mode).
TEST_F(BoardTest, ItemButtonsOnlyFromStageThree)
{
    // The level limit applies to stages alone: endless shows the buttons at level 1 too.
    const struct { int mode, level; bool buttons; } cases[] = {
        {MODE_STAGE, 1, false}, {MODE_STAGE, 2, false}, {MODE_STAGE, 3, true}, {MODE_ENDLESS, 1, true},
    };
    for (auto& c : cases) {
        // The level has to be saved before the scene is built, because the buttons are created or
        // left out at that time.
        PlayerInfo::getInstance()->setLevel(c.level);
        ItemsAndContinue* items = nullptr;
        startWith(items, c.mode);
        EXPECT_EQ(items->itemPlusNumber != nullptr, c.buttons) << c.mode << " level " << c.level;
        EXPECT_EQ(items->itemMinusNumber != nullptr, c.buttons) << c.mode << " level " << c.level;
        EXPECT_NE(items->itemPlusPiece, nullptr);   // the continue needs its pieces at every level
        EXPECT_NE(items->continuePieces[2], nullptr);
        eng::Director::get()->reset();
    }
}

TEST_F(BoardTest, SideSixDrawsTheBoardTwiceAtSmallerScale)
{
    GameScene* g = startBoard(6);
    EXPECT_EQ(GameScene::BOARD_LINE, 6);
    EXPECT_FLOAT_EQ(g->trayScale, 0.8f);
    // 0.6396 is 0.78 of the 0.82 cell scale, so a previewed cell shrinks in proportion on the
    // smaller board too.
    EXPECT_FLOAT_EQ(g->focusScale, 0.6396f);
    int boards = 0, cells = 0;
    // Textures are compared by pointer below, which relies on load returning the same object for
    // the same path.
    eng::Texture* one = eng::Texture::load("res/ingame/hexa_board.webp");
    eng::Texture* two = eng::Texture::load("res/ingame/hexa_board2.webp");
    for (eng::Node* n : g->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (s && (s->getTexture() == one || s->getTexture() == two)) {
            ++boards;
            EXPECT_FLOAT_EQ(s->getScale(), 0.82f);
            EXPECT_EQ(s->getLocalZOrder(), 1);
        }
        // The cast gives null for other children, so this adds one per Cell. Side 6 has 3 x 6 x 5
        // + 1 = 91.
        cells += dynamic_cast<Cell*>(n) != nullptr;
    }
    EXPECT_EQ(boards, 2);
    EXPECT_EQ(cells, 91);
}

TEST_F(BoardTest, ThePauseButtonTakesItsTouchAlone)
{
    GameScene* g = start();
    // Lets the tray finish arriving, so that a missing drag is not merely due to a tray that
    // cannot be picked yet.
    testsupport::stepFrames(20);
    sounds();
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchBegan({680, 1110});
    EXPECT_EQ(g->getDragged(), nullptr);
    ev->touchEnded({680, 1110});
    EXPECT_TRUE(played(sounds(), SOUND_BUTTON));
}

TEST_F(BoardTest, SpecialModesPickTheirOwnPieces)
{
    ItemsAndContinue* items = nullptr;
    GameScene* g = startWith(items);
    testsupport::stepFrames(20);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    g->setDPBlockDisable();   // a special piece is out: the tray rests
    // A piece of -1 means that the slot must pick nothing, 0 expects the plus piece and any other
    // value a remover. The plus and minus modes answer to the middle slot, the continue mode here
    // to the outer ones.
    const struct { bool plus, minus, cont; int slot; int piece; } cases[] = {
        {true, false, false, 0, -1}, {true, false, false, 1, 0},
        {false, true, false, 2, -1}, {false, true, false, 1, 1},
        {false, false, true, 0, 2}, {false, false, true, 2, 4},
    };
    for (auto& c : cases) {
        // All three flags are written for each case, so a mode from the case before cannot stay
        // on.
        items->itemPlusMode = c.plus;
        items->itemMinusMode = c.minus;
        items->continueMode = c.cont;
        ev->touchBegan(slotPoint(g, c.slot));
        Block* d = g->getDragged();
        if (c.piece < 0) {
            EXPECT_EQ(d, nullptr) << "slot " << c.slot;
        } else {
            ASSERT_NE(d, nullptr) << "slot " << c.slot;
            EXPECT_EQ(d->getCode(), c.piece == 0 ? Block::ITEM_PLUS_CODE : Block::REMOVER_CODE);
            EXPECT_FLOAT_EQ(d->getScale(), 1.0f);
            EXPECT_NE(d, g->getTray(c.slot));
            // The continue pieces share the x of the outer tray slots but rest at y = 200 instead
            // of 155.
            if (c.cont) EXPECT_EQ(d->home, Vec2(c.slot == 0 ? 125 : 595, 200));
        }
        ev->touchCancelled();
        EXPECT_EQ(g->getDragged(), nullptr);
        // d was taken before the cancel, which clears getDragged; it is null for the slots that
        // pick nothing.
        if (d) {
            EXPECT_EQ(d->getPosition(), d->home);
            EXPECT_FLOAT_EQ(d->getScale(), g->trayScale);
        }
    }
}

TEST_F(BoardTest, TheDumpDescribesTheBoard)
{
    GameScene* g = start();
    deal(g, 400, 0, 802);
    // A used slot must dump as null and not as 0, since 0 is the code of a real piece, the very
    // one dealt here.
    g->getTray(1)->clearBlock();
    fill(g, 2, 5, 6, 3, true);
    const Json::Value d = dumpBoard(g);
    EXPECT_EQ(d["L"].asInt(), 5);
    EXPECT_EQ(d["score"].asInt(), 0);
    EXPECT_TRUE(d["traySelectable"].asBool());
    EXPECT_EQ(d["tray"][0].asInt(), 400);
    EXPECT_TRUE(d["tray"][1].isNull());
    EXPECT_EQ(d["tray"][2].asInt(), 802);
    EXPECT_EQ(d["cells"].size(), 61u);
    bool seen = false;
    for (const auto& c : d["cells"])
        if (c["index"][0].asInt() == 2 && c["index"][1].asInt() == 5) {
            seen = true;
            EXPECT_EQ(c["code"].asInt(), 6);
            EXPECT_EQ(c["hits"].asInt(), 3);
            EXPECT_TRUE(c["frozen"].asBool());
        }
    // Without this flag the test would pass silently if the dump left out cell (2, 5).
    EXPECT_TRUE(seen);
    EXPECT_FALSE(d["modes"]["gameOverShown"].asBool());
    EXPECT_TRUE(d["popups"].empty());
    // With no board on screen the dump is a null value, so callers may pass a null scene.
    EXPECT_TRUE(dumpBoard(nullptr).isNull());
}

} // namespace
