// One heartbeat tick over three open layouts of 50 running trains each
// (10 cars a train, all on one ring per layout). Goal: under 0.5 ms a tick.
// The documents have no windows: the tick's own work is what is measured.
#include <benchmark/benchmark.h>

#include <wx/docview.h>

#include "BenchNetwork.h"
#include "BenchTrains.h"
#include "app/KZMApp.h"
#include "doc/DocWalk.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "trains/SpeedController.h"

namespace {

constexpr int kLayouts = 3;
constexpr int kTrains = 50;

void BM_TickThreeLayouts(benchmark::State& state)
{
    Settings& settings = GetSettings();
    const CString accel = settings[SettingNo::AccelFactor].value;
    settings.SetInt(SettingNo::AccelFactor, 0);
    ManualTrainClock clock;
    ScopedTrainClock scope(clock);
    {
        wxDocManager manager(0, false);
        for (int i = 0; i < kLayouts; ++i) {
            auto* doc = new CKZMDoc;
            TrainRings rings;
            rings.trains = kTrains;
            rings.carsPerTrain = 10;
            BuildTrainRings(doc->GetLayout(), rings);
            manager.AddDocument(doc);
        }
        CKZMApp* app = GetKZMApp();
        for (auto _ : state) {
            clock.Advance(5);
            DocWalk docs(&manager);
            app->TickDocuments(docs, nullptr);
        }
        state.counters["trains"] = kLayouts * kTrains;
        manager.Clear(true);
    }
    settings[SettingNo::AccelFactor].value = accel;
}
BENCHMARK(BM_TickThreeLayouts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The tick belongs to the program's application object, not started.
    return RunBenchmarksWithToolkit(argc, argv, new CKZMApp);
}
