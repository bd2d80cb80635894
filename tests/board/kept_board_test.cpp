// The board under the tray is kept as one picture while it stands still (a
// piece held or moved in the finger). Every frame drawn from it must equal the
// board drawn as it comes, and a change on the board (another spot's
// highlights) must show in the very frame it happens.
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
    static eng::Node* markOf(GameScene* g)
    {
        for (eng::Node* c : g->getChildren())
            if (c->getBeneathMark() != eng::Node::BeneathMark::None) return c;
        return nullptr;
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
        mark->setBeneathMark(eng::Node::BeneathMark::None);
        const std::vector<uint8_t> plain = frame();
        mark->setBeneathMark(eng::Node::BeneathMark::Before);
        frame();
        const std::vector<uint8_t> kept = frame();
        EXPECT_EQ(kept.size(), plain.size()) << what;
        size_t differ = 0;
        for (size_t i = 0; i < std::min(kept.size(), plain.size()); ++i) differ += kept[i] != plain[i];
        EXPECT_EQ(differ, 0u) << what << ": bytes differ";
        return eng::Display::get()->lastFrameFromPicture();
    }
    eng::Node* mark = nullptr;
};

TEST_F(KeptBoardTest, AHeldPieceMovesOverTheKeptBoardAndAChangeOnTheBoardShowsAtOnce)
{
    GameScene* g = start();
    mark = markOf(g);
    ASSERT_NE(mark, nullptr);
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
    // Off the row: the highlights go, so the board changes in this frame.
    frame();
    ev->touchMoved(over + eng::Vec2(0, 300));
    testsupport::stepFrames(1);
    const std::vector<uint8_t> changed = frame();
    EXPECT_FALSE(eng::Display::get()->lastFrameFromPicture()) << "the board changed";
    mark->setBeneathMark(eng::Node::BeneathMark::None);
    EXPECT_TRUE(frame() == changed) << "the changed board shows at once";
    mark->setBeneathMark(eng::Node::BeneathMark::Before);
    ev->touchCancelled();
}

} // namespace
