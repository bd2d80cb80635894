// The shop, settings, slide menu and reward popups through touches.
#include "bridge/Message.h"
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "menus/MainScene.h"
#include "menus/MenusFixture.h"
#include "menus/RewardPopups.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "menus/SlidePopup.h"
#include "platform/desktop/host/DesktopHost.h"
#include "services/StringUtil.h"

#include <memory>

// Drives the menu's popups by touch on the 720x1280 canvas and checks the result in the player's
// data, the messages sent to the host and the nodes left in the scene. Each test starts on a fresh
// main menu, opens a popup by tapping its menu button, acts on it, then lets frames pass before
// looking again, because closing, sliding and several updates take time. Player data is a
// singleton that outlives a scene, so tests that need a clean player or a reload remove the
// instance first.
class MenuPopupsTest : public MenusTest {
protected:
    MainScene* menu = nullptr;

    void SetUp() override
    {
        MenusTest::SetUp();
        player().setAttendanceDay(todayKey());   // no daily card in the way
        menu = enterMenu();
    }
    // Callers that go on using `menu` must store the result again, since the director is reset and
    // a new scene run. The last step drops sounds already recorded, so later checks hear only
    // their own taps.
    MainScene* enterMenu()
    {
        eng::Director::get()->reset();
        run(MainScene::createScene());
        effects();
        return find<MainScene>();
    }
    // Opens the popup behind a menu button and waits until its frame is open.
    template <class T>
    T* openFromMenu(eng::Vec2 button)
    {
        tap(button);
        frames(13);
        T* p = find<T>();
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing popup is
        // recorded as a failure and the null still goes back to the caller.
        EXPECT_NE(p, nullptr);
        effects();
        return p;
    }
    // Gives an empty string when the button's normal node is no sprite or has no texture, so a
    // comparison with a file name fails instead of crashing.
    std::string buttonPicture(Button* b)
    {
        auto* s = dynamic_cast<eng::Sprite*>(b->getNormal());
        return s && s->getTexture() ? s->getTexture()->name() : "";
    }
};

TEST_F(MenuPopupsTest, GoldPacksAreCreditedOnlyWhenTheStoreCompletes)
{
    struct Case { const char* store; int pack; int gold; };
    // A new player holds 100 gold, so pack 0 ending at 600 is worth 500 and pack 5 ending at 35100
    // is worth 35000. A failed or cancelled purchase leaves the 100 untouched.
    const Case cases[] = {{"ok", 0, 600}, {"ok", 5, 35100}, {"fail", 2, 100}, {"cancel", 4, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + std::to_string(c.pack));
        PlayerInfo::removeInstance();
        player().setAttendanceDay(todayKey());
        DesktopHostOptions o;
        // A separate directory for each case, such as "ok0/" and "fail2/", keeps one case's host
        // data out of the next.
        o.dataDir = dataDir + c.store + std::to_string(c.pack) + "/";
        o.languageTag = "en-US";
        o.openPages = false;
        o.store = c.store;
        enterMenu();
        auto desk = std::make_unique<DesktopHost>(o);
        desk->start();
        frames(1);   // the price list arrives
        ShopPopup* shop = openFromMenu<ShopPopup>({360, 410});
        // Packs are 160 points apart going down from 900: pack 2 is at 580 and pack 5 at 100.
        tap({360, 900 - 160.0f * float(c.pack)});
        EXPECT_EQ(player().getGold(), 100);   // the store answers later
        seconds(DesktopHost::STORE_DELAY);
        EXPECT_EQ(player().getGold(), c.gold);
        frames(1);
        // The open shop shows it: rising from the next frame, all of it within a second.
        if (c.gold != 100) EXPECT_GT(shop->getShownGold(), 100);
        seconds(1);
        EXPECT_EQ(shop->getShownGold(), c.gold);
        // Closing the shop before the answer still credits a completed purchase.
        if (c.gold != 100) {
            // Buys pack 0 this time, so a further 500 is due although the shop is gone when the
            // answer comes: 600 becomes 1100.
            tap({360, 900});
            back();
            frames(1);
            EXPECT_EQ(find<ShopPopup>(), nullptr);
            seconds(DesktopHost::STORE_DELAY);
            EXPECT_EQ(player().getGold(), c.gold + 500);
        }
        desk.reset();
        // The next case enters its menu before it makes its own desktop host, so the fixture's
        // recording host has to be back in place by then.
        Adapter::setHost(&host);
    }
}

