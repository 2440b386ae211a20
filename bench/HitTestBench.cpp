// The mouse tools hit-test on every mouse move, so one look-up on a large
// layout must cost far less than a frame. The list search goes through the
// spatial indexes; the plain scan is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 100;
constexpr int kSpacing = 600;

// 20,000 objects: a grid of 10,000 junctions, 9,900 straight pieces joining
// them along the rows and 100 stations, one at the end of each row.
struct BenchNetwork {
    BenchNetwork()
    {
        Tracks& t = layout.GetTracks();
        for (int r = 0; r < kRows; ++r) {
            int prev = 0;
            for (int c = 0; c < kColumns; ++c) {
                const int j = t.GetJxnList().GetAt(t.NewJxn(c * kSpacing, r * kSpacing, 0))->id;
                if (prev)
                    t.FindTrack(t.GetTrackList().GetAt(t.NewTrack(prev, j, false))->id)->ResolveLinks();
                prev = j;
            }
            const int x = kColumns * kSpacing, y = r * kSpacing;
            t.NewStation(CRect(x, y - 100, x + 400, y + 100), "Stop");
        }
        t.RebuildAllJxnLinks();
        // Probes: on junctions, on pieces, beside them and in the empty space
        // between rows, spread over the grid.
        for (int i = 0; i < 1024; ++i) {
            const int x = (i * 7919) % (kColumns * kSpacing);
            const int y = ((i * 104729) % kRows) * kSpacing + (i % 4) * 150;
            probes.emplace_back(x - x % 4, y);
        }
    }
    Layout layout;
    std::vector<CPoint> probes;
};

BenchNetwork& Network()
{
    static BenchNetwork network;
    return network;
}

void Run(benchmark::State& state, bool lists)
{
    BenchNetwork& n = Network();
    Tracks& t = n.layout.GetTracks();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        HitRequest req;
        req.pt = n.probes[i++ % n.probes.size()];
        req.kindMask = 0x3BF;
        req.tolerance = 8;
        const bool hit = lists ? t.HitTestLists(req) : t.HitTest(req);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(req.number);
    }
    state.counters["hit%"] = benchmark::Counter(100.0 * hits / std::max<int64_t>(1, state.iterations()));
}

void BM_HitTestLists(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_HitTestLists);

void BM_HitTestScan(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_HitTestScan);

} // namespace
