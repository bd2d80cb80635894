/*
 * Scrolls a long list of stages with a fixed grid of tiles by moving one container and renumbering
 * the tiles. The position is topRow plus the container's y offset; a larger offset shows later
 * stages. Whatever moves the list goes through setOffset, which also fits the clip to the window,
 * and resetScroll then trades whole row pitches for changes of topRow. Touches set the velocity,
 * and update carries the list on after release. checkSpring marks an offset left past either end,
 * and update brings it back.
 */
#include "menus/StageSelectScene.h"

#include "app/session/SafeareaManager.h"
#include "bridge/Adapter.h"
#include "menus/StageSelectUI.h"
#include "services/PlayerInfo.h"

#include <algorithm>

eng::Scene* StageSelectScene::createScene()
{
    StageSelectScene* layer = StageSelectScene::create();
    if (layer) {
        if (StageSelectUI* bar = StageSelectUI::create()) {
            layer->addChild(bar, 50);
            layer->topBar = bar;
        }
    }
    return sceneWithLayer(layer);
}

StageSelectScene* StageSelectScene::create()
{
    return eng::createWith(new StageSelectScene(), [](StageSelectScene* l) { return l->init(); });
}

bool StageSelectScene::init()
{
    if (!SBLayer::init()) return false;
    Adapter::send(MSG_SCREEN, "STAGE_SELECT");
    background.build(this);

    // Tiles are drawn only in the window x 0..720, y 0..CLIP_HEIGHT (lower on
    // a tall window).
    clip = eng::ClipRect::create({720, CLIP_HEIGHT});
    addChild(clip);
    // Sits between clip and container to cancel the clip's own shift, so the tiles keep their
    // place when the clip's bottom moves.
    unshift = eng::Node::create();
    clip->addChild(unshift);
    container = eng::Node::create();
    unshift->addChild(container);

    const int clearLevel = PlayerInfo::getInstance()->getClearLevel();
    // clearLevel / COLUMNS is the zero-based row of stage clearLevel + 1, so the next stage to
    // play starts in the top row, except near the end of the list.
    topRow = std::clamp(clearLevel / COLUMNS, 0, LAST_TOP_ROW);
    for (int r = 0; r < TILE_ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            StageButton* tile = StageButton::create((topRow + r) * COLUMNS + c + 1, clearLevel);
            tile->setPosition(FIRST_X + COLUMN_PITCH * float(c), FIRST_Y - ROW_PITCH * float(r));
            container->addChild(tile);
            tiles[r][c] = tile;
        }
    // Also gives the clip its first position and size, so it is needed even though the container
    // already stands at 0.
    setOffset(0);
    // Far down the list the last rows must show.
    if (clearLevel / COLUMNS > LAST_TOP_ROW)
        setOffset(std::min(END_LIMIT, float(clearLevel / COLUMNS - LAST_TOP_ROW) * ROW_PITCH));

    scheduleUpdate();
    return true;
}

float StageSelectScene::getOffset() const { return container->getPositionY(); }
// With a bottom of -100 the clip moves down 100, unshift moves up 100 and the height grows by 100:
// the tiles and the clip's top edge stay put while more shows below. StageButton::getBoundingBox
// relies on the two shifts cancelling, as it adds only the container's position.
void StageSelectScene::setOffset(float y)
{
    container->setPosition(container->getPositionX(), y);
    const float bottom = clipBottomFor(SafeareaManager::getInstance()->getVisibleRect().origin.y);
    clip->setPosition(0, bottom);
    unshift->setPosition(0, -bottom);
    clip->setContentSize({720, clipHeightAt(y) - bottom});
}

// The bottom goes below 0 only as far as COVERED_BOTTOM; a window that starts above 0 still gives
// 0.
float StageSelectScene::clipBottomFor(float windowBottom)
{
    return std::clamp(windowBottom, COVERED_BOTTOM, 0.0f);
}

float StageSelectScene::getClipBottom() const { return clip->getPositionY(); }

float StageSelectScene::clipHeightAt(float y)
{
    // Offsets past one row pitch happen only on the last rows.
    if (y <= ROW_PITCH) return CLIP_HEIGHT;
    // Halfway between ROW_PITCH and END_LIMIT f is 0.5, giving the mean of the two heights. The
    // cap holds the height at END_CLIP_HEIGHT while the list is pulled past its end.
    const float f = std::min((y - ROW_PITCH) / (END_LIMIT - ROW_PITCH), 1.0f);
    return CLIP_HEIGHT + (END_CLIP_HEIGHT - CLIP_HEIGHT) * f;
}

// The y of the clip's top edge, not its size: the bottom that setOffset took off is added back.
float StageSelectScene::getClipHeight() const { return clip->getPositionY() + clip->getContentSize().height; }