TEST_F(MenuPopupsTest, ItemPacksAreBoughtWithGoldOrRefusedWithANotice)
{
    StringUtil::getInstance()->loadTxt("en");
    struct Case { int gold; int tag; int goldAfter, plus, minus; bool refused; };
    // A player starts with 3 of each item. Tag 17 costs 500 for 3 plus, and tag 18 costs 1000 for
    // 9 plus, so 999 is refused by a single coin. Tag 20 takes 2700 for 9 minus.
    const Case cases[] = {
        {500, 17, 0, 6, 3, false},     // exactly enough
        {999, 18, 999, 3, 3, true},
        {5000, 18, 4000, 12, 3, false},
        {1199, 19, 1199, 3, 3, true},
        {2700, 20, 0, 3, 12, false},
    };
    const float y[4] = {790, 630, 320, 160};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        PlayerInfo::removeInstance();
        player().setAttendanceDay(todayKey());
        player().setGold(c.gold);
        enterMenu();
        ShopPopup* shop = openFromMenu<ShopPopup>({360, 410});
        EXPECT_TRUE(shop->isCashTab());
        tap({530, 1040});
        EXPECT_FALSE(shop->isCashTab());
        EXPECT_FALSE(shop->getCashPage()->isVisible());
        // Cleared just before the purchase, so any toast found below comes from this tap.
        host.sent.clear();
        // Tags start at 17, so tag 19 reads y[2] and taps at 320.
        tap({360, y[c.tag - 17]});
        EXPECT_EQ(player().getGold(), c.goldAfter);
        EXPECT_EQ(player().getItemPlus(), c.plus);
        EXPECT_EQ(player().getItemMinus(), c.minus);
        EXPECT_EQ(shop->isCashTab(), c.refused);   // a refusal shows the gold packs
        const std::vector<std::string> toasts = host.withCode(MSG_TOAST);
        if (c.refused)
            EXPECT_EQ(toasts, std::vector<std::string>{"54(" + std::string(StringUtil::getInstance()->getText("NOT_ENOUGH_ITEM")) + ")"});
        else
            EXPECT_TRUE(toasts.empty());
    }
    // The shop tells the host it covers the game, and that it left.
    host.sent.clear();
    // The last case's shop is still open here, and closing it must report exactly once.
    back();
    frames(1);
    EXPECT_EQ(host.withCode(MSG_OVERLAY_OFF).size(), 1u);
}

TEST_F(MenuPopupsTest, PricesAndDescriptionsFollowTheHostAndLanguage)
{
    // The two Chinese codes are mapped to other names, while an unknown code or a null falls back
    // to English.
    EXPECT_EQ(ShopPopup::descriptionLanguage("ko"), "ko");
    EXPECT_EQ(ShopPopup::descriptionLanguage("zht"), "zh_hant");
    EXPECT_EQ(ShopPopup::descriptionLanguage("zhs"), "zh_hans");
    EXPECT_EQ(ShopPopup::descriptionLanguage("en"), "en");
    EXPECT_EQ(ShopPopup::descriptionLanguage("xx"), "en");
    EXPECT_EQ(ShopPopup::descriptionLanguage(nullptr), "en");

    ShopPopup* shop = openFromMenu<ShopPopup>({360, 410});
    int buys = 0;
    walk([&](eng::Node* n) {
        if (auto* l = dynamic_cast<eng::Label*>(n)) buys += l->getString() == "BUY";
    });
    EXPECT_EQ(buys, 6);   // no prices reported yet
    // Pack 3 sits at 900 - 480 = 420, and the purchase message carries that same pack number.
    tap({360, 900 - 160 * 3});
    EXPECT_EQ(host.withCode(MSG_PURCHASE), std::vector<std::string>{"36(3)"});
    EXPECT_EQ(eng::Files::get()->missing(), std::vector<std::string>{});
    (void)shop;
}

