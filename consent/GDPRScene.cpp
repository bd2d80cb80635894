/*
 * Shows the consent question and leads on to the intro or to the end of the application. If the
 * country is still unknown while an IP check is running, init() hides the question under a cover
 * and checkNetwork() polls GdprManager until that is settled. Then it either uncovers the question
 * or skips it and opens the intro.
 */
#include "consent/GDPRScene.h"

#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "consent/GdprManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

void gdprGoToIntro()
{
    Adapter::ump_consentRequest();
    SceneRegistry::open(SceneId::INTRO);
}

void gdprQuitApp()
{
    eng::Director::get()->end();
}

eng::Scene* GDPRScene::createScene()
{
    eng::Scene* scene = eng::Scene::create();
    if (GDPRScene* layer = GDPRScene::create()) {
        SafeareaManager::getInstance()->fitRoot(layer);
        scene->addChild(layer);
    }
    return scene;
}

GDPRScene* GDPRScene::create()
{
    return eng::createWith(new GDPRScene(), [](GDPRScene* l) { return l->init(); });
}

bool GDPRScene::init()
{
    if (!SBLayer::init()) return false;
    Adapter::send(MSG_OVERLAY_ON);
    Adapter::send(MSG_POPUP_OFF);
    const eng::Size win = eng::Director::get()->getWinSize();
    const float W = win.width, H = win.height;
    const eng::Vec2 bg = SafeareaManager::getInstance()->getBgScale();

    eng::ColorRect* black = eng::ColorRect::create({0, 0, 0, 255}, W, H);
    black->setPosition(W / 2, H / 2);
    black->setScale(bg.x, bg.y);
    addChild(black);
    if (eng::Sprite* board = eng::Sprite::create(themed("res/gdpr/board.webp"))) {
        board->setPosition(0.5f * W, 0.5f * H);
        addChild(board);
    }
    // Heights are fractions of the window: at 1280 high the title sits at 921.6. A picture that
    // fails to load is left out, and the scene still opens.
    for (auto [file, y] : {std::pair{"res/gdpr/title_gdpr.webp", 0.72f}, std::pair{"res/gdpr/content_gdpr.webp", 0.58f}}) {
        if (eng::Sprite* pic = eng::Sprite::create(themed(file))) {
            pic->setPosition(0.5f * W, y * H);
            addChild(pic, 5);
        }
    }
    for (auto [file, tag, x, y] : {std::tuple{"res/gdpr/learnmore.webp", TAG_LEARN_MORE, 0.81f, 0.46f},
                                   std::tuple{"res/gdpr/bt_agree_a.webp", TAG_AGREE, 0.5f, 0.34f}}) {
        if (Button* b = makeButton(themed(file), TAG_BTN(tag))) {
            b->setPosition(x * W, y * H);
            addChild(b, 10);
            addButton(b);
        }
    }

    GdprManager* gdpr = GdprManager::getInstance();
    if (gdpr->isCountryUnknown() && gdpr->isIpCheckPending()) {
        eng::ColorRect* cover = eng::ColorRect::create({0, 0, 0, 255}, W, H);
        cover->setTag(COVER_TAG);   // the press look leaves it alone
        if (eng::Sprite* spinner = eng::Sprite::create("res/gdpr/loading.webp")) {
            spinner->setPosition(W / 2, H / 2);
            // One full turn every two seconds, for as long as the cover is up.
            spinner->runAction(eng::act::forever(eng::act::rotateBy(2.0f, 360)));
            cover->addChild(spinner);
        }
        // The cover is itself a button with an empty action, placed above the others, so that
        // presses during the wait do not answer the hidden question.
        loadingCover = Button::create(cover, [](Button*) {});
        loadingCover->setPosition(W / 2, H / 2);
        addChild(loadingCover, 100);
        addButton(loadingCover);
        // An interval of 0 runs the check each frame; the key lets checkNetwork() stop it.
        schedule([this](float dt) { checkNetwork(dt); }, 0, CHECK_KEY);
    }
    return true;
}

void GDPRScene::checkNetwork(float)
{
    GdprManager* gdpr = GdprManager::getInstance();
    // The wait goes on only while both hold, so a check that ends without finding the country also
    // ends it.
    if (gdpr->isCountryUnknown() && gdpr->isIpCheckPending()) return;
    // Stopped before acting on the result, so the intro is not opened again on the next frame.
    unschedule(CHECK_KEY);
    if (gdpr->isAskConsent()) {
        if (loadingCover) loadingCover->setVisible(false);
        return;
    }
    gdprGoToIntro();
}

void GDPRScene::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    switch (int(tag)) {
    case TAG_LEARN_MORE: GdprManager::getInstance()->goDetailView(); return;
    case TAG_AGREE:
        // The answer is recorded before the consent request goes out and the intro opens.
        GdprManager::getInstance()->setAgree();
        gdprGoToIntro();
        return;
    // Back does not skip the question: it ends the application, just as refusing does.
    case TAG_BACK:
    case TAG_DISAGREE: gdprQuitApp(); return;
    default: return;
    }
}
