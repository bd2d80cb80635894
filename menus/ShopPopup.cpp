/*
 * Builds the shop as two pages under one gold counter and turns taps into either a store request
 * or an immediate purchase. init creates both pages, and switchTab then shows one and hides the
 * other. A pack's button carries a first tag plus the pack's index; callback_btn subtracts the
 * first tag again, and for item packs the index picks the price and count from the header's
 * tables. A gold pack changes no balance here: the request goes to the host, and update confirms
 * once the counter reports gold landed. An item pack is paid for on the spot in buyItemPack.
 */
#include "menus/ShopPopup.h"

#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "engine/Label.h"
#include "menus/MenuTags.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/StringUtil.h"

#include <cstdio>
#include <cstring>

namespace {
// Item packs 0 and 1 hold item plus, 2 and 3 item minus.
bool isPlusPack(int pack) { return pack < 2; }
} // namespace

ShopPopup* ShopPopup::create()
{
    return eng::createWith(new ShopPopup(), [](ShopPopup* p) { return p->init(); });
}

// The match is exact: "de" stays "de", "zht" becomes "zh_hant", and "de-DE" falls through to "en".
// A null code is treated as an empty string and ends at "en" too.
std::string ShopPopup::descriptionLanguage(const char* code)
{
    static const char* const shipped[] = {"de", "es", "fr", "hi", "in", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi"};
    const std::string c = code ? std::string(code).substr(0, 64) : std::string();
    for (const char* s : shipped)
        if (c == s) return c;
    if (c == "zht") return "zh_hant";
    if (c == "zhs") return "zh_hans";
    return "en";
}

bool ShopPopup::init()
{
    if (!SBPopup::init()) return false;
    addChild(makeDimmer());
    if (eng::NineSlice* board = eng::NineSlice::create(themed("res/shop/shop_board.webp"), eng::Rect(0, 110, 697, 10))) {
        board->setContentSize({697, 1197});
        board->setPosition(360, 605);
        addChild(board, 5);
    }
    placeButton(this, this, "res/popup/close.webp", TAG_BACK, {670, 1230}, 10);
    gold.build(this, {670, 1155}, 15, 19, 22, "res/stage/num_gold", SpriteNumber::ALIGN_RIGHT);

    cashPage = eng::Node::create();
    addChild(cashPage, 10);
    itemPage = eng::Node::create();
    itemPage->setVisible(false);
    addChild(itemPage, 10);
    // These pictures have to agree with the starting state, cash page shown and cashTab true,
    // because switchTab is not run during set-up. Picture 0 is the selected look and picture 1 the
    // unselected one, which follows the theme.
    cashTabButton = placeButton(this, this, "res/shop/tab_cash0.webp", menutag::TAB_CASH, {190, 1040}, 10);
    itemTabButton = placeButton(this, this, themed("res/shop/tab_item1.webp"), menutag::TAB_ITEM, {530, 1040}, 10);

    buildCashPage();
    buildItemPage(descriptionLanguage(GameManager::getInstance()->getMyLanguage()));
    scheduleUpdate();
    return true;
}

void ShopPopup::buildCashPage()
{
    for (int i = 0; i < GOLD_PACKS; ++i) {
        // Packs run down the page 160 apart: pack 0 at y 900, pack 5 at 900 - 800 = 100.
        // GOLD_PACKS tags in a row starting at GOLD_PACK_FIRST must stay free for them, or
        // callback_btn would take another button for a pack.
        Button* pack = placeButton(this, cashPage, themed("res/shop/button_gold.webp"), TAG_BTN(menutag::GOLD_PACK_FIRST + i),
                                   {360, 900 - 160.0f * float(i)}, 0);
        if (!pack) continue;
        placePicture(pack, "res/shop/gold.webp", {-240, 0}, 5);
        placePicture(pack, "res/shop/gold_x.webp", {-180, 0});
        SpriteNumber* amount = SpriteNumber::create(PACK_GOLD[i], 0, 0, 30, 38, 0, "res/shop/gold_num", "webp");
        amount->setAlign(SpriteNumber::ALIGN_LEFT);
        amount->setPosition(-150, 0);
        pack->addChild(amount);
        // The price is text held by GameManager, unlike the item prices, which are gold amounts
        // from ITEM_PRICE. It is read once, as the page is built.
        eng::Label* price = eng::Label::create(GameManager::getInstance()->getPrices(i), 40, {190, 75},
                                               eng::HAlign::Left, eng::VAlign::Center);
        price->setTextColor({255, 255, 255, 255});
        price->setPosition(190, 0);
        pack->addChild(price);
    }
}

void ShopPopup::buildItemPage(const std::string& language)
{
    auto textBox = [&](float y, const char* which) {
        eng::Sprite* box = placePicture(itemPage, themed("res/shop/text_box.webp"), {360, y}, 10);
        if (!box) return;
        const eng::Size s = box->getContentSize();
        placePicture(box, themed("res/shop/" + language + which), {s.width / 2, s.height / 2});
    };
    // Packs 0 and 1 sit below the description at y 930, packs 2 and 3 below the one at 460. The
    // order must keep step with isPlusPack and the item tables.
    const float packY[ITEM_PACKS] = {790, 630, 320, 160};
    textBox(930, "_item1.webp");
    textBox(460, "_item2.webp");
    for (int i = 0; i < ITEM_PACKS; ++i) {
        Button* pack = placeButton(this, itemPage, themed("res/shop/button_gold.webp"), TAG_BTN(menutag::ITEM_PACK_FIRST + i),
                                   {360, packY[i]}, 10);
        if (!pack) continue;
        placePicture(pack, isPlusPack(i) ? "res/shop/item0.webp" : "res/shop/item1.webp", {-250, 0}, 5);
        placePicture(pack, "res/shop/gold_x.webp", {-180, 0});
        SpriteNumber* count = SpriteNumber::create(ITEM_COUNT[i], 0, 0, 30, 38, 0, "res/shop/gold_num", "webp");
        count->setAlign(SpriteNumber::ALIGN_LEFT);
        count->setPosition(-150, 0);
        pack->addChild(count);
        if (eng::Sprite* coin = placePicture(pack, "res/shop/gold.webp", {110, 0})) coin->setScale(0.8f);
        char text[16];
        std::snprintf(text, sizeof text, "%d", ITEM_PRICE[i]);
        eng::Label* price = eng::Label::create(text, 40, {135, 75}, eng::HAlign::Left, eng::VAlign::Center);
        price->setTextColor({255, 255, 255, 255});
        price->setPosition(220, 0);
        pack->addChild(price, 10);
    }
}

void ShopPopup::onEnter()
{
    SBPopup::onEnter();
    Adapter::send(MSG_OVERLAY_ON);
}

void ShopPopup::onExit()
{
    // Mirrors onEnter: the overlay is announced after the base class has entered and withdrawn
    // before it exits, so the host gets one off for each on.
    Adapter::send(MSG_OVERLAY_OFF);
    SBPopup::onExit();
}

// Where a purchase that landed says so: over the tabs, clear of the packs.
constexpr eng::Vec2 CONFIRM_AT{360, 1125};

// Gold bought in the store arrives later through the bridge.
void ShopPopup::update(float)
{
    // The counter has to follow the balance first, so that justLanded is asked about this frame.
    gold.follow();
    if (gold.justLanded()) showConfirmation(this, CONFIRM_AT, "PURCHASE_DONE");
}

void ShopPopup::switchTab(bool cash)
{
    if (cashTabButton) cashTabButton->setButton(cash ? "res/shop/tab_cash0.webp" : themed("res/shop/tab_cash1.webp"), "");
    if (itemTabButton) itemTabButton->setButton(cash ? themed("res/shop/tab_item1.webp") : "res/shop/tab_item0.webp", "");
    cashTab = cash;
    cashPage->setVisible(cash);
    itemPage->setVisible(!cash);
}

// Needs a pack from 0 to ITEM_PACKS - 1, which the tag range in callback_btn ensures. Pack 3, for
// example, takes 2700 gold and adds 9 to item minus.
void ShopPopup::buyItemPack(int pack)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    // Exactly the price is enough: 500 gold buys pack 0 and leaves 0, while 499 brings the toast
    // and the gold page. The change below does not check the balance again, so this test has to
    // come first.
    if (info->getGold() < ITEM_PRICE[pack]) {
        Adapter::send(MSG_TOAST, StringUtil::getInstance()->getText("NOT_ENOUGH_ITEM"));
        switchTab(true);
        return;
    }
    // One change: a record with the gold taken and no items is never saved.
    info->change([pack](PlayerInfo& p) {
        p.setGold(p.getGold() - ITEM_PRICE[pack]);
        if (isPlusPack(pack)) p.setItemPlus(addSaturated(p.getItemPlus(), ITEM_COUNT[pack]));
        else p.setItemMinus(addSaturated(p.getItemMinus(), ITEM_COUNT[pack]));
    });
    showConfirmation(this, CONFIRM_AT, "PURCHASE_DONE");
}

void ShopPopup::callback_btn(Button*, TAG_BTN tag)
{
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    const int t = tag;
    // Removal may release the popup, so no member is touched after it.
    if (t == TAG_BACK) removeFromParent();
    else if (t == menutag::TAB_CASH) switchTab(true);
    else if (t == menutag::TAB_ITEM) switchTab(false);
    else if (t >= menutag::GOLD_PACK_FIRST && t < menutag::GOLD_PACK_FIRST + GOLD_PACKS)
        Adapter::send(MSG_PURCHASE, t - menutag::GOLD_PACK_FIRST);
    else if (t >= menutag::ITEM_PACK_FIRST && t < menutag::ITEM_PACK_FIRST + ITEM_PACKS)
        buyItemPack(t - menutag::ITEM_PACK_FIRST);
}
