/*
 * Plays endless games unattended, feeding the same touch and key events a player would cause and
 * picking moves greedily. runAutoplay loops over the games, autoplayGame seeds and opens one, and
 * autoplayUntilResult steps frames until the result is due, asking a pick function for each move
 * and autoplayDrop to carry it out. One frame counter is passed by reference through them all. The
 * move log is shared file-level state, switched on beforehand with setAutoplayMoveLog.
 */
#include "platform/desktop/autoplay/Autoplay.h"
#include "engine/Log.h"

#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "platform/desktop/HostGlue.h"
#include "platform/desktop/Shell.h"
#include "services/PlayerInfo.h"
#include "services/SoundManager.h"
#include "stage/SavedGame.h"
#include "ui/SBPopup.h"

#include <json/json.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr float STEP = 1.0f / 60.0f;
// The drag is cut into this many equal moves, one per frame: 1/4, 2/4, 3/4 and then the full way.
constexpr int MOVE_STEPS = 4;
// A game that runs this long is stuck, not playing.
constexpr int64_t STUCK_FRAMES = 2'000'000;

// A slot of -1 means no drop was found. The value starts at -1 so that even a drop worth 0
// replaces it.
struct Choice {
    int slot = -1;
    int a = 0, b = 0;
    long value = -1;
};

void stepFrame(int64_t& frames)
{
    autoplayStepFrame(frames);
}

// Null means logging is off. While it is set, autoplayUntilResult also flushes the saved game
// after each move.
FILE* moveLog = nullptr;

Json::Value missionOf(const GameScene* g)
{
    const MissionState& m = g->missions().mission();
    Json::Value v(Json::objectValue);
    v["type"] = m.type;
    v["lifeLeft"] = m.lifeLeft;
    v["iceLeft"] = m.iceLeft;
    v["iceBroken"] = m.iceBroken;
    Json::Value colours(Json::arrayValue);
    for (int left : m.colorLeft) colours.append(left);
    v["colorLeft"] = colours;
    return v;
}

// Runs as SavedGame's keep listener, so it is called by the save code and not by the move loop.
void logMove(const GameScene& board, bool kept)
{
    if (!moveLog) return;
    const GameScene* g = &board;
    Json::Value line(Json::objectValue);
    line["kept"] = kept;
    line["slot"] = g->pickedIndex;
    Json::Value anchor(Json::arrayValue);
    anchor.append(int(g->lastDrop.x));
    anchor.append(int(g->lastDrop.y));
    line["anchor"] = anchor;
    line["board"] = dumpBoard(g);
    line["mission"] = missionOf(g);
    Json::StreamWriterBuilder w;
    // An empty indentation puts the whole object on one line, so the newline added below ends the
    // record.
    w["indentation"] = "";
    const std::string text = Json::writeString(w, line) + "\n";
    std::fwrite(text.data(), 1, text.size(), moveLog);
    std::fflush(moveLog);
}

// What a drop is worth: its score gain first (the rules' own placement on a
// copy of the board), then how snugly it sits (solid neighbours of the cells
// placed, counting the board's edge).
long valueOf(const BoardState& board, const Piece& piece, int a, int b)
{
    BoardState after = board;
    const MoveOutcome move = after.place(piece, a, b);
    // The mask comes from the board before the move, with the placed cells added. Cells that the
    // placement clears therefore still count as neighbours.
    CellMask solid = board.filledMask();
    for (int i = 0; i < move.placedCount; ++i) solid |= CellMask(1) << HexMetrics::slot(move.placed[size_t(i)].a, move.placed[size_t(i)].b);
    const HexMetrics& m = board.metrics();
    int contacts = 0;
    for (int i = 0; i < move.placedCount; ++i)
        for (const auto& d : HexMetrics::DIRECTIONS) {
            // Placed cells that touch each other are counted too, which adds the same amount
            // wherever the piece goes.
            const int x = move.placed[size_t(i)].a + d[0], y = move.placed[size_t(i)].b + d[1];
            // The board test comes first, so a slot is computed only for coordinates on the board.
            if (!m.onBoard(x, y) || ((solid >> HexMetrics::slot(x, y)) & 1)) ++contacts;
        }
    // The factor lets score outrank snugness while contacts stay below 100: a gain of 3 with 5
    // contacts is 305 and beats a gain of 2 with 9 contacts, 209.
    return long(move.scoreGain) * 100 + contacts;
}

