// What a clear earns on screen, as the state dump shows it: the floating
// score, the two- and three-line callouts, the particle burst in the cleared
// colours and the three-line shake; and that none of it holds up the next move.
#include "GameFixture.h"

#include "board/BoardDump.h"
#include "board/ClearFeedback.h"
#include "board/model/MoveOutcome.h"

namespace {

class Feedback : public GameFlow {
protected:
    // Fills every cell of the lines through (4, 4) that `lines` names (column,
    // row, diagonal) except (4, 4) itself, in colour `colour`.
    void lineUp(GameScene* g, int lines, int colour)
    {
        clearBoard(g);
        for (int k = 0; k < 9; ++k) {
            if (k == 4) continue;
            g->setCellContent(4, k, colour, 1);
            if (lines >= 2) g->setCellContent(k, 4, colour, 1);
            if (lines >= 3) g->setCellContent(k, 8 - k, colour, 1);
        }
    }
    static Json::Value feedbackOf(GameScene* g) { return dumpBoard(g)["feedback"]; }
};

TEST_F(Feedback, AClearShowsItsScoreComboAndParticlesInTheDump)
{
    struct Case {
        int lines;
        int gain;            // one placed cell + cleared x factor
        const char* combo;
        bool shakes;
    };
    const Case cases[] = {
        {1, 1 + 9, "", false},
        {2, 1 + 17 * 3, "double", false},
        {3, 1 + 25 * 4, "triple", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        eng::Director::get()->reset();
        GameScene* g = playReady(MODE_ENDLESS);
        lineUp(g, c.lines, 3);
        deal(g, 0, 0, 0);
        const int before = g->getScore();
        dragTo(g, 0, 4, 4);
        ASSERT_EQ(g->getScore() - before, c.gain);
        testsupport::stepFrames(1);
        const Json::Value f = feedbackOf(g);
        EXPECT_EQ(f["lastLines"].asInt(), c.lines);
        EXPECT_EQ(f["lastGain"].asInt(), c.gain);
        EXPECT_EQ(f["scoreFloat"].asString(), "+" + std::to_string(c.gain));
        EXPECT_EQ(f["combo"].asString(), c.combo);
        if (*c.combo) EXPECT_FALSE(f["comboText"].asString().empty());
        const int cleared = f["lastCleared"].asInt();
        EXPECT_EQ(f["lastBurst"].asInt(), std::min(cleared * ClearFeedback::PARTICLES_PER_CELL, ClearFeedback::MAX_PARTICLES));
        EXPECT_GT(f["particles"].asInt(), 0);
        ASSERT_EQ(int(f["burstColours"].size()), cleared);
        // The lines' colour, and the dropped single cell's colour 0 where it cleared with them.
        int lineColour = 0;
        for (const Json::Value& colour : f["burstColours"]) lineColour += colour.asInt() == 3;
        EXPECT_EQ(lineColour, cleared - 1);
        EXPECT_EQ(f["shaking"].asBool(), c.shakes);

        // Everything plays out and goes: no particle, float or callout stays behind.
        testsupport::stepFrames(int(ClearFeedback::CALLOUT_TIME * 60) + 10);
        const Json::Value after = feedbackOf(g);
        EXPECT_EQ(after["particles"].asInt(), 0);
        EXPECT_EQ(after["scoreFloat"].asString(), "");
        EXPECT_EQ(after["combo"].asString(), "");
        EXPECT_FALSE(after["shaking"].asBool());
    }
}

TEST_F(Feedback, TheShakeEndsWhereTheBoardStoodAndTheNextMoveWaitsForNothing)
{
    GameScene* g = playReady(MODE_ENDLESS);
    std::vector<eng::Vec2> homes;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (const Cell* c = g->cellAt(a, b)) homes.push_back(c->getPosition());
    lineUp(g, 3, 2);
    deal(g, 0, 0, 0);
    dragTo(g, 0, 4, 4);
    testsupport::stepFrames(2);
    ASSERT_TRUE(g->feedback()->isShaking());
    bool moved = false;
    size_t k = 0;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (const Cell* c = g->cellAt(a, b)) moved = moved || !(c->getPosition() == homes[k++]);
    EXPECT_TRUE(moved);
    // The next piece goes down while the board still shakes.
    const int moves = g->getMoveCount();
    dragTo(g, 1, 0, 4);
    EXPECT_EQ(g->getMoveCount(), moves + 1);
    testsupport::stepFrames(int(ClearFeedback::SHAKE_TIME * 60) + 2);
    EXPECT_FALSE(g->feedback()->isShaking());
    size_t i = 0;
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (const Cell* c = g->cellAt(a, b)) EXPECT_EQ(c->getPosition(), homes[i++]) << a << "," << b;
}

TEST_F(Feedback, EachPlayerScoresTheirOwnMovesInATwoPlayerGame)
{
    GameScene* g = playReady(MODE_ENDLESS);
    ClearFeedback* f = g->feedback();
    MoveOutcome mine, theirs;
    mine.done = theirs.done = true;
    mine.scoreGain = 12;
    theirs.scoreGain = 54;
    f->onMove(mine, true);
    f->onMove(theirs, false);
    f->onMove(mine, true);
    EXPECT_EQ(f->matchScore(true), 24);
    EXPECT_EQ(f->matchScore(false), 54);
}

} // namespace
