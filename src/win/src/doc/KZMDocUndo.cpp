// The layout document's undo stack: edits pushed as tasks, and the Undo and
// Redo commands with their menu items.
#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/MoveTasks.h"
#include "doc/UndoCommands.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"
#include "view/PlateHost.h"
#include "view/ViewServices.h"

namespace {

// A grid drag changed the layout's size: the view takes the size the undo
// or redo restored. That is part of the step, not a change beside the stack.
void ReapplyLayoutSizeAfter(CTask* played, CKZMView* first, bool& changedOutsideUndo)
{
    if (!first || !dynamic_cast<CDragGridTask*>(played))
        return;
    const bool outside = changedOutsideUndo;
    first->ApplyLayoutSize(false);
    changedOutsideUndo = outside;
}

} // namespace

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
    CTask* played = m_taskMgr->Undo(&m_layout);
    if (!played)
        return false;
    ReapplyLayoutSizeAfter(played, GetFirstView(), m_changedOutsideUndo);
    AfterUndoOrRedo();
    return true;
}

bool CKZMDoc::RedoTask()
{
    CTask* played = m_taskMgr->Redo(&m_layout);
    if (!played)
        return false;
    ReapplyLayoutSizeAfter(played, GetFirstView(), m_changedOutsideUndo);
    AfterUndoOrRedo();
    return true;
}

void CKZMDoc::AfterUndoOrRedo()
{
    // The layout differs from the file unless the stack is back where the
    // last save left it and nothing else changed since.
    wxDocument::Modify(m_changedOutsideUndo || !m_taskMgr->IsAtSavedState());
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
    m_layout.GetTrains().ArrangeAllCars();
    m_layout.GroupFlaggedTracks();
    CKZMView* first = GetFirstView();
    if (first)
        first->PostCommand(kCmdStopRenderWorker);
    Tracks& tracks = m_layout.GetTracks();
    tracks.RebuildIndexes();
    tracks.MarkListsChanged();
    if (first)
        first->ResetPlateSys();
    LayoutRectHint hint(1, CRect(0, 0, m_layout.GetWidth(), m_layout.GetHeight()));
    UpdateAllViews(nullptr, &hint);
    if (first) {
        GetViewServices().OnZoomChanged(*first);
        first->PostCommand(kCmdRenderVisible);
    }
}
