#pragma once
// The board's pause: sound on/off, menu, retry and resume. The board goes on
// under it; the popup only takes every touch. Leaving and retrying ask first.
#include "ui/SBPopup.h"

class PausePopup : public SBPopup {
public:
    static PausePopup* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    // 35 while sound is on, 36 while it is off.
    TAG_BTN getSoundTag() const { return soundTag; }
    Button* getSoundButton() const { return soundButton; }
    std::string currentView() const override;

private:
    PausePopup() = default;
    void addChoice(int kind);

    Button* soundButton = nullptr;
    TAG_BTN soundTag = TAG_NONE;
};
