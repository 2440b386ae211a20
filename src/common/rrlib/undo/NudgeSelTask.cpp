/*
 * Moves the selected objects by one offset and then repairs the joints between them. All objects
 * are recorded and moved first; tables, junctions and tracks are then re-linked in that order, so
 * tracks settle last.
 */
#include "undo/NudgeSelTask.h"

#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"

std::vector<RRObj*> CollectLayoutObjects(Tracks& tracks, uint32_t flagMask)
{
    std::vector<RRObj*> out;
    // The scan keeps its position inside Tracks, so the results are copied out and a caller can go
    // over them several times.
    out.reserve(static_cast<size_t>(tracks.BeginObjectScan(flagMask, true, false)));
    while (RRObj* obj = tracks.GetNextObject())
        out.push_back(obj);
    return out;
}

CNudgeSelTask::CNudgeSelTask(Layout* layout, int dx, int dy) : CRRTask(layout)
{
    // A zero offset leaves the task with nothing recorded.
    if (!layout || (dx == 0 && dy == 0))
        return;
    Tracks& tracks = layout->GetTracks();
    const std::vector<RRObj*> selected = CollectLayoutObjects(tracks, OBJ_SELECTED);
    for (RRObj* obj : selected) {
        Record(obj, UNDO_MODIFIED);
        obj->MoveBy(dx, dy);
    }
    // Tables put their bridges back on the circle, then every track at a
    // moved junction follows it.
    for (RRObj* obj : selected)
        if (auto* j = dynamic_cast<Jxn*>(obj); j && !j->IsJunction())
            j->ResolveLinks();
    for (RRObj* obj : selected)
        if (auto* j = dynamic_cast<Jxn*>(obj); j && j->IsJunction())
            j->UpdateLinkedTracks();
    for (RRObj* obj : selected)
        if (auto* t = dynamic_cast<Track*>(obj))
            t->ResolveLinks();
    tracks.MarkShapesChanged();
}
