#include "consent/MoreManager.h"

#include "engine/Director.h"
#include "ui/SceneRegistry.h"

MoreManager* MoreManager::getInstance()
{
    static MoreManager* instance = new MoreManager();
    return instance;
}

bool MoreManager::isMoreViewOk()
{
    return false;
}

eng::Scene* MoreScene::createScene()
{
    eng::Scene* s = eng::Scene::create();
    if (MoreScene* l = MoreScene::create()) s->addChild(l);
    return s;
}

MoreScene* MoreScene::create()
{
    return eng::createWith(new MoreScene(), [](MoreScene* l) { return l->init(); });
}

bool MoreScene::init()
{
    if (!eng::Layer::init()) return false;
    scheduleOnce([](float) { SceneRegistry::open(SceneId::MAIN, eng::Transition::None); }, 0, "more.leave");
    return true;
}
