// What a finished game records and pays, by mode, and the bonus gift's
// schedule on a won stage.
#include "app/session/GameManager.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"
#include "stage/GameResult.h"
#include "support/Headless.h"

namespace {

// Settles finished games through settleGame and reads the effects back from the PlayerInfo
// singleton and the returned GameResult. The fixture drops that singleton before each test, and
// the table tests drop it again for each row, so records of one case can't reach the next. Time is
// passed in as a fixed value and the roll is fixed by a seed, which makes the gift's schedule
// repeatable.
constexpr long long NOW = 1767268800;

class Settle : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        PlayerInfo::removeInstance();
    }
    void TearDown() override
    {
        eng::Random::unlock();
        HeadlessTest::TearDown();
    }
    // A seed whose first draw gives a roll below 6 (`low`) or not.
    static uint32_t seedRolling(bool low)
    {
        // Tries seeds from 1 upward until the first draw fits. The search uses up that draw, so
        // the caller has to seed again with the result to get the same roll: a remainder of 0 to 5
        // is low, 6 to 9 is not.
        for (uint32_t s = 1;; ++s) {
            eng::Random::seed(s);
            if ((uint32_t(eng::Random::next()) % 10 < 6) == low) return s;
        }
    }
};

TEST_F(Settle, EachModePaysAndRecordsByItsRule)
{
    // The gold column is the change, the others are totals on a fresh player. 25 moves pay 12,
    // half rounded down; endless scores of 34, 35 and 700 pay 0, 1 and 20, one for each full 35
    // points.
    const struct {
        int mode;
        bool won;
        int score, moves;
        int gold, clearLevel, best, wins, losses;
    } cases[] = {
        {MODE_STAGE, true, 0, 1, 0, 7, 0, 0, 0},        // one move pays nothing
        {MODE_STAGE, true, 0, 25, 12, 7, 0, 0, 0},
        {MODE_STAGE, false, 0, 25, 0, 0, 0, 0, 0},      // a lost stage pays and records nothing
        {MODE_ENDLESS, false, 34, 9, 0, 0, 34, 0, 0},
        {MODE_ENDLESS, false, 35, 9, 1, 0, 35, 0, 0},
        {MODE_ENDLESS, false, 700, 9, 20, 0, 700, 0, 0},
        {MODE_MULTI, true, 0, 9, 30, 0, 0, 1, 0},
        {MODE_MULTI, false, 0, 9, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.won ? " won" : " lost") << " score " << c.score
                                        << " moves " << c.moves);
        PlayerInfo::removeInstance();
        PlayerInfo* info = PlayerInfo::getInstance();
        // Read before settling, because the payment is checked as a difference and the starting
        // balance is not assumed to be 0.
        const int gold = info->getGold();
        const GameResult r = settleGame(c.mode, c.won, 7, c.score, c.moves, NOW);
        EXPECT_EQ(r.gold, c.gold);
        EXPECT_EQ(info->getGold(), gold + c.gold);
        EXPECT_EQ(info->getClearLevel(), c.clearLevel);
        EXPECT_EQ(info->getEndlessBestScore(), c.best);
        EXPECT_EQ(info->getWinCount(), c.wins);
        EXPECT_EQ(info->getLoseCount(), c.losses);
    }
}

// Counts from a remote copy can sit at the top of int: what a game adds holds
// there instead of wrapping to a negative count that would be saved and uploaded.
TEST_F(Settle, SumsHoldAtTheTopOfInt)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    // Gold starts 7 below the top of int, so the 30 for a won multi game would pass it; both
    // counts are at the top already.
    info->load("{ \"save_ver\" : 2, \"gold\" : 2147483640, \"win_count\" : 2147483647, \"lose_count\" : 2147483647, "
               "\"clearlevel\" : 2147483647 }");
    settleGame(MODE_MULTI, true, 1, 0, 9, NOW);
    EXPECT_EQ(info->getWinCount(), INT32_MAX);
    EXPECT_EQ(info->getGold(), INT32_MAX);
    settleGame(MODE_MULTI, false, 1, 0, 9, NOW);
    EXPECT_EQ(info->getLoseCount(), INT32_MAX);
    settleGame(MODE_ENDLESS, false, 1, 700, 9, NOW);
    EXPECT_EQ(info->getGold(), INT32_MAX);
    for (int i = 0; i < 6; ++i) settleGame(MODE_STAGE, true, 500, 0, 25, NOW);   // the bonus schedule counts past the last stage
    EXPECT_GE(info->getBonusRewardStage(), 0);
}

