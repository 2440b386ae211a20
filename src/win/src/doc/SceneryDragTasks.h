// The remaining mouse drags that are undo tasks as well: moving, resizing
// and turning the selected scenery by its handles, moving one polyline
// vertex, rescaling the track network into a rectangle and changing the
// layout's extent; the keyboard resize of the selection; and the curve
// preview of a polyline being extended (a drag only). The tool owns a drag
// task while the mouse moves and hands it to the undo stack with
// ReleaseAsUndoTask (MoveTasks.h).
#pragma once

#include <memory>
#include <vector>

#include "foundation/CObj.h"
#include "track/Layout.h"
#include "undo/Task.h"
#include "view/tools/DragTask.h"

class PolyObj;
class ScnObj;

// Handle codes of scenery and rescale drags are those of CObj.h: edges 8
// left, 1 top, 4 right, 2 bottom, corners their sums; 15 the body; -2 - i
// is polyline vertex i.
enum : int {
    HANDLE_ROTATE = HANDLE_TOPRIGHT, // the top-right corner of a single object
    HANDLE_BODY = HANDLE_INSIDE,
};
// The handle across the rectangle: top for bottom, left for right.
int OppositeHandle(int code);

class CDragScnSelectionTask : public CDragTaskEx, public CRRTask {
public:
    CDragScnSelectionTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache, int handle,
                          ScnObj* clicked);
    ~CDragScnSelectionTask() override;

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    bool MoveTo(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;
    CRect GetFeedbackRect() const override;

    CString GetName() const override { return "Move Scenery"; }

    int GetHandle() const { return m_handle; }
    // From the top-left object of the selection to the press point: the
    // grid snap of a body drag keeps that object on the grid.
    const CPoint& GetGridOffset() const { return m_gridOffset; }

protected:
    // The selected scenery objects of the layout.
    std::vector<ScnObj*> SelectedScenery() const;
    CRect SelectionBounds() const;
    void MoveSelection(const CPoint& point);
    void RotateClicked(const CPoint& point);
    void ResizeClicked(const CPoint& point, bool keepProportions);

    int m_handle = 0;
    ScnObj* m_clicked = nullptr;
    std::unique_ptr<ScnObj> m_clickedCopy;
    bool m_single = false;
    CPoint m_startCentre;
    CPoint m_oppositeStart;
    CPoint m_gridOffset;
};

class CDragPolyPtTask : public CDragScnSelectionTask {
public:
    using CDragScnSelectionTask::CDragScnSelectionTask;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    CString GetName() const override { return "Move Vertex"; }
};

// Rescales (or with the body moves) the whole track network into the
// rectangle a corner is dragged to, keeping its proportions.
class CDragResizeTask : public CDragTaskEx, public CRRTask {
public:
    CDragResizeTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache, int handle);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;
    CRect GetFeedbackRect() const override { return m_rect; }

    CString GetName() const override { return "Rescale/Move Track"; }
    const CRect& GetRect() const { return m_rect; }
    // The rectangle the drag starts from; set before BeginDrag.
    void SetRect(const CRect& r) { m_rect = r; }

protected:
    int m_handle = 0;
    CRect m_rect;
    CRect m_startRect;
};

// The layout's extent; no edge comes closer than 800 units to the other.
class CDragRedimTask : public CDragResizeTask {
public:
    CDragRedimTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache, int handle);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void SetEndPoint(const CPoint& point, int keyFlags) override;
    bool MoveTo(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;

    CString GetName() const override { return "Resize Layout"; }
    void Undo() override;
    void Redo() override;
    TaskViewFollowUp GetViewFollowUp() const override { return TaskViewFollowUp::ReinitExtent; }

    const LayoutDimensions& GetBefore() const { return m_before; }
    const LayoutDimensions& GetAfter() const { return m_after; }

private:
    LayoutDimensions m_before;
    LayoutDimensions m_after;
};

// The arrow keys with a resize handle active: the edges of the code (or a
// polyline's vertex) move by (dx, dy).
class CNudgeScnObjResizeTask : public CRRTask {
public:
    CNudgeScnObjResizeTask(Layout* layout, int dx, int dy, int handle);
    CString GetName() const override { return "Resize"; }
};

// The line of a polyline's extension with the curve it will make at the
// joint. Not an undo task.
class CDragBezLineTask : public CDragLineTask {
public:
    CDragBezLineTask(CKZMView* view, int margin, CPlateSys* cache, PolyObj* poly);

    void BeginDrag(const CPoint& point, int keyFlags) override;
    void DrawFeedback(wxDC& dc) override;
    CRect GetFeedbackRect() const override;
    const CPoint& GetControlPoint() const { return m_control; }

private:
    PolyObj* m_poly = nullptr;
    CPoint m_control;
};
