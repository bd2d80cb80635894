// A stage's board from its map, the mission display at the top of the
// screen, the counting after each move, the win test and the spread of ice.
#include "stage/StageMissions.h"

#include "app/session/Dump.h"
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Action.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/MissionSummary.h"
#include "services/SpriteNumber.h"
#include "stage/MapFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr float MISSION_Y = 1100;
constexpr int HUD_Z = 1;

// The 's' takes the slash's place between the figures: 90 of 180 gives "90s180".
std::string scoreText(int score, int goal)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%ds%d", score, goal);
    return buf;
}

SpriteNumber* missionCount(int n, float x)
{
    SpriteNumber* num = SpriteNumber::create(countText(n), x, MISSION_Y, 19, 22, 0, "res/ingame/num_mission", "webp");
    num->setAlign(SpriteNumber::ALIGN_LEFT);
    return num;
}

// The mission panel rides in the board's top bar, at the window's top edge.
eng::Node* hud(GameScene& g) { return g.getTopBar() ? g.getTopBar() : &g; }

// x and y count in the coordinates of the node hud() returns, the top bar or else the scene. The
// result is null when the sprite cannot be created, so a caller that hangs something on it has to
// check first.
eng::Sprite* picture(GameScene& g, const std::string& file, float x, float y)
{
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(x, y);
    hud(g)->addChild(s, HUD_Z);
    return s;
}

std::string contentPicture(int code)
{
    // The hp block has a picture name of its own; any other code goes into the name as a number,
    // so code 3 gives hexa3.webp.
    if (code == Cell::CELL_HP) return "res/ingame/hexa_hp.webp";
    char buf[40];
    std::snprintf(buf, sizeof buf, "res/ingame/hexa%d.webp", code);
    return buf;
}

Json::Value intArray(const int* v, size_t n)
{
    Json::Value a(Json::arrayValue);
    for (size_t i = 0; i < n; ++i) a.append(v[i]);
    return a;
}

// The StageMissions constructed last, or null once that one is destroyed. dumpMission compares
// against it to tell a stage's missions from those of another kind of board.
const BoardMissions* liveMissions = nullptr;

Json::Value dumpMission()
{
    // Only a board whose missions are a stage's has a mission to show.
    const GameScene* g = runningGameScene();
    // The addresses must match: while one board replaces another, the running scene's missions
    // need not be the ones constructed last, and then the section is null.
    if (!g || !liveMissions || &g->missions() != liveMissions) return Json::Value(Json::nullValue);
    const MissionState* m = &g->missions().mission();
    Json::Value v(Json::objectValue);
    v["type"] = m->type;
    Json::Value goals(Json::objectValue), left(Json::objectValue);
    goals["score"] = m->scoreGoal;
    goals["life"] = m->lifeTotal;
    goals["ice"] = m->iceTotal;
    goals["colors"] = intArray(m->colorTotal.data(), m->colorTotal.size());
    // Points still to score, held at 0 once the goal is passed: goal 180 and score 200 give 0, not
    // -20.
    left["score"] = std::max(m->scoreGoal - g->getScore(), 0);
    left["lifeLeft"] = m->lifeLeft;
    left["iceLeft"] = m->iceLeft;
    left["colors"] = intArray(m->colorLeft.data(), m->colorLeft.size());
    v["goals"] = goals;
    v["left"] = left;
    v["colorShown"] = intArray(m->colorShown.data(), m->colorShown.size());
    v["score"] = g->getScore();
    v["moveCount"] = g->getMoveCount();
    v["tutorialStep"] = g->tutorial().getTutorialStep();
    v["iceBroken"] = m->iceBroken;
    // Worked out afresh from the current score, with the same test as checkMissionClear.
    v["won"] = m->isCleared(g->getScore());
    return v;
}

} // namespace

StageMissions::~StageMissions()
{
    // Cleared only if it still points here. When the next board's missions are constructed before
    // these are destroyed, the pointer already belongs to them and must stay.
    if (liveMissions == this) liveMissions = nullptr;
}

StageMissions::StageMissions()
{
    liveMissions = this;
    // The section is registered once per run, however many boards are made. That is enough because
    // dumpMission looks up the running scene and liveMissions each time it is called.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerDumpSection("mission", dumpMission);
    }
}

// The board of the stage's map. A missing or empty map is an empty board of
// the session's side with no mission; a broken one keeps what came before
// its first fault (MapFile).
void StageMissions::loadMap(int stage)
{
    GameScene& g = board();
    GameManager* gm = GameManager::getInstance();
    MapData map;
    map.boardLine = gm->getBoardLine();
    map.missionType = MISSION_NONE;
    std::string bytes;
    if (eng::Files::get()->readAll(MapFile::resourceName(stage), bytes))   // an empty file is logged too
        MapFile::readStage(stage, bytes, map);
    // The map decides the side. The session takes it over before the board is set up, so that the
    // board is not built for one side and then filled by the loop below with cells of another.
    if (map.boardLine != gm->getBoardLine()) gm->setBoardLine(map.boardLine);
    g.setBoardInfo();
    g.initBoard();

    for (int a = 0; a < map.boardSize(); ++a)
        for (int b = 0; b < map.boardSize(); ++b) {
            const MapCell& record = map.cells[size_t(a)][size_t(b)];
            if (record.code != Cell::CELL_EMPTY) g.setCellContent(a, b, record.code, record.hits, record.frozen);
        }
    // Comes after the cells are placed, so the mission starts from the filled board. The map
    // carries no goal for a life mission, only for score, ice and colours.
    state.start(map.missionType, map.scoreGoal, map.iceGoal, map.colorGoals, g.state());
}

