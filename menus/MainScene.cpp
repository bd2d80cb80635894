#include "menus/MainScene.h"

#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "ui/SceneRegistry.h"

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
    if (!SBLayer::init()) return false;
    Adapter::send(MSG_SCREEN, "MAIN");

    background = eng::ColorRect::create({255, 255, 255, 255}, 720, 1280);
    background->setPosition(360, 640);
    const eng::Vec2 bg = SafeareaManager::getInstance()->getBgScale();
    background->setScale(bg.x, bg.y);
    addChild(background);
    applyBackground(PlayerInfo::getInstance()->getBGColor());

    if (eng::Sprite* title = eng::Sprite::create("res/mainmenu/title.webp")) {
        title->setPosition(360, 950);
        addChild(title, 5);
    }
    const struct { const char* picture; TAG_BTN tag; float y; } buttons[] = {
        {"res/mainmenu/menu_stage.webp", TAG_STAGE, 750},
        {"res/mainmenu/menu_endless.webp", TAG_ENDLESS, 580},
    };
    for (auto& b : buttons) {
        if (Button* button = makeButton(b.picture, b.tag)) {
            button->setPosition(360, b.y);
            addChild(button, 10);
            addButton(button);
        }
    }
    scheduleUpdate();
    return true;
}

void MainScene::applyBackground(int bgColor)
{
    appliedColor = bgColor == 1 ? 1 : 2;
    background->setColor(appliedColor == 1 ? eng::Color3B{255, 255, 255} : eng::Color3B{44, 49, 60});
}

// The automatic background follows the hour, and settings may change it while we show.
void MainScene::update(float)
{
    const int wanted = PlayerInfo::getInstance()->getBGColor();
    if ((wanted == 1 ? 1 : 2) != appliedColor) applyBackground(wanted);
}

void MainScene::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (leaving) return;
    GameManager* gm = GameManager::getInstance();
    if (tag == TAG_STAGE) {
        // Until the stage picker exists, stage mode continues at the next open stage.
        leaving = true;
        gm->setGameMode(MODE_STAGE);
        PlayerInfo* info = PlayerInfo::getInstance();
        info->setLevel(addSaturated(info->getClearLevel(), 1));   // setLevel keeps it within 1..500
        SceneRegistry::open(SceneId::BOARD, eng::Transition::SlideInRight, 0.4f);
    } else if (tag == TAG_ENDLESS) {
        leaving = true;
        gm->setGameMode(MODE_ENDLESS);
        SceneRegistry::open(SceneId::BOARD, eng::Transition::SlideInRight, 0.4f);
    }
}
