/*
 * Plays endless games on the real board with synthetic touches and reports scores and speed.
 * runAutoplay gives each game its own seed and a fresh board; autoplayUntilResult then steps
 * frames until the board accepts input, asks a picker for a move and has autoplayDrop perform the
 * drag. The built-in picker copies the board into a View and rates the fitting anchors of the
 * enabled tray pieces. One frame counter is passed by reference through the whole game, and both
 * the stuck limit and the report use it.
 */
#include "platform/desktop/autoplay/Autoplay.h"

#include "app/Scenes.h"
#include "app/session/GameManager.h"
#include "board/BoardDump.h"
#include "board/GameScene.h"
#include "board/LineWalk.h"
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
#include "ui/SBPopup.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr float STEP = 1.0f / 60.0f;
constexpr int MOVE_STEPS = 4;
// A game that runs this long is stuck, not playing.
constexpr int64_t STUCK_FRAMES = 2'000'000;

// value starts at -1, below anything valueOf can return, so the first fitting anchor replaces it
// and slot stays -1 only when nothing fits.
struct Choice {
    int slot = -1;
    int a = 0, b = 0;
    long value = -1;
};

void stepFrame(int64_t& frames)
{
    autoplayStepFrame(frames);
}

// The board as the player sees it: which cells exist and which are filled.
struct View {
    int size = 0;
    bool exists[GameScene::MAX_BOARD_SIZE][GameScene::MAX_BOARD_SIZE] = {};
    bool filled[GameScene::MAX_BOARD_SIZE][GameScene::MAX_BOARD_SIZE] = {};

    // The range tests come first so that the arrays are not read outside the board. Cells off the
    // board or missing from it count as solid, like walls a piece can sit against.
    bool solid(int a, int b) const { return a < 0 || b < 0 || a >= size || b >= size || !exists[a][b] || filled[a][b]; }
};

View look(const GameScene* g)
{
    View v;
    v.size = GameScene::BOARD_SIZE;
    for (int a = 0; a < v.size; ++a)
        for (int b = 0; b < v.size; ++b)
            if (const Cell* c = g->cellAt(a, b)) {
                v.exists[a][b] = true;
                v.filled[a][b] = c->hits > 0;
            }
    return v;
}

// What a drop is worth: its score gain first, then how snugly it sits.
long valueOf(View v, const Block* piece, int a, int b)
{
    int placed = 0, contacts = 0;
    for (const Cell* c : piece->cells) {
        if (!c) continue;
        // v is a copy, so placing the piece here leaves the caller's board untouched for the next
        // candidate. The indices are not checked: the anchor must be one where the piece fits.
        v.filled[a + int(c->index.x)][b + int(c->index.y)] = true;
        ++placed;
    }
    // The piece is already in the grid, so its own cells count as each other's contacts. That
    // share is equal for each placement of one piece and only matters when different pieces are
    // compared.
    for (const Cell* c : piece->cells) {
        if (!c) continue;
        const eng::Vec3 cube = GameScene::arrayIndex2cube({float(a + int(c->index.x)), float(b + int(c->index.y))});
        for (int d = 0; d < 6; ++d) {
            const eng::Vec2 n = GameScene::cube2arrayIndex(GameScene::cube_neighbor(cube, d));
            if (v.solid(int(n.x), int(n.y))) ++contacts;
        }
    }
    int lines = 0, cleared = 0;
    bool hit[GameScene::MAX_BOARD_SIZE][GameScene::MAX_BOARD_SIZE] = {};
    for (int kind = 0; kind < 3; ++kind) {
        for (int j = 0; j < v.size; ++j) {
            // The third direction numbers its lines from BOARD_LINE - 1 instead of 0, so k ends at
            // size + BOARD_LINE - 2.
            const int k = kind == 2 ? j + GameScene::BOARD_LINE - 1 : j;
            bool complete = true;
            forLine(kind, k, v.size, [&](int x, int y) { if (v.exists[x][y] && !v.filled[x][y]) complete = false; });
            if (!complete) continue;
            ++lines;
            forLine(kind, k, v.size, [&](int x, int y) {
                // A cell where two complete lines cross is counted once; hit remembers it.
                if (v.exists[x][y] && !hit[x][y]) { hit[x][y] = true; ++cleared; }
            });
        }
    }
    // Two or more lines multiply the cleared cells by lines + 1. Four placed cells completing
    // lines of 5 and 6 that share a cell clear 10, so the gain is 4 + 10 * 3 = 34; one line of 5
    // gives 4 + 5 = 9. The factor 100 lets contacts decide mainly between equal gains.
    const int gain = placed + cleared * (lines >= 2 ? lines + 1 : 1);
    return long(gain) * 100 + contacts;
}

Choice choose(const GameScene* g)
{
    const View v = look(g);
    Choice best;
    for (int slot = 0; slot < 3; ++slot) {
        const Block* piece = g->getTray(slot);
        if (!piece || !piece->isEnabledBlock()) continue;
        // The places it fits, from the board's own fit test, in the order
        // first index then second (so ties go to the same place as ever).
        const FreeCells::Bits fits = g->fitAnchors(piece);
        for (int w = 0; w < 4; ++w) {
            // bits & (bits - 1) drops the lowest set bit, so each fitting anchor is visited once,
            // in rising order.
            for (uint64_t bits = fits.w[w]; bits; bits &= bits - 1) {
                const int bit = w * 64 + __builtin_ctzll(bits);
                // The bit number is a position in a padded grid of STRIDE columns. Word 1 with
                // lowest bit 3 is bit 67: the first index is 67 / STRIDE and the second 67 %
                // STRIDE, each less PAD.
                const int a = bit / FreeCells::STRIDE - FreeCells::PAD, b = bit % FreeCells::STRIDE - FreeCells::PAD;
                const long value = valueOf(v, piece, a, b);
                // Strictly greater, so the earliest of several equal drops is kept.
                if (value > best.value) best = {slot, a, b, value};
            }
        }
    }
    return best;
}

} // namespace

