#include "app/AppDelegate.h"

#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "consent/AgreeManager.h"
#include "consent/GdprManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "services/PlayerInfo.h"
#include "services/StringUtil.h"
#include "stage/SavedGame.h"
#include "ui/SceneRegistry.h"

void AppDelegate::prepareLaunch()
{
    // Warnings of the libraries the game loads come out as the game's own lines.
    eng::Log::routeGLib();
    registerScenes();
    eng::Director* director = eng::Director::get();
    // The window itself comes from the platform shell before this runs.
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setDesignSize(eng::DESIGN_SIZE);
    // Every scene built from now on keeps its proportions in this window.
    SafeareaManager::getInstance()->fitFrame(director->getFrameSize());

    PlayerInfo::getInstance()->load();
    StringUtil::getInstance()->loadTxt(GameManager::getInstance()->getMyLanguage());
}

bool AppDelegate::applicationDidFinishLaunching()
{
    prepareLaunch();
    eng::Director* director = eng::Director::get();
    if (AgreeManager::getInstance()->is_AgreeSceneView()) {
        director->runWithScene(SceneRegistry::create(SceneId::AGREE));
    } else if (GdprManager::getInstance()->needsConsentScene()) {
        // A player in the consent area (or of an unknown country, while the IP
        // check runs) answers our consent scene first; it asks for the
        // platform's own dialog when it hands over to the intro.
        director->runWithScene(SceneRegistry::create(SceneId::GDPR));
    } else {
        Adapter::ump_consentRequest();
        director->runWithScene(SceneRegistry::create(SceneId::INTRO));
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    eng::Director::get()->stopAnimation();
    // A process in the background may be killed without notice.
    PlayerInfo::getInstance()->flush();
    eng::Settings::get()->flush();
    SavedGame::flush();
}

void AppDelegate::applicationWillEnterForeground()
{
    eng::Director::get()->startAnimation();
}

void AppDelegate::applicationScreenSizeChanged(int width, int height)
{
    eng::Director* director = eng::Director::get();
    if (width <= 0 || height <= 0 || !director->hasWindow()) return;
    const eng::Size frame = director->getFrameSize();
    if (frame.width == width && frame.height == height) return;
    director->setFrameSize({float(width), float(height)});
    // The fit is always stretch-to-fill; re-applying the design size refreshes it.
    director->setDesignSize(eng::DESIGN_SIZE);
    refitScenes();
}

void AppDelegate::applicationSafeAreaChanged(SafeInsets insets)
{
    SafeareaManager* sa = SafeareaManager::getInstance();
    if (sa->getSafeInsets() == insets) return;
    sa->setSafeInsets(insets);
    refitScenes();
}

void AppDelegate::refitScenes()
{
    eng::Director* director = eng::Director::get();
    SafeareaManager* sa = SafeareaManager::getInstance();
    sa->fitFrame(director->getFrameSize());
    // The scenes on screen take the new shape at once; later ones are built with it.
    sa->refit(director->getRunningScene());
    sa->refit(director->getOutgoingScene());
}
