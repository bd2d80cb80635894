#pragma once
// The game-service panel: achievements, leaderboards and signing in or out,
// sliding in from the right over a dimmed strip. A tap on the strip or a swipe
// to the right slides it out. Signed out, every feature asks the host to sign
// in first and carry the feature out afterwards.
#include "ui/HexaPopup.h"

class SlidePopup : public HexaPopup {
public:
    static constexpr float SLIDE_TIME = 0.2f;
    static constexpr float PANEL_WIDTH = 510;
    static constexpr float SWIPE_DISTANCE = 200;
    static constexpr uint8_t DIM_OPACITY = 204;
    // A row of the panel picture (from its top) with nothing but its body.
    static constexpr float BODY_ROW = 700;

    static SlidePopup* create();
    bool init() override;
    // The plain modal set-up: no frame opening, the panel slides instead.
    void onEnter() override;
    void update(float dt) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    void slideIn();
    void slideOut();
    void setActionFinish() { moving = false; }
    void closePopup() override;

    bool isMoving() const { return moving; }
    bool isShowingSignOut() const { return showingSignOut; }
    Button* getDimLayer() const { return dimLayer; }

private:
    void showSignButton(bool signOut);

    bool moving = false;
    bool showingSignOut = false;
    eng::Vec2 restAt;   // the dimmed strip's place with the panel out: the window's bottom left
    Button* dimLayer = nullptr;
    eng::Node* dimPicture = nullptr;
    Button* signButton = nullptr;
};
