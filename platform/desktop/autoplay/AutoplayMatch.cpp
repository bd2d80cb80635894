/*
 * Plays a run of two-player matches on the live board scene by stepping frames and feeding it
 * touches. runAutoplayMatch sets up the director and player data, then Player::run waits for a
 * started match, hands control to takeTurn while it is this side's turn, and presses rematch
 * between matches. Time moves only through frame(), so a loop that waits for something must call
 * it. A board pointer is compared with runningGameScene() after frames have passed, because a
 * frame may replace the scene.
 */
#include "platform/desktop/autoplay/AutoplayMatch.h"
#include "engine/Log.h"

#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "bridge/dispatch/MatchFlow.h"
#include "bridge/dispatch/MultiStartPopup.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "platform/desktop/HostGlue.h"
#include "platform/desktop/autoplay/Autoplay.h"
#include "platform/desktop/host/DesktopHost.h"
#include "platform/desktop/host/MatchClient.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/GameoverPopup.h"
#include "ui/SBPopup.h"

#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace {

// Pacing, the fixed clock and the scene step share this value; it has to agree with the 1/60
// interval set in runAutoplayMatch.
constexpr float STEP = 1.0f / 60.0f;
// The result popup's rematch button (design points).
const eng::Vec2 REMATCH_BUTTON{560, 440};

using Clock = std::chrono::steady_clock;

class Player {
public:
    explicit Player(const AutoplayMatchOptions& o) : opt(o), rng(o.seed)
    {
        // The bot overrides whatever speed was asked for, in its own copy of the options.
        if (opt.bot) opt.speed = 1;
        if (!opt.turnLog.empty()) log.open(opt.turnLog, std::ios::trunc);
        started = Clock::now();
    }

    int run();

private:
    // One frame, paced to `speed` times real time.
    void frame()
    {
        // The due time comes from the total frame count, not from the previous frame, so a slow
        // frame is made up by later ones that do not sleep. At speed 2, frame 120 is due 120 / 60
        // / 2 = 1 second after the start.
        ++frames;
        const auto due = started + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(double(frames) * STEP / opt.speed));
        const auto now = Clock::now();
        if (due > now) std::this_thread::sleep_for(due - now);
        // A fixed clock stands still unless it is moved by hand, and it must move before the host
        // and the scene run so that both see this frame's time.
        if (eng::Clock::isFixed()) eng::Clock::advance(STEP);
        desktopHostFrame();
        eng::Director::get()->stepFrame(STEP);
    }
    void frames_(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }
    double realSeconds() const { return std::chrono::duration<double>(Clock::now() - started).count(); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    eng::EventDispatcher* touches() { return eng::Director::get()->getEventDispatcher(); }

    // A client that is still connecting does not count as lost; having no host or no client does.
    bool serviceLost() const
    {
        const DesktopHost* h = desktopHost();
        const MatchClient* c = h ? h->matchClient() : nullptr;
        return !c || (!c->isConnected() && !c->isConnecting());
    }
    // Returns the first open popup of type T, or null when there is none.
    template <class T>
    static T* popup()
    {
        for (SBPopup* p : SBPopup::openPopups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }

    void logTurn(GameScene* g, int match)
    {
        if (!log) return;
        const Json::Value board = dumpBoard(g);
        Json::Value line(Json::objectValue);
        line["match"] = match;
        line["turn"] = g->getMoveCount();
        line["score"] = board["score"];
        line["tray"] = board["tray"];
        Json::Value cells(Json::arrayValue);
        // Only cells with hits left are written, as "a,b:code": index 3, 4 with code 12 becomes
        // "3,4:12".
        for (const Json::Value& c : board["cells"])
            if (c["hits"].asInt() > 0) cells.append(c["index"][0].asString() + "," + c["index"][1].asString() + ":" + c["code"].asString());
        line["cells"] = cells;
        line["myTurn"] = g->isMyTurn();
        Json::StreamWriterBuilder w;
        // Without indentation the writer puts the whole object on one line, which the
        // one-line-per-turn log depends on.
        w["indentation"] = "";
        log << Json::writeString(w, line) << "\n";
        log.flush();
    }

    bool takeTurn(GameScene* g, int match);
    bool drag(GameScene* g, const AutoplayMove& m, bool putBack);

    AutoplayMatchOptions opt;
    std::mt19937 rng;
    std::ofstream log;
    Clock::time_point started;
    int64_t frames = 0;
    int ownTurns = 0;
};

// Drags the chosen piece so that its anchor lands on the chosen cell (or back to the tray).
bool Player::drag(GameScene* g, const AutoplayMove& m, bool putBack)
{
    const Block* piece = g->getTray(m.slot);
    // Cell 0 is the anchor. Its offset inside the piece is taken off the target so that the
    // anchor, not the piece's origin, lands on the chosen cell.
    const eng::Vec2 anchorOffset = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
    const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(m.a), float(m.b)}));
    const eng::Vec2 from = g->convertToWorldSpace(g->getTrayArea(m.slot)->getPosition());
    // The lifted piece rides 200 units above the finger, so the touch ends that far below the
    // spot. Putting back ends 150 above the slot and up to 60 to the side instead.
    const eng::Vec2 to = putBack ? from + eng::Vec2(uniform(-60, 60), 150) : g->convertToWorldSpace(target - anchorOffset - eng::Vec2(0, 200));
    // A person's drag takes a good part of a second; the quick player's a few frames.
    const int steps = opt.bot ? int(uniform(18, 36)) : 4;
    touches()->touchBegan(from);
    frame();
    for (int i = 1; i <= steps; ++i) {
        // Checked before every move, since the frame just stepped may have taken the board away; g
        // is then no longer touched and the drag is given up.
        if (g != runningGameScene()) return false;
        touches()->touchMoved(from + (to - from) * (float(i) / float(steps)));
        frame();
    }
    if (g != runningGameScene()) return false;
    touches()->touchEnded(to);
    frame();
    return true;
}

