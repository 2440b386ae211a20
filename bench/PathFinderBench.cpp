// The Route Finder's search over a yard throat: ten parallel ladder tracks
// joined by crossovers, searched from the lead on the first track to the
// far end of the last, with the default limits and with every limit off.
// The search hands control to the message loop through its progress
// callback, so the longest gap between two calls is what the user waits
// for the Stop button at worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchNetwork.h"
#include "track/PathFinder.h"

namespace {

constexpr int kLadders = 10;
constexpr int kColumns = 6;
constexpr int kColumnSpacing = 1000;
constexpr int kLadderSpacing = 300;

struct YardThroat {
    Layout layout;
    int from = 0;
    int to = 0;

    YardThroat()
    {
        Tracks& t = layout.GetTracks();
        auto jxn = [&t](int x, int y) { return t.GetJxnList().GetAt(t.NewJxn(x, y, 0))->id; };
        int grid[kLadders][kColumns + 1];
        for (int k = 0; k < kLadders; ++k)
            for (int i = 0; i <= kColumns; ++i)
                grid[k][i] = jxn(1000 + i * kColumnSpacing, 1000 + k * kLadderSpacing);
        for (int k = 0; k < kLadders; ++k)
            for (int i = 0; i < kColumns; ++i)
                t.NewTrack(grid[k][i], grid[k][i + 1], false);
        // Crossovers down to the next ladder, staggered so that every
        // junction is a switch of at most three links.
        for (int k = 0; k + 1 < kLadders; ++k)
            for (int i = k % 2; i < kColumns; i += 2)
                t.NewTrack(grid[k][i], grid[k + 1][i + 1], false);
        from = jxn(0, 1000);
        t.NewTrack(from, grid[0][0], false);
        to = grid[kLadders - 1][kColumns];
        t.ResolveAllLinks();
        t.RebuildAllJxnLinks();
    }
};

YardThroat& Throat()
{
    static YardThroat* throat = [] {
        UseBenchHome();
        return new YardThroat;
    }();
    return *throat;
}

void RunSearch(benchmark::State& state, const char* filters)
{
    YardThroat& y = Throat();
    PathFinder& finder = y.layout.GetPathFinder();
    finder.filters.Parse(filters);
    using Clock = std::chrono::steady_clock;
    double longestGapMs = 0;
    size_t routes = 0;
    for (auto _ : state) {
        finder.ClearRoutes();
        Clock::time_point last = Clock::now();
        finder.progress = [&] {
            const Clock::time_point now = Clock::now();
            longestGapMs =
                std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        finder.FindRoutes(y.from, y.to);
        routes = finder.routes.size();
        benchmark::DoNotOptimize(routes);
    }
    finder.progress = nullptr;
    state.counters["routes"] = static_cast<double>(routes);
    state.counters["routes_per_s"] =
        benchmark::Counter(static_cast<double>(routes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["longest_gap_ms"] = longestGapMs;
}

void BM_PathFinderDefaultFilters(benchmark::State& state)
{
    RunSearch(state, RouteFilters::kDefaultText);
}

void BM_PathFinderFiltersOff(benchmark::State& state)
{
    RunSearch(state, "0,20,0,4,0,80,0,1.5,0,0");
}

} // namespace

BENCHMARK(BM_PathFinderDefaultFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathFinderFiltersOff)->Unit(benchmark::kMillisecond);
