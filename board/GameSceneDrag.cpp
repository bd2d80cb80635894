// Dragging and dropping: the touch handlers, the fit tests, the previews on
// the board and the placement of a piece.
#include "board/GameScene.h"

#include "board/ClearFeedback.h"

#include "app/session/GameManager.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"

namespace {
// A lifted piece floats this far above the finger so the finger does not hide it.
constexpr eng::Vec2 LIFT{0, 200};

// False both for a null piece and for one that clearBlock has emptied after landing, so callers
// need no separate null test.
bool hasCells(const Block* piece)
{
    return piece && !piece->piece().empty();
}

int ia(eng::Vec2 index) { return int(index.x); }
int ib(eng::Vec2 index) { return int(index.y); }

bool isMulti()
{
    return GameManager::getInstance()->isCorrectMode(MODE_MULTI);
}
} // namespace

// The piece's centre is rounded to the nearest cube cell, then shifted by BOARD_LINE - 1. On side
// 5 a centre at (360, 690) is cube (0, 0, 0) and gives index (4, 4). Nothing is clamped, so
// callers must test the range.
eng::Vec2 GameScene::anchorIndexOf(const Block* piece) const
{
    return cube2arrayIndex(pos2index(piece->getCenterPos()));
}

// Takes p in this layer's coordinates. Full scale matters beyond looks: displayBlockShadow places
// the shadows by plain subtraction, which is right only at scale 1.
void GameScene::pickUp(Block* piece, eng::Vec2 p)
{
    dragged = piece;
    piece->setPosition(p + LIFT);
    piece->setScale(1.0f);
}

void GameScene::returnHome(Block* piece)
{
    piece->resetShadow();
    piece->setPosition(piece->home);
    piece->setScale(trayScale);
}

bool GameScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    // A touch the base layer takes must not lift a piece as well.
    if (SBLayer::onTouchBegan(touch, event)) return true;
    // A finished game keeps its board as it ended until a continue reopens it.
    if (gameOverShown) return true;
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());

    if (isMyTurn() && traySelectable) {
        for (int slot = 0; slot < 3; ++slot) {
            if (!trayAreas[size_t(slot)]->getBoundingBox().contains(p)) continue;
            // Kept past the lift: the release and place messages of a match name the tray slot by
            // it.
            pickedIndex = slot;
            pickUp(tray[size_t(slot)], p);
            // Called for its previews; the answer counts only when the finger lifts.
            checkDropAble();
            if (isMulti() && isMyTurn()) sendMultiData(MOVE_PICK, &pickedIndex, 1);
            break;
        }
    }
    if (Block* special = items().pieceAt(p)) {
        pickUp(special, p);
        if (items().isRemoverMode()) checkRemoveAble();
        else checkDropAble();
    }
    if (dragged) SoundManager::getInstance()->playEffect(SOUND_PICK);
    return true;
}

void GameScene::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchMoved(touch, event);
    if (!dragged) return;
    // Must come before the tests below: they redraw the board only where the piece fits, so the
    // last position's highlights would otherwise stay lit over a spot that does not fit.
    resetBoardEffect();
    dragged->setPosition(convertToNodeSpace(touch->getLocation()) + LIFT);
    if (items().isRemoverMode()) checkRemoveAble();
    else checkDropAble();
}

void GameScene::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchEnded(touch, event);
    if (!dragged) return;

    // False in remover mode whatever lies below, so remover pieces go on to releaseDragged.
    if (checkDropAble()) {
        finishDrop();
        return;
    }

    if (traySelectable) {
        if (isMulti() && isMyTurn()) sendMultiData(MOVE_RELEASE, &pickedIndex, 1);
        resetPickBlockWithoutMulti();
        // Cleared before releaseDragged, which therefore finds no dragged piece after a tray
        // release; an item piece dragged while the tray is not selectable is still set there.
        dragged = nullptr;
    }
    items().releaseDragged();
    dragged = nullptr;
}

