// "info.dat" on disk: the layout as an independent reader sees it, and every
// kind of broken file the game must survive without losing what it holds.
#include "services/SaveFixture.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>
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
    const InfoDat f = saved();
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

// Each broken file is rejected with its log line naming the path and what is
// wrong; the defaults stand and the file is kept aside, byte for byte, before
// anything can replace it.
TEST_F(SaveFile, BrokenFilesAreKeptAsideAndTheInitialValuesStand)
{
    const std::string good = record("\"gold\" : 999");
    const std::string high = record("\"note\" : \"\xC3\xA9\xC3\xA9\xC3\xA9\", \"gold\" : 999");
    int64_t unsignedSum = 0;
    for (unsigned char c : high) unsignedSum += c;

    const std::string path = infoDat().string();
    struct Case { const char* name; std::string bytes; std::string log; };
    const Case cases[] = {
        {"empty file", "", "invalid data: " + path + ": 0 bytes, shorter than the length field"},
        {"truncated header", le64(int64_t(good.size())).substr(0, 5), "invalid data: " + path + ": 5 bytes"},
        {"truncated text", le64(int64_t(good.size())) + good.substr(0, 10), "invalid data: " + path + ": length"},
        {"truncated checksum", le64(int64_t(good.size())) + good + le64(signedByteSum(good)).substr(0, 4), "invalid data: " + path + ": length"},
        {"wrong checksum", le64(int64_t(good.size())) + good + le64(signedByteSum(good) + 1), "invalid data: " + path + ": checksum mismatch"},
        {"high bytes summed unsigned", le64(int64_t(high.size())) + high + le64(unsignedSum), "invalid data: " + path + ": checksum mismatch"},
        {"negative length", le64(-5) + good + le64(signedByteSum(good)), "invalid data: " + path + ": negative length -5"},
        {"huge length", le64(INT64_MAX) + good + le64(signedByteSum(good)), "invalid data: " + path + ": length"},
        {"length past the end", le64(int64_t(good.size()) + 9) + good + le64(signedByteSum(good)), "invalid data: " + path + ": length"},
        {"not JSON", makeInfoDat("not json"), "invalid data: " + path + ": the record is not a JSON object"},
        {"an array", makeInfoDat("[1, 2]"), "invalid data: " + path + ": the record is not a JSON object"},
        {"a number", makeInfoDat("42"), "invalid data: " + path + ": the record is not a JSON object"},
        {"cut JSON", makeInfoDat("{ \"gold\" : "), "invalid data: " + path + ": the record is not a JSON object"},
        {"empty text", makeInfoDat(""), "invalid data: " + path + ": the record is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        fs::remove(dir / "info.dat.bad");
        PlayerInfo::removeInstance();
        writeBytes(infoDat(), c.bytes);
        player().load();
        EXPECT_TRUE(loggedStart(c.log));
        EXPECT_TRUE(loggedStart("the damaged " + path + " kept as " + path + ".bad") ||
                    loggedStart("the unusable " + path + " kept as " + path + ".bad"));
        EXPECT_EQ(player().getGold(), 100);
        EXPECT_EQ(player().getSaveVersion(), 0);
        EXPECT_FALSE(player().isDirty());
        EXPECT_FALSE(fs::exists(infoDat()));
        EXPECT_EQ(readBytes(dir / "info.dat.bad"), c.bytes);
        // The next write makes a fresh record beside it.
        player().setGold(5);
        EXPECT_EQ(saved().json["gold"].asInt(), 5);
        EXPECT_EQ(readBytes(dir / "info.dat.bad"), c.bytes);
    }
}

// Missing and unreadable are different: a file we cannot read is not a first run.
TEST_F(SaveFile, UnreadableFilesAreKeptAsideWithTheReason)
{
    const std::string path = infoDat().string();
    // Over the size limit (16 MiB): a sparse file costs nothing.
    {
        std::ofstream big(infoDat(), std::ios::binary);
        big.seekp((16 << 20) + 1);
        big.put('x');
    }
    player().load();
    EXPECT_TRUE(loggedStart("file read failed: " + path + ": larger than 16777216 bytes")) << logs.front();
    EXPECT_TRUE(fs::exists(dir / "info.dat.bad"));
    EXPECT_FALSE(fs::exists(infoDat()));

    // No permission to read: a second copy aside does not replace the first.
    if (::geteuid() != 0) {   // root reads anything
        logs.clear();
        PlayerInfo::removeInstance();
        writeBytes(infoDat(), makeInfoDat(record("\"gold\" : 4242")));
        ::chmod(infoDat().c_str(), 0);
        player().load();
        EXPECT_TRUE(loggedStart("file read failed: " + path + ": Permission denied"));
        EXPECT_TRUE(loggedStart("the unreadable " + path + " kept as " + path + ".bad2"));
        EXPECT_EQ(player().getGold(), 100);
        ::chmod((dir / "info.dat.bad2").c_str(), 0600);
        EXPECT_EQ(readBytes(dir / "info.dat.bad2"), makeInfoDat(record("\"gold\" : 4242")));
    }
}

// A file that cannot be moved aside is never written over: this run saves nothing.
TEST_F(SaveFile, AFileThatCannotBeKeptAsideIsNeverOverwritten)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root renames anything";
    writeBytes(infoDat(), "broken");
    ::chmod(dir.c_str(), 0500);
    player().load();
    EXPECT_TRUE(loggedStart("the damaged " + infoDat().string() + " could not be kept aside ("));
    EXPECT_FALSE(player().isSavingEnabled());
    player().setGold(900);
    player().flush();
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(readBytes(infoDat()), "broken");
    EXPECT_EQ(player().getWriteCount(), 0u);
}

