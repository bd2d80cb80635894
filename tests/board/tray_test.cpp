/*
 * Checks how the three tray slots are dealt: which block codes come up and how often, how the
 * score bounds a deal, whether some piece fits the board, and when the pieces may be picked up.
 * Most tests work on the scene SetUp leaves in g; those needing another mode, missions or items
 * reset the director and start a new one. Random tests seed the generator first, so a run can be
 * repeated exactly. Pieces come from createDPBlock or, with fixed codes, from deal, and are read
 * back through getTray. Frames are stepped by hand to carry the animations forward.
 */
#include "BoardFixture.h"

#include "stage/ItemsAndContinue.h"
#include "stage/StageMissions.h"

#include <cmath>
#include <map>

namespace {

struct TrayTest : BoardTest {
    void SetUp() override
    {
        BoardTest::SetUp();
        g = start();
    }
    GameScene* g = nullptr;
};

// A count of n draws with probability p must lie within 5 standard deviations.
void expectShare(int count, int n, double p, const char* what)
{
    // Standard deviation of a binomial count. For n = 40000 and p = 0.07 the count should be 2800,
    // sd is about 51, and the accepted band is about 256 either way.
    const double sd = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(count, n * p, 5 * sd + 1) << what;
}

TEST_F(TrayTest, DrawSharesFollowTheScore)
{
    const int N = 40000;
    // The scores sit on both sides of the steps at 5000 and 10000, so a threshold that is off by
    // one shows up.
    const struct { int score; double flower; } cases[] = {{0, 0.05}, {4999, 0.05}, {5000, 0.10}, {9999, 0.10}, {10000, 0.15}};
    for (auto& c : cases) {
        eng::Random::seed(1234);
        g->setScore(c.score);
        std::map<int, int> counts;
        // A limit of 7 leaves room for the seven-cell flower, so the shares are those of the
        // unrestricted draw.
        for (int i = 0; i < N; ++i) ++counts[g->pickBlockType(7)];
        expectShare(counts[0], N, 0.07, "single");
        expectShare(counts[100], N, c.flower, "flower");
        // The rest splits evenly over seven families, and evenly within each.
        const double family = (1 - 0.07 - c.flower) / 7;
        // Maps the first code of each family to its number of shapes, whose codes follow on from
        // it. At score 0 a family gets 0.88 / 7, about 0.126, so each of 700 to 705 should come up
        // about 838 times.
        const std::map<int, int> sizes = {{200, 1}, {300, 4}, {400, 3}, {500, 3}, {600, 3}, {700, 6}, {800, 3}};
        for (auto [base, n] : sizes) {
            int total = 0;
            for (int k = 0; k < n; ++k) {
                expectShare(counts[base + k], N, family / n, "shape");
                total += counts[base + k];
            }
            expectShare(total, N, family, "family");
        }
        // A code outside the catalogue would get its own entry in counts and leave this sum short
        // of N.
        int known = counts[0] + counts[100];
        for (auto [base, n] : sizes)
            for (int k = 0; k < n; ++k) known += counts[base + k];
        EXPECT_EQ(known, N) << "only catalogue codes are drawn";
    }
}

TEST_F(TrayTest, SmallLimitsRuleOutTheFlowerAndEverythingButSingles)
{
    eng::Random::seed(99);
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(g->pickBlockType(1), 0);
        EXPECT_EQ(g->pickBlockType(0), 0);
        EXPECT_NE(g->pickBlockType(6), 100);
    }
}

