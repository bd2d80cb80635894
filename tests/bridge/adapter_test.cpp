// What each incoming host call does, what the game sends in reply, purchase
// crediting, the sign-in gate and the start of a match.
#include "app/Scenes.h"
#include "bridge/MoveEvent.h"
#include "bridge/dispatch/HostDispatch.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "services/SaveFixture.h"
#include "services/SignInGate.h"

#include <climits>
#include <functional>

// Adds a shortcut to the game manager; the recording host, the player and the save file come from
// SaveFixture.
class Bridge : public SaveFixture {
protected:
    GameManager& gm() { return *GameManager::getInstance(); }
};

TEST_F(Bridge, PlainIncomingCodes)
{
    // The last three fields are the flags expected after the code arrives in the given mode.
    struct Case { int code; int mode; bool win, finish, ready; };
    const Case cases[] = {
        {2, MODE_STAGE, false, false, true},
        {4, MODE_STAGE, false, false, false},  // results of a match count only in a match
        {4, MODE_MULTI, true, true, false},
        {7, MODE_STAGE, false, false, false},
        {7, MODE_MULTI, true, true, false},
        {6, MODE_ENDLESS, false, false, false},
        {11, MODE_STAGE, true, true, false},   // in any mode
        {11, 0, true, true, false},
        {99, MODE_MULTI, false, false, false},
        {-1, MODE_MULTI, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Flags outlive a call, so each case starts from a reset manager; otherwise a win from one
        // row would leak into the next.
        gm().reset();
        gm().setGameMode(c.mode);
        HostDispatch::receive(c.code);
        EXPECT_EQ(gm().isWin(), c.win);
        EXPECT_EQ(gm().isGameFinish(), c.finish);
        EXPECT_EQ(gm().isReadyForStart(), c.ready);
    }

    gm().reset();
    gm().setGameMode(MODE_MULTI);
    // The win is set beforehand because a reset manager already reports false; only this way does
    // the test show that code 6 takes the win away as well as ending the match.
    gm().setWin(true);
    HostDispatch::receive(6);
    EXPECT_FALSE(gm().isWin());
    EXPECT_TRUE(gm().isGameFinish());

    gm().reset();
    HostDispatch::receive(11, 5);   // every receiveInt is ignored
    EXPECT_FALSE(gm().isWin());
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(Bridge, SignInChecksAchievementsAndSignOutForgets)
{
    player().load("{ \"clearlevel\" : 3 }");
    HostDispatch::receive(13);
    EXPECT_TRUE(gm().isSignin());
    // Order matters in this comparison: the achievement goes first, then one score per
    // leaderboard. The first board gets the loaded clearlevel of 3, the other two get 0.
    EXPECT_EQ(host.sent, (std::vector<std::string>{std::string("31(") + ACHIEVEMENTS[0].id + ")",
                                                   std::string("33(") + LEADERBOARDS[0] + ",3)",
                                                   std::string("33(") + LEADERBOARDS[1] + ",0)",
                                                   std::string("33(") + LEADERBOARDS[2] + ",0)"}));
    HostDispatch::receive(14);
    EXPECT_FALSE(gm().isSignin());
}

TEST_F(Bridge, RecordRequestIsAnsweredWithTheCountryAsText)
{
    host.national = "KR";
    HostDispatch::receive(10);
    // The country goes out as text with the number 16 beside it, not as the byte record that the
    // sign-in gate sends.
    EXPECT_EQ(host.sent, std::vector<std::string>{"30(KR,16)"});
}

TEST_F(Bridge, TextIncomingCodes)
{
    HostDispatch::receive(26, "250");
    EXPECT_EQ(player().getReward(), 250);
    // Grants waiting for the settings popup add up; nothing else takes them away.
    for (const char* nothing : {"lots", "0", "-40", ""}) HostDispatch::receive(26, nothing);
    EXPECT_EQ(player().getReward(), 250);
    HostDispatch::receive(26, "100");
    EXPECT_EQ(player().getReward(), 350);
    HostDispatch::receive(26, "99999999999999999999");   // saturates instead of wrapping
    EXPECT_EQ(player().getReward(), INT_MAX);

    // The list alternates product id and price. Prices land in the slot of their pack, here 0 and
    // 3, the unknown id x is skipped, and a pack that is not listed keeps the text "BUY".
    HostDispatch::receive(34, "tessarinth_gold_2000|$1|tessarinth_gold_20000|$9|x|y");
    EXPECT_STREQ(gm().getPrices(0), "$1");
    EXPECT_STREQ(gm().getPrices(3), "$9");
    EXPECT_STREQ(gm().getPrices(1), "BUY");

    HostDispatch::receive(39, "Rival");
    EXPECT_STREQ(gm().getEnemyName(), "Rival");
    // A null name must replace the earlier one with empty text, not leave "Rival" standing.
    HostDispatch::receive(39, nullptr);
    EXPECT_STREQ(gm().getEnemyName(), "");

    HostDispatch::receive(77, "ignored");
    // Moves are taken only from the byte form of code 3, so the same code with text queues
    // nothing.
    HostDispatch::receive(3, "not bytes");
    EXPECT_EQ(gm().getMultiDataCount(), 0u);
}

TEST_F(Bridge, RemoteCopyIsMergedWrittenAndSentBack)
{
    player().setGold(300);   // save_ver 1
    // Drops whatever setGold may have sent, so the upload count below concerns the merge alone.
    host.sent.clear();
    HostDispatch::receive(16, "{ \"save_ver\" : 8, \"gold\" : 9000, \"clearlevel\" : 40 }");
    EXPECT_EQ(player().getGold(), 9000);
    player().flush();   // written off the frame; the upload follows the write
    const InfoDat f = readInfoDat(infoDat());
    // The remote copy wins with version 8 over 1, and writing the merged data raises the version
    // once more, to 9.
    EXPECT_EQ(f.json["save_ver"].asInt64(), 9);
    EXPECT_EQ(f.json["clearlevel"].asInt(), 40);
    ASSERT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);
    // The upload carries the very text that was written to the file, so both copies hold the same
    // version.
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD)[0], "15(" + f.text + ")");

    // An older copy changes nothing, yet ours is written and sent back.
    host.sent.clear();
    HostDispatch::receive(16, "{ \"save_ver\" : 2, \"gold\" : 1 }");
    // Version 2 is behind the local 9, so its gold of 1 is not taken; the write still moves the
    // version on to 10.
    EXPECT_EQ(player().getGold(), 9000);
    player().flush();
    EXPECT_EQ(readInfoDat(infoDat()).json["save_ver"].asInt64(), 10);
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);
}

