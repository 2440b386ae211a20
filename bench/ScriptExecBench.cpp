// Scripts through the application's statement executor. Goals: a LET, IF
// and arithmetic WHILE loop with output off runs at least 20 million
// statements per second; 1,000 layout scripts waiting on timers and clock
// times take at most 0.2 ms per heartbeat tick. Each benchmark reports the
// median of its repetitions and "x_goal", below 1 when the goal is met.
//
// The loop is held against Lua 5.4 with global variables on the same core in
// the same run (goal: within 4x per round of six statements), timed as
//   n = 0
//   while n < 20000000 do
//     n = n + 1
//     if n > 5 then
//       m = n * 2 - 1
//     end
//   end
#include <benchmark/benchmark.h>

#include <memory>

#include "CString.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptExecutor.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

namespace {

void BM_ExecutorLoop(benchmark::State& state)
{
    GetSettings()[SettingNo::ScriptUseAutopause].value = "0";
    GetSettings()[SettingNo::SchWndShowScriptCmds].value = "0";
    GetScriptVariables().Clear();
    CScript script("LET n = 0\r\nWHILE (n < 1000000000)\r\nLET n = n + 1\r\nIF (n > 5)\r\nLET m = n * 2 - 1\r\nENDIF\r\nENDWHILE");
    script.Compile();
    int64_t executed = 0;
    const ScrExecutor exec = [&executed](CScript& sc, ScrStatement& s) {
        ++executed;
        ExecuteStatement(sc, s);
    };
    for (auto _ : state)
        script.Step(exec, nullptr); // one step: its 2 ms budget of statements
    state.counters["statements_per_s"] = benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(executed) / 20e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExecutorLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WaitingTimersTick(benchmark::State& state)
{
    GetSettings()[SettingNo::ScriptUseAutopause].value = "0";
    auto layout = std::make_unique<Layout>();
    TScriptMgr& mgr = layout->GetScripts();
    for (int i = 0; i < 1000; ++i) {
        // Half wait an hour of wall time, half a clock time late in the day.
        const int id = mgr.AddScript(TScript(&mgr, i & 1 ? "AFTER 1:0:0 ECHO late" : "AT 23:59:59 ECHO late"));
        mgr.StartScripts(id);
    }
    const ScrExecutor exec = ExecuteStatement;
    for (auto _ : state)
        for (int i = 0; i < mgr.GetCount(); ++i)
            mgr.StepScript(*mgr.GetAt(i), exec, nullptr);
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.2e-3,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingTimersTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
