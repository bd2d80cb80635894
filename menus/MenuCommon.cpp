/*
 * Keeps small pieces of menu state in step with the saved player data. The background and the gold
 * counter are built once with the value saved at that moment. Their follow() calls then compare
 * the saved value with what is on screen and change the node only when the two differ, so they can
 * be called every frame. The confirmation count and last words belong to the whole run, not to a
 * scene, so they outlive the node that showed them.
 */
#include "menus/MenuCommon.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/StringUtil.h"

#include <algorithm>

void MenuBackground::build(eng::Node* parent)
{
    node_ = canvasRect({255, 255, 255, 255});
    parent->addChild(node_);
    apply(PlayerInfo::getInstance()->getBGColor());
}

void MenuBackground::apply(int bgColor)
{
    // Any value but 1 is stored as 2, so once built the background is always in one of two states.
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
    // Starting both at the saved amount means a newly opened screen shows it without rolling.
    shown_ = target_ = PlayerInfo::getInstance()->getGold();
    number_ = SpriteNumber::create(shown_, 0, 0, cellW, cellH, 0, prefix, "webp");
    number_->setAlign(align);
    number_->setPosition(at);
    parent->addChild(number_, z);
    return number_;
}

bool GoldCounter::follow()
{
    const int gold = PlayerInfo::getInstance()->getGold();
    // Compared with the last target, not the shown amount, so it is true for one frame while the
    // roll goes on. It is set before the early return so that it also clears on idle frames.
    landed_ = gold > target_;
    target_ = gold;
    if (!number_ || gold == shown_) return false;
    // The + 5 rounds the sixth up: from 0 to 100 the first step is 105 / 6 = 17, the next 88 / 6 =
    // 14, and a gap of 1 still moves by 1.
    if (gold < shown_) {
        shown_ = gold;   // spending shows at once
    } else {
        // A sixth of what is left each frame, at least one: about half a second.
        shown_ += std::max(1, (gold - shown_ + 5) / 6);
        if (shown_ > gold) shown_ = gold;
    }
    number_->setNum(shown_);
    if (landed_) {
        using namespace eng::act;
        // Gold landing during an earlier jump restarts it from normal size.
        number_->stopAllActions();
        number_->setScale(1);
        number_->runAction(sequence({easeOut(scaleTo(0.12f, 1.25f), 2), easeIn(scaleTo(0.18f, 1.0f), 2)}));
    }
    return true;
}

namespace {
int confirmations = 0;
std::string confirmationWords;
}

void showConfirmation(eng::Node* parent, eng::Vec2 at, const char* key)
{
    using namespace eng::act;
    if (!parent) return;
    confirmationWords = StringUtil::getInstance()->getText(key);
    ++confirmations;
    eng::Node* pop = eng::Node::create();
    pop->setName("confirmation");
    // Lets the fade on the parent node reach both labels.
    pop->setCascadeOpacity(true);
    pop->setPosition(at);
    eng::Label* shade = eng::Label::create(confirmationWords, 40);
    shade->setBold(true);
    shade->setTextColor({30, 34, 44, 255});
    shade->setPosition(3, -4);
    pop->addChild(shade);
    eng::Label* words = eng::Label::create(confirmationWords, 40);
    words->setBold(true);
    words->setTextColor({255, 206, 72, 255});
    pop->addChild(words, 1);
    pop->setScale(0.4f);
    pop->runAction(sequence({easeOut(scaleTo(0.16f, 1.15f), 3), scaleTo(0.1f, 1.0f), delay(0.7f),
                             together({moveBy(0.3f, {0, 40}), fadeOut(0.3f)}), removeSelf()}));
    parent->addChild(pop, 200);
    SoundManager::getInstance()->playEffect(SOUND_ITEM);
}

int confirmationsShown() { return confirmations; }
const std::string& lastConfirmation() { return confirmationWords; }

int dayKey(const std::tm& local)
{
    // The day of the year stays below 1000, so keys sort by date: 31 December 2024 is 124365, just
    // under 125000.
    return local.tm_year * 1000 + local.tm_yday;
}

int todayKey()
{
    return dayKey(eng::Clock::localTime());
}
