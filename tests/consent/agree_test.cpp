// The terms-and-privacy agreement: who is asked, the periodic policy check
// against a real server, and the screen through real touches.
#include "ConsentFixture.h"
#include "consent/AgreeLayer.h"
#include "engine/Clock.h"

namespace {

// Runs the agreement decision, the policy fetch and the agreement screen against a loopback
// server, and reads the outcome from the settings, the server's request count and the running
// scene. A test seeds the stored time, version and interval, sets the server's answer and calls
// decide(), which returns at once while the fetch goes on. For that reason networkIdle() has to
// come before the document's effect on the settings is checked. The screen tests build on this
// with open(), which shows the real layer so that taps pass through the event dispatcher.
class AgreeTest : public ConsentTest {
protected:
    void SetUp() override
    {
        ConsentTest::SetUp();
        now = eng::Clock::now();
        servePolicy(R"({"version":20240101,"chkday":7})");
    }
    // Serving the same path again replaces the earlier answer, so a test can override the default
    // from SetUp(). It must do so before decide(), which starts the fetch.
    void servePolicy(const std::string& body, int status = 200, double delay = 0)
    {
        Reply r;
        r.status = status;
        r.body = body;
        r.delaySeconds = delay;
        server.route(AgreeManager::POLICY_PATH, r);
    }
    static void storeAgreement(int64_t agreedAt, int version, int interval)
    {
        eng::Settings* s = eng::Settings::get();
        // The time is kept as decimal text, unlike the two integers, which is why a stored value
        // can also fail to be a number.
        s->setString(AgreeManager::KEY_SAVETIME, std::to_string(agreedAt));
        s->setInt(AgreeManager::KEY_POLICY_VER, version);
        s->setInt(AgreeManager::KEY_CHKDAY, interval);
        s->flush();
    }
    static void forgetAgreement()
    {
        // The keys are removed, not set to 0: a missing time is what a first start looks like.
        for (const char* k : {AgreeManager::KEY_SAVETIME, AgreeManager::KEY_POLICY_VER, AgreeManager::KEY_CHKDAY})
            eng::Settings::get()->remove(k);
        eng::Settings::get()->flush();
    }
    // A new start: a new manager makes the decision.
    static bool decide()
    {
        // Closing first makes getInstance() build a new manager, which knows only what the
        // settings hold.
        AgreeManager::closeInstance();
        return AgreeManager::getInstance()->is_AgreeSceneView();
    }
    static constexpr int64_t DAY = 86400;
    int64_t now = 0;   // the fixed clock of the test
};

TEST_F(AgreeTest, WhoSeesTheScreenAndWhenThePolicyIsFetched)
{
    struct Case {
        const char* what;
        const char* language;
        const char* savedTime;   // nullptr: no agreement stored
        int version, interval;
        bool shows, fetches;
    };
    // These strings need names because the cases keep pointers into them. Seven days are 604800 s:
    // an agreement exactly that old is due for a check, one of 604799 s is not.
    const std::string sixDays = std::to_string(now - 6 * DAY), sevenDays = std::to_string(now - 7 * DAY);
    const std::string almostSeven = std::to_string(now - 7 * DAY + 1), yesterday = std::to_string(now - DAY);
    const Case cases[] = {
        {"English device", "en-US", nullptr, 0, 0, false, false},
        {"no language (host lacks the method)", "", nullptr, 0, 0, false, false},
        {"one letter", "k", nullptr, 0, 0, false, false},
        {"Korean, first start", "ko", nullptr, 0, 0, true, true},
        {"Korean in capitals with a region", "KO-kr", nullptr, 0, 0, true, true},
        {"agreed 6 days ago, interval 7", "ko", sixDays.c_str(), 20240101, 7, false, false},
        {"one second short of 7 days", "ko", almostSeven.c_str(), 20240101, 7, false, false},
        {"agreed 7 days ago: checked, not shown", "ko", sevenDays.c_str(), 20240101, 7, false, true},
        {"version 0 forces the screen", "ko", yesterday.c_str(), 0, 7, true, true},
        {"interval 0 forces the screen", "ko", yesterday.c_str(), 20240101, 0, true, true},
        {"saved time 0", "ko", "0", 20240101, 7, true, true},
        {"saved time not a number", "ko", "soon", 20240101, 7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetAgreement();
        if (c.savedTime) {
            // Written directly, since storeAgreement() takes a number and one case stores a word
            // as the time.
            eng::Settings::get()->setString(AgreeManager::KEY_SAVETIME, c.savedTime);
            eng::Settings::get()->setInt(AgreeManager::KEY_POLICY_VER, c.version);
            eng::Settings::get()->setInt(AgreeManager::KEY_CHKDAY, c.interval);
        }
        host.agmLanguage = c.language;
        // The server counts over all cases, so each case compares with the count at its own start.
        const size_t before = server.requestCount();
        EXPECT_EQ(decide(), c.shows);
        // Asked before any frame runs, while a fetch that was started is still open. The count
        // after networkIdle() then shows whether a request really reached the server.
        EXPECT_EQ(AgreeManager::getInstance()->isCheckPending(), c.fetches);
        ASSERT_TRUE(networkIdle());
        EXPECT_EQ(server.requestCount() - before, c.fetches ? 1u : 0u);
    }
}

TEST_F(AgreeTest, PeriodicCheckStoresWhatTheDocumentSays)
{
    // A version that differs from the stored one is saved as 0, which forces the screen at the
    // next start, and the interval ends at 7 even where the document says 3. With the same version
    // the document's interval is taken if it is a whole number of at least 1, otherwise 7.
    struct Case {
        std::string body;
        int status;
        int version, interval;   // stored afterwards
        bool timeStored;
    };
    const Case cases[] = {
        {R"({"version":20250101,"chkday":7})", 200, 0, 7, true},            // a new version: asked again next start
        {R"({"version":20240101,"chkday":3})", 200, 20240101, 3, true},     // same version, new interval
        {R"({"version":20240101})", 200, 20240101, 7, true},                // no chkday counts as 7
        {R"({"version":"20240101","chkday":3})", 200, 0, 7, true},          // a version in quotes is none: 0 differs
        {R"({"version":20240101,"chkday":2.5})", 200, 20240101, 7, true},   // not an integer: 7
        {R"({"version":20240101,"chkday":0})", 200, 20240101, 7, true},     // under a day: 7
        {R"({"version":20240101,"chkday":3})", 404, 20240101, 7, false},    // not 200: nothing changes
        {"policy: 20250101", 200, 20240101, 7, false},                      // not JSON
        {"[20250101, 3]", 200, 20240101, 7, false},                         // JSON, but no document
        {std::string(10000, '['), 200, 20240101, 7, false},        // nested past the parser's limit
    };
    // Eight days is past the interval of 7, so the check runs, while the valid version and
    // interval keep the screen away.
    const int64_t agreedAt = now - 8 * DAY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        storeAgreement(agreedAt, 20240101, 7);
        servePolicy(c.body, c.status);
        // This holds even for the document with a new version: the decision is made before the
        // answer arrives.
        EXPECT_FALSE(decide());
        ASSERT_TRUE(networkIdle());
        EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), c.version);
        EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_CHKDAY), c.interval);
        // A usable document moves the time to now, so the next check is a full interval away.
        // After an unusable one the old time stays and the check is due again at the next start.
        EXPECT_EQ(setting(AgreeManager::KEY_SAVETIME), std::to_string(c.timeStored ? now : agreedAt));
    }

    // The version that changed brings the screen back at the following start.
    storeAgreement(agreedAt, 20240101, 7);
    servePolicy(R"({"version":20250101,"chkday":7})");
    decide();
    ASSERT_TRUE(networkIdle());
    EXPECT_TRUE(decide());
}

