#include "BoardFixture.h"

#include <random>

namespace {

// The fit tests against a plain reference: try every anchor of the table and
// every cell of the shape, no shortcuts.
bool referenceFits(const GameScene* g, const std::vector<eng::Vec2>& cells)
{
    const int s = GameScene::BOARD_SIZE;
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            bool ok = true;
            for (eng::Vec2 c : cells) {
                const int a = i + int(c.x), b = j + int(c.y);
                const Cell* t = (a >= 0 && b >= 0 && a < s && b < s) ? g->cellAt(a, b) : nullptr;
                if (!t || t->hits > 0) { ok = false; break; }
            }
            if (ok) return true;
        }
    }
    return false;
}

struct FitTest : BoardTest, ::testing::WithParamInterface<int> {};

TEST_P(FitTest, AgreesWithBruteForceOnRandomBoards)
{
    const int side = GetParam();
    GameScene* g = startBoard(side);
    ASSERT_EQ(GameScene::BOARD_LINE, side);
    std::mt19937 rng(uint32_t(side) * 7919u);
    const auto& codes = Block::dealCodes();
    int fits = 0, misses = 0;
    for (int round = 0; round < 400; ++round) {
        // Densities from nearly empty to nearly full, where the answers flip.
        const double density = 0.3 + 0.7 * double(round % 40) / 40.0;
        std::bernoulli_distribution full(density);
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                if (Cell* c = g->cellAt(a, b)) {
                    c->hits = full(rng) ? int(rng() % 3) + 1 : int(rng() % 2) - 1;   // -1 and 0 are empty too
                    c->usable = rng() % 4 != 0;   // the fit tests do not look at this
                }
        for (int code : codes) {
            const bool want = referenceFits(g, Block::getCellIndex(code));
            EXPECT_EQ(g->isPickAble(code), want) << "code " << code << " round " << round;
            (want ? fits : misses)++;
        }
        int tray[3];
        for (int& t : tray) t = codes[rng() % codes.size()];
        for (int k = 0; k < 3; ++k) g->getTray(k)->createBlock(tray[k], false);
        if (round % 3 == 0) g->getTray(int(rng() % 3))->clearBlock();   // a used slot is skipped
        bool want = false;
        for (int k = 0; k < 3; ++k)
            if (g->getTray(k)->isEnabledBlock()) want = want || referenceFits(g, Block::getCellIndex(g->getTray(k)->getCode()));
        EXPECT_EQ(g->checkPlayAble(), want) << "round " << round;
    }
    // The boards must exercise both answers.
    EXPECT_GT(fits, 1000);
    EXPECT_GT(misses, 1000);
}

INSTANTIATE_TEST_SUITE_P(BothSides, FitTest, ::testing::Values(5, 6));

TEST_F(BoardTest, AnEmptyTrayFitsNowhere)
{
    GameScene* g = start();
    for (int k = 0; k < 3; ++k) g->getTray(k)->clearBlock();
    EXPECT_FALSE(g->checkPlayAble());
}

} // namespace
