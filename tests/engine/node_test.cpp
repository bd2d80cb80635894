// Ownership, hierarchy, drawing order, transforms, appearance and lifecycle of nodes.
#include "EngineFixture.h"

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/Scheduler.h"

#include <cmath>

using namespace eng;
using namespace enginetest;

namespace {

// Checks nodes mostly through the traces they leave: Probe nodes write lifecycle, drawing and
// destruction lines to the journal j, and the tests compare it whole or one kind at a time through
// only(). New objects belong to the autorelease pool until it drains, so whatever should outlive a
// drain or a frame needs a parent or a retain. Tests about entering and leaving run a scene in the
// director, while those about order, transforms and drawing work on bare trees.
class NodeTest : public EngineTest {};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The pool holds one reference to each object. The drain gives it up, which leaves kept with the
// one from retain() and loose with none. The final release() then destroys kept at once, without
// another drain.
TEST_F(NodeTest, CreatedObjectsLiveUntilTheDrainUnlessRetained)
{
    Probe* kept = Probe::create("kept", &j);
    Probe* loose = Probe::create("loose", &j);
    kept->retain();
    EXPECT_EQ(AutoreleasePool::pending(), 2u);
    AutoreleasePool::drain();
    EXPECT_EQ(only(j, "destroyed"), Journal{"loose"});
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->release();
    EXPECT_EQ(only(j, "destroyed"), (Journal{"loose", "kept"}));
}

// createWith gives back null when init fails, and the object must not be left in the pool either.
TEST_F(NodeTest, FailedInitYieldsNothing)
{
    struct Failing : Node {
        bool init() override { return false; }
    };
    EXPECT_EQ(createWith(new Failing(), [](Failing* f) { return f->init(); }), nullptr);
    EXPECT_EQ(AutoreleasePool::pending(), 0u);
}

TEST_F(NodeTest, ChildRemovedInsideItsOwnCallbackSurvivesUntilTheDrain)
{
    Scene* scene = Scene::create();
    Director::get()->runWithScene(scene);
    Probe* child = Probe::create("child", &j);
    scene->addChild(child);
    step();   // now only the scene holds the child

    child->runAction(act::call([&] {
        // Removal also cleans up the node's actions, including the one whose function is running
        // right here. Both the node and this function have to last until the callback returns; the
        // node is destroyed only at the end of the frame.
        child->removeFromParent();
        child->note("still-here");   // a use-after-free under ASan if removal freed it
    }));
    step();
    EXPECT_EQ(j, (Journal{"child:enter", "child:enterDone", "child:exitStart", "child:exit", "child:still-here",
                          "child:destroyed"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Only the pool holds root and only the parents hold a and b, so one drain takes all three. The
// tree never entered a scene, so no exit can have cleared the action and the schedule; destruction
// has to do it.
TEST_F(NodeTest, DestroyingAParentReleasesTheWholeSubtree)
{
    Node* root = Node::create();
    Probe* a = Probe::create("a", &j);
    root->addChild(a);
    a->addChild(Probe::create("b", &j));
    a->runAction(act::forever(act::rotateBy(1, 90)));
    a->schedule([](float) {}, 0.5f, "tick");
    AutoreleasePool::drain();
    EXPECT_EQ(only(j, "destroyed"), (Journal{"a", "b"}));
    EXPECT_EQ(Director::get()->getActionManager()->count(a), 0u);
    EXPECT_EQ(Director::get()->getScheduler()->count(), 0u);
}

TEST_F(NodeTest, EqualDrawingOrdersKeepInsertionOrder)
{
    Node* root = Node::create();
    Node* n[5];
    const int z[5] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) {
        n[i] = Node::create();
        root->addChild(n[i], z[i], 10 + i);
    }
    // Sorted by order: -1 is n[3], 0 is n[1] then n[4], 1 is n[0] then n[2]. Tags are 10 + i, so
    // tag 12 is n[2].
    const std::vector<Node*> want{n[3], n[1], n[4], n[0], n[2]};
    EXPECT_EQ(root->getChildren(), want);
    EXPECT_EQ(root->getChildByTag(12), n[2]);
    EXPECT_EQ(root->getChildByTag(99), nullptr);

    // A reordered node goes after the nodes already at its new order.
    n[0]->setLocalZOrder(0);
    // The list looks unchanged, but n[0] has gone from first at order 1 to last at order 0, which
    // is the same place. Moving n[3] to order 1 next puts it behind n[2].
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{n[3], n[1], n[4], n[0], n[2]}));
    root->reorderChild(n[3], 1);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{n[1], n[4], n[0], n[2], n[3]}));

    root->removeChildByTag(11);
    EXPECT_EQ(root->getChildrenCount(), 4u);
    EXPECT_EQ(n[1]->getParent(), nullptr);
}

