// Pictures from files: sharing, missing and broken files, atlas frames, nine-slice.
#include "MediaFixture.h"

#include <fstream>

using namespace eng;
using namespace media_test;

namespace {

struct PictureTest : media_test::MediaTest {};

TEST_F(PictureTest, TexturesAreSharedByName)
{
    media_test::writePng(dir_, "a.png", 8, 4, [](int, int) { return Color4B{1, 2, 3, 255}; });
    Texture* t = Texture::load("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 8);
    EXPECT_EQ(t->height(), 4);
    EXPECT_EQ(Texture::load("a.png"), t);
    auto* s1 = Sprite::create("a.png");
    auto* s2 = Sprite::createWithTexture(t, Rect(2, 0, 4, 4));
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->getTexture(), t);
    EXPECT_EQ(s2->getTexture(), t);
    EXPECT_EQ(s2->getContentSize(), Size(4, 4));
    EXPECT_EQ(s1->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Texture::cachedCount(), 1u);

    // Still held by the sprites: purging keeps it; once they are gone it goes.
    Texture::purgeUnused();
    EXPECT_EQ(Texture::cachedCount(), 1u);
    AutoreleasePool::drain();
    Texture::purgeUnused();
    EXPECT_EQ(Texture::cachedCount(), 0u);
}

TEST_F(PictureTest, KeyedPixelTexturesAreCachedAndReplaced)
{
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    Texture* a = Texture::fromPixels(1, 1, red, "made/dot");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Texture::load("made/dot"), a);
    RefPtr<Texture> held(a);
    Texture* b = Texture::fromPixels(1, 1, green, "made/dot");
    EXPECT_EQ(Texture::load("made/dot"), b);
    EXPECT_EQ(static_cast<uint8_t*>(held->surface()->pixels)[0], 255);   // the holder keeps the old pixels
    EXPECT_EQ(Texture::fromPixels(0, 5, red), nullptr);
    EXPECT_TRUE(Files::get()->missing().empty());
}