// Returns true once a move is made or the turn has ended in some other way, and false when a drag
// was cut short or a legal drop was refused, which ends the run.
bool Player::takeTurn(GameScene* g, int match)
{
    // Counts from 1 and is reset by run() for each match, so a letClockRunOutAt of 0 matches no
    // turn.
    ++ownTurns;
    MatchFlow* flow = MatchFlow::current();
    // The test hook: this turn, the clock runs out.
    const bool runOut = match == 1 && ownTurns == opt.letClockRunOutAt;
    // A person thinks first; now and then until the warning is on, rarely past the end.
    float thinkUntil = flow ? flow->turnTime - (opt.bot ? uniform(0.8f, 3.0f) : 0.25f) : 0;
    // Later lines override earlier ones, and runOut has the last word. The value is the time left
    // at which to move: with 20 seconds on the clock and a draw of 2, the piece is dropped at 18.
    // At -1 even an empty clock is still above the mark, so the turn passes without a move.
    if (opt.bot && chance(0.15)) thinkUntil = uniform(1.0f, 4.5f);
    if (opt.bot && chance(0.02)) thinkUntil = -1;
    if (runOut) thinkUntil = -1;
    bool hesitated = !opt.bot || !chance(0.2);
    while (g == runningGameScene() && !g->isGameOverShown() && g->isMyTurn()) {
        const float left = flow ? flow->turnTime : 0;
        // The false start happens at most once a turn, and only if the bot is still waiting when
        // less than 13 seconds remain; a turn decided earlier skips it.
        if (!hesitated && left < 13) {
            // Picks one piece up and puts it back before deciding.
            hesitated = true;
            const AutoplayMove m = chooseAutoplayMove(g);
            if (m.slot >= 0 && !drag(g, m, true)) return false;
            continue;
        }
        if (left > thinkUntil || !g->isTraySelectable()) {
            frame();
            continue;
        }
        const AutoplayMove m = chooseAutoplayMove(g);
        if (m.slot < 0) {
            frame();   // the board's own end test follows
            continue;
        }
        // A completed drop raises the move count by exactly one. The check is left out when the
        // board has been replaced, as g can no longer be asked.
        const int before = g->getMoveCount();
        if (!drag(g, m, false)) return false;
        if (g == runningGameScene() && g->getMoveCount() != before + 1) {
            eng::say(stderr, "autoplay: match %d: a legal drop was refused", match);
            return false;
        }
        return true;
    }
    return true;
}

