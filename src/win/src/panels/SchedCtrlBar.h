// The Schedule pane: one read-only, multi-line text window holding the
// program's running log while trains and scripts run (arrivals and
// departures, script output, comments and commands, operations messages).
// Its context menu copies, selects and clears the text and switches the
// kinds of lines the application writes. Typing never changes the text; a
// key released while a script runs goes on to the layout view, so that a
// script waiting for a key hears it.
#pragma once

#include <wx/panel.h>
#include <wx/textctrl.h>

#include "CString.h"

class wxMenu;

// The output window's commands.
enum : int {
    ID_SCHED_COPY = 33032,
    ID_SCHED_CLEAR_ALL = 33033,
    ID_SCHED_SHOW_STATIONS = 33034,
    ID_SCHED_SHOW_SCRIPTS = 33035,
    ID_SCHED_ECHO_STATUS = 33036,
    ID_SCHED_SHOW_COMMENTS = 33037,
    ID_SCHED_SHOW_COMMANDS = 33038,
    ID_SCHED_SELECT_ALL = 33039,
};

class SchedTextEdit : public wxTextCtrl {
public:
    SchedTextEdit(wxWindow* parent, wxWindowID id);

    // The context menu as it would open now (items enabled and checked).
    wxMenu* MakePopupMenu();
    // One of the commands above; false for another id.
    bool RunCommand(int id);
    void SelectEverything();
    // Tab stops every 80 dialog units of the window's font; the spacing in
    // pixels (0 when the toolkit keeps its own).
    void ApplyTabStops();
    int GetTabStopPixels() const;
    // A key released in the window: Ctrl+A and Ctrl+C act, and while a
    // script of the active layout runs the key goes to its view.
    void OnKeyReleased(wxKeyEvent& event);

    // The settings the toggles switch, by command; -1 for another id.
    static int SettingOfCommand(int id);

private:
    void OnMenu(wxCommandEvent& event);
    void OnRightDown(wxMouseEvent& event);
};

class SchedCtrlBar : public wxPanel {
public:
    SchedCtrlBar(wxWindow* parent, wxWindowID id);

    // Appends the text at the end (with a line end when asked) and scrolls
    // it into view.
    void AppendOutput(const CString& text, bool addLineEnd);
    // The text so far, line ends as "\n".
    CString GetOutput() const;
    SchedTextEdit* GetEdit() const { return m_edit; }
    // The script font's size changed: the window shows it again.
    void OnScriptFontChanged();

private:
    void OnSize(wxSizeEvent& event);

    SchedTextEdit* m_edit = nullptr;
};
