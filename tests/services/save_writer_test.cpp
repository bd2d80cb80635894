// Saves off the frame: the setters hand the record over at once, the writer
// puts the newest of a frame on disk in the background, and nothing is lost at
// the points where the game may be stopped.
#include "engine/FileWriter.h"
#include "services/SaveFixture.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {
void stepFrame() { eng::Director::get()->stepFrame(1.0f / 60); }

// Waits (in real time, bounded) for the background writer.
bool waitFor(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

class SaveWriter : public SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // Only the frame's kick writes, so a count per frame means something.
        eng::FileWriter::setUnkickedDelay(std::chrono::hours(1));
    }
    void TearDown() override
    {
        SaveFixture::TearDown();
        eng::FileWriter::setUnkickedDelay(std::chrono::milliseconds(250));
    }
};

TEST_F(SaveWriter, ManySetterCallsInAFrameMakeOneWrite)
{
    for (int i = 1; i <= 40; ++i) player().setGold(100 + i);
    player().setSound(false);
    player().setClearLevel(7);
    EXPECT_EQ(player().getSaveVersion(), 42);   // every change made its record at once
    EXPECT_FALSE(fs::exists(infoDat()));        // but nothing was written on the game's thread
    EXPECT_EQ(player().getWriteCount(), 0u);

    stepFrame();   // the frame's kick
    ASSERT_TRUE(waitFor([&] { return player().getWriteCount() == 1; }));
    const InfoDat f = readInfoDat(infoDat());
    ASSERT_TRUE(f.sound);
    EXPECT_EQ(f.json["save_ver"].asInt64(), 42);   // the newest record won
    EXPECT_EQ(f.json["gold"].asInt(), 140);
    EXPECT_EQ(f.json["clearlevel"].asInt(), 7);

    // One upload, with the newest record, once it is on disk.
    stepFrame();
    ASSERT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD)[0], "15(" + f.text + ")");

    // Frames without changes write nothing.
    for (int i = 0; i < 10; ++i) stepFrame();
    player().flush();
    EXPECT_EQ(player().getWriteCount(), 1u);
    EXPECT_EQ(eng::Director::get()->getScheduler()->count(), 0u);   // the frame work stops when idle
}

TEST_F(SaveWriter, QuitAndBackgroundFlush)
{
    player().setGold(500);
    EXPECT_FALSE(fs::exists(infoDat()));
    EXPECT_TRUE(player().flush());   // what going to the background does
    EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), 500);
    EXPECT_EQ(host.withCode(MSG_SAVE_UPLOAD).size(), 1u);

    // Quitting without a frame: the instance's end writes what it holds.
    player().setGold(600);
    PlayerInfo::removeInstance();
    EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), 600);
    player().load();
    EXPECT_EQ(player().getGold(), 600);
}

TEST_F(SaveWriter, AFailedWriteIsRetriedAtTheNextChange)
{
    const fs::path blocked = dir / "blocked";
    writeBytes(blocked, "x");   // a plain file where the directory should be
    eng::Files::get()->setWritablePath(blocked.string() + "/");
    player().setGold(777);
    EXPECT_FALSE(player().flush());
    EXPECT_TRUE(loggedStart("create file failed: " + blocked.string() + "/info.dat: "));
    EXPECT_TRUE(player().isDirty());

    // The directory comes back; the next setter call writes the newest record,
    // even one that stores the value already held.
    fs::remove(blocked);
    fs::create_directories(blocked);
    player().setGold(777);
    stepFrame();
    ASSERT_TRUE(waitFor([&] { return player().getWriteCount() == 1; }));
    EXPECT_EQ(readInfoDat(blocked / "info.dat").json["gold"].asInt(), 777);
    EXPECT_FALSE(player().isDirty());
}

TEST_F(SaveWriter, WithoutFramesTheRecordIsWrittenAMomentLater)
{
    eng::FileWriter::setUnkickedDelay(std::chrono::milliseconds(20));
    player().setGold(321);
    ASSERT_TRUE(waitFor([&] { return player().getWriteCount() == 1; }));
    EXPECT_EQ(readInfoDat(infoDat()).json["gold"].asInt(), 321);
}

// Temporary files of writes that were killed midway go at the next start;
// names that only look alike stay.
TEST_F(SaveWriter, StaleTemporaryFilesAreRemovedAtStart)
{
    for (const char* name : {"info.dat.tmpA1b2C3", "info.dat.tmpzzzzzz", "info.dat.tmp", "info.dat.tmpABCDEFG",
                             "other.dat.tmpA1b2C3", "info.dat.bad"})
        writeBytes(dir / name, "x");
    player().load();
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"info.dat.tmp", "info.dat.tmpABCDEFG", "other.dat.tmpA1b2C3", "info.dat.bad"}));
}
