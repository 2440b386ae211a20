// The train panels over the shipped sample in the started program: a repaint
// of the Control Bar's button strip at 800 x 80 with all seven buttons
// (goal: 2 ms), the car strip taking and painting a 100-car train with its
// pictures cached (goal: 5 ms), and the panel work of one tick (goal:
// 20 us). Medians of five runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <string>

#include <wx/dcmemory.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "panels/CtlPanelMgr.h"
#include "panels/PanelBar.h"
#include "panels/TrainBarCtrl.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

Train* SelectedTrain()
{
    CKZMDoc* doc = GetKZMApp()->GetActiveDoc(true);
    return doc ? doc->GetSelectedTrain() : nullptr;
}

void BM_ControlBarRepaint(benchmark::State& state)
{
    CPanelBar* bar = GetPanelBarWindow();
    if (!bar || !SelectedTrain()) {
        state.SkipWithError("no bar or no train");
        return;
    }
    GetSettings()[SettingNo::ControlBarOpts].value = "rhulcms";
    CTBPanelCtl* strip = bar->GetStrip();
    strip->DestroyButtons();
    strip->CreateButtons();
    strip->SetSize(800, 80);
    strip->LayoutButtons(wxRect(0, 0, 800, 80));
    wxBitmap target(800, 80, 24);
    wxMemoryDC dc(target);
    for (auto _ : state)
        strip->PaintStrip(dc);
    state.counters["buttons"] = strip->GetButtonCount();
}
BENCHMARK(BM_ControlBarRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_CarStripHundredCars(benchmark::State& state)
{
    Train* source = SelectedTrain();
    CPanelBar* bar = GetPanelBarWindow();
    if (!bar || !source || source->GetCarCount() == 0) {
        state.SkipWithError("no bar or no train");
        return;
    }
    Train train(*source);
    const int first = train.GetCarCount();
    for (int i = 0; train.GetCarCount() < 100; ++i)
        train.AppendCar(*source->GetCar(1 + i % (first - 1)));
    CTrainBarCtrl* strip = bar->GetTrainStrip();
    strip->SetSize(600, 64);
    strip->SetTrain(&train); // the pictures into the cache
    wxBitmap target(600, 64, 24);
    wxMemoryDC dc(target);
    for (auto _ : state) {
        strip->SetTrain(&train);
        strip->PaintStrip(dc);
    }
    state.counters["cars"] = strip->GetCarCount();
    strip->SetTrain(source);
}
BENCHMARK(BM_CarStripHundredCars)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

// What a tick asks of the panels when a step reports: the buttons in step.
void BM_PanelTick(benchmark::State& state)
{
    if (!SelectedTrain()) {
        state.SkipWithError("no train");
        return;
    }
    GetCtlPanelMgr().SetCurrentTrain(SelectedTrain());
    TickServices& services = GetTickServices();
    for (auto _ : state) {
        services.UpdateButtons();
        services.UpdatePanel();
    }
}
BENCHMARK(BM_PanelTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