int Player::run()
{
    registerScenes();
    eng::Director* d = eng::Director::get();
    d->runWithScene(eng::Scene::create());   // a quiet place to wait for the first match
    desktopHostRequestMatch();

    GameScene* previous = nullptr;
    for (int match = 1; match <= opt.matches; ++match) {
        // Waiting for the match to begin and its start popup to go.
        const double waitFrom = realSeconds();
        GameScene* g = nullptr;
        MatchFlow* flow = nullptr;
        // Three things must hold together: a board other than the last one, no transition running,
        // and a flow that has started. The flow is looked up only after the transition.
        while (!(g && flow && flow->isStarted())) {
            frame();
            g = runningGameScene();
            if (g == previous) g = nullptr;   // still the last match's board
            flow = g && !d->isInTransition() ? MatchFlow::current() : nullptr;
            // Measured in real seconds, so a higher game speed does not shorten the wait.
            if (realSeconds() - waitFrom > opt.waitSeconds) {
                eng::say(stderr, "autoplay: no match began within %.0f s", opt.waitSeconds);
                return 1;
            }
            // The first 60 frames of the run leave the connection time to come up before its
            // absence counts as a loss.
            if (serviceLost() && frames > 60) {
                if (opt.bot) return 0;   // the player's game has gone: so does its opponent
                eng::say(stderr, "autoplay: the match service is gone");
                return 1;
            }
        }
        previous = g;
        const bool meFirst = GameManager::getInstance()->isMyFirst();
        ownTurns = 0;
        // Starts below any move count so that the opening board, at move 0, gets a line too.
        int logged = -1;
        while (!g->isGameOverShown()) {
            if (g != runningGameScene()) {
                eng::say(stderr, "autoplay: match %d: the board went away mid-match", match);
                return 1;
            }
            // After every move, once the tray is complete (the other side's first tray comes as an event).
            if (g->getMoveCount() != logged && !g->isNeedMoreDPBlock()) {
                logged = g->getMoveCount();
                logTurn(g, match);
            }
            if (g->isMyTurn() && g->isTraySelectable() && SBPopup::openPopups().empty()) {
                if (!takeTurn(g, match)) return 1;
                continue;
            }
            frame();
        }
        // The game can end before the tray is refilled, and then the loop above never logged the
        // last move; here it is logged whatever the tray holds.
        if (g->getMoveCount() != logged) logTurn(g, match);
        const bool won = GameManager::getInstance()->isWin();
        eng::say(stdout, "match %d: %s first, %d turns, score %d, %s", match, meFirst ? "me" : "opponent", g->getMoveCount(),
                    g->getScore(), won ? "win" : "lose");
        std::fflush(stdout);
        SoundManager::getInstance()->takePlayedEffects();
        eng::Audio::get()->takeRequests();
        if (match == opt.matches) {
            frames_(3);   // the host reports the game's end before the connection goes
            break;
        }

        // The result popup's rematch, pressed like a player would once it shows.
        while (g == runningGameScene()) {
            GameoverPopup* result = popup<GameoverPopup>();
            // The popup has more than one view, and the press must wait for the one named
            // "result". The loop also ends if the board is replaced first.
            if (result && result->currentView() == "result") {
                frames_(opt.bot ? int(uniform(60, 180)) : 10);
                touches()->touchBegan(REMATCH_BUTTON);
                frame();
                touches()->touchEnded(REMATCH_BUTTON);
                frame();
                break;
            }
            frame();
        }
        // The next match replaces this board; until then the popup waits.
    }
    // Saved before the director is reset.
    PlayerInfo::getInstance()->flush();
    d->reset();
    return 0;
}

} // namespace

int runAutoplayMatch(const AutoplayMatchOptions& options)
{
    eng::Director* d = eng::Director::get();
    d->setAnimationInterval(1.0 / 60);
    d->setDesignSize(eng::DESIGN_SIZE);
    PlayerInfo::getInstance()->load();
    Player p(options);
    return p.run();
}
