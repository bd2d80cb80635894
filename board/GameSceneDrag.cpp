// Dragging and dropping: the touch handlers, the fit tests, the previews on
// the board and the placement of a piece.
#include "board/GameScene.h"
#include "board/LineWalk.h"

#include "app/session/GameManager.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"

namespace {
// A lifted piece floats this far above the finger so the finger does not hide it.
constexpr eng::Vec2 LIFT{0, 200};

// Cell 0 stands for the whole piece: without a picture there the piece counts as empty and is
// neither dropped nor previewed.
bool hasPicture(const Block* piece)
{
    return piece && piece->cell(0) && piece->cell(0)->picture;
}

bool isMulti()
{
    return GameManager::getInstance()->isCorrectMode(MODE_MULTI);
}
} // namespace

// The piece's centre is rounded to a cube cell and then shifted to array indices. On a side 5
// board the shift is 4, so a centre at (360, 690) gives cube (0, 0, 0) and index (4, 4).
eng::Vec2 GameScene::anchorIndexOf(const Block* piece) const
{
    return cube2arrayIndex(pos2index(piece->getCenterPos()));
}

// Cells without a picture are left out. The indices may lie off the board, so callers pass them
// through cellAt, which answers null there. Anchor (4, 4) and a cell offset of (1, -1) land on a =
// 5, b = 3.
GameScene::Landings GameScene::landingsOf(const Block* piece, eng::Vec2 anchorIndex)
{
    Landings out;
    for (const Cell* c : piece->cells) {
        if (!c || !c->picture) continue;
        out.at[size_t(out.count++)] = {c, int(anchorIndex.x + c->index.x), int(anchorIndex.y + c->index.y)};
    }
    return out;
}

void GameScene::pickUp(Block* piece, eng::Vec2 p)
{
    dragged = piece;
    piece->setPosition(p + LIFT);
    piece->setScale(1.0f);
}

// Undoes pickUp, which moved the piece to the finger and set it to full scale.
void GameScene::returnHome(Block* piece)
{
    piece->resetShadow();
    piece->setPosition(piece->home);
    piece->setScale(trayScale);
}

bool GameScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    if (SBLayer::onTouchBegan(touch, event)) return true;
    // A finished game keeps its board as it ended until a continue reopens it.
    if (gameOverShown) return true;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());

    if (isMyTurn() && traySelectable) {
        for (int slot = 0; slot < 3; ++slot) {
            if (!trayAreas[size_t(slot)]->getBoundingBox().contains(p)) continue;
            pickedIndex = slot;
            pickUp(tray[size_t(slot)], p);
            // pickUp has set dragged by now, which the fit test reads. The call is made for its
            // preview, so the result is not used.
            checkDropAble();
            if (isMulti() && isMyTurn()) sendMultiData(MOVE_PICK, &pickedIndex, 1);
            break;
        }
    }
    if (Block* special = items_->pieceAt(p)) {
        pickUp(special, p);
        if (items_->isRemoverMode()) checkRemoveAble();
        else checkDropAble();
    }
    if (dragged) SoundManager::getInstance()->playEffect(SOUND_PICK);
    return true;
}

void GameScene::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchMoved(touch, event);
    if (!dragged) return;
    // A failed test leaves the board highlights as they are, so the preview of the previous
    // position has to go before the new one is tested.
    resetBoardEffect();
    dragged->setPosition(convertToNodeSpace(touch->getLocation()) + LIFT);
    if (items_->isRemoverMode()) checkRemoveAble();
    else checkDropAble();
}

void GameScene::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchEnded(touch, event);
    if (!dragged) return;

    // The piece is tested where it last stood, not at the position of this touch. In remover mode
    // the test is false at once, so the release goes to items_ below.
    if (checkDropAble()) {
        finishDrop();
        return;
    }

    if (traySelectable) {
        if (isMulti() && isMyTurn()) sendMultiData(MOVE_RELEASE, &pickedIndex, 1);
        resetPickBlockWithoutMulti();
        dragged = nullptr;
    }
    // After a release with the tray open, dragged is already null here.
    items_->releaseDragged();
    dragged = nullptr;
}

