// Actions: exact end values on the exact frame, composition, easing, clones.
#include "EngineFixture.h"

#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cmath>
#include <functional>

using namespace eng;
using namespace enginetest;

namespace {

// Fixture with a running scene and one plain node in it, ready to run actions.
class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        // The scene is entered at once, without a step, so the node added next joins a scene that
        // is already running.
        Director::get()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Steps until the node has no running action; the number of frames it took.
    int framesUntilIdle(Node* n, int limit = 1000)
    {
        // Counts from 1, so the result is the frame on which the last action ended; -1 means the
        // limit was reached. It steps before it looks, so a node that is already idle gives 1.
        for (int f = 1; f <= limit; ++f) {
            step();
            if (n->getNumberOfRunningActions() == 0) return f;
        }
        return -1;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTest, EveryTweenLandsExactlyOnItsEndValueOnItsLastFrame)
{
    // One tween: a factory for a fresh action, an exact check of the end state, and the frame it
    // must end on.
    struct Case {
        const char* what;
        std::function<Action*()> make;
        std::function<bool(Node*)> atEnd;
        int frames;
    };
    // Start values chosen so that linear steps leave float dust unless the end is set exactly.
    auto setUp = [](Node* n) {
        n->setPosition(0.1f, 0.7f);
        n->setScale(0.3f);
        n->setOpacity(7);
        n->setColor({3, 100, 250});
        n->setRotation(0.1f);
        n->setContentSize({33.3f, 10.1f});
    };
    // The frame counts are the duration times 60, such as 0.25 s giving 15. The checks use == with
    // no tolerance, and relative tweens compare against the same float sum of start and offset.
    const Case cases[] = {
        {"moveTo", [] { return act::moveTo(0.4f, {719.9f, 0.3f}); },
         [](Node* n) { return n->getPosition() == Vec2(719.9f, 0.3f); }, 24},
        {"moveBy", [] { return act::moveBy(0.1f, {0.2f, -0.7f}); },
         [](Node* n) { return n->getPosition() == Vec2(0.1f + 0.2f, 0.7f - 0.7f); }, 6},
        {"scaleTo", [] { return act::scaleTo(0.25f, 1.1f); },
         [](Node* n) { return n->getScaleX() == 1.1f && n->getScaleY() == 1.1f; }, 15},
        {"scaleTo x,y", [] { return act::scaleTo(0.2f, 0.9f, 1.7f); },
         [](Node* n) { return n->getScaleX() == 0.9f && n->getScaleY() == 1.7f; }, 12},
        {"fadeTo", [] { return act::fadeTo(0.3f, 201); }, [](Node* n) { return n->getOpacity() == 201; }, 18},
        {"fadeIn", [] { return act::fadeIn(0.2f); }, [](Node* n) { return n->getOpacity() == 255; }, 12},
        {"fadeOut", [] { return act::fadeOut(0.2f); }, [](Node* n) { return n->getOpacity() == 0; }, 12},
        {"tintTo", [] { return act::tintTo(0.5f, {250, 1, 9}); },
         [](Node* n) { return n->getColor() == Color3B(250, 1, 9); }, 30},
        {"rotateBy", [] { return act::rotateBy(1.0f, 359.3f); },
         [](Node* n) { return n->getRotation() == 0.1f + 359.3f; }, 60},
        {"resizeTo", [] { return act::resizeTo(0.4f, {401.7f, 99.9f}); },
         [](Node* n) { return n->getContentSize() == Size(401.7f, 99.9f); }, 24},
        {"delay", [] { return act::delay(0.5f); }, [](Node* n) { return n->getPosition() == Vec2(0.1f, 0.7f); }, 30},
        {"eased moveTo", [] { return act::easeOut(act::moveTo(0.4f, {3.3f, 9.1f}), 2.5f); },
         [](Node* n) { return n->getPosition() == Vec2(3.3f, 9.1f); }, 24},
        {"bounced scaleTo", [] { return act::bounceOut(act::scaleTo(0.3f, 2.3f)); },
         [](Node* n) { return n->getScale() == 2.3f; }, 18},
        {"eased sequence", [] { return act::easeInOut(act::sequence({act::moveBy(0.2f, {1, 0}), act::moveBy(0.2f, {0, 1})}), 3); },
         [](Node* n) { return n->getPosition() == Vec2(0.1f + 1, 0.7f + 1); }, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stopping comes before setUp, so an action left over from a failed case cannot disturb
        // the new start values.
        node->stopAllActions();
        setUp(node);
        node->runAction(c.make());
        // Runs all but the last frame. For moveTo that is 23 steps, after which the action must
        // still be running; step 24 must end it.
        for (int f = 1; f < c.frames; ++f) step();
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
        step();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished on frame " << c.frames;
        EXPECT_TRUE(c.atEnd(node));
    }
}

TEST_F(ActionTest, ADurationReachedWithinFloatDustEndsOnThatFrame)
{
    // Five steps of 0.02f (a little under 1/50 s) fall just short of 0.1 s.
    node->runAction(act::sequence({act::moveTo(0.1f, {10, 0}), act::moveTo(0.1f, {10, 10})}));
    // The position must be exactly (10, 0): the tiny shortfall may neither leave the first move
    // unfinished nor delay the start of the second, which ends five steps later.
    step(5, 0.02f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    step(5, 0.02f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TweensProgressLinearlyAndEasingsShapeTheProgress)
{
    // wrap puts an easing around a plain move; atHalf is the share of the distance covered at half
    // the time.
    struct Case { const char* what; std::function<Action*(Action*)> wrap; float atHalf; };
    // Worked values at half time: easeIn 2 gives 0.5 squared, 0.25; easeOut 2 gives 0.5 to the
    // power 1/2, about 0.707. The usual bounce curve is in its second arc there: 7.5625 * (0.5 -
    // 1.5/2.75)^2 + 0.75 = 0.765625.
    const Case cases[] = {
        {"linear", [](Action* a) { return a; }, 0.5f},
        {"easeIn 2", [](Action* a) { return act::easeIn(a, 2); }, 0.25f},
        {"easeOut 2", [](Action* a) { return act::easeOut(a, 2); }, std::sqrt(0.5f)},
        {"easeInOut 3 (the midpoint is fixed)", [](Action* a) { return act::easeInOut(a, 3); }, 0.5f},
        {"bounceOut", [](Action* a) { return act::bounceOut(a); }, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.wrap(act::moveTo(1.0f, {100, 0})));
        // 30 of the 60 frames in one second.
        step(30);
        // The tolerance absorbs the rounding of 30 added steps. A linear move covers about 1.67
        // units a frame, so being one frame off would still fail.
        EXPECT_NEAR(node->getPositionX(), 100 * c.atHalf, 0.05f);
    }
}

TEST_F(ActionTest, SequencesPassTheLeftoverTimeOnAndFireInstantsOnTheSameFrame)
{
    std::vector<std::string> log;
    // Captured by reference, so the callbacks log the frame on which they really fire.
    int frame = 0;
    node->runAction(act::sequence({
        act::moveBy(0.05f, {30, 0}),   // ends three frames in
        act::call([&] { log.push_back("a@" + std::to_string(frame)); }),
        act::moveBy(0.05f, {0, 30}),
        act::call([&] { log.push_back("b@" + std::to_string(frame)); }),
    }));
    // Uses the outer variable on purpose; a new loop variable would hide it from the callbacks.
    // Each move takes 3 frames, so the calls fall on frames 3 and 6, and frame 7 shows that
    // nothing follows.
    for (frame = 1; frame <= 7; ++frame) step();
    EXPECT_EQ(log, (std::vector<std::string>{"a@3", "b@6"}));
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));

    // A step longer than the first part carries into the second.
    node->setPosition(0, 0);
    // Of the 0.15 s step, 0.1 s finishes the first move and 0.05 s goes to the second. That is a
    // quarter of its 0.2 s, so y is 5 of 20.
    node->runAction(act::sequence({act::moveBy(0.1f, {10, 0}), act::moveBy(0.2f, {0, 20})}));
    step(1, 0.15f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
}

TEST_F(ActionTest, GroupsEndWithTheirLongestPart)
{
    // The parts last 6, 18 and 12 frames, so the group ends on frame 18, and the shorter ones must
    // keep their end values until then.
    node->runAction(act::together({act::moveTo(0.1f, {10, 0}), act::fadeTo(0.3f, 0), act::scaleTo(0.2f, 2)}));
    EXPECT_EQ(framesUntilIdle(node), 18);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getScale(), 2);
}

TEST_F(ActionTest, RepeatsRestartTheirBodyAndForeverNeverEnds)
{
    int calls = 0;
    // Each pass takes 6 frames, and moveBy starts from where the previous pass ended, so three
    // passes give 18 frames and x = 3.
    node->runAction(act::repeat(act::sequence({act::moveBy(0.1f, {1, 0}), act::call([&] { ++calls; })}), 3));
    EXPECT_EQ(framesUntilIdle(node), 18);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPositionX(), 3);

    // A repeat of instants runs them all at once; forever of an instant once a frame.
    calls = 0;
    node->runAction(act::repeat(act::call([&] { ++calls; }), 4));
    step();
    EXPECT_EQ(calls, 4);
    calls = 0;
    // The returned action is kept so that it can be stopped by itself later.
    Action* spin = node->runAction(act::forever(act::call([&] { ++calls; })));
    step(5);
    EXPECT_EQ(calls, 5);
    // Without this the endless call would go on adding one per frame to the count below.
    node->stopAction(spin);

    node->runAction(act::forever(act::sequence({act::delay(0.1f), act::call([&] { ++calls; })})));
    // calls is not cleared here: 60 frames hold ten passes of 6 frames, added to the 5 from
    // before.
    step(60);
    EXPECT_EQ(calls, 5 + 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, BlinkTogglesAndRestoresVisibility)
{
    node->runAction(act::blink(0.4f, 2));   // hidden 0-0.1, shown 0.1-0.2, hidden 0.2-0.3, shown
    std::string seen;
    // Four quarters of 6 frames; the samples on frames 3, 9, 15 and 21 keep clear of the switching
    // frames.
    for (int f = 1; f <= 24; ++f) {
        step();
        if (f % 6 == 3) seen += node->isVisible() ? 'v' : '-';   // mid-quarter samples
    }
    EXPECT_EQ(seen, "-v-v");
    EXPECT_TRUE(node->isVisible());

    // Stopped halfway, it leaves the node as it found it.
    node->runAction(act::blink(1, 1));
    // Ten frames are about 0.17 s, well inside the hidden first half of this one-second blink.
    step(10);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, InstantsChangeTheNodeAndRemoveSelfDetachesIt)
{
    // A node of its own, because the sequence removes it from the scene.
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(act::sequence({act::hide(), act::delay(0.05f), act::show(), act::delay(0.05f), act::removeSelf()}));
    // Each delay takes 3 frames: hide fires on frame 1, show on frame 3 and the removal on frame
    // 6.
    step();
    EXPECT_FALSE(n->isVisible());
    step(2);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getParent(), scene);
    step(3);
    // The scene is asked and not n, which may already have been destroyed after its removal.
    EXPECT_EQ(scene->getChildrenCount(), 1u);   // only the fixture's node is left
}

TEST_F(ActionTest, StoppingFromInsideACallbackEndsEveryActionOfTheNode)
{
    // Counts callbacks that must not run once the node's actions are stopped.
    int after = 0;
    // The callback stops the very sequence it runs in, so the second call in that sequence must be
    // skipped, while the move it starts must survive.
    node->runAction(act::sequence({act::call([&] {
        node->stopAllActions();
        node->runAction(act::moveBy(0.05f, {3, 0}));   // starts stepping next frame
    }), act::call([&] { ++after; })}));
    // Would fire on frame 3 if the stop missed it.
    node->runAction(act::sequence({act::delay(0.05f), act::call([&] { ++after; })}));
    // One frame for the callback, then 3 for the new move, which does not step on the frame it was
    // added.
    EXPECT_EQ(framesUntilIdle(node), 4);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getPositionX(), 3);
}

