// Lookups by number are the common path of every object reference, so
// LookupIndex must stay a map lookup on large lists.
#include <benchmark/benchmark.h>

#include "foundation/CObj.h"
#include "foundation/CObjList.h"

namespace {

constexpr int kObjects = 50000;

struct BenchList {
    BenchList()
    {
        // Ids with gaps and out of list order, as after edits and reads.
        for (int i = 0; i < kObjects; ++i) {
            auto* obj = new CRectangObj;
            obj->id = ((i * 7919) % kObjects) * 2 + 1;
            list.Add(obj);
        }
    }
    ~BenchList() { list.DeleteAll(); }
    CObjList list;
};

void BM_LookupIndex(benchmark::State& state)
{
    static BenchList bench;
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.list.LookupIndex(id));
        // An even stride modulo an even range stays on the odd, taken ids.
        id = (id + 2 * 104729) % (2 * kObjects);
    }
}
BENCHMARK(BM_LookupIndex);

void BM_LookupIndexMiss(benchmark::State& state)
{
    static BenchList bench;
    int id = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.list.LookupIndex(id));
        id = id >= 2 * kObjects ? 2 : id + 2;
    }
}
BENCHMARK(BM_LookupIndexMiss);

// The linear scan the map replaces, for comparison.
void BM_FindIndexById(benchmark::State& state)
{
    static BenchList bench;
    int id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.list.FindIndexById(id));
        // An even stride modulo an even range stays on the odd, taken ids.
        id = (id + 2 * 104729) % (2 * kObjects);
    }
}
BENCHMARK(BM_FindIndexById);

} // namespace
