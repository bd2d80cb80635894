#include "ui/SBPopup.h"

#include "engine/Director.h"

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
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    touchListener = eng::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener->onMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener->onEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touchListener->onCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    ev->addWithSceneGraphPriority(touchListener, this);
    keyListener = eng::KeyListener::create();
    keyListener->onPressed = [this](eng::KeyCode k, eng::Event* e) { onKeyPressed(k, e); };
    keyListener->onReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    ev->addWithFixedPriority(keyListener, _popupGravity - 1);
    --_popupGravity;
    holdsGravity = true;
    openList().push_back(this);
}

void SBPopup::onExit()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    if (touchListener) ev->remove(touchListener);
    if (keyListener) ev->remove(keyListener);
    touchListener.reset();
    keyListener.reset();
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

void SBPopup::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    router.moved(touch->getLocation());
}

void SBPopup::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    router.ended(touch->getLocation());
}

void SBPopup::onTouchCancelled(eng::Touch*, eng::Event*)
{
    router.cancel();
}

void SBPopup::onKeyPressed(eng::KeyCode, eng::Event*) {}

void SBPopup::onKeyReleased(eng::KeyCode key, eng::Event* event)
{
    if (key == eng::KeyCode::Back) callback_btn(nullptr, TAG_BACK);
    if (event) event->stopPropagation();
}

Button* SBPopup::makeButton(const std::string& normalFile, TAG_BTN tag, const std::string& clickFile)
{
    return Button::create(normalFile, clickFile, [this, tag](Button* b) { callback_btn(b, tag); });
}
