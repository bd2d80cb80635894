/*
 * Runs a framed popup from a closed bar to its open size and back. init builds the backdrop, frame
 * and hidden content; onEnter starts timed actions on title, backdrop and frame, and the frame's
 * sequence ends in drawUI, which shows the content. closeAnimation runs the reverse and ends in
 * closePopup. The night answer is taken once in init, and pictures and ink follow it from then on.
 */
#include "ui/HexaPopup.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Sprite.h"
#include "ui/CanvasRect.h"
#include "ui/PopupLooks.h"

namespace {
// A function-local static is built on first use, so the test can be set at any point of start-up.
std::function<bool()>& nightTest()
{
    static std::function<bool()> test;
    return test;
}
} // namespace

void HexaPopup::setNightTest(std::function<bool()> test)
{
    nightTest() = std::move(test);
}

bool HexaPopup::nightNow()
{
    // Calling an empty std::function throws, so an unset test is checked first and counts as day.
    return nightTest() && nightTest()();
}

eng::Color4B HexaPopup::inkColour() const
{
    return night ? eng::Color4B{236, 240, 247, 255} : eng::Color4B{38, 43, 54, 255};
}

std::string HexaPopup::themed(const std::string& file) const
{
    return nightPicture(file, night);
}

bool HexaPopup::init()
{
    if (!SBPopup::init()) return false;
    // Must come before the first themed() call, which reads it to choose the frame picture.
    night = nightNow();

    eng::ColorRect* backdrop = canvasRect({0, 0, 0, 255});
    backdrop->setOpacity(0);
    addChild(backdrop, -1);
    dim = backdrop;

    // Without the frame picture a bare node still carries the timing, so the
    // content appears and the popup closes on schedule.
    eng::Node* f = eng::NineSlice::create(themed("res/popup/popup.webp"), eng::Rect(0, 80, 720, 4));
    if (!f) {
        f = eng::Node::create();
        f->setAnchorPoint({0.5f, 0.5f});
    }
    f->setPosition(centre);
    f->setContentSize(BAR_SIZE);
    addChild(f, 5);
    frame = f;

    content = eng::Node::create();
    content->setVisible(false);
    addChild(content, 10);

    if (title) title->setPosition(titleRestPosition());
    return true;
}

void HexaPopup::setCenter(eng::Vec2 c)
{
    centre = c;
    // Before init there is no frame yet; the stored centre is then used when init places it.
    if (frame) frame->setPosition(centre);
    if (title) title->setPosition(titleRestPosition());
}

void HexaPopup::setFramePicture(const std::string& file)
{
    eng::NineSlice* f = eng::NineSlice::create(themed(file), eng::Rect(0, 80, 720, 4));
    // The new picture is loaded before the old frame is removed, so a failed load leaves the popup
    // unchanged.
    if (!f) return;
    f->setPosition(frame->getPosition());
    f->setContentSize(frame->getContentSize());
    removeChild(frame);
    addChild(f, 5);
    frame = f;
}

void HexaPopup::setTitle(eng::Node* t)
{
    if (title) removeChild(title);
    title = t;
    if (!title) return;
    title->setPosition(titleRestPosition());
    addChild(title, 5);
}

void HexaPopup::onEnter()
{
    SBPopup::onEnter();
    showAnimation(size);
}

void HexaPopup::showAnimation(eng::Size openSize)
{
    // The frame goes last so that, on the frame its resize ends, the backdrop
    // and the title have landed too when drawUI runs.
    if (title) {
        title->stopAllActions();
        // With the default centre y of 640 and height 500, the title rises from 660 to 640 + 250 -
        // 30 = 860.
        const eng::Vec2 top(frame->getPositionX(), frame->getPositionY() + openSize.height * 0.5f - 30);
        title->runAction(eng::act::moveTo(OPEN_TIME, top));
    }
    dim->stopAllActions();
    dim->runAction(eng::act::fadeTo(OPEN_TIME, DIM_OPACITY));
    frame->stopAllActions();
    frame->runAction(eng::act::sequence({eng::act::resizeTo(OPEN_TIME, openSize), eng::act::call([this] { drawUI(); })}));
}

void HexaPopup::closeAnimation()
{
    content->setVisible(false);
    if (title) {
        title->stopAllActions();
        title->runAction(eng::act::moveTo(OPEN_TIME, titleRestPosition()));
    }
    dim->stopAllActions();
    dim->runAction(eng::act::fadeTo(OPEN_TIME, 0));
    // Closing during the opening drops the unfinished sequence, so its drawUI cannot show the
    // content again.
    frame->stopAllActions();
    frame->runAction(eng::act::sequence({eng::act::resizeTo(OPEN_TIME, BAR_SIZE), eng::act::call([this] { closePopup(); })}));
}

void HexaPopup::drawUI()
{
    content->setVisible(true);
}

void HexaPopup::closePopup()
{
    removeFromParent();
}
