// Every heartbeat moves the position of every car, so one pass over a busy
// layout's cars must stay far below the tick. Goal: 10,000 moves in well
// under half a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"

namespace {

constexpr int kCircuits = 40;
constexpr int kSidesPerCircuit = 24; // each circuit a ring of straight pieces
constexpr int kPositions = 10000;

// Rings of track, each with a passing siding across one of its joints, and
// 10,000 positions spread over them.
struct BenchNetwork {
    BenchNetwork()
    {
        Tracks& t = layout.GetTracks();
        for (int c = 0; c < kCircuits; ++c) {
            const int ox = (c % 8) * 20000, oy = (c / 8) * 20000;
            std::vector<int> ring;
            // A polygon of 600-unit sides, wide enough for plain joints.
            for (int i = 0; i < kSidesPerCircuit; ++i) {
                const double a = 6.283185307 * i / kSidesPerCircuit;
                const CPoint p(ox + static_cast<int>(2300 * std::cos(a)),
                               oy + static_cast<int>(2300 * std::sin(a)));
                ring.push_back(t.GetJxnList().GetAt(t.NewJxn(p.x, p.y, 0))->id);
            }
            for (int i = 0; i < kSidesPerCircuit; ++i)
                AddTrack(ring[i], ring[(i + 1) % kSidesPerCircuit]);
            // The siding leaves ring[0] outward and comes back at ring[2].
            const CPoint a = t.FindJxn(ring[0])->GetPoint(), b = t.FindJxn(ring[2])->GetPoint();
            const int m = t.GetJxnList().GetAt(t.NewJxn((a.x + b.x) / 2 + 700, (a.y + b.y) / 2, 0))->id;
            AddTrack(ring[0], m);
            AddTrack(m, ring[2]);
        }
        t.RebuildAllJxnLinks();
        const int tracks = t.GetTrackList().GetCount();
        for (int i = 0; i < kPositions; ++i) {
            TrkPos p;
            const CObj* track = t.GetTrackList().GetAt((i * 7919) % tracks);
            p.TrkPosOnTrack(&t, track->id, (i * 37) % 500, (i & 1) != 0);
            positions.push_back(p);
        }
    }

    void AddTrack(int from, int to)
    {
        Tracks& t = layout.GetTracks();
        t.FindTrack(t.GetTrackList().GetAt(t.NewTrack(from, to, false))->id)->ResolveLinks();
    }

    Layout layout;
    std::vector<TrkPos> positions;
};

BenchNetwork& Network()
{
    static BenchNetwork network;
    return network;
}

// A tick's step: most cars stay on their piece, some cross a junction.
void BM_MoveAllCars(benchmark::State& state)
{
    BenchNetwork& net = Network();
    const int step = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int moved = 0;
        for (TrkPos& p : net.positions)
            moved += p.Move(step, TRK_CROSS_PLAIN);
        benchmark::DoNotOptimize(moved);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_MoveAllCars)->Arg(20)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
