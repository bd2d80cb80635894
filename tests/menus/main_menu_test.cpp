// The hub through touches: the daily card across days and a clock moved
// back, the link buttons, the alternating social button and the modes.
#include "menus/AttendancePopup.h"
#include "menus/MainScene.h"
#include "menus/MenusFixture.h"
#include "menus/MenuCommon.h"
#include "menus/SettingPopup.h"
#include "menus/ShopPopup.h"
#include "menus/SlidePopup.h"
#include "menus/StageSelectScene.h"
#include "services/ChoicePopup.h"
#include "ui/SceneRegistry.h"

#include <ctime>

namespace {
const eng::Vec2 OK_BUTTON{360, 390};

std::tm localDate(int year, int month, int day)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    std::mktime(&t);
    return t;
}
} // namespace

class MainMenuTest : public MenusTest {
protected:
    MainScene* enter()
    {
        eng::Director::get()->reset();
        run(MainScene::createScene());
        effects();
        return find<MainScene>();
    }
    // The buttons with `tag` in the running scene.
    static int buttonsTagged(int tag)
    {
        int n = 0;
        walk([&](eng::Node* node) { n += dynamic_cast<Button*>(node) && node->getTag() == tag; });
        return n;
    }
    // Noon on the n-th day after the fixture's start.
    static void goToDay(int n) { eng::Clock::fix(1767268800 + int64_t(n) * 86400); }
    static int stamps()
    {
        AttendancePopup* card = find<AttendancePopup>();
        if (!card) return 0;
        int n = 0;
        for (eng::Node* child : card->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child))
                n += s->getTexture() && s->getTexture()->name() == "res/everyday/gotit.webp";
        return n;
    }
};

TEST_F(MainMenuTest, DayKeysOrderAcrossAYearChange)
{
    EXPECT_EQ(dayKey(localDate(2024, 2, 1)), 124031);
    EXPECT_EQ(dayKey(localDate(2024, 12, 31)), 124365);
    EXPECT_EQ(dayKey(localDate(2025, 1, 1)), 125000);
    EXPECT_LT(dayKey(localDate(2024, 12, 31)), dayKey(localDate(2025, 1, 1)));
}

TEST_F(MainMenuTest, TheDailyCardPaysOncePerDayAcrossTheCycle)
{
    struct Visit {
        int day;          // days after the first
        bool card;        // the card opens
        int stampsShown;
        int gold, plus, minus;   // after the card has gone
        bool byBackKey = false;
    };
    // A new save: 100 gold, 3 and 3 items, count -1.
    const Visit visits[] = {
        {0, true, 1, 110, 3, 3},
        {0, false, 0, 110, 3, 3},          // the same day again
        {1, true, 2, 140, 3, 3, true},     // the back key pays like OK
        {2, true, 3, 140, 4, 3},
        {1, false, 0, 140, 4, 3},          // the clock moved back: nothing, even later that day
        {4, true, 4, 240, 4, 3},           // a missed day does not reset the cycle
        {5, true, 5, 440, 4, 3},
        {6, true, 6, 440, 4, 4},
        {9, true, 7, 940, 4, 4},           // the seventh step
        {10, true, 1, 950, 4, 4},          // and round again
        {3, false, 0, 950, 4, 4},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE("day " + std::to_string(v.day));
        goToDay(v.day);
        enter();
        frames(1);
        EXPECT_EQ(find<AttendancePopup>() != nullptr, v.card);
        EXPECT_EQ(stamps(), v.stampsShown);
        if (v.card) {
            seconds(1);   // today's stamp lands
            if (v.byBackKey) back();
            else tap(OK_BUTTON);
            frames(1);
            EXPECT_EQ(find<AttendancePopup>(), nullptr);
            EXPECT_EQ(effects(), std::vector<int>{SOUND_BUTTON});
        }
        EXPECT_EQ(player().getGold(), v.gold);
        EXPECT_EQ(player().getItemPlus(), v.plus);
        EXPECT_EQ(player().getItemMinus(), v.minus);
        // What was paid is on disk: a restart does not reopen or repay the day.
        PlayerInfo::removeInstance();
        player().load();
        EXPECT_EQ(player().getGold(), v.gold);
    }
}

TEST_F(MainMenuTest, TheDayIsSpentWhenTheCardOpens)
{
    enter();
    ASSERT_NE(find<AttendancePopup>(), nullptr);
    // The process ends while the card shows: the day is used, its gift not paid.
    eng::Director::get()->reset();
    PlayerInfo::removeInstance();
    player().load();
    EXPECT_EQ(player().getAttendanceDay(), todayKey());
    EXPECT_EQ(player().getAttendanceCount(), -1);
    EXPECT_EQ(player().getGold(), 100);

    // A scene replaced under the card (a match starting) is the card leaving: it pays.
    goToDay(1);
    enter();
    ASSERT_NE(find<AttendancePopup>(), nullptr);
    eng::Director::get()->replaceScene(eng::Scene::create());
    frames(1);
    EXPECT_EQ(player().getGold(), 110);
    EXPECT_EQ(player().getAttendanceCount(), 0);
}

