// Showing what the rules decided: a move's outcome (new content, broken ice,
// hits and clears) and the content of single cells.
#include "board/GameScene.h"

#include "engine/Action.h"
#include "engine/Skeleton.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"

#include <cstdio>

namespace {
// The hp block has a picture of its own; any other code is put into the file name as a number, so
// code 3 gives "res/ingame/hexa3.webp".
std::string contentPicture(int code)
{
    if (code == Cell::CELL_HP) return "res/ingame/hexa_hp.webp";
    char name[48];
    std::snprintf(name, sizeof name, "res/ingame/hexa%d.webp", code);
    return name;
}
} // namespace

// Resolves the lines that are complete on the board as it stands, without placing a piece, so the
// gain comes from cleared cells alone. The gain is only returned; adding it to the score is left
// to the caller.
int GameScene::checkBoardLine()
{
    const MoveOutcome move = board_.clearLines();
    showOutcome(move);
    return move.scoreGain;
}

// The board model already holds the result when this runs; only pictures, numbers and sounds are
// brought into step here. The missions get the whole outcome at the end, even when it holds no
// change.
void GameScene::showOutcome(const MoveOutcome& move, bool byRemover)
{
    using namespace eng::act;
    bool cleared = false, iceBroken = false;
    for (const CellChange& change : move) {
        Cell* c = cells[change.a][change.b];
        if (!c) continue;
        if (change.what == CellChange::ICE_BROKEN) {
            if (byRemover) {
                if (eng::Sprite* ice = c->icePicture)
                    ice->runAction(sequence({easeOut(scaleTo(0.2f, 1.1f), 2), easeIn(scaleTo(0.4f, 0), 3), removeSelf()}));
            } else {
                if (c->icePicture) c->removeChild(c->icePicture);
                playIceBreak(c);
            }
            // Forgotten at once, although under the remover the picture is still shrinking: ice
            // put on this cell later must not touch a picture that is about to remove itself. The
            // content under the ice took no hit, so its picture is left alone.
            c->icePicture = nullptr;
            iceBroken = true;
            continue;
        }
        // Comes before the test for a clear, so an hp block that survives the hit shows its new
        // count.
        if (c->hpNumber) c->hpNumber->setNum(change.hitsLeft);
        if (change.what != CellChange::CLEARED) continue;
        if (c->picture) {
            // The picture plays out on its own; the cell is free for new content at once.
            c->picture->runAction(sequence({easeOut(scaleTo(0.2f, CELL_DEFAULT_SCALE * 1.1f), 2),
                                            easeIn(scaleTo(0.4f, 0), 3), removeSelf()}));
        }
        c->picture = nullptr;
        c->hpNumber = nullptr;
        cleared = true;
    }
    // The flags collect the whole move, so many cleared cells still make one sound of each sort.
    if (cleared) SoundManager::getInstance()->playEffect(SOUND_LINE_CLEAR);
    if (iceBroken) SoundManager::getInstance()->playEffect(SOUND_ICE_BREAK);
    missions().countMove(move);
}

// The ice bursts where the cell is; the effect removes itself when it has played.
void GameScene::playIceBreak(Cell* cell)
{
    eng::Skeleton* fx = eng::Skeleton::create("res/spine/ice.json", "res/spine/ice.atlas");
    if (!fx) return;
    // The effect is a child of the scene, as the cells are, so the cell's position can be used
    // unchanged.
    fx->setPosition(cell->getPosition());
    fx->setCompletionCallback([](eng::Skeleton* s) { s->removeFromParent(); });
    fx->play("animation", false);
    addChild(fx, 50);
}

// Changes pictures only, never the board model; setCellContent does both. A given texture is used
// instead of the picture that belongs to the code.
void GameScene::showContent(Cell* cell, int code, eng::Texture* texture)
{
    if (cell->picture) cell->picture->removeFromParent();   // takes its hp number with it
    cell->picture = nullptr;
    cell->hpNumber = nullptr;
    if (code == Cell::CELL_EMPTY) return;
    cell->picture = texture ? eng::Sprite::createWithTexture(texture) : eng::Sprite::create(contentPicture(code));
    if (!cell->picture) return;
    cell->picture->setScale(CELL_DEFAULT_SCALE);
    cell->addChild(cell->picture);
}

// Replaces any ice picture the cell has, so repeated calls do not stack them. Order 5 puts the ice
// above the highlight at 0 and below the last-move mark at 10.
void GameScene::showIce(Cell* cell, float scale)
{
    if (cell->icePicture) cell->icePicture->removeFromParent();
    cell->icePicture = eng::Sprite::create("res/ingame/hexa_ice.webp");
    if (!cell->icePicture) return;
    cell->icePicture->setScale(scale);
    cell->addChild(cell->icePicture, 5);
}

// Writes the model and the picture together. Passing false for frozen does not thaw a cell that is
// already frozen, which is why restoreGame calls setCellFrozen for that case.
void GameScene::setCellContent(int a, int b, int code, int hits, bool frozen)
{
    Cell* cell = cellAt(a, b);
    if (!cell) return;
    board_.setContent(a, b, code, hits);
    showContent(cell, code);
    if (code == Cell::CELL_HP && cell->picture) cell->showHpNumber(hits);
    if (frozen) setCellFrozen(a, b, true);
}

void GameScene::setCellFrozen(int a, int b, bool frozen)
{
    Cell* cell = cellAt(a, b);
    if (!cell) return;
    board_.setFrozen(a, b, frozen);
    if (frozen) {
        showIce(cell, CELL_DEFAULT_SCALE);
    } else {
        if (cell->icePicture) cell->icePicture->removeFromParent();
        cell->icePicture = nullptr;
    }
}

// The mission picks the cell and freezes it on a copy of the random state. The copy is put back
// even when no cell was found, so any numbers drawn stay used.
void GameScene::spreadIce(MissionState& mission)
{
    RandomState r = randomState();
    const BoardPos at = mission.growIce(board_, r);
    setRandomState(r);
    if (!at.valid()) return;
    Cell* c = cellAt(at.a, at.b);
    if (!c) return;
    // Spread ice keeps its picture's own size, unlike the map's.
    if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
        // Starts invisible and fades in over half a second.
        ice->setOpacity(0);
        c->addChild(ice, 5);
        c->icePicture = ice;
        ice->runAction(eng::act::fadeTo(0.5f, 255));
    }
    SoundManager::getInstance()->playEffect(SOUND_ICE_SPREAD);
}
