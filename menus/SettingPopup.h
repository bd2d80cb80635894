#pragma once
// Options: the board background (day, automatic, night), sound, and the host's
// reward request, help, rating and privacy options. Every change is saved at
// once. While open it pays a reward the host grants through a reward popup.
#include "ui/HexaPopup.h"

class SettingPopup : public HexaPopup {
public:
    static SettingPopup* create();
    bool init() override;
    void drawUI() override;
    void update(float dt) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    eng::Node* getCheckMark() const { return checkMark; }
    Button* getSoundButton() const { return soundButton; }
    // The check mark's x for a background choice (0 automatic, 1 day, 2 night).
    static float checkX(int bgColorType);

    static constexpr const char* STORE_PACKAGE = "com.plovtek.tessarinth";

private:
    void chooseBackground(int type);
    void showSound(bool on);

    eng::Node* checkMark = nullptr;
    Button* soundButton = nullptr;
    bool closing = false;
};
