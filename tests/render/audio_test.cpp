// The null audio device: nothing plays, every request is recorded in order.
#include "engine/Audio.h"
#include "engine/Files.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

using namespace eng;

namespace {

TEST(AudioTest, NullDeviceRecordsEveryRequestInOrder)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tess-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sound");
    // The sound only has to exist for the missing() check at the end; these four bytes are not a
    // playable WAV.
    std::ofstream(dir / "sound" / "pop.wav") << "RIFF";
    Files::get()->setSearchPaths({dir.string() + "/"});
    Files::get()->clearMissing();

    Audio* a = Audio::get();
    a->useNullDevice();
    EXPECT_TRUE(a->isNull());
    // Audio is shared by the whole process, so whatever was recorded earlier is dropped before
    // counting starts.
    a->takeRequests();
    a->playMusic("sound/bgm.ogg");
    a->playEffect("sound/pop.wav");
    a->playEffect("sound/pop.wav");   // overlapping effects are two requests
    a->pauseMusic();
    a->resumeMusic();
    a->stopMusic();
    // Pause, resume and stop name no file, so their path is expected to be empty.
    const std::vector<std::pair<AudioRequest::Kind, std::string>> want{
        {AudioRequest::MusicPlay, "sound/bgm.ogg"}, {AudioRequest::Effect, "sound/pop.wav"},
        {AudioRequest::Effect, "sound/pop.wav"},    {AudioRequest::MusicPause, ""},
        {AudioRequest::MusicResume, ""},            {AudioRequest::MusicStop, ""},
    };
    const auto got = a->takeRequests();
    // Stops here on a wrong count, as the loop would otherwise index past the end of got.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].first) << i;
        EXPECT_EQ(got[i].path, want[i].second) << i;
    }
    // Taking the requests also empties the record.
    EXPECT_TRUE(a->takeRequests().empty());
    // Only the sound that is not there is reported missing, once.
    a->playMusic("sound/bgm.ogg");
    // The music was asked for twice since clearMissing, here and at the start, yet is listed once;
    // pop.wav exists and is not listed.
    EXPECT_EQ(Files::get()->missing(), std::vector<std::string>{"sound/bgm.ogg"});

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(AudioTest, DummyDeviceSurvivesUndecodableSounds)
{
    // SDL's dummy audio driver: a real mixer, no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A prefix different from the other test's, as both may run under the same process id.
    const auto dir = std::filesystem::temp_directory_path() / ("tess-audio2-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.ogg") << "not a sound";
    Files::get()->setSearchPaths({dir.string() + "/"});
    Audio* a = Audio::get();
    // SDL chooses its driver when audio starts, so the variable above has to be set before this
    // call.
    if (!a->openDevice()) GTEST_SKIP() << "no audio device at all";
    EXPECT_FALSE(a->isNull());
    a->takeRequests();
    a->playEffect("bad.ogg");
    a->playEffect("bad.ogg");
    a->playMusic("bad.ogg");
    a->playMusic("missing.ogg");
    a->stopMusic();
    // Two effects, two music starts and one stop: a request counts even when its file cannot be
    // decoded or found.
    EXPECT_EQ(a->takeRequests().size(), 5u);
    // Closing puts the shared Audio back into its null state, so the real mixer does not outlive
    // this test.
    a->close();
    EXPECT_TRUE(a->isNull());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
