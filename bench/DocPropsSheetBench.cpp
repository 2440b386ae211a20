// Opening the "Layout Properties" sheet in the started program on a train
// of 200 cars of the sample (goal: 100 ms): the pages are made, the Train
// page fills its lists and its car strip takes a copy of the train. Medians
// of five runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "foundation/StringHelpers.h"
#include "kit/ModelessMgr.h"
#include "props/PropsSheet.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"

namespace {

constexpr int kTrainCars = 200;

// A train of 200 copies of the sample's first car, selected.
Train* MakeLongTrain(Trains& trains)
{
    const Train* first = trains.GetTrainAt(0);
    if (!first || first->GetCarCount() == 0)
        return nullptr;
    auto* train = new Train(&trains);
    for (int i = 0; i < kTrainCars; ++i) {
        Car car = *first->GetCar(0);
        car.id = trains.NewCarId();
        trains.GetCarIds().Add(car.id);
        car.SetLabel(CString("BENCH ") + IntToStr(i));
        train->AddCar(car);
    }
    trains.AddTrain(train);
    trains.SelectTrain(train);
    return train;
}

void BM_OpenPropsSheetOnLongTrain(benchmark::State& state)
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || !view->GetModelessMgr() || !MakeLongTrain(doc->GetLayout().GetTrains())) {
        state.SkipWithError("no layout train");
        return;
    }
    for (auto _ : state) {
        CPropsSheet* sheet = OpenLayoutPropertiesSheet(*doc, 2);
        if (!sheet) {
            state.SkipWithError("no sheet");
            return;
        }
        benchmark::DoNotOptimize(sheet->GetActivePage());
        state.PauseTiming();
        view->GetModelessMgr()->Remove(sheet);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["cars"] = kTrainCars;
}
BENCHMARK(BM_OpenPropsSheetOnLongTrain)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
