// The tool that selects and moves track. A click selects what lies under
// it (or throws the junction clicked); a drag from a selected object moves
// the selection, with Control a copy of it; a drag from empty space draws a
// rubber band that selects what it touches, or zooms to it. A dragged track
// end dropped on a curve centre is joined along that circle, and one
// dropped on a transfer-table bridge end is fitted to the table. A drag on
// a line of the shown track grid moves it (Shift) or stretches it.
#pragma once

#include "view/tools/Tool.h"

class CDragSelectionTask;

class EditTool : public Tool {
public:
    EditTool() : Tool(ToolKind::Edit) {}

    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;
    // The band's size while a rubber band runs.
    CString GetStatusText() const override;
    // Escape, or the view closing: a move, grid change or copy in progress
    // goes back, and no drag marks stay on the objects.
    void ClearDragState() override;

    // Bit 1: x lies near a vertical grid line; bit 2: y near a horizontal one.
    int HitTestGrid(const CPoint& point, int tolerance) const;
    // The layout draws the grid's handle while its lines are dragged.
    void ShowGridDragState(bool on, CKZMView& view);

    bool IsRubberBand() const { return m_rubberBand; }
    bool IsGridDrag() const { return m_gridDrag; }
    int GetDraggedJxn() const { return m_draggedJxn; }

private:
    // A press on an object of the network; true when it was handled.
    bool PressOnObject(const CPoint& at, int number, int kind, RRObj* object, int keyFlags);
    void ReleaseClick(const wxPoint& point, int keyFlags, bool& refreshAll);
    void ReleaseBand(int keyFlags);
    void ReleaseSelectionDrag(int keyFlags);
    // Joins the junction's one track to the circle of the centre, on the
    // move's own undo record.
    void ConnectJxnToCircle(CDragSelectionTask& task, int jxnNumber, int ctrNumber);
    CDragSelectionTask* GetSelectionTask() const;
    // The grid is shown and the setting leaves its lines free to drag.
    bool CanDragGrid(const CKZMView& view) const;
    void ReleaseGridDrag();

    bool m_gridDrag = false;
    bool m_rubberBand = false;
    int m_draggedJxn = -1;
};
