// The bound the game's fit test is measured against: a bitboard that knows
// nothing of scenes. The free cells are bits of a 256-bit board (16 rows of
// 16 bits, two padding rows and columns around the 11 x 11 table so no shape
// offset wraps); a shape fits somewhere when, for some anchor, the board
// shifted by every one of its offsets still has that anchor's bit. All
// anchors are tested at once, one shift and one AND per cell of the shape.
//
// Run: build/bench/bench_fit_reference; compare with bench_board_rules'
// BM_CheckPlayAble and BM_IsPickAble on the same positions (fit_positions.h).
#include "fit_positions.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int STRIDE = 16, PAD = 2;

struct Bits {
    uint64_t w[4] = {};
    void set(int bit) { w[bit >> 6] |= uint64_t(1) << (bit & 63); }
    bool any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
};

int bitOf(int a, int b) { return (a + PAD) * STRIDE + b + PAD; }

// Bit p of the result is bit p + n of `x` (n may be negative); zeros come in.
Bits shiftDown(const Bits& x, int n)
{
    Bits r;
    if (n >= 0) {
        const int words = n >> 6, bits = n & 63;
        for (int i = 0; i < 4; ++i) {
            const int s = i + words;
            if (s >= 4) break;
            uint64_t v = x.w[s] >> bits;
            if (bits && s + 1 < 4) v |= x.w[s + 1] << (64 - bits);
            r.w[i] = v;
        }
    } else {
        const int m = -n, words = m >> 6, bits = m & 63;
        for (int i = 3; i >= 0; --i) {
            const int s = i - words;
            if (s < 0) break;
            uint64_t v = x.w[s] << bits;
            if (bits && s - 1 >= 0) v |= x.w[s - 1] >> (64 - bits);
            r.w[i] = v;
        }
    }
    return r;
}

struct Shape {
    int count;
    int offset[7];   // dx * STRIDE + dy
};

// The catalogue's offsets (axial dx, dy per cell), as the game's Block has them.
Shape shapeOf(int code)
{
    struct Raw { int code, n; int dx[7], dy[7]; };
    static const Raw raw[] = {
        {0, 1, {0}, {0}},
        {100, 7, {0, -1, -1, 0, 1, 1, 0}, {0, 1, 0, -1, -1, 0, 1}},
        {800, 5, {0, -2, -1, 1, 2}, {0, 0, 0, 0, 0}},
        {801, 5, {0, -2, -1, 1, 2}, {0, 2, 1, -1, -2}},
        {802, 5, {0, 0, 0, 0, 0}, {0, 2, 1, -1, -2}},
    };
    for (const Raw& r : raw)
        if (r.code == code) {
            Shape s{r.n, {}};
            for (int i = 0; i < r.n; ++i) s.offset[i] = r.dx[i] * STRIDE + r.dy[i];
            return s;
        }
    return Shape{1, {0}};
}

struct Board {
    Bits free, anchors;
};

Board boardOf(const fitpos::Position& p)
{
    Board b;
    const int n = 2 * p.side - 1;
    for (int a = 0; a < n; ++a)
        for (int c = 0; c < n; ++c) {
            if (!fitpos::onBoard(p.side, a, c)) continue;
            b.anchors.set(bitOf(a, c));
            if (!p.filled[a][c]) b.free.set(bitOf(a, c));
        }
    return b;
}

bool fits(const Board& b, const Shape& s)
{
    Bits m = b.anchors;
    for (int i = 0; i < s.count; ++i) {
        const Bits f = shiftDown(b.free, s.offset[i]);
        bool left = false;
        for (int k = 0; k < 4; ++k) left |= (m.w[k] &= f.w[k]) != 0;
        if (!left) return false;
    }
    return m.any();
}

void run(benchmark::State& state, const fitpos::Position& p, bool wholeTray)
{
    const Board b = boardOf(p);
    const Shape shapes[3] = {shapeOf(p.tray[0]), shapeOf(p.tray[1]), shapeOf(p.tray[2])};
    bool any = false;
    for (const Shape& s : shapes) any |= fits(b, s);
    if (any) state.SkipWithError("a piece fits: the position is not a worst case");
    for (auto _ : state) {
        const Board* bp = &b;
        benchmark::DoNotOptimize(bp);
        bool r = false;
        if (wholeTray) {
            for (const Shape& s : shapes)
                if ((r = fits(*bp, s))) break;
        } else {
            r = fits(*bp, shapes[2]);
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(p.name);
}

// Named like the game's benchmarks they bound.
void BM_Ref_CheckPlayAble_NoFit91(benchmark::State& s) { run(s, fitpos::noFiveFits(), true); }
void BM_Ref_IsPickAble_NoFit91(benchmark::State& s) { run(s, fitpos::noFiveFits(), false); }
void BM_Ref_CheckPlayAble_NoFlower91(benchmark::State& s) { run(s, fitpos::noFlowerFits(), true); }
void BM_Ref_CheckPlayAble_Full91(benchmark::State& s) { run(s, fitpos::fullBoard(), true); }
void BM_Ref_CheckPlayAble_NoFit61(benchmark::State& s) { run(s, fitpos::noFiveFits61(), true); }

} // namespace

BENCHMARK(BM_Ref_CheckPlayAble_NoFit91);
BENCHMARK(BM_Ref_IsPickAble_NoFit91);
BENCHMARK(BM_Ref_CheckPlayAble_NoFlower91);
BENCHMARK(BM_Ref_CheckPlayAble_Full91);
BENCHMARK(BM_Ref_CheckPlayAble_NoFit61);

BENCHMARK_MAIN();
