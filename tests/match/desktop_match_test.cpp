// The desktop host playing its part of a match: the game's requests, ready
// and move messages go to a real service on loopback, and what the service
// says comes back as the host's incoming calls.
#include "engine/Director.h"
#include "engine/Scene.h"
#include "platform/desktop/host/DesktopHost.h"
#include "platform/desktop/host/MatchClient.h"
#include "bridge/dispatch/HostDispatch.h"
#include "platform/match/MatchService.h"
#include "services/SaveFixture.h"
#include "services/SignInGate.h"

#include <functional>

namespace {

class DesktopMatch : public SaveFixture {
protected:
    std::unique_ptr<DesktopHost> desk;
    match::MatchService service;
    eng::Scene* scene = nullptr;
    std::vector<std::string> opponentSaw;
    std::unique_ptr<MatchClient> opponent;

    void SetUp() override
    {
        SaveFixture::SetUp();
        eng::Director::get()->reset();
        scene = eng::Scene::create();
        eng::Director::get()->runWithScene(scene);
        eng::Director::get()->stepFrame(1.0f / 60);
    }
    void TearDown() override
    {
        opponent.reset();
        desk.reset();
        service.close();
        eng::Director::get()->reset();
        SaveFixture::TearDown();
    }
    std::string open()
    {
        match::ServiceOptions o;
        o.port = 0;
        std::string error;
        EXPECT_TRUE(service.open(o, nullptr, error)) << error;
        return "127.0.0.1:" + std::to_string(service.port());
    }
    DesktopHost& make(const std::string& address, const std::string& botExecutable = "")
    {
        DesktopHostOptions o;
        o.botExecutable = botExecutable;
        o.dataDir = dir.string();
        o.languageTag = "ko-KR";
        o.openPages = false;
        o.match = address;
        o.playerName = "alice";
        o.matchConnectTimeoutMs = 300;
        desk = std::make_unique<DesktopHost>(o);
        desk->start();
        return *desk;
    }
    void makeOpponent(const std::string& address)
    {
        MatchClient::Callbacks cb;
        cb.start = [this](bool first, const match::Record&, const std::string& name) {
            opponentSaw.push_back(std::string("start ") + (first ? "first " : "second ") + name);
        };
        cb.ready = [this] { opponentSaw.push_back("ready"); };
        cb.event = [this](const uint8_t* e, size_t n) { opponentSaw.push_back("event " + std::to_string(e[0]) + "/" + std::to_string(n)); };
        opponent = std::make_unique<MatchClient>(cb);
        std::string error;
        ASSERT_TRUE(opponent->setAddress(address, error));
        match::Record r{};
        r[0] = 'd', r[1] = 'e';
        opponent->request(r, "bob");
    }
    // The host runs its per-frame work; the scene itself is not stepped, so
    // the board the match would open never replaces the test's scene.
    bool until(const std::function<bool()>& done, uint64_t ms = 3000)
    {
        const uint64_t end = match::MatchService::nowMs() + ms;
        while (match::MatchService::nowMs() < end) {
            service.service(1);
            desk->update(0);
            if (opponent) opponent->poll();
            if (done()) return true;
        }
        return false;
    }
    std::string toast()
    {
        for (eng::Node* child : scene->getChildren())
            if (child->getName() == DesktopHost::TOAST_NAME) return "shown";
        return "";
    }
    GameManager& gm() { return *GameManager::getInstance(); }
    // A service, a host on it that asks for a match as the game does, and an opponent who joins.
    void requestMatch()
    {
        const std::string address = open();
        make(address);
        const unsigned char record[16] = {'k', 'r'};
        Adapter::send(MSG_MULTI_REQUEST, 0, record, 16);
        makeOpponent(address);
    }
};

} // namespace

