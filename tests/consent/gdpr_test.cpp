// GDPR consent: the country rule, the IP check against a real server and its
// 3-second limit, the consent scene with its loading cover, and the withdrawal popup.
#include "ConsentFixture.h"
#include "consent/GDPRPopup.h"
#include "consent/GDPRScene.h"
#include "engine/Sprite.h"

namespace {

class GdprTest : public ConsentTest {
protected:
    void answerIpCheck(const std::string& body, int status = 200, double delay = 0)
    {
        Reply r;
        r.status = status;
        r.body = body;
        r.delaySeconds = delay;
        server.route("/ipcheck", r);
    }
    // A new start with the platform reporting `country`.
    GdprManager* start(const std::string& country)
    {
        host.country = country;
        GdprManager::purgeGdprManager();
        return GdprManager::getInstance();
    }
    static bool agreeStored() { return eng::Settings::get()->getBool(GdprManager::KEY_AGREE, false); }
    static bool checkOnStored() { return eng::Settings::get()->getBool(GdprManager::KEY_CHECK_ON, true); }
    static void clearAnswers()
    {
        eng::Settings::get()->remove(GdprManager::KEY_AGREE);
        eng::Settings::get()->remove(GdprManager::KEY_CHECK_ON);
    }
};

TEST_F(GdprTest, TheCountryRule)
{
    struct Case {
        const char* country;
        bool unknown, inList;
    };
    const Case cases[] = {
        {"de", false, true}, {"DE", false, true}, {"de-AT", false, true}, {"no", false, true}, {"gb", false, true},
        {"CH", false, false}, {"kr", false, false}, {"d", false, false},
        {"", true, false}, {"null", true, false}, {"NULL", true, false}, {"nUlL", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        clearAnswers();
        GdprManager* g = start(c.country);
        EXPECT_EQ(g->getCountry(), c.country);   // refreshed at every start
        EXPECT_EQ(g->isCountryUnknown(), c.unknown);
        EXPECT_EQ(g->isEuCountry(), c.inList);
        EXPECT_EQ(g->checkGdprOn(), c.inList);
        EXPECT_EQ(g->isAskConsent(), c.inList);
        // Anyone else is stored as needing no consent, and is not asked again.
        EXPECT_EQ(checkOnStored(), c.inList);
        EXPECT_FALSE(agreeStored());
        EXPECT_FALSE(start(c.country)->checkGdprOn() && !c.inList);
    }
    // Once agreed, a player in the list is not asked again.
    clearAnswers();
    start("fr")->setAgree();
    EXPECT_FALSE(start("fr")->checkGdprOn());
    EXPECT_TRUE(agreeStored());
}

TEST_F(GdprTest, TheIpCheckDecidesForAnUnknownCountry)
{
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool ask;
    };
    const Case cases[] = {
        {"Y", "Y", 200, true},
        {"yes in lower case", "yes", 200, true},
        {"N", "N", 200, false},
        {"empty body", "", 200, false},
        {"a space first", " Y", 200, false},
        {"an error page that starts with Y", "Y", 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearAnswers();
        answerIpCheck(c.body, c.status);
        GdprManager* g = start("");
        const size_t before = server.requestCount();
        g->checkIp(ConsentHosts::get().ipCheck);
        EXPECT_TRUE(g->isIpCheckPending());
        ASSERT_TRUE(pumpUntil([&] { return !g->isIpCheckPending(); }));
        EXPECT_FALSE(g->isIpCheckTimedOut());
        EXPECT_EQ(g->isAskConsent(), c.ask);
        EXPECT_EQ(checkOnStored(), c.ask);   // a no is stored; a yes waits for the player's answer
        EXPECT_FALSE(agreeStored());
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, "POST");
        EXPECT_EQ(seen.back().body, "");
    }

    // No server at all: an HTTP failure stores the player as outside.
    clearAnswers();
    server.stop();
    GdprManager* g = start("null");
    g->checkIp(ConsentHosts::get().ipCheck);
    ASSERT_TRUE(pumpUntil([&] { return !g->isIpCheckPending(); }));
    EXPECT_FALSE(g->isAskConsent());
    EXPECT_FALSE(checkOnStored());
}

TEST_F(GdprTest, AnAnswerAfterThreeSecondsIsIgnored)
{
    answerIpCheck("Y", 200, 0.4);   // real time; the game's three seconds pass faster
    GdprManager* g = start("");
    g->checkIp(ConsentHosts::get().ipCheck);
    testsupport::stepFrames(179);
    EXPECT_TRUE(g->isIpCheckPending());
    EXPECT_TRUE(checkOnStored());
    testsupport::stepFrames(1);   // 3 s of frames
    EXPECT_FALSE(g->isIpCheckPending());
    EXPECT_TRUE(g->isIpCheckTimedOut());
    EXPECT_FALSE(checkOnStored());
    ASSERT_TRUE(networkIdle());   // the late Y arrives ...
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(g->isAskConsent());   // ... and changes nothing
    EXPECT_FALSE(checkOnStored());
    EXPECT_FALSE(agreeStored());
}

TEST_F(GdprTest, ANeverAnsweredCheckEndsAfterThreeSeconds)
{
    answerIpCheck("Y", 200, 20);
    GdprManager* g = start("");
    g->checkIp(ConsentHosts::get().ipCheck);
    testsupport::stepFrames(180);
    EXPECT_TRUE(g->isIpCheckTimedOut());
    EXPECT_FALSE(checkOnStored());
    // The manager going away takes its request and its timer with it.
    GdprManager::purgeGdprManager();
    EXPECT_EQ(eng::HttpClient::get()->inFlight(), 0u);
    testsupport::stepFrames(5);
}

class GdprSceneTest : public GdprTest {
protected:
    GDPRScene* run()
    {
        eng::Director::get()->replaceScene(GDPRScene::createScene());
        testsupport::stepFrames(1);
        for (eng::Node* c : eng::Director::get()->getRunningScene()->getChildren())
            if (auto* s = dynamic_cast<GDPRScene*>(c)) return s;
        return nullptr;
    }
    static Button* button(eng::Node* layer, const char* file)
    {
        for (eng::Node* c : layer->getChildren())
            if (auto* b = dynamic_cast<Button*>(c))
                if (auto* pic = dynamic_cast<eng::Sprite*>(b->getNormal()))
                    if (pic->getTexture() && pic->getTexture()->name() == file) return b;
        return nullptr;
    }
};

TEST_F(GdprSceneTest, TheCoverWaitsForTheCheckThenThePlayerAnswers)
{
    answerIpCheck("Y", 200, 0.1);
    host.country = "";
    ASSERT_TRUE(GdprManager::getInstance()->needsConsentScene());
    GDPRScene* scene = run();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(host.withCode(MSG_OVERLAY_ON).size(), 1u);
    EXPECT_EQ(host.withCode(MSG_POPUP_OFF).size(), 1u);
    Button* cover = scene->getLoadingCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->getNormal()->getTag(), GDPRScene::COVER_TAG);
    Button* agree = button(scene, "res/gdpr/bt_agree_a.webp");
    ASSERT_NE(agree, nullptr);
    tap(agree);   // the cover takes it
    EXPECT_FALSE(agreeStored());
    ASSERT_EQ(sceneName(), "");
    ASSERT_TRUE(GdprManager::getInstance()->isIpCheckPending());

