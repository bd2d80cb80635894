/*
 * Runs a two-player match on top of the board scene: it draws both players' panel, times the
 * turns, sends this side's moves and replays the opponent's. startMultiGame sets the first turn
 * and schedules setMultiInfo, which at each step looks for a result, advances the clock and hands
 * one queued event to replay. Outgoing moves pass through sendMultiData to the Adapter. The flags
 * started, stopped and abandoned decide whether a match may begin, step or send. The panel's nodes
 * come from drawMultiMenu and may be null, so the turn code tests them before use.
 */
#include "bridge/dispatch/MatchFlow.h"

#include "app/session/Dump.h"
#include "app/session/GameManager.h"
#include "app/session/SafeareaManager.h"
#include "board/GameScene.h"
#include "bridge/Adapter.h"
#include "bridge/dispatch/CountryFlag.h"
#include "bridge/dispatch/MultiStartPopup.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "services/ChoicePopup.h"
#include "services/SoundManager.h"
#include "services/SpriteNumber.h"
#include "ui/SBPopup.h"

#include <algorithm>

namespace {
const char* const STEP_TIMER = "multi.step";
constexpr int POPUP_Z = 100;

MatchFlow* running = nullptr;

// The shapes a tray can be dealt; anything else in an event is refused.
bool isDealCode(int code)
{
    return Piece::isDealCode(code);
}

eng::Sprite* picture(eng::Node* parent, const std::string& file, float x, float y, int z)
{
    eng::Sprite* s = eng::Sprite::create(file);
    // A picture that cannot be created gives nullptr, and callers that keep the result must test
    // it.
    if (!s) return nullptr;
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

void nameOn(eng::Node* parent, const std::string& text, float x, float y)
{
    eng::Label* label = eng::Label::create(text, 20, {184, 40});
    if (!label) return;
    label->setPosition(x, y);
    parent->addChild(label, 10);
}
} // namespace

MatchFlow::MatchFlow()
{
    running = this;
    // The dump section is registered once per process. Its lambda looks up running when called, so
    // it reports the current flow, or null when there is none.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerDumpSection("match", [] { return running ? running->dump() : Json::Value(Json::nullValue); });
    }
}

MatchFlow::~MatchFlow()
{
    // If a new flow was built before this one is destroyed, running already points to the new one
    // and must stay.
    if (running == this) running = nullptr;
}

MatchFlow* MatchFlow::current() { return running; }

void MatchFlow::abandon()
{
    // Stopping alone would not keep startMultiGame from starting the match later, as it tests
    // abandoned and not stopped.
    abandoned = true;
    stopMultiUpdate();
}

// --- the head-up display ------------------------------------------------------------

void MatchFlow::drawMultiMenu()
{
    GameScene& g = board();
    GameManager* gm = GameManager::getInstance();
    const char* mine = gm->getMyNational();
    const char* theirs = gm->getEnemyNational();
    // The two players' panel rides in the board's top bar, at the window's top edge.
    eng::Node* top = g.getTopBar() ? g.getTopBar() : &g;

    eng::log("my flag : %s", mine);
    putFlagIn(picture(top, "res/ingame/multi_flag_bg.webp", 155, 1100, 5), mine);
    picture(top, "res/ingame/multi_nickname.webp", 165, 1050, 5);
    nameOn(top, "ME", 165, 1050);
    myAttack = picture(top, "res/popup/multi_attack0.webp", 230, 1100, 10);
    picture(top, "res/ingame/multi_vs.webp", 360, 1100, 5);

    eng::log("enemy flag : %s", theirs);
    putFlagIn(picture(top, "res/ingame/multi_flag_bg.webp", 565, 1100, 5), theirs);
    picture(top, "res/ingame/multi_nickname.webp", 565, 1050, 5);
    nameOn(top, gm->getEnemyName(), 565, 1050);
    enemyAttack = picture(top, "res/popup/multi_attack0.webp", 500, 1100, 10);
    // The opponent's icon is the same picture mirrored, so later scaling has to keep the negative
    // x.
    if (enemyAttack) enemyAttack->setScaleX(-1);

    gauge = picture(top, "res/ingame/multi_gage.webp", 78, 1050, 6);
    if (gauge) {
        // Anchored at its left edge, the bar keeps that end in place while its width changes.
        gauge->setAnchorPoint({0, 0.5f});
        // Empty until a turn runs: a full bar before the start would read as this side's clock.
        gauge->setTextureRect({0, 0, 0, GAUGE_HEIGHT});
    }

    countdown = SpriteNumber::create(5, 165, 1000, 35, 42, 5, "res/ingame/num_stage", "webp");
    if (countdown) {
        top->addChild(countdown, 5);
        countdown->setVisibleNum(false);
    }
    if (eng::NineSlice* w = eng::NineSlice::create("res/ingame/multi_warning.webp", eng::Rect(88, 88, 44, 44))) {
        // Around the whole window, whatever its shape, with corners that keep theirs.
        w->setContentSize({720, 1280});
        w->setPosition(360, 640);
        SafeareaManager::getInstance()->fitWindow(w);
        w->setVisible(false);
        g.addChild(w, 10);
        warning = w;
    }
}