void autoplayStepFrame(int64_t& frames)
{
    // A fixed clock must move before the frame runs, so that code reading it during the frame sees
    // the new time. The director gets the same STEP either way.
    if (eng::Clock::isFixed()) eng::Clock::advance(STEP);
    desktopHostFrame();
    eng::Director::get()->stepFrame(STEP);
    ++frames;
}

bool autoplayDrop(GameScene* g, int slot, int a, int b, int64_t& frames, std::string& error)
{
    const Choice c{slot, a, b, 0};
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    const Block* piece = g->getTray(c.slot);
    const eng::Vec2 anchorOffset = piece->cell(0) ? piece->cell(0)->getPosition() : eng::Vec2();
    const eng::Vec2 target = GameScene::index2pos(GameScene::arrayIndex2cube({float(c.a), float(c.b)}));
    // The lifted piece floats 200 above the finger.
    const eng::Vec2 from = g->convertToWorldSpace(g->getTrayArea(c.slot)->getPosition());
    // Works back from the cell to the finger: the offset of cell 0 within the piece and the 200 of
    // lift are both taken off. With no offset, a target at y 500 needs the finger at y 300.
    const eng::Vec2 to = g->convertToWorldSpace(target - anchorOffset - eng::Vec2(0, 200));

    ev->touchBegan(from);
    stepFrame(frames);
    for (int i = 1; i <= MOVE_STEPS; ++i) {
        // The fractions are 1/4, 2/4, 3/4 and 1, so the last move lies exactly on the release
        // point.
        ev->touchMoved(from + (to - from) * (float(i) / MOVE_STEPS));
        stepFrame(frames);
    }
    const Block* lifted = g->getDragged();
    // Checked while the finger is still down: a piece hovering over another cell can be cancelled
    // here, whereas a release might place it there.
    const eng::Vec2 anchor = lifted ? g->anchorIndexOf(lifted) : eng::Vec2(-1, -1);
    if (!lifted || int(anchor.x) != c.a || int(anchor.y) != c.b) {
        ev->touchCancelled();
        char buf[160];
        std::snprintf(buf, sizeof buf, "piece of slot %d did not reach (%d, %d)", c.slot, c.a, c.b);
        error = buf;
        return false;
    }
    // The board gives no direct answer to a drop, so acceptance is read from the move count, which
    // must have risen by exactly one a frame after the release.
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
    // runWithScene is for a director that has no scene yet. After a replacement the new board may
    // not be running at once, which is why autoplayUntilResult waits for it.
    if (d->getRunningScene()) d->replaceScene(scene);
    else d->runWithScene(scene);
    return mine;
}

bool autoplayUntilResult(GameScene* mine, const std::function<AutoplayMove(const GameScene*)>& pick,
                         bool (*goesBySelf)(const SBPopup*), int64_t& frames, std::string& error)
{
    eng::Director* d = eng::Director::get();
    for (;;) {
        // The limit applies to the caller's counter, so a counter carried over from an earlier
        // game would use up part of it.
        if (frames > STUCK_FRAMES) {
            error = "the game did not end";
            return false;
        }
        GameScene* g = runningGameScene();
        if (g != mine || d->isInTransition()) {
            stepFrame(frames);
            continue;
        }
        if (g->isGameOverShown()) {
            // Game over appears before the result is due, so frames go on until then and the score
            // is read from a finished game.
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
    }
    // The sound request logs only grow; nobody reads them between games.
    SoundManager::getInstance()->takePlayedEffects();
    eng::Audio::get()->takeRequests();
    return true;
}

bool autoplayGame(uint32_t seed, AutoplayGame& out, std::string& error)
{
    out = {};
    // Locked before the board is built, so that random draws made during its construction already
    // follow this seed.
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
    // played rises only after a finished game, so a run ended by a signal still averages
    // correctly. Seed 7 with three games uses 7, 8 and 9.
    for (int i = 0; i < o.games && !quitSignalled(); ++i, ++played) {
        AutoplayGame game;
        std::string error;
        if (!autoplayGame(o.seed + uint32_t(i), game, error)) {
            std::fprintf(stderr, "autoplay: game %d: %s\n", i + 1, error.c_str());
            d->reset();
            return 1;
        }
        totalFrames += game.frames;
        totalScore += game.score;
        if (!o.quiet)
            std::printf("game %d: score %d moves %d frames %lld\n", i + 1, game.score, game.moves, (long long)game.frames);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Flushed before the summary so that its write is in the printed count; the elapsed time was
    // taken earlier and excludes it.
    PlayerInfo::getInstance()->flush();
    std::printf("autoplay: %d games, mean score %.1f, %lld frames, %.3f s, %.2f games per second, %llu save writes\n",
                played, played > 0 ? double(totalScore) / played : 0.0, (long long)totalFrames, seconds,
                seconds > 0 ? played / seconds : 0.0, (unsigned long long)PlayerInfo::getInstance()->getWriteCount());
    std::fflush(stdout);
    d->reset();
    return 0;
}