    // Frames 5 ms apart: the answer comes well inside the game's 3 seconds.
    ASSERT_TRUE(pumpUntil([&] { return sceneName() != "" || !cover->isVisible(); }, 8, 5));
    EXPECT_TRUE(GdprManager::getInstance()->isAskConsent());
    EXPECT_EQ(sceneName(), "");   // still here: the player answers
    tap(agree);
    EXPECT_TRUE(agreeStored());
    EXPECT_FALSE(checkOnStored());
    testsupport::stepFrames(1);
    EXPECT_EQ(sceneName(), "intro");
    EXPECT_EQ(host.consentRequests, 1);   // the platform's dialog only after ours
}

TEST_F(GdprSceneTest, AnswerNoGoesStraightToTheIntro)
{
    answerIpCheck("N");
    host.country = "null";
    ASSERT_TRUE(GdprManager::getInstance()->needsConsentScene());
    ASSERT_NE(run(), nullptr);
    ASSERT_TRUE(pumpUntil([] { return sceneName() == "intro"; }));
    EXPECT_FALSE(checkOnStored());
    // The next start goes nowhere near the scene.
    EXPECT_FALSE(start("null")->needsConsentScene());
}

TEST_F(GdprSceneTest, AKnownCountryAnswersWithoutCoverAndBackEnds)
{
    host.country = "it";
    ASSERT_TRUE(GdprManager::getInstance()->needsConsentScene());
    GDPRScene* scene = run();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLoadingCover(), nullptr);
    tap(button(scene, "res/gdpr/learnmore.webp"));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"gdpr:" + ConsentHosts::get().gdprHost + "/GdprServer/aosdesc.html"}));
    backKey();
    EXPECT_TRUE(eng::Director::get()->isEndRequested());
    EXPECT_TRUE(checkOnStored());   // asked again next time
}

