// "info.dat" on disk: the layout as an independent reader sees it, and every
// kind of broken file the game must survive without losing what it holds.
#include "services/SaveFixture.h"

#include <climits>
#include <set>

namespace {
const char* const SAVED_KEYS[] = {
    "save_ver", "clearlevel", "bgcolor", "win_count", "lose_count", "item_plus", "item_minus", "gold",
    "reward", "review_count", "attendance_count", "attendance_day", "endless_best", "bonus_reward_time",
    "bonus_reward_stage", "bonus_reward_playcount", "sound", "user_agree", "playCount", "uuid",
    "achi_stage_3", "achi_stage_10", "achi_stage_50", "achi_stage_100", "achi_stage_300",
    "achi_endless_3000", "achi_multi_1", "achi_multi_50", "achi_multi_100", "achi_multi_1000",
};

std::string record(const std::string& fields)
{
    return "{ \"save_ver\" : 7, " + fields + " }";
}
} // namespace

class SaveFile : public SaveFixture {};

TEST_F(SaveFile, WriteHasTheLayoutTheKeysAndTheirTypes)
{
    player().setGold(250);
    const InfoDat f = readInfoDat(infoDat());
    ASSERT_TRUE(f.sound);
    ASSERT_TRUE(f.json.isObject());

    std::set<std::string> expected(std::begin(SAVED_KEYS), std::end(SAVED_KEYS));
    const auto names = f.json.getMemberNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(f.json["gold"].asInt(), 250);
    EXPECT_EQ(f.json["save_ver"].asInt64(), 1);
    EXPECT_TRUE(f.json["sound"].isBool());
    EXPECT_TRUE(f.json["achi_multi_1000"].isBool());
    EXPECT_TRUE(f.json["uuid"].isString());
    EXPECT_TRUE(f.json["attendance_count"].isInt());
    EXPECT_EQ(f.json["attendance_count"].asInt(), -1);
    // The styled writer's multi-line form, and no terminating zero in the record.
    EXPECT_NE(f.text.find('\n'), std::string::npos);
    EXPECT_EQ(f.text.find('\0'), std::string::npos);
    // Nothing is left behind by the atomic write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SaveFile, WhatIsWrittenIsReadBackAfterARestart)
{
    player().setClearLevel(12);
    player().setGold(4321);
    player().setSound(false);
    player().setBonusRewardTime(5000000000LL);
    player().callbackAchievement(ACHIEVEMENTS[1].id);
    const std::string id = player().getFullUUID();

    PlayerInfo::removeInstance();
    player().load();
    EXPECT_EQ(player().getClearLevel(), 12);
    EXPECT_EQ(player().getGold(), 4321);
    EXPECT_FALSE(player().isSoundOn());
    EXPECT_EQ(player().getBonusRewardTime(), 5000000000LL);
    EXPECT_TRUE(player().isAchieved(1));
    EXPECT_EQ(player().getFullUUID(), id);
    EXPECT_GT(player().getSaveVersion(), 0);
}

// Each broken file is rejected with its log line; the defaults stand and the
// file itself is left exactly as it was.
TEST_F(SaveFile, BrokenFilesKeepTheInitialValues)
{
    const std::string good = record("\"gold\" : 999");
    const std::string high = record("\"note\" : \"\xC3\xA9\xC3\xA9\xC3\xA9\", \"gold\" : 999");
    int64_t unsignedSum = 0;
    for (unsigned char c : high) unsignedSum += c;

    struct Case { const char* name; std::string bytes; const char* log; };
    const Case cases[] = {
        {"empty file", "", "invalid data"},
        {"truncated header", le64(int64_t(good.size())).substr(0, 5), "invalid data"},
        {"truncated text", le64(int64_t(good.size())) + good.substr(0, 10), "invalid data"},
        {"truncated checksum", le64(int64_t(good.size())) + good + le64(signedByteSum(good)).substr(0, 4), "invalid data"},
        {"wrong checksum", le64(int64_t(good.size())) + good + le64(signedByteSum(good) + 1), "invalid data"},
        {"high bytes summed unsigned", le64(int64_t(high.size())) + high + le64(unsignedSum), "invalid data"},
        {"negative length", le64(-5) + good + le64(signedByteSum(good)), "invalid data"},
        {"huge length", le64(INT64_MAX) + good + le64(signedByteSum(good)), "invalid data"},
        {"length past the end", le64(int64_t(good.size()) + 9) + good + le64(signedByteSum(good)), "invalid data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        PlayerInfo::removeInstance();
        writeBytes(infoDat(), c.bytes);
        player().load();
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(player().getGold(), 100);
        EXPECT_EQ(player().getSaveVersion(), 0);
        EXPECT_FALSE(player().isDirty());
        EXPECT_EQ(readBytes(infoDat()), c.bytes);
    }
}

TEST_F(SaveFile, MissingFileIsAFirstRun)
{
    player().load();
    EXPECT_TRUE(logged("file read failed"));
    EXPECT_EQ(player().getGold(), 100);
    EXPECT_FALSE(fs::exists(infoDat()));   // nothing is written until a value changes
}

TEST_F(SaveFile, BytesAbove0x7FAreSummedAsNegative)
{
    // Keys the record does not know are ignored, but their bytes are in the sum.
    const std::string high = record("\"note\" : \"\xC3\xA9\xC3\xA9\xC3\xA9\", \"gold\" : 999");
    ASSERT_LT(signedByteSum(high), 0x7F * int64_t(high.size()));
    writeBytes(infoDat(), makeInfoDat(high));
    player().load();
    EXPECT_EQ(player().getGold(), 999);
}

// Sound layout, but a text that is no record: nothing changes, nothing is logged as damage.
TEST_F(SaveFile, TextThatIsNoRecordChangesNothing)
{
    for (const char* text : {"not json", "[1, 2]", "42", "{ \"gold\" : ", ""}) {
        SCOPED_TRACE(text);
        PlayerInfo::removeInstance();
        writeBytes(infoDat(), makeInfoDat(text));
        player().load();
        EXPECT_EQ(player().getGold(), 100);
        EXPECT_FALSE(logged("invalid data"));
    }
}

TEST_F(SaveFile, ATextEndsAtItsFirstZeroByte)
{
    writeBytes(infoDat(), makeInfoDat(record("\"gold\" : 5") + std::string(1, '\0') + "trailing"));
    player().load();
    EXPECT_EQ(player().getGold(), 5);
}

TEST_F(SaveFile, AFailedWriteIsLoggedAndKeepsTheValues)
{
    // A plain file where the directory should be: nothing can be created under it.
    writeBytes(dir / "blocker", "x");
    eng::Files::get()->setWritablePath((dir / "blocker").string() + "/");
    player().setGold(777);
    EXPECT_TRUE(logged("create file failed"));
    EXPECT_EQ(player().getGold(), 777);
    logs.clear();
    player().setGold(778);   // the next write tries again
    EXPECT_TRUE(logged("create file failed"));
}
