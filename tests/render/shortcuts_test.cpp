// The renderer's shortcuts (a first full-screen fill becomes the clear) must
// never change a pixel: every scene here is drawn with them and without them
// and the two frames must be equal byte for byte.
#include "MediaFixture.h"

using namespace eng;

namespace {

struct ShortcutsTest : media_test::MediaTest {
    // Draws the running scene both ways; returns the batches saved.
    void expectSameFrames(const char* what)
    {
        Display::get()->setDrawShortcuts(false);
        draw();
        const std::vector<uint8_t> plain = rgba_;
        const int plainBatches = Display::get()->lastFrameBatches();
        Display::get()->setDrawShortcuts(true);
        draw();
        const int batches = Display::get()->lastFrameBatches();
        EXPECT_LE(batches, plainBatches) << what;
        size_t differ = 0;
        for (size_t i = 0; i < plain.size(); ++i) differ += plain[i] != rgba_[i];
        EXPECT_EQ(differ, 0u) << what << ": bytes differ";
        saved = plainBatches - batches;
    }
    int saved = 0;
};

ColorRect* fullScreen(Color4B c)
{
    ColorRect* r = ColorRect::create(c, 720, 1280);
    r->setPosition(360, 640);
    return r;
}

Sprite* gem(const std::filesystem::path& dir, float x, float y)
{
    media_test::writePng(dir, "gem.png", 40, 40, [](int px, int py) {
        const int d = std::abs(px - 20) + std::abs(py - 20);
        return Color4B{uint8_t(200 - 4 * d), 120, uint8_t(5 * d), uint8_t(d < 18 ? 255 : d < 20 ? 128 : 0)};
    });
    Sprite* s = Sprite::create("gem.png");
    s->setPosition(x, y);
    s->setRotation(17);
    return s;
}

TEST_F(ShortcutsTest, OpaqueBackgroundsDrawnFirstBecomeTheClear)
{
    Scene* sc = newScene();
    sc->addChild(fullScreen({44, 49, 60, 255}));
    Node* layer = Node::create();
    layer->addChild(fullScreen({44, 49, 60, 255}));
    layer->addChild(gem(dir_, 300, 500));
    sc->addChild(layer);
    expectSameFrames("two backgrounds, then a picture");
    EXPECT_EQ(saved, 1) << "both backgrounds were one batch; the shortcut drops it";
}

TEST_F(ShortcutsTest, FillsThatAreNotTheBackgroundAreDrawn)
{
    struct Case {
        const char* what;
        Color4B colour;
        float scale, rotation;
        bool pictureFirst;
    } cases[] = {
        {"half transparent", {200, 10, 10, 128}, 1, 0, false},
        {"a little smaller than the screen", {200, 10, 10, 255}, 0.999f, 0, false},
        {"turned", {10, 200, 10, 255}, 1, 90, false},
        {"after a picture", {10, 10, 200, 255}, 1, 0, true},
    };
    for (const Case& c : cases) {
        Scene* sc = newScene();
        if (c.pictureFirst) sc->addChild(gem(dir_, 360, 640));
        ColorRect* r = fullScreen(c.colour);
        r->setScale(c.scale);
        r->setRotation(c.rotation);
        sc->addChild(r);
        sc->addChild(gem(dir_, 200, 300));
        expectSameFrames(c.what);
    }
}

} // namespace
