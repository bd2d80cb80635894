// The board model's free-cell mask stays current through every way a cell's
// hits change in play: drops and the lines they clear, both items, stage maps
// with hp blocks and ice, and the continue's removers. After each step the
// mask must match the cells, and checkPlayAble must match a walk over the cells.
#include "GameFixture.h"

#include <random>

namespace {

constexpr eng::Vec2 MINUS_BUTTON{105, 380}, PLUS_BUTTON{615, 380}, CONTINUE_OFFER{360, 440};

// checkPlayAble by the plain rule: every anchor of the table, every cell of each tray piece.
bool playableByWalking(const GameScene* g)
{
    const int s = GameScene::BOARD_SIZE;
    for (int k = 0; k < 3; ++k) {
        const Block* piece = g->getTray(k);
        if (!piece->isEnabledBlock()) continue;
        for (int i = 0; i < s; ++i)
            for (int j = 0; j < s; ++j) {
                bool fits = true;
                for (const Cell* c : piece->cells) {
                    if (!c) continue;
                    const int a = i + int(c->index.x), b = j + int(c->index.y);
                    fits = fits && g->state().onBoard(a, b) && g->state().at(a, b).hits <= 0 && g->state().at(a, b).usable;
                }
                if (fits) return true;
            }
    }
    return false;
}

// A random drop that fits (by walking the cells): slot and anchor, or slot -1.
std::tuple<int, int, int> randomDrop(const GameScene* g, std::mt19937& rng)
{
    std::vector<std::tuple<int, int, int>> drops;
    const int s = GameScene::BOARD_SIZE;
    for (int k = 0; k < 3; ++k) {
        const Block* piece = g->getTray(k);
        if (!piece->isEnabledBlock()) continue;
        for (int a = 0; a < s; ++a)
            for (int b = 0; b < s; ++b) {
                bool fits = true;
                for (const Cell* c : piece->cells) {
                    if (!c) continue;
                    const int x = a + int(c->index.x), y = b + int(c->index.y);
                    fits = fits && g->state().onBoard(x, y) && g->state().at(x, y).hits <= 0 && g->state().at(x, y).usable;
                }
                if (fits) drops.emplace_back(k, a, b);
            }
    }
    if (drops.empty()) return {-1, 0, 0};
    return drops[rng() % drops.size()];
}

// Whether every bit of the model's free mask agrees with its cell.
bool maskCurrent(const GameScene* g)
{
    const BoardState& s = g->state();
    for (int a = 0; a < HexMetrics::MAX_SIZE; ++a)
        for (int b = 0; b < HexMetrics::MAX_SIZE; ++b) {
            const bool free = s.onBoard(a, b) && !s.at(a, b).filled() && s.at(a, b).usable;
            if (bool((s.freeMask() >> HexMetrics::slot(a, b)) & 1) != free) return false;
            if (bool((s.filledMask() >> HexMetrics::slot(a, b)) & 1) != (s.onBoard(a, b) && s.at(a, b).filled())) return false;
        }
    return true;
}

#define EXPECT_BITS_CURRENT(g, what)                                            \
    do {                                                                        \
        EXPECT_TRUE(maskCurrent(g)) << what;                                    \
        EXPECT_EQ((g)->checkPlayAble(), playableByWalking(g)) << what;          \
    } while (0)

TEST_F(GameFlow, FreeCellBitsFollowDropsClearsAndBothItems)
{
    std::mt19937 rng(11);
    PlayerInfo* info = PlayerInfo::getInstance();
    int moves = 0, plusUsed = 0, minusUsed = 0;
    // Random drops fill a board fast: several games, until enough moves were made.
    for (int game = 0; game < 6 && moves < 60; ++game) {
        GameScene* g = playReady(MODE_ENDLESS);
        EXPECT_BITS_CURRENT(g, "a new board");
        info->setItemPlus(50);
        info->setItemMinus(50);
        ItemsAndContinue* items = itemsOf(g);
        for (int move = 0; move < 120 && !g->isGameOverShown(); ++move) {
            if (move % 7 == 3) {
                // The plus item fills one free cell.
                tap(PLUS_BUTTON);
                testsupport::stepFrames(20);
                std::vector<std::pair<int, int>> free;
                for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
                    for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                        if (g->state().isFree(a, b)) free.emplace_back(a, b);
                if (items->isItemPlusMode() && !free.empty()) {
                    const auto [a, b] = free[rng() % free.size()];
                    dragSpecial(g, 1, items->itemPlusPiece, a, b);
                }
            } else if (move % 7 == 5) {
                // The minus item takes a hit off up to four cells.
                tap(MINUS_BUTTON);
                testsupport::stepFrames(20);
                if (items->isItemMinusMode()) dragSpecial(g, 1, items->itemMinusPiece, 2 + int(rng() % 5), 2 + int(rng() % 5));
                if (items->isItemMinusMode()) tap(MINUS_BUTTON);   // nothing taken: put it away
            } else {
                const auto [slot, a, b] = randomDrop(g, rng);
                if (slot < 0) break;
                dragTo(g, slot, a, b);
            }
            testsupport::stepFrames(25);
            EXPECT_BITS_CURRENT(g, "game " << game << " move " << move);
            ++moves;
        }
        plusUsed += 50 - info->getItemPlus();
        minusUsed += 50 - info->getItemMinus();
    }
    EXPECT_GE(moves, 60);
    EXPECT_GE(plusUsed, 5);
    EXPECT_GE(minusUsed, 5);
}

TEST_F(GameFlow, FreeCellBitsFollowStageMaps)
{
    // Stages spread over the generator's range: hp blocks, ice, both sides.
    for (int level : {1, 4, 37, 120, 260, 499}) {
        GameScene* g = playReady(MODE_STAGE, level);
        ASSERT_NE(g, nullptr);
        int filled = 0;
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                filled += g->state().at(a, b).filled();
        EXPECT_BITS_CURRENT(g, "stage " << level << " with " << filled << " filled cells");
        std::mt19937 rng{uint32_t(level)};
        for (int move = 0; move < 10 && !g->isGameOverShown(); ++move) {
            if (!g->isTraySelectable()) testsupport::stepFrames(20);
            const auto [slot, a, b] = randomDrop(g, rng);
            if (slot < 0) break;
            dragTo(g, slot, a, b);
            testsupport::stepFrames(25);
            EXPECT_BITS_CURRENT(g, "stage " << level << " move " << move);
        }
    }
}

TEST_F(GameFlow, FreeCellBitsFollowTheContinue)
{
    GameScene* g = playReady(MODE_STAGE, 4);
    missionsOf(g)->state.type = 1;
    missionsOf(g)->state.scoreGoal = 9999;
    loseWithLastMove(g);
    EXPECT_BITS_CURRENT(g, "the lost board");
    testsupport::stepFrames(74);
    PlayerInfo::getInstance()->setGold(500);
    tap(CONTINUE_OFFER);
    ItemsAndContinue* items = itemsOf(g);
    ASSERT_TRUE(items->isContinueMode());
    testsupport::stepFrames(20);
    const std::pair<int, int> anchors[3] = {{1, 7}, {7, 1}, {4, 4}};
    for (int i = 0; i < 3; ++i) {
        Block* piece = items->continuePieces[size_t(i)];
        const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(anchors[i].first), float(anchors[i].second)}));
        drag(g, i, g->convertToWorldSpace(target - piece->cell(0)->getPosition() - eng::Vec2(0, 200)));
        testsupport::stepFrames(5);
        EXPECT_BITS_CURRENT(g, "remover " << i);
    }
}

} // namespace
