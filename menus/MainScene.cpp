#include "menus/MainScene.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "ui/SceneRegistry.h"
#include "menus/AttendancePopup.h"
#include "menus/MenuTags.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "menus/SlidePopup.h"
#include "services/PlayerInfo.h"
#include "services/ChoicePopup.h"
#include "services/SignInGate.h"
#include "services/SoundManager.h"
#include "services/StringUtil.h"

namespace {
bool editorButtonShown = false;
}

void MainScene::setEditorButtonShown(bool on) { editorButtonShown = on; }
bool MainScene::isEditorButtonShown() { return editorButtonShown; }

eng::Scene* MainScene::createScene()
{
    return sceneWithLayer(MainScene::create());
}

MainScene* MainScene::create()
{
    return eng::createWith(new MainScene(), [](MainScene* l) { return l->init(); });
}

bool MainScene::init()
{
    if (!SBLayer::init()) return false;
    Adapter::send(MSG_SCREEN, "MAIN");
    background.build(this);
    buildButtons();
    scheduleUpdate();
    return true;
}

void MainScene::buildButtons()
{
    using namespace menutag;
    // The top and bottom bars follow the window's edges; the rest stays centred.
    SafeareaManager* sa = SafeareaManager::getInstance();
    eng::Node* top = sa->addTopBar(this, 10);
    eng::Node* bottom = sa->addBottomBar(this, 10);
    placeButton(this, top, "res/mainmenu/back.webp", TAG_BACK, {50, 1110}, 100);
    placeButton(this, top, "res/mainmenu/option.webp", OPTION, {670, 1110}, 10);
    placePicture(this, "res/mainmenu/title.webp", {360, 950}, 5);
    placeButton(this, this, "res/mainmenu/menu_stage.webp", STAGE, {360, 750}, 10);
    placeButton(this, this, "res/mainmenu/menu_endless.webp", ENDLESS, {360, 580}, 10);
    placeButton(this, this, "res/mainmenu/menu_shop.webp", SHOP, {360, 410}, 10);
    // Where the host has a match service to ask, a match can be asked for here
    // too, not only when the host calls in (or from a result's retry).
    if (Adapter::hasMatchService())
        placeButton(this, this, "res/mainmenu/menu_multi.webp", MULTI_REQUEST, {360, 240}, 10);
    labelBarButton(placeButton(this, bottom, "res/mainmenu/down_more.webp", MORE_GAMES, {70, 50}, 10), "BAR_MORE");
    labelBarButton(placeButton(this, bottom, "res/mainmenu/down_share.webp", SHARE, {263, 50}, 10), "BAR_SHARE");
    GameManager* gm = GameManager::getInstance();
    if (gm->isFacebookBtn())
        labelBarButton(placeButton(this, bottom, "res/mainmenu/down_face.webp", FACEBOOK, {456, 50}, 10), "BAR_FACEBOOK");
    else
        labelBarButton(placeButton(this, bottom, "res/etc/youtube_720x1280.webp", YOUTUBE, {456, 50}, 10),
                       "BAR_YOUTUBE");
    // Each new menu shows the other link.
    gm->setFacebookBtn(!gm->isFacebookBtn());
    labelBarButton(placeButton(this, bottom, "res/mainmenu/down_goole.webp", GAME_SERVICE, {650, 50}, 10),
                   "BAR_GAME_SERVICE");
    colourBarLabels();

    // The player's gold sits in the top bar as on the stage picker; it opens the shop too.
    placeButton(this, top, "res/stage/gold.webp", SHOP, {360, 1110}, 5);
    gold.build(top, {360, 1110}, 10, 19, 22, "res/stage/num_gold", SpriteNumber::ALIGN_CENTER);
    if (editorButtonShown) placeButton(this, top, "res/mainmenu/editor.webp", MAP_EDITOR, {560, 1110}, 10);
}

// A short word just above a bottom-bar picture, moving with its button.
void MainScene::labelBarButton(Button* button, const char* key)
{
    if (!button) return;
    eng::Label* label = eng::Label::create(StringUtil::getInstance()->getText(key), BAR_LABEL_FONT, {170, 28},
                                           eng::HAlign::Center, eng::VAlign::Center);
    label->setBold(true);
    label->setName("label");
    const float height = button->getNormal() ? button->getNormal()->getContentSize().height : 0;
    label->setPosition(0, height / 2 + 6);
    button->addChild(label, 1);
    barLabels.push_back(label);
}

void MainScene::colourBarLabels()
{
    labelsTheme = background.applied();
    const eng::Color4B ink = labelsTheme == 1 ? eng::Color4B{84, 92, 110, 255} : eng::Color4B{206, 212, 224, 255};
    for (eng::Label* l : barLabels) l->setTextColor(ink);
}

// The saved background may change under us: the settings popup, or the hour.
void MainScene::update(float)
{
    background.follow();
    if (background.applied() != labelsTheme) colourBarLabels();
    gold.follow();
}

void MainScene::onEnterTransitionDidFinish()
{
    SBLayer::onEnterTransitionDidFinish();
    checkAttendance();
}

void MainScene::checkAttendance()
{
    const int key = todayKey();
    PlayerInfo* info = PlayerInfo::getInstance();
    // A clock moved back finds a newer key stored and opens nothing.
    if (info->getAttendanceDay() >= key) return;
    info->setAttendanceDay(key);
    openPopup(AttendancePopup::create());
}

void MainScene::openPopup(eng::Node* popup)
{
    if (popup) addChild(popup, POPUP_Z);
}

void MainScene::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (leaving) return;
    using namespace menutag;
    GameManager* gm = GameManager::getInstance();
    switch (int(tag)) {
    case TAG_BACK: openPopup(ChoicePopup::create(CHOICE_QUIT_APPLICATION)); break;
    case OPTION: openPopup(SettingPopup::create()); break;
    case STAGE:
        gm->setGameMode(MODE_STAGE);
        leaving = SceneRegistry::open(SceneId::STAGE_SELECT, eng::Transition::SlideInRight, 0.4f);
        break;
    case ENDLESS:
        gm->setGameMode(MODE_ENDLESS);
        leaving = SceneRegistry::open(SceneId::BOARD, eng::Transition::SlideInRight, 0.4f);
        break;
    case SHOP: openPopup(ShopPopup::create()); break;
    case MORE_GAMES:
        // The promotion page makes no scene until its pictures are ready.
        leaving = SceneRegistry::open(SceneId::MORE, eng::Transition::SlideInLeft, 0.4f);
        if (!leaving) Adapter::send(MSG_MORE_GAMES);
        break;
    case SHARE: Adapter::send(MSG_SHARE); break;
    case FACEBOOK: Adapter::send(MSG_SOCIAL_PAGE); break;
    case YOUTUBE: Adapter::send(MSG_VIDEO_PAGE); break;
    case GAME_SERVICE: openPopup(SlidePopup::create()); break;
    case MULTI_REQUEST: requestPlatformFeature(MSG_MULTI_REQUEST); break;
    case MAP_EDITOR:
        leaving = SceneRegistry::open(SceneId::EDITOR);
        break;
    default: break;
    }
}