TEST_F(ActionTest, ClonesRunIndependently)
{
    Action* proto = act::sequence({act::moveBy(0.1f, {10, 0}), act::rotateBy(0.1f, 90)});
    Node* other = Node::create();
    scene->addChild(other);
    other->setPosition(100, 0);
    node->runAction(proto);
    step(3);
    // Cloned while the original is halfway through its move; the copy must start from the
    // beginning and take its start from the new node.
    other->runAction(proto->clone());
    step(3);
    // The original has finished its 6-frame move, while the copy is 3 frames in: 100 plus half of
    // 10.
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(other->getPositionX(), 105, 1e-3);
    // Brings the copy to its 12th and last frame; the original ended earlier.
    step(9);
    EXPECT_EQ(other->getPosition(), Vec2(110, 0));
    EXPECT_EQ(other->getRotation(), 90);
    EXPECT_EQ(node->getRotation(), 90);
}

TEST_F(ActionTest, ConcurrentMovesAddUp)
{
    // Both moves write the same position. If each wrote start plus progress, the later one would
    // wipe out the other's change, so each has to add its own share per frame.
    node->runAction(act::moveBy(0.2f, {60, 0}));
    node->runAction(act::moveBy(0.1f, {0, 30}));
    step(12);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsTimeAndMayRestoreTheOriginal)
{
    // The textures look the same; the test tells them apart by pointer. The RefPtrs keep them
    // alive for the whole test.
    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture> base = Texture::fromPixels(1, 1, px, "");
    RefPtr<Texture> f1 = Texture::fromPixels(1, 1, px, "");
    RefPtr<Texture> f2 = Texture::fromPixels(1, 1, px, "");
    ASSERT_TRUE(base && f1 && f2);
    Sprite* s = Sprite::createWithTexture(base);
    ASSERT_NE(s, nullptr);
    scene->addChild(s);

    s->runAction(act::animate({f1.get(), f2.get()}, 0.1f, true));
    std::vector<Texture*> shown;
    // shown[i] holds the texture after frame i + 1, so the switch at 0.1 s appears at index 5 and
    // the restore at index 11.
    for (int f = 1; f <= 12; ++f) {
        step();
        shown.push_back(s->getTexture());
    }
    EXPECT_EQ(shown[0], f1.get());
    EXPECT_EQ(shown[4], f1.get());
    EXPECT_EQ(shown[5], f2.get());   // frame 6 = 0.1 s
    EXPECT_EQ(shown[10], f2.get());
    EXPECT_EQ(shown[11], base.get());   // restored at the end

    s->runAction(act::animate({f1.get(), f2.get()}, 0.1f, false));
    // Without the restore flag the last frame's texture stays.
    step(12);
    EXPECT_EQ(s->getTexture(), f2.get());
}

} // namespace
