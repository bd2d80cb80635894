// What one label change costs: the new text laid out (itemisation, font
// fallback, shaping) and rasterised into its texture.
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// Times a label whose text alternates between two strings, so each iteration sets a text that
// differs from the current one. One helper lays the label out and drains the pool every time, the
// other stops at asking for the size; the gap between them is the cost beyond measuring. The
// benchmarks vary script and wrapping.
void change(benchmark::State& state, const char* a, const char* b, Size box) {
    Label* l = Label::create(a, 32, box);
    // Holds the label through the drains in the loop, until the matching release.
    l->retain();
    l->layout();
    bool flip = false;
    for (auto _ : state) {
        // The label starts with a and flip starts false, so b comes first and even the first
        // iteration is a real change.
        l->setString(flip ? a : b);
        l->layout();
        AutoreleasePool::drain();   // the replaced texture goes, as at a frame's end
        flip = !flip;
    }
    state.counters["px"] = l->getContentSize().width * l->getContentSize().height;
    l->release();
    AutoreleasePool::drain();
}

void measureOnly(benchmark::State& state, const char* a, const char* b) {
    Label* l = Label::create(a, 32);
    l->retain();
    bool flip = false;
    for (auto _ : state) {
        l->setString(flip ? a : b);
        // Reading the size is what asks for the measurement; layout() is left out on purpose.
        benchmark::DoNotOptimize(l->getContentSize());
        flip = !flip;
    }
    l->release();
    AutoreleasePool::drain();
}

void BM_LabelChange_Latin(benchmark::State& s) { change(s, "Score 12345", "Score 12346", {}); }
void BM_LabelChange_Hangul(benchmark::State& s) { change(s, "최고 점수 12345", "최고 점수 12346", {}); }
void BM_LabelChange_Devanagari(benchmark::State& s) { change(s, "सर्वोच्च स्कोर 12345", "सर्वोच्च स्कोर 12346", {}); }
void BM_LabelChange_WrappedParagraph(benchmark::State& s) {
    // The texts differ in one character, the mark after "score", so both wrap alike.
    change(s,
           "Clear lines in any of the three directions to score. Drop every piece of the tray, then a new set comes.",
           "Clear lines in any of the three directions to score! Drop every piece of the tray, then a new set comes.",
           Size(600, 0));
}
void BM_LabelMeasureOnly_Latin(benchmark::State& s) { measureOnly(s, "Score 12345", "Score 12346"); }

} // namespace

BENCHMARK(BM_LabelChange_Latin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChange_Hangul)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChange_Devanagari)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelChange_WrappedParagraph)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelMeasureOnly_Latin)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Must precede the runs, so log output doesn't mix with the results.
    Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
