/*
 * Shows both players before a match and reveals who moves first. Once its content is drawn, the
 * popup tells the host it is ready and update polls GameManager until the start is released. Then
 * selectAnimation alternates the two highlights at growing intervals, settles on the real first
 * player and, after a pause, closes the popup. Play starts from onExit, which hands the result to
 * MatchFlow. If the match is decided while it waits, the popup closes early along the same path.
 */
#include "bridge/dispatch/MultiStartPopup.h"

#include "app/session/GameManager.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "bridge/dispatch/CountryFlag.h"
#include "bridge/dispatch/MatchFlow.h"
#include "engine/Sprite.h"
#include "services/SoundManager.h"

#include <algorithm>

namespace {
// close() cancels the roulette and its delay by these keys, so they have to match the ones used
// for scheduling.
const char* const ROULETTE_TIMER = "multi.roulette";
const char* const ROULETTE_DELAY_TIMER = "multi.rouletteDelay";
const char* const START_TIMER = "multi.start";
constexpr float ROW_Y = 640;

// A flag in its frame, centred.
eng::Node* flagInFrame(const char* country, float x, eng::Node* parent)
{
    eng::Sprite* frame = eng::Sprite::create("res/ingame/multi_flag_bg.webp");
    if (!frame) return nullptr;
    frame->setPosition(x, ROW_Y);
    parent->addChild(frame, 5);
    putFlagIn(frame, country);
    return frame;
}

eng::Sprite* attackIcon(const char* file, float x, bool mirrored, int z, eng::Node* parent)
{
    eng::Sprite* icon = eng::Sprite::create(file);
    if (!icon) return nullptr;
    icon->setPosition(x, ROW_Y);
    // The opponent's icon is flipped to face the local player's.
    if (mirrored) icon->setScaleX(-1);
    parent->addChild(icon, z);
    return icon;
}
} // namespace

MultiStartPopup* MultiStartPopup::create()
{
    return eng::createWith(new MultiStartPopup(), [](MultiStartPopup* p) { return p->init(); });
}

bool MultiStartPopup::init()
{
    setPopupSize({720, 300});
    if (!HexaPopup::init()) return false;
    // The panel stays a closed bar until the popup has fully entered.
    frame->setVisible(false);
    if (eng::Sprite* t = eng::Sprite::create("res/popup/title_multi.webp")) {
        setTitle(t);
        t->setVisible(false);
    }
    return true;
}

void MultiStartPopup::onEnter()
{
    // The opening waits for the end of the entering transition.
    SBPopup::onEnter();
}

void MultiStartPopup::onEnterTransitionDidFinish()
{
    HexaPopup::onEnterTransitionDidFinish();
    // A visible panel means the opening has already run; a further call must not replay the sound
    // and the animation.
    if (frame->isVisible()) return;
    SoundManager::getInstance()->playEffect(SOUND_MULTI_START);
    frame->setVisible(true);
    if (title) title->setVisible(true);
    showAnimation(size);
}

void MultiStartPopup::drawUI()
{
    HexaPopup::drawUI();
    // A second drawing would add the flags and icons again and report readiness to the host twice.
    if (drawn) return;
    drawn = true;
    drawPlayerInfo();
    scheduleUpdate();
    Adapter::send(MSG_MULTI_READY);
}

void MultiStartPopup::drawPlayerInfo()
{
    GameManager* gm = GameManager::getInstance();
    flagInFrame(gm->getMyNational(), 205, content);
    attackIcon("res/popup/multi_attack0.webp", 275, false, 10, content);
    // The lit icon lies exactly over the idle one, one layer higher, so showing or hiding it is
    // enough to switch the highlight.
    localHighlight = attackIcon("res/popup/multi_attack1.webp", 275, false, 11, content);
    flagInFrame(gm->getEnemyNational(), 515, content);
    attackIcon("res/popup/multi_attack0.webp", 445, true, 10, content);
    enemyHighlight = attackIcon("res/popup/multi_attack1.webp", 445, true, 11, content);
    if (localHighlight) localHighlight->setVisible(false);
    if (enemyHighlight) enemyHighlight->setVisible(false);
}

void MultiStartPopup::update(float)
{
    GameManager* gm = GameManager::getInstance();
    // The match was decided before it began (the opponent left): no roulette to wait for.
    if (gm->isGameFinish()) {
        // The normal closing path still leads to startMultiGame, which sees the finished game and
        // shows the result instead of starting a turn.
        close();
        return;
    }
    if (rouletteRunning || settled || !gm->isReadyForStart()) return;
    // The flag is used up here, so it cannot trigger the roulette of a later match.
    gm->setReadyForStart(false);
    rouletteRunning = true;
    // Two stages: after half a second the one-shot timer installs the per-frame roulette timer.
    scheduleOnce([this](float) { schedule([this](float dt) { selectAnimation(dt); }, 0, ROULETTE_TIMER); }, ROULETTE_DELAY,
                 ROULETTE_DELAY_TIMER);
}

void MultiStartPopup::selectAnimation(float dt)
{
    sinceSwitch += dt;
    // Single precision on purpose: 0.01 x 30 lands just below 0.3, so the 17th switch settles.
    const float interval = std::max(MIN_INTERVAL, STEP * float(switchCount));
    if (sinceSwitch < interval) return;
    // Adding 2 lengthens the interval by 0.02 s per switch once it exceeds the 0.1 s minimum. The
    // first six switches (counts 0 to 10) wait 0.1 s, the next 0.12 s, and the last, at count 32,
    // 0.32 s: about three seconds in all.
    switchCount += 2;
    shownFirst = !shownFirst;
    sinceSwitch = 0;
    if (interval >= SETTLE_AT) {
        // The last switch takes the real answer instead of the alternation, so the highlight may
        // stay where it was.
        shownFirst = GameManager::getInstance()->isMyFirst();
        unschedule(ROULETTE_TIMER);
        rouletteRunning = false;
        settled = true;
        scheduleOnce([this](float d) { startGame(d); }, SETTLED_PAUSE, START_TIMER);
    }
    showHighlight();
}

void MultiStartPopup::showHighlight()
{
    if (localHighlight) localHighlight->setVisible(shownFirst);
    if (enemyHighlight) enemyHighlight->setVisible(!shownFirst);
}

void MultiStartPopup::startGame(float)
{
    close();
}

void MultiStartPopup::close()
{
    // Both update and the start timer can get here; the closing animation must run once.
    if (closing) return;
    closing = true;
    unscheduleUpdate();
    unschedule(ROULETTE_TIMER);
    unschedule(ROULETTE_DELAY_TIMER);
    closeAnimation();
}

void MultiStartPopup::onExit()
{
    HexaPopup::onExit();
    // Play starts when the popup has closed itself, not when the whole board goes.
    if (!closing || !gameScene) return;
    // The member is cleared before play starts, so another onExit cannot start it again.
    GameScene* scene = gameScene;
    gameScene = nullptr;
    // Does nothing when the board carries a different kind of match. shownFirst becomes the first
    // turn: true means this side moves.
    if (auto* flow = dynamic_cast<MatchFlow*>(&scene->match())) flow->startMultiGame(shownFirst);
}

std::string MultiStartPopup::currentView() const
{
    // Tested first because settled stays true while the popup closes.
    if (closing) return "closing";
    if (settled) return shownFirst ? "settled:me" : "settled:opponent";
    if (rouletteRunning) return shownFirst ? "roulette:me" : "roulette:opponent";
    return drawn ? "waiting" : "opening";
}
