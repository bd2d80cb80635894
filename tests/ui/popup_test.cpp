/*
 * Checks how a framed popup opens, closes, follows its centre and marks what lies beneath it, down
 * to the exact frame. A test popup notes the frame number when its content is drawn and when it
 * closes, with the sizes and positions at that moment. The tests add it to the fixture's scene,
 * step frames of 1/60 s and compare the notes. Opening and closing take 12 frames each, so
 * stepping 11 and then 1 catches a change that comes early or late.
 */
#include "UiFixture.h"

#include "ui/HexaPopup.h"

namespace {

class Framed : public HexaPopup {
public:
    static Framed* create(bool withTitle)
    {
        return eng::createWith(new Framed(), [&](Framed* f) {
            if (!f->init()) return false;
            if (withTitle) f->setTitle(eng::Sprite::create("res/ingame/pause.webp"));
            return true;
        });
    }
    // Runs when the opening ends. The button is made only here, so a tap during the opening finds
    // nothing to press.
    void drawUI() override
    {
        HexaPopup::drawUI();
        drawnAt = eng::Director::get()->getFrameCount();
        ok = Button::create(eng::ColorRect::create({1, 1, 1, 255}, 100, 100), [this](Button* b) { callback_btn(b, TAG_BTN(33)); });
        ok->setPosition(360, 490);
        getContent()->addChild(ok);
        addButton(ok);
    }
    // The notes are taken before the base call, which takes the popup off the scene, so they show
    // the last state of the animation.
    void closePopup() override
    {
        closedAt = eng::Director::get()->getFrameCount();
        frameAtClose = getFrame()->getContentSize();
        dimAtClose = getDim()->getOpacity();
        titleAtClose = getTitle() ? getTitle()->getPosition() : eng::Vec2();
        HexaPopup::closePopup();
    }
    void callback_btn(Button* b, TAG_BTN tag) override { pressLog().push_back({"framed", b, tag}); }

    // Zero means the step has not happened yet, which the tests check after 11 frames.
    uint64_t drawnAt = 0, closedAt = 0;
    eng::Size frameAtClose;
    // Starts at -1 because a fully faded dimmer reads 0, so an unset value cannot pass for one.
    int dimAtClose = -1;
    eng::Vec2 titleAtClose;
    Button* ok = nullptr;
};

TEST_F(UiTest, AFramedPopupOpensInAFifthOfASecond)
{
    eng::RefPtr<Framed> pop(Framed::create(true));
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->getFrame()->getContentSize(), eng::Size(720, 100));
    // The title sits 30 below the frame's top edge: centre 640 plus half the bar's height of 100
    // is 690, less 30 is 660.
    EXPECT_EQ(pop->getTitle()->getPosition(), eng::Vec2(360, 660));
    const uint64_t start = eng::Director::get()->getFrameCount();
    scene->addChild(pop, 100);
    EXPECT_FALSE(pop->getContent()->isVisible());

    testsupport::stepFrames(11);
    EXPECT_EQ(pop->drawnAt, 0u);
    tap({360, 490});   // nothing to press yet: the button comes with the open frame
    EXPECT_TRUE(pressLog().empty());
    testsupport::stepFrames(1);
    // drawnAt holds the frame number of the call itself, so frames that run afterwards do not
    // change the result.
    EXPECT_EQ(pop->drawnAt, start + 12);
    EXPECT_TRUE(pop->getContent()->isVisible());
    EXPECT_EQ(pop->getFrame()->getContentSize(), eng::Size(720, 500));
    EXPECT_EQ(pop->getTitle()->getPosition(), eng::Vec2(360, 640 + 250 - 30));
    EXPECT_EQ(pop->getDim()->getOpacity(), 204);
    tap({360, 490});
    EXPECT_EQ(pressLog().size(), 1u);
}

