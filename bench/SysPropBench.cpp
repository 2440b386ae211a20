// The "$" property table and call expansion. Goals: FindProp takes at most
// 1 us for the first row ("$TIME") and for the last ("$OUTPUT") alike (the
// ratio of the two near 1: rows are found by their word, not by a scan); a
// LET with five "$" references takes at most 20 us; a script that CALLs a
// 100-line subroutine 100 times compiles in at most 10 ms. "x_goal" is the
// measured figure over its goal, below 1 when the goal is met.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CString.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "script/CScript.h"
#include "script/ScrVariableMgr.h"
#include "script/SubroutineManager.h"
#include "script/SysPropManager.h"
#include "track/Layout.h"

namespace {

void SetGoalRatio(benchmark::State& state, double goalSecondsPerIteration)
{
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * goalSecondsPerIteration,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

class BenchLayoutServices : public SysPropServices {
public:
    Layout* GetTargetLayout() override { return &layout; }
    Layout layout;
};

BenchLayoutServices& BenchServices()
{
    static BenchLayoutServices services;
    static const bool installed = [] {
        SetSysPropServices(&services);
        GetSysPropManager().BuildTable();
        GetScriptVariables().SetSysPropHook(SysPropAccess);
        return true;
    }();
    (void)installed;
    return services;
}

// Arg 0: "$TIME", the first row; arg 1: "$OUTPUT", the last. 100,000 finds
// an iteration.
void BM_FindProp(benchmark::State& state)
{
    BenchServices();
    SysPropRef ref;
    ref.Parse(state.range(0) == 0 ? "$TIME" : "$OUTPUT(all)", 0);
    SysPropManager& table = GetSysPropManager();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(table.FindProp(ref));
    }
    SetGoalRatio(state, 100000 * 1e-6);
}
BENCHMARK(BM_FindProp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LetFiveProperties(benchmark::State& state)
{
    BenchServices();
    CScript script("LET x = 1");
    script.Compile();
    script.current = 0;
    const CString let = "x = $INT(7.9) + $STRLEN(abcd) + $FINDSTR(c,abc) + $SUBSTR(1,1,123) + $CRASHES";
    for (auto _ : state) {
        if (!script.ExecLet(let))
            state.SkipWithError("the LET failed");
    }
    CString value;
    GetScriptVariables().GetValue("x", value);
    if (value != "15")
        state.SkipWithError("the LET gave another value");
    SetGoalRatio(state, 20e-6);
}
BENCHMARK(BM_LetFiveProperties)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CompileCalls(benchmark::State& state)
{
    char pattern[] = "/tmp/vm-bench-calls-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path data(folder);
    std::filesystem::create_directories(data / "Subroutines");
    CString body;
    for (int i = 0; i < 100; ++i) {
        CString line;
        switch (i % 5) {
        case 0: line.Format("step%d:", i); break;
        case 1: line = "LET n = n + %1"; break;
        case 2: line = "IF (n < %2)"; break;
        case 3: line.Format("GOTO step%d", i - 3); break;
        default: line = "ENDIF"; break;
        }
        body += line + "\r\n";
    }
    WriteTextFile((data / "Subroutines" / "work.txt").c_str(), body, true);
    SettingEntry& dataDir = GetSettings()[SettingNo::DataDirectory6];
    const CString before = dataDir.value;
    dataDir.value = folder;
    theSubroutineManager.LoadFolder(CString());
    CString text;
    for (int i = 0; i < 100; ++i)
        text += "CALL work 1 5\r\n";
    size_t statements = 0;
    for (auto _ : state) {
        CScript script(text);
        if (!script.CompileText(false))
            state.SkipWithError("the calls do not compile");
        statements = script.statements.size();
    }
    state.counters["statements"] = static_cast<double>(statements);
    SetGoalRatio(state, 10e-3);
    dataDir.value = before;
    theSubroutineManager.LoadFolder(CString());
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_CompileCalls)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
