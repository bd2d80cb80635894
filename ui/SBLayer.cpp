#include "ui/SBLayer.h"

#include "engine/Director.h"

bool SBLayer::init()
{
    return eng::Layer::init();
}

void SBLayer::onEnterTransitionDidFinish()
{
    eng::Layer::onEnterTransitionDidFinish();
    removeListeners();
    createListeners(false);
    eng::Director::get()->getEventDispatcher()->addWithSceneGraphPriority(keyListener, this);
}

void SBLayer::onExitTransitionDidStart()
{
    removeListeners();
    eng::Layer::onExitTransitionDidStart();
}
