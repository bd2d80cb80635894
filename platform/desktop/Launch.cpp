#include "platform/desktop/Launch.h"

#include "app/AppDelegate.h"
#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "consent/AgreeManager.h"
#include "consent/ConsentHosts.h"
#include "consent/GDPRPopup.h"
#include "consent/GdprManager.h"
#include "consent/MoreManager.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "services/AlertPopup.h"
#include "services/PlayerInfo.h"
#include "ui/SceneRegistry.h"

#include <memory>

namespace {

// An empty scene that opens the promotion page once its pictures are in, or
// the main menu when that takes more than 10 s of game time.
eng::Scene* waitForPromotion()
{
    eng::Scene* wait = eng::Scene::create();
    auto waited = std::make_shared<float>(0.0f);
    wait->schedule([wait, waited](float dt) {
        *waited += dt;
        const bool ready = MoreManager::getInstance()->isReady();
        if (!ready && *waited <= 10) return;
        wait->unschedule("shell.waitForPromotion");
        SceneRegistry::open(ready ? SceneId::MORE : SceneId::MAIN);
    }, 0, "shell.waitForPromotion");
    return wait;
}

// The main menu with `popup` over it, in the menu's own layer so that it keeps
// its proportions in any window, as the menu's own popups do.
eng::Scene* menuUnder(eng::Node* popup)
{
    eng::Scene* scene = SceneRegistry::create(SceneId::MAIN);
    if (!scene || !popup) return scene;
    const auto& layers = scene->getChildren();
    (layers.empty() ? static_cast<eng::Node*>(scene) : layers.front())->addChild(popup, 100);
    return scene;
}

} // namespace

// Starts straight into a scene for development; the usual start-up loading still happens.
bool launchScene(const ShellOptions& o)
{
    if (o.scene.empty() || o.scene == "launch") return AppDelegate::applicationDidFinishLaunching();
    AppDelegate::prepareLaunch();
    eng::Director* d = eng::Director::get();
    GameManager* gm = GameManager::getInstance();
    eng::Scene* scene = nullptr;
    if (o.scene == "intro") {
        Adapter::ump_consentRequest();
        scene = SceneRegistry::create(SceneId::INTRO);
    } else if (o.scene == "main") {
        scene = SceneRegistry::create(SceneId::MAIN);
    } else if (o.scene == "alert") {
        // No screen opens the alert yet; this shows it over the menu.
        scene = menuUnder(AlertPopup::create(ALERT_REQUIRED_GAMECENTER));
    } else if (o.scene == "withdraw") {
        // Nor the consent withdrawal: it shows over the menu, as to a player who agreed.
        GdprManager::getInstance()->setAgree();
        scene = menuUnder(GDPRPopup::create());
    } else if (o.scene == "select") {
        gm->setGameMode(MODE_STAGE);
        scene = SceneRegistry::create(SceneId::STAGE_SELECT);
    } else if (o.scene == "stage") {
        gm->setGameMode(MODE_STAGE);
        PlayerInfo::getInstance()->setLevel(o.sceneArg);
        scene = SceneRegistry::create(SceneId::BOARD);
    } else if (o.scene == "endless") {
        gm->setGameMode(MODE_ENDLESS);
        scene = SceneRegistry::create(SceneId::BOARD);
    } else if (o.scene == "board6") {
        scene = GameScene::createDevelopmentScene(6);
    } else if (o.scene == "agree") {
        AgreeManager::getInstance()->is_AgreeSceneView();   // the policy check, for a Korean language
        scene = SceneRegistry::create(SceneId::AGREE);
    } else if (o.scene == "gdpr") {
        GdprManager::getInstance()->needsConsentScene();    // the IP check, for an unknown country
        scene = SceneRegistry::create(SceneId::GDPR);
    } else if (o.scene == "more") {
        scene = waitForPromotion();
    } else if (o.scene == "editor") {
        scene = SceneRegistry::create(SceneId::EDITOR);
    }
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}

bool applyConsentHosts(const ShellOptions& o, std::string& error)
{
    ConsentHosts& hosts = ConsentHosts::get();
    const bool fileFine = hosts.loadFile(eng::Files::get()->getWritablePath() + ConsentHosts::FILE_NAME, &error);
    const std::pair<const char*, const std::string*> flags[] = {{ConsentHosts::KEY_CDN, &o.cdn},
                                                                 {ConsentHosts::KEY_POLICY, &o.policyHost},
                                                                 {ConsentHosts::KEY_IP_CHECK, &o.ipCheck},
                                                                 {ConsentHosts::KEY_GDPR, &o.gdprHost}};
    for (const auto& [key, value] : flags)
        if (!value->empty()) hosts.set(key, *value);
    return fileFine;
}
