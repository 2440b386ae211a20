// One junction-action firing as a crossing makes it: the filters, the
// one-shot script compiled from the action's text, added and started on the
// train, and its removal once it has run off its end. Goal: at most 50 us
// a firing (median of the repetitions). "x_goal" is the measured figure
// over its goal, below 1 when the goal is met.
#include <benchmark/benchmark.h>

#include "foundation/Settings.h"
#include "script/JxnActionList.h"
#include "script/TScriptMgr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/TrkPos.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

void BM_JxnActionFiring(benchmark::State& state)
{
    GetSettings().SetInt(SettingNo::JunctionActions, 255);
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int west = t.GetJxnList().GetAt(t.NewJxn(-1000, 0, 0))->id;
    const int middle = t.GetJxnList().GetAt(t.NewJxn(0, 0, 0))->id;
    const int east = t.GetJxnList().GetAt(t.NewJxn(1000, 0, 0))->id;
    const int from = t.GetTrackList().GetAt(t.NewTrack(west, middle, false))->id;
    const int to = t.GetTrackList().GetAt(t.NewTrack(middle, east, false))->id;
    t.ResolveAllLinks();
    t.RebuildAllJxnLinks();

    auto* train = new Train(&layout.GetTrains());
    train->id = 1;
    layout.GetTrains().AddTrain(train);
    for (int i = 0; i < 5; ++i) {
        Car car;
        car.id = i + 1;
        car.SetLength(100);
        train->AddCar(car);
    }
    train->SetName("Freight 1");
    TScriptMgr& scripts = layout.GetScripts();
    const int own = scripts.AddScript(TScript(&scripts, "SPEED 20\r\nAFTER 0:30\r\nSTOP"));
    scripts.LinkTrainScript(train, own, true);

    // A text of the usual size, a few lines of speed, waits and variables.
    layout.GetJxnActions().Add(JxnAction(middle,
                                         "* slow down through the yard\r\nSPEED 10\r\n"
                                         "LET seen = $X_TRAIN\r\nAT J3 SPEED 5\r\nAFTER 0:0:10\r\n"
                                         "IF (seen == \"Freight 1\")\r\nECHO @seen@ passed\r\nENDIF\r\nSPEED 20",
                                         JAV_ANY_TRAIN, "", 1));
    Jxn* jxn = t.FindJxn(middle);
    Car* front = train->GetCar(train->GetFrontCarIndex());
    for (auto _ : state) {
        layout.OnJxnCrossed(jxn, TRK_CROSS_CAR, front, from, to);
        TScript* fired = scripts.FindScriptOfTrain(train);
        fired->JumpToEnd();
        scripts.PurgeEndedScripts();
    }
    if (scripts.GetCount() != 1 || !layout.GetJxnActions().GetFirings().empty())
        state.SkipWithError("a firing's script was left behind");
    state.counters["x_goal"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50e-6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_JxnActionFiring)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
