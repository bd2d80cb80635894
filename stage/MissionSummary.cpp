/*
 * Draws a mission as one row of pictures and counts, and puts its goal into words.
 * drawMissionSummary picks the layout by mission type and adds new nodes to the view through the
 * small helpers; it keeps none of them, so a second call on the same view draws a second row over
 * the first. missionGoalWords takes its text from StringUtil and puts the figure in with
 * fillNumber.
 */
#include "stage/MissionSummary.h"

#include "board/model/MissionState.h"
#include "engine/Sprite.h"
#include "services/SpriteNumber.h"
#include "services/StringUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr float ROW_Y = 600;
constexpr int Z = 10;

void addPicture(eng::Node* view, const std::string& file, float x)
{
    // A picture that cannot be created is left out; the count beside it is still drawn.
    if (eng::Sprite* s = eng::Sprite::create(file)) {
        s->setPosition(x, ROW_Y);
        view->addChild(s, Z);
    }
}

void addCount(eng::Node* view, int n, float x)
{
    SpriteNumber* num = SpriteNumber::create(countText(n), x, ROW_Y, 19, 22, 0, "res/ingame/num_mission", "webp");
    num->setAlign(SpriteNumber::ALIGN_LEFT);
    view->addChild(num, Z);
}

void addGauge(eng::Node* view, int score, int goal)
{
    if (eng::Sprite* gauge = eng::Sprite::create("res/ingame/mission_gage0.webp")) {
        gauge->setPosition(360, ROW_Y);
        view->addChild(gauge, Z);
        if (eng::Sprite* fill = eng::Sprite::create("res/ingame/mission_gage1.webp")) {
            const float f = scoreGaugeFraction(score, goal);
            const eng::Rect full = fill->getTextureRect();
            // Anchored at the gauge's lower left corner, the fill is cut from the right only: at
            // half the goal its left half shows.
            fill->setAnchorPoint({0, 0});
            fill->setPosition(0, 0);
            fill->setTextureRect(eng::Rect(0, 0, full.size.width * f, full.size.height));
            gauge->addChild(fill, 1);
        }
    }
    char text[32];
    // The 's' stands where the player sees the slash: 90 of 180 is "90s180". Negative figures show
    // as 0.
    std::snprintf(text, sizeof text, "%ds%d", std::max(score, 0), std::max(goal, 0));
    view->addChild(SpriteNumber::create(text, 360, ROW_Y, 19, 22, 0, "res/ingame/num_mission", "webp"), Z);
}
} // namespace

float scoreGaugeFraction(int score, int goal)
{
    // Also keeps the division away from a goal of 0. Below, 90 of 180 gives 0.5, 200 of 180 is
    // held at 1 and a negative score at 0.
    if (goal <= 0) return 1.0f;
    return std::clamp(float(score) / float(goal), 0.0f, 1.0f);
}

int MissionFigures::shownColours() const
{
    return int(std::count_if(colorShown.begin(), colorShown.end(), [](int c) { return c != NONE; }));
}

float colourEntryX(int i, int n)
{
    // Entries stand 170 apart around x = 360: a single one at 360, two at 275 and 445, three at
    // 190, 360 and 530.
    return 360.0f - 85.0f * float(n - 1) + 170.0f * float(i);
}

void drawMissionSummary(eng::Node* view, const MissionFigures& f, bool remaining)
{
    switch (f.type) {
    case MISSION_SCORE:
        addGauge(view, f.score, f.scoreGoal);
        break;
    case MISSION_LIFE:
        addPicture(view, "res/ingame/hexa_hp.webp", 330);
        addCount(view, remaining ? f.lifeLeft : f.lifeTotal, 380);
        break;
    case MISSION_ICE:
        addPicture(view, "res/ingame/hexa_ice.webp", 330);
        addCount(view, remaining ? f.iceLeft : f.iceTotal, 380);
        break;
    case MISSION_COLOR: {
        const int n = f.shownColours();
        int i = 0;
        for (size_t k = 0; k < f.colorShown.size(); ++k) {
            const int colour = f.colorShown[k];
            if (colour == MissionFigures::NONE) continue;
            // i counts only the entries drawn, so an unused slot leaves no gap in the row: slots
            // 2, 99, 5 are placed as two entries.
            const float x = colourEntryX(i++, n);
            char file[40];
            std::snprintf(file, sizeof file, "res/ingame/hexa%d.webp", colour);
            addPicture(view, file, x - 30);
            addCount(view, remaining ? f.colorLeft[k] : f.colorTotal[k], x + 20);
        }
        break;
    }
    default:
        break;
    }
}

std::string fillNumber(std::string text, int n)
{
    const std::string number = std::to_string(n);
    // The search resumes behind the inserted number, so text already filled in is not scanned
    // again.
    for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

std::string missionGoalWords(const MissionFigures& f)
{
    const StringUtil* texts = StringUtil::getInstance();
    switch (f.type) {
    case 1: return fillNumber(texts->getText("MISSION_SCORE"), std::max(f.scoreGoal, 0));
    case 2: return fillNumber(texts->getText("MISSION_LIFE"), f.lifeTotal);
    case 4: return fillNumber(texts->getText("MISSION_ICE"), f.iceTotal);
    case 8: return f.shownColours() > 0 ? texts->getText("MISSION_COLOR") : "";
    default: return "";
    }
}
