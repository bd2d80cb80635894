// The score gauge of the mission rows (stage start, result, continue offer)
// and of the board's display follow one rule; a goal of 0 or less is reached.
#include "engine/Sprite.h"
#include "stage/MissionSummary.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreGauge, OneFractionForEveryGoal)
{
    struct Case {
        int score, goal;
        float fraction;
    };
    const Case cases[] = {{0, 100, 0.0f}, {25, 100, 0.25f}, {100, 100, 1.0f}, {250, 100, 1.0f},
                          {-5, 100, 0.0f}, {0, 0, 1.0f},     {40, 0, 1.0f},    {0, -3, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(scoreGaugeFraction(c.score, c.goal), c.fraction) << c.score << " of " << c.goal;
}

class MissionRow : public testsupport::HeadlessTest {};

// The fill of the row's gauge, as a fraction of its picture's width.
float drawnFraction(const MissionFigures& f)
{
    eng::RefPtr<eng::Node> view(eng::Node::create());
    drawMissionSummary(view.get(), f, false);
    for (eng::Node* n : view->getChildren())
        for (eng::Node* c : n->getChildren())
            if (auto* fill = dynamic_cast<eng::Sprite*>(c); fill && fill->getTexture())
                return fill->getTextureRect().size.width / float(fill->getTexture()->width());
    return -1;
}

TEST_F(MissionRow, TheRowsGaugeDrawsTheSameFraction)
{
    const std::pair<int, float> goals[] = {{200, 0.5f}, {50, 1.0f}, {0, 1.0f}, {-1, 1.0f}};
    for (auto [goal, fraction] : goals) {
        MissionFigures f;
        f.type = 1;
        f.score = 100;
        f.scoreGoal = goal;
        EXPECT_FLOAT_EQ(drawnFraction(f), fraction) << "goal " << goal;
    }
}

} // namespace
