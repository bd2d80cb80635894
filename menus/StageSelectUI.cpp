/*
 * Builds a row of buttons and a gold counter on a node from SafeareaManager, and turns presses
 * into popups or a scene change. Touches go to the router first, whose answer decides whether this
 * layer claims them. Presses arrive in callback_btn with the tag that init gave each button. A
 * per-frame update keeps the counter current, so init must schedule it.
 */
#include "menus/StageSelectUI.h"

#include "app/session/SafeareaManager.h"

#include "ui/SceneRegistry.h"
#include "menus/MenuTags.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "services/SoundManager.h"

StageSelectUI* StageSelectUI::create()
{
    return eng::createWith(new StageSelectUI(), [](StageSelectUI* u) { return u->init(); });
}

bool StageSelectUI::init()
{
    if (!SBPopup::init()) return false;
    // The top bar follows the window's top edge.
    eng::Node* top = SafeareaManager::getInstance()->addTopBar(this, 10);
    placeButton(this, top, "res/mainmenu/back.webp", TAG_BACK, {50, 1110}, 10);
    placeButton(this, top, "res/stage/gold.webp", menutag::SHOP, {360, 1110}, 5);
    gold.build(top, {360, 1110}, 10, 19, 22, "res/stage/num_gold", SpriteNumber::ALIGN_CENTER);
    placeButton(this, top, "res/mainmenu/option.webp", menutag::OPTION, {670, 1110}, 10);
    scheduleUpdate();
    return true;
}

// Gold bought in the shop or paid by a reward shows at once.
void StageSelectUI::update(float)
{
    gold.follow();
}

bool StageSelectUI::onTouchBegan(eng::Touch* touch, eng::Event*)
{
    router.began(touch->getLocation());
    return router.isTouchProcessing();
}

void StageSelectUI::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    switch (int(tag)) {
    case menutag::SHOP:
        if (ShopPopup* shop = ShopPopup::create()) addChild(shop, POPUP_Z);
        break;
    case menutag::OPTION:
        if (SettingPopup* settings = SettingPopup::create()) addChild(settings, POPUP_Z);
        break;
    case TAG_BACK:
        // leaving keeps the result of open, so a second press cannot start another slide, while a
        // false result leaves the button working.
        if (!leaving) leaving = SceneRegistry::open(SceneId::MAIN, eng::Transition::SlideInLeft, 0.4f);
        break;
    default: break;
    }
}
