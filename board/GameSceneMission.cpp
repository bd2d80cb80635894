// Mission counters after a move: the display refresh, the win test and the
// spread of ice over the board.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Random.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

#include <cstdio>

namespace {
// Turns 12 into "x12". The buffer has room for the longest 32-bit value with its sign.
std::string countText(int n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "x%d", n);
    return buf;
}
} // namespace

// Does more than display: for mission type 2 it rebuilds lifeLeft, which checkMissionClear reads
// afterwards.
void GameScene::refreshMissionInfo()
{
    GameManager* gm = GameManager::getInstance();
    if (gm->isCorrectMode(MODE_ENDLESS)) {
        if (scoreNumber) scoreNumber->setNum(score);
        // The saved best only changes at the end of the game; the bar runs ahead of it.
        if (bestNumber && PlayerInfo::getInstance()->getEndlessBestScore() < score) bestNumber->setNum(score);
        return;
    }
    if (!gm->isCorrectMode(MODE_STAGE)) return;
    switch (missionType) {
    case 1: {
        if (scoreGaugeFill && scoreGaugeFill->getTexture()) {
            // The bar is cropped, not squeezed: a score of 150 with a goal of 600 shows the left
            // quarter of the texture. A goal of zero or less shows a full bar and avoids the
            // division.
            const float f = scoreGoal > 0 ? std::min(float(score) / float(scoreGoal), 1.0f) : 1.0f;
            eng::Texture* t = scoreGaugeFill->getTexture();
            scoreGaugeFill->setTextureRect(eng::Rect(0, 0, f * float(t->width()), float(t->height())));
        }
        char buf[40];
        std::snprintf(buf, sizeof buf, "%ds%d", score, scoreGoal);
        if (missionNumber) missionNumber->setNum(buf);
        break;
    }
    case 2:
        // Counted afresh from the board, so hits lost by any route are included; negative hits add
        // nothing.
        lifeLeft = 0;
        for (int a = 0; a < BOARD_SIZE; ++a)
            for (int b = 0; b < BOARD_SIZE; ++b)
                if (cells[a][b] && cells[a][b]->contentCode == Cell::CELL_HP) lifeLeft += std::max(cells[a][b]->hits, 0);
        if (missionNumber) missionNumber->setNum(countText(lifeLeft));
        break;
    case 4:
        if (missionNumber) missionNumber->setNum(countText(iceLeft));
        break;
    case 8:
        // colorShown maps a display slot to one of nine colours; a slot with a value outside 0 to
        // 8 is skipped.
        for (size_t i = 0; i < 3; ++i)
            if (colorNumbers[i] && colorShown[i] >= 0 && colorShown[i] < 9)
                colorNumbers[i]->setNum(countText(colorLeft[size_t(colorShown[i])]));
        break;
    default: break;
    }
}

bool GameScene::checkMissionClear() const
{
    switch (missionType) {
    case 1: return score >= scoreGoal;
    case 2: return lifeLeft == 0;
    case 4: return iceLeft == 0;
    case 8:
        // Looks at the whole of colorLeft, not just the colours on display, and accepts counts
        // below zero as done.
        for (int left : colorLeft)
            if (left > 0) return false;
        return true;
    default: return false;
    }
}

// Freezes at most one more cell per call. A set iceBroken flag skips one spread and is cleared by
// doing so.
void GameScene::increateIceBlock()
{
    if (iceBroken) {
        iceBroken = false;
        return;
    }
    Cell* candidates[MAX_BOARD_SIZE * MAX_BOARD_SIZE];
    int count = 0;
    for (int a = 0; a < BOARD_SIZE; ++a) {
        for (int b = 0; b < BOARD_SIZE; ++b) {
            Cell* c = cells[a][b];
            if (!c || c->contentCode == Cell::CELL_EMPTY || c->frozen) continue;
            // Neighbours are found in cube coordinates: index (4, 4) on a side 5 board is cube (0,
            // 0, 0), and direction 0 leads to index (3, 5). Places off the board come back null
            // from cellAt.
            const eng::Vec3 cube = arrayIndex2cube({float(a), float(b)});
            for (int d = 0; d < 6; ++d) {
                const eng::Vec2 n = cube2arrayIndex(cube_neighbor(cube, d));
                const Cell* next = cellAt(int(n.x), int(n.y));
                if (next && next->frozen) {
                    candidates[count++] = c;
                    // One frozen neighbour is enough; stopping here enters a cell once, which
                    // keeps count within the array and the draw even.
                    break;
                }
            }
        }
    }
    // Also keeps the modulo below from dividing by zero.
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
