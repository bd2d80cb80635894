// Scene flow: immediate start, deferred replacement, transitions, drawing of both scenes.
#include "EngineFixture.h"

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Scheduler.h"

#include <algorithm>

using namespace eng;
using namespace enginetest;

namespace {

// Fixture that builds named scenes, each with one probe child, all writing to the fixture's
// journal.
class DirectorTest : public EngineTest {
protected:
    ProbeScene* scene(const std::string& name)
    {
        ProbeScene* s = ProbeScene::create(name, &j);
        Probe* child = Probe::create(name + ".child", &j);
        s->addChild(child);
        return s;
    }
    // The cast holds for scenes built by scene(), whose first child is a Probe; a scene without
    // children must not be passed.
    static Probe* childOf(Scene* s) { return static_cast<Probe*>(s->getChildren().front()); }
    Director* d = Director::get();
};

TEST_F(DirectorTest, RunWithSceneEntersAtOnce)
{
    d->runWithScene(scene("a"));
    // No step is needed. The child enters before its scene, and all the "enter" lines come before
    // the first "enterDone".
    EXPECT_EQ(j, (Journal{"a.child:enter", "a:enter", "a.child:enterDone", "a:enterDone"}));
    EXPECT_TRUE(d->getRunningScene()->isRunning());
}

TEST_F(DirectorTest, ReplacementWaitsForTheFrameAndDestroysTheOldScene)
{
    ProbeScene* a = scene("a");
    d->runWithScene(a);
    // Asked for from inside a callback of the old scene.
    a->runAction(act::call([&] { d->replaceScene(scene("b")); j.push_back("asked"); }));
    // Drops the lines from entering scene a, so the journal holds just the frame of the swap.
    j.clear();
    step();
    // "asked" comes first, which shows that the request is only queued while the callback runs.
    // The swap follows in the same frame: a exits completely before b enters, and a is destroyed
    // last, after its callback has returned.
    EXPECT_EQ(j, (Journal{"asked", "a:exitStart", "a.child:exitStart", "a:exit", "a.child:exit", "b.child:enter",
                          "b:enter", "b.child:enterDone", "b:enterDone", "a:destroyed", "a.child:destroyed"}));
    EXPECT_EQ(d->getRunningScene()->getChildren().size(), 1u);
}

TEST_F(DirectorTest, ANewerRequestWinsAndTheUnusedSceneIsDiscarded)
{
    d->runWithScene(scene("a"));
    d->replaceScene(scene("b"));
    // This takes the place of the request for b, which has not been entered yet.
    d->replaceScene(scene("c"), Transition::None);
    EXPECT_TRUE(d->hasPendingScene());
    j.clear();
    step();
    EXPECT_EQ(only(j, "enter"), (Journal{"c.child", "c"}));
    // Scene b is destroyed without ever entering, and ahead of a, which was still running.
    EXPECT_EQ(only(j, "destroyed"), (Journal{"b", "b.child", "a", "a.child"}));
}

TEST_F(DirectorTest, TransitionsCallTheHandlersAtItsStartAndEnd)
{
    for (Transition t : {Transition::Fade, Transition::SlideInLeft, Transition::SlideInRight}) {
        SCOPED_TRACE(int(t));
        // Each kind starts from an empty director; draining destroys the scenes of the previous
        // round before new ones are made.
        d->reset();
        AutoreleasePool::drain();
        d->runWithScene(scene("a"));
        d->replaceScene(scene("b"), t, 0.4f);
        j.clear();
        step();
        // On the first frame of a transition the old scene is told it is leaving and the new one
        // enters; "exit" and "enterDone" are held back until the end.
        EXPECT_EQ(j, (Journal{"a:exitStart", "a.child:exitStart", "b.child:enter", "b:enter"}));
        EXPECT_TRUE(d->isInTransition());
        EXPECT_NE(d->getOutgoingScene(), nullptr);
        j.clear();
        // The transition lasts 24 frames counted from its start on frame 1. These steps reach
        // frame 24, where no handler may have run yet, and the next step ends it.
        step(23);
        EXPECT_TRUE(j.empty());
        step();   // 0.4 s after the start
        EXPECT_EQ(j, (Journal{"a:exit", "a.child:exit", "b.child:enterDone", "b:enterDone", "a:destroyed",
                              "a.child:destroyed"}));
        EXPECT_FALSE(d->isInTransition());
    }
}

TEST_F(DirectorTest, TouchesAreIgnoredWhileTheSceneChanges)
{
    Scene* b = scene("b");
    d->runWithScene(scene("a"));
    int began = 0;
    auto* l = TouchListener::create();
    // The listener claims each touch it gets, so began counts the touches the dispatcher let
    // through.
    l->onBegan = [&](Touch*, Event*) { ++began; return true; };
    d->getEventDispatcher()->addWithFixedPriority(l, 1);
    EventDispatcher* ev = d->getEventDispatcher();

    d->replaceScene(b, Transition::Fade, 0.4f);
    ev->touchBegan({10, 10});   // pending: the screen is about to go
    ev->touchEnded({10, 10});
    // The fade starts on the first of these frames, so the next touch falls in the middle of it.
    step(10);
    ev->touchBegan({10, 10});   // fading
    ev->touchEnded({10, 10});
    EXPECT_EQ(began, 0);
    // Brings the total to 25 frames, on which the 0.4 s fade ends and touches are delivered again.
    step(15);
    ev->touchBegan({10, 10});
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, DrawingDuringATransitionShowsBothScenes)
{
    struct Case { Transition t; float outX, inX, inOpacity; };
    // Values at a quarter of the way on a screen 720 wide: the old scene has moved by 180, and the
    // new one, which starts 720 to the side, still has 540 to go. With the fade the new scene has
    // an opacity of 0.25 and nothing moves.
    const Case cases[] = {
        {Transition::Fade, 0, 0, 0.25f},
        {Transition::SlideInLeft, 180, -540, 1},
        {Transition::SlideInRight, -180, 540, 1},
    };
    NullContext ctx;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.t));
        d->reset();
        AutoreleasePool::drain();
        ProbeScene* a = scene("a");
        ProbeScene* b = scene("b");
        d->runWithScene(a);
        d->replaceScene(b, c.t, 0.4f);
        step(7);   // the transition started on frame 1: 0.1 s of 0.4 s
        j.clear();
        d->drawScene(ctx);
        // The outgoing scene is drawn first, so the incoming one lies on top of it.
        EXPECT_EQ(only(j, "draw"), (Journal{"a.child", "b.child"}));
        EXPECT_NEAR(childOf(a)->lastWorld.tx, c.outX, 1e-2);
        EXPECT_NEAR(childOf(b)->lastWorld.tx, c.inX, 1e-2);
        EXPECT_NEAR(childOf(a)->lastOpacity, 1, 1e-4);
        EXPECT_NEAR(childOf(b)->lastOpacity, c.inOpacity, 1e-3);
    }
    // Runs past the end of the last transition, after which the new scene is drawn alone.
    step(30);
    j.clear();
    d->drawScene(ctx);
    EXPECT_EQ(only(j, "draw"), Journal{"b.child"});
}

