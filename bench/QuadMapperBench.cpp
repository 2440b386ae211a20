// The spatial index answers the look-up of every mouse move, so it must
// beat testing every object of a large list by far. Each iteration times a
// batch of probes through the index and the same probes by a plain scan of
// the list; the counter "x_linear_scan" is the index's median over the
// scan's median.
#include <benchmark/benchmark.h>

#include <vector>

#include "ExpatRatio.h"
#include "foundation/CObj.h"
#include "foundation/CObjList.h"
#include "scenery/GeomUtil.h"
#include "scenery/QuadMapper.h"

namespace {

constexpr int kObjects = 20000;
constexpr int kColumns = 200;
constexpr int kSpacing = 300;
constexpr int kProbes = 256;

struct Box : CRectangObj {
    explicit Box(const CRect& r) { rect = r; }
};

// 20,000 boxes of 40 to 240 units on a 200 x 100 grid, every tenth one a
// long rail spanning several cells.
struct BenchList {
    BenchList()
    {
        for (int i = 0; i < kObjects; ++i) {
            const int x = (i % kColumns) * kSpacing, y = (i / kColumns) * kSpacing;
            const int w = i % 10 == 0 ? 3000 : 40 + (i * 37) % 200;
            list.Add(new Box(CRect(x, y, x + w, y + 40 + (i * 53) % 200)));
        }
        for (int i = 0; i < kProbes; ++i)
            probes.emplace_back((i * 7919) % (kColumns * kSpacing),
                                (i * 104729) % (100 * kSpacing));
        list.GetQuadMapper().Rebuild();
    }
    ~BenchList() { list.DeleteAll(); }
    CObjList list;
    std::vector<CPoint> probes;
};

BenchList& List()
{
    static BenchList b;
    return b;
}

size_t ScanNear(const CObjList& list, const CPoint& pt, std::vector<CObj*>& out)
{
    const CRect probe = RectAroundPoint(pt, QuadMapper::kProbeHalf);
    for (CObj* obj : list.Items()) {
        CRect b;
        obj->GetBounds(b);
        if (RectsOverlap(b, probe))
            out.push_back(obj);
    }
    return out.size();
}

void BM_QuadMapperFindNear(benchmark::State& state)
{
    BenchList& b = List();
    QuadMapper& quad = b.list.GetQuadMapper();
    std::vector<double> indexSecs, scanSecs;
    std::vector<CObj*> found;
    size_t hits = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        for (const CPoint& p : b.probes) {
            found.clear();
            quad.FindNear(p, found);
            hits += found.size();
        }
        const double index = SecondsSince(t0);
        t0 = BenchClock::now();
        for (const CPoint& p : b.probes) {
            found.clear();
            ScanNear(b.list, p, found);
        }
        scanSecs.push_back(SecondsSince(t0));
        indexSecs.push_back(index);
        state.SetIterationTime(index);
        benchmark::DoNotOptimize(hits);
    }
    const double scan = MedianOf(scanSecs);
    if (scan > 0)
        state.counters["x_linear_scan"] = MedianOf(indexSecs) / scan;
    state.counters["probes"] = kProbes;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kProbes);
}
BENCHMARK(BM_QuadMapperFindNear)->UseManualTime();

// The plain scan that the ratio refers to, on its own.
void BM_LinearScanNear(benchmark::State& state)
{
    BenchList& b = List();
    std::vector<CObj*> found;
    for (auto _ : state) {
        for (const CPoint& p : b.probes) {
            found.clear();
            benchmark::DoNotOptimize(ScanNear(b.list, p, found));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kProbes);
}
BENCHMARK(BM_LinearScanNear);

} // namespace
