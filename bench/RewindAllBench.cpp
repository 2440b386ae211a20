// Rewind All of a layout with 50 trains of 10 cars and 50 scripts: the
// undo task captures where everything stands, restores the rewind point and
// rewinds the scripts. Goal: under 10 ms, the task included.
#include <benchmark/benchmark.h>

#include "BenchTrains.h"
#include "script/TScriptMgr.h"
#include "trains/Car.h"
#include "undo/RewindTasks.h"

namespace {

void BM_RewindAllFiftyTrainsAndScripts(benchmark::State& state)
{
    Layout layout;
    TrainRings rings;
    rings.trains = 50;
    rings.carsPerTrain = 10;
    BuildTrainRings(layout, rings);
    TScriptMgr& scripts = layout.GetScripts();
    for (int i = 0; i < 50; ++i) {
        TScript script(&scripts, "NOTE one\r\nNOTE two\r\nNOTE three");
        scripts.FindById(scripts.AddScript(script))->current = 2;
    }
    RewindPoint& point = scripts.GetRewindPoint();
    point.CaptureOnOpen();
    // The trains moved on since opening.
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
        for (Car& car : layout.GetTrains().GetTrainAt(i)->GetCars()) {
            TrkPos pos = car.GetPos();
            pos.TrkPosOnTrack(&layout.GetTracks(), pos.GetTrackNumber(), pos.GetDistFromStart() / 2,
                              pos.IsHeadingToStart());
            car.SetPosition(pos, true);
        }
    for (auto _ : state) {
        CRewindTask task(&layout, point.GetPlacement(), true);
        benchmark::DoNotOptimize(task.IsDone());
        state.PauseTiming();
        task.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RewindAllFiftyTrainsAndScripts)->Unit(benchmark::kMillisecond);

} // namespace
