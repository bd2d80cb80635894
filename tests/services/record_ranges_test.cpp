// Odd values in a sound record: each field has its range, a value outside it
// or of the wrong type falls back (to the default, or to the nearest end where
// that keeps progress) with one log line, and the file as it was is kept
// aside once. A remote copy with such values keeps what we hold.
// Also: several fields changed as one reach the writer as one record.
#include "services/SaveFixture.h"

#include <climits>

namespace {
int uploads(const RecordingHost& h) { return int(h.withCode(MSG_SAVE_UPLOAD).size()); }
} // namespace

class RecordRanges : public SaveFixture {};

TEST_F(RecordRanges, OddValuesFallBackWithOneLineEachAndTheFileIsKeptAside)
{
    struct Case {
        const char* key;
        const char* value;   // as JSON
        long long expected;
    };
    const std::vector<Case> cases = {
        {"clearlevel", "1e300", 500},          // clamped: the progress stays
        {"clearlevel", "-2147483648", 0},      // would lock every stage below it
        {"clearlevel", "501", 500},
        {"item_plus", "-5", 0},
        {"item_minus", "\"9\"", 3},             // a text: the default
        {"bgcolor", "7", 0},
        {"gold", "-1", 0},
        {"gold", "2.5", 2},
        {"review_count", "9", 2},
        {"attendance_count", "7", -1},
        {"bonus_reward_stage", "-3", 0},
        {"bonus_reward_time", "-1", 0},
        {"endless_best", "true", 0},
        {"win_count", "99999999999", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        PlayerInfo::removeInstance();
        fs::remove_all(dir);
        fs::create_directories(dir);
        logs.clear();
        const std::string text = std::string("{ \"save_ver\" : 7, \"gold\" : 300, \"clearlevel\" : 12, \"") + c.key +
                                 "\" : " + c.value + " }";
        const std::string bytes = makeInfoDat(text);
        writeBytes(infoDat(), bytes);
        player().load();

        long long got = 0;
        const std::string k = c.key;
        if (k == "clearlevel") got = player().getClearLevel();
        else if (k == "item_plus") got = player().getItemPlus();
        else if (k == "item_minus") got = player().getItemMinus();
        else if (k == "bgcolor") got = player().getBGColorType();
        else if (k == "gold") got = player().getGold();
        else if (k == "review_count") got = player().getReviewCount();
        else if (k == "attendance_count") got = player().getAttendanceCount();
        else if (k == "bonus_reward_stage") got = player().getBonusRewardStage();
        else if (k == "bonus_reward_time") got = player().getBonusRewardTime();
        else if (k == "endless_best") got = player().getEndlessBestScore();
        else if (k == "win_count") got = player().getWinCount();
        EXPECT_EQ(got, c.expected);
        const auto named = std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(std::string("\"") + c.key + "\"") != std::string::npos;
        });
        EXPECT_EQ(named, 1) << ::testing::PrintToString(logs);
        // The file as it was is kept; the mended record replaces it.
        EXPECT_EQ(readBytes(dir / "info.dat.bad"), bytes);
        const InfoDat now = saved();
        ASSERT_TRUE(now.sound);
        EXPECT_EQ(now.json[c.key].asInt64(), c.expected);
        // A second start finds a sound file and keeps no second copy.
        PlayerInfo::removeInstance();
        player().load();
        EXPECT_FALSE(fs::exists(dir / "info.dat.bad2"));
    }
}

TEST_F(RecordRanges, ASoundFileIsNotKeptAside)
{
    writeBytes(infoDat(), makeInfoDat("{ \"save_ver\" : 3, \"gold\" : 0, \"clearlevel\" : 500, \"attendance_count\" : 6 }"));
    player().load();
    EXPECT_EQ(player().getClearLevel(), 500);
    EXPECT_FALSE(fs::exists(dir / "info.dat.bad"));
    EXPECT_FALSE(player().isDirty());
    EXPECT_EQ(player().getWriteCount(), 0u);
}

TEST_F(RecordRanges, ARemoteCopyWithOddValuesKeepsWhatWeHold)
{
    player().load("{ \"save_ver\" : 5, \"gold\" : 900, \"clearlevel\" : 40, \"item_plus\" : 6, \"bgcolor\" : 1 }");
    logs.clear();
    player().load(R"({ "save_ver" : 9, "gold" : -5, "clearlevel" : 1e300, "item_plus" : "many",
                       "bgcolor" : 7, "endless_best" : 30 })");
    EXPECT_EQ(player().getSaveVersion(), 9);
    EXPECT_EQ(player().getGold(), 900);
    EXPECT_EQ(player().getClearLevel(), 40);
    EXPECT_EQ(player().getItemPlus(), 6);
    EXPECT_EQ(player().getBGColorType(), 1);
    EXPECT_EQ(player().getEndlessBestScore(), 30);   // a sound value is taken
    EXPECT_EQ(logs.size(), 4u) << ::testing::PrintToString(logs);
    EXPECT_FALSE(fs::exists(dir / "info.dat.bad"));
}

TEST_F(RecordRanges, AChangeOfSeveralFieldsIsOneRecord)
{
    player().setGold(2000);
    const int64_t before = player().getSaveVersion();
    host.sent.clear();
    player().change([before](PlayerInfo& p) {
        p.setGold(p.getGold() - 1000);
        EXPECT_TRUE(p.isDirty());
        p.setItemPlus(p.getItemPlus() + 9);
        {
            PlayerInfo::Change inner(p);   // nested: still one
            p.setAttendanceCount(2);
        }
        EXPECT_EQ(p.getSaveVersion(), before);   // nothing handed over yet
    });
    EXPECT_EQ(player().getSaveVersion(), before + 1);
    const InfoDat f = saved();
    ASSERT_TRUE(f.sound);
    EXPECT_EQ(f.json["gold"].asInt(), 1000);
    EXPECT_EQ(f.json["item_plus"].asInt(), 12);
    EXPECT_EQ(f.json["attendance_count"].asInt(), 2);
    EXPECT_EQ(uploads(host), 1);
    // A change that changes nothing writes nothing.
    player().change([](PlayerInfo& p) { p.setGold(p.getGold()); });
    EXPECT_EQ(player().getSaveVersion(), before + 1);
}
