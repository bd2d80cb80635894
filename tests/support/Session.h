#pragma once
// The one reset of the session singletons for fixtures that run game code: a
// fresh GameManager, no save data in memory (the next PlayerInfo reads the
// data directory again), no sound effects waiting to be looked at, and `host`
// (or none) answering for the platform. Header-only, so a test links no
// layer above the services it uses.
#include "app/session/GameManager.h"
#include "bridge/Adapter.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "support/Headless.h"

namespace testsupport {

inline void resetSession(HostCalls* host = nullptr)
{
    GameManager::getInstance()->reset();
    PlayerInfo::removeInstance();
    SoundManager::getInstance()->takePlayedEffects();
    Adapter::setHost(host);
}

// A headless fixture on a fresh session, with `host` answering for the platform.
template <class Host>
class SessionTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        resetSession(&host);
    }
    void TearDown() override
    {
        resetSession();
        HeadlessTest::TearDown();
    }
    Host host;
};

} // namespace testsupport