// Keeps the offset within one row pitch while inside the list by moving the
// top row instead; only at either end does it leave that range.
void StageSelectScene::resetScroll()
{
    // An offset of -10 below the first row becomes ROW_PITCH - 10 with topRow one less. The
    // renumbered tiles then show the same stages at the same places, so the step can't be seen.
    float y = getOffset();
    if (y < 0)
        while (topRow > 0 && y < 0) {
            --topRow;
            y += ROW_PITCH;
        }
    if (y > ROW_PITCH)
        while (topRow < LAST_TOP_ROW && y > ROW_PITCH) {
            ++topRow;
            y -= ROW_PITCH;
        }
    for (int r = 0; r < TILE_ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) tiles[r][c]->setStageNum((topRow + r) * COLUMNS + c + 1);
    setOffset(y);
}

// Expects resetScroll to have run: inside the list that turns a negative offset into a row change,
// so one that is left means the top end. Flags are only set here; update clears them on arrival.
void StageSelectScene::checkSpring()
{
    const float y = getOffset();
    if (y < 0) springLow = true;
    if (y > END_LIMIT) springHigh = true;
}

bool StageSelectScene::onTouchBegan(eng::Touch* touch, eng::Event* event)
{
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (p.x < 0 || p.x > 720 || p.y < getClipBottom() || p.y > getClipHeight()) return false;
    touching = true;
    scrolled = false;
    // Buttons known to the base class go first. The tiles are not among them and are searched for
    // by their boxes, which share the layer's space with p.
    if (SBLayer::onTouchBegan(touch, event)) return true;
    pressed = nullptr;
    for (int r = 0; r < TILE_ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            if (tiles[r][c]->getBoundingBox().contains(p)) pressed = tiles[r][c];
    if (pressed) pressed->setButtonOpacity(130);
    return true;
}

void StageSelectScene::onTouchMoved(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchMoved(touch, event);
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (pressed) {
        pressed->setButtonOpacity(pressed->getBoundingBox().contains(p) ? 130 : 255);
        const eng::Vec2 start = convertToNodeSpace(touch->startLocation);
        // Until the finger has moved this far up or down, a press on a tile does not scroll. A
        // touch that began beside the tiles scrolls from its first move.
        if (std::abs(p.y - start.y) < PRESS_THRESHOLD) return;
        cancelTouch();
    }
    scrolled = true;
    // Distance per move event, not per second; update later applies it once a frame without dt.
    velocity = p.y - convertToNodeSpace(touch->previousLocation).y;
    setOffset(std::clamp(getOffset() + velocity, -DRAG_CLAMP, DRAG_CLAMP));
    resetScroll();
}

void StageSelectScene::onTouchEnded(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchEnded(touch, event);
    finishTouch(convertToNodeSpace(touch->getLocation()), true);
}

void StageSelectScene::onTouchCancelled(eng::Touch* touch, eng::Event* event)
{
    SBLayer::onTouchCancelled(touch, event);
    finishTouch({}, false);
}

void StageSelectScene::finishTouch(eng::Vec2 at, bool mayClick)
{
    touching = false;
    if (pressed) {
        StageButton* tile = pressed;
        // Let go before click, which may open another scene.
        pressed = nullptr;
        tile->setButtonOpacity(255);
        // A press that became a scroll starts nothing, even back on its tile.
        if (mayClick && !scrolled && tile->getBoundingBox().contains(at)) tile->click();
    }
    // The last move step's velocity stays and carries the list on.
    checkSpring();
}

void StageSelectScene::update(float dt)
{
    background.follow();
    // A window that changed shape moves the drawn window's bottom.
    if (getClipBottom() != clipBottomFor(SafeareaManager::getInstance()->getVisibleRect().origin.y)) setOffset(getOffset());
    // The finger has control, so neither glide nor spring may move the list.
    if (touching || isTouchProcessing()) return;
    // A spring takes precedence over the glide and runs at a fixed speed in seconds.
    const float step = springLow ? SPRING_SPEED * dt : springHigh ? -SPRING_SPEED * dt : velocity;
    if (step == 0) return;
    float y = getOffset() + step;
    // From -3 a step of 5 would reach 2, so the list is set to exactly 0. Clearing the velocity
    // keeps an old glide from starting again.
    if (springLow && y >= 0) {
        y = 0;
        springLow = false;
        velocity = 0;
    } else if (springHigh && y <= END_LIMIT) {
        y = END_LIMIT;
        springHigh = false;
        velocity = 0;
    }
    setOffset(y);
    velocity *= DAMPING;
    // Damping alone would only shrink the velocity; the cut-off makes it 0, so the early return
    // above can take effect.
    if (velocity > -STOP_SPEED && velocity < STOP_SPEED) velocity = 0;
    // Has to come before checkSpring, or an ordinary row crossing would be taken for the end of
    // the list.
    resetScroll();
    checkSpring();
}
