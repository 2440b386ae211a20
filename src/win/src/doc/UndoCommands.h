// The Undo and Redo menu items of a layout document: their command ids, the
// items themselves, and the update handlers that enable and name them from
// the document's undo stack.
#pragma once

class CTaskMgr;
class wxMenu;
class wxUpdateUIEvent;

// Ids of their own, so that the document manager's handlers for its own
// command processor never answer them.
enum : int {
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
};

// "&Undo\tCtrl+Z" and "&Redo\tCtrl+Y" with their status-bar prompts.
void AppendUndoRedoItems(wxMenu& menu);

// Enabled exactly when there is a task to undo (redo), and then named
// "Undo %s\tCtrl+Z" ("Redo %s\tCtrl+Y") after it; a disabled item keeps the
// text it had.
void UpdateUndoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks);
void UpdateRedoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks);
