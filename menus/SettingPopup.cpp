/*
 * Lays out the settings panel and turns its button tags into actions. drawUI() places the controls
 * from the saved settings, and callback_btn() then either changes a setting through PlayerInfo,
 * passes a request to the host through Adapter, or closes the popup. After a change only the check
 * mark or the sound button is altered, so the panel is not rebuilt. A scheduled update watches for
 * a granted reward for as long as the popup is open.
 */
#include "menus/SettingPopup.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "engine/Label.h"
#include "menus/MenuCommon.h"
#include "menus/MenuTags.h"
#include "menus/RewardPopups.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"

SettingPopup* SettingPopup::create()
{
    return eng::createWith(new SettingPopup(), [](SettingPopup* p) { return p->init(); });
}

// These are the x positions of the day, night and automatic buttons in drawUI(), so moving a
// button means changing its number here too. Any type other than 1 or 2 falls to the middle, 360.
float SettingPopup::checkX(int bgColorType)
{
    return bgColorType == 1 ? 225 : bgColorType == 2 ? 495 : 360;
}

bool SettingPopup::init()
{
    if (!HexaPopup::init()) return false;
    setPopupSize({720, 900});
    if (eng::Sprite* t = eng::Sprite::create("res/popup/title_option.webp")) {
        setTitle(t);
        reorderChild(t, 10);
    }
    // Without this update() would not run and a granted reward would not be noticed here.
    scheduleUpdate();
    return true;
}

void SettingPopup::drawUI()
{
    HexaPopup::drawUI();
    using namespace menutag;
    PlayerInfo* info = PlayerInfo::getInstance();
    placeButton(this, content, "res/popup/close.webp", TAG_BACK, {660, 1090}, 10);
    placeButton(this, content, "res/option/bg_day.webp", BG_DAY, {225, 930}, 10);
    placeButton(this, content, "res/option/bg_auto.webp", BG_AUTO, {360, 930}, 10);
    placeButton(this, content, "res/option/bg_night.webp", BG_NIGHT, {495, 930}, 10);
    // Marks the type that was chosen, so automatic keeps its own mark whichever tint is in use.
    checkMark = placePicture(content, "res/option/bg_check.webp", {checkX(info->getBGColorType()), 980}, 10);
    // Picture and tag both show the current state, not the one a press leads to; callback_btn()
    // does the switching.
    const bool on = info->isSoundOn();
    soundButton = placeButton(this, content, on ? "res/option/sound_on.webp" : "res/option/sound_off.webp",
                              on ? SOUND_ON : SOUND_OFF, {360, 810}, 10);
    placeButton(this, content, "res/option/reward.webp", REWARD, {360, 690}, 10);
    eng::Label* id = eng::Label::create(info->getUUID(), 20);
    id->setFontFamily("fonts/arial.ttf");
    id->setTextColor({0, 0, 0, 255});
    id->setPosition(360, 660);
    content->addChild(id, 15);
    placeButton(this, content, "res/option/help.webp", HELP, {360, 570}, 10);
    placeButton(this, content, "res/option/review.webp", REVIEW, {360, 450}, 10);
    // The platform's privacy options, only where the platform says a consent choice applies.
    if (Adapter::ump_getConsentOn())
        placeButton(this, content, "res/gdpr/bt_option_gdpr.webp", PRIVACY, {360, 330}, 10);
    eng::Label* version = eng::Label::create(GameManager::getInstance()->getVersionName(), 20);
    version->setTextColor(inkColour());   // on the panel: readable at night too
    version->setName("version");
    version->setPosition(360, 230);
    content->addChild(version, 10);
}

// A reward the host granted opens its popup on the next frame; that popup
// zeroes the waiting amount, so one grant opens one popup.
void SettingPopup::update(float)
{
    // The amount is zeroed inside create(), so the following frame already returns here.
    if (PlayerInfo::getInstance()->getReward() <= 0) return;
    if (RewardSuccessPopup* reward = RewardSuccessPopup::create()) addChild(reward, POPUP_Z);
}

// Only the saved choice and the mark change here; a MenuBackground picks up the new tint at its
// next follow().
void SettingPopup::chooseBackground(int type)
{
    PlayerInfo::getInstance()->setBGColor(type);
    if (checkMark) checkMark->setPositionX(checkX(type));
}

// The setting is saved even when the button's picture was missing. Picture, tag and callback must
// change together: the callback holds its tag by value, so an old one would keep sending SOUND_ON
// and the sound could not be switched back.
void SettingPopup::showSound(bool on)
{
    PlayerInfo::getInstance()->setSound(on);
    if (!soundButton) return;
    const TAG_BTN tag = on ? menutag::SOUND_ON : menutag::SOUND_OFF;
    soundButton->setButton(on ? "res/option/sound_on.webp" : "res/option/sound_off.webp", "");
    soundButton->setTag(tag);
    soundButton->setCallback([this, tag](Button* b) { callback_btn(b, tag); });
}

void SettingPopup::callback_btn(Button*, TAG_BTN tag)
{
    using namespace menutag;
    switch (int(tag)) {
    case TAG_BACK:
        // A second press while the popup is closing must not start the animation again, though it
        // still plays the click.
        if (!closing) {
            closing = true;
            closeAnimation();
        }
        break;
    case REVIEW: Adapter::send(MSG_OPEN_STORE_PAGE, STORE_PACKAGE); break;
    // The tag names the state being left, so SOUND_ON switches the sound off.
    case SOUND_ON: showSound(false); break;
    case SOUND_OFF: showSound(true); break;
    case REWARD: PlayerInfo::getInstance()->requestRewardAdvert(); break;
    case HELP: Adapter::send(MSG_HELP); break;
    case BG_AUTO: chooseBackground(0); break;
    case BG_DAY: chooseBackground(1); break;
    case BG_NIGHT: chooseBackground(2); break;
    case PRIVACY:
        // Consent is asked for again at the press, not assumed from when the button was placed.
        if (Adapter::ump_getConsentOn()) Adapter::ump_showPrivacyOptions();
        break;
    default: break;
    }
    // After the action, so switching sound off is silent and switching it on is heard.
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
}