TEST_F(AgreeTest, AServerThatIsGoneKeepsTheStoredValues)
{
    // Nine days old, so a check is due and really tries the stopped server.
    const int64_t agreedAt = now - 9 * DAY;
    storeAgreement(agreedAt, 20240101, 7);
    server.stop();   // nothing listens any more
    EXPECT_FALSE(decide());
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(setting(AgreeManager::KEY_SAVETIME), std::to_string(agreedAt));
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), 20240101);

    // No CDN configured at all: the same, without a single complaint.
    ConsentHosts::get().cdn.clear();
    // The sink writes into this local vector, so it is reset before the vector goes. It stays in
    // place until the network is idle, to catch a late line as well.
    std::vector<std::string> logged;
    eng::Log::setSink([&](const std::string& l) { logged.push_back(l); });
    EXPECT_FALSE(decide());
    ASSERT_TRUE(networkIdle());
    eng::Log::resetSink();
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), 20240101);
}

class AgreeScreenTest : public AgreeTest {
protected:
    // Forgetting the agreement makes decide() both ask for the screen and start the fetch, so the
    // layer opens with the answer still to come. Returns null if the running scene has no such
    // layer, which callers must check.
    AgreeLayer* open()
    {
        forgetAgreement();
        EXPECT_TRUE(decide());
        eng::Director::get()->replaceScene(AgreeLayer::scene());
        // The new scene is looked up only after a frame, which gives the replacement time to take
        // effect.
        testsupport::stepFrames(1);
        for (eng::Node* c : eng::Director::get()->getRunningScene()->getChildren())
            if (auto* l = dynamic_cast<AgreeLayer*>(c)) return l;
        return nullptr;
    }
};

