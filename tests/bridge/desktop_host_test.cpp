// The desktop host does a phone host's duties: answers arrive on a later
// frame, files stand in for the store, the game service and the remote copy,
// and every message is one JSON line in the host log.
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "platform/desktop/host/DesktopHost.h"
#include "consent/MoreManager.h"
#include "engine/net/HttpClient.h"
#include "services/SaveFixture.h"
#include "services/SignInGate.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <thread>

#include <cstdlib>

// Runs the real desktop host against a temporary data directory and checks what it leaves behind.
// A test starts a host with make(), sends messages through Adapter or HostDispatch, steps
// simulated frames until the answers are due, then looks at the player, the captured log or the
// files. Time moves only when frame() is called, so delays are counted in frames of 1/60 s. The
// scene must be running before make(), because toasts are added to it as children.
class Desktop : public SaveFixture {
protected:
    std::unique_ptr<DesktopHost> desk;
    eng::Scene* scene = nullptr;

    void SetUp() override
    {
        SaveFixture::SetUp();
        eng::Director::get()->reset();
        scene = eng::Scene::create();
        eng::Director::get()->runWithScene(scene);
        frame();
    }
    void TearDown() override
    {
        // The host goes first, while the director and the base fixture's data directory it works
        // with still exist.
        desk.reset();
        eng::Director::get()->reset();
        SaveFixture::TearDown();
    }
    // Fills in only the options a test left empty, and returns a reference that is valid until the
    // next make() or desk.reset(). Calling it twice builds the new host before the old one is
    // destroyed, so a test that plays a restart resets desk itself first.
    DesktopHost& make(DesktopHostOptions o = {})
    {
        if (o.dataDir.empty()) o.dataDir = dir.string();
        // An empty tag would make the host fall back to the machine's locale, and results would
        // differ between machines.
        if (o.languageTag.empty()) o.languageTag = "ko-KR";
        // Overrides whatever the caller passed, so no test opens a browser; pages show up as log
        // lines or toasts instead.
        o.openPages = false;
        desk = std::make_unique<DesktopHost>(o);
        desk->start();
        return *desk;
    }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the director steps, so code run in the frame already sees the
            // new time. 120 calls make two simulated seconds, however long they really take.
            eng::Clock::advance(1.0 / 60);
            eng::Director::get()->stepFrame(1.0f / 60);
        }
    }
    // Parses each line by itself, so a raw newline inside a message would split it into pieces
    // that fail to parse. A bad line is reported but still appended, which keeps the indexes equal
    // to the line positions in the file.
    std::vector<Json::Value> hostLog(const fs::path& p)
    {
        std::vector<Json::Value> out;
        std::istringstream in(readBytes(p));
        std::string line;
        while (std::getline(in, line)) {
            Json::Value v;
            std::istringstream l(line);
            Json::CharReaderBuilder b;
            std::string err;
            EXPECT_TRUE(Json::parseFromStream(b, l, &v, &err)) << line;
            out.push_back(v);
        }
        return out;
    }
};

