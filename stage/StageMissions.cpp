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

eng::Sprite* picture(GameScene& g, const std::string& file, float x, float y)
{
    eng::Sprite* s = eng::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(x, y);
    g.addChild(s, HUD_Z);
    return s;
}

std::string contentPicture(int code)
{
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

Json::Value dumpMission()
{
    const GameScene* g = runningGameScene();
    const auto* m = g ? dynamic_cast<const StageMissions*>(&g->missions()) : nullptr;
    if (!m) return Json::Value(Json::nullValue);
    Json::Value v(Json::objectValue);
    v["type"] = m->missionType;
    Json::Value goals(Json::objectValue), left(Json::objectValue);
    goals["score"] = m->scoreGoal;
    goals["life"] = m->lifeTotal;
    goals["ice"] = m->iceTotal;
    goals["colors"] = intArray(m->colorTotal.data(), m->colorTotal.size());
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
    v["won"] = m->checkMissionClear();
    return v;
}

} // namespace

StageMissions::StageMissions()
{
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
    if (eng::Files::get()->readAll(MapFile::resourceName(stage), bytes) && !bytes.empty())
        MapFile::readStage(stage, bytes, map);
    if (map.boardLine != gm->getBoardLine()) gm->setBoardLine(map.boardLine);
    g.setBoardInfo();
    g.initBoard();

    missionType = map.missionType;
    switch (missionType) {
    case MISSION_SCORE: scoreGoal = map.scoreGoal; break;
    case MISSION_LIFE: break;
    case MISSION_ICE: iceLeft = iceTotal = map.iceGoal; break;
    default:
        colorShown.fill(Cell::CELL_EMPTY);
        for (size_t c = 0, shown = 0; c < map.colorGoals.size(); ++c) {
            colorLeft[c] = colorTotal[c] = map.colorGoals[c];
            // Only the first three asked-for colours are shown and counted.
            if (map.colorGoals[c] > 0 && shown < colorShown.size()) colorShown[shown++] = int(c);
        }
        break;
    }

    for (int a = 0; a < map.boardSize(); ++a)
        for (int b = 0; b < map.boardSize(); ++b) {
            const MapCell& record = map.cells[size_t(a)][size_t(b)];
            if (record.code == Cell::CELL_EMPTY) continue;
            if (Cell* cell = g.cellAt(a, b)) applyRecord(cell, record.code, record.hits, record.frozen);
        }
    if (missionType == MISSION_LIFE) lifeLeft = lifeTotal = hpHitsLeft();
}

void StageMissions::applyRecord(Cell* cell, int code, int hits, bool frozen)
{
    const float scale = GameScene::CELL_DEFAULT_SCALE;
    cell->contentCode = code;
    if ((cell->picture = eng::Sprite::create(contentPicture(code)))) {
        cell->picture->setScale(scale);
        cell->addChild(cell->picture);
    }
    cell->hits = hits;
    if (code == Cell::CELL_HP && cell->picture) cell->showHpNumber();
    if (frozen) {
        if ((cell->icePicture = eng::Sprite::create("res/ingame/hexa_ice.webp"))) {
            cell->icePicture->setScale(scale);
            cell->addChild(cell->icePicture, 5);
        }
        cell->frozen = true;
    }
}

int StageMissions::hpHitsLeft() const
{
    long long sum = 0;
    for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
        for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
            if (const Cell* c = board().cellAt(a, b); c && c->contentCode == Cell::CELL_HP) sum += std::max(int(c->hits), 0);
    // The map's hits are any 32-bit numbers; their sum must not wrap.
    return int(std::min<long long>(sum, INT_MAX));
}

void StageMissions::drawMissionMenu()
{
    switch (missionType) {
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
    g.addChild(SpriteNumber::create(PlayerInfo::getInstance()->getLevel(), 70, 1090, 35, 42, 0, "res/ingame/num_stage", "webp"),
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
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, 0, h));
            gauge->addChild(scoreGaugeFill, 1);
        }
    }
    missionNumber = SpriteNumber::create(scoreText(g.getScore(), scoreGoal), 360, MISSION_Y, 19, 22, 0,
                                         "res/ingame/num_mission", "webp");
    g.addChild(missionNumber, HUD_Z);
}

void StageMissions::drawLifeMenu()
{
    drawStageMarker();
    picture(board(), "res/ingame/hexa_hp.webp", 313, MISSION_Y);
    missionNumber = missionCount(lifeLeft, 360);
    board().addChild(missionNumber, HUD_Z);
}

