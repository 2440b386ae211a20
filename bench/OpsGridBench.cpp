// The grid commands of scripts. Goal: "$OPS" GET of 100 rows spread over a
// 1,000-row industries grid, read through the property hook as a script
// reads it (the reference parsed each time), takes at most 1 ms (median).
// "x_goal" is the measured figure over its goal, below 1 when the goal is met.
#include <benchmark/benchmark.h>

#include <string>

#include "CString.h"
#include "foundation/StringHelpers.h"
#include "ops/AdvOpsMgr.h"
#include "script/ScrVariableMgr.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"

namespace {

class OpsGridBenchServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return &layout; }
    Layout layout;
};

OpsGridBenchServices& OpsGridServices()
{
    static OpsGridBenchServices services;
    static const bool installed = [] {
        SetSysPropServices(&services);
        GetSysPropManager().BuildTable();
        GetScriptVariables().SetSysPropHook(SysPropAccess);
        SRDefMgr& rows = services.layout.GetAdvOpsMgr()->GetSRDefMgr();
        for (int i = 1; i <= 1000; ++i) {
            SRDef row;
            row.id = i;
            row.industry = CString("Ind") + IntToStr(i);
            row.staging = "Staging";
            row.viaIn = "East Yard";
            row.viaOut = "West Yard";
            rows.Append(row);
        }
        rows.RebuildIdSet();
        return true;
    }();
    (void)installed;
    return services;
}

void BM_OpsGetHundredRows(benchmark::State& state)
{
    OpsGridServices();
    std::string list;
    for (int i = 0; i < 100; ++i)
        list += (i ? "," : "") + std::to_string(5 + i * 10);
    const CString text = CString("$OPS(GET, ind.Route, \"") + list.c_str() + "\")";
    size_t length = 0;
    for (auto _ : state) {
        SysPropRef ref;
        ref.Parse(text, 0);
        CString value;
        SysPropAccess(ref, value, 0);
        length = static_cast<size_t>(value.GetLength());
        benchmark::DoNotOptimize(value);
    }
    if (length == 0)
        state.SkipWithError("no values read");
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpsGetHundredRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
