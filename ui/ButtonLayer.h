#pragma once
// What SBLayer (a screen) and SBPopup (a modal popup) share: the layer's
// buttons, touch and key listeners that forward to the handlers below, and the
// handlers themselves. Moves, ends and cancels of a touch go to the buttons,
// the back key arrives at callback_btn as tag 1 with no button. The two differ
// in what a touch that begins off every button does and in when and at which
// priority they listen.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/ButtonRouter.h"

#include <string>

class ButtonLayer : public eng::Layer {
public:
    // Claims the touch only when it lands on a button (a popup claims every touch).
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
    explicit ButtonLayer(bool modal) : router(modal) {}
    // Makes both listeners and adds the touch listener in scene-graph order;
    // the key listener is left for the caller to add at its own priority.
    void createListeners(bool swallowTouches);
    void removeListeners();

    eng::RefPtr<eng::TouchListener> touchListener;
    eng::RefPtr<eng::KeyListener> keyListener;
    ButtonRouter router;
};