TEST_F(Desktop, EveryOutgoingMessageIsOneJsonLine)
{
    DesktopHostOptions o;
    o.hostLogPath = (dir / "host.jsonl").string();
    make(o);
    // The fourteen bytes not listed are zero, so the record is logged as 32 hex digits: 4b for
    // 'K', 52 for 'R', then 28 zeros.
    const unsigned char record[16] = {'K', 'R'};
    Adapter::send(MSG_SCREEN, "MAIN");
    Adapter::send(MSG_SIGN_IN, MSG_MULTI_REQUEST, record, 16);
    // The quote, newline and control character have to be escaped to stay on one line. The byte FF
    // cannot occur in UTF-8 and comes back as U+FFFD, the bytes EF BF BD.
    Adapter::send(MSG_TOAST, "say \"hi\"\n\x01 \xFF");
    Adapter::send(MSG_LEADERBOARD_SCORE, "CgkIk7x2tsrnL001", -3);
    Adapter::send(MSG_INTRO_DONE);

    const std::vector<Json::Value> lines = hostLog(o.hostLogPath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"].asString(), "MSG_SCREEN");
    EXPECT_EQ(lines[0]["code"].asInt(), 38);
    // No frame is stepped between sending and reading, so the director's current count is still
    // the one that was logged.
    EXPECT_EQ(lines[0]["frame"].asUInt64(), eng::Director::get()->getFrameCount());
    EXPECT_EQ(lines[0]["args"][0].asString(), "MAIN");
    EXPECT_EQ(lines[1]["args"][0].asInt(), 8);
    EXPECT_EQ(lines[1]["args"][1].asString(), "4b520000000000000000000000000000");
    EXPECT_EQ(lines[2]["args"][0].asString(), "say \"hi\"\n\x01 \xEF\xBF\xBD");
    EXPECT_EQ(lines[3]["args"][1].asInt(), -3);
    EXPECT_EQ(lines[4]["args"].size(), 0u);
    // The fields in the documented order.
    EXPECT_EQ(readBytes(o.hostLogPath).rfind("{\"frame\":", 0), 0u);
}

TEST_F(Desktop, HttpRequestsAreLinesOfTheHostLog)
{
    testsupport::LoopbackHttpServer server(10);
    ASSERT_TRUE(server.start());
    testsupport::LoopbackHttpServer::Reply ok;
    ok.body = "{}";
    server.route("/policy_ver_check/policy.json", ok);
    DesktopHostOptions o;
    o.hostLogPath = (dir / "host.jsonl").string();
    make(o);
    int answers = 0;
    eng::HttpRequest a, b, c;
    a.url = server.url("/policy_ver_check/policy.json");
    b.url = server.url("/nothing");
    c.method = eng::HttpMethod::Post;   // no address: fails without a connection
    auto ha = eng::HttpClient::get()->send(a, [&](const eng::HttpResponse&) { ++answers; });
    auto hb = eng::HttpClient::get()->send(b, [&](const eng::HttpResponse&) { ++answers; });
    auto hc = eng::HttpClient::get()->send(c, [&](const eng::HttpResponse&) { ++answers; });
    // The loopback server needs real time, which stepping frames does not provide, hence the short
    // sleep. The loop gives up after 5000 rounds, at least five seconds.
    for (int i = 0; i < 5000 && answers < 3; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers, 3);
    std::vector<Json::Value> lines = hostLog(o.hostLogPath);
    // Message lines have no "http" member and drop out. The POST is accepted by its method because
    // it has no address to compare; the others must begin with this server's address.
    std::vector<Json::Value> http;
    // (The host's own start-up asks for the promotion catalogue too; that line is not ours.)
    for (auto& l : lines)
        if (l.isMember("http") && (l["http"].asString() == "POST" || l["url"].asString().find(server.url()) == 0))
            http.push_back(l);
    ASSERT_EQ(http.size(), 3u);
    // The requests may finish in any order. Sorted by address, the empty one comes first, then
    // /nothing, then /policy_ver_check, which fixes the indexes below.
    std::sort(http.begin(), http.end(), [](const Json::Value& x, const Json::Value& y) { return x["url"].asString() < y["url"].asString(); });
    EXPECT_EQ(http[0]["http"].asString(), "POST");
    EXPECT_EQ(http[0]["status"].asInt(), 0);
    EXPECT_EQ(http[0]["error"].asString(), "no address");
    EXPECT_EQ(http[1]["status"].asInt(), 404);
    EXPECT_EQ(http[2]["http"].asString(), "GET");
    EXPECT_EQ(http[2]["url"].asString(), a.url);
    EXPECT_EQ(http[2]["status"].asInt(), 200);
    EXPECT_EQ(http[2]["bytes"].asInt(), 2);
    EXPECT_TRUE(http[2]["seconds"].isDouble());
    EXPECT_FALSE(http[2].isMember("error"));
}

TEST_F(Desktop, SandboxStoreCreditsOnlyACompletedPurchaseAfterItsDelay)
{
    // A fresh player has 100 gold and item 3 adds 6000, giving 6100. The number inside the product
    // id is not the amount credited.
    struct Case { const char* mode; int goldAfter; const char* toast; };
    const Case cases[] = {
        {"ok", 6100, "toast: Sandbox store: tessarinth_gold_20000 (no charge)"},
        {"fail", 100, "toast: Sandbox store: the purchase of tessarinth_gold_20000 failed"},
        {"cancel", 100, "toast: Sandbox store: purchase cancelled"},
    };
    const int delayFrames = int(DesktopHost::STORE_DELAY * 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Destroyed here rather than left to make(), which would build the next host while this
        // one still exists.
        desk.reset();
        // Removing info.dat alone is not enough: the host would bring the previous case's gold
        // back from the remote copy at its next start.
        fs::remove(dir / DesktopHost::REMOTE_SAVE_FILE);   // each case starts from a fresh install
        fs::remove(infoDat());
        PlayerInfo::removeInstance();
        logs.clear();
        make();
        frame();
        EXPECT_STREQ(GameManager::getInstance()->getPrices(5), "$29.99");   // the price list at start
        std::string error;
        ASSERT_TRUE(desk->hostSet("store", c.mode, &error)) << error;

        Adapter::send(MSG_PURCHASE, 3);
        // Stops one frame short of the delay, so together with the single frame below it pins the
        // answer to the exact frame.
        frame(delayFrames - 1);
        EXPECT_EQ(player().getGold(), 100);   // the store sheet is still up
        frame();
        EXPECT_EQ(player().getGold(), c.goldAfter);
        if (c.goldAfter != 100) {
            player().flush();
            EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), c.goldAfter);
        }
        EXPECT_TRUE(logged(c.toast));
        frame(120);
        EXPECT_EQ(player().getGold(), c.goldAfter);   // answered once
        EXPECT_EQ(desk->pendingAnswers(), 0u);
    }

    // Both numbers lie outside the store's items, 6 being one past the price index 5 read above.
    // Nothing is queued, so no later frame can credit them.
    Adapter::send(MSG_PURCHASE, 6);
    Adapter::send(MSG_PURCHASE, -1);
    EXPECT_EQ(desk->pendingAnswers(), 0u);
}

