// Every popup of a game, opened and closed the way a player closes it, many
// times over: no listener, no step of the key priority and no open-popup
// entry may stay behind.
#include "GameFixture.h"

#include "services/AlertPopup.h"
#include "services/ChoicePopup.h"
#include "stage/EndlessPopup.h"
#include "stage/ItemUseAlertPopup.h"
#include "stage/PausePopup.h"
#include "stage/StageStartPopup.h"

#include <functional>

namespace {

// Pairs a way to make a popup with the touches, back key or waiting that close it, and runs the
// pairs in turn on one bare scene. The number of listeners before the first popup is the baseline
// to which each closing must return. A popup left open would disturb the counts of those after it,
// so the checks after closing stop the test at once.
struct Round {
    const char* name;
    std::function<SBPopup*()> make;
    std::function<void()> close;
};

TEST_F(GameFlow, NoPopupLeavesAListenerBehind)
{
    eng::Scene* scene = eng::Scene::create();
    eng::Director::get()->runWithScene(scene);
    testsupport::stepFrames(1);
    // Counted with the scene already running, so its own listeners are part of the baseline.
    const size_t listeners = testsupport::listenerCount();
    GameManager::getInstance()->setGameMode(MODE_STAGE);

    // 13 frames are one more than the 12 of a 0.2 s opening, so the tap comes when the popup has
    // settled.
    const auto open = [] { testsupport::stepFrames(13); };
    std::vector<Round> rounds = {
        {"alert", [] { return AlertPopup::create(ALERT_REQUIRED_GAMECENTER); }, [&] { open(); tap({360, 175}); }},
        {"pause", [] { return PausePopup::create(); }, [] { tap({360, 120}); }},
        {"endless", [] { return EndlessPopup::create(); }, [&] { open(); testsupport::backKey(); }},
        {"stage start", [] { return StageStartPopup::create(); }, [] { testsupport::stepFrames(135); }},
        {"stage start, back", [] { return StageStartPopup::create(); }, [] { testsupport::backKey(); testsupport::stepFrames(135); }},
        {"item alert", [] { return ItemUseAlertPopup::create(); }, [] { testsupport::stepFrames(121); }},
        {"item alert, back", [] { return ItemUseAlertPopup::create(); }, [] { testsupport::backKey(); testsupport::stepFrames(121); }},
        {"result", [] {
             GameManager::getInstance()->setWin(false);
             // Set anew each time, because closing through the continue offer costs 500; with
             // less, the tap would open the shop instead.
             PlayerInfo::getInstance()->setGold(500);
             GameoverPopup* p = GameoverPopup::create();
             p->drawContinueUI();
             p->drawStageUI();
             return p;
         }, [&] { open(); tap({360, 440}); }},
    };
    // Runs through the enum's range with both ends included. The kind is captured by value, since
    // the lambdas run after this loop has ended.
    for (int kind = CHOICE_QUIT_APPLICATION; kind <= CHOICE_RESTART; ++kind)
        rounds.push_back({"choice", [kind] { return ChoicePopup::create(ChoicePopupType(kind)); },
                          [&, kind] { open(); tap({kind == CHOICE_QUIT_APPLICATION ? 130.0f : 160.0f, 175}); testsupport::stepFrames(13); }});

    for (int i = 0; i < 20; ++i) {
        for (const Round& r : rounds) {
            SBPopup* p = r.make();
            ASSERT_NE(p, nullptr) << r.name;
            scene->addChild(p, 100);
            // Proves the popup did register something; otherwise the equal count after closing
            // would mean nothing.
            EXPECT_GT(testsupport::listenerCount(), listeners) << r.name;
            r.close();
            ASSERT_TRUE(SBPopup::openPopups().empty()) << r.name << " stayed open";
            ASSERT_EQ(testsupport::listenerCount(), listeners) << r.name;
            ASSERT_EQ(SBPopup::popupGravity(), 0) << r.name;
        }
    }
    // No closing may have led to another scene.
    EXPECT_EQ(eng::Director::get()->getRunningScene(), scene);
}

} // namespace
