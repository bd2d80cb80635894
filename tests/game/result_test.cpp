// The end of a game through real touches: what it records and when, the
// result popup's views and buttons, the continue, pause and resume.
#include "GameFixture.h"

#include "bridge/dispatch/HostDispatch.h"
#include "bridge/dispatch/MatchFlow.h"
#include "menus/MainScene.h"
#include "menus/ShopPopup.h"
#include "stage/PausePopup.h"

using testsupport::backKey;
using testsupport::topPopup;

namespace {

// Brings games to their end by a won drop, a lost last move or a message from the host, and then
// follows the result popup by touch. The tests look twice: right at the end, when wins, gold and
// bests must already be recorded, and again after the result timer, when the popup may show them
// but not add to them. Moving between the popup's views takes frames, so taps and checks wait for
// them.
constexpr eng::Vec2 NEXT{580, 440}, RETRY{580, 440}, MENU_BUTTON{140, 440};
constexpr eng::Vec2 CONTINUE_OFFER{360, 440}, TO_CONTINUE{608, 860}, BOARD_VIEW{360, 100};

// One step past the 1.0 s result timer and the frame's 0.2 s opening.
void waitForResult(float delay = 1.0f)
{
    // The default gives 60 + 14 = 74 frames, and a delay of 2.5 gives 150 + 14 = 164. The opening
    // takes 12 of the 14.
    testsupport::stepFrames(int(delay * 60) + 14);
}

TEST_F(GameFlow, AWonStagePaysAndRecordsOnceAndNextOpensOneStage)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    StageMissions* m = missionsOf(g);
    ASSERT_NE(m, nullptr);
    clearBoard(g);
    m->state.type = 1;
    // A goal of one point, so a single drop wins the stage.
    m->state.scoreGoal = 1;
    for (int i = 0; i < 24; ++i) g->countMove();   // the winning move is the 25th: 12 gold
    PlayerInfo* info = PlayerInfo::getInstance();
    const int gold = info->getGold();
    deal(g, 0, 0, 0);
    dragTo(g, 0, 4, 4);

    // Recorded the moment the game ended, before any popup.
    ASSERT_TRUE(g->isGameOverShown());
    EXPECT_TRUE(GameManager::getInstance()->isWin());
    EXPECT_EQ(info->getClearLevel(), 4);
    EXPECT_EQ(info->getGold(), gold + 12);
    EXPECT_EQ(topPopup<GameoverPopup>(), nullptr);

    waitForResult();
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->currentView(), "result");
    EXPECT_NE(result->getRewardPicture(), nullptr);
    EXPECT_EQ(info->getGold(), gold + 12);   // shown, not paid again

    tap(NEXT);
    // The second tap is deliberate: a double press must not skip a stage or build a further board.
    tap(NEXT);
    testsupport::stepFrames(30);
    EXPECT_EQ(info->getLevel(), 5);
    EXPECT_EQ(boardsMade(), 2);   // the first board and one next stage
    // Opening stage 5 moves the level on, but the cleared level stays at 4 until that stage is
    // won.
    EXPECT_EQ(info->getClearLevel(), 4);
    EXPECT_EQ(info->getGold(), gold + 12);
}

