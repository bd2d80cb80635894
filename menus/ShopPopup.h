#pragma once
// The shop: six gold packs bought through the host's store (credited when the
// host reports the product back), and packs of the two items bought for gold.
#include "menus/MenuCommon.h"
#include "ui/PopupLooks.h"
#include "ui/SBPopup.h"

class ShopPopup : public SBPopup, public NightLook {
public:
    static constexpr int GOLD_PACKS = 6, ITEM_PACKS = 4;
    static constexpr int PACK_GOLD[GOLD_PACKS] = {500, 1250, 2750, 6000, 16250, 35000};
    static constexpr int ITEM_PRICE[ITEM_PACKS] = {500, 1000, 1200, 2700};
    static constexpr int ITEM_COUNT[ITEM_PACKS] = {3, 9, 3, 9};

    static ShopPopup* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void callback_btn(Button* button, TAG_BTN tag) override;

    void switchTab(bool cash);
    std::string currentView() const override { return cashTab ? "cash" : "items"; }
    bool isCashTab() const { return cashTab; }
    int getShownGold() const { return gold.shown(); }
    eng::Node* getCashPage() const { return cashPage; }
    // The description pictures' language: one of the shipped codes, or "en".
    static std::string descriptionLanguage(const char* code);

private:
    void buildCashPage();
    void buildItemPage(const std::string& language);
    void buyItemPack(int pack);

    bool cashTab = true;
    GoldCounter gold;
    eng::Node* cashPage = nullptr;
    eng::Node* itemPage = nullptr;
    Button* cashTabButton = nullptr;
    Button* itemTabButton = nullptr;
};
