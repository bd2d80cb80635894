// Drawing: each slot's region through its bone, the right way up, with the
// slot's colour and the node's cascaded colour and opacity; and the shipped
// ice effect seen in a headless screenshot.
#include "SkeletonFixture.h"

#include "engine/Renderer.h"

using namespace eng;

namespace {

// Plain ints rather than bytes, so that near() can subtract two channels and get a negative
// difference.
struct Px {
    int r, g, b;
};

class DrawTest : public skeltest::SkeletonTest {
public:
    // The display is opened once and shared by the tests of this suite, so each test has to leave
    // it without a scene.
    static void SetUpTestSuite()
    {
        DisplayOptions o;
        o.headless = true;
        ASSERT_TRUE(Display::get()->open(o));
    }
    static void TearDownTestSuite()
    {
        // The order matters: first the running scene, then nodes still waiting in the autorelease
        // pool, then the cached skeleton files. The display closes last, so whatever those held is
        // released while it is still open.
        Director::get()->reset();
        AutoreleasePool::drain();
        Skeleton::purgeCache();
        Display::get()->close();
    }

protected:
    // Draws one frame and copies it into rgba; at() is meaningful only afterwards. The size is
    // checked because the tests use fixed positions on a picture of 720 by 1280.
    void grab()
    {
        Display::get()->renderFrame();
        ASSERT_TRUE(Display::get()->readPixels(rgba, w, h));
        ASSERT_EQ(w, 720);
        ASSERT_EQ(h, 1280);
    }
    // Design point, origin bottom-left.
    Px at(int x, int y) const
    {
        // The rows are stored top first with four bytes per pixel, so y is turned over: y 624
        // reads row 655. There is no range check; x and y must lie inside the picture.
        const uint8_t* p = rgba.data() + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

::testing::AssertionResult near(Px got, Px want, int tol = 3)
{
    // The tolerance leaves room for rounding when colours and alphas are multiplied and blended.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ")";
}

TEST_F(DrawTest, RegionFollowsItsBoneWithSlotAndNodeTint)
{
    // Page quadrants (rows top first): red | green over blue | white.
    skeltest::writePng(dir + "q.png", 16, 16, [](int x, int y) {
        if (y < 8) return x < 8 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        return x < 8 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255};
    });
    skeltest::writeText(dir + "q.atlas", "atlas 1\npage q.png 16 16\nregion all 0 0 16 16\n");
    // The expected colours are the page colour times the slot colour and the node tint, faded by
    // both alphas over black. Slot colour 00ff80 turns white into 0,255,128, and opacity 128
    // brings a channel of 255 down to 128.
    const struct { const char* what; const char* slotColor; uint8_t opacity; Color3B tint; Px red, green, blue, white; } cases[] = {
        {"plain", "ffffffff", 255, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
        {"slot half alpha", "ffffff80", 255, {255, 255, 255}, {128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 128}},
        {"slot colour", "00ff80ff", 255, {255, 255, 255}, {0, 0, 0}, {0, 255, 0}, {0, 0, 128}, {0, 255, 128}},
        {"node tint and opacity", "ffffffff", 128, {0, 255, 255}, {0, 0, 0}, {0, 128, 0}, {0, 0, 128}, {0, 128, 128}},
        {"node transparent", "ffffffff", 0, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    int n = 0;
    for (auto& c : cases) {
        // A new name per case, because parsed skeletons are cached by name and the first slot
        // colour would otherwise be used throughout. The atlas stays the same and can be shared.
        const std::string json = dir + "q" + std::to_string(n++) + ".json";
        // The bone turns the region a quarter counter-clockwise: its top edge faces left.
        skeltest::writeText(json, std::string(R"({"format": "tessarinth-skeleton", "version": 1,
            "bones": [{"name": "root"}, {"name": "b", "parent": "root", "rotation": 90}],
            "slots": [{"name": "s", "bone": "b", "attachment": "all", "color": ")") + c.slotColor + R"("}],
            "animations": {}})");
        Scene* scene = runScene();
        Skeleton* s = Skeleton::create(json, dir + "q.atlas");
        ASSERT_NE(s, nullptr) << c.what;
        s->setPosition(360, 640);
        s->setScale(4);   // 64 x 64 points
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        scene->addChild(s);
        grab();
        // The 64-point square reaches from 328 to 392 across and from 608 to 672 up. The samples
        // lie 16 points from its centre, in the middle of each quadrant. The quarter turn brings
        // the page's top left, red, to the bottom left.
        EXPECT_TRUE(near(at(344, 624), c.red)) << c.what << ": red, bottom left";
        EXPECT_TRUE(near(at(344, 656), c.green)) << c.what << ": green, top left";
        EXPECT_TRUE(near(at(376, 624), c.blue)) << c.what << ": blue, bottom right";
        EXPECT_TRUE(near(at(376, 656), c.white)) << c.what << ": white, top right";
        EXPECT_TRUE(near(at(360, 700), {0, 0, 0})) << c.what << ": nothing outside the region";
        Director::get()->reset();
    }
}

TEST_F(DrawTest, IceScreenshotMidAnimationShowsTheBurst)
{
    Scene* scene = runScene();
    Skeleton* ice = Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
    ASSERT_NE(ice, nullptr);
    ice->setPosition(360, 640);
    ice->play("animation", false);
    scene->addChild(ice);
    testsupport::stepFrames(9);   // 0.15 s: flash fading, ring growing, shards on their way
    const std::string png = dir + "ice.png";
    ASSERT_TRUE(Display::get()->screenshot(png));
    testsupport::Rgba shot;
    ASSERT_TRUE(testsupport::readPng(png, shot));
    ASSERT_EQ(shot.w, 720);
    ASSERT_EQ(shot.h, 1280);
    // The sum of the three channels must pass 60, so very faint pixels count as dark.
    auto lit = [&](int x, int y) {   // screenshot rows are top first
        const eng::Color4B c = shot.at(x, 1279 - y);
        return c.r + c.g + c.b > 60;
    };
    int nearCentre = 0, total = 0, farAway = 0;
    // Every second pixel in both directions is enough for these counts and saves three quarters of
    // the reads.
    for (int y = 0; y < 1280; y += 2) {
        for (int x = 0; x < 720; x += 2) {
            const int dx = x - 360, dy = y - 640;
            const bool close = dx * dx + dy * dy <= 50 * 50;
            if (close) ++total;
            if (!lit(x, y)) continue;
            if (close) ++nearCentre;
            // Distances are compared as squares, which needs no root. The limit of 130 leaves a
            // margin around the burst.
            if (dx * dx + dy * dy > 130 * 130) ++farAway;
        }
    }
    EXPECT_GT(nearCentre, total / 4) << nearCentre << " of " << total << " pixels lit near the centre";
    EXPECT_EQ(farAway, 0) << "the burst is about 90 points across";
}

} // namespace
