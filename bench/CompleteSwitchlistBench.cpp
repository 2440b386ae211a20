// Switchlist completion over 1,000 cars bound for 100 industries and 10
// classification yards (goal 10 ms median), and the waybill texts of all
// 1,000 cars (goal 5 ms median). Each completion starts from the same
// trains, copied back outside the timing.
#include <benchmark/benchmark.h>

#include "BenchOpsLayout.h"
#include "ops/WaybillText.h"

namespace {

// The bench layout's cars, each given an industry or a yard to go to and
// every other one loaded, with the engine's sets built.
Layout& CarsBoundForPlaces()
{
    static Layout& layout = [&]() -> Layout& {
        Layout& l = BenchOpsLayout();
        int i = 0;
        for (int t = 0; t < l.GetTrains().GetCount(); ++t)
            for (Car& car : l.GetTrains().GetTrainAt(t)->GetCars()) {
                CString dest;
                if (i % 5 == 4)
                    dest.Format("Yard %d", i % 10);
                else
                    dest.Format("Ind %d", (i * 7) % 100);
                car.SetDest(dest);
                car.SetNote("Yard 1,West");
                car.SetLoad(i % 2 == 0, "grain");
                ++i;
            }
        AOHelper& engine = l.GetAdvOpsMgr()->GetEngine();
        engine.InitializeSets(false);
        engine.sSchEngine.Empty();
        return l;
    }();
    return layout;
}

void BM_CompleteSwitchlistThousandCars(benchmark::State& state)
{
    Layout& layout = CarsBoundForPlaces();
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    Trains saved(&layout);
    saved.CopyFrom(layout.GetTrains());
    for (auto _ : state) {
        state.PauseTiming();
        layout.GetTrains().CopyFrom(saved);
        state.ResumeTiming();
        engine.CompleteSwitchlist();
    }
    layout.GetTrains().CopyFrom(saved);
}

void BM_WaybillTextsThousandCars(benchmark::State& state)
{
    Layout& layout = CarsBoundForPlaces();
    std::set<Car*> cars;
    layout.GetTrains().CollectCars(cars);
    if (cars.size() != 1000)
        state.SkipWithError("unexpected layout");
    size_t length = 0;
    for (auto _ : state) {
        const WaybillSources sources(layout);
        for (Car* car : cars)
            length += FormatWaybillText(*car, sources).GetLength();
    }
    benchmark::DoNotOptimize(length);
}

} // namespace

BENCHMARK(BM_CompleteSwitchlistThousandCars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WaybillTextsThousandCars)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
