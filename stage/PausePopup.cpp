/*
 * Shows four buttons in a column and acts on presses by tag. The sound button's tag carries the
 * current state and flips with the setting, while menu and retry only put a choice popup on top.
 * The messages sent on entering are undone in reverse order on leaving.
 */
#include "stage/PausePopup.h"

#include "bridge/Adapter.h"
#include "engine/Sprite.h"
#include "services/ChoicePopup.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/PopupTags.h"
#include "ui/CanvasRect.h"

namespace {
const char* soundPicture(bool on)
{
    return on ? "res/option/sound_on.webp" : "res/option/sound_off.webp";
}
} // namespace

PausePopup* PausePopup::create()
{
    return eng::createWith(new PausePopup(), [](PausePopup* p) { return p->init(); });
}

bool PausePopup::init()
{
    if (!SBPopup::init()) return false;
    addChild(makeDimmer());

    const bool on = PlayerInfo::getInstance()->isSoundOn();
    soundTag = on ? popuptag::SOUND_ON : popuptag::SOUND_OFF;
    // The sound button's tag follows the setting, so its callback reads it at the press.
    soundButton = Button::create(soundPicture(on), [this](Button* b) { callback_btn(b, soundTag); });
    const struct { Button* button; float y; } rows[] = {
        {soundButton, 510},
        {makeButton("res/option/menu.webp", popuptag::MENU), 380},
        {makeButton("res/option/retry.webp", popuptag::RETRY), 250},
        {makeButton("res/option/continue.webp", popuptag::BACK), 120},
    };
    for (const auto& r : rows) {
        // A button that could not be made is skipped, so the remaining rows still appear.
        if (!r.button) continue;
        r.button->setPosition(360, r.y);
        addChild(r.button, 10);
        addButton(r.button);
    }
    return true;
}

void PausePopup::onEnter()
{
    SBPopup::onEnter();
    Adapter::send(MSG_OVERLAY_ON);
    Adapter::send(MSG_POPUP_ON);
}

void PausePopup::onExit()
{
    Adapter::send(MSG_POPUP_OFF);
    Adapter::send(MSG_OVERLAY_OFF);
    SBPopup::onExit();
}

void PausePopup::addChoice(int kind)
{
    // Drawing order 100 puts the question above this popup's buttons, which are at 10.
    if (ChoicePopup* choice = ChoicePopup::create(ChoicePopupType(kind))) addChild(choice, 100);
}

void PausePopup::callback_btn(Button*, TAG_BTN tag)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    switch (int(tag)) {
    case popuptag::BACK:
        removeFromParent();
        break;
    case popuptag::SOUND_ON:
    case popuptag::SOUND_OFF: {
        // The tag tells the state before the press, so SOUND_OFF means switch on. Setting, picture
        // and tag must change together, or the next press would act on a stale state.
        const bool on = tag == popuptag::SOUND_OFF;
        info->setSound(on);
        if (soundButton) soundButton->setButton(soundPicture(on), "");
        soundTag = on ? popuptag::SOUND_ON : popuptag::SOUND_OFF;
        break;
    }
    case popuptag::MENU:
        addChoice(CHOICE_QUIT_GAME);
        break;
    case popuptag::RETRY:
        addChoice(CHOICE_RESTART);
        break;
    default:
        break;
    }
    // Runs after the switch, so a sound press has already stored the new setting. It uses no
    // member, which matters once BACK has removed the popup from its parent.
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
}

std::string PausePopup::currentView() const
{
    return soundTag == popuptag::SOUND_ON ? "sound on" : "sound off";
}
