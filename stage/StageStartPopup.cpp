/*
 * Shows the stage's goal for a short time and then gives way to the board. One of the mission
 * setters has to run before drawUI, because drawUI builds the picture and the goal's words from
 * the stored figures. The closing is scheduled in init, so it does not depend on the drawing, and
 * it ends by asking the board for a guide tip.
 */
#include "stage/StageStartPopup.h"

#include "board/GameScene.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "services/PlayerInfo.h"

namespace {
constexpr float WORDS_FONT = 30;
constexpr float WORDS_Y = 676;
} // namespace

StageStartPopup* StageStartPopup::create()
{
    return eng::createWith(new StageStartPopup(), [](StageStartPopup* p) { return p->init(); });
}

bool StageStartPopup::init()
{
    setPopupSize({720, 300});
    if (!HexaPopup::init()) return false;
    setTitle(eng::Sprite::create("res/popup/title_mission.webp"));
    // Passing dt picks the overload that takes a float, not the inherited closePopup. The key must
    // stay the same as the one closePopup unschedules.
    scheduleOnce([this](float dt) { closePopup(dt); }, SHOW_TIME, "stagestart.close");
    return true;
}

void StageStartPopup::setScoreMissionInfo(int goal)
{
    mission.type = 1;
    mission.scoreGoal = goal;
}

void StageStartPopup::setLifeMissionInfo(int total)
{
    mission.type = 2;
    mission.lifeTotal = total;
}

void StageStartPopup::setIceMissionInfo(int total)
{
    mission.type = 4;
    mission.iceTotal = total;
}

// `totals` is indexed by colour, not by slot: shown {2, -1, 7} stores totals[2], 0 and totals[7],
// and the middle slot becomes NONE. `shown` needs an entry for each slot of colorShown.
void StageStartPopup::setColorMissionInfo(const int* shown, const int* totals)
{
    mission.type = 8;
    for (size_t i = 0; i < mission.colorShown.size(); ++i) {
        const int colour = shown[i];
        mission.colorShown[i] = colour;
        mission.colorTotal[i] = colour >= 0 && colour < 9 ? totals[colour] : 0;
        if (colour < 0 || colour >= 9) mission.colorShown[i] = MissionFigures::NONE;
    }
}

void StageStartPopup::drawUI()
{
    HexaPopup::drawUI();
    // Work on a copy, so that figures() still returns what the setter stored.
    MissionFigures start = mission;
    start.score = 0;   // the gauge starts empty
    drawMissionSummary(content, start, false);
    // The goal in words above its picture, between the title and the row.
    const std::string words = missionGoalWords(mission);
    if (words.empty()) return;
    eng::Label* goal = eng::Label::create(words, WORDS_FONT, {640, 56}, eng::HAlign::Center, eng::VAlign::Center);
    goal->setTextColor(inkColour());
    goal->setBold(true);
    goal->setPosition(360, WORDS_Y);
    goal->setName("goal");
    content->addChild(goal, 10);
}

const char* StageStartPopup::guideTipFor(int level)
{
    switch (level) {
    case 1: return "line";
    case 5: return "color";
    case 9: return "frozen";
    case 13: return "solid";
    default: return nullptr;
    }
}

void StageStartPopup::closePopup(float)
{
    // A second call returns here, so the closing animation and the tip are started once at most.
    if (closing) return;
    closing = true;
    unschedule("stagestart.close");
    closeAnimation();
    if (!gameScene) return;
    if (const char* tip = guideTipFor(PlayerInfo::getInstance()->getLevel())) gameScene->showGuideTip(tip);
}

std::string StageStartPopup::currentView() const
{
    switch (mission.type) {
    case MISSION_SCORE: return "score";
    case MISSION_LIFE: return "life";
    case MISSION_ICE: return "ice";
    case MISSION_COLOR: return "color";
    default: return "none";
    }
}
