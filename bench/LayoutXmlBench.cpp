// Reading and writing a whole layout of 5,000 track pieces; the ratios are to
// expat parsing the same text with no handlers at all ("x_expat_parse",
// median against median in the same run). Reading layouts of 1,000 to 50,000
// pieces (goal: the time per piece at 50,000 at most 10 % over that at
// 1,000). And freeing layouts of growing size.
#include <benchmark/benchmark.h>

#include <map>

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

// Text of a layout of so many pieces, made once per size.
const CString& DocumentOf(int pieces)
{
    static std::map<int, CString> docs;
    auto it = docs.find(pieces);
    if (it == docs.end()) {
        Layout layout;
        BuildLayout(layout, pieces);
        it = docs.emplace(pieces, WriteLayoutText(layout, kPath)).first;
    }
    return it->second;
}

// Reading must stay linear: the median time per piece ("per_piece_us"), its
// ratio to expat's ("x_expat_parse"), and from the second size on its ratio
// to the per-piece time of the smallest ("x_per_piece_1k").
void BM_LayoutReadPieces(benchmark::State& state)
{
    static double firstPerPiece = 0;
    const int pieces = static_cast<int>(state.range(0));
    const CString& doc = DocumentOf(pieces);
    std::vector<double> opSecs;
    std::vector<double> expatSecs;
    for (auto _ : state) {
        expatSecs.push_back(ExpatParseSeconds(doc));
        auto* layout = new Layout;
        const auto t0 = BenchClock::now();
        ReadLayoutText(*layout, doc, kPath);
        const double secs = SecondsSince(t0);
        benchmark::DoNotOptimize(layout);
        delete layout;
        opSecs.push_back(secs);
        state.SetIterationTime(secs);
    }
    const double op = MedianOf(opSecs);
    const double expat = MedianOf(expatSecs);
    const double perPiece = op / pieces * 1e6;
    state.counters["per_piece_us"] = perPiece;
    state.counters["expat_per_piece_us"] = expat / pieces * 1e6;
    if (expat > 0)
        state.counters["x_expat_parse"] = op / expat;
    if (pieces == 1000)
        firstPerPiece = perPiece;
    else if (firstPerPiece > 0)
        state.counters["x_per_piece_1k"] = perPiece / firstPerPiece;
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
// Enough reads at every size for a steady median, smallest first.
BENCHMARK(BM_LayoutReadPieces)->Arg(1000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutReadPieces)->Arg(5000)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutReadPieces)->Arg(20000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutReadPieces)->Arg(50000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWrite)->Apply(ArgsWarmAndCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutFree)
    ->RangeMultiplier(2)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
