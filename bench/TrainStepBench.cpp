// One heartbeat steps every train of a layout. Goal: 200 trains of 50 cars
// each in well under half a millisecond per step. The second case puts all
// 200 trains on one long loop, where every train's front car is tested
// against the end cars of all the others. The third steps 10 of the first
// case's trains, whose cars fit in one core's cache: its time per car beside
// the first's tells waits for memory from the work of the step.
#include <benchmark/benchmark.h>

#include "BenchTrains.h"
#include "foundation/Settings.h"
#include "trains/SpeedController.h"

namespace {

constexpr int kTrains = 200;
constexpr int kCarsPerTrain = 50;

struct BenchLayout {
    BenchLayout(int loops, int trains)
    {
        GetSettings().SetInt(SettingNo::AccelFactor, 0);
        TrainRings rings;
        rings.loops = loops;
        rings.trains = trains;
        rings.carsPerTrain = kCarsPerTrain;
        BuildTrainRings(layout, rings);
    }

    ManualTrainClock clock;
    ScopedTrainClock scope{clock};
    Layout layout;
};

void Run(benchmark::State& state, int loops, int trains = kTrains)
{
    const CString accel = GetSettings()[SettingNo::AccelFactor].value;
    BenchLayout bench(loops, trains);
    for (auto _ : state) {
        bench.clock.Advance(5);
        TrainStepEvent e = TrainStepEvent::None;
        int number = 0;
        benchmark::DoNotOptimize(bench.layout.GetTrains().Step(e, nullptr, number));
    }
    state.counters["cars"] = trains * kCarsPerTrain;
    state.counters["per_car"] =
        benchmark::Counter(trains * kCarsPerTrain,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    GetSettings()[SettingNo::AccelFactor].value = accel;
}

void BM_StepTrainsOnManyLoops(benchmark::State& state)
{
    Run(state, 100);
}
BENCHMARK(BM_StepTrainsOnManyLoops)->Unit(benchmark::kMicrosecond);

void BM_StepTrainsOnOneLongLoop(benchmark::State& state)
{
    Run(state, 1);
}
BENCHMARK(BM_StepTrainsOnOneLongLoop)->Unit(benchmark::kMicrosecond);

// Two trains a loop, as on the many loops.
void BM_StepFewTrainsInCache(benchmark::State& state)
{
    Run(state, 5, 10);
}
BENCHMARK(BM_StepFewTrainsInCache)->Unit(benchmark::kMicrosecond);

} // namespace
