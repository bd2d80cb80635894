// What the renderer puts on screen: places, rotation, tint, opacity, clipping.
#include "MediaFixture.h"
#include "support/Pictures.h"

#include <SDL.h>

using namespace eng;
using namespace media_test;

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name, and with it their own
// display opened and closed around them.
struct DrawTest : media_test::MediaTest {};

// Start-up asks for a surface with depth 24 and stencil 8 (the clipping of
// nested containers needs the stencil); a GL renderer must have at least that.
TEST_F(DrawTest, TheGlSurfaceHasTheDepthAndStencilStartUpAsksFor)
{
    // The fixture changes only the headless flag, so these defaults are also what the open display
    // was asked for.
    const DisplayOptions asked;
    EXPECT_EQ(asked.surface.depth, 24);
    EXPECT_EQ(asked.surface.stencil, 8);
    ASSERT_NE(Display::get()->sdlRenderer(), nullptr);
    const std::string name = Display::get()->rendererName();
    if (name != "opengl" && name != "opengles2") GTEST_SKIP() << "the " << name << " renderer has no GL surface";
    // SDL reads each size back from the current context and reports a GL error
    // left over from the renderer as its own, so drain those first.
    auto glGetError = reinterpret_cast<unsigned (*)()>(SDL_GL_GetProcAddress("glGetError"));
    ASSERT_NE(glGetError, nullptr);
    const auto size = [&](SDL_GLattr attr) {
        // glGetError hands back and clears one flag per call, so it is repeated until it returns
        // 0.
        while (glGetError() != 0) {}
        // Starting at -1 keeps a failed query from passing the minimum checks below.
        int v = -1;
        EXPECT_EQ(SDL_GL_GetAttribute(attr, &v), 0) << SDL_GetError();
        return v;
    };
    const int depth = size(SDL_GL_DEPTH_SIZE), stencil = size(SDL_GL_STENCIL_SIZE);
    const int red = size(SDL_GL_RED_SIZE), alpha = size(SDL_GL_ALPHA_SIZE);
    // The sizes are lower bounds because a driver may grant more bits than were asked for.
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    EXPECT_GE(red, 8);
    EXPECT_GE(alpha, 8);
}

TEST_F(DrawTest, ColorRectCoversItsRectangleOnly)
{
    auto* r = ColorRect::create({255, 0, 0, 255}, 100, 50);
    r->setPosition(200, 300);   // anchored at its centre: x 150..250, y 275..325
    show(r);
    draw();
    // Points one inside the corners must be red and points just beyond each side black, so a shift
    // or a wrong size of a point or two shows up.
    EXPECT_TRUE(near(at(151, 276), kRed));
    EXPECT_TRUE(near(at(249, 324), kRed));
    EXPECT_TRUE(near(at(200, 300), kRed));
    for (auto [x, y] : {std::pair{149.f, 300.f}, {251.f, 300.f}, {200.f, 274.f}, {200.f, 326.f}})
        EXPECT_TRUE(near(at(x, y), kBlack)) << x << "," << y;
}

// A quarter-coloured picture tells orientation apart: top-left red, top-right
// green, bottom-left blue, bottom-right white (in picture rows, top first).
std::string quadrants(const std::filesystem::path& dir) {
    return media_test::writePng(dir, "quad.png", 64, 64, [](int x, int y) {
        if (y < 32) return x < 32 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        return x < 32 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255};
    });
}

