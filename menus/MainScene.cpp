#include "menus/MainScene.h"

#include "app/GameManager.h"
#include "app/SafeareaManager.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"

#include <algorithm>

eng::Scene* MainScene::createScene()
{
    eng::Scene* scene = eng::Scene::create();
    if (MainScene* layer = MainScene::create()) {
        const eng::Vec2 s = SafeareaManager::getInstance()->getScreenScale();
        layer->setScale(s.x, s.y);
        scene->addChild(layer);
    }
    return scene;
}

MainScene* MainScene::create()
{
    return eng::createWith(new MainScene(), [](MainScene* l) { return l->init(); });
}

bool MainScene::init()
{
    if (!eng::Layer::init()) return false;
    Adapter::send(MSG_SCREEN, "MAIN");

    const bool day = PlayerInfo::getInstance()->getBGColor() == 1;
    eng::ColorRect* bg = eng::ColorRect::create(day ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{44, 49, 60, 255}, 720, 1280);
    bg->setPosition(360, 640);
    addChild(bg);

    if (eng::Label* title = eng::Label::create("Tessarinth", 96)) {
        title->setPosition(360, 960);
        title->setTextColor(day ? eng::Color4B{44, 49, 60, 255} : eng::Color4B{240, 240, 245, 255});
        addChild(title, 5);
    }
    stageButton = addMenuButton("Stage", 620);
    endlessButton = addMenuButton("Endless", 460);
    return true;
}

eng::Node* MainScene::addMenuButton(const char* text, float y)
{
    eng::ColorRect* box = eng::ColorRect::create({90, 140, 220, 255}, 400, 110);
    box->setPosition(360, y);
    addChild(box, 5);
    if (eng::Label* label = eng::Label::create(text, 48)) {
        label->setPosition(200, 55);
        label->setTextColor({255, 255, 255, 255});
        box->addChild(label);
    }
    return box;
}

void MainScene::onEnterTransitionDidFinish()
{
    eng::Layer::onEnterTransitionDidFinish();
    touch = eng::TouchListener::create();
    touch->onBegan = [this](eng::Touch* t, eng::Event*) {
        const eng::Vec2 p = t->getLocation();
        return stageButton->getBoundingBox().contains(p) || endlessButton->getBoundingBox().contains(p);
    };
    touch->onEnded = [this](eng::Touch* t, eng::Event*) {
        const eng::Vec2 p = t->getLocation();
        if (stageButton->getBoundingBox().contains(p)) startStage();
        else if (endlessButton->getBoundingBox().contains(p)) startEndless();
    };
    eng::Director::get()->getEventDispatcher()->addWithSceneGraphPriority(touch, this);
}

void MainScene::onExitTransitionDidStart()
{
    if (touch) eng::Director::get()->getEventDispatcher()->remove(touch);
    touch.reset();
    eng::Layer::onExitTransitionDidStart();
}

void MainScene::startStage()
{
    if (leaving) return;
    leaving = true;
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    PlayerInfo* info = PlayerInfo::getInstance();
    GameManager::getInstance()->setGameMode(MODE_STAGE);
    info->setLevel(std::min(info->getClearLevel() + 1, 500));
    eng::Director::get()->replaceScene(GameScene::createScene(), eng::Transition::Fade, 0.4f);
}

void MainScene::startEndless()
{
    if (leaving) return;
    leaving = true;
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    GameManager::getInstance()->setGameMode(MODE_ENDLESS);
    eng::Director::get()->replaceScene(GameScene::createScene(), eng::Transition::Fade, 0.4f);
}
