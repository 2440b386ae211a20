// The real heartbeat's period and jitter: the program is started on the
// sample layout with its trains running, the heartbeat set to 5 ms, and
// every tick's time taken for 20 seconds of the event loop. Run it under a
// display (xvfb-run). Reported: mean, p95 and p99 of the period, in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "MessageBox.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/DocWalk.h"
#include "doc/Heartbeat.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every tick steps the scripts of each open layout once: with one layout
// open, that is one call a tick.
struct TickTimes : TickServices {
    TickTimes() : previous(SetTickServices(this)) {}
    ~TickTimes() override { SetTickServices(previous); }
    void StepScripts(CKZMDoc&, Train*) override { times.push_back(Clock::now()); }
    TickServices* previous;
    std::vector<Clock::time_point> times;
};

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

void BM_HeartbeatPeriod(benchmark::State& state)
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app->GetActiveDoc(true);
    if (!doc) {
        state.SkipWithError("the sample layout did not open");
        return;
    }
    Trains& trains = doc->GetLayout().GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i) {
        Train* t = trains.GetTrainAt(i);
        t->SetDesiredSpeed(MphToRRUPerSec(20));
        t->ApplySpeed();
    }
    GetSettings()[SettingNo::MFTimerMsec].value = "5";
    CMainFrame* frame = app->MainFrame();
    frame->StopHeartbeat();
    frame->StartHeartbeat();

    for (auto _ : state) {
        TickTimes ticks;
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        wxTimer stop;
        stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        stop.StartOnce(20000);
        const auto start = Clock::now();
        loop.Run();
        const double secs = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(secs);

        std::vector<double> periods;
        for (size_t i = 1; i < ticks.times.size(); ++i)
            periods.push_back(std::chrono::duration<double, std::milli>(ticks.times[i] - ticks.times[i - 1]).count());
        if (periods.empty()) {
            state.SkipWithError("no tick ran");
            return;
        }
        double sum = 0;
        for (double p : periods)
            sum += p;
        state.counters["ticks"] = static_cast<double>(ticks.times.size());
        state.counters["mean_ms"] = sum / periods.size();
        state.counters["p95_ms"] = Percentile(periods, 0.95);
        state.counters["p99_ms"] = Percentile(periods, 0.99);
    }
}
BENCHMARK(BM_HeartbeatPeriod)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    // A copy of the sample, so that the moved trains are never saved over
    // the shipped file.
    const std::string sample = std::string(std::getenv("VELMORANTIS_HOME")) + "/Sample.kzm";
    std::filesystem::copy_file(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", sample,
                               std::filesystem::copy_options::overwrite_existing);
    return RunBenchmarksInProgram(argc, argv, sample);
}
