// Nothing earned is lost and nothing is paid twice: purchases, gifts and
// rewards as whole records, a gift box that pays once, one advert at a time,
// and store reports that are credited once and only for our products.
#include "bridge/Message.h"
#include "bridge/dispatch/HostDispatch.h"
#include "menus/AttendancePopup.h"
#include "menus/MainScene.h"
#include "menus/MenuCommon.h"
#include "menus/MenusFixture.h"
#include "menus/RewardPopups.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "menus/StageButton.h"

class Economy : public MenusTest {
protected:
    MainScene* menu = nullptr;

    void SetUp() override
    {
        MenusTest::SetUp();
        player().setAttendanceDay(todayKey());   // no daily card in the way
        eng::Director::get()->reset();
        run(MainScene::createScene());
        menu = find<MainScene>();
    }
    template <class T>
    T* openFromMenu(eng::Vec2 button)
    {
        tap(button);
        frames(13);
        T* p = find<T>();
        EXPECT_NE(p, nullptr);
        return p;
    }
    int uploads() const { return int(host.withCode(MSG_SAVE_UPLOAD).size()); }
};

TEST_F(Economy, AnItemPackIsOneRecordWithTheGoldAndTheItems)
{
    player().setGold(5000);
    openFromMenu<ShopPopup>({360, 410});
    tap({530, 1040});   // the item tab
    const int64_t before = player().getSaveVersion();
    tap({360, 630});    // 9 item plus for 1000
    EXPECT_EQ(player().getGold(), 4000);
    EXPECT_EQ(player().getItemPlus(), 12);
    EXPECT_EQ(player().getSaveVersion(), before + 1);   // never a record with only the gold taken
    tap({360, 160});    // 9 item minus for 2700
    EXPECT_EQ(player().getSaveVersion(), before + 2);
    EXPECT_EQ(player().getItemMinus(), 12);
}

TEST_F(Economy, TheAttendanceGiftAndItsStepAreOneRecord)
{
    auto* card = AttendancePopup::create();
    menu->addChild(card, 100);
    frames(13);
    const int64_t before = player().getSaveVersion();
    tap({360, 390});   // OK
    frames(13);
    EXPECT_EQ(player().getGold(), 110);
    EXPECT_EQ(player().getAttendanceCount(), 0);
    EXPECT_EQ(player().getSaveVersion(), before + 1);
}

TEST_F(Economy, AGiftBoxPaysOnceAndPayingConsumesIt)
{
    const long long now = eng::Clock::now();
    player().setBonusRewardTime(now + 21600);
    player().setBonusRewardStage(14);
    player().setLevel(14);
    EXPECT_TRUE(StageButton::isBonusStage(14, now));
    const int64_t before = player().getSaveVersion();
    auto* box = BonusRewardPopup::create();
    ASSERT_NE(box, nullptr);
    menu->addChild(box, 100);
    EXPECT_EQ(player().getGold(), 200);
    EXPECT_EQ(player().getSaveVersion(), before + 1);   // the gold and the spent box together
    EXPECT_FALSE(StageButton::isBonusStage(14, now));
    // The same stage played again within the six hours: no box, no gold.
    EXPECT_EQ(BonusRewardPopup::create(), nullptr);
    EXPECT_EQ(player().getGold(), 200);
    // The spent box still counts for the six hours: no new one is scheduled sooner.
    EXPECT_EQ(player().getBonusRewardTime(), now + 21600);
}

TEST_F(Economy, AClockMovedBackDoesNotStretchTheGiftBox)
{
    const long long now = eng::Clock::now();
    player().setBonusRewardTime(now + 21600);
    player().setBonusRewardStage(14);
    EXPECT_TRUE(StageButton::isBonusStage(14, now));
    EXPECT_TRUE(StageButton::isBonusStage(14, now + 21600));
    EXPECT_FALSE(StageButton::isBonusStage(14, now + 21601));
    // Set back a day, the box would run for thirty hours: it is not offered.
    EXPECT_FALSE(StageButton::isBonusStage(14, now - 86400));
    EXPECT_FALSE(StageButton::isBonusStage(14, now - 1));
}

TEST_F(Economy, TwoTapsOnTheRewardButtonStartOneAdvert)
{
    openFromMenu<SettingPopup>({670, 1110});
    host.sent.clear();
    const eng::Vec2 reward{360, 690};
    tap(reward);
    tap(reward);   // the same frame
    frames(1);
    tap(reward);   // while the advert plays
    EXPECT_EQ(host.withCode(MSG_REWARD_REQUEST).size(), 1u);
    HostDispatch::receive(MSG_REWARD_REQUEST, "250");
    frames(20);
    EXPECT_EQ(player().getGold(), 350);
    // Once it has paid, the next press starts the next advert.
    if (RewardSuccessPopup* popup = find<RewardSuccessPopup>()) {
        tap({360, 490});
        frames(13);
        (void)popup;
    }
    tap(reward);
    EXPECT_EQ(host.withCode(MSG_REWARD_REQUEST).size(), 2u);
    // An advert the host never answers for stops blocking after a while.
    seconds(PlayerInfo::ADVERT_TIMEOUT + 1);
    tap(reward);
    EXPECT_EQ(host.withCode(MSG_REWARD_REQUEST).size(), 3u);
}

TEST_F(Economy, StoreReportsAreCreditedOnceAndOnlyForOurProducts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, std::string>> reports;   // seconds before it, text
        int gold;
    };
    const std::vector<Case> cases = {
        {"one pack", {{0, "tessarinth_gold_5000"}}, 100 + 1250},
        {"unknown product", {{0, "tessarinth_gold_999"}}, 100},
        {"empty product", {{0, ""}}, 100},
        {"replayed at once", {{0, "tessarinth_gold_2000"}, {0, "tessarinth_gold_2000"}}, 600},
        {"replayed a frame later", {{0, "tessarinth_gold_2000"}, {1.0 / 60, "tessarinth_gold_2000"}}, 600},
        {"bought again later", {{0, "tessarinth_gold_2000"}, {1.5, "tessarinth_gold_2000"}}, 1100},
        {"two packs at once", {{0, "tessarinth_gold_2000"}, {0, "tessarinth_gold_5000"}}, 1850},
        {"same order token", {{0, "tessarinth_gold_2000|GPA.1"}, {30, "tessarinth_gold_2000|GPA.1"}}, 600},
        {"two order tokens", {{0, "tessarinth_gold_2000|GPA.1"}, {0, "tessarinth_gold_2000|GPA.2"}}, 1100},
        {"token of an unknown product", {{0, "free_gold|GPA.3"}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerInfo::removeInstance();
        HostDispatch::forgetPurchases();
        for (const auto& [wait, text] : c.reports) {
            seconds(wait);
            HostDispatch::receive(MSG_PURCHASE, text.c_str());
        }
        EXPECT_EQ(player().getGold(), c.gold);
    }
}
