/*
 * Switches a layout's trains and scripts between two kept placements, the rewind point and the
 * state captured when the task was built. Each task has its own done flag, so a repeated Undo or
 * Redo does nothing. The linked version holds one such task per layout with a rewind point, plays
 * those whose layout is still open, then posts a command.
 */
#include "undo/RewindTasks.h"

#include "foundation/ModelServices.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"
#include "trains/TrainPlacement.h"
#include "trains/Trains.h"

std::unique_ptr<TrainPlacement> ClonePlacement(const TrainPlacement& placement)
{
    // The derived kind is tested first, since copying through the base type would cut off its
    // extra state.
    if (const auto* ao = dynamic_cast<const TrainPlacement_AO*>(&placement))
        return std::make_unique<TrainPlacement_AO>(*ao);
    return std::make_unique<TrainPlacement>(placement);
}

// --- one layout

CRewindTask::CRewindTask(Layout* layout, const TrainPlacement& rewindPoint, bool perform)
    : CRRTask(layout), m_path(layout->GetFilePath()), m_before(ClonePlacement(rewindPoint)),
      m_rewindPoint(ClonePlacement(rewindPoint))
{
    // A copy of the rewind point's kind, so that it captures the same state.
    m_before->Capture(layout->GetTrains());
    if (perform)
        Redo();
}

// Defined here, where TrainPlacement is complete; the header only declares it, and unique_ptr
// needs the full type to delete.
CRewindTask::~CRewindTask() = default;

void CRewindTask::Restore(TrainPlacement& placement)
{
    Trains& trains = m_layout->GetTrains();
    m_messages.ClearRows();
    placement.Restore(trains, m_messages);
    // The number sets are rebuilt after the restore, so that they match the trains and cars it
    // left.
    trains.GetTrainList().RebuildNumberSet();
    trains.RebuildCarIdSet();
    trains.SetTrainsChanged(true);
    // Whatever crossed between the layouts is back where it started.
    m_layout->SetLinkedMark(false);
}

void CRewindTask::Redo()
{
    if (m_done)
        return;
    m_layout->GetScripts().RewindScripts();
    Restore(*m_rewindPoint);
    m_done = true;
}

void CRewindTask::Undo()
{
    if (!m_done)
        return;
    m_layout->GetScripts().UndoRewindScripts();
    Restore(*m_before);
    m_done = false;
}

// --- linked layouts

CMultiDocRewindTask::CMultiDocRewindTask(Layout* layout, const std::vector<Layout*>& linked,
                                         PlacementOf placementOf, int commandId,
                                         OpenLayoutOf openLayout)
    : CRRTask(layout), m_commandId(commandId), m_openLayout(std::move(openLayout))
{
    std::vector<Layout*> all{layout};
    for (Layout* other : linked)
        if (other && other != layout)
            all.push_back(other);
    // Built with perform false, so each layout's current state is captured before the first
    // rewind; Redo below then plays them.
    for (Layout* each : all)
        if (const TrainPlacement* point = placementOf ? placementOf(*each) : nullptr)
            m_tasks.push_back(std::make_unique<CRewindTask>(each, *point, false));
    Redo();
}

CMultiDocRewindTask::~CMultiDocRewindTask() = default;

// A linked layout counts as closed when its path is empty or no lookup function was given.
bool CMultiDocRewindTask::IsStillOpen(const CRewindTask& task) const
{
    if (task.GetLayout() == m_layout)
        return true;
    // Compared as addresses only: a closed layout is never looked into.
    return m_openLayout && !task.GetDocumentPath().IsEmpty() &&
           m_openLayout(task.GetDocumentPath()) == task.GetLayout();
}

void CMultiDocRewindTask::Play(bool undo)
{
    for (const auto& task : m_tasks)
        if (IsStillOpen(*task)) {
            if (undo)
                task->Undo();
            else
                task->Redo();
        }
    m_done = !undo;
    // Sent once, after all the tasks have played; a command id of 0 sends nothing.
    if (m_commandId)
        GetModelServices().PostMainCommand(m_commandId);
}

void CMultiDocRewindTask::Redo()
{
    if (!m_done)
        Play(false);
}

void CMultiDocRewindTask::Undo()
{
    if (m_done)
        Play(true);
}
