/*
 * Draws a short text as a row of sprites, one per character. Changes of text, alignment or scale
 * store the new value and call makeNumSprite, which drops the row and rebuilds it from the stored
 * fields. Moves, colour, visibility and actions work on the existing sprites instead, so a rebuild
 * loses a colour, a hidden state or a running action. The sprites hang under the container when
 * one is given, otherwise under the number itself, and digits_ refers to them in both cases.
 */
#include "services/SpriteNumber.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::string formatValue(int value)
{
    char buf[16];
    // Negative values are drawn as 0, so no picture for a minus sign is asked for.
    std::snprintf(buf, sizeof buf, "%d", value < 0 ? 0 : value);
    return buf;
}
} // namespace

std::string countText(int n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "x%d", n);
    return buf;
}

SpriteNumber* SpriteNumber::create(const std::string& text, float x, float y, float cellWidth, float cellHeight, int zOrder,
                                   const std::string& prefix, const std::string& extension, eng::Node* container,
                                   bool fromAtlas)
{
    return eng::createWith(new SpriteNumber(), [&](SpriteNumber* n) {
        return n->init(text, {x, y}, {cellWidth, cellHeight}, zOrder, prefix, extension, container, fromAtlas);
    });
}

SpriteNumber* SpriteNumber::create(int value, float x, float y, float cellWidth, float cellHeight, int zOrder,
                                   const std::string& prefix, const std::string& extension, eng::Node* container,
                                   bool fromAtlas)
{
    return create(formatValue(value), x, y, cellWidth, cellHeight, zOrder, prefix, extension, container, fromAtlas);
}

SpriteNumber::~SpriteNumber()
{
    // Pictures in a separate container stay there; only our references go.
    digits_.clear();
}

bool SpriteNumber::init(const std::string& text, eng::Vec2 position, eng::Size cellSize, int zOrder,
                        const std::string& prefix, const std::string& extension, eng::Node* container, bool fromAtlas)
{
    if (!eng::Node::init()) return false;
    // Long input is cut, not refused: a text of 25 characters keeps its first 19.
    text_ = text.substr(0, TEXT_CAP);
    prefix_ = prefix.substr(0, PREFIX_CAP);
    extension_ = extension.substr(0, EXTENSION_CAP);
    position_ = position;
    cell_ = cellSize;
    zOrder_ = zOrder;
    // Each rebuild adds sprites through this pointer, so the container must live as long as the
    // text, alignment or scale can change.
    container_ = container;
    fromAtlas_ = fromAtlas;
    // Comes last because it reads the fields set above. Alignment and scale still have their
    // defaults, so the first row is centred at scale 1.
    makeNumSprite();
    return true;
}

void SpriteNumber::clearPictures()
{
    // Goes by each sprite's own parent, so one that has already been detached is skipped.
    for (auto& pic : digits_)
        if (pic->getParent()) pic->getParent()->removeChild(pic, false);
    digits_.clear();
}

void SpriteNumber::makeNumSprite()
{
    // The old row goes before the length check, so an empty text leaves nothing drawn.
    clearPictures();
    const int n = int(text_.size());
    if (n == 0) return;
    const float w = cell_.width;
    for (int i = 0; i < n; ++i) {
        char name[50];
        std::snprintf(name, sizeof name, "%s%c.%s", prefix_.c_str(), text_[size_t(i)], extension_.c_str());
        eng::Sprite* pic = fromAtlas_ ? eng::Sprite::createWithFrameName(name) : eng::Sprite::create(name);
        // A character without a picture leaves its cell blank, as x depends on i. digits_ can
        // therefore be shorter than text_, and its indexes need not match.
        if (!pic) continue;
        pic->setOpacity(PICTURE_OPACITY);
        float x;
        // x is the middle of cell i. With position 100, pitch 20 and three characters, left gives
        // 110, 130, 150, centre gives 80, 100, 120, and right gives 50, 70, 90, ending at 100.
        // Other alignment values count as right.
        switch (alignment_) {
        case ALIGN_LEFT: x = position_.x + w * i + w / 2; break;
        case ALIGN_CENTER: x = position_.x + w * i - w * (n - 1) / 2; break;
        default: x = position_.x + w * i - w * (n - 1) - w / 2; break;
        }
        pic->setPosition(x, position_.y);
        pic->setScale(scale_);
        target()->addChild(pic, zOrder_, PICTURE_TAG);
        digits_.emplace_back(pic);
    }
}

void SpriteNumber::setAlign(int alignment)
{
    alignment_ = alignment;
    makeNumSprite();
}

void SpriteNumber::setNum(int value)
{
    setNum(formatValue(value));
}

void SpriteNumber::setNum(const std::string& text)
{
    text_ = text.substr(0, TEXT_CAP);
    makeNumSprite();
}

void SpriteNumber::setNum(int value, int zOrder)
{
    // Stored first, because the setNum call below rebuilds the row with it.
    zOrder_ = zOrder;
    setNum(value);
}

void SpriteNumber::setNum(const std::string& text, int zOrder)
{
    zOrder_ = zOrder;
    setNum(text);
}

int SpriteNumber::getNum() const
{
    // atoi stops at the first character that is no digit, so a countText string such as "x3" reads
    // as 0.
    return std::atoi(text_.c_str());
}

void SpriteNumber::setPositionNum(eng::Vec2 point)
{
    const eng::Vec2 delta = point - position_;
    for (auto& pic : digits_)
        if (pic->getTag() == PICTURE_TAG) pic->setPosition(pic->getPosition() + delta);
    position_ = point;
}

void SpriteNumber::moveTo(float duration, eng::Vec2 point)
{
    const eng::Vec2 delta = point - position_;
    // The target is stored at once while the sprites are still travelling, so getPositionNum
    // reports the end point and a rebuild midway draws the row there.
    position_ = point;
    for (auto& pic : digits_) pic->runAction(eng::act::moveTo(duration, pic->getPosition() + delta));
}

void SpriteNumber::runActionNum(eng::Action* action)
{
    if (!action) return;
    for (auto& pic : digits_) pic->runAction(action->clone());
}

void SpriteNumber::setColorNum(eng::Color3B colour)
{
    for (auto& pic : digits_) pic->setColor(colour);
}

void SpriteNumber::setVisibleNum(bool visible)
{
    for (auto& pic : digits_) pic->setVisible(visible);
}

void SpriteNumber::setNumScale(float s)
{
    cell_.width *= s;
    cell_.height *= s;
    scale_ = s;
    makeNumSprite();
}

eng::Rect SpriteNumber::getBoundingBox() const
{
    eng::Rect box;
    // The first box replaces the default one, since a union with the zero rectangle would stretch
    // the result to the origin.
    bool first = true;
    for (const auto& pic : digits_) {
        const eng::Rect b = pic->getBoundingBox();
        box = first ? b : box.unite(b);
        first = false;
    }
    return box;
}
