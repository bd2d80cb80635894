/*
 * Builds a pressable node from one or two looks, which it holds as children. The create overloads
 * all end in initWithNode, which refuses a missing normal look, lets setButton attach the looks
 * and then stores the callback. From then on setClick shows the press, by visibility when there
 * are two looks and by opacity when there is one. The stored function runs only after a visibility
 * test that climbs through the ancestors.
 */
#include "ui/Button.h"

#include "engine/Action.h"
#include "engine/Sprite.h"

namespace {

// Opacity of a single-look button part: tag 999 never dims, the default
// (negative) tag dims to 130, a tag t >= 0 vanishes and comes back at t.
void dimByTag(eng::Node* n, bool pressed)
{
    const int tag = n->getTag();
    if (tag == 999) return;
    // The value is capped before the cast, as 300 would otherwise wrap to 44 in eight bits. Tag
    // 200 gives 0 while pressed and 200 on release.
    if (tag < 0) n->setOpacity(pressed ? 130 : 255);
    else n->setOpacity(pressed ? 0 : uint8_t(std::min(tag, 255)));
}

// An empty name becomes null, which initWithNode accepts for the pressed look but not for the
// normal one.
eng::Node* pictureOrNull(const std::string& file)
{
    return file.empty() ? nullptr : eng::Sprite::create(file);
}

} // namespace

Button* Button::create(const std::string& normalFile, Callback callback)
{
    return create(normalFile, std::string(), std::move(callback));
}

Button* Button::create(const std::string& normalFile, const std::string& clickFile, Callback callback)
{
    return eng::createWith(new Button(), [&](Button* b) { return b->initWithFile(normalFile, clickFile, std::move(callback)); });
}

Button* Button::create(eng::Node* normal, Callback callback)
{
    return create(normal, nullptr, std::move(callback));
}

Button* Button::create(eng::Node* normal, eng::Node* click, Callback callback)
{
    return eng::createWith(new Button(), [&](Button* b) { return b->initWithNode(normal, click, std::move(callback)); });
}

bool Button::initWithFile(const std::string& normalFile, const std::string& clickFile, Callback callback)
{
    return initWithNode(pictureOrNull(normalFile), pictureOrNull(clickFile), std::move(callback));
}

bool Button::initWithNode(eng::Node* normal, eng::Node* click, Callback callback)
{
    if (!normal || !eng::Node::init()) return false;
    setButton(normal, click);
    callback_ = std::move(callback);
    return true;
}

void Button::setButton(const std::string& normalFile, const std::string& clickFile)
{
    setButton(pictureOrNull(normalFile), pictureOrNull(clickFile));
}

void Button::setButton(eng::Node* normal, eng::Node* click)
{
    if (normal_) removeChild(normal_);
    if (click_) removeChild(click_);
    normal_ = normal;
    click_ = click;
    if (normal_) addChild(normal_);
    if (click_) {
        // Starts hidden so that the two looks are not drawn over each other before the first
        // setClick.
        click_->setVisible(false);
        addChild(click_);
    }
}

void Button::setClick(bool pressed)
{
    if (click_) {
        if (normal_) normal_->setVisible(!pressed);
        click_->setVisible(pressed);
        return;
    }
    if (!normal_) return;
    dimByTag(normal_, pressed);
    for (eng::Node* child : normal_->getChildren()) dimByTag(child, pressed);
}

void Button::setButtonAction(eng::Action* normalAction, eng::Action* clickAction)
{
    if (normalAction && normal_) normal_->runAction(normalAction);
    if (clickAction && click_) click_->runAction(clickAction);
}

void Button::swapButton()
{
    if (!normal_ || !click_) return;
    // Visibility and pointers change together. With A shown and B hidden, B becomes the shown one
    // and also normal_, so a later setClick(false) keeps B on screen instead of bringing A back.
    normal_->setVisible(!normal_->isVisible());
    click_->setVisible(!click_->isVisible());
    std::swap(normal_, click_);
}

eng::Rect Button::getRect() const
{
    if (!normal_) return {};
    // The bounding box is in the button's own space, since the look is its child; the button's
    // transform then carries it to world space.
    return nodeToWorldTransform().applyRect(normal_->getBoundingBox());
}

void Button::callback()
{
    if (isVisible() && callback_) callback_(this);
}

bool Button::isVisible() const
{
    // The qualified call reads each node's own flag. An unqualified one would dispatch back to
    // this override, starting with the button itself, and never end.
    for (const eng::Node* n = this; n; n = n->getParent())
        if (!n->eng::Node::isVisible()) return false;
    return true;
}
