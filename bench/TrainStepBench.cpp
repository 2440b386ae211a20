// One heartbeat steps every train of a layout. Goal: 200 trains of 50 cars
// each in well under half a millisecond per step. The second case puts all
// 200 trains on one long loop, where every train's front car is tested
// against the end cars of all the others.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/SpeedController.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kTrains = 200;
constexpr int kCarsPerTrain = 50;
constexpr int kCarLength = 100; // with the default gap of 20: 120 a car
constexpr int kSides = 24;

// Rings of 24 straight sides; `loops` rings share the trains evenly.
struct BenchLayout {
    explicit BenchLayout(int loops)
    {
        GetSettings().SetInt(SettingNo::AccelFactor, 0);
        Tracks& t = layout.GetTracks();
        const int trainsPerLoop = kTrains / loops;
        // Room for the trains with a gap of one train length between them.
        const double perimeter = trainsPerLoop * kCarsPerTrain * 120.0 * 2;
        const double radius = perimeter / (2 * 3.14159265358979 * std::cos(3.14159265 / kSides));
        std::vector<int> firstTracks;
        for (int l = 0; l < loops; ++l) {
            const int ox = (l % 10) * static_cast<int>(radius * 2.5);
            const int oy = (l / 10) * static_cast<int>(radius * 2.5);
            std::vector<int> ring;
            for (int i = 0; i < kSides; ++i) {
                const double a = 6.283185307 * i / kSides;
                ring.push_back(t.GetJxnList()
                                   .GetAt(t.NewJxn(ox + static_cast<int>(radius * std::cos(a)),
                                                   oy + static_cast<int>(radius * std::sin(a)), 0))
                                   ->id);
            }
            for (int i = 0; i < kSides; ++i) {
                const int n =
                    t.GetTrackList().GetAt(t.NewTrack(ring[i], ring[(i + 1) % kSides], false))->id;
                t.FindTrack(n)->ResolveLinks();
                if (i == 0)
                    firstTracks.push_back(n);
            }
        }
        t.RebuildAllJxnLinks();
        int carNumber = 0;
        for (int n = 0; n < kTrains; ++n) {
            const int loop = n % loops;
            const int slot = n / loops;
            auto* train = new Train(&layout.GetTrains());
            train->id = n + 1;
            TrkPos front;
            front.TrkPosOnTrack(&t, firstTracks[loop], 0, false);
            front.Move(static_cast<int>(slot * perimeter / trainsPerLoop) + kCarsPerTrain * 120,
                       TRK_CROSS_PLAIN);
            for (int c = 0; c < kCarsPerTrain; ++c) {
                Car car;
                car.id = ++carNumber;
                car.SetKind(c == 0 ? 0 : 8);
                car.SetLength(kCarLength);
                car.SetWidth(40);
                train->AddCar(car).SetPosition(front, true);
            }
            layout.GetTrains().AddTrain(train);
            train->ArrangeCars(false);
            train->SetDesiredSpeed(200);
            train->ApplySpeed();
        }
    }

    ManualTrainClock clock;
    ScopedTrainClock scope{clock};
    Layout layout;
};

void Run(benchmark::State& state, int loops)
{
    const CString accel = GetSettings()[SettingNo::AccelFactor].value;
    BenchLayout bench(loops);
    for (auto _ : state) {
        bench.clock.Advance(5);
        TrainStepEvent e = TrainStepEvent::None;
        int number = 0;
        benchmark::DoNotOptimize(bench.layout.GetTrains().Step(e, nullptr, number));
    }
    state.counters["cars"] = kTrains * kCarsPerTrain;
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

} // namespace
