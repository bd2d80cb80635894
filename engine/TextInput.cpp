/*
 * Handles focus, display and text edits for a one-line input box. A touch that begins and ends
 * inside the box reaches beginEditing(), which records the box in the shared focused_ pointer;
 * endEditing() acts only while that pointer still names the box. Platform input is filtered and
 * cut to the limit in insertText(), stored by setText(), and shown by refresh(). initBox() must
 * run before the setters that refresh, because they use the child nodes it creates.
 */
#include "engine/TextInput.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

#include <climits>

namespace eng {

EditBox* EditBox::focused_ = nullptr;

namespace {
TextInputHooks& hooks()
{
    // Allocated once and never deleted, so a box destroyed during process exit can still reach its
    // hide hook.
    static TextInputHooks* h = new TextInputHooks();
    return *h;
}

constexpr float PADDING = 10;
constexpr int CARET_BLINK_TAG = 0x7e1;

// Code points of UTF-8 text (continuation bytes do not count).
size_t characters(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

EditBox* EditBox::create(Size size, Color4B background)
{
    return createWith(new EditBox(), [&](EditBox* b) { return b->initBox(size, background); });
}

bool EditBox::initBox(Size size, Color4B background)
{
    if (!Node::init()) return false;
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    ColorRect* bg = ColorRect::create(background, size.width, size.height);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg, 0);
    label_ = Label::create("", fontSize_, {}, HAlign::Left, VAlign::Center);
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(PADDING, size.height / 2);
    addChild(label_, 1);
    caret_ = ColorRect::create({0, 0, 0, 255}, 3, size.height * 0.6f);
    caret_->setVisible(false);
    addChild(caret_, 2);
    refresh();
    return true;
}

EditBox::~EditBox()
{
    // Cleans up without endEditing(), so the delegate gets no call from a box that is being
    // destroyed.
    if (focused_ == this) {
        focused_ = nullptr;
        if (hooks().hide) hooks().hide();
    }
    if (outside_) Director::get()->getEventDispatcher()->remove(outside_);
}

void EditBox::setTextInputHooks(TextInputHooks h) { hooks() = std::move(h); }

void EditBox::setText(const std::string& text) { setText(text, false); }

void EditBox::setText(const std::string& text, bool notify)
{
    text_ = text;
    refresh();
    if (notify && delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::setPlaceholder(const std::string& text)
{
    placeholder_ = text;
    refresh();
}

void EditBox::setFontSize(float size)
{
    fontSize_ = size;
    label_->setFontSize(size);
    refresh();
}

void EditBox::setFontColor(Color4B c)
{
    fontColor_ = c;
    refresh();
}

void EditBox::refresh()
{
    const bool showPlaceholder = text_.empty() && !placeholder_.empty();
    label_->setString(showPlaceholder ? placeholder_ : text_);
    Color4B c = fontColor_;
    if (showPlaceholder) c.a = uint8_t(c.a / 2);
    label_->setTextColor(c);
    const Size box = getContentSize();
    // With no text the label may be measuring the placeholder, so the caret is placed as for zero
    // width.
    const float textWidth = text_.empty() ? 0 : label_->getContentSize().width;
    // The caret stops 3 points short of the right edge: in a 200-point box, text 50 wide puts it
    // at 63, text 190 wide at 197 instead of 203.
    caret_->setPosition(std::min(PADDING + textWidth + 3, box.width - 3), box.height / 2);
}

bool EditBox::contains(Vec2 world) const
{
    const Vec2 p = convertToNodeSpace(world);
    const Size s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

void EditBox::onEnter()
{
    Node::onEnter();
    auto* touch = TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onBegan = [this](Touch* t, Event*) { return isVisible() && contains(t->getLocation()); };
    touch->onEnded = [this](Touch* t, Event*) {
        if (contains(t->getLocation())) beginEditing();
    };
    Director::get()->getEventDispatcher()->addWithSceneGraphPriority(touch, this);
}

void EditBox::onExit()
{
    endEditing();
    Node::onExit();
}

void EditBox::beginEditing()
{
    if (focused_ == this) return;
    // The old box must end while focused_ still names it; otherwise its endEditing() would return
    // early and leave its caret and listener active.
    if (focused_) focused_->endEditing();
    focused_ = this;
    caret_->setVisible(true);
    Action* blink = act::forever(act::sequence({act::delay(0.5f), act::hide(), act::delay(0.5f), act::show()}));
    blink->setTag(CARET_BLINK_TAG);
    caret_->runAction(blink);
    // A touch anywhere else ends editing, before any other listener sees it; it is not taken.
    outside_ = TouchListener::create();
    outside_->onBegan = [this](Touch* t, Event*) {
        if (focused_ == this && !contains(t->getLocation())) endEditing();
        return false;
    };
    Director::get()->getEventDispatcher()->addWithFixedPriority(outside_, INT_MIN / 2);
    if (hooks().show) {
        const Vec2 lo = convertToWorldSpace({0, 0});
        const Vec2 hi = convertToWorldSpace({getContentSize().width, getContentSize().height});
        hooks().show(mode_, return_, Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
    }
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing()
{
    if (focused_ != this) return;
    // Cleared before the hook and delegate run, so a nested endEditing() from either returns at
    // once.
    focused_ = nullptr;
    caret_->stopActionByTag(CARET_BLINK_TAG);
    caret_->setVisible(false);
    if (outside_) Director::get()->getEventDispatcher()->remove(outside_);
    outside_.reset();
    if (hooks().hide) hooks().hide();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8)
{
    std::string accepted;
    for (unsigned char c : utf8) {
        // Filtering by byte cannot split a character, since the bytes of multi-byte characters are
        // all 0x80 or above. Numeric turns 12a-3 into 123; the other mode drops control bytes such
        // as newlines.
        if (mode_ == InputMode::Numeric) {
            if (c >= '0' && c <= '9') accepted += char(c);
        } else if (c >= 0x20 && c != 0x7F) {
            accepted += char(c);
        }
    }
    if (accepted.empty()) return;
    // Whole characters up to the limit.
    std::string out = text_;
    size_t count = characters(out);
    for (size_t i = 0; i < accepted.size();) {
        // The lead byte gives the length: E2 82 AC advances by 3. append() clamps at the end of
        // the string, so a truncated last character does not read past it.
        size_t len = 1;
        const unsigned char lead = static_cast<unsigned char>(accepted[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        if (count >= size_t(maxLength_)) break;
        out.append(accepted, i, len);
        ++count;
        i += len;
    }
    if (out != text_) setText(out, true);
}

void EditBox::deleteBackward()
{
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte: for 61 E2 82 AC, end goes from 3 to 1
    // and only 61 remains.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    setText(text_.substr(0, end), true);
}

void EditBox::pressReturn()
{
    // The delegate is told while isEditing() is still true; if it ends editing itself, the call
    // below does nothing.
    if (delegate_) delegate_->editBoxReturn(this);
    endEditing();
}

} // namespace eng
