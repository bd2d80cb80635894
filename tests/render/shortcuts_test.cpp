// The renderer's shortcuts (a first full-screen fill becomes the clear; draws
// of one texture are brought together where nothing they touch comes
// between; what a later opaque draw paints over is left out) must never
// change a pixel: every scene here is drawn with them and without them and
// the two frames must be equal byte for byte.
#include "MediaFixture.h"

#include "engine/render/OpaqueRect.h"

#include <algorithm>
#include <cstring>
#include <random>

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
        covered = Display::get()->lastFrameCovered();
        // A draw is made in at most 48 scissored pieces (16 round covers).
        EXPECT_LE(batches, 48 * plainBatches) << what;
        size_t differ = 0;
        for (size_t i = 0; i < plain.size(); ++i) differ += plain[i] != rgba_[i];
        EXPECT_EQ(differ, 0u) << what << ": bytes differ";
        saved = plainBatches - batches;
        this->batches = batches;
    }
    int saved = 0, covered = 0, batches = 0;

    // A new running scene with scene.png stretched over it, under a clip that
    // shifts what it holds when `clipped`; what a case draws goes into the node returned.
    Node* sceneOverBackground(bool clipped)
    {
        Scene* sc = newScene();
        Node* root = sc;
        if (clipped) {
            ClipRect* clip = ClipRect::create({600, 900});
            clip->setPosition(360, 640);
            sc->addChild(clip);
            root = Node::create();
            root->setPosition(-60, -190);
            clip->addChild(root);
        }
        Sprite* back = Sprite::create("scene.png");
        back->setPosition(350, 630);
        back->setScale(5.7f);
        root->addChild(back);
        return root;
    }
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

// Soft-edged hexagons in four colours (a transparent margin round each, as
// the game's cells have), a square without one, and plain rectangles, at
// random places, turns, scales and flips: dense scenes where most of them
// overlap and sparse ones where most of them are apart.
TEST_F(ShortcutsTest, ReorderedDrawsLeaveEveryPixelAsItWas)
{
    const char* names[] = {"hexA.png", "hexB.png", "hexC.png", "hexD.png"};
    for (int k = 0; k < 4; ++k)
        media_test::writePng(dir_, names[k], 46, 40, [k](int x, int y) {
            // Flat-top hexagon of half-width 22, half-height 19, centred in the picture.
            const float dx = std::abs(float(x) + 0.5f - 23), dy = std::abs(float(y) + 0.5f - 20);
            const float inside = std::min(19 - dy, (22 - dx) * 1.7f - dy * 0.9f);
            const uint8_t a = uint8_t(std::clamp(inside * 128.0f + 128.0f, 0.0f, 255.0f));
            return Color4B{uint8_t(60 * k + 40), uint8_t(200 - 40 * k), uint8_t(90 + x * 3), a};
        });
    media_test::writePng(dir_, "square.png", 32, 32, [](int x, int y) {
        return Color4B{uint8_t(x * 8), uint8_t(y * 8), 200, 200};
    });
    std::mt19937 rng(7);
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * float(rng() % 10000) / 10000.0f; };
    int savedInSparse = 0;
    for (int round = 0; round < 6; ++round) {
        const bool dense = round % 2 == 0;
        Scene* sc = newScene();
        for (int i = 0; i < 220; ++i) {
            Node* n = nullptr;
            const int kind = int(rng() % 12);
            if (kind < 8) n = Sprite::create(names[kind % 4]);
            else if (kind < 10) n = Sprite::create("square.png");
            else n = ColorRect::create({uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(100 + rng() % 156)}, 30, 18);
            if (dense) {
                n->setPosition(between(100, 620), between(200, 1080));
                n->setRotation(between(0, 360));
                n->setScale(between(0.5f, 2.5f));
            } else {
                // A loose grid: neighbours close, sometimes closer than their margins.
                n->setPosition(40 + float(i % 14) * 48 + between(-6, 6), 60 + float(i / 14) * 70 + between(-6, 6));
                n->setRotation(rng() % 3 == 0 ? between(0, 360) : 0);
                n->setScale(between(0.8f, 1.15f));
            }
            if (auto* sp = dynamic_cast<Sprite*>(n)) {
                sp->setFlippedX(rng() % 2 == 0);
                sp->setFlippedY(rng() % 3 == 0);
                sp->setOpacity(uint8_t(120 + rng() % 136));
            }
            sc->addChild(n);
        }
        expectSameFrames(dense ? "dense" : "sparse");
        if (!dense) savedInSparse += saved;
    }
    EXPECT_GT(savedInSparse, 300) << "sparse scenes draw in far fewer batches";
}