// Looks one move ahead only, trying every fitting place of each non-empty tray piece. If nothing
// fits, the default choice with slot -1 is returned.
Choice choose(const GameScene* g)
{
    const BoardState& board = g->state();
    const Tray tray = g->trayPieces();
    Choice best;
    for (int slot = 0; slot < 3; ++slot) {
        const Piece& piece = tray[size_t(slot)];
        if (piece.empty()) continue;
        // The places it fits, from the rules' own fit test, in the order
        // first index then second (so ties go to the same place as ever).
        forEachCell(board.fitAnchors(piece.code), [&](int a, int b) {
            const long value = valueOf(board, piece, a, b);
            // Strictly greater, so between slots too the earlier one wins a tie; the same board
            // and tray give the same move.
            if (value > best.value) best = {slot, a, b, value};
        });
    }
    return best;
}

} // namespace

// An empty path turns logging off. A file that cannot be opened has the same effect, since the
// listener is then cleared as well. Existing files are appended to.
void setAutoplayMoveLog(const std::string& path)
{
    if (moveLog) std::fclose(moveLog);
    moveLog = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // Each kept game is logged just before it goes to the writer.
    SavedGame::setKeepListener(moveLog ? logMove : nullptr);
    // One write per line, so a kill never leaves half a line.
    if (moveLog) std::setvbuf(moveLog, nullptr, _IOFBF, 1 << 16);
}

void autoplayStepFrame(int64_t& frames)
{
    // A fixed clock moves only when told to, and it must move before the host and the director run
    // so that both see the new time. Nothing here waits or draws, so games run as fast as the
    // machine allows.
    if (eng::Clock::isFixed()) eng::Clock::advance(STEP);
    desktopHostFrame();
    eng::Director::get()->stepFrame(STEP);
    ++frames;
}

// Drags a tray piece to board index (a, b) by touch events. The slot must hold a piece and the
// board must be accepting input. A successful drop takes six frames: one for the touch, four for
// the moves and one for the release.
bool autoplayDrop(GameScene* g, int slot, int a, int b, int64_t& frames, std::string& error)
{
    const Choice c{slot, a, b, 0};
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    const Block* piece = g->getTray(c.slot);
    // The drop is aimed by the piece's first cell, so its offset inside the piece has to be taken
    // off the finger's target.
    const eng::Vec2 anchorOffset = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
    const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(c.a), float(c.b)}));
    // The lifted piece floats 200 above the finger.
    const eng::Vec2 from = g->convertToWorldSpace(g->getTrayArea(c.slot)->getPosition());
    // For a target of (100, 500) and an offset of (10, 20), the finger goes to (90, 280) in board
    // coordinates, before conversion to world space.
    const eng::Vec2 to = g->convertToWorldSpace(target - anchorOffset - eng::Vec2(0, 200));

    ev->touchBegan(from);
    stepFrame(frames);
    for (int i = 1; i <= MOVE_STEPS; ++i) {
        ev->touchMoved(from + (to - from) * (float(i) / MOVE_STEPS));
        stepFrame(frames);
    }
    // Asks the board where the lifted piece would land before letting go. On a mismatch the touch
    // is cancelled, so a different move from the chosen one is never played.
    const Block* lifted = g->getDragged();
    const eng::Vec2 anchor = lifted ? g->anchorIndexOf(lifted) : eng::Vec2(-1, -1);
    if (!lifted || int(anchor.x) != c.a || int(anchor.y) != c.b) {
        ev->touchCancelled();
        char buf[160];
        std::snprintf(buf, sizeof buf, "piece of slot %d did not reach (%d, %d)", c.slot, c.a, c.b);
        error = buf;
        return false;
    }
    // An accepted drop shows as exactly one more move after the release frame; anything else is
    // reported as a refusal.
    const int movesBefore = g->getMoveCount();
    ev->touchEnded(to);
    stepFrame(frames);
    if (g->getMoveCount() != movesBefore + 1) {
        error = "a legal drop was refused";
        return false;
    }
    return true;
}

AutoplayMove chooseAutoplayMove(const GameScene* g)
{
    const Choice c = choose(g);
    return {c.slot, c.a, c.b};
}

// Makes the board scene and hands it to the director. The returned board may not be running yet,
// so autoplayUntilResult steps frames until it is.
GameScene* autoplayOpenBoard(std::string& error)
{
    eng::Director* d = eng::Director::get();
    eng::Scene* scene = createBoardScene();
    GameScene* mine = nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GameScene*>(child)) mine = layer;
    if (!mine) {
        error = "the board scene could not be made";
        return nullptr;
    }
    // The first game may find no running scene to replace, so the director is then started with
    // this one.
    if (d->getRunningScene()) d->replaceScene(scene);
    else d->runWithScene(scene);
    return mine;
}

