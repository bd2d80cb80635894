// The saved game's bytes: a game in the middle comes back equal, the next
// deal is the one it would have been, and damaged or foreign bytes are
// refused with a reason.
#include "board/model/GameRecord.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A stage game some moves in: hp blocks, ice, a closed cell, a used tray slot.
GameRecord midGame()
{
    GameRecord g;
    g.mode = GameRecord::MODE_STAGE;
    g.stage = 37;
    g.board.reset(6);
    g.board.setContent(5, 5, CELL_HP, 4);
    g.board.setContent(2, 7, 3, 1);
    g.board.setFrozen(2, 7, true);
    g.board.setContent(9, 1, CELL_EMPTY, -1);   // emptied by a remover
    g.board.setUsable(4, 4, false);
    g.tray = {Piece{801, true}, Piece{}, Piece{100}};
    g.score = 1234;
    g.moveCount = 56;
    std::array<int, 9> colours{};
    colours[3] = 20;
    colours[7] = 4;
    g.mission.start(MISSION_COLOR, 0, 0, colours, g.board);
    g.mission.colorLeft[3] = 11;
    g.mission.iceBroken = true;
    g.continueLeft = 0b101;
    g.random = RandomState::seeded(99);
    g.random.next();
    return g;
}

TEST(GameRecord, AGameComesBackEqualAndDealsOnTheSame)
{
    const GameRecord g = midGame();
    GameRecord back;
    std::string why;
    ASSERT_TRUE(GameRecord::decode(g.encode(), back, why)) << why;
    EXPECT_EQ(back, g);
    EXPECT_EQ(back.board.freeMask(), g.board.freeMask());   // the fit test works on the restored board
    RandomState x = g.random, y = back.random;
    EXPECT_EQ(supply::deal(g.board, x, g.score), supply::deal(back.board, y, back.score));
    EXPECT_EQ(back.encode(), g.encode());
}

TEST(GameRecord, DamagedBytesAreRefused)
{
    const std::string good = midGame().encode();
    GameRecord out;
    std::string why;
    // Every cut, every flipped bit of a sample of bytes, and bytes added.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(GameRecord::decode(good.substr(0, n), out, why)) << n;
    std::mt19937 rng(3);
    for (int i = 0; i < 500; ++i) {
        std::string bad = good;
        bad[rng() % bad.size()] ^= char(1 << (rng() % 8));
        EXPECT_FALSE(GameRecord::decode(bad, out, why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(GameRecord::decode(good + "x", out, why));
    EXPECT_FALSE(GameRecord::decode(std::string(good.size(), '\0'), out, why));
    EXPECT_EQ(why, "not a saved game");
}

TEST(GameRecord, ASoundFrameWithNonsenseInsideIsRefused)
{
    struct Case {
        const char* name;
        void (*spoil)(GameRecord&);
        const char* why;
    };
    const Case cases[] = {
        {"two-player mode", [](GameRecord& g) { g.mode = 4; }, "an unknown game mode"},
        {"stage below zero", [](GameRecord& g) { g.stage = -1; }, "a stage out of range"},
        {"content without hits", [](GameRecord& g) { g.board.setContent(5, 5, 3, 0); }, "a cell whose content and hits disagree"},
        {"unknown content", [](GameRecord& g) { g.board.setContent(5, 5, 42, 1); }, "a cell whose content and hits disagree"},
        {"unknown shape", [](GameRecord& g) { g.tray[0].code = 999; }, "a tray piece of no known shape"},
        {"negative score", [](GameRecord& g) { g.score = -5; }, "a score below zero"},
        {"mission 3", [](GameRecord& g) { g.mission.type = 3; }, "an unknown mission type"},
        {"shown colour 9", [](GameRecord& g) { g.mission.colorShown[1] = 9; }, "a shown colour that is no colour"},
        {"four continue pieces", [](GameRecord& g) { g.continueLeft = 8; }, "continue pieces beyond the three places"},
    };
    for (const Case& c : cases) {
        GameRecord g = midGame();
        c.spoil(g);
        GameRecord out;
        std::string why;
        EXPECT_FALSE(GameRecord::decode(g.encode(), out, why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    // Another version of the format is foreign too.
    std::string other = midGame().encode();
    other[4] = 2;
    GameRecord out;
    std::string why;
    EXPECT_FALSE(GameRecord::decode(other, out, why));
    EXPECT_EQ(why, "a saved game of another version");
}

} // namespace