TEST_F(GdprSceneTest, WithdrawalPopupSteps)
{
    start("de")->setAgree();
    auto open = [&] {
        eng::RefPtr<GDPRPopup> p = GDPRPopup::create();
        eng::Director::get()->getRunningScene()->addChild(p, 100);
        testsupport::stepFrames(1);
        return p;
    };
    // Disagree, then no: closed, nothing stored.
    eng::RefPtr<GDPRPopup> popup = open();
    tap(button(popup, "res/gdpr/bt_disagree.webp"));
    EXPECT_TRUE(popup->isNoticeShown());
    Button* no = button(popup, "res/gdpr/bt_no.webp");
    ASSERT_NE(no, nullptr);
    ASSERT_NE(button(popup, "res/gdpr/bt_yes.webp"), nullptr);
    tap(no);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(agreeStored());
    EXPECT_FALSE(checkOnStored());

    // Keep (the first step's agree) and the back key both just close.
    popup = open();
    tap(button(popup, "res/gdpr/bt_agree_b.webp"));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup = open();
    backKey();
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(agreeStored());

    // Disagree, then yes: withdrawn, and the application ends 0.3 s later.
    popup = open();
    tap(button(popup, "res/gdpr/bt_disagree.webp"));
    tap(button(popup, "res/gdpr/bt_yes.webp"));
    EXPECT_FALSE(agreeStored());
    EXPECT_TRUE(checkOnStored());
    EXPECT_FALSE(eng::Director::get()->isEndRequested());
    testsupport::stepFrames(16);
    EXPECT_FALSE(eng::Director::get()->isEndRequested());
    testsupport::stepFrames(2);
    EXPECT_TRUE(eng::Director::get()->isEndRequested());
}

} // namespace

#include "app/Scenes.h"
#include "menus/MenuTags.h"
#include "menus/SettingPopup.h"

namespace {

// The settings popup's privacy button is the platform's: it shows only where
// the platform says a consent choice applies, and opens the platform's privacy
// options, also for a player who agreed on the game's own consent scene.
TEST_F(GdprSceneTest, TheSettingsPrivacyButtonIsThePlatforms)
{
    registerScenes();
    auto privacyButton = [](eng::Node* root) {
        Button* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            for (eng::Node* c : n->getChildren()) {
                if (auto* b = dynamic_cast<Button*>(c); b && b->getTag() == int(menutag::PRIVACY)) found = b;
                walk(c);
            }
        };
        walk(root);
        return found;
    };
    auto openSettings = [&] {
        eng::RefPtr<SettingPopup> s = SettingPopup::create();
        eng::Director::get()->getRunningScene()->addChild(s, 100);
        testsupport::stepFrames(30);   // the frame's opening animation
        return s;
    };
    auto withdrawalOpen = [] {
        bool open = false;
        for (SBPopup* p : SBPopup::openPopups()) open |= dynamic_cast<GDPRPopup*>(p) != nullptr;
        return open;
    };
    host.consentOn = false;
    start("de");
    EXPECT_EQ(privacyButton(openSettings()), nullptr);
    GdprManager::getInstance()->setAgree();   // agreed here, but no platform choice applies
    EXPECT_EQ(privacyButton(openSettings()), nullptr);

    host.consentOn = true;
    eng::RefPtr<SettingPopup> settings = openSettings();
    Button* privacy = privacyButton(settings);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getPosition(), eng::Vec2(360, 330));
    tap(privacy);
    EXPECT_EQ(host.privacyOptionsShown, 1);
    EXPECT_FALSE(withdrawalOpen());
}

} // namespace
