// PlayerInfo's rules: setters, the version rule for incoming copies, keys of
// the wrong type, achievements, identifiers and the automatic background.
#include "services/SaveFixture.h"

#include <climits>
#include <cstring>
#include <functional>
#include <regex>
#include <set>

namespace {
// Counts the uploads recorded since host.sent was last cleared; SetterRules clears it for each
// case, so its expected number is 0 or 1 and not a running total.
int uploads(const RecordingHost& h) { return int(h.withCode(MSG_SAVE_UPLOAD).size()); }
} // namespace

class PlayerRules : public SaveFixture {};

// For every setter: a value the rule refuses changes nothing and writes nothing;
// a value it takes is stored, written, and (for progress) uploaded once.
TEST_F(PlayerRules, SetterRules)
{
    using Set = std::function<void(PlayerInfo&, int)>;
    using Get = std::function<long long(const PlayerInfo&)>;
    // Values pass through as int for every row, and setSound turns them into a bool with v != 0.
    // Get returns long long so that a 64-bit field such as bonusRewardTime is not cut. progress
    // tells whether the accepted change must also produce an upload.
    struct Case { const char* name; Set set; Get get; int refused; int taken; bool progress; };
    // For an "any different" row, refused must equal the initial value, such as 100 for gold or 3
    // for itemPlus. For an ordered row it lies on the wrong side of it: reviewCount starts at 2,
    // so 3 is refused and 1 is taken. Changing a default in PlayerInfo means changing its row
    // here.
    const Case cases[] = {
        {"clearLevel only greater", [](PlayerInfo& p, int v) { p.setClearLevel(v); }, [](auto& p) { return p.getClearLevel(); }, -1, 4, true},
        {"winCount any different", [](PlayerInfo& p, int v) { p.setWinCount(v); }, [](auto& p) { return p.getWinCount(); }, 0, 2, true},
        {"loseCount any different", [](PlayerInfo& p, int v) { p.setLoseCount(v); }, [](auto& p) { return p.getLoseCount(); }, 0, 3, true},
        {"endlessBest only greater", [](PlayerInfo& p, int v) { p.setEndlessBestScore(v); }, [](auto& p) { return p.getEndlessBestScore(); }, -10, 90, true},
        {"itemPlus any different", [](PlayerInfo& p, int v) { p.setItemPlus(v); }, [](auto& p) { return p.getItemPlus(); }, 3, 0, true},
        {"itemMinus any different", [](PlayerInfo& p, int v) { p.setItemMinus(v); }, [](auto& p) { return p.getItemMinus(); }, 3, 9, true},
        {"attendanceCount any different", [](PlayerInfo& p, int v) { p.setAttendanceCount(v); }, [](auto& p) { return p.getAttendanceCount(); }, -1, 0, true},
        {"attendanceDay only greater", [](PlayerInfo& p, int v) { p.setAttendanceDay(v); }, [](auto& p) { return p.getAttendanceDay(); }, -3, 20260101, true},
        {"gold any different", [](PlayerInfo& p, int v) { p.setGold(v); }, [](auto& p) { return p.getGold(); }, 100, -50, true},
        {"reward any different", [](PlayerInfo& p, int v) { p.setReward(v); }, [](auto& p) { return p.getReward(); }, 0, 300, true},
        {"bgColor any different", [](PlayerInfo& p, int v) { p.setBGColor(v); }, [](auto& p) { return p.getBGColorType(); }, 0, 2, false},
        {"sound any different", [](PlayerInfo& p, int v) { p.setSound(v != 0); }, [](auto& p) { return p.isSoundOn(); }, 1, 0, false},
        {"bonusRewardTime any different", [](PlayerInfo& p, int v) { p.setBonusRewardTime(v); }, [](auto& p) { return p.getBonusRewardTime(); }, 0, 77, false},
        {"bonusRewardStage any different", [](PlayerInfo& p, int v) { p.setBonusRewardStage(v); }, [](auto& p) { return p.getBonusRewardStage(); }, 0, 40, false},
        {"bonusRewardPlayCount any different", [](PlayerInfo& p, int v) { p.setBonusRewardPlayCount(v); }, [](auto& p) { return p.getBonusRewardPlayCount(); }, 0, 5, false},
        {"reviewCount only smaller", [](PlayerInfo& p, int v) { p.setReviewCount(v); }, [](auto& p) { return p.getReviewCount(); }, 3, 1, false},
        {"playCount any different", [](PlayerInfo& p, int v) { p.setPlayCount(v); }, [](auto& p) { return p.getPlayCount(); }, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh instance holding the initial values. Ending an instance writes a
        // record it still holds, so the file is removed and the sent messages are cleared after
        // this, not before.
        PlayerInfo::removeInstance();
        fs::remove(infoDat());
        host.sent.clear();
        const long long before = c.get(player());

        c.set(player(), c.refused);
        EXPECT_EQ(c.get(player()), before);
        // Writes happen in the background, so a missing file alone would not prove that the call
        // was refused. The dirty flag shows that no record is waiting either.
        EXPECT_FALSE(player().isDirty());
        EXPECT_FALSE(fs::exists(infoDat()));

        c.set(player(), c.taken);
        EXPECT_EQ(c.get(player()), c.taken);
        EXPECT_FALSE(player().isUploadPending());
        // saved() has to come before the checks on the dirty flag and the uploads, because both
        // depend on the record having reached the disk.
        const InfoDat f = saved();
        ASSERT_TRUE(f.sound);
        // A fresh instance is at version 0 and the refused call must not count, so the one
        // accepted change gives exactly 1.
        EXPECT_EQ(f.json["save_ver"].asInt64(), 1);
        EXPECT_FALSE(player().isDirty());   // cleared by the write
        EXPECT_EQ(uploads(host), c.progress ? 1 : 0);
    }
}

TEST_F(PlayerRules, StoredSumsHoldAtTheEndsOfInt)
{
    struct Case { int a; long long b; int sum; };
    // The last row shows the order of the clamping. INT64_MAX is first brought down to INT32_MAX,
    // and INT32_MIN + INT32_MAX is -1; clamping only the exact 64-bit sum would give INT32_MAX
    // instead.
    const Case cases[] = {
        {1, 2, 3},          {INT32_MAX - 5, 5, INT32_MAX}, {2147483000, 35000, INT32_MAX}, {INT32_MAX, 1, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN}, {-5, INT64_MIN, INT32_MIN}, {5, INT64_MAX, INT32_MAX}, {INT32_MIN, INT64_MAX, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(addSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
    player().setGold(INT32_MAX - 10);
    // The sum would pass the limit by 34990 and that excess is dropped, not remembered: taking
    // away 100 afterwards starts from INT32_MAX itself.
    player().addGold(35000);
    EXPECT_EQ(player().getGold(), INT32_MAX);
    player().addGold(-100);
    EXPECT_EQ(player().getGold(), INT32_MAX - 100);
}

TEST_F(PlayerRules, SetLevelIsClampedAndNeverWritten)
{
    // The accepted range is 1 to 500 with both ends included; the pairs 0 to 1 and 501 to 500 test
    // the first value outside each end.
    const std::pair<int, int> cases[] = {{0, 1}, {-7, 1}, {1, 1}, {250, 250}, {500, 500}, {501, 500}, {INT32_MAX, 500}};
    for (auto [in, out] : cases) {
        player().setLevel(in);
        EXPECT_EQ(player().getLevel(), out) << in;
    }
    EXPECT_FALSE(fs::exists(infoDat()));
}

// Only a change makes a record: once written, a setter with the value it
// already holds writes nothing (the write cleared the dirty flag).
TEST_F(PlayerRules, OnlyAChangeCountsAVersion)
{
    player().setGold(100);   // unchanged: no write
    // The explicit flush makes the missing file conclusive: had the unchanged value made a record,
    // it would be on disk now and not still waiting for the writer.
    player().flush();
    EXPECT_FALSE(fs::exists(infoDat()));
    player().setGold(101);
    // This repeat may arrive while the first record is still waiting to be written. It must not
    // count a second version, so the file holds save_ver 1.
    player().setGold(101);
    EXPECT_EQ(saved().json["save_ver"].asInt64(), 1);
    player().setGold(101);
    EXPECT_EQ(saved().json["save_ver"].asInt64(), 1);
    EXPECT_EQ(uploads(host), 1);
    player().setUseAgree();
    player().setUseAgree();
    EXPECT_EQ(saved().json["save_ver"].asInt64(), 2);
    EXPECT_TRUE(readInfoDat(infoDat()).json["user_agree"].asBool());
    // Two writes in total, one for the gold and one for the agreement. Neither the repeated
    // setters nor the repeated saved() calls added another.
    EXPECT_EQ(player().getWriteCount(), 2u);
}

// The remote copy leaves once its record is on disk, so it is never ahead of the file.
TEST_F(PlayerRules, UploadFollowsTheWriteWithTheSameText)
{
    player().save(true);
    // Asking for an upload with save(true) sends nothing by itself; the message appears only after
    // saved() below has put the record on disk.
    EXPECT_EQ(uploads(host), 0);
    const std::string text = saved().text;
    ASSERT_EQ(uploads(host), 1);
    // The upload carries exactly the text held in the file, so the remote copy and the local
    // record cannot differ even in spacing.
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD)[0], "15(" + text + ")");
}

TEST_F(PlayerRules, IncomingCopiesFollowTheVersionRule)
{
    player().load("{ \"save_ver\" : 5, \"gold\" : 500 }");
    EXPECT_EQ(player().getSaveVersion(), 5);
    player().load("{ \"save_ver\" : 4, \"gold\" : 400 }");   // older: ignored
    EXPECT_EQ(player().getGold(), 500);
    // A copy that is taken replaces the whole record and is not merged into it. Gold therefore
    // falls from 500 back to the default 100, because this text has no "gold" key.
    player().load("{ \"save_ver\" : 5, \"clearlevel\" : 9 }");   // equal: taken, absent keys take defaults
    EXPECT_EQ(player().getClearLevel(), 9);
    EXPECT_EQ(player().getGold(), 100);
    // Taking a copy is not a local change, so it neither marks the record dirty nor writes the
    // file.
    EXPECT_FALSE(player().isDirty());
    EXPECT_FALSE(fs::exists(infoDat()));
}

// A record nested deeper than the JSON reader's limit (from a remote copy or a
// tampered file) is a text that does not parse: nothing changes, no abort.
TEST_F(PlayerRules, DeeplyNestedRecordsChangeNothing)
{
    // Gold 300 and version 3 both differ from the initial 100 and 0, so a reset to the defaults
    // would be noticed as well as a partly read text.
    player().load("{ \"save_ver\" : 3, \"gold\" : 300 }");
    // None of these texts is ever closed, so they could not parse at any depth. The point is that
    // reading them returns normally and leaves the held values alone.
    for (const std::string& open : {std::string(5000, '['), "{\"a\":" + std::string(3000, '['), std::string(2000, '{')}) {
        player().load(open.c_str());
        EXPECT_EQ(player().getGold(), 300);
        EXPECT_EQ(player().getSaveVersion(), 3);
    }
}

// Keys of the wrong JSON type in a remote copy keep what we hold (a file's
// take the defaults: record_ranges_test), never an abort.
TEST_F(PlayerRules, WrongTypesTakeTheDefaults)
{
    player().load("{ \"save_ver\" : 3, \"gold\" : 5, \"sound\" : false, \"item_plus\" : 9 }");
    player().load(R"({ "save_ver" : 3, "gold" : "lots", "sound" : 0, "item_plus" : 2.5,
                       "clearlevel" : 4.0, "win_count" : 99999999999, "uuid" : 12,
                       "attendance_count" : null, "bonus_reward_time" : "soon",
                       "achi_stage_3" : "yes", "review_count" : [1], "bgcolor" : {} })");
    EXPECT_EQ(player().getGold(), 5);
    EXPECT_FALSE(player().isSoundOn());
    EXPECT_EQ(player().getItemPlus(), 9);
    EXPECT_EQ(player().getClearLevel(), 4);   // an integral number is still an integer
    EXPECT_EQ(player().getWinCount(), 0);
    EXPECT_EQ(player().getFullUUID(), "");
    EXPECT_EQ(player().getAttendanceCount(), -1);
    EXPECT_EQ(player().getBonusRewardTime(), 0);
    EXPECT_FALSE(player().isAchieved(0));
    EXPECT_EQ(player().getReviewCount(), 2);
    EXPECT_EQ(player().getBGColorType(), 0);

    // A wrong-typed "save_ver" reads as 0, which is older than what is held.
    player().load("{ \"save_ver\" : \"9\", \"gold\" : 1 }");
    EXPECT_EQ(player().getGold(), 5);
}

TEST_F(PlayerRules, ImplausibleRemoteIdentifierKeepsOurs)
{
    const std::string ours = "AAAAAAAA-BBBB-1CCC-8DDD-EEEEEEEEEEEE";
    struct Case { std::string incoming; std::string kept; };
    // An accepted identifier has 12 to 36 characters. The accented text is 12 bytes long and the
    // one with spaces is 36, so both pass on length and are refused for their characters alone.
    const Case cases[] = {
        {"12345678901", ours},                                  // 11: too short
        {"123456789012", "123456789012"},                       // 12: the shortest we accept
        {"11111111-2222-1333-8444-555555555555", "11111111-2222-1333-8444-555555555555"},
        {"11111111-2222-1333-8444-5555555555556", ours},        // 37: too long
        {"", ours},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", ours},   // not ASCII: the writer would mangle it
        {"11111111 2222 1333 8444 555555555555", ours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incoming);
        PlayerInfo::removeInstance();
        player().load(("{ \"uuid\" : \"" + ours + "\" }").c_str());
        // Neither copy names a version, so both count as 0 and the second is taken as equal. Only
        // the identifier is judged separately.
        player().load(("{ \"uuid\" : \"" + c.incoming + "\", \"gold\" : 7 }").c_str());
        EXPECT_EQ(player().getFullUUID(), c.kept);
        EXPECT_EQ(player().getGold(), 7);   // the rest of the copy is still taken
    }
}

// Unlock requests in table order, only for unconfirmed ones, then the three boards.
TEST_F(PlayerRules, AchievementCheckOrder)
{
    // Clear level 100, 3000 points and 50 wins ask for indexes 0, 2, 3, 5, 6 and 7. Index 1 is
    // left out because "achi_stage_10" already marks it as confirmed; 4, 8 and 9 are not reached.
    player().load("{ \"clearlevel\" : 100, \"endless_best\" : 3000, \"win_count\" : 50, \"achi_stage_10\" : true }");
    player().checkAchievements();
    const std::vector<std::string> expected = {
        std::string("31(") + ACHIEVEMENTS[0].id + ")", std::string("31(") + ACHIEVEMENTS[2].id + ")",
        std::string("31(") + ACHIEVEMENTS[3].id + ")", std::string("31(") + ACHIEVEMENTS[5].id + ")",
        std::string("31(") + ACHIEVEMENTS[6].id + ")", std::string("31(") + ACHIEVEMENTS[7].id + ")",
        std::string("33(") + LEADERBOARDS[0] + ",100)",  std::string("33(") + LEADERBOARDS[1] + ",50)",
        std::string("33(") + LEADERBOARDS[2] + ",3000)",
    };
    // Compares everything that was sent, not just the messages of one code, so the order is
    // checked and an extra message, such as an upload, would fail the test.
    EXPECT_EQ(host.sent, expected);
    EXPECT_FALSE(player().isAchieved(0));   // only the platform's confirmation sets a flag
}

TEST_F(PlayerRules, ALowerClearLevelStillReportsTheBoards)
{
    player().load("{ \"clearlevel\" : 5 }");
    // The lower value is refused, yet the call still runs the achievement check with the held
    // level 5. That gives one unlock request and all three boards, including those whose scores
    // are still at their initial values.
    player().setClearLevel(2);
    EXPECT_EQ(player().getClearLevel(), 5);
    EXPECT_EQ(host.withCode(MSG_ACHIEVEMENT_UNLOCK).size(), 1u);
    EXPECT_EQ(host.withCode(MSG_LEADERBOARD_SCORE).size(), 3u);
}

TEST_F(PlayerRules, IdentifiersAreSixteenCharactersAndDistinct)
{
    // One set holds both kinds of identifier, so an achievement sharing its text with a
    // leaderboard also lowers the final count.
    std::set<std::string> seen;
    for (const auto& a : ACHIEVEMENTS) { EXPECT_EQ(std::strlen(a.id), 16u); seen.insert(a.id); }
    for (const char* l : LEADERBOARDS) { EXPECT_EQ(std::strlen(l), 16u); seen.insert(l); }
    EXPECT_EQ(seen.size(), size_t(ACHIEVEMENT_COUNT + LEADERBOARD_COUNT));
}

TEST_F(PlayerRules, UnlockConfirmation)
{
    player().callbackAchievement("not-an-id");
    EXPECT_FALSE(fs::exists(infoDat()));   // nothing changed, nothing to write
    player().callbackAchievement(ACHIEVEMENTS[9].id);
    EXPECT_TRUE(player().isAchieved(9));
    EXPECT_TRUE(saved().json["achi_multi_1000"].asBool());
    player().callbackAchievement(nullptr);
    EXPECT_EQ(saved().json["save_ver"].asInt64(), 1);   // nothing changed since the write
}

TEST_F(PlayerRules, ShortIdentifierIsMadeSavedAndKept)
{
    // getUUID comes first because it is the call that makes the identifier; getFullUUID then
    // returns the one made here.
    const std::string shortId = player().getUUID();
    const std::string full = player().getFullUUID();
    EXPECT_TRUE(std::regex_match(full, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-1[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << full;
    // The short form is the last group: the four groups before it take 8 + 4 + 4 + 4 characters
    // and 4 dashes, so it starts at offset 24.
    EXPECT_EQ(shortId, full.substr(24));
    EXPECT_EQ(saved().json["uuid"].asString(), full);
    EXPECT_EQ(uploads(host), 0);

    // This copy is newer and its identifier is plausible, so it passes both rules; the short form
    // already handed out must still not change.
    player().load("{ \"save_ver\" : 50, \"uuid\" : \"11111111-2222-1333-8444-555555555555\" }");
    EXPECT_EQ(std::string(player().getUUID()), shortId);   // stays for the rest of the run
}

// The time fields count 100-ns ticks since 15 October 1582.
TEST_F(PlayerRules, IdentifierTimeFields)
{
    char out[40];
    // The filler shows where writing stops: 36 characters and the ending zero fill out[0] to
    // out[36], and out[37] must keep its 'x'.
    std::memset(out, 'x', sizeof out);
    eng::Clock::fix(0);
    M_Create_UUID(out);
    // At Unix time 0 the tick count is 0x01B21DD213814000. Its low 32 bits come first, then 1DD2,
    // and the top part 01B2 becomes 11B2 once the version digit 1 is set.
    EXPECT_EQ(std::string(out, 19), "13814000-1DD2-11B2-");
    EXPECT_EQ(out[36], '\0');
    EXPECT_EQ(out[37], 'x');
    // The node's first byte always has its lowest bit set.
    EXPECT_EQ(std::stoi(std::string(out + 24, 2), nullptr, 16) & 1, 1);

    eng::Clock::fix(1767225600);
    M_Create_UUID(out);
    // Seconds become 100-ns ticks by the factor 10000000, and the constant is the distance from
    // 1582 to Unix time 0. The sum needs 64 bits, hence the ull suffixes.
    const uint64_t t = 1767225600ull * 10000000ull + 0x01B21DD213814000ull;
    char head[20];
    std::snprintf(head, sizeof head, "%08X-%04X-%04X-", unsigned(t & 0xFFFFFFFF), unsigned((t >> 32) & 0xFFFF),
                  unsigned((t >> 48) | 0x1000));
    EXPECT_EQ(std::string(out, 19), head);
}

TEST_F(PlayerRules, AutomaticBackgroundFollowsTheLocalHour)
{
    struct Case { const char* time; int type; int shown; };
    // Type 0 shows 1 from 07:00:00 to 17:59:59 and 2 otherwise. Types 1 and 2 are shown as they
    // are, whatever the hour, which is why type 2 is tried at noon and type 1 at night.
    const Case cases[] = {
        {"2026-03-01T07:00:00", 0, 1}, {"2026-03-01T17:59:59", 0, 1}, {"2026-03-01T18:00:00", 0, 2},
        {"2026-03-01T06:59:59", 0, 2}, {"2026-03-01T12:00:00", 2, 2}, {"2026-03-01T23:00:00", 1, 1},
    };
    for (const Case& c : cases) {
        int64_t at = 0;
        // Parsing the text as local time keeps the expected hour the same whatever time zone the
        // test machine uses.
        ASSERT_TRUE(eng::Clock::parseLocal(c.time, at));
        eng::Clock::fix(at);
        player().setBGColor(c.type);
        EXPECT_EQ(player().getBGColor(), c.shown) << c.time << " type " << c.type;
    }
}

TEST_F(PlayerRules, TwoPlayerRecordHoldsTheCountry)
{
    host.national = "KR";
    const unsigned char* r = player().getMultiInfo();
    // The two letters are stored as the bytes 4b and 52, and the rest of the 16-byte record is
    // zero.
    EXPECT_EQ(RecordingHost::hex(r, player().getMultiInfoLength()), "4b520000000000000000000000000000");

    // Both objects start afresh before the country changes, so "KR" cannot carry over from either
    // the session or the old player instance.
    GameManager::getInstance()->reset();
    PlayerInfo::removeInstance();
    host.national = "";   // the session stores "none": the record stays zero
    EXPECT_EQ(RecordingHost::hex(player().getMultiInfo(), 16), std::string(32, '0'));
}
