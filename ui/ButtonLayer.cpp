/*
 * Connects touch and key listeners to a layer's buttons. Touches pass by location to the router,
 * while buttons from makeButton and the back key both end in callback_btn, told apart by tag. The
 * listeners' functions refer back to the layer, so createListeners and removeListeners bracket the
 * time in which they may run.
 */
#include "ui/ButtonLayer.h"

#include "engine/Director.h"

void ButtonLayer::createListeners(bool swallowTouches)
{
    touchListener = eng::TouchListener::create();
    touchListener->setSwallowTouches(swallowTouches);
    // These lambdas hold a bare pointer to the layer and must not fire once it is gone.
    touchListener->onBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touchListener->onMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    touchListener->onEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    touchListener->onCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    eng::Director::get()->getEventDispatcher()->addWithSceneGraphPriority(touchListener, this);
    keyListener = eng::KeyListener::create();
    keyListener->onPressed = [this](eng::KeyCode k, eng::Event* e) { onKeyPressed(k, e); };
    keyListener->onReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
}

void ButtonLayer::removeListeners()
{
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    if (touchListener) ev->remove(touchListener);
    if (keyListener) ev->remove(keyListener);
    // Clearing the pointers makes a second call harmless, as the tests above then skip the
    // removal.
    touchListener.reset();
    keyListener.reset();
}

bool ButtonLayer::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    return router.began(touch->getLocation());
}

void ButtonLayer::onTouchMoved(eng::Touch* touch, eng::Event*)
{
    router.moved(touch->getLocation());
}

void ButtonLayer::onTouchEnded(eng::Touch* touch, eng::Event*)
{
    router.ended(touch->getLocation());
}

void ButtonLayer::onTouchCancelled(eng::Touch*, eng::Event*)
{
    router.cancel();
}

void ButtonLayer::onKeyPressed(eng::KeyCode, eng::Event*) {}

void ButtonLayer::onKeyReleased(eng::KeyCode key, eng::Event* event)
{
    // There is no button here, so a callback_btn handling TAG_BACK must cope with null.
    if (key == eng::KeyCode::Back) callback_btn(nullptr, TAG_BACK);
    // Propagation stops for every released key, not just Back.
    if (event) event->stopPropagation();
}

Button* ButtonLayer::makeButton(const std::string& normalFile, TAG_BTN tag, const std::string& clickFile)
{
    // The tag is captured by value, so each button keeps its own; the layer is captured by pointer
    // and must outlive any press.
    return Button::create(normalFile, clickFile, [this, tag](Button* b) { callback_btn(b, tag); });
}
