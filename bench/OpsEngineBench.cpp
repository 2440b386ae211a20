// The switchlist engine: RESET (the whole set initialisation: track sets,
// car sets, the active train, free spaces and the runs of every location)
// of 1,000 cars over 100 industries and 10 yards (goal 10 ms median), and
// the preparation run AGENT over the same layout.
#include <benchmark/benchmark.h>

#include "BenchOpsLayout.h"

namespace {

void BM_ResetThousandCars(benchmark::State& state)
{
    Layout& layout = BenchOpsLayout();
    AdvOpsMgr& ops = *layout.GetAdvOpsMgr();
    CString result;
    for (auto _ : state) {
        ops.RunOpsCommand(result, "RESET", CString(), CString(), CString());
        benchmark::DoNotOptimize(result);
    }
    const AOHelper& engine = ops.GetEngine();
    if (engine.cAll.size() != 1000 || engine.tInds.size() != 100 || engine.tYards.size() != 10)
        state.SkipWithError("unexpected layout");
}

void BM_AgentThousandCars(benchmark::State& state)
{
    Layout& layout = BenchOpsLayout();
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    for (auto _ : state)
        engine.RunAgent();
}

} // namespace

BENCHMARK(BM_ResetThousandCars)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AgentThousandCars)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
