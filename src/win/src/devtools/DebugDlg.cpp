/*
 * Lets a developer pick a batch action by row, edit its File and Aux texts and run it. Opening the
 * dialog fills the list from g_debugActions and loads row 0's defaults; choosing another row loads
 * that row's. Go leads through OnOK to RunAction, which finds the function under the same row
 * number in a second table, hands it the dialog's texts and shows again what it changed. Both
 * tables must therefore keep the same order. The dialog also owns a timer whose ticks restart a
 * stopwatch shared by the whole program.
 */
#include "devtools/DebugDlg.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/utils.h>

#include "devtools/DevActionTable.h"
#include "foundation/FileRefs.h"
#include "foundation/Stopwatch.h"
#include "foundation/StringHelpers.h"

namespace {

// What each row runs, by row; rows 4 and 6 share the string dump.
DevActionFn g_debugActionRunners[kDebugActionCount] = {
    nullptr,                     // 0 Default: Go closes
    nullptr,                     // 1 only names itself
    ListCollectionLoadAarCodes,  // 2
    ShowExtResourceStrings,      // 3
    DumpQuotedStrings,           // 4
    CheckMissingLoads,           // 5
    DumpQuotedStrings,           // 6
    ConvertRcToCsv,              // 7
    CsvToRc,                     // 8
    ExportChooserTreesToXml,     // 9
    ListSceneryAndLoadNames,     // 10
    ListLayoutCollections,       // 11
    ProcessHelpBookmarks,        // 12
    RenumberActiveLayout,        // 13
    ListAllCartypeNames,         // 14
    CheckDuplicateLoadNames,     // 15
    CreateDiscLayoutChooser,     // 16
    ProcessLocosAndTenders,      // 17
    SortAndCompareTextFiles,     // 18
    DirListingToXml,             // 19
    DeleteSmallCarImages,        // 20
    ListScriptReference,         // 21
    ExportSubroutineFolderList,  // 22
    DumpMenus,                   // 23
    ExtractLayoutNotes,          // 24
    MakeLayoutThumbnails,        // 25
    ListLoadsForEveryAar,        // 26
    MakeLayoutGallery,           // 27
    ImportAoVarDefinitions,      // 28
    WhitenNearWhitePixels,       // 29
    TabTextToHtmlTable,          // 30
    ImageFolderTo2ColTables,     // 31
    ImageFolderToThumbnailTable, // 32
    StartDebugTimer,             // 33
    FileListToBatch,             // 34
    BuildToolbarSvgsFromCsv,     // 35
    BitmapToPng32,               // 36
    DumpToolBars,                // 37
    FindDuplicateCollections,    // 38
};

// Windows raises shorter timer periods to this.
constexpr int kShortestDebugTick = 10;

} // namespace

// Answers a reference, so that a caller can replace the table's entry. A row outside the table
// gets a spare slot, set to null on each such call so that nothing written there earlier is handed
// out.
DevActionFn& DebugActionRunner(int row)
{
    static DevActionFn none = nullptr;
    if (row < 0 || row >= kDebugActionCount) {
        none = nullptr;
        return none;
    }
    return g_debugActionRunners[row];
}

// Created at the first call and kept until the program ends, so it outlives the dialog.
CTimer& DebugStopwatch()
{
    static CTimer stopwatch;
    return stopwatch;
}

CDebugDlg::CDebugDlg(wxWindow* parent) : CPositionedDialog(IDD_DEBUG_DIALOG, parent), m_timer(this, kDebugTimerId)
{
    Bind(wxEVT_COMBOBOX, &CDebugDlg::OnActionChanged, this, IDC_DEBUG_ACTION);
    Bind(wxEVT_BUTTON, &CDebugDlg::OnBrowseFile, this, IDC_DEBUG_BROWSE_FILE);
    Bind(wxEVT_BUTTON, &CDebugDlg::OnBrowseAux, this, IDC_DEBUG_BROWSE_AUX);
    Bind(wxEVT_TIMER, &CDebugDlg::OnTimer, this, kDebugTimerId);
}

void CDebugDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, IDC_DEBUG_ACTION, m_action);
    // Only needed when reading the controls. If "RC To CSV" is selected but the box reads "RC To
    // CS", m_action becomes -1 and RunAction does nothing.
    if (dx.m_bSaveAndValidate && m_action >= 0) {
        // Text typed over the chosen name is no choice of a row.
        auto* list = dynamic_cast<wxComboBox*>(dx.Host()->FindWindow(IDC_DEBUG_ACTION));
        if (list && list->GetValue() != list->GetString(m_action))
            m_action = -1;
    }
    DDX_Text(dx, IDC_DEBUG_OUTPUT, m_output);
    DDX_Text(dx, IDC_DEBUG_FILE, m_file);
    DDX_Text(dx, IDC_DEBUG_AUX, m_aux);
}

