/*
 * Draws one stage tile and acts on a tap according to how the stage number compares with the clear
 * level. init makes the pictures hidden; setStageNum then gives the tile a number, and redraw
 * picks what to show. A non-null countdown is the mark of the gift look: it decides the tint and
 * keeps update working, and redraw clears it before choosing again. Cleared, open and locked are
 * worked out from the two numbers when asked, not stored. click either shakes the tile or records
 * the level and bonus and opens the board.
 */
#include "menus/StageButton.h"

#include "app/session/GameManager.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "menus/MenuCommon.h"
#include "ui/SceneRegistry.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"

#include <cstdio>
#include <vector>

namespace {
constexpr int LAST_STAGE = 500;
// Tints over the state pictures: the locked tiles step back, the gift glows warm.
constexpr eng::Color3B TINT_PLAIN{255, 255, 255};
constexpr eng::Color3B TINT_LOCKED{196, 202, 214};
constexpr eng::Color3B TINT_GIFT{255, 226, 166};
constexpr float SHAKE_SWING = 9;   // points either side
}

StageButton* StageButton::create(int stageNum, int clearLevel)
{
    return eng::createWith(new StageButton(), [&](StageButton* b) { return b->init(stageNum, clearLevel); });
}

bool StageButton::init(int n, int clear)
{
    if (!eng::Node::init()) return false;
    // Has to be set before setStageNum below, whose redraw compares the stage with it.
    clearLevel = clear;
    auto picture = [](eng::Node* parent, const char* file, eng::Vec2 at, int z) {
        eng::Sprite* s = eng::Sprite::create(file);
        if (s) {
            s->setVisible(false);
            s->setPosition(at);
            parent->addChild(s, z);
        }
        return s;
    };
    clearedPicture = picture(this, "res/stage/stage_clear.webp", {0, 0}, 0);
    openPicture = picture(this, "res/stage/stage0.webp", {0, 0}, 0);
    lockedPicture = picture(this, "res/stage/stage1.webp", {0, 0}, 0);
    numberNode = eng::Node::create();
    addChild(numberNode, 1);
    // The starting texture is a placeholder that drawDigits replaces. The anchor at the left
    // middle lets drawDigits place a digit by its left edge.
    for (eng::Sprite*& d : digits) {
        d = picture(numberNode, "res/stage/num_stage0.webp", {0, 0}, 0);
        if (d) d->setAnchorPoint({0, 0.5f});
    }
    giftBox = picture(numberNode, "res/stage/giftbox.webp", {0, 0}, 0);
    timePill = picture(numberNode, "res/stage/giftbox_time.webp", {0, -30}, 1);
    timeLabel = eng::Label::create("", 18);
    timeLabel->setPosition(0, -30);
    timeLabel->setVisible(false);
    numberNode->addChild(timeLabel, 2);
    // stageNum still holds -1 here, so a positive number is sure to get past the same-number test
    // and be drawn.
    setStageNum(n);
    return true;
}

// With a clear level of 12, stage 12 is cleared, 13 is open and 14 is locked.
int StageButton::getStageButtonState() const
{
    if (stageNum <= clearLevel) return CLEARED;
    if (stageNum == clearLevel + 1) return OPEN;
    return LOCKED;
}

bool StageButton::isBonusStage(int stage, long long now)
{
    const PlayerInfo* info = PlayerInfo::getInstance();
    // A box runs for six hours from when it was set; one that ends further
    // ahead than that was set under a clock that has since been moved back.
    const long long until = info->getBonusRewardTime();
    // Both ends count: a box with 0 or exactly 21600 seconds left is running, one with 21601 is
    // not. Asking for a stage above 0 keeps an unset stage of 0 from matching.
    return stage > 0 && stage == info->getBonusRewardStage() && now <= until && until - now <= BONUS_BOX_SECONDS;
}

std::string StageButton::remainingText(long long until, long long now)
{
    long long left = until - now;
    if (left < 0) left = 0;
    char buf[32];
    // 3725 seconds give 3725 / 3600 = 1, then 125 / 60 = 2, then 3725 % 60 = 5, shown as
    // "1:02:05". Hours are not padded.
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", left / 3600, left % 3600 / 60, left % 60);
    return buf;
}

// A number of 0 or less hides the tile but keeps its old stageNum and pictures, so coming back to
// that number needs no redraw. A number past LAST_STAGE is stored and drawn, but the tile stays
// hidden.
void StageButton::setStageNum(int n)
{
    if (n <= 0) {
        setVisible(false);
        return;
    }
    setVisible(n <= LAST_STAGE);
    if (n == stageNum) return;
    stageNum = n;
    redraw();
}

// Starts from a blank number node, because the pictures are reused and would otherwise linger:
// going from stage 100 to 99 leaves the third digit unused.
void StageButton::redraw()
{
    for (eng::Node* child : numberNode->getChildren()) child->setVisible(false);
    // Cleared together with the update, so a tile that had a gift box stops counting once it is
    // renumbered. drawGiftBox sets both again if the new stage has a box.
    countdown = nullptr;
    unscheduleUpdate();
    if (isBonusStage(stageNum, eng::Clock::now())) drawGiftBox();
    else drawDigits();

    const int state = getStageButtonState();
    if (clearedPicture) clearedPicture->setVisible(state == CLEARED);
    if (openPicture) openPicture->setVisible(state == OPEN);
    if (lockedPicture) lockedPicture->setVisible(state == LOCKED);
    // Must come after drawGiftBox or drawDigits, since the tint depends on countdown.
    const eng::Color3B tint = tintColour();
    for (eng::Sprite* p : {clearedPicture, openPicture, lockedPicture})
        if (p) p->setColor(tint);
    // Cleared tiles show their tick instead of a number.
    numberNode->setVisible(stageNum > clearLevel);
}