TEST_F(Desktop, RewardedAdvertGrantsAfterItsDelayOrRefuses)
{
    make();
    std::string error;
    ASSERT_TRUE(desk->hostSet("reward_amount", "300", &error)) << error;
    Adapter::send(MSG_REWARD_REQUEST, "0123456789AB");
    frame(int(DesktopHost::REWARD_DELAY * 60) - 1);
    EXPECT_EQ(player().getReward(), 0);
    frame();
    EXPECT_EQ(player().getReward(), 300);   // waiting for a settings popup to pay it

    // Cleared so that the 300 granted above cannot be mistaken for a grant in the refused case.
    player().setReward(0);
    ASSERT_TRUE(desk->hostSet("reward", "refuse", &error));
    Adapter::send(MSG_REWARD_REQUEST, "0123456789AB");
    // Runs past the delay, so a reward of 0 means refused and not merely still waiting.
    frame(int(DesktopHost::REWARD_DELAY * 60) + 5);
    EXPECT_EQ(player().getReward(), 0);
    EXPECT_TRUE(logged("toast: No reward available right now"));

    for (auto [name, value] : {std::pair{"reward", "maybe"}, {"reward_amount", "0"}, {"reward_amount", "x"},
                               {"store", "later"}, {"signin", "never"}, {"store_delay", "-2"}}) {
        EXPECT_FALSE(desk->hostSet(name, value, &error)) << name << " " << value;
    }
}

TEST_F(Desktop, RemoteSaveCopyReturnsAtTheNextStart)
{
    make();
    player().setGold(4444);   // progress: uploaded to the copy beside info.dat
    player().flush();         // once written
    const fs::path copy = dir / DesktopHost::REMOTE_SAVE_FILE;
    ASSERT_TRUE(fs::exists(copy));
    const std::string uploaded = readBytes(copy);

    // A later start with a lost info.dat: the copy comes back as incoming 16.
    desk.reset();
    fs::remove(infoDat());
    PlayerInfo::removeInstance();
    // The player is loaded before the host starts, so the copy arriving on the next frame is
    // merged into a loaded, empty-handed player.
    player().load();
    make();
    frame();
    EXPECT_EQ(player().getGold(), 4444);
    player().flush();
    EXPECT_TRUE(readInfoDat(infoDat()).sound);
    // The gold alone would not show that anything was sent back; the changed bytes of the copy do.
    EXPECT_NE(readBytes(copy), uploaded);   // merged and sent back with a new version
}

TEST_F(Desktop, GameServiceKeepsUnlocksAndBestScores)
{
    make();
    HostDispatch::receive(13);   // signed in: nothing to unlock yet, three scores reported
    // Starts from a win count of 0, so that setting 1 is a real change that reaches the first
    // multiplayer win.
    player().load("{ \"save_ver\" : 90, \"win_count\" : 0 }");
    player().setWinCount(1);
    // The unlock goes out at once, but the player counts it as achieved only after the host's
    // confirmation, which needs a frame.
    frame();
    EXPECT_TRUE(player().isAchieved(6));   // the host confirmed the unlock
    player().flush();

    const Json::Value service = readInfoDat(infoDat()).json;   // file written by the confirmation
    EXPECT_TRUE(service["achi_multi_1"].asBool());
    std::string text = readBytes(dir / DesktopHost::GAME_SERVICE_FILE);
    Json::Value gs;
    std::istringstream in(text);
    Json::CharReaderBuilder b;
    std::string err;
    ASSERT_TRUE(Json::parseFromStream(b, in, &gs, &err));
    EXPECT_TRUE(gs["achievements"][ACHIEVEMENTS[6].id].asBool());
    EXPECT_EQ(gs["leaderboards"][LEADERBOARDS[1]].asInt(), 1);

    Adapter::send(MSG_LEADERBOARD_SCORE, LEADERBOARDS[1], 0);   // lower: the best stays
    // Opened afresh, because the first stream is used up and gs still holds the values parsed
    // before the lower score was sent.
    std::istringstream again(readBytes(dir / DesktopHost::GAME_SERVICE_FILE));
    ASSERT_TRUE(Json::parseFromStream(b, again, &gs, &err));
    EXPECT_EQ(gs["leaderboards"][LEADERBOARDS[1]].asInt(), 1);
}