// One random number per draw, each taken modulo the stated count.
TEST_F(TrayTest, EachDrawTakesOneNumber)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        eng::Random::seed(seed);
        // Four numbers are enough: a draw uses at most three, and the one after them is needed for
        // the last check. Seeding again below makes pickBlockType start from the same four.
        int32_t r[4];
        for (auto& v : r) v = eng::Random::next();
        eng::Random::seed(seed);
        const int code = g->pickBlockType(7);
        int used = 1, want;
        if (r[0] % 100 < 7) want = 0;
        else if (r[0] % 100 < 12) want = 100;
        else {
            // Family 200 has one shape and needs no third number. With r[0] % 100 = 40, r[1] % 7 =
            // 5 and r[2] % 6 = 3, the code is 703 and three numbers are used.
            const int d = r[1] % 7;
            used = d == 0 ? 2 : 3;
            want = d == 0 ? 200 : d == 1 ? 300 + r[2] % 4 : d == 5 ? 700 + r[2] % 6 : (d + 2) * 100 + r[2] % 3;
        }
        EXPECT_EQ(code, want) << seed;
        // The generator must stand right behind the numbers the draw used; one extra or missing
        // call would shift each later draw.
        EXPECT_EQ(eng::Random::next(), r[used]) << seed;
    }
}

int flowersDealt(GameScene* g)
{
    int n = 0;
    for (int k = 0; k < 3; ++k) n += g->getTray(k)->getCode() == 100;
    return n;
}

// The deal's cell budget: 11 up to 5000 points, 18 below 10000, 28 above.
// The three flower thresholds show it: one, two or three flowers per deal.
TEST_F(TrayTest, DealLimitsAndTheFiveThousandBoundary)
{
    // Two flowers take 14 cells and three take 21, hence the maxima under budgets of 11, 18 and
    // 28. At exactly 5000 the flower share has already risen while the budget has not.
    const struct { int score, maxFlowers; double firstFlower; } cases[] = {
        {5000, 1, 0.10}, {5001, 2, 0.10}, {9999, 2, 0.10}, {10000, 3, 0.15}};
    for (auto& c : cases) {
        eng::Random::seed(7);
        g->setScore(c.score);
        int most = 0, first = 0;
        const int N = 8000;
        // Three flowers at 15 percent each come up in about 0.3 percent of deals, some 27 in 8000,
        // so the largest count is really reached.
        for (int i = 0; i < N; ++i) {
            g->createDPBlock();
            most = std::max(most, flowersDealt(g));
            first += g->getTray(0)->getCode() == 100;
        }
        EXPECT_EQ(most, c.maxFlowers) << c.score;
        expectShare(first, N, c.firstFlower, "first slot flower");
    }
}

TEST_F(TrayTest, AFlowerFirstLeavesNoRoomForAnotherAtLimitEleven)
{
    // Flower first (7 cells): the second draw gets 11 - 7 + 1 = 5, no flower.
    eng::Random::seed(3);
    g->setScore(0);
    int flowerFirst = 0;
    for (int i = 0; i < 8000; ++i) {
        g->createDPBlock();
        if (g->getTray(0)->getCode() != 100) continue;
        ++flowerFirst;
        EXPECT_NE(g->getTray(1)->getCode(), 100);
        EXPECT_NE(g->getTray(2)->getCode(), 100);
    }
    // About 5 percent of 8000, or 400, is expected; without this check the loop could pass with no
    // flower seen.
    EXPECT_GT(flowerFirst, 200);
}

TEST_F(TrayTest, AtLeastOnePieceFits)
{
    // Only one hole, shaped for a single cell: every deal must include a single.
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (g->cellAt(a, b) && !(a == 4 && b == 4)) fill(g, a, b);
    eng::Random::seed(11);
    for (int i = 0; i < 200; ++i) {
        g->createDPBlock();
        bool single = false;
        // By chance alone about 1 - 0.93^3, or 20 percent, of the deals would hold a single, so
        // 200 passes in a row show that the fit is enforced.
        for (int k = 0; k < 3; ++k) single = single || Block::shapeOf(g->getTray(k)->getCode()).count == 1;
        EXPECT_TRUE(single);
    }
}

TEST_F(TrayTest, AFullBoardGetsSingleCellsInsteadOfLooping)
{
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b) fill(g, a, b);
    g->createDPBlock();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(g->getTray(k)->getCode(), 0);
    EXPECT_FALSE(g->checkPlayAble());
}

