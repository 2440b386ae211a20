// The Trains pane in the started program: a rebuild of the tree over 100
// trains of 20 cars each, made from the shipped sample's freight cars
// (goal: 20 ms), beside the first fill of the empty tree. Medians of five
// runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/AppPaneServices.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "panels/TrainTreeBar.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// 100 trains of 20 cars beside the sample's own; answers false without
// the sample's freight to copy.
bool AddHundredTrains(Trains& trains)
{
    const Train* source = trains.GetCount() > 0 ? trains.GetTrainAt(0) : nullptr;
    if (!source || source->GetCarCount() == 0)
        return false;
    int trainNumber = 1000;
    int carNumber = 100000;
    for (int t = 0; t < 100; ++t) {
        auto* train = new Train(&trains);
        train->id = ++trainNumber;
        for (int c = 0; c < 20; ++c) {
            Car car = *source->GetCar(c % source->GetCarCount());
            car.id = ++carNumber;
            train->AddCar(car);
        }
        trains.AddTrain(train);
    }
    return true;
}

// The tree of the program's pane over the sample with the 100 trains; the
// trains are added once, not again for every repetition.
TrainTreeCtrl* HundredTrainTree()
{
    static TrainTreeCtrl* tree = [] {
        CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
        TrainTreeBar* bar = GetFrameTrainTree();
        if (!doc || !bar || !AddHundredTrains(doc->GetLayout().GetTrains()))
            return static_cast<TrainTreeCtrl*>(nullptr);
        return bar->GetTree();
    }();
    return tree;
}

// A refresh over the filled tree, as the pane asks for after every change
// the document announces: nothing changed, so no row is made again.
void BM_TrainTreeRebuild(benchmark::State& state)
{
    TrainTreeCtrl* tree = HundredTrainTree();
    if (!tree) {
        state.SkipWithError("no layout, pane or trains");
        return;
    }
    tree->Rebuild();
    for (auto _ : state)
        tree->Rebuild();
    state.counters["items"] = static_cast<double>(tree->GetCount());
}
BENCHMARK(BM_TrainTreeRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// The first fill from an empty tree, for comparison: every row is made.
void BM_TrainTreeFirstFill(benchmark::State& state)
{
    TrainTreeCtrl* tree = HundredTrainTree();
    if (!tree) {
        state.SkipWithError("no layout, pane or trains");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        tree->DeleteAllItems();
        state.ResumeTiming();
        tree->Rebuild();
    }
    state.counters["items"] = static_cast<double>(tree->GetCount());
}
BENCHMARK(BM_TrainTreeFirstFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
