#include "app/Scenes.h"

#include "app/IntroScene.h"
#include "board/GameScene.h"
#include "consent/AgreeManager.h"
#include "consent/MoreManager.h"
#include "menus/MainScene.h"
#include "ui/SceneRegistry.h"

void registerScenes()
{
    SceneRegistry::set(SceneId::INTRO, &IntroScene::createScene);
    SceneRegistry::set(SceneId::AGREE, &AgreeLayer::scene);
    // The promotion page exists only once its pictures are ready; until then
    // every more-games button hands the request to the host.
    SceneRegistry::set(SceneId::MORE, [] { return MoreManager::getInstance()->isMoreViewOk() ? MoreScene::createScene() : nullptr; });
    SceneRegistry::set(SceneId::MAIN, &MainScene::createScene);
    SceneRegistry::set(SceneId::BOARD, &GameScene::createScene);
}
