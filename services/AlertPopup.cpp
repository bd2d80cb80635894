/*
 * Builds a popup on the shared question frame and lets one press close it. create() runs init(),
 * which sets the frame before the base class init and then adds the text chosen by kind; the first
 * press sends the host two messages and removes the popup from its parent.
 */
#include "services/AlertPopup.h"

#include "bridge/Adapter.h"
#include "services/QuestionPopup.h"
#include "services/SoundManager.h"

AlertPopup* AlertPopup::create(AlertPopupType type)
{
    return eng::createWith(new AlertPopup(), [type](AlertPopup* p) { return p->init(type); });
}

const char* AlertPopup::messageKey(int kind)
{
    return kind == ALERT_REQUIRED_GAMECENTER ? "REQUIRED_GAMECENTER" : nullptr;
}

bool AlertPopup::init(int k)
{
    question::setFrame(this);
    if (!HexaPopup::init()) return false;
    kind = k;
    question::addMessage(this, messageKey(kind));
    return true;
}

void AlertPopup::onEnter()
{
    HexaPopup::onEnter();
    question::announceOpen();
}

void AlertPopup::drawUI()
{
    HexaPopup::drawUI();
    if (Button* yes = makeButton("res/popup/button_yes.webp", TAG_YES)) {
        yes->setPosition(360, 175);
        content->addChild(yes, 10);
        addButton(yes);
    }
}

void AlertPopup::callback_btn(Button*, TAG_BTN)
{
    // Tested before the sound, so a second press is silent; callbackYes() tests again because it
    // can also be called directly.
    if (answered) return;
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    callbackYes();
}

void AlertPopup::callbackYes()
{
    if (answered) return;
    answered = true;
    // The host is told overlay on (50), not off, when an alert goes away.
    Adapter::send(MSG_POPUP_OFF);
    Adapter::send(MSG_OVERLAY_ON);
    removeFromParent();
}

std::string AlertPopup::currentView() const
{
    const char* key = messageKey(kind);
    return key ? key : "";
}