TEST_F(NodeTest, AddingANodeThatHasAParentOrWouldMakeACycleIsRefused)
{
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    b->addChild(c);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    // This one is accepted and makes the chain a, c, b. The next two calls would close a loop,
    // where nodes own each other and a walk down the tree would not end.
    c->addChild(b);
    b->addChild(a);   // a is b's ancestor now
    b->addChild(b);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(NodeTest, TransformsPivotOnTheAnchor)
{
    struct Case {
        const char* what;
        Vec2 anchor;
        bool ignoreAnchor;
        float sx, sy, rot;
        Vec2 local, parent;
    };
    // A 100x50 node at (200, 300).
    const Case cases[] = {
        {"bottom-left anchor maps the origin to the position", {0, 0}, false, 1, 1, 0, {0, 0}, {200, 300}},
        {"centre anchor maps the centre to the position", {0.5f, 0.5f}, false, 1, 1, 0, {50, 25}, {200, 300}},
        {"scale about the centre", {0.5f, 0.5f}, false, 2, 3, 0, {100, 50}, {300, 375}},
        {"clockwise quarter turn: right becomes down", {0.5f, 0.5f}, false, 1, 1, 90, {100, 25}, {200, 250}},
        {"clockwise quarter turn: up becomes right", {0.5f, 0.5f}, false, 1, 1, 90, {50, 50}, {225, 300}},
        {"ignoring the anchor puts the corner at the position", {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {200, 300}},
        {"...while scale still pivots on the centre", {0.5f, 0.5f}, true, 2, 2, 0, {0, 0}, {150, 275}},
        {"negative angles turn counter-clockwise", {0, 0}, false, 1, 1, -90, {10, 0}, {200, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setIgnoreAnchorForPosition(c.ignoreAnchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent);
    }
}

// Unequal scales on a leaf under a rotated parent make the order of the steps matter, so the way
// back must undo them in reverse. The wider tolerance allows for float rounding through three
// levels.
TEST_F(NodeTest, WorldConversionsRoundTripThroughNestedTransforms)
{
    Node* root = Node::create();
    root->setPosition(40, 60);
    root->setScale(2);
    Node* mid = Node::create();
    mid->setContentSize({80, 80});
    mid->setAnchorPoint({0.5f, 0.5f});
    mid->setPosition(100, 100);
    mid->setRotation(30);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setPosition(10, 20);
    leaf->setScale(0.5f, 1.5f);
    mid->addChild(leaf);

    // The mid node's centre sits at root (100,100) -> world (240, 260).
    expectNear(mid->convertToWorldSpace({40, 40}), {240, 260});
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(500, 250)}) {
        const Vec2 w = leaf->convertToWorldSpace(p);
        expectNear(leaf->convertToNodeSpace(w), p, 1e-2f);
    }
}

// The box grows around the anchor: at scale 2 it is 200 by 100, centred on (200, 300). A quarter
// turn swaps the sides to 50 by 100, which puts the lower-left corner at (175, 250). That result
// goes through sine and cosine, hence the tolerance.
TEST_F(NodeTest, BoundingBoxIsInParentSpace)
{
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
    n->setScale(2);
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 250, 200, 100));
    n->setScale(1);
    n->setRotation(90);
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.minX(), 175, 1e-3);
    EXPECT_NEAR(r.minY(), 250, 1e-3);
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
}

TEST_F(NodeTest, VisitDrawsInOrderWithCascadedOpacityAndColour)
{
    NullContext ctx;
    Probe* root = Probe::create("root", &j);
    Probe* behind = Probe::create("behind", &j);
    Probe* front = Probe::create("front", &j);
    Probe* grand = Probe::create("grand", &j);
    Probe* hidden = Probe::create("hidden", &j);
    root->addChild(front, 1);
    root->addChild(behind, -1);
    front->addChild(grand);
    root->addChild(hidden);
    hidden->addChild(Probe::create("underHidden", &j));
    hidden->setVisible(false);

    root->setOpacity(128);
    front->setOpacity(128);
    root->setColor({255, 0, 255});
    front->setColor({128, 255, 255});
    front->setPosition(10, 0);
    grand->setPosition(0, 5);

    root->visit(ctx, Affine::identity(), 1.0f, Color3B::white());
    // A child with negative order is drawn before its parent and the others after it. A hidden
    // node drops out together with everything below it.
    EXPECT_EQ(only(j, "draw"), (Journal{"behind", "root", "front", "grand"}));
    EXPECT_NEAR(grand->lastOpacity, (128 / 255.0f) * (128 / 255.0f), 1e-4);
    // Each channel is multiplied and divided by 255: (255, 0, 255) with (128, 255, 255) gives
    // (128, 0, 255).
    EXPECT_EQ(grand->lastColor, Color3B(128, 0, 255));
    EXPECT_EQ(grand->lastWorld.apply({0, 0}), Vec2(10, 5));

    // Without cascading, a node's own values stop at itself.
    j.clear();
    // Front now keeps its own values to itself but still passes on what it got from root, so grand
    // ends up with root's opacity and colour alone.
    front->setCascadeOpacity(false);
    front->setCascadeColor(false);
    root->visit(ctx, Affine::identity(), 1.0f, Color3B::white());
    EXPECT_NEAR(grand->lastOpacity, 128 / 255.0f, 1e-4);
    EXPECT_EQ(grand->lastColor, Color3B(255, 0, 255));
}

