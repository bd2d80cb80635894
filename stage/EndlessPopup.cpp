/*
 * Builds the card an endless game opens with: the mode picture, the stored best score and a play
 * button, laid out around the popup's centre. The popup starts no game itself; pressing play only
 * takes it off the screen.
 */
#include "stage/EndlessPopup.h"

#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"
#include "stage/PopupTags.h"

EndlessPopup* EndlessPopup::create()
{
    return eng::createWith(new EndlessPopup(), [](EndlessPopup* p) { return p->init(); });
}

bool EndlessPopup::init()
{
    if (!HexaPopup::init()) return false;
    setTitle(eng::Sprite::create("res/popup/title_endless.webp"));
    return true;
}

void EndlessPopup::drawUI()
{
    HexaPopup::drawUI();
    const float cy = centre.y;
    if (eng::Sprite* mode = eng::Sprite::create("res/ingame/mode_endless.webp")) {
        mode->setPosition(360, cy + 80);
        content->addChild(mode, 10);
    }
    // The best is read once, here, so a score stored while the popup is up does not change the
    // number.
    best = SpriteNumber::create(PlayerInfo::getInstance()->getEndlessBestScore(), 360, cy - 10, 24, 30, 0,
                                "res/result/num_best", "webp");
    content->addChild(best, 10);
    if (Button* play = makeButton("res/popup/button_play.webp", popuptag::PLAY)) {
        play->setPosition(360, cy - 150);
        content->addChild(play, 10);
        addButton(play);
    }
}

void EndlessPopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    // A press with some other tag makes the button sound and leaves the popup up.
    if (tag == popuptag::BACK || tag == popuptag::PLAY) removeFromParent();
}
