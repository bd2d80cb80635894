// How the menus look where a player reads them: the stage picker's top row
// whole at rest, tiles tinted by state, a locked tile's shake; the bottom
// bar's words in every language, and its pictures solid under the glyphs.
#include "engine/Label.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include "consent/AgreeLayer.h"
#include "consent/GDPRPopup.h"
#include "consent/GDPRScene.h"
#include "menus/AttendancePopup.h"
#include "menus/MainScene.h"
#include "menus/MenuDump.h"
#include "menus/MenusFixture.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "menus/StageSelectScene.h"
#include "services/StringUtil.h"
#include "ui/PopupLooks.h"

namespace {

const char* const LANGUAGES[] = {"ko", "ja", "de", "es", "fr", "hi", "in", "it", "pt", "ru", "th", "tr", "vi", "zhs", "zht", "en"};

class MenuLooks : public MenusTest {
protected:
    StageSelectScene* openSelect(int clearLevel)
    {
        player().setClearLevel(clearLevel);
        GameManager::getInstance()->setGameMode(MODE_STAGE);
        run(StageSelectScene::createScene());
        effects();
        return find<StageSelectScene>();
    }
};

TEST_F(MenuLooks, TheTopRowShowsWholeAtRest)
{
    for (int clear : {0, 9, 472, 480}) {
        SCOPED_TRACE(clear);
        PlayerInfo::removeInstance();
        eng::Director::get()->reset();
        openSelect(clear);
        const Json::Value d = dumpMenus()["stageSelect"];
        const float clip = d["clipHeight"].asFloat();
        // No tile is cut by the window's top edge: each is wholly in or wholly out.
        int whole = 0;
        for (const Json::Value& row : d["tiles"])
            for (const Json::Value& tile : row) {
                // The tile picture's ink: 10 points of margin above, 6 below its shadow.
                const float bottom = tile["bottom"].asFloat() + 6, top = tile["top"].asFloat() - 10;
                EXPECT_FALSE(bottom < clip && top > clip) << "stage " << tile["stage"].asInt();
                whole += top <= clip && tile["visible"].asBool();
            }
        EXPECT_GE(whole, 24);
        // ...and the window still ends below the top bar's buttons.
        EXPECT_LT(clip, 1110 - 40);
    }
}

TEST_F(MenuLooks, TilesAreTintedByState)
{
    player().setBonusRewardStage(20);
    player().setBonusRewardTime(eng::Clock::now() + 3600);
    openSelect(9);
    const Json::Value tiles = dumpMenus()["stageSelect"]["tiles"];
    // Row 0 holds stages 9..12, row 2 stages 17..20.
    EXPECT_EQ(tiles[0][0]["tint"].asString(), "cleared");
    EXPECT_EQ(tiles[0][1]["tint"].asString(), "next");
    EXPECT_EQ(tiles[0][2]["tint"].asString(), "locked");
    EXPECT_EQ(tiles[2][3]["stage"].asInt(), 20);
    EXPECT_EQ(tiles[2][3]["tint"].asString(), "gift");
    // The tints differ where a player sees them.
    StageSelectScene* s = find<StageSelectScene>();
    const eng::Color3B locked = s->getTile(2, 0)->tintColour(), gift = s->getTile(3, 2)->tintColour(),
                       next = s->getTile(1, 0)->tintColour();
    EXPECT_FALSE(locked == next);
    EXPECT_FALSE(gift == next);
    EXPECT_FALSE(gift == locked);
}

TEST_F(MenuLooks, ALockedTileShakesAndComesBackToItsPlace)
{
    StageSelectScene* s = openSelect(9);
    StageButton* locked = s->getTile(2, 0);
    const eng::Vec2 home = locked->getPosition();
    const eng::Vec2 at{110 + 170.0f * 2, 945};
    tap(at);
    EXPECT_EQ(effects(), std::vector<int>{SOUND_RETURN});
    EXPECT_TRUE(dumpMenus()["stageSelect"]["tiles"][0][2]["shaking"].asBool());
    frames(5);
    EXPECT_NE(locked->getPositionX(), home.x);
    frames(3);
    tap(at);   // a second tap mid-swing starts again from home
    frames(int(StageButton::SHAKE_TIME * 60) + 2);
    EXPECT_FALSE(locked->isShaking());
    EXPECT_EQ(locked->getPosition(), home);
    EXPECT_FALSE(eng::Director::get()->hasPendingScene());
    EXPECT_EQ(player().getLevel(), 1);
}

TEST_F(MenuLooks, TheBottomBarHasWordsInEveryLanguage)
{
    for (const char* lang : LANGUAGES) {
        SCOPED_TRACE(lang);
        StringUtil::getInstance()->loadTxt(lang);
        eng::Director::get()->reset();
        run(MainScene::createScene());
        int labelled = 0;
        const Json::Value buttons = dumpMenus()["buttons"];
        for (const Json::Value& b : buttons) {
            if (b["y"].asFloat() > 100) continue;   // the bottom bar only
            ASSERT_TRUE(b.isMember("label")) << "tag " << b["tag"].asInt();
            const std::string word = b["label"].asString();
            EXPECT_FALSE(word.empty());
            EXPECT_EQ(word.find("Text Load Fail"), std::string::npos);
            ++labelled;
        }
        EXPECT_EQ(labelled, 4);
        walk([](eng::Node* n) {
            auto* l = dynamic_cast<eng::Label*>(n);
            if (!l || l->getName() != "label") return;
            EXPECT_LE(l->getTextSize().width, l->getContentSize().width) << l->getString();
            EXPECT_EQ(l->missingGlyphs(), 0) << l->getString();
        });
    }
}

TEST_F(MenuLooks, TheBottomBarsWordsFollowTheTheme)
{
    player().setBGColor(1);
    run(MainScene::createScene());
    eng::Label* word = nullptr;
    walk([&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getName() == "label") word = l;
    });
    ASSERT_NE(word, nullptr);
    EXPECT_LT(word->getTextColor().r, 128);
    player().setBGColor(2);
    frames(1);
    EXPECT_GT(word->getTextColor().r, 128);
}

