#include "menus/SlidePopup.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "menus/MenuCommon.h"
#include "menus/MenuTags.h"
#include "services/SignInGate.h"
#include "services/SoundManager.h"

namespace {
constexpr int WHOLE_NODE_TAG = 999;   // pressing these does not dim them
const char* const SIGN_IN_PICTURE = "res/mainmenu/slide_signin.webp";
const char* const SIGN_OUT_PICTURE = "res/mainmenu/slide_signout.webp";
} // namespace

SlidePopup* SlidePopup::create()
{
    return eng::createWith(new SlidePopup(), [](SlidePopup* p) { return p->init(); });
}

bool SlidePopup::init()
{
    if (!SBPopup::init()) return false;
    night = nightNow();   // the framed set-up, which takes the theme, is not run
    using namespace menutag;

    eng::ColorRect* black = eng::ColorRect::create({0, 0, 0, 255}, eng::DESIGN_SIZE.width, eng::DESIGN_SIZE.height);
    black->setAnchorPoint({0, 0});
    black->setOpacity(0);
    black->setTag(WHOLE_NODE_TAG);
    const eng::Vec2 bg = SafeareaManager::getInstance()->getBgScale();
    black->setScale(bg.x, bg.y);
    dimPicture = black;
    dimLayer = Button::create(black, [this](Button* b) { callback_btn(b, DIM); });
    dimLayer->setTag(DIM);
    // From the window's bottom left corner, wherever the design canvas sits in it.
    const eng::Rect window = SafeareaManager::getInstance()->getVisibleRect();
    restAt = window.origin;
    dimLayer->setPosition(restAt);
    addChild(dimLayer, 0);
    addButton(dimLayer);

    // The panel takes the touches that land on it, so only the strip closes the
    // menu. It comes in from the window's right edge, its words at their design
    // height; on a taller window its body goes on above and below them.
    const std::string picture = themed("res/mainmenu/slide.webp");
    Button* panel = nullptr;
    if (eng::Sprite* p = eng::Sprite::create(picture)) {
        p->setAnchorPoint({0, 0});
        p->setTag(WHOLE_NODE_TAG);
        panel = Button::create(p, Button::Callback());
    }
    if (!panel) panel = Button::create(eng::Node::create(), Button::Callback());
    panel->setPosition(window.size.width, -window.origin.y);
    dimLayer->addChild(panel, 5);
    addButton(panel);
    const float below = -window.origin.y, above = window.maxY() - eng::DESIGN_SIZE.height;
    const float strips[2][2] = {{0, below}, {below + eng::DESIGN_SIZE.height, above}};   // bottom, height
    for (const auto& strip : strips) {
        if (strip[1] < 0.5f) continue;
        eng::Sprite* body = eng::Sprite::create(picture);
        if (!body) break;
        body->setTextureRect({0, BODY_ROW, PANEL_WIDTH, 1});   // a row of plain panel, edge shadow included
        body->setAnchorPoint({0, 0});
        body->setScaleY(strip[1]);
        body->setTag(WHOLE_NODE_TAG);
        Button* b = Button::create(body, Button::Callback());
        b->setPosition(window.size.width, strip[0]);
        dimLayer->addChild(b, 5);
        addButton(b);
    }

    placeButton(this, panel, "res/mainmenu/slide_achieve.webp", ACHIEVEMENTS, {255, 820}, 0);
    placeButton(this, panel, "res/mainmenu/slide_leader.webp", LEADERBOARDS, {255, 655}, 10);
    const bool signedIn = GameManager::getInstance()->isSignin();
    signButton = placeButton(this, panel, signedIn ? SIGN_OUT_PICTURE : SIGN_IN_PICTURE, SIGN, {255, 160}, 10);
    showingSignOut = signedIn;

    scheduleUpdate();
    slideIn();
    return true;
}

void SlidePopup::onEnter()
{
    SBPopup::onEnter();
}

void SlidePopup::slideIn()
{
    if (moving) return;
    moving = true;
    dimLayer->runAction(eng::act::sequence(
        {eng::act::moveTo(SLIDE_TIME, {restAt.x - PANEL_WIDTH, restAt.y}), eng::act::call([this] { setActionFinish(); })}));
    dimPicture->runAction(eng::act::fadeTo(SLIDE_TIME, DIM_OPACITY));
}

void SlidePopup::slideOut()
{
    if (moving) return;
    moving = true;   // stays set until the popup is gone
    dimLayer->runAction(
        eng::act::sequence({eng::act::moveTo(SLIDE_TIME, restAt), eng::act::call([this] { closePopup(); })}));
    dimPicture->runAction(eng::act::fadeTo(SLIDE_TIME, 0));
}

void SlidePopup::closePopup()
{
    // Removal can free the popup, so no member may be touched after this.
    removeFromParent();
}

void SlidePopup::showSignButton(bool signOut)
{
    showingSignOut = signOut;
    if (signButton) signButton->setButton(signOut ? SIGN_OUT_PICTURE : SIGN_IN_PICTURE, "");
}

// The sign-in state changes only when the host reports it.
void SlidePopup::update(float)
{
    const bool signedIn = GameManager::getInstance()->isSignin();
    // Comparing with the state last shown swaps the picture only on a change.
    if (signedIn != showingSignOut) showSignButton(signedIn);
}

void SlidePopup::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    SBPopup::onTouchMoved(touch, event);
    // Only a move to the right counts: from x 300 the finger must pass 500. Once slideOut has set
    // moving, later moves of the same touch stop here.
    if (moving || touch->getLocation().x - touch->startLocation.x <= SWIPE_DISTANCE) return;
    // The swipe is the gesture: the button it started on is not pressed as well.
    cancelTouch();
    callback_btn(nullptr, TAG_BACK);
}

void SlidePopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    const bool signedIn = GameManager::getInstance()->isSignin();
    using namespace menutag;
    switch (int(tag)) {
    case TAG_BACK:
    case DIM: slideOut(); break;
    case ACHIEVEMENTS: requestPlatformFeature(MSG_SHOW_ACHIEVEMENTS); break;
    case LEADERBOARDS: requestPlatformFeature(MSG_SHOW_LEADERBOARDS); break;
    case SIGN:
        if (signedIn) Adapter::send(MSG_SIGN_OUT);
        else requestPlatformFeature(MSG_SIGN_IN);
        break;
    case MULTI_REQUEST: requestPlatformFeature(MSG_MULTI_REQUEST); break;
    default: break;
    }
}
