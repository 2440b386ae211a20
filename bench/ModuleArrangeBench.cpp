// The Module Manager arranges the list again after every edit and drag, so
// Arrange of a large modular layout must stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "modules/ModuleManager.h"

namespace {

// 200 modules: a main chain of straights with a corner every tenth, and
// junctions every 25th carrying a four-module branch.
CModuleManager MakeBenchModules()
{
    CModuleManager mm;
    int number = 1;
    int chain = 1;
    const auto add = [&](int kind, int c) {
        CModule m;
        m.header.width = 8828;
        m.header.height = 4414;
        m.header.moduleKind = kind;
        m.Reset();
        m.number = number++;
        m.chain = c;
        for (int side = 0; side < m.EndCount(); ++side)
            for (int y : {1000, 2000, 3000})
                m.ends[side].trackEnds.push_back({y, side == 1 ? 8700 : 100, y});
        mm.AddModule(m);
        return mm.GetCount() - 1;
    };
    while (mm.GetCount() < 200) {
        const int i = mm.GetCount();
        if (i % 25 == 24) {
            const int j = add(MODULE_JUNCTION, 0);
            mm.GetModule(j).bx = chain;
            for (int k = 0; k < 4 && mm.GetCount() < 200; ++k)
                add(MODULE_STRAIGHT, chain);
            ++chain;
        } else {
            add(i % 10 == 9 ? MODULE_CORNER : MODULE_STRAIGHT, 0);
        }
    }
    return mm;
}

void BM_Arrange200Modules(benchmark::State& state)
{
    CModuleManager mm = MakeBenchModules();
    for (auto _ : state) {
        mm.Arrange();
        benchmark::DoNotOptimize(mm.GetJoints().data());
    }
}
BENCHMARK(BM_Arrange200Modules)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