void StageMissions::drawIceMenu()
{
    drawStageMarker();
    picture(board(), "res/ingame/hexa_ice.webp", 313, MISSION_Y);
    missionNumber = missionCount(iceLeft, 360);
    board().addChild(missionNumber, HUD_Z);
}

void StageMissions::drawColorMenu()
{
    drawStageMarker();
    const int n = shownColours();
    for (int i = 0; i < n; ++i) {
        const float x = 360.0f - 85.0f * float(n - 1) + 170.0f * float(i);
        const int colour = colorShown[size_t(i)];
        picture(board(), contentPicture(colour), x - 10, MISSION_Y);
        colorNumbers[size_t(i)] = missionCount(colorLeft[size_t(colour)], x + 37);
        board().addChild(colorNumbers[size_t(i)], HUD_Z);
    }
}

int StageMissions::shownColours() const
{
    return int(std::count_if(colorShown.begin(), colorShown.end(), [](int c) { return c >= 0 && c < 9; }));
}

void StageMissions::refreshMissionInfo()
{
    GameScene& g = board();
    switch (missionType) {
    case MISSION_SCORE: {
        if (scoreGaugeFill && scoreGaugeFill->getTexture()) {
            // A score past the goal still draws a full gauge, never more.
            const float f = scoreGaugeFraction(g.getScore(), scoreGoal);
            eng::Texture* t = scoreGaugeFill->getTexture();
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, f * float(t->width()), float(t->height())));
        }
        if (missionNumber) missionNumber->setNum(scoreText(g.getScore(), scoreGoal));
        break;
    }
    case MISSION_LIFE:
        lifeLeft = hpHitsLeft();
        if (missionNumber) missionNumber->setNum(countText(lifeLeft));
        break;
    case MISSION_ICE:
        if (missionNumber) missionNumber->setNum(countText(iceLeft));
        break;
    case MISSION_COLOR:
        for (size_t i = 0; i < colorShown.size(); ++i)
            if (colorNumbers[i] && colorShown[i] >= 0 && colorShown[i] < 9)
                colorNumbers[i]->setNum(countText(colorLeft[size_t(colorShown[i])]));
        break;
    default: break;
    }
}

bool StageMissions::checkMissionClear() const
{
    switch (missionType) {
    case MISSION_SCORE: return board().getScore() >= scoreGoal;
    case MISSION_LIFE: return lifeLeft == 0;
    case MISSION_ICE: return iceLeft == 0;
    case MISSION_COLOR:
        for (int left : colorLeft)
            if (left > 0) return false;
        return true;
    default: return false;
    }
}

void StageMissions::onIceBroken(Cell*)
{
    iceLeft = std::max(iceLeft - 1, 0);
    iceBroken = true;
}

void StageMissions::onCellCleared(int code)
{
    const bool counted = std::find(colorShown.begin(), colorShown.end(), code) != colorShown.end();
    if (counted && code >= 0 && code < int(colorLeft.size())) colorLeft[size_t(code)] = std::max(colorLeft[size_t(code)] - 1, 0);
}

bool StageMissions::dealsFrozenPieces() const
{
    return missionType == MISSION_ICE && !board().anyFrozenCell();
}

void StageMissions::increateIceBlock()
{
    if (iceBroken) {
        iceBroken = false;
        return;
    }
    GameScene& g = board();
    Cell* candidates[GameScene::MAX_BOARD_SIZE * GameScene::MAX_BOARD_SIZE];
    int count = 0;
    for (int a = 0; a < GameScene::BOARD_SIZE; ++a) {
        for (int b = 0; b < GameScene::BOARD_SIZE; ++b) {
            Cell* c = g.cellAt(a, b);
            if (!c || c->contentCode == Cell::CELL_EMPTY || c->frozen) continue;
            const eng::Vec3 cube = GameScene::arrayIndex2cube({float(a), float(b)});
            for (int d = 0; d < 6; ++d) {
                const eng::Vec2 n = GameScene::cube2arrayIndex(GameScene::cube_neighbor(cube, d));
                const Cell* next = g.cellAt(int(n.x), int(n.y));
                if (next && next->frozen) {
                    candidates[count++] = c;
                    break;
                }
            }
        }
    }
    if (count == 0) return;
    Cell* c = candidates[eng::Random::next() % count];
    // Spread ice keeps its picture's own size, unlike the map's.
    if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
        ice->setOpacity(0);
        c->addChild(ice, 5);
        c->icePicture = ice;
        ice->runAction(eng::act::fadeTo(0.5f, 255));
    }
    c->frozen = true;
    SoundManager::getInstance()->playEffect(SOUND_ICE_SPREAD);
}
