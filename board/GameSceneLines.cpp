// Line clearing and scoring after a placement.
#include "board/GameScene.h"
#include "board/LineWalk.h"

#include "engine/Action.h"
#include "engine/Skeleton.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

int GameScene::checkBoardLine()
{
    const int s = BOARD_SIZE;

    // Detection: every complete line gives each of its cells one line hit.
    int lines = 0;
    for (int kind = 0; kind < 3; ++kind) {
        for (int j = 0; j < s; ++j) {
            const int k = kind == 2 ? j + BOARD_LINE - 1 : j;
            bool complete = true;
            forLine(kind, k, s, [&](int a, int b) {
                if (cells[a][b] && cells[a][b]->hits <= 0) complete = false;
            });
            if (!complete) continue;
            forLine(kind, k, s, [&](int a, int b) {
                if (cells[a][b]) ++cells[a][b]->lineHits;
            });
            ++lines;
        }
    }

    // Resolution: ice takes all the hits of this check; other cells lose one
    // hit per line through them and clear when none are left.
    int cleared = 0;
    bool iceBroken = false;
    for (int a = 0; a < s; ++a) {
        for (int b = 0; b < s; ++b) {
            Cell* c = cells[a][b];
            if (!c || c->lineHits <= 0) continue;
            if (c->frozen) {
                if (c->icePicture) c->removeChild(c->icePicture);
                c->icePicture = nullptr;
                playIceBreak(c);
                c->lineHits = 0;
                c->frozen = false;
                iceBroken = true;
                missions_->onIceBroken(c);
            } else {
                c->hits -= c->lineHits;
                c->lineHits = 0;
                if (c->hpNumber) c->hpNumber->setNum(c->hits);
            }
            if (c->hits >= 1 || c->contentCode == Cell::CELL_EMPTY) continue;
            missions_->onCellCleared(c->contentCode);
            if (c->picture) {
                using namespace eng::act;
                // The picture plays out on its own; the cell is free for new content at once.
                c->picture->runAction(sequence({easeOut(scaleTo(0.2f, CELL_DEFAULT_SCALE * 1.1f), 2),
                                                easeIn(scaleTo(0.4f, 0), 3), removeSelf()}));
            }
            c->picture = nullptr;
            c->hpNumber = nullptr;
            c->contentCode = Cell::CELL_EMPTY;
            c->hits = 0;
            ++cleared;
        }
    }

    if (cleared > 0) SoundManager::getInstance()->playEffect(SOUND_LINE_CLEAR);
    if (iceBroken) SoundManager::getInstance()->playEffect(SOUND_ICE_BREAK);
    const int factor = lines >= 2 ? lines + 1 : 1;
    return cleared * factor;
}

// The ice bursts where the cell is; the effect removes itself when it has played.
void GameScene::playIceBreak(Cell* cell)
{
    eng::Skeleton* fx = eng::Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
    if (!fx) return;
    fx->setPosition(cell->getPosition());
    fx->setCompletionCallback([](eng::Skeleton* s) { s->removeFromParent(); });
    fx->play("animation", false);
    addChild(fx, 50);
}