TEST_F(NodeTest, GlobalDrawingLayersDrawAboveTheTree)
{
    NullContext ctx;
    Probe* root = Probe::create("root", &j);
    Probe* raised = Probe::create("raised", &j);
    Probe* sunk = Probe::create("sunk", &j);
    root->addChild(raised);
    raised->addChild(Probe::create("raisedChild", &j));
    root->addChild(Probe::create("plain", &j));
    root->addChild(sunk);
    raised->setGlobalZOrder(5);
    sunk->setGlobalZOrder(-2);
    Node::drawTree(root, ctx, Affine::identity(), 1, Color3B::white());
    // Sunk at -2 comes before the whole tree, even before its own parent. raisedChild sets no
    // layer itself and follows its parent to layer 5, behind plain.
    EXPECT_EQ(only(j, "draw"), (Journal{"sunk", "root", "plain", "raised", "raisedChild"}));
}

TEST_F(NodeTest, LifecycleRunsDownTheTreeAndPausesWhileDetached)
{
    Scene* scene = Scene::create();
    Director::get()->runWithScene(scene);
    Probe* a = Probe::create("a", &j);
    a->retain();   // survives the frames it spends outside the tree
    a->addChild(Probe::create("b", &j));
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0, "t");
    a->runAction(act::moveBy(1, {60, 0}));

    step(3);   // not in the scene: frozen
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(a->getPositionX(), 0);

    scene->addChild(a);
    // On the way in the child's line comes before its parent's; on the way out, further down, the
    // parent's comes first.
    EXPECT_EQ(j, (Journal{"b:enter", "a:enter", "b:enterDone", "a:enterDone"}));   // probes note after the base
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->getScene(), scene);
    step(3);
    // Interval 0 means one tick per frame. The move covers 60 units in a second, so three frames
    // of a sixtieth each bring x to 3.
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(a->getPositionX(), 3, 1e-3);

    j.clear();
    // Without cleanup the schedule is kept but frozen: three frames add no tick, and the first
    // frame back in the scene brings the count to 4.
    a->removeFromParent(false);   // no cleanup: paused, kept
    EXPECT_EQ(j, (Journal{"a:exitStart", "b:exitStart", "a:exit", "b:exit"}));
    step(3);
    EXPECT_EQ(ticks, 3);
    scene->addChild(a);
    step(1);
    EXPECT_EQ(ticks, 4);

    a->removeFromParent();   // with cleanup: stopped for good
    scene->addChild(a);
    step(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    // Balances the retain() above; the scene still holds the node.
    a->release();
}

TEST_F(NodeTest, HandlersMayChangeTheTreeWhileItIsWalked)
{
    struct Adder : Node {
        std::function<void()> onEnterFn;
        // The base call comes first, so the children have been entered before the handler changes
        // the tree. The check is needed because calling an unset std::function throws.
        void onEnter() override { Node::onEnter(); if (onEnterFn) onEnterFn(); }
    };
    Scene* scene = Scene::create();
    Node* holder = Node::create();
    // Made by hand because this local type has no create(); autorelease() gives it the same
    // ownership as the other nodes.
    auto* first = new Adder();
    first->autorelease();
    Probe* doomed = Probe::create("doomed", &j);
    holder->addChild(first);
    holder->addChild(doomed);
    first->onEnterFn = [&] {
        doomed->removeFromParent();                       // a later sibling leaves
        holder->addChild(Probe::create("late", &j));   // and a new one arrives
    };
    scene->addChild(holder);
    Director::get()->runWithScene(scene);
    // Doomed leaves before its turn and gets no enter. Late arrives while holder is being entered
    // and must be entered once, not by both the add and the walk still in progress.
    EXPECT_EQ(only(j, "enter"), Journal{"late"});      // each node entered at most once
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    step();
    EXPECT_EQ(only(j, "destroyed"), Journal{"doomed"});
}

// A scene-graph listener lives only as long as its node stays in the scene. The one with a fixed
// priority has no node and remains registered, so the count drops from 2 to 1.
TEST_F(NodeTest, SceneGraphListenersGoAwayWhenTheirNodeExits)
{
    Scene* scene = Scene::create();
    Director::get()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    EventDispatcher* ev = Director::get()->getEventDispatcher();
    ev->addWithSceneGraphPriority(TouchListener::create(), n);
    ev->addWithFixedPriority(KeyListener::create(), -1);
    EXPECT_EQ(ev->count(), 2u);
    n->removeFromParent();
    EXPECT_EQ(ev->count(), 1u);
}

} // namespace
