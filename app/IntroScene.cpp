/*
 * Runs the start-up screen as a timer that polls. init() builds the picture, starts the ticks and
 * raises the saved play count; skip() then runs on each tick until both of its conditions hold,
 * and picks the next scene. That choice depends on init() having counted this launch already.
 */
#include "app/IntroScene.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "consent/MoreManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "ui/SBLayer.h"
#include "ui/SceneRegistry.h"

namespace {
constexpr int MIN_TICKS = 10;           // 10 ticks of 0.1 s: the logo shows at least 1 s
constexpr float TICK_SECONDS = 0.1f;
const char* const TICK_KEY = "intro.skip";
}

eng::Scene* IntroScene::createScene()
{
    return sceneWithLayer(IntroScene::create());
}

IntroScene* IntroScene::create()
{
    return eng::createWith(new IntroScene(), [](IntroScene* l) { return l->init(); });
}

bool IntroScene::init()
{
    if (!eng::Layer::init()) return false;
    Adapter::send(MSG_SCREEN, "INTRO");

    eng::ColorRect* white = eng::ColorRect::create({255, 255, 255, 255}, eng::DESIGN_SIZE.width, eng::DESIGN_SIZE.height);
    white->setPosition(eng::DESIGN_CENTRE);
    SafeareaManager::getInstance()->fitBackground(white);
    addChild(white);

    // A logo that fails to load is left out; the white background and the timer carry on without
    // it.
    if (eng::Sprite* logo = eng::Sprite::create("res/etc/CI_plovtek.png")) {
        logo->setPosition(eng::DESIGN_CENTRE);
        addChild(logo, 10);
    }

    ticks = 0;
    schedule([this](float dt) { skip(dt); }, TICK_SECONDS, TICK_KEY);

    PlayerInfo* info = PlayerInfo::getInstance();
    info->setPlayCount(addSaturated(info->getPlayCount(), 1));
    return true;
}

void IntroScene::skip(float)
{
    ++ticks;
    // Ticks keep counting while consent is pending: consent ending at tick 3 still waits for tick
    // 10, while one ending after tick 25 opens the next scene on the tick that sees it.
    if (!Adapter::ump_getConsentProcessEnd() || ticks < MIN_TICKS) return;

    // Without this, further ticks during the 0.4 s fade would open the scene again.
    unschedule(TICK_KEY);
    Adapter::send(MSG_INTRO_DONE);
    const bool moreOk = MoreManager::getInstance()->isMoreViewOk();

    SceneId next = SceneId::MAIN;
    if (PlayerInfo::getInstance()->getPlayCount() == 1) {
        // The very first launch goes straight into the first stage.
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        PlayerInfo::getInstance()->setLevel(1);
        next = SceneId::BOARD;
    } else if (moreOk) {
        next = SceneId::MORE;
    }
    SceneRegistry::open(next, eng::Transition::Fade, 0.4f);
}
