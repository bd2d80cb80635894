/*
 * Animates the reward for a settled move and keeps the running scores of both sides. onMove is the
 * way in: it records the figures, then, if cells were cleared, floats the score, bursts particles
 * and, for several lines, shows a callout and shakes the board. The float, callouts and particles
 * run as node actions, while the shake is stepped by update. The words are built lazily, so
 * makeWords has to run before floatScore or callOut. The score and callout nodes are reused from
 * clear to clear; particles are made anew and remove themselves.
 */
#include "board/ClearFeedback.h"

#include "board/GameScene.h"
#include "board/model/MoveOutcome.h"
#include "engine/Action.h"
#include "services/SpriteNumber.h"
#include "services/StringUtil.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {
constexpr eng::Color4B GOLD{255, 204, 64, 255};
constexpr eng::Color4B HOT{255, 138, 76, 255};
constexpr float FLOAT_RISE = 90;
constexpr float PARTICLE_SCALE = 0.3f;
constexpr float PARTICLE_REACH = 70;
constexpr float TWO_PI = 6.2831853f;

// A fixed spread from the cell and the particle's number: the game's own
// random numbers decide the deals and must not be drawn from here.
float spread(int a, int b, int k, int salt)
{
    // Equal inputs give equal results, from 0 to 0.999 in steps of a thousandth. The shifts and
    // the multiplication mix the high bits into the low ones, which the remainder depends on.
    unsigned h = unsigned(a * 73856093) ^ unsigned(b * 19349663) ^ unsigned(k * 83492791) ^ unsigned(salt * 2654435761u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h % 1000u) / 1000.0f;
}

// Code 3, for example, gives "res/ingame/hexa3.webp"; hp blocks have a picture of their own.
std::string particlePicture(int code)
{
    if (code == CELL_HP) return "res/ingame/hexa_hp.webp";
    char name[40];
    std::snprintf(name, sizeof name, "res/ingame/hexa%d.webp", code);
    return name;
}

// A callout's words over a dark copy of themselves, so they read on any cell colour.
eng::Node* makeCallout(eng::Node* parent, const char* key, float size, eng::Color4B colour, eng::Label*& words)
{
    eng::Node* callout = eng::Node::create();
    // Lets one fade on the callout take both labels with it.
    callout->setCascadeOpacity(true);
    callout->setVisible(false);
    const std::string text = StringUtil::getInstance()->getText(key);
    eng::Label* shade = eng::Label::create(text, size);
    shade->setBold(true);
    shade->setTextColor({34, 38, 50, 255});
    shade->setPosition(3, -4);
    callout->addChild(shade);
    words = eng::Label::create(text, size);
    words->setBold(true);
    words->setTextColor(colour);
    callout->addChild(words, 1);
    parent->addChild(callout, 3);
    return callout;
}
} // namespace

ClearFeedback* ClearFeedback::create(GameScene* scene)
{
    return eng::createWith(new ClearFeedback(), [scene](ClearFeedback* f) { return f->init(scene); });
}

bool ClearFeedback::init(GameScene* s)
{
    if (!eng::Node::init()) return false;
    scene = s;
    particles = eng::Node::create();
    addChild(particles, 1);

    scoreFloat = eng::Node::create();
    scoreFloat->setVisible(false);
    scoreFloat->setCascadeOpacity(true);
    addChild(scoreFloat, 2);
    gainNumber = SpriteNumber::create(0, 0, 0, 24, 30, 0, "res/ingame/num_score", "webp");
    gainNumber->setAlign(SpriteNumber::ALIGN_LEFT);
    scoreFloat->addChild(gainNumber);
    // Needed for the shake, the only effect that update drives.
    scheduleUpdate();
    return true;
}

// The words are laid out the first time a board needs them (tens of
// microseconds, once), so a board that never clears keeps no text.
void ClearFeedback::makeWords()
{
    // The "+" label doubles as the mark that the words exist, so later calls return here.
    if (plus) return;
    plus = eng::Label::create("+", 40);
    plus->setBold(true);
    plus->setTextColor(GOLD);
    scoreFloat->addChild(plus);
    doubleCallout = makeCallout(this, "COMBO_DOUBLE", 40, GOLD, doubleWords);
    tripleCallout = makeCallout(this, "COMBO_TRIPLE", 40, HOT, tripleWords);
}