// The rest of a move after a piece has landed, in its fixed order.
void GameScene::finishDrop()
{
    const MoveOutcome move = items().isItemPlusMode() ? items().setDropBlockItemPlus() : setDropBlock(dragged, anchorIndexOf(dragged));
    const int gain = move.scoreGain;
    // Comes before the loss test below, because the ice it spreads can change what still fits.
    settleMove(move);
    if (traySelectable) resetPickBlock(gain > 0);
    tutorial().afterMove();
    // New pieces are dealt before checkPlayAble, which would otherwise judge the used-up tray.
    if (isNeedMoreDPBlock()) {
        createDPBlock();
    } else if (isMulti() && isMyTurn()) {
        // lastDrop was set by setDropBlock to the anchor's array index, so the message holds slot,
        // a and b.
        const int v[3] = {pickedIndex, int(lastDrop.x), int(lastDrop.y)};
        sendMultiData(MOVE_PLACE, v, 3);
    }
    if (!checkPlayAble()) showGameoverPopup();
    // Only a scoring move passes the turn; with a gain of 0 the same player goes on. The place
    // message above must go out first, since it is sent only while isMyTurn() holds.
    if (isMulti() && gain > 0) {
        SoundManager::getInstance()->playEffect(SOUND_TURN);
        setTurn(!isMyTurn());
    }
    keepGame();
}

void GameScene::keepGame()
{
    // showGameoverPopup has already made the record forget the game; keeping it here would bring a
    // finished game back.
    if (gameOverShown || tutorial().isGuiding()) return;
    record().keep();
}

void GameScene::settleMove(const MoveOutcome& move)
{
    increateIceBlock();
    // Added before refreshMissionInfo so that the score bar shows the new total.
    score += move.scoreGain;
    if (feedback_) feedback_->onMove(move, isMyTurn());
    refreshMissionInfo();
    if (checkMissionClear()) {
        // Set before the popup call, which reads isWin() to choose between the winning burst and
        // the game over pictures.
        GameManager::getInstance()->setWin(true);
        showGameoverPopup();
    }
}

// After a remover piece (item minus or continue) has taken its layer off.
void GameScene::finishRemoverDrop(const MoveOutcome& move, bool continuePiece)
{
    // A win found here sets gameOverShown, so the loss test below cannot end the game a second
    // time.
    settleMove(move);
    // The loss test waits for the last continue piece.
    if (!(continuePiece && items().isContinueMode()) && !checkPlayAble()) showGameoverPopup();
    keepGame();
}

// Nothing is placed, even when the piece hovers over a spot where it fits.
void GameScene::onTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchCancelled(touch, event);
    if (!dragged) return;
    returnHome(dragged);
    dragged = nullptr;
}

// Also draws the previews when the piece fits, so it serves both as the test on release and as the
// display while dragging.
bool GameScene::checkDropAble()
{
    if (items().isRemoverMode() || !hasCells(dragged)) return false;
    const eng::Vec2 anchor = anchorIndexOf(dragged);
    if (!board_.fits(dragged->piece(), ia(anchor), ib(anchor))) {
        dragged->resetShadow();
        return false;
    }
    displayBlockShadow();
    displayRemoveAbleLine();
    return true;
}

void GameScene::displayBlockShadow()
{
    const eng::Vec3 anchor = arrayIndex2cube(anchorIndexOf(dragged));
    // Shadows are placed relative to the piece. With the piece at (370, 700), the shadow for the
    // cell at (360, 690) goes to (-10, -10).
    const eng::Vec2 origin = dragged->getPosition();
    for (int i = 0; i < Block::MAX_CELLS; ++i) {
        const Cell* c = dragged->cell(i);
        eng::Sprite* s = dragged->shadow(i);
        // A piece with fewer than MAX_CELLS cells leaves slots unused.
        if (!c || !s) continue;
        const float dx = c->index.x, dy = c->index.y;
        // The third coordinate is -dx - dy because cube coordinates must sum to 0.
        s->setPosition(index2pos(anchor + eng::Vec3(dx, dy, -dx - dy)) - origin);
        s->setVisible(true);
    }
}

void GameScene::showFocus(Cell* cell)
{
    if (cell->picture) cell->picture->setScale(focusScale);
    if (cell->icePicture) cell->icePicture->setScale(focusScale);
    // Marked cells are those the dragged piece would cover; they are not lit.
    if (!cell->marked && cell->highlight) cell->highlight->setVisible(true);
}

void GameScene::displayRemoveAbleLine()
{
    // Also drops the marks of the previous anchor, so it has to run before the new ones are set.
    resetBoardEffect();
    const eng::Vec2 anchor = anchorIndexOf(dragged);
    const Piece piece = dragged->piece();
    const PieceShape& shape = Piece::shapeOf(piece.code);
    for (int i = 0; i < shape.count; ++i)
        if (Cell* target = cellAt(ia(anchor) + shape.dx[i], ib(anchor) + shape.dy[i])) target->marked = true;
    forEachCell(board_.previewLines(piece, ia(anchor), ib(anchor)), [&](int a, int b) {
        // The previewed lines count the piece as placed, but the board does not hold it yet; the
        // empty cells it would fill are passed over.
        if (board_.at(a, b).filled()) showFocus(cells[a][b]);
    });
}

