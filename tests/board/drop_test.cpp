/*
 * Drives tray pieces over a live board by touch and checks both what the scene shows (pictures,
 * shadows, scale, sounds) and the board state behind it. A drag is picked from a tray slot, held
 * with its previews, then ended by a release or a cancel. Passing true as the last argument of
 * drag or dragTo keeps the finger down, so a test can inspect the hold before it ends the touch
 * itself. Slot numbers refer to the deal made in SetUp.
 */
#include "BoardFixture.h"

namespace {

using eng::Vec2;

// Slot 0 holds 400, a row of three around its anchor; slot 1 holds 402, the vertical three; slot 2
// holds 0, a single cell.
struct DropTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        g = start();
        deal(g, 400, 402, 0);
        sounds();
    }
    // Cell positions are local to the scene, so they need converting before they can be compared
    // with finger or shadow points. The pointer is not checked: (a, b) must be a cell of the
    // board.
    Vec2 worldOfCell(int a, int b) const { return g->convertToWorldSpace(g->cellAt(a, b)->getPosition()); }
    GameScene* g = nullptr;
};

TEST_F(DropTest, RefusedDropsSendThePieceHomeAtOnce)
{
    // A filledA of -1 means no blocker, and a negative a swaps the target cell for a fixed finger
    // point. Dropped at (4, 4), 400 covers (3, 4), (4, 4) and (5, 4), so the last three cases
    // block its anchor, its right cell and its left cell.
    const struct { const char* what; int a, b; int filledA, filledB; bool unusable; } cases[] = {
        {"far off the board", -6, 20, -1, -1, false},
        {"hanging over the edge", 0, 4, -1, -1, false},   // 400 reaches (-1, 4)
        {"onto a filled cell", 4, 4, 4, 4, false},
        {"one cell onto a filled cell", 4, 4, 5, 4, false},
        {"onto an unusable cell", 4, 4, 3, 4, true},
    };
    for (auto& c : cases) {
        const bool blocker = c.filledA >= 0;
        // The unusable cell gets no content, so the refusal there rests on the usable flag alone.
        if (blocker && c.unusable) g->setCellUsable(c.filledA, c.filledB, false);
        else if (blocker) fill(g, c.filledA, c.filledB);

        Block* piece = g->getTray(0);
        drag(g, 0, c.a < 0 ? Vec2(20, 1200) : fingerFor(g, 0, c.a, c.b));
        EXPECT_EQ(piece->getPosition(), piece->home) << c.what;
        EXPECT_FLOAT_EQ(piece->getScale(), g->trayScale) << c.what;
        EXPECT_EQ(piece->getCode(), 400) << c.what;
        EXPECT_EQ(g->getDragged(), nullptr) << c.what;
        EXPECT_EQ(g->getMoveCount(), 0) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(piece->shadow(i)->isVisible()) << c.what;
        const auto s = sounds();
        EXPECT_TRUE(played(s, SOUND_PICK)) << c.what;
        EXPECT_TRUE(played(s, SOUND_RETURN)) << c.what;
        EXPECT_FALSE(played(s, SOUND_DROP)) << c.what;

        // Every case shares one scene. A blocker left behind would let the next case be refused
        // for the wrong reason.
        if (blocker) {
            g->setCellUsable(c.filledA, c.filledB, true);
            g->setCellContent(c.filledA, c.filledB, Cell::CELL_EMPTY, 0);
        }
    }
}

TEST_F(DropTest, ALiftedPieceFloatsAboveTheFingerWithShadowsOnTheCells)
{
    const Vec2 finger = fingerFor(g, 0, 4, 4);
    drag(g, 0, finger, true);
    Block* piece = g->getDragged();
    ASSERT_EQ(piece, g->getTray(0));
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    const Vec2 at = g->convertToWorldSpace(piece->getPosition());
    EXPECT_NEAR(at.x, finger.x, 1e-3);
    EXPECT_NEAR(at.y, finger.y + 200, 1e-3);
    // 400 is (0,0), (-1,0), (1,0): the shadows sit on (4,4), (3,4), (5,4).
    const int cells[3][2] = {{4, 4}, {3, 4}, {5, 4}};
    // Shadow i belongs to cell i of the shape, and its position is local to the piece, so it is
    // converted through the piece and not the scene.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(piece->shadow(i)->isVisible());
        const Vec2 s = piece->convertToWorldSpace(piece->shadow(i)->getPosition());
        const Vec2 want = worldOfCell(cells[i][0], cells[i][1]);
        EXPECT_NEAR(s.x, want.x, 1e-3);
        EXPECT_NEAR(s.y, want.y, 1e-3);
    }
    // Off the board the shadows go.
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    // With the lift of 200 the piece hangs at (700, 240), below the lowest cell centre at about y
    // = 371.
    ev->touchMoved({700, 40});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(piece->shadow(i)->isVisible());
    ev->touchEnded({700, 40});
}

