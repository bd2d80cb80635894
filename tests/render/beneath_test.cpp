// What lies under an open popup is kept as one picture while it stands still
// (engine/render/FrameSnapshot.h). Every frame here is compared byte for byte
// with the same scene drawn without the picture: a change beneath must show
// in the very next frame, a change above must keep the picture in use.
#include "MediaFixture.h"

#include "engine/Action.h"
#include "engine/render/GlPicture.h"

using namespace eng;

namespace {

// Each case runs with the picture kept by the desktop GL driver's blit, and
// as a target texture drawn 1:1 on desktop GL and on GLES (the renderer of
// a phone and of the browser).
struct Way {
    bool blit;
    const char* renderer;
    const char* name;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }   // ctest's list names the way, not its bytes

struct BeneathTest : media_test::MediaTest, ::testing::WithParamInterface<Way> {
    static void reopen(const char* renderer)
    {
        Display::get()->close();
        DisplayOptions o;
        o.headless = true;
        o.renderer = renderer;
        ASSERT_TRUE(Display::get()->open(o));
    }
    void TearDown() override
    {
        GlPicture::setAllowed(true);
        MediaTest::TearDown();
        if (reopened) reopen("");
    }
    void SetUp() override
    {
        MediaTest::SetUp();
        GlPicture::setAllowed(GetParam().blit);
        if (Display::get()->rendererName() != GetParam().renderer) {
            reopen(GetParam().renderer);
            reopened = true;
            if (Display::get()->rendererName() != GetParam().renderer) GTEST_SKIP() << "no " << GetParam().renderer;
        }
        media_test::writePng(dir_, "disc.png", 60, 60, [](int x, int y) {
            const int d = (x - 30) * (x - 30) + (y - 30) * (y - 30);
            return Color4B{uint8_t(40 + 3 * x), 180, uint8_t(4 * y), uint8_t(d < 700 ? 255 : d < 900 ? 120 : 0)};
        });
        Scene* sc = newScene();
        ColorRect* bg = ColorRect::create({30, 60, 90, 255}, 720, 1280);
        bg->setPosition(360, 640);
        sc->addChild(bg);
        mover = Sprite::create("disc.png");
        mover->setPosition(200, 300);
        mover->setRotation(20);
        sc->addChild(mover);
        popup = Node::create();
        sc->addChild(popup, 100);
        dim = ColorRect::create({0, 0, 0, 204}, 720, 1280);
        dim->setPosition(360, 640);
        popup->addChild(dim, -1);
        panel = ColorRect::create({240, 240, 250, 230}, 600, 400);
        panel->setPosition(360, 640);
        popup->addChild(panel, 5);
        badge = Sprite::create("disc.png");
        badge->setPosition(360, 700);
        popup->addChild(badge, 10);
        marked = {dim};
        markAll(true);
    }

    void markAll(bool on)
    {
        for (Node* n : marked) n->setBeneathMark(on ? Node::BeneathMark::Through : Node::BeneathMark::None);
    }

    // Draws a frame the kept way and checks it against the same scene drawn
    // without any picture; returns whether beneath came from the picture.
    bool frameMatches(const char* what, int w = 720, int h = 1280)
    {
        markAll(false);
        Display::get()->renderFrame();
        std::vector<uint8_t> plain;
        int pw = 0, ph = 0;
        EXPECT_TRUE(Display::get()->readPixels(plain, pw, ph));
        markAll(true);
        // Twice: the picture is made once beneath stood still for a frame.
        bool fromPicture = false;
        for (int k = 0; k < 2; ++k) {
            Display::get()->renderFrame();
            EXPECT_TRUE(Display::get()->readPixels(rgba_, w_, h_));
            EXPECT_EQ(w_, w) << what;
            EXPECT_EQ(h_, h) << what;
            size_t differ = plain.size() == rgba_.size() ? 0 : plain.size() + 1;
            for (size_t i = 0; i < plain.size() && i < rgba_.size(); ++i) differ += plain[i] != rgba_[i];
            EXPECT_EQ(differ, 0u) << what << ", frame " << k << ": bytes differ";
            fromPicture = Display::get()->lastFrameFromPicture();
        }
        return fromPicture;
    }

