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

namespace {
// Marks `n` as kept with what lies beneath, without the children drawn over
// it (they are content). True when it has none, so what follows may be kept too.
bool keepWithoutContent(eng::Node* n)
{
    for (eng::Node* c : n->getChildren())
        if (c->getLocalZOrder() >= 0) {
            c->setBeneathMark(eng::Node::BeneathMark::Before);   // `n` itself is drawn before these
            return false;
        }
    n->setBeneathMark(eng::Node::BeneathMark::Through);
    return true;
}
} // namespace

// While a popup is open the screen under it stands still, and so, once the
// popup has opened, do its dimmer and its panel: the display may keep them as
// one picture (engine/render/FrameSnapshot.h) and draw only the popup's
// content over it. The dimmer is the popup's first child when that is a
// colour rectangle (or the first child of a first child that holds one, a
// dimmer that is a button), the panel the picture right after it; both are marked, so
// a panel that moves still leaves the screen and the dimmer kept. What a
// dimmer or a panel holds (a panel that slides in with its buttons) is
// content. Without a dimmer the picture ends where the popup begins.
void SBPopup::markBeneath()
{
    const std::vector<eng::Node*>* kids = &getChildren();
    auto colourFirst = [](const std::vector<eng::Node*>& v) {
        return v.empty() ? nullptr : dynamic_cast<eng::ColorRect*>(v.front());
    };
    eng::Node* dimmer = colourFirst(*kids);
    if (!dimmer && !kids->empty() && (dimmer = colourFirst(kids->front()->getChildren())))
        kids = &kids->front()->getChildren();
    if (!dimmer) {
        setBeneathMark(eng::Node::BeneathMark::Before);
        return;
    }
    if (!keepWithoutContent(dimmer)) return;
    eng::Node* panel = kids->size() > 1 ? (*kids)[1] : nullptr;
    if (panel && (dynamic_cast<eng::Sprite*>(panel) || dynamic_cast<eng::NineSlice*>(panel))) keepWithoutContent(panel);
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