// A glyph that cuts holes must cut them in the glyph only: the button under
// it stays opaque, so the day background never shows through the icon.
TEST_F(MenuLooks, BottomBarPicturesAreSolidUnderTheirGlyphs)
{
    for (const char* file : {"res/mainmenu/down_more.webp", "res/mainmenu/down_share.webp",
                             "res/mainmenu/down_face.webp", "res/etc/youtube_720x1280.webp",
                             "res/mainmenu/down_goole.webp"}) {
        SCOPED_TRACE(file);
        eng::Texture* t = eng::Texture::load(file);
        ASSERT_NE(t, nullptr);
        SDL_Surface* px = t->surface();
        const int w = px->w, h = px->h;
        // The middle of the button's face, where the glyph sits (RGBA, alpha last).
        int clear = 0;
        for (int y = h / 2 - 22; y < h / 2 + 22; ++y)
            for (int x = w / 2 - 30; x < w / 2 + 30; ++x)
                clear += static_cast<const uint8_t*>(px->pixels)[y * px->pitch + x * 4 + 3] < 250;
        EXPECT_EQ(clear, 0);
    }
}

} // namespace

namespace {
// Gold that lands rolls up to its amount and says so; gold spent shows at once.
TEST_F(MenuLooks, GoldRollsUpAndALandingPurchaseIsConfirmed)
{
    StringUtil::getInstance()->loadTxt("en");
    player().setGold(1000);
    run(MainScene::createScene());
    MainScene* menu = find<MainScene>();
    ASSERT_NE(menu, nullptr);
    player().setGold(1600);
    std::vector<int> seen;
    for (int i = 0; i < 60 && menu->getShownGold() != 1600; ++i) {
        frames(1);
        seen.push_back(menu->getShownGold());
    }
    EXPECT_EQ(menu->getShownGold(), 1600);
    EXPECT_GT(seen.size(), 10u);   // it rolled, over a good part of a second
    EXPECT_LT(seen.size(), 45u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    player().setGold(100);
    frames(1);
    EXPECT_EQ(menu->getShownGold(), 100);

    // An item pack bought in the shop: the chime and the word, in the dump.
    player().setGold(600);
    frames(60);
    ShopPopup* shop = ShopPopup::create();
    menu->addChild(shop, POPUP_Z);
    shop->switchTab(false);
    frames(1);
    effects();
    const int before = dumpMenus()["confirmation"]["shown"].asInt();
    tap({360, 790});   // three item plus for 500
    EXPECT_EQ(player().getItemPlus(), 3 + 3);
    const std::vector<int> sounds = effects();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), int(SOUND_ITEM)), sounds.end());
    frames(1);
    Json::Value c = dumpMenus()["confirmation"];
    EXPECT_EQ(c["shown"].asInt(), before + 1);
    EXPECT_EQ(c["last"].asString(), "Purchased!");
    EXPECT_TRUE(c["showing"].asBool());
    frames(90);
    EXPECT_FALSE(dumpMenus()["confirmation"].isMember("showing"));   // it went by itself

    // Gold bought in the store landing while the shop is open is confirmed too.
    player().setGold(player().getGold() + 500);
    frames(1);
    EXPECT_EQ(dumpMenus()["confirmation"]["shown"].asInt(), before + 2);
}

