// The layout check runs after every open and redo when the automatic check
// is on, so it must stay fast on large layouts: the pairwise tests (pieces
// on the same junctions, junctions close together) go through indexes.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchNetwork.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixer.h"
#include "track/Tracks.h"

namespace {

// Rows of straight pieces joined end to end, every tenth junction with a
// short spur; `pieces` pieces in all.
std::unique_ptr<Layout> MakeNetwork(int pieces)
{
    // Keep the benchmark away from the user's own settings.
    UseBenchHome();

    auto layout = std::make_unique<Layout>();
    Tracks& t = layout->GetTracks();
    constexpr int kPerRow = 50;
    int made = 0;
    for (int row = 0; made < pieces; ++row) {
        const int y = row * 2000;
        int prev = t.GetJxnList().GetAt(t.NewJxn(0, y, 0))->id;
        for (int k = 1; k <= kPerRow && made < pieces; ++k) {
            const int next = t.GetJxnList().GetAt(t.NewJxn(k * 1000, y, 0))->id;
            t.NewTrack(prev, next, false);
            ++made;
            if (k % 10 == 5 && made < pieces) {
                const int end = t.GetJxnList().GetAt(t.NewJxn(k * 1000 + 300, y + 700, 0))->id;
                t.NewTrack(next, end, false);
                ++made;
            }
            prev = next;
        }
    }
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();
    return layout;
}

void BM_CheckLayout(benchmark::State& state)
{
    const std::unique_ptr<Layout> layout = MakeNetwork(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TrackFixer fixer(layout.get());
        CString report;
        const bool clean = fixer.CheckLayout(&report);
        benchmark::DoNotOptimize(clean);
        if (!clean)
            state.SkipWithError("the generated network should be clean");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckLayout)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