    Sprite* mover = nullptr;
    Sprite* badge = nullptr;
    Node* popup = nullptr;
    ColorRect* dim = nullptr;
    ColorRect* panel = nullptr;
    std::vector<Node*> marked;
    bool reopened = false;
};

TEST_P(BeneathTest, AChangeBeneathShowsInTheNextFrameAndAChangeAboveKeepsThePicture)
{
    EXPECT_TRUE(frameMatches("at rest"));
    EXPECT_TRUE(Display::get()->holdsBeneathPicture());
    // Desktop GL here always has framebuffer objects.
    EXPECT_EQ(Display::get()->beneathPictureInDriver(), GetParam().blit);

    // Above the dimmer: the picture stays in use.
    badge->setPosition(380, 720);
    panel->setOpacity(200);
    EXPECT_TRUE(frameMatches("popup moved"));

    // Beneath: the first frame after each change is drawn afresh and must show it.
    const struct { const char* what; std::function<void()> change; } beneath[] = {
        {"moved", [&] { mover->setPosition(230, 320); }},
        {"turned", [&] { mover->setRotation(45); }},
        {"tinted", [&] { mover->setColor({255, 120, 120}); }},
        {"hidden", [&] { mover->setVisible(false); }},
        {"new node", [&] { mover->getParent()->addChild(ColorRect::create({200, 30, 30, 255}, 80, 80)); }},
        {"dimmer fades", [&] { dim->setOpacity(150); }},
    };
    for (const auto& c : beneath) {
        Display::get()->renderFrame();
        std::vector<uint8_t> before;
        int bw = 0, bh = 0;
        ASSERT_TRUE(Display::get()->readPixels(before, bw, bh));
        ASSERT_TRUE(Display::get()->lastFrameFromPicture()) << c.what;
        c.change();
        Display::get()->renderFrame();
        EXPECT_FALSE(Display::get()->lastFrameFromPicture()) << c.what;
        ASSERT_TRUE(Display::get()->readPixels(rgba_, w_, h_));
        EXPECT_NE(before, rgba_) << c.what << ": the change beneath did not show";
        EXPECT_TRUE(frameMatches(c.what)) << c.what;
    }
}

// The dimmer and the panel over it both marked: a panel that changes leaves
// the screen and the dimmer kept, and is kept itself once it stands still.
TEST_P(BeneathTest, APanelThatChangesFallsBackToTheDimmersPicture)
{
    marked = {dim, panel};
    markAll(true);
    EXPECT_TRUE(frameMatches("at rest"));
    for (int f = 0; f < 4; ++f) {
        panel->setOpacity(uint8_t(200 - 10 * f));
        Display::get()->renderFrame();
        EXPECT_TRUE(Display::get()->lastFrameFromPicture()) << "frame " << f;
        std::vector<uint8_t> kept = rgba_;
        ASSERT_TRUE(Display::get()->readPixels(kept, w_, h_));
        markAll(false);
        Display::get()->renderFrame();
        ASSERT_TRUE(Display::get()->readPixels(rgba_, w_, h_));
        EXPECT_EQ(kept, rgba_) << "frame " << f << ": bytes differ";
        markAll(true);
        Display::get()->renderFrame();   // the marks are back; beneath stood still
    }
    mover->setPosition(260, 300);
    EXPECT_TRUE(frameMatches("moved beneath"));
}

TEST_P(BeneathTest, AnActionBeneathIsDrawnEveryFrameAndTheWindowSizeIsFollowed)
{
    mover->runAction(act::moveBy(1.0f, {100, 0}));
    frameMatches("first");
    for (int f = 0; f < 5; ++f) {
        Director::get()->stepFrame(1.0f / 60);
        Display::get()->renderFrame();
        EXPECT_FALSE(Display::get()->lastFrameFromPicture()) << "frame " << f;
    }
    mover->stopAllActions();
    EXPECT_TRUE(frameMatches("stopped"));

    // Another frame size: a picture of the new size, the same pixels as drawn.
    Director::get()->setFrameSize({360, 640});
    Display::get()->renderFrame();
    EXPECT_FALSE(Display::get()->lastFrameFromPicture()) << "a picture of the old size";
    EXPECT_TRUE(frameMatches("half size", 360, 640));
    Director::get()->setFrameSize({720, 1280});
    EXPECT_TRUE(frameMatches("full size"));
}

TEST_P(BeneathTest, ThePictureGoesWhenThePopupCloses)
{
    EXPECT_TRUE(frameMatches("open"));
    EXPECT_TRUE(Display::get()->holdsBeneathPicture());
    popup->removeFromParent();
    Display::get()->renderFrame();
    EXPECT_FALSE(Display::get()->holdsBeneathPicture());
    EXPECT_EQ(Node::beneathMarks(), 0);
}

// A mark inside a clip is not used: the picture would lose the clip.
TEST_P(BeneathTest, AMarkInsideAClipIsIgnored)
{
    ClipRect* clip = ClipRect::create({720, 1280});
    popup->removeFromParent();
    clip->addChild(popup);
    mover->getParent()->addChild(clip, 100);
    EXPECT_FALSE(frameMatches("clipped"));
}

INSTANTIATE_TEST_SUITE_P(Pictures, BeneathTest,
                         ::testing::Values(Way{true, "opengl", "Blit"}, Way{false, "opengl", "Texture"},
                                           Way{false, "opengles2", "GlesTexture"}),
                         [](const ::testing::TestParamInfo<Way>& p) { return std::string(p.param.name); });

} // namespace