TEST_F(GameFlow, ALostStageContinuesOnlyWithEnoughGold)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    missionsOf(g)->state.type = 1;
    // Out of reach, so running out of room can only be a loss.
    missionsOf(g)->state.scoreGoal = 9999;
    loseWithLastMove(g);
    ASSERT_TRUE(g->isGameOverShown());
    EXPECT_FALSE(GameManager::getInstance()->isWin());
    EXPECT_EQ(PlayerInfo::getInstance()->getClearLevel(), 0);

    waitForResult();
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->currentView(), "continue");

    PlayerInfo* info = PlayerInfo::getInstance();
    // One below the price of 500, to meet the limit from both sides.
    info->setGold(499);
    tap(CONTINUE_OFFER);
    EXPECT_EQ(host.withCode(54), std::vector<std::string>{"54(Not enough! Get more in the shop.)"});
    EXPECT_EQ(info->getGold(), 499);
    ShopPopup* shop = topPopup<ShopPopup>();
    ASSERT_NE(shop, nullptr);   // over the result, on its cash tab
    // The shop hangs on the result popup here, so closing it uncovers the offer again with nothing
    // changed.
    EXPECT_EQ(shop->getParent(), result);
    EXPECT_TRUE(shop->isCashTab());
    backKey();   // the newest popup takes the back key
    EXPECT_EQ(topPopup<ShopPopup>(), nullptr);
    EXPECT_EQ(topPopup<GameoverPopup>(), result);
    EXPECT_EQ(result->currentView(), "continue");
    EXPECT_TRUE(g->isGameOverShown());

    info->setGold(500);
    tap(CONTINUE_OFFER);
    EXPECT_EQ(info->getGold(), 0);
    EXPECT_EQ(topPopup<GameoverPopup>(), nullptr);
    ItemsAndContinue* items = itemsOf(g);
    EXPECT_TRUE(items->isContinueMode());
    EXPECT_FALSE(g->isGameOverShown());
    EXPECT_FALSE(g->isResultDue());   // the next end waits for a result of its own
    for (Block* piece : items->continuePieces) EXPECT_TRUE(piece->isVisible());
    testsupport::stepFrames(20);   // the loss overlays run backwards and go
    EXPECT_EQ(g->cellAt(5, 4)->overPicture, nullptr);

    // The three removers near three corners leave no room for the flowers:
    // the loss test waits for the last one, and the game ends again.
    const std::pair<int, int> anchors[3] = {{1, 7}, {7, 1}, {7, 5}};
    for (int i = 0; i < 3; ++i) {
        // Checked before each drop: after the first and second remover the game must still be
        // running.
        EXPECT_FALSE(g->isGameOverShown());
        Block* piece = items->continuePieces[size_t(i)];
        const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(anchors[i].first), float(anchors[i].second)}));
        // Works back from the anchor to the finger: the first cell's offset inside the piece comes
        // off, then the 200 by which the piece rides above the finger.
        drag(g, i, g->convertToWorldSpace(target - piece->cell(0)->getPosition() - eng::Vec2(0, 200)));
        EXPECT_FALSE(piece->isVisible());
    }
    EXPECT_FALSE(items->isContinueMode());
    EXPECT_TRUE(g->isGameOverShown());
    // Half a second, short of the 1.0 s timer, so a result due now would be left over from the
    // first end.
    testsupport::stepFrames(30);
    EXPECT_FALSE(g->isResultDue());
    EXPECT_EQ(topPopup<GameoverPopup>(), nullptr);
    waitForResult();
    EXPECT_TRUE(g->isResultDue());
    ASSERT_NE(topPopup<GameoverPopup>(), nullptr);
    EXPECT_EQ(topPopup<GameoverPopup>()->currentView(), "continue");
}

TEST_F(GameFlow, TheResultViewsAndTheBackKey)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    missionsOf(g)->state.type = 1;
    missionsOf(g)->state.scoreGoal = 9999;
    loseWithLastMove(g);
    waitForResult();
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);

    backKey();   // the continue offer goes back to the result
    // The views change over several frames; 26 are enough for the new one to be current.
    testsupport::stepFrames(26);
    EXPECT_EQ(result->currentView(), "result");
    tap(TO_CONTINUE);
    testsupport::stepFrames(26);
    EXPECT_EQ(result->currentView(), "continue");

    tap(BOARD_VIEW);
    EXPECT_EQ(result->currentView(), "board");
    EXPECT_FALSE(result->getFrame()->isVisible());
    tap({200, 900});   // anywhere brings the popup back, on the view it showed
    // The board view remembers where it was opened from, so both a tap and the back key return to
    // the continue offer, not to the result.
    EXPECT_EQ(result->currentView(), "continue");
    tap(BOARD_VIEW);
    backKey();
    EXPECT_EQ(result->currentView(), "continue");

    // Two presses lead out from here: the first from the offer to the result, the second to the
    // menu.
    backKey();
    testsupport::stepFrames(26);
    // Marks the end of the host messages so far, so the comparison covers just what leaving sends,
    // in order.
    const size_t before = host.sent.size();
    backKey();   // on the result view: the menu
    EXPECT_EQ(sentSince(before), (std::vector<std::string>{"37", "38(MAIN)"}));
    testsupport::stepFrames(30);
    EXPECT_NE(testsupport::runningLayer<MainScene>(), nullptr);
}