// Each pass either steps the game by a frame or plays one whole move, then looks at the state
// afresh. The order of the checks matters: right board, game over, popups, then turn. A null
// goesBySelf means that all popups are closed with the back key.
bool autoplayUntilResult(GameScene* mine, const std::function<AutoplayMove(const GameScene*)>& pick,
                         bool (*goesBySelf)(const SBPopup*), int64_t& frames, std::string& error)
{
    eng::Director* d = eng::Director::get();
    for (;;) {
        // The limit of 2,000,000 frames at 1/60 s is about 9.3 hours of game time. It is tested
        // against the caller's counter, which must start at 0 for each game to get the full
        // allowance.
        if (frames > STUCK_FRAMES) {
            error = "the game did not end";
            return false;
        }
        GameScene* g = runningGameScene();
        if (g != mine || d->isInTransition()) {
            stepFrame(frames);
            continue;
        }
        // Tested before the popups, so no back key is sent once the game over is showing; frames
        // are just stepped until the result is due.
        if (g->isGameOverShown()) {
            if (g->isResultDue()) break;
            stepFrame(frames);
            continue;
        }
        const auto& popups = SBPopup::openPopups();
        if (!popups.empty()) {
            // A popup over the board (the greeting, the pause) is closed the way a player would.
            if (!goesBySelf || !goesBySelf(popups.back())) {
                eng::EventDispatcher* ev = d->getEventDispatcher();
                ev->keyPressed(eng::KeyCode::Back);
                ev->keyReleased(eng::KeyCode::Back);
            }
            stepFrame(frames);
            continue;
        }
        // Covers moments when the tray cannot be picked from and, in a match, the other side's
        // turn.
        if (!g->isTraySelectable() || !g->isMyTurn()) {
            stepFrame(frames);
            continue;
        }
        const AutoplayMove m = pick(g);
        if (m.slot < 0) {
            error = "no legal drop, yet the game goes on";
            return false;
        }
        if (!autoplayDrop(g, m.slot, m.a, m.b, frames, error)) return false;
        // The kept game on disk before the next move: a kill leaves the last
        // logged move or the one before it there.
        if (moveLog) SavedGame::flush();
    }
    // The sound request logs only grow; nobody reads them between games.
    SoundManager::getInstance()->takePlayedEffects();
    eng::Audio::get()->takeRequests();
    return true;
}

bool autoplayGame(uint32_t seed, AutoplayGame& out, std::string& error)
{
    out = {};
    // The seed is locked before the board is made, so whatever the setup draws at random follows
    // from it too.
    eng::Random::lockSeed(seed);
    GameManager::getInstance()->setGameMode(MODE_ENDLESS);
    GameScene* mine = autoplayOpenBoard(error);   // the endless board as a player gets it
    if (!mine) return false;
    int64_t frames = 0;
    if (!autoplayUntilResult(mine, chooseAutoplayMove, nullptr, frames, error)) return false;
    out.score = mine->getScore();
    out.moves = mine->getMoveCount();
    out.frames = frames;
    return true;
}

int runAutoplay(const AutoplayOptions& o)
{
    eng::Director* d = eng::Director::get();
    d->setAnimationInterval(1.0 / 60);
    d->setDesignSize(eng::DESIGN_SIZE);
    PlayerInfo::getInstance()->load();

    const auto start = std::chrono::steady_clock::now();
    int64_t totalFrames = 0;
    long long totalScore = 0;
    int played = 0;
    // A quit signal is looked at between games only, so a game under way is played out. The count
    // goes up after a finished game, which keeps the mean right when the loop stops early.
    for (int i = 0; i < o.games && !quitSignalled(); ++i, ++played) {
        AutoplayGame game;
        std::string error;
        // Each game gets its own seed: a start of 7 gives 7, 8, 9 and so on, so game 3 can be
        // replayed alone with seed 9.
        if (!autoplayGame(o.seed + uint32_t(i), game, error)) {
            eng::say(stderr, "autoplay: game %d: %s", i + 1, error.c_str());
            d->reset();
            return 1;
        }
        totalFrames += game.frames;
        totalScore += game.score;
        if (!o.quiet)
            eng::say(stdout, "game %d: score %d moves %d frames %lld", i + 1, game.score, game.moves, (long long)game.frames);
    }
    // Taken before the flush, so the final save is not part of the measured time.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Flushing before the summary lets the write count be read after the last save was asked for.
    PlayerInfo::getInstance()->flush();
    eng::say(stdout, "autoplay: %d games, mean score %.1f, %lld frames, %.3f s, %.2f games per second, %llu save writes",
                played, played > 0 ? double(totalScore) / played : 0.0, (long long)totalFrames, seconds,
                seconds > 0 ? played / seconds : 0.0, (unsigned long long)PlayerInfo::getInstance()->getWriteCount());
    std::fflush(stdout);
    d->reset();
    return 0;
}
