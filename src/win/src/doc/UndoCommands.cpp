#include "doc/UndoCommands.h"

#include <wx/event.h>
#include <wx/menu.h>

#include "undo/TaskMgr.h"

namespace {

constexpr const char* kPlainUndo = "&Undo\tCtrl+Z";
constexpr const char* kPlainRedo = "&Redo\tCtrl+Y";

} // namespace

void AppendUndoRedoItems(wxMenu& menu)
{
    menu.Append(ID_EDIT_UNDO, kPlainUndo, "Undo the last action");
    menu.Append(ID_EDIT_REDO, kPlainRedo, "Redo the previously undone action");
}

// A disabled item goes back to its plain text: the step it named may be
// gone (a new edit drops the undone ones).
void UpdateUndoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks)
{
    const bool can = tasks.CanUndo();
    event.Enable(can);
    event.SetText(can ? wxString::FromUTF8(MakeUndoMenuText(tasks.GetUndoName()).c_str())
                      : wxString(kPlainUndo));
}

void UpdateRedoItem(wxUpdateUIEvent& event, const CTaskMgr& tasks)
{
    const bool can = tasks.CanRedo();
    event.Enable(can);
    event.SetText(can ? wxString::FromUTF8(MakeRedoMenuText(tasks.GetRedoName()).c_str())
                      : wxString(kPlainRedo));
}
