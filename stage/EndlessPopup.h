#pragma once
// Greets an endless game with the best score; play begins when it goes.
#include "ui/HexaPopup.h"

class SpriteNumber;

class EndlessPopup : public HexaPopup {
public:
    static EndlessPopup* create();
    bool init() override;
    void drawUI() override;
    // Play (33) or the back key (1) remove the popup at once.
    void callback_btn(Button* button, TAG_BTN tag) override;

private:
    EndlessPopup() = default;
    SpriteNumber* best = nullptr;
};