TEST_F(Bridge, PurchasesCreditTheirPack)
{
    // The number in a product id is not the gold it gives: tessarinth_gold_2000 credits 500. The
    // match is exact, so different capitals or an unlisted size credit nothing.
    const std::pair<const char*, int> cases[] = {
        {"tessarinth_gold_2000", 500},    {"tessarinth_gold_5000", 1250},   {"tessarinth_gold_10000", 2750},
        {"tessarinth_gold_20000", 6000},  {"tessarinth_gold_50000", 16250}, {"tessarinth_gold_100000", 35000},
        {"tessarinth_gold_200", 0},       {"TESSARINTH_GOLD_2000", 0},      {"", 0},   // not ours: nothing
    };
    for (auto [id, gold] : cases) {
        SCOPED_TRACE(id);
        HostDispatch::forgetPurchases();   // each is a purchase of its own
        // Gold adds up over the loop, so each case compares with the balance just before it.
        const int before = player().getGold();
        HostDispatch::receive(36, id);
        EXPECT_EQ(player().getGold(), before + gold);
        // Flushing inside the loop gives each credited pack its own write and upload. Left until
        // the end, the writes could not be told apart.
        player().flush();
        EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), before + gold);
    }
    // Six known packs make six uploads; the three ids that credit nothing cause none.
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 6u);
}

// Gold near the top of int plus a pack stays at the top instead of turning
// negative (and being saved and uploaded so).
TEST_F(Bridge, APurchaseOnTopOfAFortuneSaturates)
{
    // Leaves room for only 647 more gold below 2147483647, while the pack brings 35000.
    player().load("{ \"save_ver\" : 3, \"gold\" : 2147483000 }");
    HostDispatch::receive(36, "tessarinth_gold_100000");
    EXPECT_EQ(player().getGold(), INT32_MAX);
    player().flush();
    EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), INT32_MAX);
    ASSERT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);
    EXPECT_NE(host.withCode(MSG_SAVE_UPLOAD)[0].find("\"gold\" : 2147483647"), std::string::npos);
}

