#include "BoardFixture.h"

#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// The scene's fit tests (the model's, through the scene) against a plain
// reference: try every anchor of the table and every cell of the shape, no
// shortcuts. A piece goes on empty, usable cells only.
bool referenceFits(const GameScene* g, const std::vector<eng::Vec2>& cells)
{
    const int s = GameScene::BOARD_SIZE;
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            bool ok = true;
            for (eng::Vec2 c : cells) {
                const int a = i + int(c.x), b = j + int(c.y);
                const bool on = a >= 0 && b >= 0 && a < s && b < s && g->cellAt(a, b);
                if (!on || g->state().at(a, b).hits > 0 || !g->state().at(a, b).usable) { ok = false; break; }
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
                if (g->cellAt(a, b)) {
                    g->setCellContent(a, b, 1, full(rng) ? int(rng() % 3) + 1 : int(rng() % 2) - 1);   // -1 and 0 are empty too
                    g->setCellUsable(a, b, rng() % 8 != 0);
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

// The positions of fit_positions.txt, whose answers tools/fit_positions.py
// worked out on its own by the plain rule.
TEST_F(BoardTest, FitTestsAgreeWithTheFixedPositions)
{
    std::ifstream in(testsupport::sourceDir() + "/tests/board/fit_positions.txt");
    ASSERT_TRUE(in) << "tests/board/fit_positions.txt";
    const auto& codes = Block::dealCodes();
    std::mt19937 rng(5);
    int positions = 0, side = 0;
    GameScene* g = nullptr;
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream row(text);
        int s = 0, tray[3] = {}, playable = 0;
        std::string pickable, board;
        row >> s >> tray[0] >> tray[1] >> tray[2] >> playable >> pickable >> board;
        const int n = 2 * s - 1;
        ASSERT_TRUE(row && pickable.size() == codes.size() && board.size() == size_t(n * n)) << text;
        if (s != side) g = startBoard(side = s);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
                const char c = board[size_t(a * n + b)];
                Cell* cell = g->cellAt(a, b);
                ASSERT_EQ(cell != nullptr, c != 'x') << "(" << a << ", " << b << ") " << text;
                if (cell) g->setCellContent(a, b, 1, c == '#' ? int(rng() % 3) + 1 : -int(rng() % 2));
            }
        for (size_t k = 0; k < codes.size(); ++k)
            EXPECT_EQ(g->isPickAble(codes[k]), pickable[k] == '1') << "code " << codes[k] << ": " << text;
        for (int k = 0; k < 3; ++k) g->getTray(k)->createBlock(tray[k], false);
        EXPECT_EQ(g->checkPlayAble(), playable == 1) << text;
        ++positions;
    }
    EXPECT_GT(positions, 400);
}

TEST_F(BoardTest, EveryCatalogueShapeHasItsAnchorCell)
{
    // isPickAble may then test every position of the table as the anchor, as
    // checkPlayAble does: a shape that fits has its anchor on a free cell.
    for (int code : Block::dealCodes()) {
        const std::vector<eng::Vec2> cells = Block::getCellIndex(code);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells[0], eng::Vec2(0, 0)) << code;
    }
}

TEST_F(BoardTest, AnEmptyTrayFitsNowhere)
{
    GameScene* g = start();
    for (int k = 0; k < 3; ++k) g->getTray(k)->clearBlock();
    EXPECT_FALSE(g->checkPlayAble());
}

} // namespace
