// One heartbeat tick over three open layouts of 50 running trains each
// (10 cars a train, all on one ring per layout). Goal: under 0.5 ms a tick.
// The documents have no windows: the tick's own work is what is measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>

#include "app/DocWalk.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kLayouts = 3;
constexpr int kTrains = 50;
constexpr int kCarsPerTrain = 10;
constexpr int kSides = 24;

// A ring of straight sides with the trains spaced evenly round it.
void BuildRingWithTrains(Layout& layout)
{
    Tracks& t = layout.GetTracks();
    const double perimeter = kTrains * kCarsPerTrain * 120.0 * 2;
    const double radius = perimeter / (2 * 3.14159265358979 * std::cos(3.14159265 / kSides));
    const int centre = static_cast<int>(radius) + 500;
    layout.SetWidth(2 * centre);
    layout.SetHeight(2 * centre);
    std::vector<int> ring;
    for (int i = 0; i < kSides; ++i) {
        const double a = 6.283185307 * i / kSides;
        ring.push_back(t.GetJxnList()
                           .GetAt(t.NewJxn(centre + static_cast<int>(radius * std::cos(a)),
                                           centre + static_cast<int>(radius * std::sin(a)), 0))
                           ->id);
    }
    int first = 0;
    for (int i = 0; i < kSides; ++i) {
        const int n = t.GetTrackList().GetAt(t.NewTrack(ring[i], ring[(i + 1) % kSides], false))->id;
        t.FindTrack(n)->ResolveLinks();
        if (i == 0)
            first = n;
    }
    t.RebuildAllJxnLinks();
    int carNumber = 0;
    for (int n = 0; n < kTrains; ++n) {
        auto* train = new Train(&layout.GetTrains());
        train->id = n + 1;
        TrkPos front;
        front.TrkPosOnTrack(&t, first, 0, false);
        front.Move(static_cast<int>(n * perimeter / kTrains) + kCarsPerTrain * 120, TRK_CROSS_PLAIN);
        for (int c = 0; c < kCarsPerTrain; ++c) {
            Car car;
            car.id = ++carNumber;
            car.SetKind(c == 0 ? 0 : 8);
            car.SetLength(100);
            car.SetWidth(40);
            train->AddCar(car).SetPosition(front, true);
        }
        layout.GetTrains().AddTrain(train);
        train->ArrangeCars(false);
        train->SetDesiredSpeed(200);
        train->ApplySpeed();
    }
}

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
            BuildRingWithTrains(doc->GetLayout());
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
    wxApp::SetInstance(new CKZMApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
