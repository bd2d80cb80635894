#include "ui/SBPopup.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

#include <algorithm>

int SBPopup::_popupGravity = 0;

namespace {
std::vector<SBPopup*>& openList()
{
    static std::vector<SBPopup*> list;
    return list;
}
} // namespace

const std::vector<SBPopup*>& SBPopup::openPopups()
{
    return openList();
}

SBPopup::~SBPopup()
{
    // A popup destroyed without leaving the scene (tests, a torn-down director)
    // must not stay listed or keep its step of the gravity.
    leaveOpenList();
}

bool SBPopup::init()
{
    return eng::Layer::init();
}

void SBPopup::onEnter()
{
    eng::Layer::onEnter();
    createListeners(true);
    eng::Director::get()->getEventDispatcher()->addWithFixedPriority(keyListener, _popupGravity - 1);
    --_popupGravity;
    holdsGravity = true;
    openList().push_back(this);
    markBeneath();
}

// While a popup is open the screen under it stands still, and so, once the
// popup has opened, do its dimmer and its panel: the display may keep them as
// one picture (engine/render/FrameSnapshot.h) and draw only the popup's
// content over it. The dimmer is the popup's first child when that is a
// colour rectangle over the whole canvas, the panels the nine-slice pictures
// right after it; each is marked, so a panel that moves still leaves the
// screen and the dimmer kept. Without a dimmer the picture ends where the
// popup begins.
void SBPopup::markBeneath()
{
    const auto& kids = getChildren();
    eng::Node* first = kids.empty() ? nullptr : kids.front();
    bool dimmer = false;
    if (first && dynamic_cast<eng::ColorRect*>(first)) {
        const eng::Rect box = first->getBoundingBox();
        const eng::Size canvas = getContentSize();
        dimmer = box.minX() <= 0 && box.minY() <= 0 && box.maxX() >= canvas.width && box.maxY() >= canvas.height;
    }
    if (!dimmer) {
        setBeneathMark(eng::Node::BeneathMark::Before);
        return;
    }
    for (size_t i = 0; i < kids.size() && (i == 0 || dynamic_cast<eng::NineSlice*>(kids[i])); ++i)
        kids[i]->setBeneathMark(eng::Node::BeneathMark::Through);
}

void SBPopup::onExit()
{
    removeListeners();
    leaveOpenList();
    eng::Layer::onExit();
}

void SBPopup::leaveOpenList()
{
    if (holdsGravity) {
        ++_popupGravity;
        holdsGravity = false;
    }
    auto& list = openList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool SBPopup::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    router.began(touch->getLocation());
    return true;
}