TEST_F(AgreeScreenTest, OkOnlyWithBothTicksAndTheDefaultsWhenNoDocumentCame)
{
    servePolicy(R"({"version":20250303,"chkday":3})", 200, 1.0);   // answers after the player
    AgreeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    Button* ok = screen->getItem(AgreeLayer::ITEM_OK);
    Button* terms = screen->getItem(AgreeLayer::ITEM_TERMS);
    Button* privacy = screen->getItem(AgreeLayer::ITEM_PRIVACY);
    ASSERT_TRUE(ok && terms && privacy);
    EXPECT_EQ(ok->getNormal()->getColor(), (eng::Color3B{120, 120, 120}));

    tap(ok);   // disabled: nothing happens
    // The agreement's layer has no name, so an empty result means the game is still on this
    // screen.
    EXPECT_EQ(sceneName(), "");
    EXPECT_EQ(host.consentRequests, 0);
    tap(terms);
    EXPECT_TRUE(screen->isTermsTicked());
    EXPECT_FALSE(screen->isOkEnabled());
    tap(privacy);
    EXPECT_TRUE(screen->isOkEnabled());
    tap(terms);   // unticking one disables OK again
    EXPECT_FALSE(screen->isTermsTicked());
    EXPECT_FALSE(screen->isOkEnabled());
    tap(terms);
    EXPECT_TRUE(screen->isOkEnabled());
    EXPECT_EQ(ok->getNormal()->getColor(), (eng::Color3B{255, 255, 255}));

    tap(ok);
    // The document is still a second away, so OK stores the built-in version and interval with the
    // present time, asks for consent once and leaves for the intro on the next frame.
    EXPECT_EQ(setting(AgreeManager::KEY_SAVETIME), std::to_string(now));
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), AgreeManager::DEFAULT_POLICY_VER);
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_CHKDAY), AgreeManager::DEFAULT_CHKDAY);
    EXPECT_EQ(host.consentRequests, 1);
    testsupport::stepFrames(1);
    EXPECT_EQ(sceneName(), "intro");

    // The late document only moves the time of the next check.
    ASSERT_TRUE(networkIdle());
    // The state does not change when the document comes, so its version 20250303 is not recorded
    // as one the player agreed to.
    EXPECT_EQ(AgreeManager::getInstance()->getDocumentState(), AgreeManager::DEFAULTS_STORED);
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), AgreeManager::DEFAULT_POLICY_VER);
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_CHKDAY), AgreeManager::DEFAULT_CHKDAY);
    // And the next start asks nobody.
    EXPECT_FALSE(decide());
}

TEST_F(AgreeScreenTest, ADocumentBeforeOkIsWhatIsAgreedTo)
{
    servePolicy(R"({"version":20250303,"chkday":3})");
    AgreeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    // Unlike in the test above, the document is in before the first tap, so OK has its values to
    // store.
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(AgreeManager::getInstance()->getDocumentState(), AgreeManager::DOCUMENT_PROCESSED);
    EXPECT_EQ(setting(AgreeManager::KEY_SAVETIME), std::to_string(now));
    EXPECT_EQ(setting(AgreeManager::KEY_POLICY_VER), "<none>");   // nothing agreed yet
    tap(screen->getItem(AgreeLayer::ITEM_TERMS));
    tap(screen->getItem(AgreeLayer::ITEM_PRIVACY));
    tap(screen->getItem(AgreeLayer::ITEM_OK));
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_POLICY_VER), 20250303);
    EXPECT_EQ(eng::Settings::get()->getInt(AgreeManager::KEY_CHKDAY), 3);
}

TEST_F(AgreeScreenTest, LinksOpenThePagesAndBackEndsWithoutStoring)
{
    server.stop();   // the check fails: nothing may be stored by it either
    AgreeLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    tap(screen->getItem(AgreeLayer::ITEM_TERMS_LINK));
    tap(screen->getItem(AgreeLayer::ITEM_PRIVACY_LINK));
    const std::string web = ConsentHosts::get().policyHost;
    // The game and language in both addresses come from the host's helper methods, and the host
    // part is the configured policy address.
    EXPECT_EQ(host.opened, (std::vector<std::string>{
                               "agm:" + web + "/terms?game=com.plovtek.tessarinth&lang=ko&os=aos",
                               "agm:" + web + "/personal?game=com.plovtek.tessarinth&lang=ko&os=aos"}));
    EXPECT_FALSE(screen->isTermsTicked());   // the links are not the rows

    // The failed check gets its chance to write before the keys are examined; otherwise their
    // absence would prove nothing.
    ASSERT_TRUE(networkIdle());
    EXPECT_FALSE(eng::Director::get()->isEndRequested());
    backKey();
    EXPECT_TRUE(eng::Director::get()->isEndRequested());
    for (const char* k : {AgreeManager::KEY_SAVETIME, AgreeManager::KEY_POLICY_VER, AgreeManager::KEY_CHKDAY})
        EXPECT_FALSE(eng::Settings::get()->has(k)) << k;
    EXPECT_EQ(host.consentRequests, 0);
}

} // namespace
