// The layout document's undo stack: edits pushed as tasks, and the Undo and
// Redo commands with their menu items.
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/RunCommands.h"
#include "doc/UndoCommands.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/PlateHost.h"
#include "view/ViewServices.h"

namespace {

// What the task's undo or redo asks of the view. That is part of the step,
// not a change beside the stack.
void FollowUpInView(const CTask& played, CKZMView* first, bool& changedOutsideUndo)
{
    if (!first)
        return;
    const bool outside = changedOutsideUndo;
    switch (played.GetViewFollowUp()) {
    case TaskViewFollowUp::None: return;
    case TaskViewFollowUp::ReapplyLayoutSize: first->ApplyLayoutSize(false); break;
    case TaskViewFollowUp::ReinitExtent: first->ReinitForExtent(); break;
    }
    changedOutsideUndo = outside;
}

} // namespace

void CKZMDoc::PushTask(std::unique_ptr<CTask> task)
{
    if (!task)
        return;
    m_taskMgr->AddTask(std::move(task));
    // Not a change outside the stack: undoing it can reach the saved state.
    SetModifiedState(true);
}

bool CKZMDoc::UndoTask()
{
    CTask* played = m_taskMgr->Undo(&m_layout);
    if (!played)
        return false;
    FollowUpInView(*played, GetFirstView(), m_changedOutsideUndo);
    AfterUndoOrRedo();
    return true;
}

bool CKZMDoc::RedoTask()
{
    CTask* played = m_taskMgr->Redo(&m_layout);
    if (!played)
        return false;
    FollowUpInView(*played, GetFirstView(), m_changedOutsideUndo);
    AfterUndoOrRedo();
    return true;
}

void CKZMDoc::AfterUndoOrRedo()
{
    // The layout differs from the file unless the stack is back where the
    // last save left it and nothing else changed since.
    SetModifiedState(m_changedOutsideUndo || !m_taskMgr->IsAtSavedState());
    // An open track properties window shows the restored selection.
    if (CKZMView* first = GetFirstView())
        GetViewServices().TrackSelectionMayHaveChanged(*first);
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

void CKZMDoc::Refresh()
{
    RefreshDocument(*this);
}
