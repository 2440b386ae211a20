// The script engine's share of the heartbeat. Goals: a 10,000-line script
// compiles in at most 10 ms; 1,000 scripts waiting on events take at most
// 0.2 ms per tick; the step loop runs at least 5 million plain statements
// per second with an executor that does nothing (the engine's executor
// needs about 2 million). Each benchmark reports the median of its
// repetitions and the counter "x_goal": the measured figure over its goal,
// below 1 when the goal is met.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CString.h"
#include "script/CScript.h"

namespace {

// Lines of every kind the compiler meets, in the proportions of real scripts.
CString GeneratedScript(int lines)
{
    static const char* const kLines[] = {
        "* run the local to the yard",
        "FORWARD",
        "SPEED 15",
        "AT J%d SPEED 10",
        "AFTER (%d 4 50) STOP",
        "IF (x > %d) ECHO fast; STOP",
        "ELSE",
        "ENDIF",
        "THROW %d 1",
        "yard%d:",
        "ON KEY a",
        "WHILE (n < %d)",
        "ENDWHILE",
        "AFTER 0:0:%d",
        "ECHO \"cars; %d\"",
        "REVERSE",
    };
    constexpr int kinds = sizeof(kLines) / sizeof(kLines[0]);
    CString text;
    for (int i = 0; i < lines; ++i) {
        CString line;
        line.Format(kLines[i % kinds], i % 50 + 1);
        text += line;
        text += "\r\n";
    }
    return text;
}

void SetGoalRatio(benchmark::State& state, double goalSecondsPerIteration)
{
    // Elapsed time over (iterations x goal): the share of the goal used.
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * goalSecondsPerIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CompileScript(benchmark::State& state)
{
    const CString text = GeneratedScript(10000);
    size_t statements = 0;
    for (auto _ : state) {
        CScript script(text);
        if (!script.CompileText(false))
            state.SkipWithError("the generated script does not compile");
        statements = script.statements.size();
        benchmark::DoNotOptimize(script.statements.data());
    }
    state.counters["statements"] = static_cast<double>(statements);
    SetGoalRatio(state, 10e-3);
}
BENCHMARK(BM_CompileScript)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One tick: every script is offered the key event and stepped once; every
// other tick the key is the awaited one, and the script runs round its loop
// back to the wait.
void BM_WaitingScriptsTick(benchmark::State& state)
{
    std::vector<CScript> scripts(1000, CScript("top:\r\nON KEY a\r\nECHO key\r\nGOTO top"));
    for (CScript& s : scripts)
        s.Compile();
    const ScrExecutor exec = [](CScript& script, ScrStatement& s) {
        if (s.entry.cmdId == SCR_CMD_GOTO)
            script.GotoLabel(s.entry.description);
    };
    int tick = 0;
    for (auto _ : state) {
        const int key = (++tick & 1) ? 'A' : 'B';
        for (CScript& s : scripts) {
            s.OnEvent(SCR_WAIT_KEY, key);
            s.Step(exec, nullptr);
        }
    }
    SetGoalRatio(state, 0.2e-3);
}
BENCHMARK(BM_WaitingScriptsTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Plain statements (Arg 0: a 1,000-line script run through to its end) and
// a GOTO loop (Arg 1), each step running out its time budget.
void BM_StepStatements(benchmark::State& state)
{
    const bool loop = state.range(0) != 0;
    CString text;
    if (loop) {
        text = "top:\r\nFORWARD\r\nSPEED 10\r\nECHO round\r\nSTOP\r\nGOTO top";
    } else {
        for (int i = 0; i < 1000; ++i)
            text += (i & 1) ? "SPEED 10\r\n" : "ECHO \"step\"\r\n";
    }
    CScript script(text);
    int64_t executed = 0;
    const ScrExecutor exec = [&executed](CScript& sc, ScrStatement& s) {
        ++executed;
        if (s.entry.cmdId == SCR_CMD_GOTO)
            sc.GotoLabel(s.entry.description);
    };
    script.Compile();
    for (auto _ : state) {
        // Back to the start without compiling again.
        script.current = 0;
        script.Compile();
        if (loop) {
            script.Step(exec, nullptr);
        } else {
            while (script.Step(exec, nullptr)) {
            }
        }
    }
    state.counters["statements_per_s"] = benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
    // The goal as time: 1/5,000,000 s for each statement run.
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(executed) / 5e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepStatements)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