// A board's shape: a large hexagon, clear round it, soft at its edges, opaque
// inside but for a half-clear slot, over a scene. Drawn unturned it is made in
// bands that leave out its clear sides and draw its opaque middle unblended;
// a smaller one that a larger opaque one covers is left out; turned, flipped,
// faded or clipped it must come out the same too.
TEST_F(ShortcutsTest, LargePicturesInBandsAndWhollyHiddenOnesLeftOutWithoutChangingAPixel)
{
    media_test::writePng(dir_, "scene.png", 120, 200, [](int x, int y) {
        return Color4B{uint8_t(x * 2), uint8_t(y), uint8_t(255 - x), uint8_t(150 + (x + y) % 100)};
    });
    auto hexagon = [](float w, float h) {
        return [w, h](int x, int y) {
            // Flat-top hexagon: inside when |dy| <= h/2 and |dx| + |dy| / sqrt(3) <= w/2.
            const float dx = std::abs(float(x) + 0.5f - w / 2), dy = std::abs(float(y) + 0.5f - h / 2);
            const float d = std::max(dy - h / 2, dx + dy / 1.7320508f - w / 2);
            const bool slot = std::abs(dx - w / 4) < 6 && dy < 8;
            const float a = std::clamp(1.5f - d, 0.0f, 1.0f) * (slot ? 0.5f : 1.0f);
            return Color4B{uint8_t(60 + x % 50), uint8_t(70 + y % 40), 90, uint8_t(a * 255)};
        };
    };
    media_test::writePng(dir_, "board.png", 177, 154, hexagon(177, 154));
    media_test::writePng(dir_, "board2.png", 212, 184, hexagon(212, 184));
    struct Case {
        const char* what;
        float scale, rotation;
        bool flip, clip, second;
        uint8_t opacity;
        bool leavesOut;   // the smaller board under the larger one
    } cases[] = {
        {"at an odd scale", 3.71f, 0, false, false, false, 255, false},
        {"magnified a little", 1.13f, 0, false, false, false, 255, false},
        {"at part opacity", 3.71f, 0, false, false, false, 200, false},
        {"under a clip", 3.3f, 0, false, true, false, 255, false},
        {"flipped", 3.71f, 0, true, false, false, 255, false},
        {"turned", 3.0f, 7, false, false, false, 255, false},
        {"under a larger opaque board", 3.1f, 0, false, false, true, 255, true},
        {"under a larger faded board", 3.1f, 0, false, false, true, 254, false},
    };
    for (const Case& c : cases) {
        Node* root = sceneOverBackground(c.clip);
        Sprite* board = Sprite::create("board.png");
        board->setPosition(361.37f, 655.61f);
        board->setScale(c.scale);
        board->setRotation(c.rotation);
        board->setFlippedX(c.flip);
        board->setFlippedY(c.flip);
        board->setOpacity(c.second ? 255 : c.opacity);
        root->addChild(board);
        root->addChild(gem(dir_, 300, 500));   // something between the two boards
        if (c.second) {
            Sprite* over = Sprite::create("board2.png");
            over->setPosition(361.37f, 655.61f);
            over->setScale(c.scale);
            over->setOpacity(c.opacity);
            root->addChild(over);
        }
        root->addChild(gem(dir_, 420, 700));   // and on top
        expectSameFrames(c.what);
        // The scene under an unturned opaque board is cut round it anyway.
        if (c.leavesOut) EXPECT_GE(covered, 2) << c.what << ": the scene and the smaller board";
        if (c.rotation != 0) EXPECT_EQ(covered, 0) << c.what;
        if (c.scale > 3 && c.rotation == 0 && !c.flip) EXPECT_GT(batches, 8) << c.what << ": made in bands";
    }
}

} // namespace

TEST(RowSpans, FindTheVisiblePartAndTheLongestOpaqueRunOfEachRow)
{
    // '#' opaque, '+' half, '.' clear; one row each.
    struct Case {
        const char* what;
        const char* row;
        RowSpan expected;
    } cases[] = {
        {"all clear", "......", {0, 0, 0, 0}},
        {"all opaque", "######", {0, 6, 0, 6}},
        {"soft edges", ".+##+.", {1, 5, 2, 4}},
        {"the longer of two runs", "#+###.", {0, 5, 2, 5}},
        {"half only", "..++..", {2, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        const int w = int(std::strlen(c.row));
        std::vector<uint8_t> px(size_t(w) * 4, 0);
        for (int i = 0; i < w; ++i) px[size_t(i) * 4 + 3] = c.row[i] == '#' ? 255 : c.row[i] == '+' ? 128 : 0;
        const std::vector<RowSpan> rows = rowSpans(px.data(), w, 1, w * 4);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].visible0, c.expected.visible0) << c.what;
        EXPECT_EQ(rows[0].visible1, c.expected.visible1) << c.what;
        EXPECT_EQ(rows[0].opaque0, c.expected.opaque0) << c.what;
        EXPECT_EQ(rows[0].opaque1, c.expected.opaque1) << c.what;
    }
}