void ClearFeedback::onMove(const MoveOutcome& move, bool mine)
{
    // A move that is not marked done still counts if it changed cells.
    if (!move.done && move.changeCount == 0) return;
    // Also salts the particle spread, so the same cell bursts differently from one move to the
    // next.
    ++moves;
    lastGain = move.scoreGain;
    lastLines = move.lineCount;
    lastCleared = move.cleared;
    (mine ? myScore : theirScore) += move.scoreGain;
    // The number pictures exist only after drawMatchScores; until then just the totals grow.
    if (SpriteNumber* n = mine ? myScoreNumber : theirScoreNumber) n->setNum(mine ? myScore : theirScore);
    // Reset before the early return, so a move that clears nothing does not report the previous
    // burst in the dump.
    lastBurst = 0;
    lastColours.clear();
    if (move.cleared == 0) return;

    // Where the clear happened: the middle of the cells that went.
    eng::Vec2 sum;
    int n = 0;
    for (const CellChange& c : move) {
        if (c.what != CellChange::CLEARED) continue;
        if (const Cell* cell = scene->cellAt(c.at().a, c.at().b)) {
            sum = sum + cell->getPosition();
            ++n;
        }
    }
    makeWords();
    // n stays 0 when no cleared position has a Cell, and the average would then divide by zero.
    if (n > 0) floatScore(move.scoreGain, {sum.x / float(n), sum.y / float(n)});
    burst(move);
    if (move.lineCount >= 2) callOut(move.lineCount);
    if (move.lineCount >= 3) startShake();
}

void ClearFeedback::floatScore(int gain, eng::Vec2 at)
{
    using namespace eng::act;
    gainNumber->setNum(gain);
    const float numberWidth = gainNumber->getBoundingBox().size.width;
    const float plusWidth = plus->getContentSize().width;
    // "+" and the number centred together on the clear.
    plus->setPosition(-numberWidth / 2, 0);
    // With a "+" 20 wide and a number 60 wide, the "+" is centred at -30 and covers -40 to -20;
    // the left-aligned number starts at -20 and ends at 40, so the pair is centred on 0.
    gainNumber->setPosition(plusWidth / 2 - numberWidth / 2, 0);
    // The node may still be animating from the last clear. Its old actions have to stop first, or
    // their final hide would cut the new float short; position, opacity and scale are then set
    // back.
    scoreFloat->stopAllActions();
    scoreFloat->setPosition(at);
    scoreFloat->setOpacity(255);
    scoreFloat->setScale(0.6f);
    scoreFloat->setVisible(true);
    // The rise takes the full 0.9 s, the pop to 1.15 and back the first 0.25 s, and the fade the
    // second half.
    scoreFloat->runAction(sequence({together({easeOut(moveBy(FLOAT_TIME, {0, FLOAT_RISE}), 2),
                                              sequence({easeOut(scaleTo(0.15f, 1.15f), 2), scaleTo(0.1f, 1.0f)}),
                                              sequence({delay(FLOAT_TIME * 0.5f), fadeOut(FLOAT_TIME * 0.5f)})}),
                                    hide()}));
}

void ClearFeedback::callOut(int lines)
{
    using namespace eng::act;
    // Two callouts share one spot, so the one not wanted is stopped and hidden first.
    eng::Node* shown = lines >= 3 ? tripleCallout : doubleCallout;
    eng::Node* other = lines >= 3 ? doubleCallout : tripleCallout;
    other->stopAllActions();
    other->setVisible(false);
    // Both are laid out at the shop's label size (one font cache, not three)
    // and drawn larger; three lines larger and hotter than two.
    const float size = lines >= 3 ? 1.7f : 1.35f, peak = size * (lines >= 3 ? 1.25f : 1.1f);
    shown->stopAllActions();
    shown->setPosition(GameScene::BOARD_OFFSET_X, GameScene::BOARD_OFFSET_Y + 40);
    shown->setOpacity(255);
    shown->setScale(0.3f * size);
    shown->setVisible(true);
    // The 0.5 taken off the hold is the sum of the other steps, 0.18 + 0.12 + 0.2, so the whole
    // callout lasts CALLOUT_TIME.
    shown->runAction(sequence({easeOut(scaleTo(0.18f, peak), 3), scaleTo(0.12f, size), delay(CALLOUT_TIME - 0.5f),
                               fadeOut(0.2f), hide()}));
}

void ClearFeedback::burst(const MoveOutcome& move)
{
    using namespace eng::act;
    for (const CellChange& c : move) {
        if (c.what != CellChange::CLEARED) continue;
        const Cell* cell = scene->cellAt(c.at().a, c.at().b);
        if (!cell) continue;
        lastColours.push_back(c.code);
        eng::Texture* tex = eng::Texture::load(particlePicture(c.code));
        // The cap is per move, as onMove resets lastBurst: at three a cell, 20 cells use up all
        // 60. Cells past the cap still have their colour recorded above.
        for (int k = 0; k < PARTICLES_PER_CELL && lastBurst < MAX_PARTICLES && tex; ++k) {
            eng::Sprite* p = eng::Sprite::createWithTexture(tex);
            // Each particle gets its own third of the circle and a spread within it: k = 1 with a
            // spread of 0.5 gives 1.5 / 3 of a turn, or 180 degrees.
            const float angle = TWO_PI * (float(k) + spread(c.at().a, c.at().b, k, moves)) / float(PARTICLES_PER_CELL);
            // Between 42 and 70 points. The swapped indices and other salt keep the distance from
            // following the angle.
            const float reach = PARTICLE_REACH * (0.6f + 0.4f * spread(c.at().b, c.at().a, k, moves + 7));
            p->setPosition(cell->getPosition());
            p->setScale(PARTICLE_SCALE);
            p->runAction(sequence({together({easeOut(moveBy(BURST_TIME, {std::cos(angle) * reach, std::sin(angle) * reach}), 2),
                                             scaleTo(BURST_TIME, PARTICLE_SCALE * 0.3f), fadeOut(BURST_TIME)}),
                                   removeSelf()}));
            particles->addChild(p);
            ++lastBurst;
        }
    }
}

