// The switchlist generation run K7 over 1,000 cars, 100 industries and 10
// classification yards (goal 20 ms median): each iteration makes the next
// switchlist of the prepared layout, as the next-switchlist command does.
#include <benchmark/benchmark.h>

#include "BenchOpsLayout.h"

namespace {

void BM_GenerateSwitchlistThousandCars(benchmark::State& state)
{
    Layout& layout = BenchOpsLayout();
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    SeedRand15(45);
    engine.RunAgent();
    for (auto _ : state)
        engine.GenerateSwitchlist();
    if (engine.cAll.size() != 1000 || engine.nSwitchlistNo < 1)
        state.SkipWithError("unexpected layout");
}

} // namespace

BENCHMARK(BM_GenerateSwitchlistThousandCars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
