/*
 * Replaces the current scene with the board or, once MoreManager reports its view ready, the
 * promotion page, each with a 0.4-second slide.
 */
#include "menus/Navigate.h"

#include "board/GameScene.h"
#include "consent/MoreManager.h"
#include "engine/Director.h"

namespace menunav {

void toBoard()
{
    eng::Director::get()->replaceScene(GameScene::createScene(), eng::Transition::SlideInRight, 0.4f);
}

bool toMoreGames()
{
    // Refusing here leaves the current scene in place.
    if (!MoreManager::getInstance()->isMoreViewOk()) return false;
    eng::Director::get()->replaceScene(MoreScene::createScene(), eng::Transition::SlideInLeft, 0.4f);
    return true;
}

bool toMapEditor()
{
    return false;
}

} // namespace menunav