bool CDebugDlg::OnInitDialog()
{
    CPositionedDialog::OnInitDialog();
    // Comes first because it sets m_action to 0, the row whose defaults the next call loads.
    FillActionList();
    LoadActionDefaults();
    const int stretch = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP;
    m_resizer.AddItem(this, IDC_DEBUG_ACTION, stretch);
    m_resizer.AddItem(this, IDC_DEBUG_FILE, stretch);
    m_resizer.AddItem(this, IDC_DEBUG_AUX, stretch);
    m_resizer.AddItem(this, IDC_DEBUG_BROWSE_FILE, ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_DEBUG_BROWSE_AUX, ANCHOR_RIGHT | ANCHOR_TOP);
    m_resizer.AddItem(this, IDC_DEBUG_OUTPUT, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDOK, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.AddItem(this, IDCANCEL, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_resizer.ResizeOnSize(this);
    SetMinSize(wxSize(250, 225));
    return true;
}

void CDebugDlg::FillActionList()
{
    if (auto* list = GetDlgItemAs<wxComboBox>(IDC_DEBUG_ACTION)) {
        list->Clear();
        // The table ends with a row whose name is empty, which stops the loop and is not listed.
        for (int row = 0; *g_debugActions[row].name; ++row)
            list->Append(wxString::FromUTF8(g_debugActions[row].name));
    }
    m_action = 0;
    UpdateData(false);
}

// Overwrites whatever was typed in File and Aux for the row before. With m_action at -1 all three
// texts become empty.
void CDebugDlg::LoadActionDefaults()
{
    m_output = m_action >= 0 && m_action < kDebugActionCount ? g_debugActions[m_action].description : "";
    GetDebugActionDefaults(m_action, m_file, m_aux);
    UpdateData(false);
}

void CDebugDlg::OnActionChanged(wxCommandEvent&)
{
    UpdateData(true);
    LoadActionDefaults();
}

void CDebugDlg::OnBrowseFile(wxCommandEvent&)
{
    // Reads the controls first, so that browsing starts from the typed path and writing the fields
    // back does not undo other edits.
    UpdateData(true);
    if (BrowseForFileName(m_file))
        UpdateData(false);
}

void CDebugDlg::OnBrowseAux(wxCommandEvent&)
{
    UpdateData(true);
    if (BrowseForFileName(m_aux))
        UpdateData(false);
}

void CDebugDlg::OnOK()
{
    // If the controls cannot be read, the dialog stays open and nothing runs.
    if (!UpdateData(true))
        return;
    if (m_action == 0) {
        CPositionedDialog::OnOK();
        return;
    }
    RunAction(m_action);
}

void CDebugDlg::RunAction(int index)
{
    if (index < 0 || index >= kDebugActionCount)
        return;
    // Restored however the action ends, an exception included.
    wxBusyCursor wait;
    if (index == 1) {
        AppMessageBox(g_debugActions[index].name, MB_OK);
        return;
    }
    // Null for row 0, and for any row whose entry was set to null through DebugActionRunner.
    DevActionFn run = g_debugActionRunners[index];
    if (!run)
        return;
    // Copies from before the run, since the action may change the members through io; they are
    // compared afterwards.
    const CString file = m_file;
    const CString aux = m_aux;
    const CString output = m_output;
    DevActionIO io{m_file, m_aux, m_output, this};
    run(io);
    // Only what the action changed is shown again: the list keeps its text.
    if (m_output != output)
        SetDlgItemText(IDC_DEBUG_OUTPUT, m_output);
    if (m_file != file)
        SetDlgItemText(IDC_DEBUG_FILE, m_file);
    if (m_aux != aux)
        SetDlgItemText(IDC_DEBUG_AUX, m_aux);
}

void CDebugDlg::StartTimer(int milliseconds)
{
    // The row's default of 5 ms, for example, starts a timer of 10 ms.
    m_timer.Start(std::max(milliseconds, kShortestDebugTick));
    DebugStopwatch().Restart();
}

void CDebugDlg::OnTimer(wxTimerEvent& event)
{
    ++m_timerTicks;
    // Restarted at each tick, so the stopwatch shows the time since the latest one.
    DebugStopwatch().Restart();
    event.Skip();
}

void StartDebugTimer(DevActionIO& io)
{
    // The cast yields null for any other parent, and for none. A period of zero or less is raised
    // by StartTimer.
    if (auto* dialog = dynamic_cast<CDebugDlg*>(io.parent))
        dialog->StartTimer(StrToInt(io.file));
}

bool BrowseForFileName(CString& path)
{
    IFolderBrowser* browser = GetFolderBrowser();
    if (!browser)
        return false;
    // Kept apart from path, so that Cancel leaves the caller's text as it was.
    const CString chosen = browser->AskFileName("All Files (*.*)|*.*||", "*.*", path.c_str(), true);
    if (chosen.IsEmpty())
        return false;
    path = chosen;
    return true;
}

int RunDebugDialog(wxWindow* parent)
{
    // Lives only for this call, so a timer still running stops when the dialog is closed.
    CDebugDlg dialog(parent);
    return dialog.DoModal();
}