TEST_F(MenuPopupsTest, SettingsTakeEffectAtOnceAndSurviveARestart)
{
    SettingPopup* settings = openFromMenu<SettingPopup>({670, 1110});
    EXPECT_FLOAT_EQ(settings->getCheckMark()->getPositionX(), 360);   // automatic
    // This pointer is kept through all the toggles below, so the popup has to change the tag and
    // picture of this button in place rather than build a new one.
    Button* sound = settings->getSoundButton();
    EXPECT_EQ(buttonPicture(sound), "res/option/sound_on.webp");

    tap({360, 810});   // sound off: the click itself is silent
    EXPECT_FALSE(player().isSoundOn());
    EXPECT_EQ(sound->getTag(), 36);
    EXPECT_EQ(buttonPicture(sound), "res/option/sound_off.webp");
    EXPECT_TRUE(effects().empty());

    tap({495, 930});   // night, while the popup is still open
    EXPECT_FLOAT_EQ(settings->getCheckMark()->getPositionX(), 495);
    // The menu takes up the new colour on its next frame, not within the tap.
    frames(1);
    EXPECT_EQ(menu->getAppliedColor(), 2);

    tap({360, 810});   // and on again: heard
    EXPECT_EQ(effects(), std::vector<int>{SOUND_BUTTON});
    EXPECT_TRUE(player().isSoundOn());
    EXPECT_EQ(sound->getTag(), 35);
    // Leaves sound off and the theme at night, both different from a new player's values, so a
    // restart that lost the save would show.
    tap({360, 810});
    EXPECT_FALSE(player().isSoundOn());

    // The buttons that ask the host.
    host.sent.clear();
    tap({360, 450});
    tap({360, 570});
    tap({360, 690});
    EXPECT_EQ(host.sent, (std::vector<std::string>{"24(com.plovtek.tessarinth)", "47",
                                                   "26(" + std::string(player().getUUID()) + ")"}));
    EXPECT_EQ(find<Button>() != nullptr, true);

    // A restart: both settings come back from the save file.
    PlayerInfo::removeInstance();
    player().load();
    EXPECT_FALSE(player().isSoundOn());
    EXPECT_EQ(player().getBGColorType(), 2);
    menu = enterMenu();
    EXPECT_EQ(menu->getAppliedColor(), 2);
    settings = openFromMenu<SettingPopup>({670, 1110});
    EXPECT_FLOAT_EQ(settings->getCheckMark()->getPositionX(), 495);
    EXPECT_EQ(buttonPicture(settings->getSoundButton()), "res/option/sound_off.webp");
    // Back to automatic, type 0, to prove that returning to the starting value is saved as well.
    tap({360, 930});
    tap({660, 1090});   // close
    frames(13);
    EXPECT_EQ(find<SettingPopup>(), nullptr);
    PlayerInfo::removeInstance();
    player().load();
    EXPECT_EQ(player().getBGColorType(), 0);
}

TEST_F(MenuPopupsTest, ThePrivacyButtonShowsOnlyWhereConsentRulesApply)
{
    for (bool consent : {false, true}) {
        // Set before the menu and the popup are built; the button is absent from the tree without
        // consent, not merely hidden.
        host.consentOn = consent;
        enterMenu();
        openFromMenu<SettingPopup>({670, 1110});
        Button* privacy = nullptr;
        walk([&](eng::Node* n) {
            if (n->getTag() == 44) privacy = dynamic_cast<Button*>(n);
        });
        EXPECT_EQ(privacy != nullptr, consent);
        if (privacy) EXPECT_EQ(privacy->getPosition(), eng::Vec2(360, 330));
    }
}