TEST(OpaqueRect, FindsTheLargestFullyOpaqueRectangle)
{
    struct Case {
        const char* what;
        int w, h;
        const char* mask;   // rows top first: '#' opaque, '+' half, '.' clear
        Rect expected;
    } cases[] = {
        {"all clear", 3, 2, "...""...", Rect()},
        {"all opaque", 3, 2, "###""###", Rect(0, 0, 3, 2)},
        {"half transparent does not count", 3, 2, "#+#""###", Rect(0, 1, 3, 1)},
        {"a tall block beats a wide strip", 4, 4, "####"".##."".##."".##.", Rect(1, 0, 2, 4)},
        {"a hole splits it", 5, 3, "#####""##.##""#####", Rect(0, 0, 2, 3)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> px(size_t(c.w * c.h * 4), 0);
        for (int i = 0; i < c.w * c.h; ++i) px[size_t(i) * 4 + 3] = c.mask[i] == '#' ? 255 : c.mask[i] == '+' ? 128 : 0;
        const Rect r = opaqueRect(px.data(), c.w, c.h, c.w * 4);
        EXPECT_EQ(r.size.width * r.size.height, c.expected.size.width * c.expected.size.height) << c.what;
        if (c.expected.size.width > 0) {
            EXPECT_EQ(r.origin.x, c.expected.origin.x) << c.what;
            EXPECT_EQ(r.origin.y, c.expected.origin.y) << c.what;
        }
    }
}

// A popup's shape: a scene, a half-transparent dimmer, then an opaque card
// with soft corners, scaled by odd factors, flipped or at part opacity, under
// a clip or not. What the card covers is left out, and no pixel changes.
TEST_F(ShortcutsTest, WhatAnOpaqueCardCoversIsLeftOutWithoutChangingAPixel)
{
    media_test::writePng(dir_, "scene.png", 120, 200, [](int x, int y) {
        return Color4B{uint8_t(x * 2), uint8_t(y), uint8_t(255 - x), uint8_t(150 + (x + y) % 100)};
    });
    media_test::writePng(dir_, "card.png", 90, 70, [](int x, int y) {
        // Opaque inside, soft and clear at the rounded corners.
        const float dx = std::max(0.0f, std::abs(float(x) + 0.5f - 45) - 33), dy = std::max(0.0f, std::abs(float(y) + 0.5f - 35) - 23);
        const float d = std::sqrt(dx * dx + dy * dy) - 10;
        return Color4B{uint8_t(250 - y), 240, uint8_t(200 + x / 2), uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255)};
    });
    struct Case {
        const char* what;
        float scaleX, scaleY;
        bool flip, clip, nine, rows;
        uint8_t opacity;
        bool leavesOut;
    } cases[] = {
        {"a picture at odd scales", 5.13f, 9.71f, false, false, false, false, 255, true},
        {"flipped both ways", 4.4f, 7.3f, true, false, false, false, 255, true},
        {"under a clip", 5.5f, 8.25f, false, true, false, false, 255, true},
        {"a nine-slice card", 1, 1, false, false, true, false, 255, true},
        {"opaque rows on the card cut it in pieces", 1, 1, false, false, true, true, 255, true},
        {"part opacity covers nothing", 5.13f, 9.71f, false, false, false, false, 254, false},
    };
    for (const Case& c : cases) {
        Node* root = sceneOverBackground(c.clip);
        root->addChild(fullScreen({0, 0, 0, 140}));
        Node* card = nullptr;
        if (c.nine) {
            NineSlice* n = NineSlice::create("card.png", Rect(20, 20, 50, 30));
            n->setContentSize({611.3f, 803.7f});
            card = n;
        } else {
            Sprite* sp = Sprite::create("card.png");
            sp->setScaleX(c.scaleX);
            sp->setScaleY(c.scaleY);
            sp->setFlippedX(c.flip);
            sp->setFlippedY(c.flip);
            card = sp;
        }
        card->setPosition(361.37f, 655.61f);
        card->setOpacity(c.opacity);
        root->addChild(card);
        for (int row = 0; c.rows && row < 5; ++row) {
            ColorRect* r = ColorRect::create({uint8_t(40 * row), 200, 90, 255}, 500.5f, 101.3f);
            r->setPosition(360.3f + float(row % 2) * 13, 420.7f + float(row) * 117.4f);
            root->addChild(r);
        }
        root->addChild(gem(dir_, 300, 500));   // something on the card
        expectSameFrames(c.what);
        if (c.leavesOut) EXPECT_GE(covered, 2) << c.what << ": the scene and the dimmer under the card";
        else EXPECT_EQ(covered, 0) << c.what;
    }
}
