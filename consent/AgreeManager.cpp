#include "consent/AgreeManager.h"

#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "ui/SceneRegistry.h"

namespace {
AgreeManager* instance = nullptr;
}

AgreeManager* AgreeManager::getInstance()
{
    if (!instance) instance = new AgreeManager();
    return instance;
}

void AgreeManager::closeInstance()
{
    if (instance) instance->release();
    instance = nullptr;
}

bool AgreeManager::is_AgreeSceneView()
{
    return false;
}

eng::Scene* AgreeLayer::scene()
{
    eng::Scene* s = eng::Scene::create();
    if (AgreeLayer* l = AgreeLayer::create()) s->addChild(l);
    return s;
}

AgreeLayer* AgreeLayer::create()
{
    return eng::createWith(new AgreeLayer(), [](AgreeLayer* l) { return l->init(); });
}

bool AgreeLayer::init()
{
    if (!eng::Layer::init()) return false;
    // Until the real screen exists, agreeing is implicit: carry on as after acceptance.
    scheduleOnce([](float) {
        Adapter::ump_consentRequest();
        SceneRegistry::open(SceneId::INTRO, eng::Transition::None);
    }, 0, "agree.accept");
    return true;
}