TEST_F(MainMenuTest, ButtonsSendTheirMessagesAndOpenTheirScreens)
{
    player().setAttendanceDay(todayKey());   // no card today
    struct Case { eng::Vec2 at; std::string sent; const char* opens; };
    const Case cases[] = {
        {{263, 50}, "27", nullptr},                 // share
        {{456, 50}, "25", nullptr},                 // Facebook on the first menu
        {{70, 50}, "22", nullptr},                  // more games: the host's page while ours is not ready
        {{360, 410}, "50", typeid(ShopPopup).name()},
        {{360, 1110}, "50", typeid(ShopPopup).name()},   // the gold bar
        {{670, 1110}, "", typeid(SettingPopup).name()},
        {{650, 50}, "", typeid(SlidePopup).name()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        GameManager::getInstance()->setFacebookBtn(true);
        enter();
        host.sent.clear();
        tap(c.at);
        frames(1);
        EXPECT_EQ(effects(), std::vector<int>{SOUND_BUTTON});
        const std::vector<std::string> sent = host.sent;
        EXPECT_EQ(sent.empty() ? std::string() : sent.front(), c.sent);
        const std::vector<std::string> open = openPopups();
        if (c.opens) EXPECT_EQ(open, std::vector<std::string>{c.opens});
        else EXPECT_TRUE(open.empty());
    }
}

TEST_F(MainMenuTest, TheBackKeyAsksWhetherToQuitLikeTheBackButton)
{
    player().setAttendanceDay(todayKey());
    for (bool key : {true, false}) {
        enter();
        if (key) back();
        else tap({50, 1110});
        frames(1);
        ChoicePopup* choice = find<ChoicePopup>();
        ASSERT_NE(choice, nullptr) << key;
        EXPECT_EQ(choice->getKind(), CHOICE_QUIT_APPLICATION);
        EXPECT_EQ(choice->getParent(), find<MainScene>());
        EXPECT_EQ(choice->getLocalZOrder(), 100);
    }
}

TEST_F(MainMenuTest, OnlyADevelopmentMenuShowsTheEditorButton)
{
    player().setAttendanceDay(todayKey());
    auto editorButtons = [] { return buttonsTagged(56); };
    enter();
    EXPECT_EQ(editorButtons(), 0);
    MainScene::setEditorButtonShown(true);
    enter();
    MainScene::setEditorButtonShown(false);
    EXPECT_EQ(editorButtons(), 1);
    static int editors = 0;
    SceneRegistry::set(SceneId::EDITOR, [] { ++editors; return eng::Scene::create(); });
    tap({560, 1110});
    EXPECT_EQ(editors, 1);
    EXPECT_TRUE(eng::Director::get()->hasPendingScene());
    SceneRegistry::set(SceneId::EDITOR, nullptr);
}

// Two-player from the menu: only where the host has a match service, and
// through the sign-in gate with this player's record ("KR").
TEST_F(MainMenuTest, TheVersusButtonAsksForAMatchOnlyWhereTheHostHasAService)
{
    player().setAttendanceDay(todayKey());
    const eng::Vec2 versus{360, 240};
    const std::string record = "4b52" + std::string(28, '0');
    auto versusButtons = [] { return buttonsTagged(27); };
    enter();
    EXPECT_EQ(versusButtons(), 0);
    host.sent.clear();
    tap(versus);
    EXPECT_TRUE(host.sent.empty());

    host.matchService = true;
    const struct {
        bool signedIn;
        std::string sent;
    } cases[] = {{false, "13(8," + record + ")"}, {true, "8(0," + record + ")"}};
    for (const auto& c : cases) {
        GameManager::getInstance()->setSignin(c.signedIn);
        enter();
        ASSERT_EQ(versusButtons(), 1);
        host.sent.clear();
        tap(versus);
        frames(1);
        EXPECT_EQ(host.sent, std::vector<std::string>{c.sent});
        EXPECT_TRUE(openPopups().empty());
        EXPECT_FALSE(eng::Director::get()->hasPendingScene()) << "the menu stays until the host starts the match";
    }
}

TEST_F(MainMenuTest, SocialLinkAlternatesAndModesLeaveForTheirScreens)
{
    player().setAttendanceDay(todayKey());
    const char* const expected[] = {"res/mainmenu/down_face.webp", "res/etc/youtube_720x1280.webp",
                                    "res/mainmenu/down_face.webp"};
    for (const char* picture : expected) {
        enter();
        bool found = false;
        walk([&](eng::Node* n) {
            auto* b = dynamic_cast<Button*>(n);
            if (!b || b->getPositionX() != 456) return;
            auto* s = dynamic_cast<eng::Sprite*>(b->getNormal());
            found = s && s->getTexture()->name() == picture;
        });
        EXPECT_TRUE(found) << picture;
    }
    tap({456, 50});   // the third menu shows Facebook again
    EXPECT_EQ(host.withCode(MSG_SOCIAL_PAGE).size(), 1u);

    enter();
    tap({360, 750});
    frames(25);
    EXPECT_NE(find<StageSelectScene>(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getGameMode(), MODE_STAGE);

    enter();
    tap({360, 580});
    tap({360, 750});   // a second press while leaving starts nothing else
    frames(25);
    EXPECT_EQ(GameManager::getInstance()->getGameMode(), MODE_ENDLESS);
    EXPECT_EQ(find<StageSelectScene>(), nullptr);
    EXPECT_EQ(find<MainScene>(), nullptr);
}