TEST_F(Desktop, SignInAndOutAreAnswered)
{
    make();
    // Asked for while signed out, so a sign-in is started first and the request is kept until it
    // succeeds. The answer takes a frame, which is why the player is still signed out on the next
    // line.
    requestPlatformFeature(MSG_SHOW_ACHIEVEMENTS);
    EXPECT_FALSE(GameManager::getInstance()->isSignin());
    frame();
    EXPECT_TRUE(GameManager::getInstance()->isSignin());
    EXPECT_TRUE(logged("toast: Achievements unlocked: 0 of 10"));   // then carried out
    Adapter::send(MSG_SIGN_OUT);
    frame();
    EXPECT_FALSE(GameManager::getInstance()->isSignin());

    // A failed sign-in reports nothing to the game and carries nothing out.
    std::string error;
    ASSERT_TRUE(desk->hostSet("signin", "fail", &error));
    logs.clear();
    requestPlatformFeature(MSG_SHOW_LEADERBOARDS);
    // A successful sign-in needed one frame; three leave room for a wrongly carried out request to
    // show itself.
    frame(3);
    EXPECT_FALSE(GameManager::getInstance()->isSignin());
    EXPECT_TRUE(logged("toast: Sign-in failed"));
    EXPECT_FALSE(logged("toast: Leaderboards: - - -"));
}

TEST_F(Desktop, NewUnlocksAreToastedAndLeaderboardsSummarised)
{
    make();
    HostDispatch::receive(13);
    player().load("{ \"save_ver\" : 90, \"clearlevel\" : 0 }");
    // Going from 0 to 12 passes both 3 and 10 in one call, so two achievements are unlocked and
    // toasted without stepping a frame.
    player().setClearLevel(12);   // stage 3 and stage 10
    EXPECT_TRUE(logged("toast: Achievement unlocked: Stage 3 cleared"));
    EXPECT_TRUE(logged("toast: Achievement unlocked: Stage 10 cleared"));
    frame();
    logs.clear();
    player().checkAchievements();   // asked again: nothing new to show
    EXPECT_FALSE(logged("toast: Achievement unlocked: Stage 3 cleared"));

    // Headless: no browser, so the best scores are a toast.
    Adapter::send(MSG_SHOW_LEADERBOARDS);
    // The first board holds the clear level just set, 12; the other two have no score yet and show
    // 0.
    EXPECT_TRUE(logged("toast: Leaderboards: 12 0 0"));
    EXPECT_FALSE(fs::exists(dir / DesktopHost::LEADERBOARD_PAGE));
}

