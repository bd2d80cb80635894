// Out of moves and the end of a game.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cassert>
#include <cstdio>
#include <vector>

namespace {

const char* const RESULT_TIMER = "gameover.result";

} // namespace

namespace {

// The shape test cell by cell, for offsets the bitboard cannot hold (no
// piece of the catalogue has them): the anchors that fit, or only the first.
FreeCells::Bits walkFits(const GameScene& g, const FreeCells::Shape& shape, bool firstOnly)
{
    FreeCells::Bits out;
    const int s = GameScene::BOARD_SIZE;
    for (int i = 0; i < s; ++i) {
        for (int j = 0; j < s; ++j) {
            // A shape without cells fits nowhere.
            bool fits = shape.count > 0;
            for (int k = 0; k < shape.count && fits; ++k) {
                const int a = i + shape.dx[k], b = j + shape.dy[k];
                const Cell* t = (a >= 0 && b >= 0 && a < s && b < s) ? g.cellAt(a, b) : nullptr;
                fits = t && t->hits <= 0;
            }
            if (!fits) continue;
            // The bit stands for the anchor (i, j), not for the cells the shape would cover.
            out.set(FreeCells::bitOf(i, j), true);
            if (firstOnly) return out;
        }
    }
    return out;
}

} // namespace

// Compares the free-cell bits with the cells over the whole table, including places beyond the
// current board, where a null cell must read as not free. It serves the assert in fitsAnywhere,
// which a build with NDEBUG leaves out.
bool GameScene::freeCellsCurrent() const
{
    for (int a = 0; a < MAX_BOARD_SIZE; ++a)
        for (int b = 0; b < MAX_BOARD_SIZE; ++b)
            if (freeCells_.isFree(a, b) != (cells[a][b] && cells[a][b]->hits <= 0)) return false;
    return true;
}

bool GameScene::fitsAnywhere(const FreeCells::Shape& shape) const
{
    assert(freeCellsCurrent());
    if (shape.exact) return freeCells_.fitsSomewhere(shape, BOARD_SIZE);
    // One anchor answers the question, so the walk stops at the first fit.
    return walkFits(*this, shape, true).any();
}

FreeCells::Bits GameScene::fitAnchors(const Block* piece) const
{
    const FreeCells::Shape& shape = piece->fitShape();
    if (shape.exact) return freeCells_.fitAnchors(shape, BOARD_SIZE);
    return walkFits(*this, shape, false);
}

// One enabled piece with one fitting anchor keeps the game going. Null and disabled pieces are
// passed over, so a tray with nothing enabled gives false.
bool GameScene::checkPlayAble() const
{
    for (const Block* piece : tray) {
        if (!piece || !piece->isEnabledBlock()) continue;
        if (fitsAnywhere(piece->fitShape())) return true;
    }
    return false;
}

void GameScene::showGameoverPopup()
{
    // finishDrop can call this twice in one move, for a win and then for a board without moves;
    // the first call decides the result.
    if (gameOverShown) return;
    const bool multi = GameManager::getInstance()->isCorrectMode(MODE_MULTI);
    if (multi) stopMultiUpdate();
    // From here on onTouchBegan returns before it picks up a piece.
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
                // A burst lasts 0.5 s. Three rounds with their pauses take 3 * 0.7 = 2.1 s, which
                // ends before the 2.5 s timer below; the single burst ends before its 1.0 s.
                c->picture->runAction(multi ? repeat(sequence({burst, delay(0.2f)}), 3) : burst);
            } else if (!c->overPicture) {
                eng::Sprite* over = eng::Sprite::create("res/ingame/hexa_gameover0.webp");
                if (!over) continue;
                c->addChild(over, 10);
                c->overPicture = over;
                // Without loaded frames the first image simply stays as a still picture.
                if (!frames.empty()) over->runAction(eng::act::animate(frames, 0.035f, false));
            }
        }
    }
    scheduleOnce([this](float dt) {
        resultDue = true;
        drawGameoverPopup(dt);
    }, multi ? 2.5f : 1.0f, RESULT_TIMER);
}