TEST_F(DrawTest, SpriteOrientationRotationAndFlip)
{
    // Written into dir_, the only search path, so the sprites below can load it by its bare name.
    quadrants(dir_);
    // The four colours are the corners as seen on screen. Positive rotation is clockwise: at 90
    // the blue bottom-left corner moves to the top left and the red top-left corner to the top
    // right.
    const struct { const char* what; float rotation; bool flipX, flipY; Px tl, tr, bl, br; } cases[] = {
        {"upright", 0, false, false, kRed, kGreen, kBlue, kWhite},
        {"90 clockwise", 90, false, false, kBlue, kRed, kWhite, kGreen},
        {"180", 180, false, false, kWhite, kBlue, kGreen, kRed},
        {"flipped x", 0, true, false, kGreen, kRed, kWhite, kBlue},
        {"flipped y", 0, false, true, kBlue, kWhite, kRed, kGreen},
    };
    for (auto& c : cases) {
        auto* s = Sprite::create("quad.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(64, 64));
        s->setPosition(360, 640);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        // Each case gets a fresh scene, so the previous sprite cannot show through.
        show(s);
        // The samples lie 16 points from the centre on both axes, in the middle of each 32-point
        // quadrant, where filtering at the seams cannot mix colours.
        draw();
        // On screen: top is larger y.
        EXPECT_TRUE(near(at(344, 656), c.tl)) << c.what << " top-left";
        EXPECT_TRUE(near(at(376, 656), c.tr)) << c.what << " top-right";
        EXPECT_TRUE(near(at(344, 624), c.bl)) << c.what << " bottom-left";
        EXPECT_TRUE(near(at(376, 624), c.br)) << c.what << " bottom-right";
        // The sprite reaches x 392, so 400 is just outside it.
        EXPECT_TRUE(near(at(360 + 40, 640), kBlack)) << c.what;
    }
}

TEST_F(DrawTest, RotatedScaledSpriteCentreAndExtent)
{
    media_test::writePng(dir_, "bar.png", 100, 20, [](int, int) { return Color4B{0, 255, 0, 255}; });
    auto* s = Sprite::create("bar.png");
    s->setPosition(300, 500);
    s->setRotation(90);   // a 100x20 bar, now standing: x 290..310, y 450..550 before scaling
    s->setScale(2.0f);    // x 280..320, y 400..600
    show(s);
    draw();
    EXPECT_TRUE(near(at(300, 500), kGreen));
    // Without the rotation the bar would span x 200..400 and y 480..520, leaving this point black
    // and (324, 500) green.
    EXPECT_TRUE(near(at(300, 597), kGreen));
    EXPECT_TRUE(near(at(283, 403), kGreen));
    EXPECT_TRUE(near(at(300, 604), kBlack));
    EXPECT_TRUE(near(at(324, 500), kBlack));
}

TEST_F(DrawTest, OpacityAndColourCascadeIntoTheVertexTint)
{
    // Opacities multiply down the tree and the result blends over opaque black. White at 128 gives
    // 128; with the rectangle's own 128 it is 128 x 128 / 255, about 64. Colours multiply per
    // channel in the same way, and the frame's alpha stays 255.
    const struct { const char* what; uint8_t parentOpacity; Color3B parentColor; Color4B rect; Px want; } cases[] = {
        {"parent half opacity", 128, Color3B::white(), {255, 255, 255, 255}, {128, 128, 128, 255}},
        {"parent and own alpha", 128, Color3B::white(), {255, 255, 255, 128}, {64, 64, 64, 255}},
        {"transparent parent", 0, Color3B::white(), {255, 255, 255, 255}, kBlack},
        {"parent colour", 255, {255, 0, 0}, {255, 255, 255, 255}, kRed},
        {"colour times colour", 255, {255, 128, 0}, {128, 255, 255, 255}, {128, 128, 0, 255}},
    };
    for (auto& c : cases) {
        auto* parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        parent->setColor(c.parentColor);
        auto* r = ColorRect::create(c.rect, 40, 40);
        r->setPosition(100, 100);
        // The parent stays at the origin, so the rectangle's position is also its place on screen.
        parent->addChild(r);
        show(parent);
        draw();
        EXPECT_TRUE(near(at(100, 100), c.want, 2)) << c.what;
    }
}

TEST_F(DrawTest, TintedSpriteMultipliesItsPixels)
{
    media_test::writePng(dir_, "grey.png", 16, 16, [](int, int) { return Color4B{200, 100, 50, 255}; });
    auto* s = Sprite::create("grey.png");
    s->setPosition(50, 50);
    s->setColor({255, 128, 0});
    s->setOpacity(255);
    show(s);
    draw();
    // Each channel is pixel x tint / 255: 200 stays 200, 100 x 128 / 255 is about 50, and 50 x 0
    // is 0.
    EXPECT_TRUE(near(at(50, 50), {200, 50, 0, 255}, 2));
}

TEST_F(DrawTest, ClipRectCutsItsChildrenAndNestsByIntersection)
{
    Scene* scene = newScene();
    auto* outer = ClipRect::create({200, 200});
    // A ClipRect is placed by its bottom-left corner, whereas a ColorRect is placed by its centre.
    outer->setPosition(100, 100);   // clips to x 100..300, y 100..300
    auto* big = ColorRect::create({0, 0, 255, 255}, 600, 600);
    // In world terms this covers 0..600 on both axes, more than the clip, so the blue edges seen
    // below come from the clip alone.
    big->setPosition(200, 200);
    outer->addChild(big);
    auto* inner = ClipRect::create({100, 100});
    inner->setPosition(150, 150);   // parent space: world x 250..350, cut to 250..300
    auto* red = ColorRect::create({255, 0, 0, 255}, 600, 600);
    // Centred on the inner container's corner at world (250, 250), it reaches from -50 to 550 and
    // overfills both clips.
    red->setPosition(0, 0);
    inner->addChild(red);
    outer->addChild(inner);
    scene->addChild(outer);
    // A sibling after the container is drawn unclipped again.
    auto* after = ColorRect::create({0, 255, 0, 255}, 20, 20);
    // Far outside the outer clip, so it would vanish if the clip were still set after the
    // container.
    after->setPosition(500, 500);
    scene->addChild(after);
    draw();

    EXPECT_TRUE(near(at(101, 101), kBlue));
    EXPECT_TRUE(near(at(299, 299), kRed));
    EXPECT_TRUE(near(at(260, 260), kRed));
    EXPECT_TRUE(near(at(240, 260), kBlue));   // outside the inner clip
    EXPECT_TRUE(near(at(99, 150), kBlack));
    EXPECT_TRUE(near(at(150, 301), kBlack));
    // x 310 lies within the inner clip's own 250..350, so red here would mean the inner clip had
    // replaced the outer one instead of being intersected with it.
    EXPECT_TRUE(near(at(310, 280), kBlack));   // inner child beyond the outer clip
    EXPECT_TRUE(near(at(500, 500), kGreen));
}

TEST_F(DrawTest, DisjointNestedClipsDrawNothing)
{
    auto* outer = ClipRect::create({50, 50});
    outer->setPosition(0, 0);
    auto* inner = ClipRect::create({50, 50});
    inner->setPosition(400, 400);
    // Large enough to cover the whole canvas from (400, 400), so only the clipping can keep it off
    // the screen.
    auto* r = ColorRect::create({255, 0, 0, 255}, 2000, 2000);
    inner->addChild(r);
    outer->addChild(inner);
    show(outer);
    draw();
    // The middle of the outer clip, the middle of the inner one, and the canvas centre: an empty
    // intersection must hide everything, not count as no clip at all.
    for (auto [x, y] : {std::pair{25.f, 25.f}, {425.f, 425.f}, {360.f, 640.f}})
        EXPECT_TRUE(near(at(x, y), kBlack)) << x << "," << y;
}

TEST_F(DrawTest, PictureTooLargeForTheRendererIsSkipped)
{
    Scene* scene = newScene();
    std::vector<uint8_t> px(size_t(40000) * 4, 255);
    auto* wide = Sprite::createWithTexture(Texture::fromPixels(40000, 1, px.data()));
    ASSERT_NE(wide, nullptr);
    wide->setPosition(360, 640);
    // Scaled to 400 x 50 points around the canvas centre, the white picture would cover the point
    // checked below if it were drawn.
    wide->setScale(0.01f, 50.0f);
    scene->addChild(wide);
    // Added after the oversized picture to show that skipping it does not stop the rest of the
    // scene.
    auto* r = ColorRect::create({255, 0, 0, 255}, 20, 20);
    r->setPosition(100, 100);
    scene->addChild(r);
    draw();
    draw();   // and again, without trying (and logging) every frame
    EXPECT_TRUE(near(at(360, 640), kBlack));
    EXPECT_TRUE(near(at(100, 100), kRed));
}

TEST_F(DrawTest, ScreenshotWritesTheDesignSizeFrame)
{
    auto* r = ColorRect::create({255, 0, 0, 255}, 10, 10);
    r->setPosition(5, 1275);   // the top-left corner of the canvas
    show(r);
    const std::string path = (dir_ / "shot.png").string();
    // There is no draw() before this, so screenshot has to render the running scene itself.
    ASSERT_TRUE(Display::get()->screenshot(path));
    testsupport::Rgba shot;
    ASSERT_TRUE(testsupport::readPng(path, shot));
    EXPECT_EQ(shot.w, 720);
    EXPECT_EQ(shot.h, 1280);
    // Picture rows count from the top, so unlike at() nothing is flipped here. The rectangle fills
    // rows 0..9; an upside-down file would show red at (2, 1277) instead.
    auto px = [&](int x, int y) {
        const eng::Color4B c = shot.at(x, y);
        return Px{c.r, c.g, c.b, c.a};
    };
    EXPECT_TRUE(near(px(2, 2), kRed));
    EXPECT_TRUE(near(px(12, 2), kBlack));
    EXPECT_TRUE(near(px(2, 1277), kBlack));
    // A path that cannot be written is reported through the return value.
    EXPECT_FALSE(Display::get()->screenshot((dir_ / "no-such-dir" / "x.png").string()));
}

} // namespace
