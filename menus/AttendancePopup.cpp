#include "menus/AttendancePopup.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "menus/MenuCommon.h"
#include "menus/MenuTags.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"

const AttendancePopup::Gift AttendancePopup::GIFTS[STEPS] = {
    {Gift::Gold, 10}, {Gift::Gold, 30}, {Gift::ItemPlus, 1}, {Gift::Gold, 100},
    {Gift::Gold, 200}, {Gift::ItemMinus, 1}, {Gift::Gold, 500},
};
const eng::Vec2 AttendancePopup::STAMPS[STEPS] = {
    {105, 770}, {275, 770}, {445, 770}, {615, 770}, {105, 570}, {275, 570}, {530, 570},
};

AttendancePopup* AttendancePopup::create()
{
    return eng::createWith(new AttendancePopup(), [](AttendancePopup* p) { return p->init(); });
}

bool AttendancePopup::init()
{
    if (!SBPopup::init()) return false;
    // A count outside the cycle (a damaged or foreign save) still lands on a step.
    const int next = addSaturated(PlayerInfo::getInstance()->getAttendanceCount(), 1);
    step = ((next % STEPS) + STEPS) % STEPS;

    addChild(makeDimmer());
    placePicture(this, themed("res/everyday/everyday.webp"), {360, 640}, 5);
    placeButton(this, this, "res/everyday/everyday_ok.webp", menutag::OK, {360, 390}, 10);
    for (int k = 0; k <= step; ++k) {
        eng::Sprite* stamp = placePicture(this, "res/everyday/gotit.webp", STAMPS[k], 10);
        if (!stamp || k != step) continue;
        stamp->setScale(0);
        stamp->runAction(eng::act::bounceOut(eng::act::scaleTo(1.0f, 1.0f)));
    }
    return true;
}

void AttendancePopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (tag == menutag::OK || tag == TAG_BACK) removeFromParent();
}

void AttendancePopup::onExit()
{
    SBPopup::onExit();
    if (paid) return;
    paid = true;
    // The card also leaves when its scene is replaced, and pays then; a game
    // that is shutting down (no running scene any more) loses the day's gift,
    // as it would on a phone whose process is ended.
    if (eng::Director::get()->getRunningScene()) payGift(step);
}

void AttendancePopup::payGift(int step)
{
    // The gift and the step that paid it are one change: a saved record never
    // holds the one without the other.
    const Gift& g = GIFTS[step];
    PlayerInfo::getInstance()->change([&](PlayerInfo& info) {
        switch (g.kind) {
        case Gift::Gold: info.addGold(g.amount); break;
        case Gift::ItemPlus: info.setItemPlus(addSaturated(info.getItemPlus(), g.amount)); break;
        case Gift::ItemMinus: info.setItemMinus(addSaturated(info.getItemMinus(), g.amount)); break;
        }
        info.setAttendanceCount(step);
    });
}
