// The script text control of the script editor and of Script Central's
// pages: its context menu with "Set Next Command Here", an Undo that flips
// the script's position between two statements after such a move, and the
// command-box mode in which Return runs the line before the caret.
#pragma once

#include <memory>

#include <wx/textctrl.h>

#include "CString.h"

class wxMenu;

// Posted to the parent in command-box mode: the line to run (GetString).
wxDECLARE_EVENT(EVT_SCRIPT_COMMAND_LINE, wxCommandEvent);

enum : int {
    ID_SCRIPT_SET_NEXT = 33021,
    ID_SCRIPT_EDIT_UNDO = 57643,
    ID_SCRIPT_EDIT_CUT = 57635,
    ID_SCRIPT_EDIT_COPY = 57634,
    ID_SCRIPT_EDIT_PASTE = 57637,
    ID_SCRIPT_EDIT_DELETE = 57632,
    ID_SCRIPT_EDIT_SELECT_ALL = 32823,
};

class CScriptTextEdit : public wxTextCtrl {
public:
    CScriptTextEdit();

    // Non-zero: Return runs the line before the caret (set by the owner).
    int commandBoxMode = 0;
    // Character position of the last right click; 0 before the first.
    int lastClickPos = 0;
    CString lastCommandLine;
    int newIndex = -1;
    int oldIndex = -1;
    bool undoFlip = false;

    void ResetSetNext();
    // What a right click at the control position records, before its menu.
    void SetClickPosition(long position) { lastClickPos = static_cast<int>(position); }
    // The context menu as the right click shows it, items enabled.
    std::unique_ptr<wxMenu> BuildContextMenu();

    // Command handlers, also reached from the context menu.
    void OnSetNextHere();
    void OnUndo();
    // Return in command-box mode; false when the key goes on as usual.
    bool HandleCommandBoxReturn();

private:
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnMenu(wxCommandEvent& event);
    // The script editor this control sits in, or null.
    class CScriptDlg* GetScriptDialog() const;

    wxDECLARE_DYNAMIC_CLASS(CScriptTextEdit);
};