void ClearFeedback::startShake()
{
    // Already shaking: keep the places taken when it started.
    if (shakeLeft <= 0) {
        shaken.clear();
        // Collects the scene's direct children that are cells or board pictures, told by the start
        // of their texture name; other children stay still. Reading places in mid-shake would
        // store shifted ones as home and make the board drift.
        for (eng::Node* child : scene->getChildren()) {
            const bool cell = dynamic_cast<Cell*>(child) != nullptr;
            const auto* picture = dynamic_cast<eng::Sprite*>(child);
            const bool board = picture && picture->getTexture() &&
                               picture->getTexture()->name().find("res/ingame/hexa_board") == 0;
            if (cell || board) shaken.emplace_back(child, child->getPosition());
        }
    }
    // A new clear during a shake restarts the full time.
    shakeLeft = SHAKE_TIME;
}

void ClearFeedback::placeShaken(eng::Vec2 offset)
{
    // Offsets are added to the stored home, not to the current position, so they never add up.
    for (auto& [node, home] : shaken) node->setPosition(home + offset);
}

void ClearFeedback::update(float dt)
{
    if (shakeLeft <= 0) return;
    shakeLeft -= dt;
    if (shakeLeft <= 0) {
        shakeLeft = 0;
        placeShaken({});   // exactly home again
        shaken.clear();
        return;
    }
    // Falls from 1 to 0: halfway, at 0.15 s, the sideways swing is at most 3.5 points and the
    // vertical one 1.75.
    const float f = shakeLeft / SHAKE_TIME;   // dies away
    const float t = SHAKE_TIME - shakeLeft;
    placeShaken({SHAKE_SWING * f * std::sin(t * TWO_PI * 14), SHAKE_SWING * 0.5f * f * std::cos(t * TWO_PI * 11)});
}

void ClearFeedback::drawMatchScores(eng::Node* hud)
{
    // Starts from the totals so far, so moves settled before this call are included.
    myScoreNumber = SpriteNumber::create(myScore, 340, 1050, 24, 30, 0, "res/ingame/num_score", "webp");
    myScoreNumber->setAlign(SpriteNumber::ALIGN_RIGHT);
    myScoreNumber->setName("myScore");
    hud->addChild(myScoreNumber, 6);
    theirScoreNumber = SpriteNumber::create(theirScore, 380, 1050, 24, 30, 0, "res/ingame/num_score", "webp");
    theirScoreNumber->setAlign(SpriteNumber::ALIGN_LEFT);
    theirScoreNumber->setName("theirScore");
    hud->addChild(theirScoreNumber, 6);
}

int ClearFeedback::particlesAlive() const
{
    // Finished particles remove themselves from this node, so its child count is the number still
    // flying.
    return int(particles->getChildren().size());
}

Json::Value ClearFeedback::dump() const
{
    Json::Value v(Json::objectValue);
    v["moves"] = moves;
    v["lastGain"] = lastGain;
    v["lastLines"] = lastLines;
    v["lastCleared"] = lastCleared;
    // Read from what is visible, so the text goes back to empty once the float has hidden itself.
    v["scoreFloat"] = scoreFloat->isVisible() ? "+" + std::to_string(gainNumber->getNum()) : "";
    // The callouts are null until the first clear.
    const bool triple = tripleCallout && tripleCallout->isVisible(), twice = doubleCallout && doubleCallout->isVisible();
    v["combo"] = triple ? "triple" : twice ? "double" : "";
    v["comboText"] = triple ? tripleWords->getString() : twice ? doubleWords->getString() : "";
    v["particles"] = particlesAlive();
    v["lastBurst"] = lastBurst;
    Json::Value colours(Json::arrayValue);
    for (int c : lastColours) colours.append(c);
    v["burstColours"] = colours;
    v["shaking"] = isShaking();
    // Present only once the two-player score display has been drawn.
    if (myScoreNumber) {
        v["myScore"] = myScore;
        v["theirScore"] = theirScore;
    }
    return v;
}
