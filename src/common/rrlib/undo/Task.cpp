/*
 * Replays a task's record backwards and forwards in strict turns, and marks the spatial indexes of
 * the lists it touched as stale.
 */
#include "undo/Task.h"

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Tracks.h"

void CRRTask::Undo()
{
    if (!m_undo.IsUndone())
        m_undo.Undo();
}

void CRRTask::Redo()
{
    if (m_undo.IsUndone())
        m_undo.Redo();
}

void CRRTask::OnAdded()
{
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    // Driven by the record alone, so a task that records nothing must mark its lists itself.
    for (const UndoEntry& e : m_undo.GetEntries()) {
        if (RRObjList* list = tracks.GetListFor(e.object))
            list->GetQuadMapper().SetStale();
        // A junction that moved takes its tracks' ends along.
        if (auto* j = dynamic_cast<const Jxn*>(e.object); j && j->IsJunction())
            tracks.GetTrackList().GetQuadMapper().SetStale();
    }
}
