// Playback by the frame delta: once-played animations end exactly at their
// duration and report it (the callback may remove the node), loops restart
// at zero without drifting, and bad requests leave the node as it was.
#include "SkeletonFixture.h"

using namespace eng;
using testsupport::stepFrames;

namespace {

struct PlayTest : skeltest::SkeletonTest {
    Skeleton* ice()
    {
        Skeleton* s = Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(PlayTest, OnceEndsAtTheDurationAndTheCallbackMayRemoveTheNode)
{
    Scene* scene = runScene();
    Skeleton* fx = ice();
    ASSERT_NE(fx, nullptr);
    RefPtr<Skeleton> keep(fx);   // to look at it after it has left the scene
    int completions = 0;
    float poseAtEnd = -1;
    fx->setCompletionCallback([&](Skeleton* s) {
        ++completions;
        poseAtEnd = s->getTime();
        s->removeFromParent();
    });
    fx->play("animation", false);
    scene->addChild(fx, 50);

    // 0.55 s is 33 frames of 1/60 s.
    stepFrames(32);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(fx->getTime(), 32.0f / 60, 1e-4);
    stepFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FLOAT_EQ(poseAtEnd, 0.55f);           // the final pose is in place when it reports
    EXPECT_EQ(fx->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(fx->referenceCount(), 1);          // only ours: the scene let go at the frame's end
    stepFrames(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(PlayTest, CallbackMayPlayAgainAndReplaceItself)
{
    Scene* scene = runScene();
    Skeleton* fx = ice();
    ASSERT_NE(fx, nullptr);
    int first = 0, second = 0;
    fx->setCompletionCallback([&](Skeleton* s) {
        ++first;
        s->setCompletionCallback([&](Skeleton*) { ++second; });
        s->play("animation", false);
    });
    fx->play("animation", false);
    scene->addChild(fx);
    stepFrames(33);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->getTime(), 0.0f);
    stepFrames(33);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(PlayTest, LoopRestartsAtZeroWithoutDrift)
{
    Scene* scene = runScene();
    Skeleton* fx = ice();
    ASSERT_NE(fx, nullptr);
    int completions = 0;
    fx->setCompletionCallback([&](Skeleton*) { ++completions; });
    fx->play("animation", true);
    scene->addChild(fx);
    const int ring = fx->findSlot("ring");

    stepFrames(33);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->isLooping());
    EXPECT_NEAR(fx->getTime(), 0.0f, 1e-4);
    EXPECT_NEAR(fx->getSlotColor(ring).a, 0.9f, 1e-3);   // the ring's alpha at time 0
    stepFrames(6);
    EXPECT_NEAR(fx->getTime(), 0.1f, 1e-4);
    stepFrames(33 * 20);
    EXPECT_NEAR(fx->getTime(), 0.1f, 1e-3);
    EXPECT_EQ(completions, 0);   // loops never complete
}

TEST_F(PlayTest, NodeOutsideTheRunningSceneDoesNotAdvance)
{
    runScene();
    Skeleton* fx = ice();
    ASSERT_NE(fx, nullptr);
    RefPtr<Skeleton> keep(fx);
    fx->play("animation", false);
    stepFrames(10);
    EXPECT_EQ(fx->getTime(), 0.0f);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(PlayTest, UnknownAnimationOrTrackIsLoggedAndIgnored)
{
    Scene* scene = runScene();
    Skeleton* fx = ice();
    ASSERT_NE(fx, nullptr);
    scene->addChild(fx);
    fx->play("nothing", false);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(fx->getAnimation(), "");
    fx->play("animation", true, 1);
    EXPECT_FALSE(fx->isPlaying());
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("no animation named \"nothing\""), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("track"), std::string::npos) << logged[1];

    // A bad request while playing leaves the running animation alone.
    fx->play("animation", true);
    stepFrames(6);
    fx->play("nothing", false);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->isLooping());
    EXPECT_NEAR(fx->getTime(), 0.1f, 1e-4);
    fx->stop();
    stepFrames(6);
    EXPECT_NEAR(fx->getTime(), 0.1f, 1e-4);
}

} // namespace