void MatchFlow::showMultiStartPopup()
{
    MultiStartPopup* popup = MultiStartPopup::create();
    if (!popup || !board().getPopupNode()) return;
    popup->setGameScene(&board());
    board().getPopupNode()->addChild(popup, POPUP_Z);
}

void MatchFlow::showMultiQuitChoice()
{
    // While an unanswered quit question is open, another request does nothing, not even play the
    // sound. One already answered does not block a new one.
    for (SBPopup* p : SBPopup::openPopups())
        if (auto* c = dynamic_cast<ChoicePopup*>(p); c && c->getKind() == CHOICE_QUIT_MULTI_GAME && !c->isAnswered()) return;
    SoundManager::getInstance()->playEffect(SOUND_BUTTON);
    if (ChoicePopup* choice = ChoicePopup::create(CHOICE_QUIT_MULTI_GAME))
        if (board().getPopupNode()) board().getPopupNode()->addChild(choice, POPUP_Z);
}

// --- turns and the clock ------------------------------------------------------------------

void MatchFlow::pulse(eng::Sprite* icon, float sx)
{
    using namespace eng::act;
    // The sign of sx keeps a mirrored icon mirrored: with -1 the x scale swings between -1.1 and
    // -1. The action never ends, so the caller stops the old one first, as setTurn does.
    icon->runAction(forever(sequence({scaleTo(0.5f, 1.1f * sx, 1.1f), scaleTo(0.5f, sx, 1.0f)})));
}

void MatchFlow::showCountdown(bool on)
{
    countdownShown = on;
    if (countdown) countdown->setVisibleNum(on);
}

void MatchFlow::setTurn(bool mine)
{
    // Every change of turn refills the clock, whatever the previous player had left.
    turnTime = TURN_SECONDS;
    showCountdown(false);
    if (warning) {
        warning->stopAllActions();
        warning->setOpacity(255);
        warning->setVisible(false);
    }
    eng::Texture* idle = eng::Texture::load("res/popup/multi_attack0.webp");
    eng::Texture* active = eng::Texture::load("res/popup/multi_attack1.webp");
    eng::Sprite* on = mine ? myAttack : enemyAttack;
    eng::Sprite* off = mine ? enemyAttack : myAttack;
    // Positive x belongs to this side's icon and negative to the opponent's. On the opponent's
    // turn onSign is -1, so their icon gets -1 and this side's gets -(-1) = 1.
    const float onSign = mine ? 1.0f : -1.0f;
    if (off) {
        if (idle) off->setTexture(idle);
        off->stopAllActions();
        off->setScale(-onSign, 1);
    }
    if (on) {
        if (active) on->setTexture(active);
        on->stopAllActions();
        on->setScale(onSign, 1);
        pulse(on, onSign);
    }
    if (gauge) {
        gauge->setPosition(mine ? 78 : 478, 1050);
        // The bar is empty only until the next step, when showGauge sets its width from the full
        // clock.
        gauge->setTextureRect({0, 0, 0, GAUGE_HEIGHT});
    }
    if (countdown) countdown->setPositionNum(eng::Vec2(mine ? 165.0f : 565.0f, 1000.0f));
    myTurn = mine;
}

void MatchFlow::showGauge()
{
    // The width is the share of the turn that remains, so half the time shows half the bar.
    // setMultiInfo keeps turnTime from going below 0, and the width with it.
    if (gauge) gauge->setTextureRect({0, 0, turnTime / TURN_SECONDS * GAUGE_WIDTH, GAUGE_HEIGHT});
}

void MatchFlow::startMultiGame(bool mine)
{
    // A second call, a call after abandon or one while the board is not running changes nothing.
    if (started || abandoned || !board().isRunning()) return;
    started = true;
    GameManager* gm = GameManager::getInstance();
    // The host decided the match while the start popup showed.
    if (gm->isGameFinish()) {
        // Neither a turn nor the step timer is started in this case, so no move is sent or
        // replayed.
        board().showGameoverPopup();
        return;
    }
    setTurn(mine);
    // The first player deals; that sends the first tray to the other side.
    if (gm->isMyFirst()) board().createDPBlock();
    // The callback holds a bare pointer to this flow, so the timer must not outlive it.
    // stopMultiUpdate removes it by the same key.
    board().schedule([this](float dt) { setMultiInfo(dt); }, 0, STEP_TIMER);
}

