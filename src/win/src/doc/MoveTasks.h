// The mouse drag of the edit tool that moves the selected layout objects:
// tracks, junctions, centres, circles, tables, stations and scenery move
// together while the mouse moves, curves at the dragged junctions stay
// tangent to their straight neighbours, a lone centre or table can be
// resized with Shift, and a dragged junction can be dropped onto a track
// (which it splits) or onto another junction (which takes its tracks).
//
// The task is a drag task of the view and an undo task at once. The tool
// owns it as a std::unique_ptr<CDragTask> while the mouse moves; when the
// drag ends with a movement it hands it to the undo stack with
// ReleaseAsUndoTask, which moves the very same object into a
// std::unique_ptr<CTask>. Both bases have virtual destructors, so deleting
// it through either deletes the whole task. A drag that never moved is not
// pushed: its tool deletes it and the record frees only its copies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "track/Layout.h"
#include "undo/Task.h"
#include "undo/TrackTasks.h"
#include "view/tools/DragTask.h"

class Jxn;
class Tracks;

// Types of a drop target.
enum : int {
    DROP_NONE = -1,
    DROP_TRACK = 1, // straight or curved
    DROP_JXN = 3,
};

// Flags the drag gives layout objects while it runs.
inline constexpr uint32_t DRAGF_DRAGGED = 0x4; // moved with the mouse
inline constexpr uint32_t DRAGF_LINKED =
    0x40; // a track at a dragged junction, or a curve kept tangent

class CDragSelectionTask : public CDragTaskEx, public CRRTask {
public:
    // draggedJxn: the junction the drag started on, or -1.
    CDragSelectionTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache,
                       int draggedJxn);

    // --- the drag
    // Records the selection and marks it dragged; works out which junctions
    // keep which curves tangent.
    void BeginDrag(const CPoint& point, int keyFlags) override;
    // Moves (or, with Shift on a lone centre or table, resizes) the dragged
    // objects by the mouse's motion since the last point.
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    // The last step: a dragged junction is dropped on the target (only when
    // the drag moved), then the drag's flags are cleared. Whether it moved.
    bool MoveTo(const CPoint& point, int keyFlags) override;
    // The moved objects themselves.
    void DrawFeedback(wxDC& dc) override;
    CRect GetFeedbackRect() const override;
    // The cache draws the moved objects from the model.
    bool UsesOverlayFeedback() const override { return false; }

    // The track or junction under the release point, set just before MoveTo.
    void SetDropTarget(int number, int type)
    {
        m_dropNumber = number;
        m_dropType = type;
    }
    void SetDraggedJxn(int number) { m_draggedJxn = number; }
    int GetDraggedJxn() const { return m_draggedJxn; }
    // A drag that may resize its centre or table instead of moving it.
    bool MayResizeCentre() const { return m_centreResize; }

    // --- the undo task
    CString GetName() const override { return "Move"; }
    void Undo() override;
    void Redo() override;

    // One junction kept on a curve's circle, tangent to the line toward another.
    struct TangentEntry {
        int place = -1;   // the junction placed
        int lookAt = -1;  // the junction it looks at
        uint8_t side = 0; // which of the two tangent points
        uint8_t kind = 0; // always 0
        int curve = -1;   // the curve whose circle it stays on
    };
    const std::vector<TangentEntry>& GetTangentList() const { return m_tangents; }

private:
    Tracks& GetTracks() const;
    void BuildTangentList();
    void AddTangent(Jxn& place, const Jxn& lookAt, int curveNumber);
    void ApplyTangents();
    void DropDraggedJxn();
    void DropOnTrack(Jxn& dragged, int trackNumber);
    void DropOnJxn(Jxn& dragged, int jxnNumber);

    std::vector<TangentEntry> m_tangents;
    // Cars a split at the drop moved onto the new piece.
    CarPlacementRecord m_cars;
    CPoint m_lastPoint;
    int m_draggedJxn = -1;
    int m_dropNumber = -1;
    int m_dropType = DROP_NONE;
    bool m_centreResize = false;
};

// The edit tool's drag on a line of the track grid: with Shift the grid
// moves with the mouse, otherwise the held line stretches the spacing away
// from the grid line through the origin. The release rescales the network
// to the new spacing, so every object is recorded up front.
class CDragGridTask : public CDragTask, public CRRTask {
public:
    // heldLines: bit 1 a vertical line, bit 2 a horizontal one.
    CDragGridTask(CKZMView* view, Layout* layout, int heldLines);

    // Which line of each axis the press holds, counted from the origin.
    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    // The grid drawn by the layout is all the feedback there is.
    CRect GetFeedbackRect() const override { return {}; }

    CString GetName() const override { return "Adjust Grid"; }
    void Undo() override;
    void Redo() override;
    TaskViewFollowUp GetViewFollowUp() const override
    {
        return TaskViewFollowUp::ReapplyLayoutSize;
    }

    int GetHeldLines() const { return m_held; }
    CPoint GetHeldIndex() const { return m_heldIndex; }
    const GridState& GetBefore() const { return m_before; }
    const GridState& GetAfter() const { return m_after; }

    // The smallest spacing a stretch leaves, in layout units.
    static constexpr int kMinSpacing = 100;

private:
    int m_held = 0;
    CPoint m_heldIndex;
    GridState m_before;
    GridState m_after;
    // The release scales the background picture's placement with the rest.
    LayoutDimensions m_beforeDims;
    LayoutDimensions m_afterDims;
};

// The undo part of a model drag task, taken out of the tool's pointer; null
// (and the pointer left as it was) for a plain rubber band.
std::unique_ptr<CTask> ReleaseAsUndoTask(std::unique_ptr<CDragTask>& drag);
