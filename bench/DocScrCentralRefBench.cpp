// Script Central's Reference and Variables pages over the shipped sample in
// the started program. The Reference page filled (every row of the
// reference with its value) and sorted, then the details of every row
// shown, as a user stepping down the list sees them (goal: 50 ms); and one
// row of the Variables page, with 1,000 variables, refreshed after a script
// changed its value (goal: 0.2 ms). Medians of five runs. Run it under a
// display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/listctrl.h>

#include "BenchNetwork.h"
#include "BenchProgram.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "script/ScrCentralSheet.h"
#include "script/ScrVariableMgr.h"

namespace {

void RunPendingPageEvents()
{
    for (int i = 0; i < 10 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

CScrCentralSheet* OpenScrCentralOn(int tab)
{
    CKZMApp& app = *GetKZMApp();
    CMainFrame* frame = app.MainFrame();
    if (!frame || !app.GetActiveDoc(true))
        return nullptr;
    auto* sheet = dynamic_cast<CScrCentralSheet*>(app.ShowScriptCentral());
    if (!sheet) {
        wxCommandEvent open(wxEVT_MENU, UiIdForCommand(ID_SCRIPT_CENTRAL));
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        sheet = dynamic_cast<CScrCentralSheet*>(app.ShowScriptCentral());
    }
    if (sheet) {
        sheet->SetActivePage(tab);
        RunPendingPageEvents();
    }
    return sheet;
}

void BM_ReferencePageWithDetails(benchmark::State& state)
{
    CScrCentralSheet* sheet = OpenScrCentralOn(CScrCentralSheet::TabReference);
    if (!sheet || !sheet->m_commandsPage.GetList()) {
        state.SkipWithError("no sheet");
        return;
    }
    CSCCommandsPage& page = sheet->m_commandsPage;
    size_t detailChars = 0;
    for (auto _ : state) {
        page.Refresh(false);
        for (const ScrCentralItem& item : page.GetItems()) {
            page.ShowDetails(item);
            detailChars += page.detailsText.GetLength();
        }
    }
    state.counters["rows"] = page.GetList()->GetItemCount();
    benchmark::DoNotOptimize(detailChars);
}
BENCHMARK(BM_ReferencePageWithDetails)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_VariableRowRefreshed(benchmark::State& state)
{
    ScrVariableMgr& vars = GetScriptVariables();
    for (int i = 0; i < 1000; ++i) {
        CString name;
        name.Format("benchVar%d", i);
        vars.SetValue(name, "0");
    }
    CScrCentralSheet* sheet = OpenScrCentralOn(CScrCentralSheet::TabVariables);
    if (!sheet || !sheet->m_varsPage.GetList()) {
        state.SkipWithError("no sheet");
        return;
    }
    sheet->m_varsPage.Refresh(false);
    RunPendingPageEvents();
    int step = 0;
    for (auto _ : state) {
        // As a running script's LET: the table's hook tells the sheet.
        vars.SetValue("benchVar500", IntToStr(++step));
    }
    wxListCtrl& list = *sheet->m_varsPage.GetList();
    state.counters["rows"] = list.GetItemCount();
    const int row = sheet->m_varsPage.FindVariableRow("benchVar500");
    if (row < 0 || list.GetItemText(row, 1) != IntToStr(step).c_str())
        state.SkipWithError("the row did not follow");
    RunPendingPageEvents();
}
BENCHMARK(BM_VariableRowRefreshed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    UseBenchHome();
    return RunBenchmarksInProgram(argc, argv, VM_SOURCE_DIR "/data/Layouts/Sample.kzm");
}