TEST_F(Bridge, MoveEventsAreQueuedDecoded)
{
    struct Case { const char* name; std::vector<unsigned char> bytes; MULTI_DATA expected; };
    // The first byte is the kind, followed by 32-bit values with the high byte first: 0, 0, 1,
    // 0x2C is 300. A last value with fewer than four bytes stays zero, and values past the eighth
    // are dropped: 40 bytes hold nine whole values, of which eight are kept.
    const Case cases[] = {
        {"move", {3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2}, {3, {1, 4, 2, 0, 0, 0, 0, 0}}},
        {"deal", {5, 0, 0, 1, 0x2C, 0, 0, 0, 0, 0, 0, 2, 0xBC, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, {300, 0, 700, 0, 0, 0, 0, 0}}},
        {"timeout", {6}, {6, {0, 0, 0, 0, 0, 0, 0, 0}}},
        {"short value is left zero", {1, 0, 0, 0}, {1, {0, 0, 0, 0, 0, 0, 0, 0}}},
        {"negative", {2, 0xFF, 0xFF, 0xFF, 0xFE}, {2, {-2, 0, 0, 0, 0, 0, 0, 0}}},
        {"longer than eight values", std::vector<unsigned char>(40, 1), {1, {0x01010101, 0x01010101, 0x01010101, 0x01010101, 0x01010101, 0x01010101, 0x01010101, 0x01010101}}},
    };
    for (const Case& c : cases) HostDispatch::receive(3, c.bytes.data(), int(c.bytes.size()));
    HostDispatch::receive(3, nullptr, 0);   // nothing to decode
    HostDispatch::receive(4, cases[0].bytes.data(), 13);   // only code 3 carries moves
    // All events are queued before any is read, so this count also proves that the empty event and
    // the one under code 4 added nothing.
    ASSERT_EQ(gm().getMultiDataCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call hands out the oldest event and removes it, which is why the cases can be
        // walked in the order they were sent.
        const MULTI_DATA d = gm().getMultiData();
        EXPECT_EQ(d.kind, c.expected.kind);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(d.values[i], c.expected.values[i]) << i;
    }
}

TEST_F(Bridge, MoveEventsEncodeToTheirWireLengths)
{
    // Compares whole messages as hex, so length, byte order and padding are checked together. A
    // message is one byte for the kind plus four for each value: 5 for a release, 13 for a move, 1
    // for a timeout.
    auto hex = [](const MoveEventBytes& b) { return RecordingHost::hex(b.data, b.length); };
    EXPECT_EQ(hex(encodeRelease(2)), "0100000002");
    EXPECT_EQ(hex(encodePick(0)), "0200000000");
    EXPECT_EQ(hex(encodeMove(1, 4, 2)), "03000000010000000400000002");
    // Six values make 25 bytes. The -1 travels as ffffffff in two's complement, and 802 as
    // 00000322.
    EXPECT_EQ(hex(encodeMoveAndDeal(0, -1, 8, 100, 802, 10000)),
              "0400000000ffffffff0000000800000064000003220000" "2710");
    // A deal has only three codes but is filled up with zeros to six values, which makes it as
    // long as a move with a deal.
    EXPECT_EQ(hex(encodeDeal(0, 301, 705)), "05000000000000012d000002c1000000000000000000000000");
    EXPECT_EQ(hex(encodeTimeout()), "06");

    // Sends the extremes of int32 through both directions, where a lost sign or a swapped byte
    // would show. Only six values are encoded, so the last two decoded ones must be zero.
    const MoveEventBytes b = encodeMoveAndDeal(2, -5, INT32_MIN, INT32_MAX, -1, 0);
    const MULTI_DATA d = decodeMoveEvent(b.data, b.length);
    EXPECT_EQ(d.kind, 4);
    const int32_t expected[8] = {2, -5, INT32_MIN, INT32_MAX, -1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.values[i], expected[i]);
}

TEST_F(Bridge, SignInGate)
{
    host.national = "JP";
    // While signed out, each request becomes a sign-in message, 13, that carries the code of the
    // wanted feature; the match and sign-in requests add the country record.
    requestPlatformFeature(MSG_SHOW_ACHIEVEMENTS);
    requestPlatformFeature(MSG_MULTI_REQUEST);
    requestPlatformFeature(MSG_SIGN_IN);
    // From here on requests go straight out under their own codes, 19 and 8.
    gm().setSignin(true);
    requestPlatformFeature(MSG_SHOW_LEADERBOARDS);
    requestPlatformFeature(MSG_MULTI_REQUEST);
    // The country as a 16-byte record: 4a and 50 are the letters J and P, and the rest is filled
    // with zeros.
    const std::string record = "4a500000000000000000000000000000";
    EXPECT_EQ(host.sent, (std::vector<std::string>{"13(18)", "13(8," + record + ")", "13(13," + record + ")", "19",
                                                   "8(0," + record + ")"}));
}

