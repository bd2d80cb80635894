// Sound effects and music through the engine's null audio device, which
// records every request.
#include "engine/Audio.h"
#include "engine/Files.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "support/Session.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Turns the requests recorded since the last call into short texts, such as "effect
// sound/ogg/2.ogg", or just "stop" for a request without a path. Reading also empties the device's
// record, so a bare take() discards what came before.
std::vector<std::string> take()
{
    std::vector<std::string> out;
    for (const eng::AudioRequest& r : eng::Audio::get()->takeRequests()) {
        // Indexed by r.kind, so the names must stand in the order of the enumerators' values. A
        // further kind needs its name here, or the read goes past the array.
        const char* kind[] = {"effect", "play", "stop", "pause", "resume"};
        out.push_back(std::string(kind[r.kind]) + (r.path.empty() ? "" : " " + r.path));
    }
    return out;
}
} // namespace

class Sound : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tess-sound-" + std::to_string(::getpid()));
    SoundManager* sm = SoundManager::getInstance();

    void SetUp() override
    {
        std::filesystem::create_directories(dir);
        eng::Files::get()->setWritablePath(dir.string() + "/");
        eng::Audio::get()->useNullDevice();
        testsupport::resetSession();
        // The manager is a singleton and may still hold music from the test before. Stopping it
        // can leave a request of its own, which take() then drops.
        sm->stopBgm();
        take();
    }
    void TearDown() override
    {
        testsupport::resetSession();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(Sound, EffectsPlayTheirNumberedFileAndAreListedForTheDump)
{
    sm->playEffect(SOUND_DROP);
    sm->playEffect(SOUND_TURN);
    sm->playEffect(SOUND_DROP);   // effects may overlap: each request plays
    EXPECT_EQ(take(), (std::vector<std::string>{"effect sound/ogg/2.ogg", "effect sound/ogg/16.ogg", "effect sound/ogg/2.ogg"}));
    EXPECT_EQ(sm->takePlayedEffects(), (std::vector<int>{2, 16, 2}));
    EXPECT_TRUE(sm->takePlayedEffects().empty());
}

TEST_F(Sound, SoundOffPlaysNothingAndStopsTheMusic)
{
    sm->playBgm(SOUND_RESULT);
    PlayerInfo::getInstance()->setSound(false);
    // Empties the record after the setting has changed, so the "stop" expected below can only come
    // from playEffect, which looks at the setting when it is called.
    take();
    sm->playEffect(SOUND_BUTTON);
    EXPECT_EQ(take(), std::vector<std::string>{"stop"});
    EXPECT_EQ(sm->getBgmType(), 0);
    EXPECT_TRUE(sm->takePlayedEffects().empty());

    // Switching it on is heard at the next request, with nothing else to call.
    PlayerInfo::getInstance()->setSound(true);
    sm->playEffect(SOUND_BUTTON);
    EXPECT_EQ(take(), std::vector<std::string>{"effect sound/ogg/1.ogg"});
}

TEST_F(Sound, MusicIsNotRestartedForTheSameType)
{
    sm->playBgm(SOUND_RESULT);
    sm->playBgm(SOUND_RESULT);
    // Two calls with the same type give one request.
    ASSERT_EQ(take().size(), 1u);
    EXPECT_EQ(sm->getBgmType(), SOUND_RESULT);
    sm->playBgm(SOUND_NONE);
    EXPECT_EQ(take(), std::vector<std::string>{"stop"});
    EXPECT_EQ(sm->getBgmType(), 0);
}

// Nothing empties the record in a long window session; it must stay bounded
// and keep the newest requests.
TEST_F(Sound, TheRecordOfPlayedEffectsStaysBounded)
{
    for (int i = 0; i < 10000; ++i) sm->playEffect(i % 2 ? SOUND_DROP : SOUND_PICK);
    // This sound does not occur in the loop, so finding it last shows that the oldest entries were
    // dropped.
    sm->playEffect(SOUND_TURN);
    const std::vector<int> played = sm->takePlayedEffects();
    EXPECT_LE(played.size(), 4096u);
    EXPECT_EQ(played.back(), SOUND_TURN);
    // 10001 effects were asked for; getting fewer back shows that the device's own record is
    // bounded as well.
    EXPECT_LT(eng::Audio::get()->takeRequests().size(), 10001u);
}
