/*
 * Shows a dark band with a centred text over the board when an item cannot be used. The popup
 * starts its own one-shot timer in init and leaves its parent when that fires, so whoever shows it
 * has nothing to close.
 */
#include "stage/ItemUseAlertPopup.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "services/StringUtil.h"
#include "app/session/SafeareaManager.h"
#include "engine/Node.h"

ItemUseAlertPopup* ItemUseAlertPopup::create()
{
    return eng::createWith(new ItemUseAlertPopup(), [](ItemUseAlertPopup* p) { return p->init(); });
}

bool ItemUseAlertPopup::init()
{
    if (!SBPopup::init()) return false;
    eng::ColorRect* band = eng::ColorRect::create({0, 0, 0, 204}, 720, 300);
    // Band and text share the centre (360, 640), which keeps the message in the middle of the
    // band.
    band->setPosition(360, 640);
    SafeareaManager::getInstance()->fitBand(band);   // the window's width, the design's height
    addChild(band);
    eng::Label* text = eng::Label::create(StringUtil::getInstance()->getText("CANNOT_USE"), 40, {720, 300},
                                          eng::HAlign::Center, eng::VAlign::Center);
    text->setTextColor({255, 255, 255, 255});
    text->setPosition(360, 640);
    text->setName("message");
    addChild(text, 10);
    scheduleOnce([this](float dt) { closePopup(dt); }, SHOW_TIME, "itemalert.close");
    return true;
}

void ItemUseAlertPopup::closePopup(float)
{
    removeFromParent();
}