void GameScene::resetBoardEffect()
{
    for (int a = 0; a < BOARD_SIZE; ++a) {
        for (int b = 0; b < BOARD_SIZE; ++b) {
            Cell* c = cells[a][b];
            if (!c) continue;
            if (c->picture) c->picture->setScale(CELL_DEFAULT_SCALE);
            if (c->icePicture) c->icePicture->setScale(CELL_DEFAULT_SCALE);
            c->marked = false;
            if (c->highlight) c->highlight->setVisible(false);
        }
    }
}

bool GameScene::checkRemoveAble()
{
    if (!hasCells(dragged)) return false;
    const eng::Vec2 anchor = anchorIndexOf(dragged);
    // Leaves the board as it is on failure; onTouchMoved has already reset it.
    if (!board_.removerFits(ia(anchor), ib(anchor))) return false;
    displayRemoveAbleCell();
    return true;
}

void GameScene::displayRemoveAbleCell()
{
    resetBoardEffect();
    const eng::Vec2 anchor = anchorIndexOf(dragged);
    const PieceShape& shape = Piece::shapeOf(dragged->getCode());
    for (int i = 0; i < shape.count; ++i) {
        const int a = ia(anchor) + shape.dx[i], b = ib(anchor) + shape.dy[i];
        Cell* target = cellAt(a, b);
        // The shape may reach over the edge: anchor a = 0 with dx = -1 gives -1, for which cellAt
        // returns null. That test must come before the board is read.
        if (!target || !board_.at(a, b).filled()) continue;
        if (target->picture) target->picture->setScale(focusScale);
        if (target->icePicture) target->icePicture->setScale(focusScale);
        if (target->highlight) target->highlight->setVisible(true);
    }
}

int GameScene::setDropBlock()
{
    if (!hasCells(dragged)) return 0;
    // Only returns the gain; adding it to the score is left to the caller, as settleMove does.
    return setDropBlock(dragged, anchorIndexOf(dragged)).scoreGain;
}

MoveOutcome GameScene::setDropBlock(Block* piece, eng::Vec2 anchorIndex)
{
    // A refused piece keeps its cells, and neither lastDrop nor the move count changes.
    if (!hasCells(piece) || !board_.fits(piece->piece(), ia(anchorIndex), ib(anchorIndex))) return {};
    SoundManager::getInstance()->playEffect(SOUND_DROP);
    const bool multi = isMulti();
    // The old last-move marks go before the new ones are shown, so only the latest move stays
    // marked.
    if (multi) resetLastDrop();
    lastDrop = anchorIndex;
    const MoveOutcome move = placePiece(piece, anchorIndex);
    if (multi)
        for (int i = 0; i < move.placedCount; ++i)
            if (Cell* target = cells[move.placed[size_t(i)].a][move.placed[size_t(i)].b]; target->lastMove) target->lastMove->setVisible(true);
    ++moveCount;
    // Only after placePiece, which still reads the cells' textures from the piece.
    piece->clearBlock();
    showOutcome(move);
    return move;
}

MoveOutcome GameScene::placePiece(const Block* piece, eng::Vec2 anchorIndex)
{
    if (!hasCells(piece)) return {};
    const Piece p = piece->piece();
    const MoveOutcome move = board_.place(p, ia(anchorIndex), ib(anchorIndex));
    for (int i = 0; i < move.placedCount; ++i) {
        // Pairs placed[i] with the piece's cell i, so the model must report cells in the piece's
        // own order.
        const Cell* c = piece->cell(i);
        Cell* target = cells[move.placed[size_t(i)].a][move.placed[size_t(i)].b];
        // A tray piece's cell leaves its own picture; the item plus piece leaves colour 0.
        const bool ownPicture = p.code != Piece::ITEM_PLUS_CODE && c && c->picture;
        showContent(target, p.colour(), ownPicture ? c->picture->getTexture() : nullptr);
        if (p.frozen) showIce(target, 1.0f);
    }
    return move;
}

MoveOutcome GameScene::setDropRemover(eng::Vec2 anchorIndex)
{
    // Unlike setDropBlock, this does not count a move.
    const MoveOutcome move = board_.applyRemover(ia(anchorIndex), ib(anchorIndex));
    showOutcome(move, true);
    return move;
}

void GameScene::resetLastDrop()
{
    if (!isMulti()) return;
    for (int a = 0; a < BOARD_SIZE; ++a)
        for (int b = 0; b < BOARD_SIZE; ++b)
            if (cells[a][b] && cells[a][b]->lastMove) cells[a][b]->lastMove->setVisible(false);
}
