// Sampling: the runtime's pose matches the reference player of
// tools/content/check_skeletons.py, on the shipped ice effect and on a small
// skeleton that exercises what the ice effect does not (parent chains,
// colour timelines, keys that start late, stepped holds).
#include "SkeletonFixture.h"

using namespace eng;

namespace {

// An empty fixture type of its own gives these tests their own suite name, as TEST_F names the
// suite after its fixture.
struct PoseTest : skeltest::SkeletonTest {};

::testing::AssertionResult sameAffine(const Affine& got, const float (&want)[6], float tol = 2e-3f)
{
    // Same field order as `want`, so one index serves both. (a, b) is where the x axis goes, (c,
    // d) where the y axis goes: a 90 degree turn reads 0, 1, -1, 0.
    const float g[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    // One absolute tolerance covers the axes and the translation alike. The first field outside it
    // ends the check, but the message prints all six; field 4 is tx.
    for (int i = 0; i < 6; ++i)
        if (std::abs(g[i] - want[i]) > tol)
            return ::testing::AssertionFailure() << "got (" << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3]
                                                 << ", " << g[4] << ", " << g[5] << ") field " << i << " wants "
                                                 << want[i];
    return ::testing::AssertionSuccess();
}

// No scene runs and no frame is stepped here: sample() sets the pose for a given time directly, so
// the expected values do not depend on frame deltas.
TEST_F(PoseTest, IceMatchesTheReferencePlayer)
{
    Skeleton* ice = Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
    ASSERT_NE(ice, nullptr);
    ASSERT_TRUE(ice->hasAnimation("animation"));
    // Selects the animation that the sample() calls below pose, so it has to come before them.
    ice->play("animation", false);
    EXPECT_FLOAT_EQ(ice->getDuration(), 0.55f);

    // World transforms (a, b, c, d, tx, ty) printed by check_skeletons.pose().
    const struct { float t; const char* bone; float m[6]; } bones[] = {
        {0.0f, "shard0", {0.95133f, 0.30819f, -0.30819f, 0.95133f, 7.611f, 2.465f}},
        {0.0f, "sparkle1", {0.6f, 0, 0, 0.6f, 30, 26}},
        {0.0f, "ring", {0.35f, 0, 0, 0.35f, 0, 0}},
        {0.1f, "shard0", {0.85330f, -0.28613f, 0.28613f, 0.85330f, 32.387f, 6.78767f}},
        {0.1f, "shard3", {-0.83719f, 0.33032f, -0.33032f, -0.83719f, -29.896f, -6.55433f}},
        {0.25f, "shard0", {0.21591f, -0.71825f, 0.71825f, 0.21591f, 59.641f, 11.543f}},
        {0.25f, "ring", {0.94375f, 0, 0, 0.94375f, 0, 0}},
        {0.4f, "shard3", {0.12956f, 0.58584f, -0.58584f, 0.12956f, -64.987f, -15.82667f}},
        {0.4f, "sparkle1", {0.92f, 0, 0, 0.92f, 30, 26}},
        {0.55f, "shard0", {-0.48179f, -0.13372f, 0.13372f, -0.48179f, 74.507f, 14.137f}},
        {0.55f, "ring", {1.3f, 0, 0, 1.3f, 0, 0}},
    };
    // Each row samples its own time before it reads the bone, so rows do not depend on one another
    // and can be added in any order.
    for (auto& c : bones) {
        const int b = ice->findBone(c.bone);
        // Stops the test on a missing name, before a negative index reaches getBoneWorld().
        ASSERT_GE(b, 0) << c.bone;
        ice->sample(c.t);
        EXPECT_TRUE(sameAffine(ice->getBoneWorld(b), c.m)) << c.bone << " at " << c.t;
    }
    // Slot alphas, linear and stepped (sparkle1 blinks on held keys).
    const struct { float t; const char* slot; float alpha; } slots[] = {
        {0.0f, "ring", 0.9f}, {0.0f, "sparkle1", 0}, {0.1f, "ring", 0.675f}, {0.1f, "flash", 0.90909f},
        {0.1f, "sparkle1", 1}, {0.25f, "ring", 0.3375f}, {0.25f, "sparkle1", 1}, {0.4f, "shard0", 0.5f},
        {0.4f, "sparkle1", 0}, {0.55f, "shard0", 0},
    };
    // The ring fades by 2.25 per second: 0.9 - 2.25 * 0.1 = 0.675 and 0.9 - 2.25 * 0.25 = 0.3375.
    for (auto& c : slots) {
        const int s = ice->findSlot(c.slot);
        ASSERT_GE(s, 0) << c.slot;
        ice->sample(c.t);
        EXPECT_NEAR(ice->getSlotColor(s).a, c.alpha, 1e-4) << c.slot << " at " << c.t;
    }
}

// root (100, 50) turned 90 degrees; arm 10 along it, stretched twice along x;
// hand 5 further along the arm. Values checked against check_skeletons.pose().
constexpr const char* kChainAtlas = "atlas 1\npage p.png 8 8\nregion r 0 0 4 4\n";
// Keys are relative to the setup pose: translate and rotate add to it, scale multiplies it. The
// root's key of 90 therefore turns it to 180 degrees. "stepped" sits on the key that starts the
// held span.
constexpr const char* kChainJson = R"({
 "format": "tessarinth-skeleton", "version": 1, "name": "chain",
 "bones": [
  {"name": "root", "x": 100, "y": 50, "rotation": 90},
  {"name": "arm", "parent": "root", "x": 10, "scaleX": 2},
  {"name": "hand", "parent": "arm", "x": 5}
 ],
 "slots": [
  {"name": "s1", "bone": "hand", "attachment": "r", "color": "ff0000ff"},
  {"name": "s2", "bone": "arm", "attachment": null, "color": "80808080"}
 ],
 "animations": {
  "move": {
   "duration": 1,
   "bones": {
    "arm": {"translate": [{"time": 0.2, "x": 0, "y": 0}, {"time": 0.6, "x": 4, "y": 8}]},
    "root": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 0.5, "angle": 90}]},
    "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}
   },
   "slots": {
    "s1": {"color": [{"time": 0, "color": "ff000080"}, {"time": 1, "color": "0000FFFF"}],
           "alpha": [{"time": 0.5, "value": 0.25}]}
   }
  }
 }
})";

