// Input: priority order, claiming and swallowing, skipping, propagation, changes during dispatch.
#include "EngineFixture.h"

#include "engine/Event.h"

using namespace eng;
using namespace enginetest;

namespace {

// Feeds touches and keys to the director's event dispatcher and checks which listeners answer, and
// in what order. Listeners built by the fixture append a line to the journal j on each call, so a
// test registers them, sends events and compares j, or one phase of it picked out by only(), with
// the expected sequence. Nodes hang under a scene that is already running, because listeners tied
// to a node outside it are passed over. A touch has to be ended or cancelled before another can
// begin, so a test that sends two rounds closes the first.
class EventTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::get()->runWithScene(scene);
    }
    // The node is handed back without a retain: after addChild the parent is what keeps it alive.
    Node* addNode(Node* parent, int z = 0)
    {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // A touch listener that writes name:phase lines and claims when told.
    TouchListener* touch(const std::string& name, bool claims = false, bool swallows = false)
    {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // The return value is the claim. Name and flag are captured by value, since the parameters
        // are gone by the time the dispatcher calls.
        l->onBegan = [this, name, claims](Touch*, Event*) { j.push_back(name + ":began"); return claims; };
        l->onMoved = [this, name](Touch*, Event*) { j.push_back(name + ":moved"); };
        l->onEnded = [this, name](Touch* t, Event*) {
            // The x coordinate, cut to an int, shows which position reached the listener: an end
            // at {9, 1} is written as ended@9.
            j.push_back(name + ":ended@" + std::to_string(int(t->getLocation().x)));
        };
        l->onCancelled = [this, name](Touch*, Event*) { j.push_back(name + ":cancelled"); };
        return l;
    }
    KeyListener* key(const std::string& name, bool stops = false)
    {
        auto* l = KeyListener::create();
        // Only releases are recorded; a press leaves no line in j.
        l->onReleased = [this, name, stops](KeyCode, Event* e) {
            j.push_back(name);
            if (stops) e->stopPropagation();
        };
        return l;
    }
    // Read while the fixture object is being built, before SetUp runs, so the director must
    // already hand out the dispatcher the tests go on using.
    EventDispatcher* ev = Director::get()->getEventDispatcher();
    Scene* scene = nullptr;
};

// Negative priorities come first in rising order, then the scene graph from the topmost node down,
// then positive priorities in rising order. The drawing order here is low, lowKid, second, behind,
// high, raised, and the scene-graph part of the expected list is exactly its reverse.
TEST_F(EventTest, BeganIsOfferedByFixedPriorityAroundTheDrawnOnTopFirstSceneGraph)
{
    Node* low = addNode(scene, 0);
    Node* high = addNode(scene, 5);
    Node* lowKid = addNode(low, 0);      // drawn after its parent, before `high`
    Node* behind = addNode(high, -1);    // drawn before `high` itself
    Node* second = addNode(scene, 0);    // same order as `low`, added later: drawn later
    Node* raised = addNode(low, 0);
    raised->setGlobalZOrder(1);          // a higher layer beats every plain node

    // Registration order differs from the expected order, so it cannot produce the result by
    // itself. It decides only between the two listeners at -2, where before2 was added first.
    ev->addWithFixedPriority(touch("after2"), 2);
    ev->addWithFixedPriority(touch("after1"), 1);
    ev->addWithSceneGraphPriority(touch("low"), low);
    ev->addWithSceneGraphPriority(touch("high"), high);
    ev->addWithSceneGraphPriority(touch("lowKid"), lowKid);
    ev->addWithSceneGraphPriority(touch("behind"), behind);
    ev->addWithSceneGraphPriority(touch("second"), second);
    ev->addWithSceneGraphPriority(touch("raised"), raised);
    ev->addWithFixedPriority(touch("before1"), -1);
    ev->addWithFixedPriority(touch("before2"), -2);
    ev->addWithFixedPriority(touch("before2b"), -2);

    ev->touchBegan({1, 1});
    EXPECT_EQ(only(j, "began"), (Journal{"before2", "before2b", "before1", "raised", "high", "behind", "second",
                                         "lowKid", "low", "after1", "after2"}));
}

// Top claims without swallowing, so middle is still offered the touch. Middle claims and swallows,
// so bottom hears nothing although it would have claimed too.
TEST_F(EventTest, ClaimersGetTheRestOfTheTouchAndASwallowerHidesItFromLaterListeners)
{
    Node* bottom = addNode(scene, 0);
    Node* middle = addNode(scene, 1);
    Node* top = addNode(scene, 2);
    ev->addWithSceneGraphPriority(touch("bottom", true), bottom);
    ev->addWithSceneGraphPriority(touch("middle", true, true), middle);
    ev->addWithSceneGraphPriority(touch("top", true), top);

    ev->touchBegan({1, 1});
    ev->touchMoved({5, 1});
    ev->touchEnded({9, 1});
    EXPECT_EQ(j, (Journal{"top:began", "middle:began", "top:moved", "middle:moved", "top:ended@9", "middle:ended@9"}));

    j.clear();
    ev->touchBegan({1, 1});
    ev->touchCancelled();
    EXPECT_EQ(j, (Journal{"top:began", "middle:began", "top:cancelled", "middle:cancelled"}));
    EXPECT_FALSE(ev->isTouchDown());
}

