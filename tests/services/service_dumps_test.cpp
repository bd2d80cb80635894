// The "player" and "sounds" sections of the state dump.
#include "app/session/Dump.h"
#include "engine/Audio.h"
#include "services/SaveFixture.h"
#include "services/ServiceDumps.h"
#include "services/SoundManager.h"

class Dumps : public SaveFixture {};

TEST_F(Dumps, PlayerFieldsAndTheSoundsSinceTheLastDump)
{
    registerServiceDumps();
    eng::Audio::get()->useNullDevice();
    SoundManager::getInstance()->takePlayedEffects();
    player().setGold(321);
    player().setLevel(12);
    SoundManager::getInstance()->playEffect(SOUND_PICK);
    SoundManager::getInstance()->playEffect(SOUND_DROP);

    const Json::Value first = collectDumpSections();
    EXPECT_EQ(first["player"]["gold"].asInt(), 321);
    EXPECT_EQ(first["player"]["level"].asInt(), 12);
    EXPECT_EQ(first["player"]["saveVersion"].asInt64(), 1);
    EXPECT_FALSE(first["player"]["dirty"].asBool());   // handed to the writer at once
    EXPECT_EQ(first["player"]["attendanceCount"].asInt(), -1);
    EXPECT_FALSE(first["player"]["achievements"]["achi_multi_1000"].asBool());
    EXPECT_EQ(first["player"]["multiInfo"].asString(), std::string(32, '0'));
    ASSERT_EQ(first["sounds"].size(), 2u);
    EXPECT_EQ(first["sounds"][0].asInt(), SOUND_PICK);
    EXPECT_EQ(first["sounds"][1].asInt(), SOUND_DROP);

    EXPECT_EQ(collectDumpSections()["sounds"].size(), 0u);   // cleared by the dump
    EXPECT_EQ(host.sent.size(), 0u);   // the dump itself asks the host nothing
    player().flush();
    EXPECT_EQ(collectDumpSections()["player"]["writes"].asUInt64(), 1u);
    EXPECT_EQ(host.sent.size(), 1u);   // the upload of the gold, once written
}