TEST_F(SaveFile, MissingFileIsAFirstRun)
{
    player().load();
    EXPECT_TRUE(logged("file read failed: " + infoDat().string() + ": no such file (a first run)"));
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

// The local file is always taken at start, whatever its version: a negative
// one (an older build's wrapped count) counts from 0, the largest one stays
// the largest instead of wrapping on the next write.
TEST_F(SaveFile, TheLocalFileIsTakenWhateverItsVersion)
{
    struct Case { int64_t stored; int64_t held; int64_t next; };
    const Case cases[] = {{-5, 0, 1}, {INT64_MIN, 0, 1}, {INT64_MAX, INT64_MAX, INT64_MAX}, {INT64_MAX - 1, INT64_MAX - 1, INT64_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        logs.clear();
        PlayerInfo::removeInstance();
        writeBytes(infoDat(), makeInfoDat("{ \"save_ver\" : " + std::to_string(c.stored) +
                                          ", \"gold\" : 9999, \"endless_best\" : 5000, \"clearlevel\" : 42 }"));
        player().load();
        EXPECT_EQ(player().getGold(), 9999);
        EXPECT_EQ(player().getEndlessBestScore(), 5000);
        EXPECT_EQ(player().getClearLevel(), 42);
        EXPECT_EQ(player().getSaveVersion(), c.held);
        EXPECT_EQ(c.stored < 0, loggedStart(infoDat().string() + ": \"save_ver\" " + std::to_string(c.stored) + " is negative"));
        player().setPlayCount(player().getPlayCount() + 1);
        const InfoDat f = saved();
        EXPECT_EQ(f.json["save_ver"].asInt64(), c.next);
        EXPECT_EQ(f.json["gold"].asInt(), 9999);
    }
}

// A remote copy at the largest version: the next write must not wrap to the
// smallest (which the next start would refuse and the launch counter overwrite).
TEST_F(SaveFile, ARemoteCopyAtTheLargestVersionSurvivesTheNextStart)
{
    player().load(("{ \"save_ver\" : " + std::to_string(INT64_MAX) + ", \"gold\" : 9999, \"endless_best\" : 5000, \"clearlevel\" : 42 }").c_str());
    player().save(true);
    EXPECT_EQ(saved().json["save_ver"].asInt64(), INT64_MAX);
    ASSERT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);
    EXPECT_NE(host.withCode(MSG_SAVE_UPLOAD)[0].find(std::to_string(INT64_MAX)), std::string::npos);
    PlayerInfo::removeInstance();
    player().load();
    player().setPlayCount(player().getPlayCount() + 1);
    EXPECT_EQ(player().getGold(), 9999);
    EXPECT_EQ(saved().json["clearlevel"].asInt(), 42);
    // A copy at the same version is still taken.
    player().load(("{ \"save_ver\" : " + std::to_string(INT64_MAX) + ", \"gold\" : 1 }").c_str());
    EXPECT_EQ(player().getGold(), 1);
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
    EXPECT_FALSE(player().flush());
    EXPECT_TRUE(loggedStart("create file failed: " + (dir / "blocker").string() + "/info.dat: cannot create a temporary file: Not a directory"));
    EXPECT_EQ(player().getGold(), 777);
    EXPECT_TRUE(player().isDirty());   // the record waits for the next try
    logs.clear();
    player().setGold(778);   // the next write tries again
    EXPECT_FALSE(player().flush());
    EXPECT_TRUE(loggedStart("create file failed"));
}
