// The board's rules on their worst cases: the out-of-moves test, one drag
// move with its previews, and the line check.
#include "board_common.h"
#include "fit_positions.h"

#include "board/model/MoveOutcome.h"
#include "engine/Action.h"
#include "engine/Event.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace boardbench;

namespace {

// The fit test on the positions of fit_positions.h, the same boards and
// pieces the bitboard reference (bench_fit_reference) is timed on.
GameScene* loadPosition(const fitpos::Position& p)
{
    GameScene* g = startBoard(p.side);
    const int n = 2 * p.side - 1;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (p.filled[a][b]) fill(g, a, b, 1);
    for (int k = 0; k < 3; ++k) g->getTray(k)->createBlock(p.tray[size_t(k)], false);
    return g;
}

void checkPlayAble(benchmark::State& state, const fitpos::Position& p)
{
    GameScene* g = loadPosition(p);
    if (g->checkPlayAble()) state.SkipWithError("board set-up: a piece fits");
    for (auto _ : state) benchmark::DoNotOptimize(g->checkPlayAble());
    state.SetLabel(p.name);
}

// Side 6, 80 % of the cells free but no straight run of five in any direction
// (a blocked cell every fifth along each line): three straight fives fit nowhere.
void BM_CheckPlayAble_NoFit91(benchmark::State& s) { checkPlayAble(s, fitpos::noFiveFits()); }
BENCHMARK(BM_CheckPlayAble_NoFit91);
void BM_CheckPlayAble_NoFlower91(benchmark::State& s) { checkPlayAble(s, fitpos::noFlowerFits()); }
BENCHMARK(BM_CheckPlayAble_NoFlower91);
void BM_CheckPlayAble_Full91(benchmark::State& s) { checkPlayAble(s, fitpos::fullBoard()); }
BENCHMARK(BM_CheckPlayAble_Full91);
void BM_CheckPlayAble_NoFit61(benchmark::State& s) { checkPlayAble(s, fitpos::noFiveFits61()); }
BENCHMARK(BM_CheckPlayAble_NoFit61);

// The same scan one shape at a time, as the deal uses it.
void BM_IsPickAble_NoFit91(benchmark::State& state)
{
    const fitpos::Position p = fitpos::noFiveFits();
    GameScene* g = loadPosition(p);
    for (auto _ : state) benchmark::DoNotOptimize(g->isPickAble(p.tray[2]));
    state.SetLabel(p.name);
}
BENCHMARK(BM_IsPickAble_NoFit91);

// A finger moving a straight five over a full side-6 board whose only hole is
// where the piece fits: every move resets the effects, tests the fit, places
// the shadows and previews the three lines through each of its five cells.
void BM_DragMoveStep_Full91(benchmark::State& state)
{
    GameScene* g = startBoard(6);
    const int codes[3] = {800, 800, 800};
    g->createDPBlock(codes);
    for (int i = 0; i < 30; ++i) step();
    // The piece's cells land on (3..7, 5) when its anchor sits on (5, 5).
    for (int a = 0; a < 11; ++a)
        for (int b = 0; b < 11; ++b)
            if (!(b == 5 && a >= 3 && a <= 7)) fill(g, a, b, 2);
    eng::EventDispatcher* ev = eng::Director::get()->getEventDispatcher();
    const Block* piece = g->getTray(0);
    const eng::Vec2 target = GameScene::index2pos({0, 0, 0});
    const eng::Vec2 finger = target - piece->cell(0)->getPosition() - eng::Vec2(0, 200);
    ev->touchBegan(g->convertToWorldSpace(piece->home));
    ev->touchMoved(finger);
    if (!g->getDragged() || !g->getDragged()->shadow(0)->isVisible()) state.SkipWithError("the piece does not fit");
    // Two finger positions over the same place, as a hand trembles.
    const eng::Vec2 wobble[2] = {finger + eng::Vec2(3, -2), finger + eng::Vec2(-2, 3)};
    int i = 0;
    for (auto _ : state) ev->touchMoved(wobble[i++ & 1]);
    ev->touchCancelled();
}
BENCHMARK(BM_DragMoveStep_Full91);

// Three complete lines through the centre of side 5 (25 cells). Hp blocks
// with plenty of hits: detection and resolution without any cell leaving.
void BM_CheckBoardLine_ThreeLines_NoClear(benchmark::State& state)
{
    GameScene* g = startBoard(5);
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
            if (a == 4 || b == 4 || a + b == 8) fill(g, a, b, 3, 1 << 30);
    for (auto _ : state) benchmark::DoNotOptimize(g->checkBoardLine());
}
BENCHMARK(BM_CheckBoardLine_ThreeLines_NoClear);

// The same three lines of plain cells, all 25 cleared with their removal
// animation started; the refill between checks is not timed.
void BM_CheckBoardLine_ThreeLines_Clear(benchmark::State& state)
{
    GameScene* g = startBoard(5);
    for (auto _ : state) {
        // Let the last check's removals play out, then refill (not timed).
        eng::Director::get()->stepFrame(0.7f);
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b)
                if (a == 4 || b == 4 || a + b == 8) fill(g, a, b, 3);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(g->checkBoardLine());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_CheckBoardLine_ThreeLines_Clear)->UseManualTime();

// A whole clearing move as the player makes it: a single cell completes the
// three lines through the centre (25 cells), the move settles (score, the
// feedback over the board: floating score, callout, particles, shake) and
// the frame that shows it runs. Refilling is not timed.
void BM_ClearMoveFrame_ThreeLines(benchmark::State& state)
{
    GameScene* g = startBoard(5);
    for (auto _ : state) {
        eng::Director::get()->stepFrame(1.2f);   // the last clear has played out
        for (int a = 0; a < 9; ++a)
            for (int b = 0; b < 9; ++b)
                if ((a == 4 || b == 4 || a + b == 8) && !(a == 4 && b == 4)) fill(g, a, b, 3);
        g->getTray(0)->createBlock(0, false);
        const auto t0 = std::chrono::steady_clock::now();
        const MoveOutcome move = g->setDropBlock(g->getTray(0), {4, 4});
        g->settleMove(move);
        eng::Director::get()->stepFrame(1.0f / 60);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(move.scoreGain);
    }
}
BENCHMARK(BM_ClearMoveFrame_ThreeLines)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
