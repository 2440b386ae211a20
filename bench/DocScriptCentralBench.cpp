// Script Central opening over the shipped sample in the started program:
// the command builds the sheet with its six pages, the reference is rebuilt
// with every row's help text and the notes read again, the sheet shows and
// its events run; then it is closed (goal: 100 ms). Median of five runs. Run
// it under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "kit/CommandIds.h"
#include "script/ScrCentralSheet.h"
#include "script/ScrHelpTable.h"

namespace {

void RunPendingEvents()
{
    for (int i = 0; i < 10 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

void BM_ScriptCentralOpens(benchmark::State& state)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame* frame = app.MainFrame();
    if (!frame || !app.GetActiveDoc(true)) {
        state.SkipWithError("no frame or no layout");
        return;
    }
    size_t helpChars = 0;
    for (auto _ : state) {
        wxCommandEvent open(wxEVT_MENU, UiIdForCommand(ID_SCRIPT_CENTRAL));
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        ScrHelpTable& reference = GetScrHelpTable();
        reference.Rebuild();
        reference.DiscardDocNotes();
        for (const ScrHelpEntry& row : reference.GetEntries())
            helpChars += row.FormatListing().GetLength();
        RunPendingEvents();
        state.PauseTiming();
        if (wxDialog* sheet = app.ShowScriptCentral())
            sheet->Destroy();
        RunPendingEvents();
        state.ResumeTiming();
    }
    state.counters["help_chars"] = static_cast<double>(helpChars) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(helpChars);
}
BENCHMARK(BM_ScriptCentralOpens)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