TEST_F(DropTest, CompletingALinePreviewsItThenClearsIt)
{
    // Column a = 4 full but for the three cells the vertical three will fill.
    for (auto [a, b] : line(g, 0, 4))
        if (b < 3 || b > 5) fill(g, a, b, 2);
    fill(g, 0, 4, 6);   // off the line: must stay untouched
    dragTo(g, 1, 4, 4, true);
    for (auto [a, b] : line(g, 0, 4)) {
        Cell* c = g->cellAt(a, b);
        const bool landing = b >= 3 && b <= 5;
        EXPECT_EQ(c->marked, landing) << a << "," << b;
        // The landing cells stay empty until the release, so there is no placed picture whose
        // scale could be checked.
        if (landing) continue;
        EXPECT_FLOAT_EQ(c->picture->getScale(), g->focusScale) << a << "," << b;
        EXPECT_TRUE(c->highlight->isVisible()) << a << "," << b;
    }
    EXPECT_FLOAT_EQ(g->cellAt(0, 4)->picture->getScale(), GameScene::CELL_DEFAULT_SCALE);
    EXPECT_FALSE(g->cellAt(0, 4)->highlight->isVisible());

    eng::Director::get()->getEventDispatcher()->touchEnded(fingerFor(g, 1, 4, 4));
    // Three points for the cells placed and nine for the cells of the cleared line.
    EXPECT_EQ(g->getScore(), 3 + 9);
    EXPECT_EQ(g->getMoveCount(), 1);
    for (auto [a, b] : line(g, 0, 4)) {
        const Cell* c = g->cellAt(a, b);
        EXPECT_EQ(at(g, a, b).hits, 0);
        EXPECT_EQ(at(g, a, b).code, Cell::CELL_EMPTY);
        EXPECT_EQ(c->picture, nullptr);
        EXPECT_FALSE(c->highlight->isVisible());
    }
    EXPECT_EQ(g->state().at(0, 4).code, 6);
    const auto s = sounds();
    EXPECT_TRUE(played(s, SOUND_DROP));
    EXPECT_TRUE(played(s, SOUND_LINE_CLEAR));
}

TEST_F(DropTest, APlacedPieceBecomesBoardContent)
{
    dragTo(g, 0, 2, 6);
    for (auto [a, b] : {std::pair{2, 6}, {1, 6}, {3, 6}}) {
        const Cell* c = g->cellAt(a, b);
        EXPECT_EQ(at(g, a, b).code, 4);
        EXPECT_EQ(at(g, a, b).hits, 1);
        ASSERT_NE(c->picture, nullptr);
        EXPECT_EQ(c->picture->getTexture(), eng::Texture::load("res/ingame/hexa4.webp"));
        EXPECT_FLOAT_EQ(c->picture->getScale(), GameScene::CELL_DEFAULT_SCALE);
    }
    // lastDrop holds the cell under the piece's anchor, not the leftmost cell covered.
    EXPECT_EQ(g->lastDrop, Vec2(2, 6));
    EXPECT_EQ(g->getScore(), 3);
    EXPECT_EQ(g->getMoveCount(), 1);
    EXPECT_FALSE(g->getTray(0)->isEnabledBlock());
    EXPECT_TRUE(g->getTray(1)->isEnabledBlock());
    EXPECT_FALSE(played(sounds(), SOUND_NEW_BLOCKS));   // two pieces are left
}

TEST_F(DropTest, TheLastPieceBringsANewTrayBeforeTheOutOfMovesTest)
{
    dragTo(g, 0, 4, 1);
    dragTo(g, 1, 1, 4);
    dragTo(g, 2, 6, 2);
    EXPECT_EQ(g->getMoveCount(), 3);
    // An empty tray fits nowhere, so testing for moves before the new deal would end the game
    // here.
    EXPECT_FALSE(g->isGameOverShown());
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(g->getTray(k)->isEnabledBlock());
    EXPECT_FALSE(g->isTraySelectable());
    testsupport::stepFrames(18);
    EXPECT_TRUE(g->isTraySelectable());
}

TEST_F(DropTest, ACancelledTouchSendsThePieceBackWithoutADrop)
{
    // The piece is held where a release would place it, so only the cancel can explain the
    // unchanged move count.
    dragTo(g, 0, 4, 4, true);
    eng::Director::get()->getEventDispatcher()->touchCancelled();
    Block* piece = g->getTray(0);
    EXPECT_EQ(g->getDragged(), nullptr);
    EXPECT_EQ(piece->getPosition(), piece->home);
    EXPECT_FLOAT_EQ(piece->getScale(), g->trayScale);
    EXPECT_EQ(g->getMoveCount(), 0);
}

TEST_F(DropTest, TheTrayIsNotPickedWhileADealIsArriving)
{
    const int codes[3] = {0, 0, 0};
    // No frame is stepped after this call, so the touch comes while the pieces are still on their
    // way.
    g->createDPBlock(codes);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchBegan(slotPoint(g, 0));
    EXPECT_EQ(g->getDragged(), nullptr);
    ev->touchEnded(slotPoint(g, 0));
}

} // namespace