void MatchFlow::stopMultiUpdate()
{
    // The flag is needed besides the unscheduling: sendMultiData tests it, and a step that is
    // still called returns at once.
    stopped = true;
    board().unschedule(STEP_TIMER);
    if (warning) {
        warning->stopAllActions();
        warning->setVisible(false);
    }
    if (myAttack) myAttack->stopAllActions();
    if (enemyAttack) enemyAttack->stopAllActions();
}

void MatchFlow::endMatch(bool won)
{
    // The result is stored before the popup is requested, so whatever reads it from then on sees
    // this outcome.
    GameManager::getInstance()->setWin(won);
    board().showGameoverPopup();
}

void MatchFlow::setMultiInfo(float dt)
{
    if (stopped) return;
    GameManager* gm = GameManager::getInstance();
    // Checked before the clock and the queue, so a result already reported by the host is not
    // overturned by a timeout or a late move in this step.
    if (gm->isGameFinish()) {
        board().showGameoverPopup();
        return;
    }
    turnTime = std::max(0.0f, turnTime - dt);
    showGauge();
    if (turnTime < WARNING_BELOW) {
        // The fraction is cut off: 2.9 seconds left shows 2, and the last second shows 0.
        if (countdown) countdown->setNum(int(turnTime));
        showCountdown(true);
        // The visibility test starts the endless fade once; otherwise each step would add another
        // on top.
        if (warning && !warning->isVisible()) {
            warning->setVisible(true);
            using namespace eng::act;
            warning->runAction(forever(sequence({fadeTo(1.0f, 120), fadeTo(1.0f, 255)})));
        }
    } else {
        showCountdown(false);
    }
    // Only this side's own clock can lose the match here. When the opponent's reaches zero, the
    // bar stays empty until their MOVE_TIMEOUT arrives through replay.
    if (myTurn && turnTime <= 0) {
        board().resetPickBlockWithoutMulti();
        // The other side learns of it before this game stops sending.
        sendMultiData(MOVE_TIMEOUT, nullptr, 0);
        endMatch(false);
        return;
    }
    // One event is taken per step, so several queued moves are replayed over successive steps, in
    // each case after the result check above.
    replay(gm->getMultiData());
}

// --- the opponent's moves -------------------------------------------------------------------

bool MatchFlow::fitsAt(int slot, int column, int row) const
{
    // The slot is used as an index unchecked; replay has already refused values outside 0 to 2.
    return board().state().fits(board().trayPieces()[size_t(slot)], column, row);
}

void MatchFlow::place(const MULTI_DATA& d, bool deal)
{
    GameScene& g = board();
    const MoveOutcome move = g.setDropBlock(g.getTray(d.values[0]), {float(d.values[1]), float(d.values[2])});
    g.settleMove(move);
    g.resetPickBlockWithoutMulti();
    // The new tray has to be in place before the check below, or the match would be judged on the
    // pieces left over from the old one.
    if (deal) {
        const int codes[3] = {d.values[3], d.values[4], d.values[5]};
        g.createDPBlock(codes);
    }
    // The mover's placement left this side nothing to lose with: if no piece
    // of the tray fits (after the new deal too), this side has won.
    if (!g.isNeedMoreDPBlock() && !g.checkPlayAble()) endMatch(true);
    SoundManager::getInstance()->playEffect(SOUND_TURN);
    // replay refuses placements during this side's turn, so myTurn is false here and the turn
    // comes to this side.
    setTurn(!myTurn);
}

