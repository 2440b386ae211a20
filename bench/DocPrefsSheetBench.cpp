// The "Preferences" sheet in the started program on the sample: opening it
// (goal: 100 ms: eight pages made, the first shown) and one live apply on a
// layout of 5,000 tracks (goal: 30 ms: the pages stored and the layout
// refreshed). Medians of five runs. Run it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "doc/KZMDoc.h"
#include "kit/ModalRun.h"
#include "kit/PropertySheet.h"
#include "props/PrefsSheet.h"
#include "track/Layout.h"
#include "track/Tracks.h"

namespace {

constexpr int kBenchTracks = 5000;

void BM_OpenPreferences(benchmark::State& state)
{
    CKZMApp* app = GetKZMApp();
    if (!app || !app->GetActiveDoc(true)) {
        state.SkipWithError("no layout");
        return;
    }
    for (auto _ : state) {
        ScriptedDialogs script;
        script.Answer([](wxDialog& d) {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&d))
                benchmark::DoNotOptimize(sheet->GetActivePage());
            d.EndModal(wxID_CANCEL);
        });
        app->RunPreferences(1);
    }
}
BENCHMARK(BM_OpenPreferences)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_LiveApplyOnLargeLayout(benchmark::State& state)
{
    CKZMApp* app = GetKZMApp();
    CKZMDoc* doc = app ? app->GetActiveDoc(true) : nullptr;
    if (!doc) {
        state.SkipWithError("no layout");
        return;
    }
    // Once for all repetitions.
    static bool built = false;
    Tracks& tracks = doc->GetLayout().GetTracks();
    for (int previous = built ? -1 : tracks.NewJxn(0, 3000, 0), i = 1; previous >= 0 && i <= kBenchTracks; ++i) {
        const int next = tracks.NewJxn(40 * (i % 100), 3000 + 40 * (i / 100), 0);
        tracks.NewTrack(tracks.GetJxnList().GetAt(previous)->id, tracks.GetJxnList().GetAt(next)->id, false);
        previous = next;
    }
    if (!built)
        tracks.ResolveAllLinks();
    built = true;
    ScriptedDialogs script;
    script.Answer([&state](wxDialog& d) {
        auto* sheet = dynamic_cast<CGPrefsSheet*>(&d);
        if (!sheet) {
            state.SkipWithError("no sheet");
            d.EndModal(wxID_CANCEL);
            return;
        }
        for (auto _ : state)
            sheet->ApplyNow();
        d.EndModal(wxID_CANCEL);
    });
    app->RunPreferences(4);
    state.counters["tracks"] = kBenchTracks;
}
BENCHMARK(BM_LiveApplyOnLargeLayout)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
