// The Undo and Redo menu items of a layout document: their command ids, the
// items themselves, and the update handlers that enable and name them from
// the document's undo stack.
#pragma once

#include <wx/defs.h>

class CTaskMgr;
class wxMenu;
class wxUpdateUIEvent;

// The toolkit's own Undo and Redo ids (menu ids stay below 0x7fff). The
// active document answers them before the document manager, whose
// handlers serve only its unused command processor.
enum : int {
    ID_EDIT_UNDO = wxID_UNDO,
    ID_EDIT_REDO = wxID_REDO,
};

// "&Undo\tCtrl+Z" and "&Redo\tCtrl+Y" with their status-bar prompts.
void AppendUndoRedoItems(wxMenu& menu);

// Enabled exactly when there is a task to undo (redo), and then named
// "Undo %s\tCtrl+Z" ("Redo %s\tCtrl+Y") after it; a disabled item keeps the
// text it had.
void UpdateUndoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks);
void UpdateRedoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks);
