/*
 * Fills a menu with the two items and, on each update event, turns the task manager's current
 * state into the item's enabled flag and caption.
 */
#include "doc/UndoCommands.h"

#include <wx/event.h>
#include <wx/menu.h>

#include "undo/TaskMgr.h"

void AppendUndoRedoItems(wxMenu& menu)
{
    menu.Append(ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action");
    menu.Append(ID_EDIT_REDO, "&Redo\tCtrl+Y", "Redo the previously undone action");
}

void UpdateUndoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks)
{
    const bool can = tasks.CanUndo();
    event.Enable(can);
    // The name is asked for only when there is a task, and is read as UTF-8.
    if (can)
        event.SetText(wxString::FromUTF8(MakeUndoMenuText(tasks.GetUndoName()).c_str()));
}

void UpdateRedoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks)
{
    const bool can = tasks.CanRedo();
    event.Enable(can);
    if (can)
        event.SetText(wxString::FromUTF8(MakeRedoMenuText(tasks.GetRedoName()).c_str()));
}