TEST_F(TrayTest, DealtPiecesRiseIntoTheirSlotsAndThenBecomeSelectable)
{
    const int codes[3] = {400, 100, 402};
    // Takes out the sounds made so far, so the next check hears only the deal.
    sounds();
    g->createDPBlock();
    EXPECT_TRUE(played(sounds(), SOUND_NEW_BLOCKS));
    g->createDPBlock(codes);
    EXPECT_FALSE(g->isTraySelectable());
    for (int k = 0; k < 3; ++k) {
        const Block* p = g->getTray(k);
        EXPECT_EQ(p->getCode(), codes[k]);
        EXPECT_EQ(p->getPosition(), p->home + eng::Vec2(0, -150));
        EXPECT_FLOAT_EQ(p->getScale(), g->trayScale * 0.3f);
    }
    // The rise takes 18 frames, 0.3 s, and the tray must stay locked up to the last of them.
    testsupport::stepFrames(17);
    EXPECT_FALSE(g->isTraySelectable());
    testsupport::stepFrames(1);
    EXPECT_TRUE(g->isTraySelectable());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g->getTray(k)->getPosition(), g->getTray(k)->home);
        EXPECT_FLOAT_EQ(g->getTray(k)->getScale(), g->trayScale);
    }
}

TEST_F(TrayTest, TheIceMissionDealsFrozenPiecesOnlyWhileNoIceIsOnTheBoard)
{
    eng::Director::get()->reset();
    StageMissions* m = nullptr;
    g = startWith(m, MODE_STAGE);
    // Type 4 is the mission under which pieces are dealt frozen.
    m->state.type = 4;
    deal(g, 600, 0, 400);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(g->getTray(k)->piece().frozen);
    fill(g, 0, 4, 2, 1, true);
    deal(g, 600, 0, 400);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(g->getTray(k)->piece().frozen);
}

TEST_F(TrayTest, OnlyAnEmptyTrayNeedsMore)
{
    deal(g, 0, 0, 0);
    EXPECT_FALSE(g->isNeedMoreDPBlock());
    // Slots are emptied out of order, so an answer based on the first or last slot alone would
    // fail.
    g->getTray(0)->clearBlock();
    g->getTray(2)->clearBlock();
    EXPECT_FALSE(g->isNeedMoreDPBlock());
    g->getTray(1)->clearBlock();
    EXPECT_TRUE(g->isNeedMoreDPBlock());
}

TEST_F(TrayTest, DisablingAndEnablingTheTray)
{
    eng::Director::get()->reset();
    ItemsAndContinue* items = nullptr;
    g = startWith(items);
    deal(g, 400, 100, 402);
    g->setDPBlockDisable();
    EXPECT_FALSE(g->isTraySelectable());
    testsupport::stepFrames(18);
    const Block* p = g->getTray(1);
    EXPECT_EQ(p->getPosition(), p->home + eng::Vec2(0, -100));
    EXPECT_FLOAT_EQ(p->getScale(), g->trayScale * 0.3f);
    EXPECT_TRUE(p->cell(0)->grayPicture->isVisible());
    items->itemPlusMode = true;   // an item piece is still out: the tray stays unselectable
    g->setDPBlockEnable();
    testsupport::stepFrames(18);
    // The pieces return home even though the item flag keeps the tray locked; it takes another
    // enable call with the flag down to unlock it.
    EXPECT_EQ(p->getPosition(), p->home);
    EXPECT_FALSE(g->isTraySelectable());
    items->itemPlusMode = false;
    g->setDPBlockEnable();
    testsupport::stepFrames(18);
    EXPECT_TRUE(g->isTraySelectable());
    EXPECT_FALSE(p->cell(0)->grayPicture->isVisible());
}

TEST_F(TrayTest, EndlessBoardsAreAlwaysSideFive)
{
    eng::Director::get()->reset();
    // Asks for side 6 to show that endless mode overrides the request.
    GameScene* six = start(MODE_ENDLESS, 6);
    EXPECT_EQ(GameScene::BOARD_LINE, 5);
    EXPECT_EQ(GameManager::getInstance()->getBoardLine(), 5);
    EXPECT_FLOAT_EQ(six->trayScale, 0.65f);
    EXPECT_FLOAT_EQ(six->focusScale, 0.78f);
}

} // namespace
