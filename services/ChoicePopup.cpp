/*
 * Asks a question and carries out the answer for its kind. create() runs init(), which sets the
 * frame, adds the message and, for quitting the app, a third button; drawUI() places yes and no. A
 * press goes through callback_btn() to one of three answer methods, which share the answered flag,
 * so the first one to run decides. They report to the host through Adapter and change the scene,
 * end the app or play the closing animation.
 */
#include "services/ChoicePopup.h"

#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "services/PlayerInfo.h"
#include "services/QuestionPopup.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

namespace {
struct KindInfo {
    const char* name;
    const char* key;
};
// Indexed by the ChoicePopupType value, so the rows must keep the order of that enum. Both ways of
// leaving a game share one message but keep separate names for currentView().
constexpr KindInfo KINDS[] = {
    {"CHOICE_QUIT_APPLICATION", "QUIT_APPLICATION"},
    {"CHOICE_QUIT_MULTI_GAME", "QUIT_GAME"},
    {"CHOICE_QUIT_GAME", "QUIT_GAME"},
    {"CHOICE_REVIEW", "REVIEW_RECOMMAND"},
    {"CHOICE_RESTART", "RESTART"},
};
constexpr int KIND_COUNT = int(sizeof KINDS / sizeof KINDS[0]);

void leaveGameForMenu()
{
    Adapter::send(MSG_GAME_EXIT);
    Adapter::send(MSG_POPUP_OFF);
    // Asks for an ad only when the review count is 0: two "no" answers to the review question take
    // the default 2 to 1 and then 0, while a "yes" takes it there at once.
    if (PlayerInfo::getInstance()->getReviewCount() == 0) Adapter::send(MSG_SHOW_AD);
    SceneRegistry::open(SceneId::MAIN, eng::Transition::SlideInLeft);
}
} // namespace

ChoicePopup* ChoicePopup::create(ChoicePopupType type)
{
    return eng::createWith(new ChoicePopup(), [type](ChoicePopup* p) { return p->init(type); });
}

const char* ChoicePopup::messageKey(int k)
{
    return k >= 0 && k < KIND_COUNT ? KINDS[k].key : nullptr;
}

const char* ChoicePopup::kindName(int k)
{
    return k >= 0 && k < KIND_COUNT ? KINDS[k].name : "";
}

bool ChoicePopup::init(int k)
{
    question::setFrame(this);
    if (!HexaPopup::init()) return false;
    kind = k;
    question::addMessage(this, messageKey(kind));
    if (kind == CHOICE_QUIT_APPLICATION) {
        if (Button* more = makeButton("res/popup/more.webp", TAG_MORE)) {
            more->setPosition(360, 175);
            content->addChild(more, 10);
            addButton(more);
        }
        Adapter::send(MSG_QUIT_POPUP);
    }
    return true;
}

void ChoicePopup::onEnter()
{
    HexaPopup::onEnter();
    question::announceOpen();
}

void ChoicePopup::drawUI()
{
    HexaPopup::drawUI();
    const bool quitApp = kind == CHOICE_QUIT_APPLICATION;
    if (Button* yes = makeButton("res/popup/button_yes.webp", TAG_YES)) {
        // With three buttons, yes and no move 30 outward, to 590 and 130, leaving room for the
        // middle one at 360.
        yes->setPosition(quitApp ? 590 : 560, 175);
        content->addChild(yes, 10);
        addButton(yes);
    }
    if (Button* no = makeButton("res/popup/button_no.webp", TAG_NO)) {
        no->setPosition(quitApp ? 130 : 160, 175);
        content->addChild(no, 10);
        addButton(no);
    }
}

void ChoicePopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (tag == TAG_MORE) pressMore();
    else if (tag == TAG_YES) callbackYes();
    else callbackNo();
}

void ChoicePopup::pressMore()
{
    if (answered) return;
    answered = true;
    Adapter::send(MSG_POPUP_OFF);
    // The promotion's factory makes no scene while the promotion is not ready.
    if (SceneRegistry::open(SceneId::MORE, eng::Transition::SlideInLeft)) return;
    // Reached only when no scene was opened: the host gets MSG_MORE_GAMES instead, and the popup
    // has to close itself because the current scene stays.
    Adapter::send(MSG_OVERLAY_OFF);
    Adapter::send(MSG_MORE_GAMES);
    closeAnimation();
}

// One answer per popup: a second tap or a back key during the closing
// animation, or before the scene change lands, would answer again.
void ChoicePopup::callbackYes()
{
    if (answered) return;
    answered = true;
    switch (kind) {
    case CHOICE_QUIT_APPLICATION:
        eng::Director::get()->end();
        break;
    case CHOICE_QUIT_MULTI_GAME:
    case CHOICE_QUIT_GAME:
        leaveGameForMenu();
        break;
    case CHOICE_REVIEW:
        Adapter::send(MSG_POPUP_OFF);
        Adapter::send(MSG_OVERLAY_OFF);
        PlayerInfo::getInstance()->setReviewCount(0);
        Adapter::send(MSG_OPEN_STORE_PAGE, STORE_PACKAGE);
        closeAnimation();
        break;
    case CHOICE_RESTART:
        Adapter::send(MSG_POPUP_OFF);
        SceneRegistry::open(SceneId::BOARD, eng::Transition::Fade);
        break;
    // A kind outside the enum still closes, so the player is not stuck behind a popup without a
    // message.
    default:
        Adapter::send(MSG_POPUP_OFF);
        closeAnimation();
        break;
    }
}

void ChoicePopup::callbackNo()
{
    if (answered) return;
    answered = true;
    switch (kind) {
    case CHOICE_QUIT_APPLICATION:
    case CHOICE_QUIT_MULTI_GAME:
        Adapter::send(MSG_POPUP_OFF);
        Adapter::send(MSG_OVERLAY_OFF);
        break;
    case CHOICE_QUIT_GAME:
    case CHOICE_RESTART:
        break;   // the pause popup below stays open and keeps the overlay
    case CHOICE_REVIEW: {
        Adapter::send(MSG_POPUP_OFF);
        Adapter::send(MSG_OVERLAY_OFF);
        PlayerInfo* info = PlayerInfo::getInstance();
        // Saved at once by the setter, which accepts only a value lower than the one held.
        info->setReviewCount(info->getReviewCount() - 1);
        break;
    }
    default:
        Adapter::send(MSG_POPUP_OFF);
        break;
    }
    closeAnimation();
}

std::string ChoicePopup::currentView() const
{
    return kindName(kind);
}
