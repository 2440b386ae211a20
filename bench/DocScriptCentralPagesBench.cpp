// The Scripts page of Script Central over 1,000 scripts in the started
// program: the page's list is filled from the script manager and sorted by
// the script column (goal: 100 ms). Median of five runs. Run it under a
// display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/listctrl.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "doc/KZMDoc.h"
#include "kit/CommandIds.h"
#include "script/ScrCentralSheet.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

namespace {

void BM_ScriptsPageFillsAndSorts(benchmark::State& state)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame* frame = app.MainFrame();
    CKZMDoc* doc = app.GetActiveDoc(true);
    if (!frame || !doc) {
        state.SkipWithError("no frame or no layout");
        return;
    }
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    for (int i = scripts.GetCount(); i < 1000; ++i) {
        CString text;
        text.Format("; script %d\r\nWAIT %d\r\n", (i * 7919) % 1000, i % 60);
        scripts.AddScript(TScript(&scripts, text));
    }
    wxCommandEvent open(wxEVT_MENU, UiIdForCommand(ID_SCRIPT_CENTRAL));
    open.SetEventObject(frame);
    frame->ProcessWindowEvent(open);
    auto* sheet = dynamic_cast<CScrCentralSheet*>(app.ShowScriptCentral());
    if (!sheet || !sheet->m_scriptsPage.GetList()) {
        state.SkipWithError("no Scripts page");
        return;
    }
    CSCScriptsPage& page = sheet->m_scriptsPage;
    // By the first line, which differs from the collection order.
    page.SortByColumn(2);
    for (auto _ : state)
        page.Refill();
    state.counters["rows"] = page.GetList()->GetItemCount();
    sheet->Destroy();
}
BENCHMARK(BM_ScriptsPageFillsAndSorts)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
