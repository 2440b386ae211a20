// The tool that draws and edits scenery on one of the two scenery layers:
// rectangles, ellipses, texts, polylines and polygons, rubber-band
// selection, moving, resizing and turning by the handles, dragging polygon
// vertices, extending and joining polylines at their ends, recolouring with
// the painter and picking a style or colour from the screen with the
// dropper. Every change is an undo task.
#pragma once

#include <memory>

#include "Geometry.h"
#include "track/Tracks.h"
#include "view/tools/Tool.h"

class CTask;
class PolyObj;
class ScnObj;

// Shape kinds the application's scenery commands choose.
enum : int {
    SHAPE_RECT = 1,
    SHAPE_ELLIPSE = 2,
    SHAPE_TEXT = 3,
    SHAPE_POLYGON = 4,
    SHAPE_LINE = 5,
    SHAPE_SELECT = 7,
    SHAPE_RECOLOR = 8,
};

// True while the scenery tool draws polygons (shape kind 4).
bool IsPolygonMode();
// GetSceneryGridSize and SnapPointToGrid, which the model's own snapping
// uses as well, come with track/Tracks.h.

class SceneryTool : public Tool {
public:
    SceneryTool();
    ~SceneryTool() override;

    void SetShapeKind(int kind);
    int GetShapeKind() const { return m_shape; }
    void SetLayer(int layer) { m_layer = layer; }
    int GetLayer() const { return m_layer; }
    // Shift down or up (from the view); the dropper in recolour mode.
    void SetKeyMode(bool held) override;
    bool IsKeyHeld() const { return m_keyHeld; }

    void Activate() override;
    void Deactivate() override;
    bool EditsScenery() const override { return true; }
    void ClearSelection(bool alsoTrain) override;

    bool OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags) override;
    bool OnLButtonUp(const wxPoint& point, int keyFlags) override;
    bool SetToolCursor(CKZMView& view, const CPoint& point, bool shift) override;
    CString GetStatusText() const override;

    // Select All of the document while this tool is current.
    void SelectAllScenery();
    // The objects of the layer (-1 all) inside the rectangle; without keep
    // the selection is cleared first.
    void SelectSceneryInRect(const CRect& rect, int layer, bool keep);
    // The polyline or polygon of the layer under the point; with a vertex
    // hit its index (else -1) and whether it ends an open polyline.
    PolyObj* FindPolyAt(Tracks& tracks, const CPoint& point, int& vertex, bool& isEnd);
    // A scenery object of any layer lies under the cursor.
    bool IsOverScenery();
    // The dropper: the style of the object under the cursor, or a plain
    // style of the screen colour there, becomes the working style.
    void PickStyleAtCursor();

    bool IsGridSnap() const { return m_gridSnap; }
    bool IsLineDrag() const { return m_lineDrag; }

protected:
    const ScnObj* GetHitSceneryObject() const override;

private:
    // The drag kind of a press: 6 extend, 3 vertex, 5 move or resize,
    // 2 ellipse, 0 line, 1 rectangle, -1 none.
    int ChooseDragKind(ScnObj* obj, int handle, bool onObject, const CPoint& at, int keyFlags);
    void CreateDragTask(int dragKind, ScnObj* obj, int handle);
    // The undo task for what was drawn; null for none.
    std::unique_ptr<CTask> CreateShapeTask(const CRect& rect, CRect& affected, bool shift);
    bool ObjectMatchesShape(const ScnObj* obj) const;
    // Grid snap or the Shift diagonal of a rectangle.
    CPoint AdjustDragPoint(const CPoint& p, int keyFlags) const;
    // The end of a move, resize or vertex drag: one undo step when it moved.
    void ReleaseSelectionDrag(CKZMDoc& doc);

    int m_shape = SHAPE_RECT;
    int m_layer = 0;
    bool m_keyHeld = false;
    bool m_gridSnap = false;
    bool m_lineDrag = false;
};