TEST_F(UiTest, AFramedPopupClosesBackToTheBar)
{
    // This reference keeps the popup alive after it leaves the scene, so its notes can still be
    // read.
    eng::RefPtr<Framed> pop(Framed::create(true));
    pop->setPopupSize({600, 300});
    scene->addChild(pop, 100);
    testsupport::stepFrames(12);
    EXPECT_EQ(pop->getFrame()->getContentSize(), eng::Size(600, 300));
    EXPECT_EQ(pop->getTitle()->getPosition(), eng::Vec2(360, 640 + 150 - 30));

    const uint64_t start = eng::Director::get()->getFrameCount();
    pop->closeAnimation();
    EXPECT_FALSE(pop->getContent()->isVisible());
    testsupport::stepFrames(11);
    EXPECT_EQ(pop->closedAt, 0u);
    EXPECT_EQ(SBPopup::openPopups().size(), 1u);
    testsupport::stepFrames(1);
    EXPECT_EQ(pop->closedAt, start + 12);
    // Closing ends at the bar of 720 by 100, whatever size was set for the open popup, here 600 by
    // 300.
    EXPECT_EQ(pop->frameAtClose, eng::Size(720, 100));
    EXPECT_EQ(pop->dimAtClose, 0);
    EXPECT_EQ(pop->titleAtClose, eng::Vec2(360, 660));
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_TRUE(SBPopup::openPopups().empty());
}

// The frame is made at set-up; a centre given afterwards must still move it.
TEST_F(UiTest, AFramedPopupOpensWhereItIsCentred)
{
    eng::RefPtr<Framed> pop(Framed::create(true));
    pop->setCenter({360, 400});
    EXPECT_EQ(pop->getFrame()->getPosition(), eng::Vec2(360, 400));
    EXPECT_EQ(pop->getTitle()->getPosition(), eng::Vec2(360, 420));
    scene->addChild(pop, 100);
    testsupport::stepFrames(12);
    EXPECT_EQ(pop->getFrame()->getPosition(), eng::Vec2(360, 400));
    EXPECT_EQ(pop->getTitle()->getPosition(), eng::Vec2(360, 400 + 250 - 30));
    pop->closeAnimation();
    testsupport::stepFrames(12);
    // The bar closes round the given centre too: 400 + 50 - 30 = 420.
    EXPECT_EQ(pop->titleAtClose, eng::Vec2(360, 420));
}

TEST_F(UiTest, AFramedPopupWithoutItsPictureKeepsItsTiming)
{
    // Nothing can be found under this root, so the frame has no picture to load; drawing and
    // closing must still come within 12 frames each.
    eng::Files::get()->setSearchPaths({testsupport::sourceDir() + "no-such-root/"});
    eng::RefPtr<Framed> pop(Framed::create(false));
    ASSERT_TRUE(pop);
    scene->addChild(pop, 100);
    testsupport::stepFrames(12);
    EXPECT_NE(pop->drawnAt, 0u);
    pop->closeAnimation();
    testsupport::stepFrames(12);
    EXPECT_EQ(pop->getParent(), nullptr);
}

} // namespace

namespace {

// What an open popup leaves beneath it for the display to keep as one
// picture: the screen, its dimmer and the panel right after the dimmer (the
// popup's content is drawn every frame); without a dimmer, all before the
// popup. The marks go with the popup.
TEST_F(UiTest, APopupMarksItsDimmerAndPanelAsWhatLiesBeneathIt)
{
    using Mark = eng::Node::BeneathMark;
    eng::RefPtr<Framed> framed(Framed::create(true));
    scene->addChild(framed, 100);
    EXPECT_EQ(framed->getDim()->getBeneathMark(), Mark::Through);
    EXPECT_EQ(framed->getFrame()->getBeneathMark(), Mark::Through);
    EXPECT_EQ(framed->getTitle()->getBeneathMark(), Mark::None);
    EXPECT_EQ(framed->getContent()->getBeneathMark(), Mark::None);
    EXPECT_EQ(eng::Node::beneathMarks(), 2);

    eng::RefPtr<Pop> bare(Pop::create("bare"));
    scene->addChild(bare, 200);
    EXPECT_EQ(bare->getBeneathMark(), Mark::Before);
    // Two marks from the framed popup and one from the bare one. The count is shared by all nodes,
    // so a popup left open would upset it.
    EXPECT_EQ(eng::Node::beneathMarks(), 3);

    bare->removeFromParent();
    framed->removeFromParent();
    // Both popups are still referenced here, so the marks go on leaving the scene, not on
    // destruction.
    EXPECT_EQ(eng::Node::beneathMarks(), 0);
}

} // namespace
