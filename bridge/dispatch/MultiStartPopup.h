#pragma once
// The start of a two-player match: both players' flags, then, once the host
// says both sides are ready, a roulette of the two highlights that slows
// down and settles on the player who really moves first. Closing it starts
// play on the board.
#include "ui/HexaPopup.h"

class GameScene;

class MultiStartPopup : public HexaPopup {
public:
    static MultiStartPopup* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void setGameScene(GameScene* scene) { gameScene = scene; }
    void drawUI() override;
    void drawPlayerInfo();
    // One frame of the roulette.
    void selectAnimation(float dt);
    // The roulette has settled: close, and play starts once the popup is gone.
    void startGame(float dt);
    // The per-frame check for the host's readiness.
    void update(float dt) override;
    void callback_btn(Button*, TAG_BTN) override {}
    std::string currentView() const override;

    // Switches the roulette makes before it settles (with single-precision intervals).
    static constexpr float MIN_INTERVAL = 0.1f, STEP = 0.01f, SETTLE_AT = 0.3f;
    static constexpr float ROULETTE_DELAY = 0.5f, SETTLED_PAUSE = 1.0f;

    int switchCount = 0;
    float sinceSwitch = 0;
    bool shownFirst = true;
    bool rouletteRunning = false;
    bool settled = false;

private:
    MultiStartPopup() = default;
    void showHighlight();
    void close();

    GameScene* gameScene = nullptr;
    eng::Node* localHighlight = nullptr;
    eng::Node* enemyHighlight = nullptr;
    bool drawn = false;
    bool closing = false;
};