TEST_F(DirectorTest, ResetEndsEverythingAndFreesTheScenes)
{
    d->runWithScene(scene("a"));
    d->replaceScene(scene("b"), Transition::Fade);
    // Starts the fade, so when reset() comes, a is leaving, b is running and c is still waiting.
    step();
    // A scheduled callback that reset() must clear as well.
    d->getRunningScene()->schedule([](float) {}, 0, "k");
    d->replaceScene(scene("c"));
    d->reset();
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_TRUE(only(j, "destroyed").empty());   // not under the caller's feet
    AutoreleasePool::drain();
    Journal destroyed = only(j, "destroyed");
    // The order of destruction does not matter here, so the names are sorted before comparing.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (Journal{"a", "a.child", "b", "b.child", "c", "c.child"}));
    EXPECT_EQ(d->getScheduler()->count(), 0u);
    EXPECT_EQ(d->getFrameCount(), 0u);
}

TEST_F(DirectorTest, TheFitStretchesEachAxisOnItsOwn)
{
    EXPECT_EQ(d->getDesignSize(), Size(720, 1280));
    d->setFrameSize({450, 800});
    // 450 / 720 and 800 / 1280 are both 0.625. In the next case 1080 / 720 is 1.5 while the height
    // stays at 1, so the axes are scaled separately.
    EXPECT_EQ(d->getFitScale(), Vec2(0.625f, 0.625f));
    d->setFrameSize({1080, 1280});
    EXPECT_EQ(d->getFitScale(), Vec2(1.5f, 1.0f));
    d->setFrameSize({0, 100});   // nonsense is refused
    EXPECT_EQ(d->getFrameSize(), Size(1080, 1280));
    // The director is shared between tests, so the frame size is set back to the design size.
    d->setFrameSize({720, 1280});
}

} // namespace
