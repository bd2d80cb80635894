// Out of moves and the end of a game.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Free board cells as one bit row per first index, padded so that offsets of
// up to two cells in any direction never leave the table.
constexpr int PAD = 2;
constexpr int ROWS = GameScene::MAX_BOARD_SIZE + 2 * PAD;
const char* const RESULT_TIMER = "gameover.result";

struct FreeRows {
    uint32_t row[ROWS] = {};
};

uint32_t shifted(uint32_t row, int dy)
{
    return dy >= 0 ? row >> dy : row << -dy;
}

} // namespace

GameScene::Offsets GameScene::offsetsOf(const Block* piece)
{
    Offsets o;
    for (const Cell* c : piece->cells) {
        if (!c) continue;
        o.dx[o.count] = int(c->index.x);
        o.dy[o.count] = int(c->index.y);
        ++o.count;
    }
    return o;
}

bool GameScene::fitsAnywhere(const Offsets& o) const
{
    if (o.count == 0) return false;
    const int s = BOARD_SIZE;
    FreeRows free;
    for (int a = 0; a < s; ++a) {
        uint32_t bits = 0;
        for (int b = 0; b < s; ++b)
            if (cells[a][b] && cells[a][b]->hits <= 0) bits |= 1u << (b + PAD);
        free.row[a + PAD] = bits;
    }
    const uint32_t anchors = ((1u << s) - 1) << PAD;
    // For each first index, all second indices are tested at once: bit j of
    // the mask survives only if every cell of the shape lands on a free cell.
    for (int a = 0; a < s; ++a) {
        uint32_t m = anchors;
        for (int i = 0; i < o.count && m; ++i) {
            const int ra = a + o.dx[i] + PAD;
            m &= (ra >= 0 && ra < ROWS) ? shifted(free.row[ra], o.dy[i]) : 0u;
        }
        if (m) return true;
    }
    return false;
}

bool GameScene::checkPlayAble() const
{
    for (const Block* piece : tray) {
        if (!piece || !piece->isEnabledBlock()) continue;
        if (fitsAnywhere(offsetsOf(piece))) return true;
    }
    return false;
}

void GameScene::showGameoverPopup()
{
    if (gameOverShown) return;
    const bool multi = GameManager::getInstance()->isCorrectMode(MODE_MULTI);
    if (multi) stopMultiUpdate();
    gameOverShown = true;
    recordResult();

    const bool won = GameManager::getInstance()->isWin();
    std::vector<eng::Texture*> frames;
    if (!won) {
        for (int i = 0; i <= 8; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "res/ingame/hexa_gameover%d.webp", i);
            if (eng::Texture* t = eng::Texture::load(name)) frames.push_back(t);
        }
    }
    for (int a = 0; a < BOARD_SIZE; ++a) {
        for (int b = 0; b < BOARD_SIZE; ++b) {
            Cell* c = cells[a][b];
            if (!c || c->hits <= 0) continue;
            if (won) {
                if (!c->picture) continue;
                using namespace eng::act;
                eng::Action* burst = together({sequence({scaleTo(0.25f, 1.7f), scaleTo(0.25f, 1.0f)}),
                                               sequence({fadeTo(0.25f, 127), fadeTo(0.25f, 255)}), rotateBy(0.5f, 720)});
                c->picture->runAction(multi ? repeat(sequence({burst, delay(0.2f)}), 3) : burst);
            } else if (!c->overPicture) {
                eng::Sprite* over = eng::Sprite::create("res/ingame/hexa_gameover0.webp");
                if (!over) continue;
                c->addChild(over, 10);
                c->overPicture = over;
                if (!frames.empty()) over->runAction(eng::act::animate(frames, 0.035f, false));
            }
        }
    }
    scheduleOnce([this](float dt) {
        resultDue = true;
        drawGameoverPopup(dt);
    }, multi ? 2.5f : 1.0f, RESULT_TIMER);
}
