// "$VIEW" in the started program: finding the command of a tool-bar button
// by its name, after the View and Tools menus did not have it, with the
// query answered from the button's state and nothing sent (goal: 20 us
// median). Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/AppViewCommands.h"
#include "app/KZMApp.h"
#include "script/MenuWalks.h"
#include "script/ViewFunction.h"

namespace {

// The Scenery Tools bar is the last one searched.
void BM_ViewToolBarButtonLookup(benchmark::State& state)
{
    CAppViewCommandHost host(GetKZMApp());
    if (FindViewCommand(host, "Scenery Grid") != 33569) {
        state.SkipWithError("the Scenery Tools bar has no Scenery Grid button");
        return;
    }
    for (auto _ : state) {
        CString result = RunViewFunction(host, "IsVisible", "Scenery Grid");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ViewToolBarButtonLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Its parts: the two menus, and the tool bars alone.
void BM_ViewMenusMiss(benchmark::State& state)
{
    CAppViewCommandHost host(GetKZMApp());
    const wxMenu* menu = host.GetCommandMenu();
    for (auto _ : state) {
        int command = FindMenuCommandId(*menu, kViewMenuPath, "Scenery Grid") +
                      FindMenuCommandId(*menu, kToolsMenuPath, "Scenery Grid");
        benchmark::DoNotOptimize(command);
    }
}
BENCHMARK(BM_ViewMenusMiss)->Unit(benchmark::kMicrosecond);

void BM_ViewToolBarsOnly(benchmark::State& state)
{
    CAppViewCommandHost host(GetKZMApp());
    for (auto _ : state) {
        int command = FindToolBarCommand(host, 49406, "Scenery Grid");
        benchmark::DoNotOptimize(command);
    }
}
BENCHMARK(BM_ViewToolBarsOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
