/*
 * Settles at touch-down which single button owns a touch, then keeps to it. began stores the
 * winner in pressed_, and moved, ended and cancel act on that button alone, so sliding onto a
 * neighbour never presses it. The raw pointer stays valid because buttons_ holds a reference.
 */
#include "ui/ButtonRouter.h"

#include "ui/Button.h"

void ButtonRouter::add(Button* b)
{
    if (b) buttons_.emplace_back(b);
}

long ButtonRouter::weight(const Button* b) const
{
    long w = b->getLocalZOrder();
    const eng::Node* parent = b->getParent();
    if (!parent) return w;
    const int pz = parent->getLocalZOrder();
    if (popupRule_ && pz == 100) return w;
    // The parent's order outranks the button's own: order 5 under a parent at 2 weighs 20005 and
    // beats order 900 under a parent at 1, which weighs 10900.
    return w + 10000L * pz;
}

bool ButtonRouter::beats(const Button* b, const Button* current) const
{
    const int gb = int(b->getGlobalZOrder()), gc = int(current->getGlobalZOrder());
    if (gb != gc) return gb > gc;
    // A tie returns false, so the button added first keeps the touch.
    return weight(b) > weight(current);
}

bool ButtonRouter::began(eng::Vec2 world)
{
    Button* candidate = nullptr;
    for (const auto& ref : buttons_) {
        Button* b = ref.get();
        if (!b->isVisible() || !b->getRect().contains(world)) continue;
        if (!candidate) {
            candidate = b;
        } else if (beats(b, candidate)) {
            candidate->setClick(false);
            candidate = b;
        }
    }
    pressed_ = candidate;
    touchProcessing_ = candidate != nullptr;
    if (candidate) candidate->setClick(true);
    return candidate != nullptr;
}

void ButtonRouter::moved(eng::Vec2 world)
{
    if (pressed_) pressed_->setClick(pressed_->getRect().contains(world));
}

void ButtonRouter::ended(eng::Vec2 world)
{
    Button* b = pressed_;
    if (!b) return;
    b->setClick(false);
    // Cleared before the callback, which therefore already sees the touch as finished.
    pressed_ = nullptr;
    touchProcessing_ = false;
    // Keep the button alive through its own callback (it may close its layer).
    eng::RefPtr<Button> hold(b);
    if (b->getRect().contains(world)) b->callback();
}

void ButtonRouter::cancel()
{
    if (pressed_) pressed_->setClick(false);
    pressed_ = nullptr;
    touchProcessing_ = false;
}