// The second began is dropped while the first touch is down, so the end at x = 3 closes the first
// touch and the move after it reaches nobody.
TEST_F(EventTest, OnlyOneTouchAtATime)
{
    ev->addWithFixedPriority(touch("l", true), 1);
    ev->touchBegan({1, 1});
    ev->touchBegan({2, 2});
    ev->touchEnded({3, 3});
    ev->touchMoved({4, 4});   // no touch is down any more
    EXPECT_EQ(j, (Journal{"l:began", "l:ended@3"}));
}

TEST_F(EventTest, DisabledHiddenAndDetachedListenersHearNothing)
{
    Node* panel = addNode(scene);
    Node* onPanel = addNode(panel);
    Node* selfHidden = addNode(scene);
    // Has no parent at all; the autorelease pool keeps it alive until the next drain.
    Node* detached = Node::create();
    TouchListener* disabled = touch("disabled");
    disabled->setEnabled(false);
    ev->addWithSceneGraphPriority(disabled, addNode(scene));
    ev->addWithSceneGraphPriority(touch("onPanel"), onPanel);
    ev->addWithSceneGraphPriority(touch("selfHidden"), selfHidden);
    ev->addWithSceneGraphPriority(touch("detached"), detached);
    ev->addWithSceneGraphPriority(touch("shown"), addNode(scene));
    // Hidden only after the listeners were registered, so visibility has to be looked up when the
    // touch is dispatched. Hiding panel must also silence the listener on its child.
    panel->setVisible(false);
    selfHidden->setVisible(false);

    ev->touchBegan({1, 1});
    EXPECT_EQ(j, Journal{"shown:began"});
}

TEST_F(EventTest, StoppingPropagationEndsTheWalk)
{
    auto* stopper = TouchListener::create();
    // Returns false, so it is the stop and not a claim that keeps the touch from the later
    // listener.
    stopper->onBegan = [this](Touch*, Event* e) { j.push_back("stopper"); e->stopPropagation(); return false; };
    ev->addWithFixedPriority(stopper, -1);
    ev->addWithFixedPriority(touch("later"), 1);
    ev->touchBegan({1, 1});
    EXPECT_EQ(j, Journal{"stopper"});
}

// All three key listeners would stop the key, so the journal shows just the one asked first: -2
// comes before -1, and both come before the scene graph.
TEST_F(EventTest, TheNewestPopupHearsTheBackKeyFirstAndStopsIt)
{
    // A screen with a scene-graph key listener and two popups at fixed -1 and -2.
    Node* layer = addNode(scene);
    ev->addWithSceneGraphPriority(key("layer", true), layer);
    ev->addWithFixedPriority(key("popup1", true), -1);
    ev->addWithFixedPriority(key("popup2", true), -2);
    ev->keyReleased(KeyCode::Back);
    EXPECT_EQ(j, Journal{"popup2"});

    j.clear();
    ev->addWithFixedPriority(key("observer"), -3);   // does not stop the key
    ev->keyReleased(KeyCode::Back);
    EXPECT_EQ(j, (Journal{"observer", "popup2"}));
    ev->keyPressed(KeyCode::Back);                      // nobody listens to presses
    EXPECT_EQ(j.size(), 2u);
}

TEST_F(EventTest, ListenersAddedOrRemovedDuringDispatchAreSafe)
{
    TouchListener* victim = touch("victim");
    TouchListener* self = TouchListener::create();
    self->onBegan = [&](Touch*, Event*) {
        j.push_back("self");
        // The statements below still read captures stored inside this listener's function, so the
        // dispatcher must keep the listener alive until the call returns.
        ev->remove(self);     // its own function keeps running
        ev->remove(victim);   // not offered any more
        ev->addWithFixedPriority(touch("newcomer"), 3);   // waits for the next touch
        return false;
    };
    ev->addWithFixedPriority(self, 1);
    ev->addWithFixedPriority(victim, 2);
    ev->touchBegan({1, 1});
    // Ends the first touch; otherwise the next began would be ignored as a second touch.
    ev->touchEnded({1, 1});
    EXPECT_EQ(j, Journal{"self"});
    ev->touchBegan({1, 1});
    EXPECT_EQ(j, (Journal{"self", "newcomer:began"}));
    EXPECT_EQ(ev->count(), 1u);
}

TEST_F(EventTest, AClaimerRemovedMidTouchHearsNoMore)
{
    Node* n = addNode(scene);
    ev->addWithSceneGraphPriority(touch("gone", true), n);
    ev->addWithFixedPriority(touch("stays", true), 1);
    ev->touchBegan({1, 1});
    // Leaving the tree takes the node's listener away, claim included. The fixed listener keeps
    // its own claim and still gets the end.
    n->removeFromParent();
    ev->touchEnded({2, 1});
    EXPECT_EQ(j, (Journal{"gone:began", "stays:began", "stays:ended@2"}));
}

// The second registration changes nothing: the listener stays at fixed priority 1, is counted once
// and gets no node.
TEST_F(EventTest, ARegisteredListenerIsNotAddedTwice)
{
    TouchListener* l = touch("l");
    ev->addWithFixedPriority(l, 1);
    ev->addWithSceneGraphPriority(l, addNode(scene));
    EXPECT_EQ(ev->count(), 1u);
    EXPECT_EQ(l->node(), nullptr);
}

} // namespace