void StageMissions::drawMissionMenu()
{
    // Each draw method adds new nodes and keeps pointers to the ones refreshMissionInfo updates
    // later, so a second call would leave the first set on screen with nothing updating it.
    // Without a mission nothing is drawn, not even the stage marker.
    switch (state.type) {
    case MISSION_SCORE: drawScoreMenu(); break;
    case MISSION_LIFE: drawLifeMenu(); break;
    case MISSION_ICE: drawIceMenu(); break;
    case MISSION_COLOR: drawColorMenu(); break;
    default: break;
    }
}

void StageMissions::drawStageMarker()
{
    GameScene& g = board();
    picture(g, "res/ingame/stage.webp", 70, 1124);
    hud(g)->addChild(SpriteNumber::create(PlayerInfo::getInstance()->getLevel(), 70, 1090, 35, 42, 0, "res/ingame/num_stage", "webp"),
                     HUD_Z);
}

void StageMissions::drawScoreMenu()
{
    drawStageMarker();
    GameScene& g = board();
    if (eng::Sprite* gauge = picture(g, "res/ingame/mission_gage0.webp", 360, MISSION_Y)) {
        if ((scoreGaugeFill = eng::Sprite::create("res/ingame/mission_gage1.webp"))) {
            scoreGaugeFill->setAnchorPoint({0, 0});
            scoreGaugeFill->setPosition(0, 0);
            const float h = scoreGaugeFill->getTexture() ? float(scoreGaugeFill->getTexture()->height()) : 0;
            // The fill starts with no width whatever the score is; refreshMissionInfo gives it its
            // width. As a child of the gauge, anchored at the lower left, it grows to the right.
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, 0, h));
            gauge->addChild(scoreGaugeFill, 1);
        }
    }
    missionNumber = SpriteNumber::create(scoreText(g.getScore(), state.scoreGoal), 360, MISSION_Y, 19, 22, 0,
                                         "res/ingame/num_mission", "webp");
    hud(g)->addChild(missionNumber, HUD_Z);
}

void StageMissions::drawLifeMenu()
{
    drawStageMarker();
    picture(board(), "res/ingame/hexa_hp.webp", 313, MISSION_Y);
    missionNumber = missionCount(state.lifeLeft, 360);
    hud(board())->addChild(missionNumber, HUD_Z);
}

void StageMissions::drawIceMenu()
{
    drawStageMarker();
    picture(board(), "res/ingame/hexa_ice.webp", 313, MISSION_Y);
    missionNumber = missionCount(state.iceLeft, 360);
    hud(board())->addChild(missionNumber, HUD_Z);
}

void StageMissions::drawColorMenu()
{
    drawStageMarker();
    const int n = state.shownColours();
    for (int i = 0; i < n; ++i) {
        // Centres the entries on x = 360, 170 apart: two stand at 275 and 445, three at 190, 360
        // and 530.
        const float x = 360.0f - 85.0f * float(n - 1) + 170.0f * float(i);
        // Reads the first n entries without testing for unused ones, so the shown colours have to
        // stand at the front of colorShown. The count in colorLeft is looked up by colour, while
        // colorNumbers goes by place in the row.
        const int colour = state.colorShown[size_t(i)];
        picture(board(), contentPicture(colour), x - 10, MISSION_Y);
        colorNumbers[size_t(i)] = missionCount(state.colorLeft[size_t(colour)], x + 37);
        hud(board())->addChild(colorNumbers[size_t(i)], HUD_Z);
    }
}

void StageMissions::refreshMissionInfo()
{
    GameScene& g = board();
    // Must come before the figures are drawn, so that they show the counts of the board as it is
    // now.
    state.refresh(g.state());
    switch (state.type) {
    case MISSION_SCORE: {
        if (scoreGaugeFill && scoreGaugeFill->getTexture()) {
            // A score past the goal still draws a full gauge, never more.
            const float f = scoreGaugeFraction(g.getScore(), state.scoreGoal);
            eng::Texture* t = scoreGaugeFill->getTexture();
            // Cuts the picture to the reached share of its width: with a score of 90 and a goal of
            // 180 the left half shows.
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, f * float(t->width()), float(t->height())));
        }
        if (missionNumber) missionNumber->setNum(scoreText(g.getScore(), state.scoreGoal));
        break;
    }
    case MISSION_LIFE:
        if (missionNumber) missionNumber->setNum(countText(state.lifeLeft));
        break;
    case MISSION_ICE:
        if (missionNumber) missionNumber->setNum(countText(state.iceLeft));
        break;
    case MISSION_COLOR:
        // Places without a number node are skipped, and so are entries that are no colour, which
        // would index outside colorLeft.
        for (size_t i = 0; i < state.colorShown.size(); ++i)
            if (colorNumbers[i] && state.colorShown[i] >= 0 && state.colorShown[i] < MissionState::COLOURS)
                colorNumbers[i]->setNum(countText(state.colorLeft[size_t(state.colorShown[i])]));
        break;
    default: break;
    }
}

bool StageMissions::checkMissionClear() const
{
    // Only asks and changes nothing. The score is passed in because the scene holds it, not the
    // mission state.
    return state.isCleared(board().getScore());
}

void StageMissions::countMove(const MoveOutcome& move)
{
    // Changes the counts only; the figures on screen stay as they are until refreshMissionInfo
    // runs.
    state.count(move);
}

void StageMissions::increateIceBlock()
{
    board().spreadIce(state);
}
