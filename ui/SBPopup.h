#pragma once
// Base of every modal popup: it swallows every touch while it is open and
// routes touches and the back key to its own buttons. The popup opened last
// hears the back key first.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/ButtonRouter.h"

#include <string>
#include <vector>

class SBPopup : public eng::Layer {
public:
    ~SBPopup() override;
    bool init() override;
    // Listeners are registered as soon as the popup enters, not after a transition.
    void onEnter() override;
    void onExit() override;

    // Always claims the touch, so nothing below an open popup receives it.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    virtual void onKeyPressed(eng::KeyCode key, eng::Event* event);
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
    virtual void callback_btn(Button* button, TAG_BTN tag) {}

    void addButton(Button* b) { router.add(b); }
    void cancelTouch() { router.cancel(); }
    bool isTouchProcessing() const { return router.isTouchProcessing(); }
    Button* getPressedButton() const { return router.pressed(); }
    Button* makeButton(const std::string& normalFile, TAG_BTN tag, const std::string& clickFile = "");

    // What the popup shows now, for the state dump ("" when it has one look only).
    virtual std::string currentView() const { return {}; }

    // Popups now on screen, oldest first (state dump, tests).
    static const std::vector<SBPopup*>& openPopups();
    // Priority source of popup key listeners; each open popup holds one step.
    static int popupGravity() { return _popupGravity; }

protected:
    SBPopup() : router(true) {}

    eng::RefPtr<eng::TouchListener> touchListener;
    eng::RefPtr<eng::KeyListener> keyListener;
    ButtonRouter router;

private:
    void leaveOpenList();
    static int _popupGravity;
    bool holdsGravity = false;
};