TEST_F(GameFlow, TheEndlessBestIsKeptWhenThePlayerLeavesDuringTheEndAnimation)
{
    GameScene* g = playReady(MODE_ENDLESS);
    g->setScore(69);
    loseWithLastMove(g);   // one cell placed: 70
    ASSERT_TRUE(g->isGameOverShown());
    PlayerInfo* info = PlayerInfo::getInstance();
    EXPECT_EQ(info->getEndlessBestScore(), 70);

    // Pause, menu, yes: gone within half a second of the end.
    backKey();
    ASSERT_NE(topPopup<PausePopup>(), nullptr);
    tap({360, 380});
    // Lets the question open before it is answered.
    testsupport::stepFrames(12);
    tap({560, 175});
    testsupport::stepFrames(30);
    EXPECT_NE(testsupport::runningLayer<MainScene>(), nullptr);
    // The steps since the end add up to 12 + 30 = 42 frames, fewer than the result timer's 60, so
    // the best score and the gold can't have come from the popup.
    EXPECT_EQ(testsupport::openCount<GameoverPopup>(), 0);
    EXPECT_EQ(info->getEndlessBestScore(), 70);
    EXPECT_EQ(info->getGold(), 100 + 2);   // 70 / 35
}

TEST_F(GameFlow, PauseAndResumeLeaveTheBoardAndTheScore)
{
    GameScene* g = playReady(MODE_ENDLESS);
    // Three pieces, of which the first move uses slot 1; slot 2 stays filled, so the drag under
    // the popup has something it could move.
    deal(g, 300, 0, 0);
    dragTo(g, 1, 4, 4);
    const std::string board = dumpBoard(g).toStyledString();
    const int score = g->getScore();

    tap({680, 1110});   // the pause button
    PausePopup* pause = topPopup<PausePopup>();
    ASSERT_NE(pause, nullptr);
    tap({360, 510});
    EXPECT_FALSE(PlayerInfo::getInstance()->isSoundOn());
    // The button's tag follows the setting: 36 with the sound off, 35 with it on.
    EXPECT_EQ(pause->getSoundTag(), TAG_BTN(36));
    tap({360, 510});
    EXPECT_TRUE(PlayerInfo::getInstance()->isSoundOn());
    EXPECT_EQ(pause->getSoundTag(), TAG_BTN(35));
    // A drag under the pause popup reaches nothing.
    drag(g, 2, fingerFor(g, 2, 2, 2));
    tap({360, 120});
    EXPECT_EQ(topPopup<PausePopup>(), nullptr);
    // A drop that got through the popup would change the board text and the score.
    EXPECT_EQ(dumpBoard(g).toStyledString(), board);
    EXPECT_EQ(g->getScore(), score);
}

// A picture of `file` somewhere below `root`.
bool shows(eng::Node* root, const std::string& file)
{
    // Searches depth first and stops at the first match by texture name. Visibility is not looked
    // at, so a hidden picture counts too. The root must not be null.
    if (auto* sp = dynamic_cast<eng::Sprite*>(root); sp && sp->getTexture() && sp->getTexture()->name() == file) return true;
    for (eng::Node* c : root->getChildren())
        if (shows(c, file)) return true;
    return false;
}

