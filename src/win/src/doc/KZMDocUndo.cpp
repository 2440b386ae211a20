// The layout document's undo stack: edits pushed as tasks, and the Undo and
// Redo commands with their menu items.
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/UndoCommands.h"
#include "undo/TaskMgr.h"

void CKZMDoc::PushTask(std::unique_ptr<CTask> task)
{
    if (!task)
        return;
    m_taskMgr->AddTask(std::move(task));
    // Not a change outside the stack: undoing it can reach the saved state.
    wxDocument::Modify(true);
}

bool CKZMDoc::UndoTask()
{
    if (!m_taskMgr->Undo(&m_layout))
        return false;
    AfterUndoOrRedo();
    return true;
}

bool CKZMDoc::RedoTask()
{
    if (!m_taskMgr->Redo(&m_layout))
        return false;
    AfterUndoOrRedo();
    return true;
}

void CKZMDoc::AfterUndoOrRedo()
{
    // The layout differs from the file unless the stack is back where the
    // last save left it and nothing else changed since.
    wxDocument::Modify(m_changedOutsideUndo || !m_taskMgr->IsAtSavedState());
    GetDocServices().PostMainCommand(174);
}

void CKZMDoc::OnEditUndo(wxCommandEvent&)
{
    UndoTask();
}

void CKZMDoc::OnEditRedo(wxCommandEvent&)
{
    RedoTask();
}

void CKZMDoc::OnUpdateEditUndo(wxUpdateUIEvent& event)
{
    UpdateUndoItem(event, *m_taskMgr);
}

void CKZMDoc::OnUpdateEditRedo(wxUpdateUIEvent& event)
{
    UpdateRedoItem(event, *m_taskMgr);
}