TEST_F(DesktopMatch, AMatchRequestedByTheGameIsPlayedThroughTheService)
{
    requestMatch();
    ASSERT_TRUE(until([&] { return gm().isCorrectMode(MODE_MULTI) && !opponentSaw.empty(); }));
    EXPECT_STREQ(gm().getEnemyName(), "bob");
    EXPECT_STREQ(gm().getEnemyNational(), "de");
    const bool aliceFirst = opponentSaw[0] == "start second alice";
    EXPECT_EQ(gm().isMyFirst(), aliceFirst);
    EXPECT_TRUE(scene->isScheduled(HostDispatch::START_KEY)) << "the board follows at the next frame";

    // Readiness once both start popups are drawn.
    Adapter::send(MSG_MULTI_READY);
    EXPECT_FALSE(until([&] { return gm().isReadyForStart(); }, 200));
    opponent->ready();
    ASSERT_TRUE(until([&] { return gm().isReadyForStart(); }));

    // Moves both ways, in order.
    const unsigned char deal[25] = {5, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 200};
    const unsigned char pick[5] = {2, 0, 0, 0, 2};
    if (aliceFirst) {
        Adapter::send(MSG_MULTI_DATA, deal, 25);
        Adapter::send(MSG_MULTI_DATA, pick, 5);
        ASSERT_TRUE(until([&] { return opponentSaw.size() == 4; }));
        EXPECT_EQ(opponentSaw, (std::vector<std::string>{opponentSaw[0], "ready", "event 5/25", "event 2/5"}));
    } else {
        opponent->event(deal, 25);
        opponent->event(pick, 5);
        ASSERT_TRUE(until([&] { return gm().getMultiDataCount() == 2; }));
        EXPECT_EQ(gm().getMultiData().kind, 5);
        const MULTI_DATA picked = gm().getMultiData();
        EXPECT_EQ(picked.kind, 2);
        EXPECT_EQ(picked.values[0], 2);
    }

    // The opponent's connection goes: this side is told it won.
    opponent->close();
    ASSERT_TRUE(until([&] { return gm().isGameFinish(); }));
    EXPECT_TRUE(gm().isWin());
}

// What the menu's versus button does while signed out: the sign-in gate asks
// the host to sign in and then carry out the match request, which the service pairs.
TEST_F(DesktopMatch, OnlyAHostWithAServiceHasOneAndItPairsAMatchAskedForWhileSignedOut)
{
    make("");
    EXPECT_FALSE(desk->hasMatchService());
    make("bot", (dir / "no-such-game").string());
    EXPECT_FALSE(desk->hasMatchService()) << "no opponent could be started";

    const std::string address = open();
    make(address);
    ASSERT_TRUE(desk->hasMatchService());
    gm().setSignin(false);
    requestPlatformFeature(MSG_MULTI_REQUEST);
    makeOpponent(address);
    ASSERT_TRUE(until([&] { return gm().isCorrectMode(MODE_MULTI) && !opponentSaw.empty(); }));
    EXPECT_TRUE(gm().isSignin());
    EXPECT_STREQ(gm().getEnemyName(), "bob");
}

TEST_F(DesktopMatch, AServiceThatCannotBeReachedIsAToast)
{
    std::string address;
    {
        match::MatchService gone;
        match::ServiceOptions o;
        o.port = 0;
        std::string error;
        ASSERT_TRUE(gone.open(o, nullptr, error));
        address = "127.0.0.1:" + std::to_string(gone.port());
    }
    make(address);
    const unsigned char record[16] = {'k', 'r'};
    Adapter::send(MSG_MULTI_RETRY, 0, record, 16);
    ASSERT_TRUE(until([&] { return logged("toast: cannot reach the match service at " + address); }));
    EXPECT_EQ(toast(), "shown");
    EXPECT_FALSE(gm().isCorrectMode(MODE_MULTI));
}

TEST_F(DesktopMatch, LosingTheServiceMidMatchIsALossAndAToast)
{
    requestMatch();
    ASSERT_TRUE(until([&] { return gm().isCorrectMode(MODE_MULTI); }));
    // The service goes away: the host counts this side as gone, as the service would have.
    service.close();
    ASSERT_TRUE(until([&] { return gm().isGameFinish(); }));
    EXPECT_FALSE(gm().isWin());
    EXPECT_TRUE(logged("toast: the match service refused: the match service is shutting down"));
    EXPECT_EQ(toast(), "shown");
}