TEST_F(GameFlow, TheLastStageHasNoNextAndAnEqualBestIsNew)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    GameManager::getInstance()->setWin(true);
    PlayerInfo* info = PlayerInfo::getInstance();
    // Stage 499 still offers a next one, and 500 is the last.
    for (int level : {499, 500}) {
        info->setLevel(level);
        // Never added to a scene, so the RefPtr alone keeps the popup alive while its view is
        // searched.
        eng::RefPtr<GameoverPopup> p(GameoverPopup::create());
        p->drawStageUI();
        EXPECT_EQ(shows(p->getResultView(), "res/result/button_next.webp"), level < 500) << level;
    }
    GameManager::getInstance()->setGameMode(MODE_ENDLESS);
    info->setEndlessBestScore(100);
    // A finished game records its best before the popup is drawn, so a new record arrives here as
    // a score equal to the best: 100 counts as new, 99 does not.
    for (int score : {99, 100}) {
        eng::RefPtr<GameoverPopup> p(GameoverPopup::create());
        p->setEndlessInfo(score);
        p->drawEndlessUI();
        EXPECT_EQ(shows(p->getResultView(), "res/result/new.webp"), score == 100) << score;
    }
    (void)g;
}

// A result code as the host sends it, and whether it means a win for this side.
struct HostResult {
    int code;
    bool won;
};

// Gives each code a fresh game from the GameFlow fixture.
class TwoPlayerResults : public GameFlow, public ::testing::WithParamInterface<HostResult> {};

TEST_P(TwoPlayerResults, TheHostsResultShowsItsView)
{
    const HostResult r = GetParam();
    GameScene* g = play(MODE_MULTI);
    auto* flow = dynamic_cast<MatchFlow*>(&g->match());
    ASSERT_NE(flow, nullptr);
    testsupport::stepFrames(20);
    HostDispatch::receive(MSG_MULTI_READY);
    // Capped at 600 frames, ten seconds of play, so a match that never starts fails at the check
    // below instead of hanging the run.
    for (int i = 0; i < 600 && !flow->isStarted(); ++i) testsupport::stepFrames(1);
    ASSERT_TRUE(flow->isStarted());
    PlayerInfo* info = PlayerInfo::getInstance();
    HostDispatch::receive(r.code);
    EXPECT_EQ(GameManager::getInstance()->isWin(), r.won);
    // The message alone only settles who won; the game over and the records follow in the frame
    // step.
    testsupport::stepFrames(2);   // the match's per-frame step ends the game
    ASSERT_TRUE(g->isGameOverShown());
    EXPECT_EQ(info->getWinCount(), r.won ? 1 : 0);
    EXPECT_EQ(info->getLoseCount(), r.won ? 0 : 1);
    EXPECT_EQ(info->getGold(), 100 + (r.won ? 30 : 0));
    // Clears the sounds of the match, so those read later belong to the result.
    sounds();
    waitForResult(2.5f);
    GameoverPopup* result = topPopup<GameoverPopup>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->currentView(), "result");
    // Only the winner gets a reward picture, in line with the 30 gold above.
    EXPECT_EQ(result->getRewardPicture() != nullptr, r.won);
    const std::vector<int> s = sounds();
    EXPECT_TRUE(played(s, r.won ? SOUND_MULTI_WIN : SOUND_MULTI_LOSE));
    EXPECT_FALSE(played(s, SOUND_RESULT));

    tap({560, 440});   // rematch, with this side's record
    const std::vector<std::string> retry = host.withCode(MSG_MULTI_RETRY);
    ASSERT_EQ(retry.size(), 1u);
    // Looks only at the start of the message, since the rest depends on the record.
    EXPECT_EQ(retry[0].rfind("5(0,", 0), 0u);
    // Neither the popup nor the rematch may count the game a second time.
    EXPECT_EQ(info->getWinCount() + info->getLoseCount(), 1);   // counted once
}

// Three codes are wins and one, 6, is a loss. The last argument names the cases, as in code4; such
// names must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codes, TwoPlayerResults,
                         ::testing::Values(HostResult{4, true}, HostResult{6, false}, HostResult{7, true}, HostResult{11, true}),
                         [](const ::testing::TestParamInfo<HostResult>& i) { return "code" + std::to_string(i.param.code); });

} // namespace
