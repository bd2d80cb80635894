// The launch flow headless: the intro's tick rule and the first scene choice.
#include "app/AppDelegate.h"
#include "app/IntroScene.h"
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/FileWriter.h"
#include "engine/Settings.h"
#include "services/PlayerInfo.h"
#include "support/Headless.h"
#include "support/Session.h"

#include <chrono>
#include <filesystem>
#include <typeinfo>

namespace {

struct FakeHost : HostCalls {
    bool consentEnded = true;
    std::vector<int> sent;
    void send(int code) override { sent.push_back(code); }
    void send(int code, const char*) override { sent.push_back(code); }
    bool ump_getConsentProcessEnd() override { return consentEnded; }
};

class LaunchTest : public testsupport::SessionTest<FakeHost> {
protected:
    static std::string rootLayer()
    {
        eng::Scene* s = eng::Director::get()->getRunningScene();
        for (eng::Node* c : s->getChildren())
            if (dynamic_cast<eng::Layer*>(c)) return typeid(*c).name();
        return "";
    }
};

TEST_F(LaunchTest, IntroLeavesOnTheTenthTickOnceConsentHasEnded)
{
    ASSERT_TRUE(AppDelegate::applicationDidFinishLaunching());
    eng::Director* d = eng::Director::get();
    testsupport::stepFrames(59);   // nine ticks of 0.1 s
    EXPECT_FALSE(d->hasPendingScene());
    EXPECT_EQ(PlayerInfo::getInstance()->getPlayCount(), 1);
    testsupport::stepFrames(1);    // the tenth
    EXPECT_TRUE(d->hasPendingScene() || d->isInTransition());
    EXPECT_NE(std::find(host.sent.begin(), host.sent.end(), int(MSG_INTRO_DONE)), host.sent.end());
    testsupport::stepFrames(30);
    // First launch ever: straight into stage 1.
    EXPECT_NE(rootLayer().find("GameScene"), std::string::npos) << rootLayer();
    EXPECT_TRUE(GameManager::getInstance()->isCorrectMode(MODE_STAGE));
    EXPECT_EQ(PlayerInfo::getInstance()->getLevel(), 1);
}

// The launch does only what the first frame needs: the play count's record
// and the consent state it worked out are handed over at once and written off
// the frame; going to the background waits for them.
TEST_F(LaunchTest, ThePlayCountIsWrittenAfterTheFirstFrameOffTheFrame)
{
    eng::FileWriter::setUnkickedDelay(std::chrono::hours(1));
    ASSERT_TRUE(AppDelegate::applicationDidFinishLaunching());
    PlayerInfo* info = PlayerInfo::getInstance();
    EXPECT_EQ(info->getPlayCount(), 1);
    EXPECT_EQ(info->getWriteCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/info.dat"));
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/settings.json"));
    testsupport::stepFrames(1);
    AppDelegate::applicationDidEnterBackground();
    EXPECT_EQ(info->getWriteCount(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/info.dat"));
    // Outside the consent area, so not asked again: read back from the disk.
    eng::Settings::get()->reload();
    EXPECT_FALSE(eng::Settings::get()->getBool("GDPR_CHECK_ON", true));
    AppDelegate::applicationWillEnterForeground();
    eng::FileWriter::setUnkickedDelay(std::chrono::milliseconds(250));
}

TEST_F(LaunchTest, IntroWaitsForTheConsentFlowWithoutLimit)
{
    host.consentEnded = false;
    ASSERT_TRUE(AppDelegate::applicationDidFinishLaunching());
    eng::Director* d = eng::Director::get();
    testsupport::stepFrames(600);
    EXPECT_FALSE(d->hasPendingScene());
    EXPECT_NE(rootLayer().find("IntroScene"), std::string::npos);
    // It leaves at the first tick after the flow ends (a tick is 6 frames).
    host.consentEnded = true;
    testsupport::stepFrames(6);
    EXPECT_TRUE(d->hasPendingScene() || d->isInTransition());
}

TEST_F(LaunchTest, ScreenSizeHandlerIgnoresSameAndNonPositiveSizes)
{
    eng::Director* d = eng::Director::get();
    d->setHasWindow(true);
    d->setFrameSize({450, 800});
    const struct { int w, h; float wantW, wantH; } cases[] = {
        {0, 800, 450, 800}, {450, -1, 450, 800}, {450, 800, 450, 800}, {900, 1600, 900, 1600},
    };
    for (auto& c : cases) {
        AppDelegate::applicationScreenSizeChanged(c.w, c.h);
        EXPECT_EQ(d->getFrameSize(), eng::Size(c.wantW, c.wantH)) << c.w << "x" << c.h;
    }
    d->setHasWindow(false);
    AppDelegate::applicationScreenSizeChanged(300, 300);
    EXPECT_EQ(d->getFrameSize(), eng::Size(900, 1600));
}

TEST_F(LaunchTest, BackgroundStopsTheFrameLoopAndForegroundResumesIt)
{
    ASSERT_TRUE(AppDelegate::applicationDidFinishLaunching());
    testsupport::stepFrames(30);
    AppDelegate::applicationDidEnterBackground();
    testsupport::stepFrames(300);   // nothing moves while in the background
    EXPECT_FALSE(eng::Director::get()->hasPendingScene());
    AppDelegate::applicationWillEnterForeground();
    testsupport::stepFrames(30);
    EXPECT_TRUE(eng::Director::get()->hasPendingScene() || eng::Director::get()->isInTransition() ||
                rootLayer().find("GameScene") != std::string::npos);
}

} // namespace