// The rest of a move after a piece has landed, in its fixed order.
void GameScene::finishDrop()
{
    GameManager* gm = GameManager::getInstance();
    const int gain = items_->isItemPlusMode() ? setDropBlockItemPlus() : setDropBlock();
    increateIceBlock();
    score += gain;
    // The refresh recounts lifeLeft for mission type 2 and checkMissionClear reads that count, so
    // the refresh has to come first.
    refreshMissionInfo();
    if (checkMissionClear()) {
        gm->setWin(true);
        showGameoverPopup();
    }
    if (traySelectable) resetPickBlock(gain > 0);
    tutorial_->afterMove();
    if (isNeedMoreDPBlock()) {
        createDPBlock();
    } else if (isMulti() && isMyTurn()) {
        const int v[3] = {pickedIndex, int(lastDrop.x), int(lastDrop.y)};
        sendMultiData(MOVE_PLACE, v, 3);
    }
    // Tested after the deal, because checkPlayAble looks at the tray and a tray without enabled
    // pieces counts as lost. After a win this call changes nothing, since gameOverShown is already
    // set.
    if (!checkPlayAble()) showGameoverPopup();
    if (isMulti() && gain > 0) {
        SoundManager::getInstance()->playEffect(SOUND_TURN);
        // The turn passes last: the placement message above is sent only while isMyTurn() holds.
        setTurn(!isMyTurn());
    }
}

// After a remover piece (item minus or continue) has taken its layer off.
void GameScene::finishRemoverDrop(bool continuePiece)
{
    increateIceBlock();
    refreshMissionInfo();
    if (checkMissionClear()) {
        GameManager::getInstance()->setWin(true);
        showGameoverPopup();
    }
    if (continuePiece && items_->isContinueMode()) return;   // the loss test waits for the last continue piece
    if (!checkPlayAble()) showGameoverPopup();
}

void GameScene::onTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchCancelled(touch, event);
    if (!dragged) return;
    returnHome(dragged);
    dragged = nullptr;
}

// All or nothing: a single landing that is off the board, filled or not usable rejects the drop.
// Success also draws the shadow and the line preview, so a call changes what is on screen.
bool GameScene::checkDropAble()
{
    if (items_->isRemoverMode() || !hasPicture(dragged)) return false;
    for (const Landing& l : landingsOf(dragged, anchorIndexOf(dragged))) {
        const Cell* target = cellAt(l.a, l.b);
        if (!target || target->hits >= 1 || !target->usable) {
            dragged->resetShadow();
            return false;
        }
    }
    displayBlockShadow();
    displayRemoveAbleLine();
    return true;
}

void GameScene::displayBlockShadow()
{
    const eng::Vec3 anchor = arrayIndex2cube(anchorIndexOf(dragged));
    const eng::Vec2 origin = dragged->getPosition();
    for (int i = 0; i < Block::MAX_CELLS; ++i) {
        const Cell* c = dragged->cell(i);
        eng::Sprite* s = dragged->shadow(i);
        if (!c || !s) continue;
        const float dx = c->index.x, dy = c->index.y;
        // index2pos gives a position on the board; taking off the piece's own position makes it
        // relative to the piece. No scale correction is needed because pickUp set the scale to 1.
        // The third cube coordinate keeps the sum at zero: offset (1, 0) becomes (1, 0, -1).
        s->setPosition(index2pos(anchor + eng::Vec3(dx, dy, -dx - dy)) - origin);
        s->setVisible(true);
    }
}

void GameScene::showFocus(Cell* cell)
{
    if (cell->picture) cell->picture->setScale(focusScale);
    if (cell->icePicture) cell->icePicture->setScale(focusScale);
    if (!cell->marked && cell->highlight) cell->highlight->setVisible(true);
}

// The landings are marked before the first line is tested, so a line that several cells of the
// piece fill together is recognised. Three lines are tested per landing: for a = 5, b = 3 the keys
// are 5, 3 and 8.
void GameScene::displayRemoveAbleLine()
{
    resetBoardEffect();
    const Landings landings = landingsOf(dragged, anchorIndexOf(dragged));
    for (const Landing& l : landings)
        if (Cell* target = cellAt(l.a, l.b)) target->marked = true;
    for (const Landing& l : landings) {
        const int keys[3] = {l.a, l.b, l.a + l.b};
        for (int kind = 0; kind < 3; ++kind) {
            bool complete = true;
            forLine(kind, keys[kind], BOARD_SIZE, [&](int a, int b) {
                const Cell* t = cellAt(a, b);
                // A null cell lies outside the hexagon and does not break a line. On a side 5
                // board column a = 0 has cells just for b = 4 to 8.
                if (t && !t->marked && t->hits < 1) complete = false;
            });
            if (!complete) continue;
            forLine(kind, keys[kind], BOARD_SIZE, [&](int a, int b) {
                Cell* t = cellAt(a, b);
                if (t && t->hits > 0) showFocus(t);
            });
        }
    }
}

