#pragma once
// The stage picker's top bar: back, the player's gold (which opens the shop)
// and settings. It takes only touches that land on its buttons; the rest fall
// through to the list below.
#include "menus/MenuCommon.h"
#include "ui/SBPopup.h"

class StageSelectUI : public SBPopup {
public:
    static StageSelectUI* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    int getShownGold() const { return gold.shown(); }

private:
    GoldCounter gold;
    bool leaving = false;
};
