/*
 * Dresses a popup that the caller owns: a fixed frame, then an accent picture and one centred
 * message, then two notices to the host. The popup's own set-up has to run between setFrame and
 * addMessage, which needs the content node.
 */
#include "services/QuestionPopup.h"

#include "bridge/Adapter.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "services/StringUtil.h"

namespace question {

namespace {
constexpr eng::Size SIZE{720, 400};
constexpr eng::Vec2 CENTRE{360, 250};
constexpr eng::Size MESSAGE_BOX{720, 200};
constexpr eng::Vec2 MESSAGE_AT{360, 350};
constexpr float MESSAGE_FONT = 30;
}

void setFrame(HexaPopup* popup)
{
    popup->setPopupSize(SIZE);
    popup->setCenter(CENTRE);
}

void addMessage(HexaPopup* popup, const char* key)
{
    popup->setFramePicture("res/popup/popup2.webp");
    // A null key gives an empty message; going through getText would show its missing-text string.
    eng::Label* message = eng::Label::create(key ? StringUtil::getInstance()->getText(key) : "", MESSAGE_FONT,
                                             MESSAGE_BOX, eng::HAlign::Center, eng::VAlign::Center);
    message->setTextColor(popup->inkColour());
    message->setPosition(MESSAGE_AT);
    message->setName("message");
    popup->getContent()->addChild(message, 10);
}

void announceOpen()
{
    Adapter::send(MSG_OVERLAY_ON);
    Adapter::send(MSG_POPUP_ON);
}

} // namespace question