TEST_F(Bridge, QueriesReachTheHostAndTheSaveData)
{
    host.version = "1.2.3";
    EXPECT_EQ(Adapter::getVersionName(), "1.2.3");
    EXPECT_EQ(Adapter::getNational(), "KR");
    EXPECT_EQ(Adapter::getAppName(), "Tessarinth");
    Adapter::ump_consentRequest();
    EXPECT_EQ(host.consentRequests, 1);
    EXPECT_TRUE(Adapter::ump_getConsentProcessEnd());
    player().load("{ \"win_count\" : 4, \"lose_count\" : 2 }");
    player().setLevel(77);
    EXPECT_EQ(HostDispatch::getWinCount(), 4);
    EXPECT_EQ(HostDispatch::getLoseCount(), 2);
    EXPECT_EQ(HostDispatch::getMapLevel(), 77);
    EXPECT_EQ(HostDispatch::getMode(), 0);
    // An unknown key yields a fixed text, so callers get a printable string and not null.
    EXPECT_STREQ(HostDispatch::getStr("NO_SUCH_KEY"), "Text Load Fail");

    // Without a host every call is a no-op and every answer empty.
    Adapter::setHost(nullptr);
    Adapter::send(MSG_SCREEN, "MAIN");
    EXPECT_EQ(Adapter::getVersionName(), "");
    EXPECT_FALSE(Adapter::ump_getConsentProcessEnd());
    EXPECT_FALSE(Adapter::ump_getConsentOn());
    // The empty answer of a missing host is turned into "none" here, unlike the version name
    // above.
    EXPECT_STREQ(gm().getMyNational(), "none");
    // The list is not cleared in this test, so this also shows that the queries made while the
    // host was set left no message.
    EXPECT_EQ(host.sent.size(), 0u);
}

// Puts a plain scene on the director, so that a match start has a running scene to schedule on and
// to replace.
class MatchStart : public Bridge {
protected:
    void SetUp() override
    {
        Bridge::SetUp();
        registerScenes();
        eng::Director::get()->reset();
        scene = eng::Scene::create();
        eng::Director::get()->runWithScene(scene);
        // One frame is stepped first, so the tests begin with the scene in place and not merely
        // handed over.
        eng::Director::get()->stepFrame(1.0f / 60);
    }
    void TearDown() override
    {
        // Goes back in the opposite order to SetUp: the director lets go of its scenes, then the
        // last reference is dropped, and the save fixture is taken down at the end.
        eng::Director::get()->reset();
        scene.reset();
        Bridge::TearDown();
    }
    // The tests compare this pointer and query its timers after the director has moved on; without
    // a reference of their own they could be reading a freed object.
    eng::RefPtr<eng::Scene> scene;   // kept alive past its replacement
};

TEST_F(MatchStart, SessionChangesAtOnceAndTheSceneAtTheNextFrame)
{
    // Plays the part of an event left over from an earlier match; gameStart must empty the queue,
    // or the new match would begin with a stale move.
    gm().pushMultiData(MULTI_DATA{3, {}});
    // The two blocks differ on purpose: the opponent's starts with a zero byte and reads as
    // "none", which would not come out if the first block were used instead.
    const unsigned char first[] = {9, 9};
    const unsigned char second[] = {0, 0};
    HostDispatch::gameStart(true, first, 2, second, 2);
    EXPECT_TRUE(gm().isCorrectMode(MODE_MULTI));
    EXPECT_TRUE(gm().isMyFirst());
    EXPECT_STREQ(gm().getEnemyNational(), "none");
    EXPECT_EQ(gm().getMultiDataCount(), 0u);
    EXPECT_TRUE(logged("enemyNation : "));
    // Deferred: still the same scene inside the call, with a one-shot waiting on it.
    EXPECT_EQ(eng::Director::get()->getRunningScene(), scene);
    // The timer is found by its key, and the same check after the change shows that it ran once
    // and is gone.
    EXPECT_TRUE(scene->isScheduled(HostDispatch::START_KEY));

    // The one-shot fires at the next frame's timers; the replacement lands at the one after.
    eng::Director::get()->stepFrame(1.0f / 60);
    eng::Director::get()->stepFrame(1.0f / 60);
    EXPECT_NE(eng::Director::get()->getRunningScene(), scene);
    EXPECT_FALSE(scene->isScheduled(HostDispatch::START_KEY));
}

TEST_F(MatchStart, OpponentCountryComesFromTheSecondBlock)
{
    struct Case { std::vector<unsigned char> second; const char* national; bool meFirst; };
    // The blocks need no closing zero: two bytes or even one are read up to the given length, and
    // a zero byte ends the text earlier, as in the first row.
    const Case cases[] = {
        {{'k', 'r', 0, 0}, "kr", false},
        {{'j', 'p'}, "jp", true},
        {{'d'}, "d", true},
        {{}, "none", false},
        {{0, 'x'}, "none", false},   // reads as empty text
    };
    for (const Case& c : cases) {
        // An empty block is passed as null with length 0. No frame is stepped between the calls,
        // so each one must overwrite the country and the turn order left by the one before.
        HostDispatch::gameStart(c.meFirst, nullptr, 0, c.second.empty() ? nullptr : c.second.data(), int(c.second.size()));
        EXPECT_STREQ(gm().getEnemyNational(), c.national);
        EXPECT_EQ(gm().isMyFirst(), c.meFirst);
    }
}