TEST_F(Desktop, ConsentEndsAfterTheConfiguredDelay)
{
    make();
    EXPECT_TRUE(Adapter::ump_getConsentProcessEnd());
    std::string error;
    ASSERT_TRUE(desk->hostSet("consent_delay", "2", &error));
    Adapter::ump_consentRequest();
    // Half of the two seconds, which are 120 frames. The 61 frames below make 121, one more than
    // is due, so rounding in the summed 1/60 steps does not matter.
    frame(60);
    EXPECT_FALSE(Adapter::ump_getConsentProcessEnd());
    frame(61);
    EXPECT_TRUE(Adapter::ump_getConsentProcessEnd());

    EXPECT_FALSE(Adapter::ump_getConsentOn());
    ASSERT_TRUE(desk->hostSet("consent_on", "1", &error));
    EXPECT_TRUE(Adapter::ump_getConsentOn());

    const std::pair<const char*, const char*> bad[] = {
        {"consent_delay", "-1"}, {"consent_delay", "soon"}, {"consent_delay", ""}, {"consent_on", "yes"}, {"volume", "3"},
    };
    for (auto [name, value] : bad) {
        // Emptied each time, so a text left by the previous refusal cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(desk->hostSet(name, value, &error)) << name << " " << value;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Desktop, LanguageAndCountry)
{
    // An empty tag makes the host read env as LANG: "de_AT.UTF-8" gives de and at, while "C" gives
    // en and no country. A country set in the options beats the tag's region, so pt-BR with pt
    // gives pt, not br. "zh-cnx" does not count as zh-CN: it gives zht and no country.
    struct Case { const char* tag; const char* country; const char* env; std::string code, national; };
    const Case cases[] = {
        {"ko-KR", "", nullptr, "ko", "kr"},
        {"zh-hant-TW", "", nullptr, "zht", "tw"},
        {"zh-CN", "", nullptr, "zhs", "cn"},   // a browser's spelling of Android's zh_CN
        {"zh-cnx", "", nullptr, "zht", ""},
        {"pt-BR", "pt", nullptr, "pt", "pt"},
        {"", "", "de_AT.UTF-8", "de", "at"},
        {"", "", "C", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        if (c.env) setenv("LANG", c.env, 1);
        // LC_ALL and LC_MESSAGES take precedence over LANG in POSIX locales, so values from the
        // machine running the test could hide the one set here.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        DesktopHostOptions o;
        o.dataDir = dir.string();
        o.languageTag = c.tag;
        o.country = c.country;
        // Lives on the stack and is never started, so it is registered by hand and has to be
        // unregistered before the end of the loop body, or Adapter would keep a dangling pointer.
        DesktopHost h(o);
        Adapter::setHost(&h);
        EXPECT_EQ(Adapter::getLanguage(), c.code);
        EXPECT_EQ(Adapter::getNational(), c.national);
        EXPECT_EQ(Adapter::getVersionName(), TESS_VERSION);
        Adapter::setHost(nullptr);
    }
}

TEST_F(Desktop, ToastsShowForTwoSecondsAndPagesAreLogged)
{
    make();
    Adapter::send(MSG_TOAST, "You do not have enough of this item.");
    EXPECT_TRUE(logged("toast: You do not have enough of this item."));
    auto toasts = [&] {
        int n = 0;
        for (eng::Node* child : scene->getChildren())
            if (child->getName() == DesktopHost::TOAST_NAME) {
                ++n;
                EXPECT_EQ(child->getLocalZOrder(), DesktopHost::TOAST_Z);
            }
        return n;
    };
    EXPECT_EQ(toasts(), 1);
    Adapter::send(MSG_TOAST, "The newest replaces the one still showing.");
    frame();
    EXPECT_EQ(toasts(), 1);
    // 111 frames since the second toast, about 1.85 s, so it is still up. The 15 below make 126,
    // past the 120 frames of two seconds.
    frame(110);
    EXPECT_EQ(toasts(), 1);
    frame(15);
    EXPECT_EQ(toasts(), 0);

    Adapter::send(MSG_OPEN_STORE_PAGE, "com.plovtek.tessarinth");
    EXPECT_TRUE(logged("host: store page https://play.google.com/store/apps/details?id=com.plovtek.tessarinth"));
}

TEST_F(Desktop, PlaysTheConsentAndPromotionHelperClasses)
{
    DesktopHostOptions o;
    o.languageTag = "ko-KR";
    o.country = "de";
    o.packageId = "com.plovtek.other";
    o.installed = {"com.plovtek.a", "com.plovtek.b"};
    DesktopHost& h = make(o);
    EXPECT_EQ(h.agm_getLanguage(), "ko-KR");
    EXPECT_EQ(h.agm_getPackage(), "com.plovtek.other");
    EXPECT_EQ(h.gdpr_getCountry(), "de");
    h.agm_openUrl("http://127.0.0.1:1/terms?game=x&lang=ko&os=aos");
    EXPECT_TRUE(logged("host: policy page http://127.0.0.1:1/terms?game=x&lang=ko&os=aos"));
    h.gdpr_openUrl("http://127.0.0.1:1/GdprServer/aosdesc.html");
    EXPECT_TRUE(logged("host: GDPR page http://127.0.0.1:1/GdprServer/aosdesc.html"));

    // On the first frame: the installed apps, then the promotion's set-up.
    MoreManager::closeInstance();
    EXPECT_TRUE(MoreManager::getInstance()->getInstalled().empty());
    frame();
    EXPECT_EQ(MoreManager::getInstance()->getInstalled(), o.installed);
    EXPECT_EQ(MoreManager::getInstance()->getScreen(), PLOV_SCREEN_TALL);
    // The set-up may have requests under way; they are cancelled before the manager is closed.
    eng::HttpClient::get()->cancelAll();
    MoreManager::closeInstance();

    DesktopHostOptions plain;
    EXPECT_EQ(make(plain).agm_getPackage(), "com.plovtek.tessarinth");
}
