// Reading and writing a whole layout of 5,000 track pieces; the ratios are to
// expat parsing the same text with no handlers at all ("x_expat_parse",
// median against median in the same run). And freeing layouts of growing size.
#include <benchmark/benchmark.h>

#include "ExpatRatio.h"
#include "foundation/QXElement.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"

namespace {

constexpr int kPieces = 5000;
const char* const kPath = "/bench/Generated.kzm";

// A long zig-zag line of straights with a label on every tenth piece.
void BuildLayout(Layout& layout, int pieces = kPieces)
{
    Tracks& t = layout.GetTracks();
    int prev = t.GetJxnList().GetAt(t.NewJxn(0, 0, 0))->id;
    for (int i = 0; i < pieces; ++i) {
        const int x = (i + 1) * 300;
        const int y = (i % 2) * 120;
        const int next = t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id;
        RRObj* track = t.GetTrackList().GetObjAt(t.NewTrack(prev, next, false));
        if (track && i % 10 == 0) {
            CString label;
            label.Format("Spur %d", i / 10);
            track->SetTag(label);
        }
        prev = next;
    }
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
}

const CString& Document()
{
    static const CString doc = [] {
        Layout layout;
        BuildLayout(layout);
        return WriteLayoutText(layout, kPath);
    }();
    return doc;
}

void BM_ExpatRawParse(benchmark::State& state)
{
    RunExpatRawParse(state, Document());
}

// Text to a finished model: parse, read, repairs.
void BM_LayoutRead(benchmark::State& state)
{
    const CString& doc = Document();
    RunAgainstExpat(state, doc, [&] {
        auto* layout = new Layout;
        const auto t0 = BenchClock::now();
        ReadLayoutText(*layout, doc, kPath);
        const double secs = SecondsSince(t0);
        benchmark::DoNotOptimize(layout);
        delete layout;
        return secs;
    });
}

// Model to text.
void BM_LayoutWrite(benchmark::State& state)
{
    Layout layout;
    ReadLayoutText(layout, Document(), kPath);
    RunAgainstExpat(state, Document(), [&] {
        const auto t0 = BenchClock::now();
        {
            CString text = WriteLayoutText(layout, kPath);
            benchmark::DoNotOptimize(text);
        }
        return SecondsSince(t0);
    });
}

// Freeing a layout must stay linear in its size (the time per piece flat).
void BM_LayoutFree(benchmark::State& state)
{
    const int pieces = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto* layout = new Layout;
        BuildLayout(*layout, pieces);
        state.ResumeTiming();
        delete layout;
    }
    state.SetComplexityN(pieces);
    // Seconds per piece: flat as the layout grows when freeing is linear.
    state.counters["per_piece"] = benchmark::Counter(
        pieces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExpatRawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutRead)->Apply(ArgsWarmAndCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWrite)->Apply(ArgsWarmAndCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutFree)
    ->RangeMultiplier(2)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
