// The operations sheet opening over the shipped sample in the started
// program: the command builds the sheet with its eight pages and the undo
// copy of the operations data, the Intro page fills, the sheet shows and its
// events run; then it is closed (goal: 100 ms). Median of five runs. Run it
// under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "kit/CommandIds.h"

namespace {

void RunZorPendingEvents()
{
    for (int i = 0; i < 10 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

void BM_ZorSheetOpens(benchmark::State& state)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame* frame = app.MainFrame();
    if (!frame || !app.GetActiveDoc(true)) {
        state.SkipWithError("no frame or no layout");
        return;
    }
    for (auto _ : state) {
        wxCommandEvent open(wxEVT_MENU, UiIdForCommand(ID_OPS_CENTRAL));
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        RunZorPendingEvents();
        wxDialog* sheet = app.ShowOpsCentral();
        if (!sheet || !sheet->IsShown()) {
            state.SkipWithError("the sheet did not open");
            return;
        }
        state.PauseTiming();
        sheet->Destroy();
        RunZorPendingEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZorSheetOpens)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
