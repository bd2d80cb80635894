#pragma once
// A stage's mission drawn in one row at y = 600, as the stage start popup
// and the result popup show it: the score gauge with "score/goal", or the
// hp block, the ice or up to three colours, each with its count.
#include "engine/Node.h"

#include <array>
#include <string>

struct MissionFigures {
    static constexpr int NONE = 99;   // an unused colour entry

    int type = 0;   // 0 none, 1 score, 2 life, 4 ice, 8 colour
    int score = 0, scoreGoal = 0;
    int lifeLeft = 0, lifeTotal = 0;
    int iceLeft = 0, iceTotal = 0;
    std::array<int, 3> colorShown{NONE, NONE, NONE};
    // Per shown entry, not per colour.
    std::array<int, 3> colorLeft{}, colorTotal{};

    int shownColours() const;
};

// Adds the row to `view` with drawing order 10. `remaining`: the counts of
// what is left (the continue offer); otherwise the goals.
void drawMissionSummary(eng::Node* view, const MissionFigures& f, bool remaining);

// The score gauge's filled part, 0 to 1, in the board's display and in these
// rows alike: the score over the goal, never more than full. A goal of 0 or
// less is already reached, as the win test sees it, so its gauge is full.
float scoreGaugeFraction(int score, int goal);

// Where colour entry i of n sits: its picture at x - 30, its count at x + 20.
float colourEntryX(int i, int n);

// The mission's goal in the player's words ("Score 180 points"); "" for no mission.
std::string missionGoalWords(const MissionFigures& f);
// `text` with every "{n}" replaced by `n` (texts come from files: no printf).
std::string fillNumber(std::string text, int n);
