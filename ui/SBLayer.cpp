#include "ui/SBLayer.h"

#include "engine/Director.h"

bool SBLayer::init()
{
    return eng::Layer::init();
}

void SBLayer::onEnterTransitionDidFinish()
{
    eng::Layer::onEnterTransitionDidFinish();
    removeListeners();
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    touchListener = eng::TouchListener::create();
    touchListener->setSwallowTouches(false);
    touchListener->onBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener->onMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener->onEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touchListener->onCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    ev->addWithSceneGraphPriority(touchListener, this);
    keyListener = eng::KeyListener::create();
    keyListener->onPressed = [this](eng::KeyCode k, eng::Event* e) { onKeyPressed(k, e); };
    keyListener->onReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    ev->addWithSceneGraphPriority(keyListener, this);
}

void SBLayer::onExitTransitionDidStart()
{
    removeListeners();
    eng::Layer::onExitTransitionDidStart();
}

void SBLayer::removeListeners()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    if (touchListener) ev->remove(touchListener);
    if (keyListener) ev->remove(keyListener);
    touchListener.reset();
    keyListener.reset();
}

bool SBLayer::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    return router.began(touch->getLocation());
}

void SBLayer::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    router.moved(touch->getLocation());
}

void SBLayer::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    router.ended(touch->getLocation());
}

void SBLayer::onTouchCancelled(eng::Touch*, eng::Event*)
{
    router.cancel();
}

void SBLayer::onKeyPressed(eng::KeyCode, eng::Event*) {}

void SBLayer::onKeyReleased(eng::KeyCode key, eng::Event* event)
{
    if (key == eng::KeyCode::Back) callback_btn(nullptr, TAG_BACK);
    if (event) event->stopPropagation();
}

Button* SBLayer::makeButton(const std::string& normalFile, TAG_BTN tag, const std::string& clickFile)
{
    return Button::create(normalFile, clickFile, [this, tag](Button* b) { callback_btn(b, tag); });
}
