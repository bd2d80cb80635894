#pragma once
// The hub. This version offers the two single-player modes with the menu's
// own pictures; the shop, settings, rewards and game-service entries arrive
// with their screens.
#include "engine/Sprite.h"
#include "ui/SBLayer.h"

class MainScene : public SBLayer {
public:
    static eng::Scene* createScene();
    static MainScene* create();
    bool init() override;
    void update(float dt) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    static constexpr TAG_BTN TAG_STAGE = TAG_BTN(5);
    static constexpr TAG_BTN TAG_ENDLESS = TAG_BTN(6);

private:
    void applyBackground(int bgColor);
    eng::ColorRect* background = nullptr;
    int appliedColor = -1;
    bool leaving = false;
};
