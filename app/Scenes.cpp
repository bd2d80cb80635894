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
    SceneRegistry::set(SceneId::MORE, &MoreScene::createScene);
    SceneRegistry::set(SceneId::MAIN, &MainScene::createScene);
    SceneRegistry::set(SceneId::BOARD, &GameScene::createScene);
}
