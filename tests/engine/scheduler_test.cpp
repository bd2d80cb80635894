// Timers: intervals at a fixed frame step, one-shots, deferral, removal from inside.
#include "EngineFixture.h"

#include "engine/Scheduler.h"

using namespace eng;
using namespace enginetest;

namespace {

// Steps the engine a known number of frames and compares what timer callbacks recorded with frame
// numbers and counts worked out by hand. The fixture runs a scene with one child node, and most
// timers hang on that node; the last test hands the Scheduler a bare pointer as owner instead.
// Callbacks capture the test's locals by reference, so a timer must be gone, or no further frame
// stepped, once those locals go out of scope.
class SchedulerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::get()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Frame numbers (1-based) on which `fired` grew, over `frames` frames.
    std::vector<int> framesFired(const int& fired, int frames, float dt = 1.0f / 60)
    {
        std::vector<int> out;
        for (int f = 1; f <= frames; ++f) {
            // `fired` refers to the caller's counter, which the callback raises inside step(). Two
            // firings in one frame would still give one entry.
            const int before = fired;
            step(1, dt);
            if (fired != before) out.push_back(f);
        }
        return out;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, IntervalsFireOnTheFrameTheyAreDue)
{
    struct Case { float interval; std::vector<int> frames; };
    // At 60 frames a second 0.1 s is 6 frames and 0.25 s is 15. 0.4 s is 24, so its second firing,
    // on frame 48, lies beyond the 36 frames watched.
    const Case cases[] = {
        {0.1f, {6, 12, 18, 24, 30, 36}},
        {1.0f / 60, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
        {0.25f, {15, 30}},
        {0.4f, {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        int fired = 0;
        node->schedule([&](float) { ++fired; }, c.interval, "t");
        EXPECT_EQ(framesFired(fired, 36), c.frames);
        // The callback refers to this round's `fired`, so the timer has to go before the next
        // round.
        node->unschedule("t");
    }
    // 0.02f is a little under 1/50 s: five steps fall short of 0.1 s by float dust.
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0.1f, "t");
    // A strict comparison with the interval would fire on frame 6 instead of 5.
    EXPECT_EQ(framesFired(fired, 15, 0.02f), (std::vector<int>{5, 10, 15}));
}

TEST_F(SchedulerTest, TheTenthTickOfATenthSecondTimerIsOnFrameSixty)
{
    int ticks = 0, frame = 0, tenthAt = 0;
    node->schedule([&](float) { if (++ticks == 10) tenthAt = frame; }, 0.1f, "t");
    // The loop variable is the frame number the callback reads: ten ticks of 6 frames end on frame
    // 60, and 3600 / 6 gives 600 ticks.
    for (frame = 1; frame <= 3600; ++frame) step();
    EXPECT_EQ(tenthAt, 60);
    EXPECT_EQ(ticks, 600);   // no drift over a minute
}

TEST_F(SchedulerTest, CallbacksAreToldTheTimeSinceTheirLastFiring)
{
    std::vector<float> told;
    node->schedule([&](float dt) { told.push_back(dt); }, 0.1f, "t");
    step(12);
    ASSERT_EQ(told.size(), 2u);
    // The value passed is the 6 frames since the last firing, about 0.1 s, not the 1/60 s of the
    // current frame.
    EXPECT_NEAR(told[0], 0.1f, 1e-4);
    EXPECT_NEAR(told[1], 0.1f, 1e-4);
}

TEST_F(SchedulerTest, OneShotsFireOnceAfterTheirDelay)
{
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "once");
    // Sixty frames are watched so that a timer that wrongly repeated would show up again on frame
    // 60.
    EXPECT_EQ(framesFired(fired, 60), std::vector<int>{30});
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, ZeroDelayOneShotDefersWorkToTheNextTimerPass)
{
    std::vector<int> order;
    int frame = 0;
    node->schedule([&](float) {
        // Each entry is the frame times ten plus 1 for the outer callback or 2 for the deferred
        // one. So 11, 22 means asked for on frame 1 and run on frame 2; 12 would mean it ran in
        // the same pass.
        order.push_back(frame * 10 + 1);
        node->scheduleOnce([&](float) { order.push_back(frame * 10 + 2); }, 0, "later");
        node->unschedule("t");   // from inside its own callback
    }, 0, "t");
    for (frame = 1; frame <= 3; ++frame) step();
    EXPECT_EQ(order, (std::vector<int>{11, 22}));

    // Asked for outside a frame (an input handler), it runs in the coming frame.
    order.clear();
    // The loop above left `frame` at 4, and it stays there during the single step.
    node->scheduleOnce([&](float) { order.push_back(frame); }, 0, "input");
    step();
    EXPECT_EQ(order, std::vector<int>{frame});
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesTheTimerEvenFromItsOwnCallback)
{
    int a = 0, b = 0;
    node->schedule([&](float) {
        ++a;
        // The new timer takes over key "k" while the old callback is still running, and first
        // fires on the next frame: of four frames, one goes to `a` and three to `b`.
        node->schedule([&](float) { ++b; }, 0, "k");
    }, 0, "k");
    step(4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Director::get()->getScheduler()->count(), 1u);
}

TEST_F(SchedulerTest, RemovingOtherTimersDuringAPassSkipsThem)
{
    int first = 0, second = 0;
    // The reference keeps the node alive after it leaves the scene, because the callback goes on
    // using it on frames 2 and 3.
    RefPtr<Node> other = Node::create();
    scene->addChild(other);
    // Scheduled before "b", so on the first frame the removal happens while "b" is still waiting
    // its turn in the same pass.
    node->schedule([&](float) { ++first; other->removeFromParent(); }, 0, "a");
    other->schedule([&](float) { ++second; }, 0, "b");
    step(3);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWithTheDelta)
{
    struct Counter : Node {
        float total = 0;
        int calls = 0;
        void update(float dt) override { total += dt; ++calls; }
    };
    auto* c = new Counter();
    c->autorelease();
    scene->addChild(c);
    c->scheduleUpdate();
    c->scheduleUpdate();   // once only
    step(30);
    // A second registration that counted would give 60 calls and a total of 1 s instead of 0.5 s.
    EXPECT_EQ(c->calls, 30);
    EXPECT_NEAR(c->total, 0.5f, 1e-4);
    c->unscheduleUpdate();
    step(3);
    EXPECT_EQ(c->calls, 30);
}

TEST_F(SchedulerTest, AStoppedLoopStepsNothing)
{
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 0, "t");
    Director::get()->stopAnimation();
    step(5);
    EXPECT_EQ(fired, 0);
    // The frame counter stands still too, so it is the whole frame that is skipped and not just
    // the timers.
    EXPECT_EQ(Director::get()->getFrameCount(), 0u);
    Director::get()->startAnimation();
    step(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, OwnersOutsideTheSceneGraphRunUnlessPaused)
{
    Scheduler* s = Director::get()->getScheduler();
    // Only the address of `owner` matters: it is the key the timers are filed under.
    int owner = 0, fired = 0;
    // The 2 counts repeats after the first firing, hence three in all over five frames.
    s->schedule(&owner, "x", [&](float) { ++fired; }, 0, 2, 0, false);   // three firings
    step(5);
    EXPECT_EQ(fired, 3);
    // Registered as paused, so the next two frames leave `fired` at 3; once resumed, two more
    // bring it to 5.
    s->schedule(&owner, "y", [&](float) { ++fired; }, 0, -1, 0, true);
    step(2);
    EXPECT_EQ(fired, 3);
    s->setPaused(&owner, false);
    step(2);
    EXPECT_EQ(fired, 5);
    s->unscheduleAll(&owner);
    EXPECT_FALSE(s->isScheduled(&owner, "y"));
}

} // namespace