TEST_F(PictureTest, MissingAndBrokenPicturesGiveNothingAndAreNotedOnce)
{
    { std::ofstream(dir_ / "broken.png") << "this is not a picture"; }
    { std::ofstream(dir_ / "empty.webp"); }
    for (const char* name : {"nowhere.png", "broken.png", "empty.webp", ""}) {
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_EQ(NineSlice::create(name, Rect()), nullptr) << name;
    }
    EXPECT_EQ(Sprite::createWithFrameName("no-frame"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    const std::vector<std::string> want{"nowhere.png", "broken.png", "empty.webp", "no-frame"};
    EXPECT_EQ(Files::get()->missing(), want);
}

TEST_F(PictureTest, WebpDecodesWithStraightAlpha)
{
    // A 4x2 lossless webp: left half opaque red, right half green at alpha 128.
    const unsigned char webp[] = {
        0x52, 0x49, 0x46, 0x46, 0x20, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
        0x38, 0x4c, 0x13, 0x00, 0x00, 0x00, 0x2f, 0x03, 0x40, 0x00, 0x10, 0x0f, 0x30, 0xff,
        0xfb, 0x1f, 0x0f, 0xfc, 0x0f, 0x07, 0x65, 0x88, 0xe8, 0x7f, 0x00, 0x00};
    std::ofstream(dir_ / "half.webp", std::ios::binary).write(reinterpret_cast<const char*>(webp), sizeof webp);
    Texture* t = Texture::load("half.webp");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->surface()->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
    auto px = [&](int x, int y) {
        const uint8_t* p = static_cast<uint8_t*>(t->surface()->pixels) + y * t->surface()->pitch + x * 4;
        return Px{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(near(px(0, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(px(3, 1), {0, 255, 0, 128}, 0));
}

TEST_F(PictureTest, AtlasFrameDrawsItsRectangle)
{
    // Left half red, right half green; the frame is the right half.
    media_test::writePng(dir_, "atlas.png", 40, 20, [](int x, int) {
        return x < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
    });
    SpriteFrames::add("right", Texture::load("atlas.png"), Rect(20, 0, 20, 20));
    auto* s = Sprite::createWithFrameName("right");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 20));
    s->setPosition(100, 100);
    s->setScale(4);   // 80x80: every sample well inside the frame
    show(s);
    draw();
    for (auto [x, y] : {std::pair{62.f, 62.f}, {100.f, 100.f}, {138.f, 138.f}})
        EXPECT_TRUE(near(at(x, y), kGreen)) << x << "," << y;
    EXPECT_TRUE(near(at(143, 100), kBlack));
}

// A 30x30 picture: a 10-pixel red border around a green centre.
void borderPicture(const std::filesystem::path& dir) {
    media_test::writePng(dir, "frame.png", 30, 30, [](int x, int y) {
        const bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
        return centre ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255};
    });
}

TEST_F(PictureTest, NineSliceKeepsBorderSizeAndStretchesTheCentre)
{
    borderPicture(dir_);
    auto* n = NineSlice::create("frame.png", Rect(10, 10, 10, 10));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getContentSize(), Size(30, 30));
    n->setContentSize({300, 100});
    n->setPosition(360, 640);   // x 210..510, y 590..690
    show(n);
    draw();
    const struct { float x, y; Px want; } probes[] = {
        {212, 640, kRed},   {218, 640, kRed},   {222, 640, kGreen}, {360, 640, kGreen},
        {498, 640, kGreen}, {502, 640, kRed},   {508, 640, kRed},   {360, 592, kRed},
        {360, 598, kRed},   {360, 602, kGreen}, {360, 678, kGreen}, {360, 682, kRed},
        {360, 688, kRed},   {205, 640, kBlack}, {360, 695, kBlack},
    };
    for (auto& p : probes) EXPECT_TRUE(near(at(p.x, p.y), p.want, 8)) << p.x << "," << p.y;
}

TEST_F(PictureTest, NineSliceShrinksBordersBelowTheirSize)
{
    borderPicture(dir_);
    // 10 points wide: the two 10-pixel borders get 5 points each, no centre.
    auto* n = NineSlice::create("frame.png", Rect(10, 10, 10, 10));
    n->setContentSize({10, 200});
    n->setScale(8, 1);   // x 320..400 on screen, so each border is 40 points wide
    n->setPosition(360, 640);
    show(n);
    draw();
    for (float x : {322.f, 338.f, 342.f, 358.f, 362.f, 378.f, 382.f, 398.f})
        EXPECT_TRUE(near(at(x, 700), kRed, 8)) << x;
    EXPECT_TRUE(near(at(360, 640), kRed, 8));   // the seam where both borders meet
}

TEST_F(PictureTest, NineSliceFullWidthStripStretchesOnlyVertically)
{
    // Rows 0..9 red, 10..11 green strip, 12..21 red: the strip is the centre.
    media_test::writePng(dir_, "strip.png", 40, 22, [](int, int y) {
        return y >= 10 && y < 12 ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255};
    });
    auto* n = NineSlice::create("strip.png", Rect(0, 10, 40, 2));
    n->setContentSize({40, 220});
    n->setPosition(100, 300);   // y 190..410: red 190..200, green 200..400, red 400..410
    show(n);
    draw();
    EXPECT_TRUE(near(at(100, 195), kRed, 8));
    EXPECT_TRUE(near(at(100, 205), kGreen, 8));
    EXPECT_TRUE(near(at(100, 395), kGreen, 8));
    EXPECT_TRUE(near(at(100, 405), kRed, 8));
    EXPECT_TRUE(near(at(81, 300), kGreen, 8));   // full width: no side borders
}

TEST_F(PictureTest, NineSliceZeroCapsMeanTheMiddleThird)
{
    borderPicture(dir_);
    auto* n = NineSlice::create("frame.png", Rect());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getCapInsets(), Rect(10, 10, 10, 10));
    // Insets reaching outside the picture are kept inside it.
    auto* m = NineSlice::create("frame.png", Rect(25, -5, 50, 10));
    EXPECT_EQ(m->getCapInsets(), Rect(25, 0, 5, 5));
}

} // namespace
