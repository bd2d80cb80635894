#pragma once
// Base of every full-screen scene layer: owns the screen's buttons and routes
// touches and the back key to them. A press reaches callback_btn with the
// button's tag; the back key arrives as tag 1 with no button.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/ButtonRouter.h"

class SBLayer : public eng::Layer {
public:
    bool init() override;
    // Listeners live from the end of the entering transition to the start of the exit.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // Claims the touch only when it lands on a button.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    // A cancelled touch shows the normal look again and forgets the press.
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    virtual void onKeyPressed(eng::KeyCode key, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
    virtual void callback_btn(Button* button, TAG_BTN tag) {}

    void addButton(Button* b) { router.add(b); }
    void cancelTouch() { router.cancel(); }
    bool isTouchProcessing() const { return router.isTouchProcessing(); }
    Button* getPressedButton() const { return router.pressed(); }
    // A button whose callback calls this layer's callback_btn with `tag`.
    Button* makeButton(const std::string& normalFile, TAG_BTN tag, const std::string& clickFile = "");

protected:
    SBLayer() : router(false) {}
    void removeListeners();

    eng::RefPtr<eng::TouchListener> touchListener;
    eng::RefPtr<eng::KeyListener> keyListener;
    ButtonRouter router;
};
