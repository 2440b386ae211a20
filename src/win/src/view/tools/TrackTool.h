// The straight-track tool: a drag from one point to another draws a
// straight track. The press starts on a junction when there is one, leaves
// a guide circle along its tangent when the press is on one, and keeps the
// parallel spacing to an existing track; the end point snaps to the tangent
// of another circle or to a preferred angle against the track pressed on.
// With the one-shot setting "ZoomOnDrag" the drag is a zoom rectangle
// instead. The gesture ends in one "New Track" undo step.
#pragma once

#include "view/tools/Tool.h"

class Track;
class Tracks;

class TrackTool : public Tool {
public:
    TrackTool() : Tool(ToolKind::Track) {}

    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    // The snapped angle's cursor (440 + its table index), else the arrow.
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;
    // "length = …" while a track is being drawn.
    CString GetStatusText() const override;

    bool IsZoomRect() const { return m_zoomRect; }
    // The guide circle a tangent drag left from; -1 otherwise.
    int GetTangentCircle() const { return m_tangentCircle; }
    // The angle-table index of the angle the end point snapped to; -1 none.
    int GetSnapCursorIndex() const { return m_snapCursor; }

    // Moves the point onto the line from the junction at that end of the
    // track (0 start, 1 finish) so that a track drawn from there parallel to
    // one of the junction's other tracks lies `spacing` from it. Only a
    // junction of two or more tracks within 4 × spacing counts; false when
    // the point stays.
    static bool SnapParallelStart(CPoint& point, const Track& track, int end, int spacing);

private:
    // The end point of a line drag as the keys and snaps make it: Control
    // makes it horizontal or vertical with the press point; without Shift
    // it snaps to a circle's tangent or else to an angle, and an end on a
    // junction stays on it.
    void AdjustEndPoint(CPoint& end, int keyFlags);
    // The junction within the hit tolerance of the point, which moves onto
    // it; -1 when none.
    int JunctionAt(CPoint& point) const;
    bool SnapToAngle(CPoint& end, const CPoint& press);

    bool m_zoomRect = false;
    int m_tangentCircle = -1;
    int m_snapCursor = -1;
};
