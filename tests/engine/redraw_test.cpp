// The director tells a window when a frame could differ from the last one
// drawn, so idle screens are neither drawn nor presented.
#include "EngineFixture.h"

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Redraw.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

#include <functional>

namespace enginetest {
namespace {

class RedrawTest : public EngineTest {
protected:
    eng::Director* d = eng::Director::get();
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;

    void SetUp() override
    {
        EngineTest::SetUp();
        scene = eng::Scene::create();
        node = eng::ColorRect::create({200, 40, 40, 255}, 100, 100);
        node->setPosition(360, 640);
        scene->addChild(node, 1);
        d->runWithScene(scene);
        settle();
    }
    // What the display does after it has drawn a frame.
    void drawn() { eng::clearRedraw(); }
    // One step, then the frame drawn if it was wanted; answers whether it was.
    bool frame(float dt = 1.0f / 60)
    {
        d->stepFrame(dt);
        const bool wanted = d->needsRedraw();
        if (wanted) drawn();
        return wanted;
    }
    void settle()
    {
        step();
        drawn();
    }
};

TEST_F(RedrawTest, AnIdleSceneWantsNoFrameEvenWhenATimerReSetsTheSameValues)
{
    // A screen that polls every frame and writes back what is already shown.
    node->schedule([this](float) {
        node->setPosition(360, 640);
        node->setOpacity(255);
        node->setVisible(true);
        node->setScale(1);
    }, 0, "poll");
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(frame()) << "frame " << i;
    EXPECT_EQ(d->idleFor(), 0.0) << "a per-frame timer still wants every step";
}

TEST_F(RedrawTest, EverySetterThatChangesTheLookWantsAFrame)
{
    eng::Node* child = eng::Node::create();
    node->addChild(child);
    drawn();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position", [&] { node->setPosition(361, 640); }},
        {"scale", [&] { node->setScale(1.5f, 1); }},
        {"rotation", [&] { node->setRotation(10); }},
        {"anchor", [&] { node->setAnchorPoint({0, 0}); }},
        {"size", [&] { node->setContentSize({50, 50}); }},
        {"visible", [&] { node->setVisible(false); }},
        {"opacity", [&] { node->setOpacity(10); }},
        {"colour", [&] { node->setColor({1, 2, 3}); }},
        {"order", [&] { child->setLocalZOrder(5); }},
        {"global order", [&] { child->setGlobalZOrder(2); }},
        {"child added", [&] { node->addChild(eng::Node::create()); }},
        {"child removed", [&] { child->removeFromParent(); }},
    };
    for (const auto& [what, change] : changes) {
        EXPECT_FALSE(d->needsRedraw()) << "before " << what;
        change();
        EXPECT_TRUE(d->needsRedraw()) << what;
        drawn();
    }
}

TEST_F(RedrawTest, ARunningActionWantsEveryFrameUntilItEnds)
{
    node->runAction(eng::act::moveBy(0.5f, {100, 0}));
    int wanted = 0;
    for (int i = 0; i < 30; ++i) wanted += frame();
    EXPECT_EQ(wanted, 30);
    EXPECT_FALSE(frame()) << "the action has ended and its last frame was drawn";
    // Even an action that changes nothing keeps the frames coming while it runs.
    node->runAction(eng::act::delay(0.1f));
    EXPECT_TRUE(frame());
}

TEST_F(RedrawTest, ATimerDrivenChangeWantsTheFrameItHappensIn)
{
    node->scheduleOnce([this](float) { node->setPositionY(700); }, 0.5f, "later");
    EXPECT_NEAR(d->idleFor(), 0.5, 1e-6) << "the loop may sleep until the timer is due";
    int firstWanted = -1;
    for (int i = 0; i < 60 && firstWanted < 0; ++i)
        if (frame()) firstWanted = i;
    EXPECT_EQ(firstWanted, 29);   // the 30th step reaches 0.5 s
    EXPECT_FALSE(frame());
    EXPECT_LT(d->idleFor(), 0) << "nothing is due: only input can change anything";
}

TEST_F(RedrawTest, TouchesSceneChangesAndTransitionsWantFrames)
{
    d->getEventDispatcher()->touchBegan({10, 10});
    EXPECT_TRUE(d->needsRedraw());
    d->getEventDispatcher()->touchEnded({10, 10});
    settle();
    EXPECT_FALSE(d->needsRedraw());

    d->replaceScene(eng::Scene::create(), eng::Transition::Fade, 0.4f);
    int wanted = 0;
    for (int i = 0; i < 30; ++i) wanted += frame();
    EXPECT_EQ(wanted, 25) << "the step that starts the fade, its 0.4 s, and the scene at rest";
    EXPECT_FALSE(frame());

    d->stopAnimation();
    EXPECT_LT(d->idleFor(), 0);
    d->startAnimation();
    EXPECT_TRUE(d->needsRedraw()) << "back from the background, the window shows the game again";
}

} // namespace
} // namespace enginetest
