// The developer's maintenance dialog ("Debug Dialog"): a list of batch
// actions, the File and Aux texts they take, and an output box that shows
// what the chosen action expects. No menu reaches it; the application opens
// it from a hidden command when started with --developer.
#pragma once

#include <wx/timer.h>

#include "CString.h"
#include "devtools/DevActions.h"
#include "kit/DlgItemResizer.h"
#include "kit/FontableDialog.h"

class wxCommandEvent;
class wxTimerEvent;
class CTimer;

inline constexpr int IDD_DEBUG_DIALOG = 809;
inline constexpr int IDC_DEBUG_ACTION = 1401;
inline constexpr int IDC_DEBUG_FILE = 1214;
inline constexpr int IDC_DEBUG_AUX = 1215;
inline constexpr int IDC_DEBUG_BROWSE_FILE = 1242;
inline constexpr int IDC_DEBUG_BROWSE_AUX = 1243;
inline constexpr int IDC_DEBUG_OUTPUT = 1268;
inline constexpr int kDebugTimerId = 12;

class CDebugDlg : public CPositionedDialog {
public:
    explicit CDebugDlg(wxWindow* parent);

    CString GetPositionKey() const override { return "Debug_Dialog"; }
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    // Go: row 0 closes the dialog as OK; any other row runs and the dialog stays.
    void OnOK() override;

    // Puts the table's names into the list and selects row 0.
    void FillActionList();
    // The selected row's description, File and Aux into the fields.
    void LoadActionDefaults();
    // Runs one row's action under the wait cursor; a row outside the table
    // (-1: text typed into the list) runs nothing.
    void RunAction(int index);
    // Starts window timer 12 with that period (at least 10 ms, as the
    // system's own timers) and restarts the debug stopwatch.
    void StartTimer(int milliseconds);
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    int GetTimerTicks() const { return m_timerTicks; }

    int m_action = 0; // the list's selection, -1 for none or typed text
    CString m_file;
    CString m_aux;
    CString m_output;

private:
    void OnActionChanged(wxCommandEvent& event);
    void OnBrowseFile(wxCommandEvent& event);
    void OnBrowseAux(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    CDlgItemResizer m_resizer;
    wxTimer m_timer;
    int m_timerTicks = 0;
};

// Shows the open-file dialog starting at path; true, and path the chosen
// file's full path, on OK; path unchanged on Cancel.
bool BrowseForFileName(CString& path);

// The action of "Start timer": the dialog's timer at the period typed in
// File. Nothing happens when the parent is not a Debug Dialog.
void StartDebugTimer(DevActionIO& io);

// The stopwatch that every tick of the dialog's timer restarts.
CTimer& DebugStopwatch();

// The action each row runs (null for rows 0 and 1, which the dialog answers
// itself); tests put their own in for a while.
DevActionFn& DebugActionRunner(int row);

// Opens the dialog modally over the window.
int RunDebugDialog(wxWindow* parent);