// Every picture drawn under `n` (sprites and nine-slices), by file name.
std::vector<std::string> picturesUnder(eng::Node* n)
{
    std::vector<std::string> out;
    std::function<void(eng::Node*)> visit = [&](eng::Node* m) {
        if (!m->isVisible()) return;
        eng::Texture* t = nullptr;
        if (auto* s = dynamic_cast<eng::Sprite*>(m)) t = s->getTexture();
        else if (auto* s = dynamic_cast<eng::NineSlice*>(m)) t = s->getTexture();
        if (t) out.push_back(t->name());
        for (eng::Node* c : m->getChildren()) visit(c);
    };
    visit(n);
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The daily card, the shop and the consent withdrawal draw their own boards,
// not the framed panel; at night they take their night pictures too, words
// included (in the player's language), and say so in the dump.
TEST_F(MenuLooks, CardAndBoardPopupsFollowTheNightTheme)
{
    struct Look { const char* day; const char* night; };
    const Look card[] = {{"res/everyday/everyday.webp", "res/everyday/everyday_night.webp"}};
    const Look cash[] = {{"res/shop/shop_board.webp", "res/shop/shop_board_night.webp"},
                         {"res/shop/button_gold.webp", "res/shop/button_gold_night.webp"},
                         {"res/shop/tab_item1.webp", "res/shop/tab_item1_night.webp"}};
    const Look items[] = {{"res/shop/button_gold.webp", "res/shop/button_gold_night.webp"},
                          {"res/shop/tab_cash1.webp", "res/shop/tab_cash1_night.webp"},
                          {"res/shop/text_box.webp", "res/shop/text_box_night.webp"},
                          {"res/shop/en_item2.webp", "res/shop/en_item2_night.webp"}};
    const Look gdpr[] = {{"res/gdpr/board.webp", "res/gdpr/board_night.webp"},
                         {"res/gdpr/title_gdpr.webp", "res/gdpr/title_gdpr_night.webp"},
                         {"res/gdpr/content_gdpr.webp", "res/gdpr/content_gdpr_night.webp"},
                         {"res/gdpr/learnmore.webp", "res/gdpr/learnmore_night.webp"}};
    const Look agree[] = {{"res/agree/Board.png", "res/agree/Board_night.png"},
                          {"res/agree/InBoard.png", "res/agree/InBoard_night.png"},
                          {"res/agree/CheckButton_Service.png", "res/agree/CheckButton_Service_night.png"},
                          {"res/agree/CheckButton_Privacy.png", "res/agree/CheckButton_Privacy_night.png"},
                          {"res/agree/LinkButton.png", "res/agree/LinkButton_night.png"}};
    for (int bg : {1, 2}) {
        SCOPED_TRACE(bg);
        const bool night = bg == 2;
        player().setBGColor(bg);
        player().setAttendanceDay(todayKey());   // no daily card of the menu's own
        run(MainScene::createScene());
        eng::Node* scene = eng::Director::get()->getRunningScene();
        AttendancePopup* a = AttendancePopup::create();
        ShopPopup* s = ShopPopup::create();
        GDPRPopup* g = GDPRPopup::create();
        for (SBPopup* p : std::initializer_list<SBPopup*>{a, s, g}) scene->addChild(p, POPUP_Z);
        frames(1);
        const Json::Value looks = popupLooks();
        int themed = 0;
        for (const Json::Value& l : looks) {
            const std::string c = l["class"].asString();
            if (c == "AttendancePopup" || c == "ShopPopup" || c == "GDPRPopup") {
                EXPECT_EQ(l["theme"].asString(), night ? "night" : "day") << c;
                ++themed;
            }
        }
        EXPECT_EQ(themed, 3);
        auto check = [&](eng::Node* p, const auto& pictures) {
            const std::vector<std::string> drawn = picturesUnder(p);
            for (const Look& l : pictures) {
                EXPECT_EQ(has(drawn, l.night), night) << l.night;
                EXPECT_EQ(has(drawn, l.day), !night) << l.day;
            }
        };
        check(a, card);
        check(s, cash);
        s->switchTab(false);   // the unselected tab's picture follows the theme as it switches
        check(s, items);
        check(g, gdpr);
        // The withdrawal notice's words too.
        tap({0.74f * 720, 0.34f * 1280});
        ASSERT_TRUE(g->isNoticeShown());
        EXPECT_EQ(has(picturesUnder(g), "res/gdpr/content_notice_night.webp"), night);
        for (SBPopup* p : std::initializer_list<SBPopup*>{a, s, g}) p->removeFromParent();
        frames(1);

        // The consent scene of a first launch uses the same board and words,
        // and the agreement screen of a Korean first launch has its own.
        run(GDPRScene::createScene());
        check(eng::Director::get()->getRunningScene(), gdpr);
        eng::Settings::get()->flush();   // its decision goes to this test's data directory, not after it
        run(AgreeLayer::scene());
        check(eng::Director::get()->getRunningScene(), agree);
        run(MainScene::createScene());

        // The settings panel's own words (the version) in the panel's ink.
        eng::RefPtr<SettingPopup> settings(SettingPopup::create());
        settings->drawUI();
        eng::Label* version = nullptr;
        std::function<void(eng::Node*)> visit = [&](eng::Node* n) {
            if (auto* l = dynamic_cast<eng::Label*>(n); l && l->getName() == "version") version = l;
            for (eng::Node* c : n->getChildren()) visit(c);
        };
        visit(settings.get());
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->getTextColor().r > 128, night);
    }
}
} // namespace
