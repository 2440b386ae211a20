// Reading and writing a whole layout of 5,000 track pieces, each measured
// against expat parsing the same text with no handlers at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <expat.h>

#include "ExpatRatio.h"
#include "foundation/QXElement.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"

namespace {

using Clock = BenchClock;
constexpr int kPieces = 5000;
const char* const kPath = "/bench/Generated.kzm";

// A long zig-zag line of straights with a label on every tenth piece.
void BuildLayout(Layout& layout)
{
    Tracks& t = layout.GetTracks();
    int prev = t.GetJxnList().GetAt(t.NewJxn(0, 0, 0))->id;
    for (int i = 0; i < kPieces; ++i) {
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

double RawExpatSeconds()
{
    static const double secs = RawExpatSecondsOf(Document());
    return secs;
}

void SetRatio(benchmark::State& state, double totalSecs)
{
    SetExpatRatio(state, totalSecs, RawExpatSeconds(), Document());
}

void BM_ExpatRawParse(benchmark::State& state)
{
    RunExpatRawParse(state, Document());
}

// Text to a finished model: parse, read, repairs.
void BM_LayoutRead(benchmark::State& state)
{
    const CString& doc = Document();
    RawExpatSeconds();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* layout = new Layout;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        ReadLayoutText(*layout, doc, kPath);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(layout);
        state.PauseTiming();
        delete layout;
        state.ResumeTiming();
    }
    SetRatio(state, total);
}

// Model to text.
void BM_LayoutWrite(benchmark::State& state)
{
    Layout layout;
    ReadLayoutText(layout, Document(), kPath);
    RawExpatSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CString text = WriteLayoutText(layout, kPath);
        benchmark::DoNotOptimize(text);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    SetRatio(state, total);
}

} // namespace

BENCHMARK(BM_ExpatRawParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWrite)->Unit(benchmark::kMillisecond);
