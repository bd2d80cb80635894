// Out of moves and the end of a game.
#include "board/GameScene.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cstdio>
#include <vector>

namespace {

const char* const RESULT_TIMER = "gameover.result";

} // namespace

void GameScene::showGameoverPopup()
{
    // A winning move can get here twice, from settleMove and then from the loss test in
    // finishDrop; the second call must not record another result.
    if (gameOverShown) return;
    const bool multi = GameManager::getInstance()->isCorrectMode(MODE_MULTI);
    if (multi) stopMultiUpdate();
    gameOverShown = true;
    record().forget();
    recordResult();

    const bool won = GameManager::getInstance()->isWin();
    std::vector<eng::Texture*> frames;
    if (!won) {
        for (int i = 0; i <= 8; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, "res/ingame/hexa_gameover%d.webp", i);
            // A picture that fails to load is left out, and the animation runs with the rest.
            if (eng::Texture* t = eng::Texture::load(name)) frames.push_back(t);
        }
    }
    for (int a = 0; a < BOARD_SIZE; ++a) {
        for (int b = 0; b < BOARD_SIZE; ++b) {
            Cell* c = cells[a][b];
            if (!c || !board_.at(a, b).filled()) continue;
            if (won) {
                if (!c->picture) continue;
                using namespace eng::act;
                // One burst lasts 0.5 s. In a match it runs three times with 0.2 s pauses, 2.1 s
                // in all, which ends before the popup at 2.5 s.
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
    // The wait lets the board animation finish: nine frames of 0.035 s take about 0.3 s of the 1
    // s. Until it fires, gameOverShown is true but resultDue is not.
    scheduleOnce([this](float dt) {
        resultDue = true;
        drawGameoverPopup(dt);
    }, multi ? 2.5f : 1.0f, RESULT_TIMER);
}
