// The board under the tray is kept as one picture while it stands still (a
// piece held or moved in the finger), and the board under the cells while the
// finger crosses them. Every frame drawn from a picture must equal the board
// drawn as it comes, and a change (another spot's highlights, the board
// itself) must show in the very frame it happens.
#include "BoardFixture.h"

#include "engine/Renderer.h"

namespace {

struct KeptBoardTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        eng::DisplayOptions o;
        o.headless = true;
        ASSERT_TRUE(eng::Display::get()->open(o));
    }
    void TearDown() override
    {
        eng::Director::get()->reset();
        eng::Display::get()->close();
        BoardTest::TearDown();
    }
    static std::vector<eng::Node*> marksOf(GameScene* g)
    {
        std::vector<eng::Node*> found;
        for (eng::Node* c : g->getChildren())
            if (c->getBeneathMark() != eng::Node::BeneathMark::None) found.push_back(c);
        return found;
    }
    void markAll(bool on)
    {
        for (eng::Node* m : marks) m->setBeneathMark(on ? eng::Node::BeneathMark::Before : eng::Node::BeneathMark::None);
    }
    // The frame drawn as it comes, with no picture.
    std::vector<uint8_t> plainFrame()
    {
        markAll(false);
        std::vector<uint8_t> px = frame();
        markAll(true);
        return px;
    }
    std::vector<uint8_t> frame()
    {
        eng::Display::get()->renderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(eng::Display::get()->readPixels(px, w, h));
        return px;
    }
    // The frame with the board kept (twice: it is kept once it stood still a
    // frame) against the same frame drawn as it comes; whether it was kept.
    bool keptFrameMatches(const char* what)
    {
        const std::vector<uint8_t> plain = plainFrame();
        frame();
        const std::vector<uint8_t> kept = frame();
        EXPECT_EQ(kept.size(), plain.size()) << what;
        size_t differ = 0;
        for (size_t i = 0; i < std::min(kept.size(), plain.size()); ++i) differ += kept[i] != plain[i];
        EXPECT_EQ(differ, 0u) << what << ": bytes differ";
        return eng::Display::get()->lastFrameFromPicture();
    }
    std::vector<eng::Node*> marks;
};

TEST_F(KeptBoardTest, AHeldPieceMovesOverTheKeptBoardAndAChangeOnTheBoardShowsAtOnce)
{
    GameScene* g = start();
    marks = marksOf(g);
    ASSERT_EQ(marks.size(), 2u) << "under the cells and under the tray";
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (g->cellAt(a, b) && !(b == 4 && a >= 2 && a <= 6)) fill(g, a, b, (a + 2 * b) % 9);
    deal(g, 800, 802, 100);
    const eng::Vec2 over = fingerFor(g, 0, 4, 4);
    drag(g, 0, over, true);
    ASSERT_NE(g->getDragged(), nullptr);
    EXPECT_TRUE(keptFrameMatches("held over the open row"));
    // The finger moves a little: the piece moves above the kept board.
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchMoved(over + eng::Vec2(3, 2));
    testsupport::stepFrames(1);
    EXPECT_TRUE(keptFrameMatches("moved a little"));
    // On and off the row, frame after frame: the highlights come and go, so
    // the cells change in every frame; the board under them stays kept.
    for (int f = 0; f < 4; ++f) {
        ev->touchMoved(over + eng::Vec2(0, f % 2 ? 0 : 300));
        testsupport::stepFrames(1);
        const std::vector<uint8_t> changed = frame();
        EXPECT_TRUE(eng::Display::get()->lastFrameFromPicture()) << "frame " << f << ": the board under the cells";
        EXPECT_TRUE(plainFrame() == changed) << "frame " << f << ": the changed cells show at once";
        frame();   // a frame without marks let the pictures go; one with them again
    }
    // The board picture itself moves: nothing can be kept in that frame.
    eng::Node* boardPicture = nullptr;
    for (eng::Node* c : g->getChildren())
        if (c->getLocalZOrder() == 1 && !boardPicture) boardPicture = c;
    ASSERT_NE(boardPicture, nullptr);
    frame();
    boardPicture->setPosition(boardPicture->getPosition() + eng::Vec2(2, 0));
    const std::vector<uint8_t> moved = frame();
    EXPECT_FALSE(eng::Display::get()->lastFrameFromPicture()) << "the board moved";
    EXPECT_TRUE(plainFrame() == moved) << "the moved board shows at once";
    ev->touchCancelled();
}

} // namespace
