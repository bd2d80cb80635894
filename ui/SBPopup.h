#pragma once
// Base of every modal popup: it swallows every touch while it is open and
// routes touches and the back key to its own buttons (ButtonLayer). The popup
// opened last hears the back key first.
#include "ui/ButtonLayer.h"

#include <string>
#include <vector>

class SBPopup : public ButtonLayer {
public:
    ~SBPopup() override;
    bool init() override;
    // Listeners are registered as soon as the popup enters, not after a transition.
    void onEnter() override;
    void onExit() override;

    // Always claims the touch, so nothing below an open popup receives it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // What the popup shows now, for the state dump ("" when it has one look only).
    virtual std::string currentView() const { return {}; }

    // Popups now on screen, oldest first (state dump, tests).
    static const std::vector<SBPopup*>& openPopups();
    // Priority source of popup key listeners; each open popup holds one step.
    static int popupGravity() { return _popupGravity; }

protected:
    SBPopup() : ButtonLayer(true) {}

private:
    void leaveOpenList();
    void markBeneath();
    static int _popupGravity;
    bool holdsGravity = false;
};
