// Mission counters after a move: the display refresh, the win test and the
// spread of ice over the board.
#include "stage/StageMissions.h"

#include "board/GameScene.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string countText(int n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "x%d", n);
    return buf;
}
} // namespace

// Stage maps: without a map reader a stage is an empty board with no mission.
void StageMissions::loadMap(int stage)
{
    BoardMissions::loadMap(stage);
}

void StageMissions::drawMissionMenu()
{
    switch (missionType) {
    case 1: drawScoreMenu(); break;
    case 2: drawLifeMenu(); break;
    case 4: drawIceMenu(); break;
    case 8: drawColorMenu(); break;
    default: break;
    }
}

void StageMissions::refreshMissionInfo()
{
    GameScene& g = board();
    switch (missionType) {
    case 1: {
        if (scoreGaugeFill && scoreGaugeFill->getTexture()) {
            const float f = scoreGoal > 0 ? std::min(float(g.score) / float(scoreGoal), 1.0f) : 1.0f;
            eng::Texture* t = scoreGaugeFill->getTexture();
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, f * float(t->width()), float(t->height())));
        }
        char buf[40];
        std::snprintf(buf, sizeof buf, "%ds%d", g.score, scoreGoal);
        if (missionNumber) missionNumber->setNum(buf);
        break;
    }
    case 2:
        lifeLeft = 0;
        for (int a = 0; a < GameScene::BOARD_SIZE; ++a)
            for (int b = 0; b < GameScene::BOARD_SIZE; ++b)
                if (const Cell* c = g.cellAt(a, b); c && c->contentCode == Cell::CELL_HP) lifeLeft += std::max(c->hits, 0);
        if (missionNumber) missionNumber->setNum(countText(lifeLeft));
        break;
    case 4:
        if (missionNumber) missionNumber->setNum(countText(iceLeft));
        break;
    case 8:
        for (size_t i = 0; i < 3; ++i)
            if (colorNumbers[i] && colorShown[i] >= 0 && colorShown[i] < 9)
                colorNumbers[i]->setNum(countText(colorLeft[size_t(colorShown[i])]));
        break;
    default: break;
    }
}

bool StageMissions::checkMissionClear() const
{
    switch (missionType) {
    case 1: return board().score >= scoreGoal;
    case 2: return lifeLeft == 0;
    case 4: return iceLeft == 0;
    case 8:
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
    return missionType == 4 && !board().anyFrozenCell();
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
    if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
        ice->setOpacity(0);
        c->addChild(ice, 5);
        c->icePicture = ice;
        ice->runAction(eng::act::fadeTo(0.5f, 255));
    }
    c->frozen = true;
    SoundManager::getInstance()->playEffect(SOUND_ICE_SPREAD);
}
