#pragma once
// The two popups that pay free gold when they open: the gift box of a bonus
// stage (100 gold over the stage result) and the reward the host granted
// after the settings popup's reward button.
#include "ui/HexaPopup.h"

class SpriteNumber;

class BonusRewardPopup : public HexaPopup {
public:
    static constexpr int GOLD = 100;

    static BonusRewardPopup* create();
    bool init() override;
    void drawUI() override;
    void callback_btn(Button* button, TAG_BTN tag) override;
    // Opens the box: the dust puff and the amount, with an OK button.
    void showReward();

    bool isBoxClosed() const { return boxClosed; }
    std::string currentView() const override { return boxClosed ? "closed" : "open"; }

private:
    bool boxClosed = true;
    bool closing = false;
    eng::Node* giftBox = nullptr;
    Button* tapAnywhere = nullptr;
};

class RewardSuccessPopup : public HexaPopup {
public:
    static RewardSuccessPopup* create();
    bool init() override;
    void drawUI() override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    int getAmount() const { return amount; }

private:
    int amount = 0;
    bool closing = false;
};

// Shows "gold x amount" with an OK button (tag 33) in a framed popup's content.
void addGoldAmount(HexaPopup* popup, int amount);
