// The undoable edits of the track network: new track, guide circles and
// turntables, deleting the selection, pasting a clip, splitting a track and
// turning a scenery object into a transfer table. Each performs its edit on
// the layout when it is built and records what it added, removed or changed;
// undo and redo replay the record. ("Double Track" is in scenery/DoubleTrack.h.)
#pragma once

#include <set>
#include <vector>

#include "Geometry.h"
#include "undo/Task.h"

class CObjList;
class Jxn;
class Layout;
class ScnObj;
class Track;
class Tracks;

// Where the cars stood before an edit that moved some of them from one track
// to another (a split hands the cars beyond the cut to the new piece), and
// where they stand after it: undo and redo put them back in step with the
// tracks. Cars are found again by number.
class CarPlacementRecord {
public:
    // Before the edit.
    void TakeBefore(Layout* layout);
    // After it: only the cars that moved are kept.
    void TakeAfter(Layout* layout);
    void ApplyBefore(Layout* layout) const { Apply(layout, false); }
    void ApplyAfter(Layout* layout) const { Apply(layout, true); }
    bool IsEmpty() const { return m_moved.empty(); }

private:
    struct Placement {
        int car = 0;
        int track = 0;
        int dist = 0;
    };
    struct Move {
        Placement before;
        Placement after;
    };
    static std::vector<Placement> Snapshot(Layout* layout);
    void Apply(Layout* layout, bool after) const;

    std::vector<Placement> m_before;
    std::vector<Move> m_moved;
};

// A task whose edit may move cars between tracks: the generic replay, then
// the cars.
class CRRTaskWithCars : public CRRTask {
public:
    using CRRTask::CRRTask;
    void Undo() override;
    void Redo() override;

protected:
    CarPlacementRecord m_cars;
};

// A straight track between two points: a junction within the tolerance of
// each point is used, else one is made there; a track an end falls on is
// split there.
class CNewTrackTask : public CRRTaskWithCars {
public:
    CNewTrackTask(Layout* layout, const CPoint& p, const CPoint& q, int tolerance);
    CString GetName() const override { return "New Track"; }
    // The new track; the layout or the record owns it.
    Track* GetTrack() const { return m_track; }

private:
    Track* m_track = nullptr;
};

// A guide circle; with skip set nothing is made (the turntable task builds
// on this one).
class CNewCircleTask : public CRRTask {
public:
    CNewCircleTask(Layout* layout, const CPoint& centre, int radius, bool skip = false);
    CString GetName() const override { return "New Circle"; }
};

// A turntable with its bridge track.
class CNewTurntableTask : public CNewCircleTask {
public:
    CNewTurntableTask(Layout* layout, const CPoint& centre, int radius);
    CString GetName() const override { return "New Turntable"; }
};

// Deletes the selected objects. A lone selected junction takes the tracks at
// it with it; a junction goes only when every track at it goes too. With
// deselect the objects left selected are deselected.
// The numbers of the tracks CDelTrackSelTask would delete now: the selected
// ones, those at a lone selected junction and the bridges of the tables of
// selected scenery.
std::set<int> TracksDeletedWithSelection(Tracks& tracks);

class CDelTrackSelTask : public CRRTask {
public:
    CDelTrackSelTask(Layout* layout, bool deselect);
    CString GetName() const override { return "Delete"; }
};

// Takes the objects out of their lists, recorded on the task as removed,
// together with every selected junction, and every one of the extra
// junctions, whose tracks all go as well: no track that stays loses an end.
// With deselect, what is left selected is deselected. The links of the
// junctions around them are rebuilt, not resolved.
void RemoveWithFreeJxns(CRRTask& task, const std::vector<RRObj*>& objects,
                        const std::vector<Jxn*>& extraJxns, bool deselect);

// Pastes copies of the clip's objects with their top-left corner at the
// target point, numbered above every number in use; layer -1 keeps each
// scenery object's layer, any other value is given to all of them. The clip
// stays the caller's.
class CPasteTrackTask : public CRRTask {
public:
    CPasteTrackTask(Layout* layout, CObjList& clip, const CPoint& target, int layer);
    CString GetName() const override { return "Paste Track/Scenery"; }
    CRect GetAffectedRect() const override { return m_affected; }
    // Nothing was pasted: an empty clip, or numbers that would leave the
    // object number range.
    bool IsEmpty() const { return m_undo.GetEntries().empty(); }

private:
    CRect m_affected;
};

// The clip's objects take the container for their look-ups; null leaves
// them in no layout.
void SetClipTracks(CObjList& clip, Tracks* tracks);
// A clip (the object clipboard) keeps no pointer into a layout: no container,
// no source object, no table's scenery object.
void DetachClipFromLayout(CObjList& clip);

// Splits a track at a point with a new junction there. A track number that
// no longer exists gives a task that changed nothing.
class CSplitTrackTask : public CRRTaskWithCars {
public:
    CSplitTrackTask(Layout* layout, int trackNumber, const CPoint& at);
    CString GetName() const override { return "Split Track"; }
    bool IsEmpty() const { return m_undo.GetEntries().empty(); }
    int GetTrackNumber() const { return m_trackNumber; }
    const CPoint& GetSplitPoint() const { return m_at; }

private:
    int m_trackNumber = 0;
    CPoint m_at;
};

// A transfer table over the scenery object's rectangle, attached to it.
class CConvertToXfertableTask : public CRRTask {
public:
    CConvertToXfertableTask(Layout* layout, ScnObj* obj);
    CString GetName() const override { return "Convert to Transfer Table"; }
};
