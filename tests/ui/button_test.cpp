/*
 * Checks how buttons on a screen or a popup answer touches and the back key: which of several
 * buttons wins, when a press fires, and how a button looks meanwhile. Input goes through the event
 * dispatcher or straight into a layer's or button's own methods, and the outcome is read from
 * pressLog() and from the nodes' visibility and opacity. Tests with several steps clear the log in
 * between, so that an expected log holds the presses of one step.
 */
#include "UiFixture.h"

namespace {

using eng::Vec2;

TEST_F(UiTest, APressFiresOnceWhenItEndsOnTheButton)
{
    // A separate node for the pressed look, kept in a variable so that its visibility shows which
    // look the button wears at each step of the touch.
    eng::Node* pressedLook = eng::ColorRect::create({0, 0, 0, 255}, 100, 100);
    Button* b = Button::create(eng::ColorRect::create({255, 255, 255, 255}, 100, 100), pressedLook,
                               [this](Button* btn) { screen->callback_btn(btn, TAG_BTN(7)); });
    b->setPosition(300, 300);
    screen->addChild(b);
    screen->addButton(b);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();

    ev->touchBegan({300, 300});
    EXPECT_TRUE(pressedLook->isVisible());
    EXPECT_TRUE(screen->isTouchProcessing());
    // The button is 100 wide and centred on (300, 300), so it covers 250 to 350 both ways: (500,
    // 500) is off it and (310, 290) on it.
    ev->touchMoved({500, 500});   // out: normal look
    EXPECT_FALSE(pressedLook->isVisible());
    EXPECT_TRUE(b->getNormal()->isVisible());
    ev->touchMoved({310, 290});   // back in
    EXPECT_TRUE(pressedLook->isVisible());
    ev->touchEnded({310, 290});
    EXPECT_FALSE(pressedLook->isVisible());
    // Comparing the whole log also proves that leaving and coming back did not add a second press.
    EXPECT_EQ(pressLog(), (std::vector<Press>{{"screen", b, 7}}));

    pressLog().clear();
    ev->touchBegan({300, 300});
    ev->touchMoved({500, 500});
    // Ending off the button fires nothing, yet the touch must still be closed, or the screen would
    // go on reporting one in progress.
    ev->touchEnded({500, 500});
    EXPECT_TRUE(pressLog().empty());
    EXPECT_FALSE(screen->isTouchProcessing());
}

TEST_F(UiTest, OverlappingButtonsGoToTheOneDrawnOnTop)
{
    // g is the global order, z the local order and winner the button (1 or 2) that must get the
    // press. Global orders are compared first, cut to whole numbers: 1.7 and 1.2 both become 1, so
    // local order 3 beats 0. On a tie the weight is the local order plus 10000 times the parent's:
    // 9000 + 0 loses to 1 + 10000 = 10001. Equal weights, such as 20004 on both sides, leave the
    // first added in place.
    const struct { const char* what; float g1, g2; int z1, z2; int parentZ1, parentZ2; int winner; } cases[] = {
        {"higher global order wins though added second", 0, 1, 5, 0, 0, 0, 2},
        {"global orders are compared as integers", 1.7f, 1.2f, 0, 3, 0, 0, 2},
        {"local order breaks a global tie", 0, 0, 1, 2, 0, 0, 2},
        {"the parent's order counts ten thousand times", 0, 0, 9000, 1, 0, 1, 2},
        {"all equal: the first added stays", 0, 0, 4, 4, 2, 2, 1},
        {"a lower local order loses", 0, 0, 3, 2, 0, 0, 1},
    };
    for (auto& c : cases) {
        eng::Node* p1 = eng::Node::create();
        eng::Node* p2 = eng::Node::create();
        screen->addChild(p1, c.parentZ1);
        screen->addChild(p2, c.parentZ2);
        // The squares cover x 150 to 250 and 170 to 270, y 550 to 650 and 560 to 660, so the tap
        // at (210, 605) lies on both.
        Button* b1 = square(screen, p1, 200, 600, TAG_BTN(1000));
        Button* b2 = square(screen, p2, 220, 610, TAG_BTN(2000));
        // The orders change after addButton, so the cases pass only if orders are read when the
        // touch comes, not when the button is registered.
        b1->setLocalZOrder(c.z1);
        b2->setLocalZOrder(c.z2);
        b1->setGlobalZOrder(c.g1);
        b2->setGlobalZOrder(c.g2);
        pressLog().clear();
        tap({210, 605});
        ASSERT_EQ(pressLog().size(), 1u) << c.what;
        EXPECT_EQ(pressLog()[0].tag, c.winner * 1000) << c.what;
        // Used buttons stay in the list; move them out of the way.
        p1->setVisible(false);
        p2->setVisible(false);
    }
}

TEST_F(UiTest, ButtonsUnderAHiddenAncestorNeverFire)
{
    eng::Node* panel = eng::Node::create();
    screen->addChild(panel, 5);
    Button* under = square(screen, screen, 400, 400, TAG_BTN(10), 0);
    // Same spot and same local order as the button below, but its parent's order of 5 puts it on
    // top while the panel is shown.
    Button* onPanel = square(screen, panel, 400, 400, TAG_BTN(20), 0);
    tap({400, 400});
    ASSERT_EQ(pressLog().size(), 1u);
    EXPECT_EQ(pressLog()[0].tag, 20);
    panel->setVisible(false);
    // Only the panel was hidden, so this holds because a button's isVisible() takes its ancestors
    // into account.
    EXPECT_FALSE(onPanel->isVisible());
    pressLog().clear();
    tap({400, 400});
    ASSERT_EQ(pressLog().size(), 1u);
    EXPECT_EQ(pressLog()[0].button, under);
    pressLog().clear();
    onPanel->callback();   // a direct call is refused too
    EXPECT_TRUE(pressLog().empty());
}

TEST_F(UiTest, EmptySpaceIsNotClaimedByAScreenButIsByAPopup)
{
    square(screen, screen, 100, 100, TAG_BTN(5));
    eng::Touch t;
    t.location = {600, 1000};
    // The return value is the claim on the touch: false leaves it for other listeners, true keeps
    // it.
    EXPECT_FALSE(screen->onTouchBegan(&t, nullptr));
    t.location = {100, 100};
    EXPECT_TRUE(screen->onTouchBegan(&t, nullptr));
    // The touch begun just above never gets an end, so it is dropped by hand before the taps that
    // follow.
    screen->cancelTouch();

    Pop* pop = Pop::create("pop");
    scene->addChild(pop, 100);
    t.location = {600, 1000};
    EXPECT_TRUE(pop->onTouchBegan(&t, nullptr));
    // With the popup open, a tap on the screen's button reaches nobody below.
    pressLog().clear();
    tap({100, 100});
    EXPECT_TRUE(pressLog().empty());
    pop->removeFromParent();
    tap({100, 100});
    EXPECT_EQ(pressLog().size(), 1u);
}

TEST_F(UiTest, TheBackKeyReachesOnlyTheNewestPopup)
{
    // Read rather than assumed, so the checks below measure only the change made by this test's
    // popups.
    const int gravity = SBPopup::popupGravity();
    back();
    // The back key is reported through the same callback as a press, with no button and tag 1.
    EXPECT_EQ(pressLog(), (std::vector<Press>{{"screen", nullptr, 1}}));

    Pop* older = Pop::create("older");
    Pop* newer = Pop::create("newer");
    scene->addChild(older, 100);
    scene->addChild(newer, 100);
    ASSERT_EQ(SBPopup::openPopups(), (std::vector<SBPopup*>{older, newer}));
    // Each open popup lowers the counter by one.
    EXPECT_EQ(SBPopup::popupGravity(), gravity - 2);
    pressLog().clear();
    back();
    EXPECT_EQ(pressLog(), (std::vector<Press>{{"newer", nullptr, 1}}));

    // Closing out of order still restores the counter.
    older->removeFromParent();
    EXPECT_EQ(SBPopup::openPopups(), (std::vector<SBPopup*>{newer}));
    pressLog().clear();
    back();
    EXPECT_EQ(pressLog(), (std::vector<Press>{{"newer", nullptr, 1}}));
    newer->removeFromParent();
    EXPECT_EQ(SBPopup::popupGravity(), gravity);
    EXPECT_TRUE(SBPopup::openPopups().empty());
}

// Popups sit at drawing order 100; their own children are weighed without it,
// so a button on a panel inside the popup beats one placed on the popup itself.
TEST_F(UiTest, APopupWeighsItsButtonsWithoutItsOwnOrder)
{
    eng::Node* popups = eng::Node::create();
    scene->addChild(popups, 100);
    Pop* pop = Pop::create("pop");
    popups->addChild(pop, 100);
    eng::Node* panel = eng::Node::create();
    pop->addChild(panel, 2);
    square(pop, pop, 360, 640, TAG_BTN(1), 50);      // weight 50 (the popup's 100 is left out)
    square(pop, panel, 360, 640, TAG_BTN(2), 1);     // weight 1 + 2 x 10000
    // If the popup's 100 counted for the button placed straight on it, that button would weigh 50
    // + 100 x 10000 = 1000050 and beat the panel's 20001.
    tap({360, 640});
    ASSERT_EQ(pressLog().size(), 1u);
    EXPECT_EQ(pressLog()[0].tag, 2);

    // The same pair on a screen: the popup's order counts there.
    pressLog().clear();
    eng::Node* holder = eng::Node::create();
    screen->addChild(holder, 100);
    eng::Node* panel2 = eng::Node::create();
    holder->addChild(panel2, 2);
    // An open popup claims touches even on empty space, so it has to go before the screen's
    // buttons can be tapped.
    pop->removeFromParent();
    square(screen, screen, 360, 640, TAG_BTN(3), 101);   // 101 + 10000 x 0
    square(screen, holder, 360, 640, TAG_BTN(4), 1);     // 1 + 10000 x 100
    tap({360, 640});
    ASSERT_EQ(pressLog().size(), 1u);
    EXPECT_EQ(pressLog()[0].tag, 4);
}

TEST_F(UiTest, ACancelledTouchForgetsThePress)
{
    eng::Node* pressedLook = eng::ColorRect::create({0, 0, 0, 255}, 100, 100);
    Button* b = Button::create(eng::ColorRect::create({255, 255, 255, 255}, 100, 100), pressedLook,
                               [this](Button* btn) { screen->callback_btn(btn, TAG_BTN(3)); });
    b->setPosition(300, 300);
    screen->addChild(b);
    screen->addButton(b);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    ev->touchBegan({300, 300});
    // Cancelling has to restore the normal look, end the touch and forget the pressed button, all
    // without firing.
    ev->touchCancelled();
    EXPECT_FALSE(pressedLook->isVisible());
    EXPECT_TRUE(b->getNormal()->isVisible());
    EXPECT_FALSE(screen->isTouchProcessing());
    EXPECT_EQ(screen->getPressedButton(), nullptr);
    // A late end at the same spot would count as a press if the button were still remembered.
    ev->touchEnded({300, 300});
    EXPECT_TRUE(pressLog().empty());
}

TEST_F(UiTest, ASinglePictureButtonDimsByTag)
{
    eng::Node* look = eng::Sprite::create("res/ingame/pause.webp");
    ASSERT_NE(look, nullptr);
    eng::Node* dims = eng::ColorRect::create({1, 1, 1, 255}, 10, 10);
    eng::Node* vanishes = eng::ColorRect::create({1, 1, 1, 255}, 10, 10);
    eng::Node* stays = eng::ColorRect::create({1, 1, 1, 255}, 10, 10);
    // The tag decides how a child follows the press. Untagged children dim to 130 with the look;
    // tag 200 drops to 0 and returns to 200, its tag value, rather than 255; tag 999 is left
    // alone.
    vanishes->setTag(200);
    stays->setTag(999);
    // 77 differs from each value the button sets here, so any write to this child would show.
    stays->setOpacity(77);
    look->addChild(dims);
    look->addChild(vanishes);
    look->addChild(stays);
    Button* b = Button::create(look, nullptr);
    ASSERT_NE(b, nullptr);
    b->setClick(true);
    EXPECT_EQ(look->getOpacity(), 130);
    EXPECT_EQ(dims->getOpacity(), 130);
    EXPECT_EQ(vanishes->getOpacity(), 0);
    EXPECT_EQ(stays->getOpacity(), 77);
    b->setClick(false);
    EXPECT_EQ(look->getOpacity(), 255);
    EXPECT_EQ(vanishes->getOpacity(), 200);
    EXPECT_EQ(stays->getOpacity(), 77);
}

TEST_F(UiTest, CreationFormsAndLooks)
{
    // A missing normal look means no button at all, while a missing pressed look, further down,
    // still gives a button whose getClick() is null.
    EXPECT_EQ(Button::create("res/no/such.webp", nullptr), nullptr);
    // The cast selects the overload that takes a node.
    EXPECT_EQ(Button::create(static_cast<eng::Node*>(nullptr), nullptr), nullptr);
    Button* fromFiles = Button::create("res/ingame/pause.webp", "res/ingame/item_plus.webp", nullptr);
    ASSERT_NE(fromFiles, nullptr);
    ASSERT_NE(fromFiles->getClick(), nullptr);
    EXPECT_FALSE(fromFiles->getClick()->isVisible());
    Button* noClick = Button::create("res/ingame/pause.webp", "res/no/such.webp", nullptr);
    ASSERT_NE(noClick, nullptr);
    EXPECT_EQ(noClick->getClick(), nullptr);

    // swapButton: the pressed look becomes the normal one.
    eng::Node* n = fromFiles->getNormal();
    eng::Node* c = fromFiles->getClick();
    fromFiles->swapButton();
    EXPECT_EQ(fromFiles->getNormal(), c);
    EXPECT_EQ(fromFiles->getClick(), n);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(n->isVisible());

    // setButton replaces both looks; the new pressed look starts hidden.
    fromFiles->setButton("res/ingame/item_minus.webp", "res/ingame/item_cancel.webp");
    // Two children means the old looks were removed, not just hidden behind the new ones.
    EXPECT_EQ(fromFiles->getChildrenCount(), 2u);
    EXPECT_FALSE(fromFiles->getClick()->isVisible());
    EXPECT_TRUE(fromFiles->getNormal()->isVisible());
}

TEST_F(UiTest, TheRectIsInWorldCoordinates)
{
    eng::Node* holder = eng::Node::create();
    holder->setPosition(100, 50);
    holder->setScale(2);
    screen->addChild(holder);
    // Size 40 centred on (10, 20) starts at (-10, 0) in the holder. Scaled by 2 and moved by (100,
    // 50), it covers x 80 to 160 and y 50 to 130.
    Button* b = square(screen, holder, 10, 20, TAG_BTN(9), 0, 40);
    const eng::Rect r = b->getRect();
    EXPECT_FLOAT_EQ(r.minX(), 100 + 2 * (10 - 20));
    EXPECT_FLOAT_EQ(r.minY(), 50 + 2 * (20 - 20));
    EXPECT_FLOAT_EQ(r.size.width, 80);
    // This is (155, 55), 35 away from the centre (120, 90) on both axes: inside the scaled half
    // size of 40 but outside the unscaled 20, so the hit test must use the scale too.
    tap({100 + 2 * 10 + 35, 50 + 2 * 20 - 35});
    EXPECT_EQ(pressLog().size(), 1u);
}

} // namespace