void GameScene::resetBoardEffect()
{
    for (int a = 0; a < BOARD_SIZE; ++a) {
        for (int b = 0; b < BOARD_SIZE; ++b) {
            Cell* c = cells[a][b];
            if (!c) continue;
            if (c->picture) c->picture->setScale(CELL_DEFAULT_SCALE);
            if (c->icePicture) c->icePicture->setScale(CELL_DEFAULT_SCALE);
            // A leftover mark would count as a filled cell in the next line preview.
            c->marked = false;
            if (c->highlight) c->highlight->setVisible(false);
        }
    }
}

// Looser than the drop test: the landings must be on the board, but one filled cell among them is
// enough.
bool GameScene::checkRemoveAble()
{
    if (!hasPicture(dragged)) return false;
    bool anyFilled = false;
    for (const Landing& l : landingsOf(dragged, anchorIndexOf(dragged))) {
        const Cell* target = cellAt(l.a, l.b);
        if (!target) return false;
        anyFilled = anyFilled || target->hits > 0;
    }
    if (!anyFilled) return false;
    displayRemoveAbleCell();
    return true;
}

void GameScene::displayRemoveAbleCell()
{
    resetBoardEffect();
    for (const Landing& l : landingsOf(dragged, anchorIndexOf(dragged))) {
        Cell* target = cellAt(l.a, l.b);
        if (!target || target->hits <= 0) continue;
        if (target->picture) target->picture->setScale(focusScale);
        if (target->icePicture) target->icePicture->setScale(focusScale);
        if (target->highlight) target->highlight->setVisible(true);
    }
}

int GameScene::setDropBlock()
{
    if (!hasPicture(dragged)) return 0;
    return setDropBlock(dragged, anchorIndexOf(dragged));
}

// Does not test the fit itself; onTouchEnded runs checkDropAble first. The result is the cells
// placed plus the points of checkBoardLine. Three cells that complete two crossing lines of nine,
// with one hit per cell and no ice, clear 17 cells; two lines give factor 3, so the move earns 3 +
// 51 = 54.
int GameScene::setDropBlock(Block* piece, eng::Vec2 anchorIndex)
{
    if (!hasPicture(dragged) || !piece) return 0;
    SoundManager::getInstance()->playEffect(SOUND_DROP);
    const bool multi = isMulti();
    if (multi) resetLastDrop();
    lastDrop = anchorIndex;

    int placed = 0;
    for (const Landing& l : landingsOf(piece, anchorIndex)) {
        const Cell* c = l.cell;
        Cell* target = cellAt(l.a, l.b);
        if (!target) continue;
        if (target->picture) target->removeChild(target->picture);
        target->picture = eng::Sprite::createWithTexture(c->picture->getTexture());
        if (target->picture) {
            target->picture->setScale(CELL_DEFAULT_SCALE);
            target->addChild(target->picture);
        }
        target->contentCode = c->contentCode;
        target->hits = 1;
        if (c->frozen) {
            if (eng::Sprite* ice = eng::Sprite::create("res/ingame/hexa_ice.webp")) {
                target->addChild(ice, 5);
                target->icePicture = ice;
            }
            // Set even when the ice image could not be created, so the rules do not depend on the
            // picture.
            target->frozen = true;
        }
        if (multi && target->lastMove) target->lastMove->setVisible(true);
        ++placed;
    }
    ++moveCount;
    // The loop reads pictures and content codes from the piece, so it is emptied only afterwards.
    // The line check follows the loop to see the whole piece on the board.
    piece->clearBlock();
    return placed + checkBoardLine();
}

void GameScene::resetLastDrop()
{
    if (!isMulti()) return;
    for (int a = 0; a < BOARD_SIZE; ++a)
        for (int b = 0; b < BOARD_SIZE; ++b)
            if (cells[a][b] && cells[a][b]->lastMove) cells[a][b]->lastMove->setVisible(false);
}
