#pragma once
// Touch routing to a layer's buttons, shared by SBLayer and SBPopup: which
// button a touch presses, its look while the finger moves, and the firing.
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

class Button;

class ButtonRouter {
public:
    // popupRule: a popup ignores the parent term of the weight when that
    // parent sits at drawing order 100 (the order popups are added with).
    explicit ButtonRouter(bool popupRule) : popupRule_(popupRule) {}

    void add(Button* b);
    // Returns whether a button took the touch.
    bool began(eng::Vec2 world);
    void moved(eng::Vec2 world);
    void ended(eng::Vec2 world);
    // Shows the pressed button normal again and forgets it.
    void cancel();

    bool isTouchProcessing() const { return touchProcessing_; }
    Button* pressed() const { return pressed_; }
    const std::vector<eng::RefPtr<Button>>& buttons() const { return buttons_; }

private:
    // True when `b` is drawn on top of `current`.
    bool beats(const Button* b, const Button* current) const;
    long weight(const Button* b) const;

    bool popupRule_;
    bool touchProcessing_ = false;
    Button* pressed_ = nullptr;
    std::vector<eng::RefPtr<Button>> buttons_;
};
