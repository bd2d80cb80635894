/*
 * Ties a screen's touch and key listeners to its scene transitions, and wraps a root layer in a
 * new scene.
 */
#include "ui/SBLayer.h"

#include "app/session/SafeareaManager.h"
#include "engine/Director.h"

bool SBLayer::init()
{
    return eng::Layer::init();
}

void SBLayer::onEnterTransitionDidFinish()
{
    eng::Layer::onEnterTransitionDidFinish();
    // Clears earlier listeners first, so entering again does not stack a second set.
    removeListeners();
    createListeners(false);
    // Scene-graph priority, unlike SBPopup, whose stacked popups take fixed priorities -1, -2 and
    // so on.
    eng::Director::get()->getEventDispatcher()->addWithSceneGraphPriority(keyListener, this);
}

eng::Scene* sceneWithLayer(eng::Node* layer)
{
    eng::Scene* scene = eng::Scene::create();
    if (layer) {
        SafeareaManager::getInstance()->fitRoot(layer);
        scene->addChild(layer);
    }
    return scene;
}

void SBLayer::onExitTransitionDidStart()
{
    removeListeners();
    eng::Layer::onExitTransitionDidStart();
}