TEST_F(MenuPopupsTest, AGrantedRewardOpensOneRewardPopupAndPaysOnce)
{
    openFromMenu<SettingPopup>({670, 1110});
    // The amount arrives as text and is paid when the popup opens: 100 + 250 = 350. The pending
    // reward returns to 0, so later frames find nothing more to pay, and OK only closes the popup.
    HostDispatch::receive(MSG_REWARD_REQUEST, "250");
    frames(1);
    RewardSuccessPopup* reward = find<RewardSuccessPopup>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getAmount(), 250);
    EXPECT_EQ(player().getGold(), 350);
    EXPECT_EQ(player().getReward(), 0);
    frames(30);
    EXPECT_EQ(count<RewardSuccessPopup>(), 1);
    tap({360, 490});   // OK
    frames(13);
    EXPECT_EQ(find<RewardSuccessPopup>(), nullptr);
    EXPECT_NE(find<SettingPopup>(), nullptr);
    EXPECT_EQ(player().getGold(), 350);
}

TEST_F(MenuPopupsTest, TheGiftBoxPaysWhenItOpensAndAnyTapOpensItFirst)
{
    // The stage 12 box is worth 100, taking the player from 100 to 200. The final check shows that
    // neither opening the box nor OK pays again.
    player().setBonusRewardStage(12);   // the box of stage 12 was won
    auto* box = BonusRewardPopup::create();
    ASSERT_NE(box, nullptr);
    menu->addChild(box, 100);
    EXPECT_EQ(player().getGold(), 200);   // paid before the box is tapped
    frames(13);
    back();   // even the back key opens it first
    EXPECT_FALSE(box->isBoxClosed());
    EXPECT_NE(find<BonusRewardPopup>(), nullptr);
    frames(60);
    tap({360, 490});   // OK
    frames(13);
    EXPECT_EQ(find<BonusRewardPopup>(), nullptr);
    EXPECT_EQ(player().getGold(), 200);
}

TEST_F(MenuPopupsTest, TheSlideMenuSlidesAndGoesThroughTheSignInGate)
{
    SlidePopup* slide = openFromMenu<SlidePopup>({650, 50});
    // The layer rests one panel width, 510, left of the window. The panel then covers x 210 to
    // 720, which puts the taps at 465 on its centre line and those at 100 on the dimmed strip.
    EXPECT_FLOAT_EQ(slide->getDimLayer()->getPositionX(), -510);
    EXPECT_FALSE(slide->isMoving());

    host.sent.clear();
    // Signed out, a tap sends message 13 with the wanted action's number inside, so achievements
    // give "13(18)". Once signed in, the same tap sends a plain "18", and the lowest button sends
    // 14 instead of asking to sign in.
    tap({465, 820});   // achievements, signed out: sign in first
    tap({465, 655});
    tap({465, 160});
    EXPECT_EQ(host.sent, (std::vector<std::string>{"13(18)", "13(19)", "13(13," + RecordingHost::hex(player().getMultiInfo(), 16) + ")"}));
    tap({465, 400});   // the panel itself does nothing
    EXPECT_NE(find<SlidePopup>(), nullptr);

    HostDispatch::receive(MSG_SIGN_IN);
    // The sign-in shows on the buttons after a frame, so the taps wait for it.
    frames(1);
    EXPECT_TRUE(slide->isShowingSignOut());
    host.sent.clear();
    tap({465, 820});
    tap({465, 160});
    EXPECT_EQ(host.sent, (std::vector<std::string>{"18", "14"}));

    // A swipe of 150 points to the right does nothing; one of 250 slides out.
    down({300, 600});
    move({450, 600});
    up({450, 600});
    EXPECT_FALSE(slide->isMoving());
    down({300, 600});
    move({550, 600});
    // The slide starts during the move itself, before the finger lifts.
    EXPECT_TRUE(slide->isMoving());
    up({550, 600});
    tap({100, 600});   // a second close during the slide is ignored
    // Still present after 11 frames and gone after 13, so the popup is removed at the end of its
    // slide and not when the swipe is recognised.
    frames(11);
    EXPECT_NE(find<SlidePopup>(), nullptr);
    frames(2);
    EXPECT_EQ(find<SlidePopup>(), nullptr);

    // A tap on the dimmed strip closes it too.
    slide = openFromMenu<SlidePopup>({650, 50});
    tap({100, 600});
    frames(13);
    EXPECT_EQ(find<SlidePopup>(), nullptr);
}