void StageButton::drawGiftBox()
{
    if (giftBox) giftBox->setVisible(true);
    if (timePill) timePill->setVisible(true);
    countdown = timeLabel;
    // Written at once, so the label does not show an earlier time until the first update.
    countdown->setString(remainingText(PlayerInfo::getInstance()->getBonusRewardTime(), eng::Clock::now()));
    countdown->setVisible(true);
    scheduleUpdate();
}

void StageButton::drawDigits()
{
    char text[16];
    // The result is the length of the text, which for a positive stage is its number of digits.
    const int count = std::snprintf(text, sizeof text, "%d", stageNum);
    if (count > DIGITS) return;   // no tile shows a stage past 500
    float first = 0;
    int shown = 0;
    for (int i = 0; i < count; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "res/stage/num_stage%c.webp", text[i]);
        eng::Texture* tex = eng::Texture::load(name);
        if (!tex || !digits[i]) continue;
        digits[i]->setTexture(tex);
        digits[i]->setVisible(true);
        if (i == 0) first = float(tex->width());
        ++shown;
    }
    // Each digit advances by its own width from the row's left edge.
    const int width = int(first * float(shown));
    // If the digit pictures are 20 wide, stage 123 has a row width of 60 and its digits start at
    // -30, -10 and 10, centred on the tile.
    for (int i = 0; i < count; ++i)
        if (digits[i]) digits[i]->setPosition(-float(width) / 2 + digits[i]->getContentSize().width * float(i), 0);
}

void StageButton::update(float)
{
    if (!countdown) return;
    const long long now = eng::Clock::now();
    const long long until = PlayerInfo::getInstance()->getBonusRewardTime();
    // Strictly less, to agree with isBonusStage: at until == now the box still stands and reads
    // "0:00:00". redraw then drops countdown and the update, so this runs once per box.
    if (until < now) {
        redraw();   // the same stage, now with its number
        return;
    }
    countdown->setString(remainingText(until, now));
}

const char* StageButton::tintName() const
{
    if (countdown) return "gift";
    switch (getStageButtonState()) {
    case CLEARED: return "cleared";
    case OPEN: return "next";
    default: return "locked";
    }
}

eng::Color3B StageButton::tintColour() const
{
    // The gift look goes before the state, in the same order as tintName; the two must be changed
    // together.
    if (countdown) return TINT_GIFT;
    return getStageButtonState() == LOCKED ? TINT_LOCKED : TINT_PLAIN;
}

// A few quick swings that end exactly where the tile stands; a second tap
// starts again from there rather than from mid-swing.
void StageButton::shake()
{
    using namespace eng::act;
    // Taken only at rest. Reading it in mid-swing would make an offset position the new home, and
    // the tile would drift with repeated taps.
    if (!shaking) homeX = getPositionX();
    stopAllActions();
    setPositionX(homeX);
    shaking = true;
    // Four moves of 0.08 seconds go to -9, +9, -4.5 and 0 points from home. The targets are in the
    // parent's space, so scrolling the parent does not disturb them.
    const float y = getPositionY(), step = SHAKE_TIME / 4;
    runAction(sequence({moveTo(step, {homeX - SHAKE_SWING, y}), moveTo(step, {homeX + SHAKE_SWING, y}),
                        moveTo(step, {homeX - SHAKE_SWING / 2, y}), moveTo(step, {homeX, y}),
                        call([this] { shaking = false; })}));
}

void StageButton::click()
{
    // The same limit as LOCKED in getStageButtonState.
    if (stageNum > clearLevel + 1) {
        shake();
        SoundManager::getInstance()->playEffect(SOUND_RETURN);
        return;
    }
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    // Checked again at the tap, so a box that has just run out gives no bonus. Bonus and level are
    // both stored before the board is opened.
    GameManager::getInstance()->setBonusReward(isBonusStage(stageNum, eng::Clock::now()));
    PlayerInfo::getInstance()->setLevel(stageNum);
    SceneRegistry::open(SceneId::BOARD, eng::Transition::SlideInRight, 0.4f);
}

void StageButton::setButtonOpacity(int opacity)
{
    // Clamped before narrowing, as 300 would otherwise wrap round to 44.
    const uint8_t o = uint8_t(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity);
    if (clearedPicture) clearedPicture->setOpacity(o);
    if (openPicture) openPicture->setOpacity(o);
}

eng::Rect StageButton::getBoundingBox() const
{
    if (!lockedPicture) return {};
    // The locked picture serves as the tile's outline in every state, even while it is hidden.
    eng::Rect box = lockedPicture->getBoundingBox();
    box.origin = box.origin + getPosition();
    if (getParent()) box.origin = box.origin + getParent()->getPosition();
    return box;
}