// Applies one event from the opponent. Each case checks its values before changing the board, so a
// refused event leaves the pieces as they were, adds to eventsRefused and returns false. Kind 0
// means there was no event: it returns true and is not counted.
bool MatchFlow::replay(const MULTI_DATA& d)
{
    if (d.kind == 0) return true;
    GameScene& g = board();
    auto refuse = [&](const char* why) {
        ++eventsRefused;
        eng::log("match: opponent's event of kind %d refused: %s", int(d.kind), why);
        return false;
    };
    // This is a slot only for the kinds that carry one; in a MOVE_DEAL the same value is the first
    // piece code, so the range is checked per case.
    const int slot = d.values[0];
    // Only the side to move sends; the service checks it too, but the game does not count on that.
    if (myTurn && d.kind >= MOVE_RELEASE && d.kind <= MOVE_TIMEOUT && d.kind != MOVE_DEAL)
        return refuse("it is this side's turn");
    switch (d.kind) {
    case MOVE_RELEASE:
        g.resetPickBlockWithoutMulti();
        SoundManager::getInstance()->playEffect(SOUND_RETURN);
        break;
    case MOVE_PICK: {
        if (slot < 0 || slot > 2) return refuse("no such slot");
        Block* piece = g.getTray(slot);
        piece->setScale(1.0f);
        // Set from the home position and not from the current one, so a repeated pick does not
        // lift the piece further.
        piece->setPosition(piece->home + eng::Vec2(0, HELD_LIFT));
        break;
    }
    case MOVE_PLACE:
    case MOVE_PLACE_AND_DEAL:
        if (slot < 0 || slot > 2) return refuse("no such slot");
        if (!fitsAt(slot, d.values[1], d.values[2])) return refuse("the piece does not fit there");
        // The three codes follow slot, column and row, hence values 3 to 5; in a plain MOVE_DEAL
        // they are values 0 to 2.
        if (d.kind == MOVE_PLACE_AND_DEAL && !(isDealCode(d.values[3]) && isDealCode(d.values[4]) && isDealCode(d.values[5])))
            return refuse("unknown piece shape");
        place(d, d.kind == MOVE_PLACE_AND_DEAL);
        break;
    case MOVE_DEAL: {
        // The turn check above lets a deal through in either turn. What limits it is that this
        // side is not the first player and its tray needs pieces.
        if (GameManager::getInstance()->isMyFirst() || !g.isNeedMoreDPBlock()) return refuse("this side deals its own tray");
        if (!(isDealCode(d.values[0]) && isDealCode(d.values[1]) && isDealCode(d.values[2]))) return refuse("unknown piece shape");
        const int codes[3] = {d.values[0], d.values[1], d.values[2]};
        g.createDPBlock(codes);
        break;
    }
    case MOVE_TIMEOUT:
        // Taking the turn also refills the clock, so this side does not inherit the opponent's
        // expired one.
        setTurn(true);
        g.resetPickBlockWithoutMulti();
        endMatch(true);
        break;
    default:
        return refuse("unknown kind");
    }
    ++eventsReceived;
    return true;
}

void MatchFlow::sendMultiData(MoveEventKind kind, const int* values, int count)
{
    // A finished or abandoned match sends nothing more.
    if (abandoned || stopped) return;
    // Missing values read as 0, which is why MOVE_TIMEOUT can be sent with a null pointer and a
    // count of 0.
    auto v = [&](int i) { return values && i < count ? values[i] : 0; };
    MoveEventBytes e;
    switch (kind) {
    case MOVE_RELEASE: e = encodeRelease(v(0)); break;
    case MOVE_PICK: e = encodePick(v(0)); break;
    case MOVE_PLACE: e = encodeMove(v(0), v(1), v(2)); break;
    case MOVE_PLACE_AND_DEAL: e = encodeMoveAndDeal(v(0), v(1), v(2), v(3), v(4), v(5)); break;
    case MOVE_DEAL: e = encodeDeal(v(0), v(1), v(2)); break;
    case MOVE_TIMEOUT: e = encodeTimeout(); break;
    // An unknown kind is neither sent nor counted.
    default: return;
    }
    // The bytes sit in a local buffer that ends with this call, so a host that needs them longer
    // has to copy them.
    Adapter::send(MSG_MULTI_DATA, e.data, e.length);
    ++eventsSent;
}

Json::Value MatchFlow::dump() const
{
    Json::Value v(Json::objectValue);
    v["myTurn"] = myTurn;
    v["turnTime"] = turnTime;
    v["started"] = started;
    v["stopped"] = stopped;
    v["eventsSent"] = eventsSent;
    v["eventsReceived"] = eventsReceived;
    v["eventsRefused"] = eventsRefused;
    v["queued"] = Json::UInt64(GameManager::getInstance()->getMultiDataCount());
    // -1 stands for a hidden countdown; otherwise the number is cut to whole seconds just as on
    // screen.
    v["countdown"] = countdownShown ? int(turnTime) : -1;
    v["warning"] = warning && warning->isVisible();
    // The start popup's roulette: which side it shows, and whether it has settled.
    Json::Value roulette(Json::nullValue);
    // The entry stays null unless a start popup is among the open ones.
    for (SBPopup* p : SBPopup::openPopups())
        if (auto* s = dynamic_cast<MultiStartPopup*>(p)) {
            roulette = Json::Value(Json::objectValue);
            roulette["shownFirst"] = s->shownFirst;
            roulette["switches"] = s->switchCount / 2;
            roulette["running"] = s->rouletteRunning;
            roulette["settled"] = s->settled;
        }
    v["roulette"] = roulette;
    return v;
}