TEST_F(Settle, RecordsOnlyEverRise)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    settleGame(MODE_STAGE, true, 9, 0, 0, NOW);
    settleGame(MODE_STAGE, true, 4, 0, 0, NOW);   // a replayed earlier stage
    EXPECT_EQ(info->getClearLevel(), 9);
    settleGame(MODE_ENDLESS, false, 1, 500, 0, NOW);
    // The lower score must leave 500 in place, while bestBefore reports the record as it stood
    // before this game.
    const GameResult lower = settleGame(MODE_ENDLESS, false, 1, 300, 0, NOW);
    EXPECT_EQ(info->getEndlessBestScore(), 500);
    EXPECT_EQ(lower.bestBefore, 500);
}

TEST_F(Settle, AWonStageSchedulesTheBonusGiftOnItsFifthTry)
{
    // playCount is the value before the win, so 4 makes this win the fifth. A pending review lets
    // the count run on to 5; a bad roll, a waiting gift or a late stage sets it back to 0 without
    // scheduling anything.
    const struct {
        const char* what;
        int playCount, reviewCount;
        long long giftTime;
        int level;
        bool lowRoll;
        int playCountAfter;
        bool scheduled;
    } cases[] = {
        {"counting up", 3, 0, 0, 20, true, 4, false},
        {"still asked for a review", 4, 1, 0, 20, true, 5, false},
        {"the fifth win", 4, 0, 0, 20, true, 0, true},
        {"an unlucky roll", 4, 0, 0, 20, false, 0, false},
        {"a gift still on its way", 4, 0, NOW + 5, 20, true, 0, false},
        {"near the last stage", 4, 0, 0, 490, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo::removeInstance();
        PlayerInfo* info = PlayerInfo::getInstance();
        info->setBonusRewardPlayCount(c.playCount);
        info->setReviewCount(c.reviewCount);
        info->setBonusRewardTime(c.giftTime);
        eng::Random::seed(seedRolling(c.lowRoll));
        const GameResult r = settleGame(MODE_STAGE, true, c.level, 0, 0, NOW);
        EXPECT_EQ(info->getBonusRewardPlayCount(), c.playCountAfter);
        EXPECT_EQ(r.goToStageSelect, c.scheduled);
        if (c.scheduled) {
            EXPECT_EQ(info->getBonusRewardTime(), NOW + 21600);
            EXPECT_EQ(info->getBonusRewardStage(), c.level + 10);
        } else {
            // A refused gift must not touch the time already stored: NOW + 5 stays for the gift on
            // its way, 0 for the other rows.
            EXPECT_EQ(info->getBonusRewardTime(), c.giftTime);
        }
    }
}

} // namespace

// A won stage's progress, gift-box counters and gold go to disk as one record:
// none that a kill could leave holds the level cleared and the gold unpaid.
TEST_F(Settle, AResultIsOneRecord)
{
    PlayerInfo* info = PlayerInfo::getInstance();
    for (int mode : {MODE_STAGE, MODE_ENDLESS, MODE_MULTI}) {
        SCOPED_TRACE(mode);
        const int64_t before = info->getSaveVersion();
        const GameResult r = settleGame(mode, true, 12, 4000, 30, NOW);
        EXPECT_GT(r.gold, 0);
        EXPECT_EQ(info->getSaveVersion(), before + 1);
    }
}
