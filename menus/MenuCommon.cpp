/*
 * Builds the shared menu pieces once and then keeps them in step with PlayerInfo through follow(),
 * which compares the saved value with the last one shown and redraws only on a difference. Both
 * follow() methods do nothing until build() has run. The day keys at the end depend only on the
 * clock.
 */
#include "menus/MenuCommon.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "services/PlayerInfo.h"

void MenuBackground::build(eng::Node* parent)
{
    node_ = canvasRect({255, 255, 255, 255});
    parent->addChild(node_);
    apply(PlayerInfo::getInstance()->getBGColor());
}

void MenuBackground::apply(int bgColor)
{
    // Everything but 1 counts as night, so applied_ holds 1 or 2 once built.
    applied_ = bgColor == 1 ? 1 : 2;
    node_->setColor(applied_ == 1 ? eng::Color3B{255, 255, 255} : NIGHT);
}

void MenuBackground::follow()
{
    if (!node_) return;
    const int wanted = PlayerInfo::getInstance()->getBGColor();
    if (wanted != applied_) apply(wanted);
}

eng::Sprite* placePicture(eng::Node* parent, const std::string& file, eng::Vec2 at, int z)
{
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

SpriteNumber* GoldCounter::build(eng::Node* parent, eng::Vec2 at, int z, float cellW, float cellH,
                                 const std::string& prefix, int align)
{
    shown_ = PlayerInfo::getInstance()->getGold();
    number_ = SpriteNumber::create(shown_, 0, 0, cellW, cellH, 0, prefix, "webp");
    number_->setAlign(align);
    number_->setPosition(at);
    parent->addChild(number_, z);
    return number_;
}

bool GoldCounter::follow()
{
    const int gold = PlayerInfo::getInstance()->getGold();
    if (!number_ || gold == shown_) return false;
    shown_ = gold;
    number_->setNum(gold);
    return true;
}

int dayKey(const std::tm& local)
{
    // The day of the year is at most 365, so keys grow with the date: 31 December 2024 gives
    // 124365, below the next day's 125000.
    return local.tm_year * 1000 + local.tm_yday;
}

int todayKey()
{
    return dayKey(eng::Clock::localTime());
}