TEST_F(PoseTest, ChainOfBonesColoursAndCurves)
{
    skeltest::writeText(dir + "chain.atlas", kChainAtlas);
    skeltest::writeText(dir + "chain.json", kChainJson);
    // The atlas page names p.png as 8 by 8, so the picture is written under that name and at that
    // size before create() loads it.
    skeltest::writePng(dir + "p.png", 8, 8, [](int, int) { return Color4B{255, 255, 255, 255}; });
    Skeleton* s = Skeleton::create(dir + "chain.json", dir + "chain.atlas");
    ASSERT_NE(s, nullptr);
    const int root = s->findBone("root"), arm = s->findBone("arm"), hand = s->findBone("hand");
    const int s1 = s->findSlot("s1"), s2 = s->findSlot("s2");
    ASSERT_EQ(s->getBoneCount(), 3);
    ASSERT_EQ(s->getSlotCount(), 2);

    // Before any play: the setup pose.
    EXPECT_TRUE(sameAffine(s->getBoneWorld(root), {0, 1, -1, 0, 100, 50}));
    // The arm starts at y = 50 + 10 = 60. The hand's 5 is doubled by the arm's scaleX, which gives
    // 60 + 10 = 70.
    EXPECT_TRUE(sameAffine(s->getBoneWorld(hand), {0, 2, -1, 0, 100, 70}));
    EXPECT_EQ(s->getSlotColor(s1), (SlotColor{1, 0, 0, 1}));
    EXPECT_EQ(s->getAnimation(), "");

    s->play("move", false);
    // At 0.4 the arm's translate is halfway between its keys, (2, 4), so its local position is
    // (12, 4). The root's 90 degree turn maps that to (-4, 12), giving (96, 62). The hand's x
    // scale is 1.8, times the arm's 2 is 3.6.
    const struct { float t; float root[6], arm[6], hand[6]; float s1[4]; } cases[] = {
        // Before the arm's first key: its first value; the rotation holds 0 until 0.5.
        {0.1f, {0, 1, -1, 0, 100, 50}, {0, 2, -1, 0, 100, 60}, {0, 2.4f, -1, 0, 100, 70}, {0.9f, 0, 0.1f, 0.25f}},
        {0.4f, {0, 1, -1, 0, 100, 50}, {0, 2, -1, 0, 96, 62}, {0, 3.6f, -1, 0, 96, 72}, {0.6f, 0, 0.4f, 0.25f}},
        {0.5f, {-1, 0, 0, -1, 100, 50}, {-2, 0, 0, -1, 87, 44}, {-4, 0, 0, -1, 77, 44}, {0.5f, 0, 0.5f, 0.25f}},
        // Past the last key and past the duration: the last values.
        {1.0f, {-1, 0, 0, -1, 100, 50}, {-2, 0, 0, -1, 86, 42}, {-6, 0, 0, -1, 76, 42}, {0, 0, 1, 0.25f}},
        {2.0f, {-1, 0, 0, -1, 100, 50}, {-2, 0, 0, -1, 86, 42}, {-6, 0, 0, -1, 76, 42}, {0, 0, 1, 0.25f}},
    };
    for (auto& c : cases) {
        s->sample(c.t);
        EXPECT_TRUE(sameAffine(s->getBoneWorld(root), c.root)) << "root at " << c.t;
        EXPECT_TRUE(sameAffine(s->getBoneWorld(arm), c.arm)) << "arm at " << c.t;
        EXPECT_TRUE(sameAffine(s->getBoneWorld(hand), c.hand)) << "hand at " << c.t;
        // s1 has both timelines: red and blue follow the colour keys, while the alpha timeline
        // overrides the alpha in those keys. Its single key at 0.5 gives 0.25 before and after
        // that time as well.
        const SlotColor got = s->getSlotColor(s1);
        EXPECT_NEAR(got.r, c.s1[0], 1e-4) << c.t;
        EXPECT_NEAR(got.g, c.s1[1], 1e-4) << c.t;
        EXPECT_NEAR(got.b, c.s1[2], 1e-4) << c.t;
        EXPECT_NEAR(got.a, c.s1[3], 1e-4) << c.t;
        // No timeline: the setup colour.
        EXPECT_NEAR(s->getSlotColor(s2).a, 128.0f / 255.0f, 1e-4);
    }
}

} // namespace
