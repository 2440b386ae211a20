/*
 * Draws, selects, moves, joins and recolours scenery objects, with m_shape deciding what a gesture
 * means. A press looks up the object, picks a drag kind and creates the matching drag task; moves
 * feed that task adjusted points. The release either treats the gesture as a click, pushes a
 * selection drag for undo, or has a shape task built from the final rectangle. The painter shape
 * takes its own path through the same handlers and picks a style while its key is held. Selection
 * lives as flags on the objects themselves, so bounds have to be read before flags are cleared.
 */
#include "view/tools/SceneryTool.h"

#include <cmath>
#include <cstdlib>

#include <wx/dcclient.h>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/MoveTasks.h"
#include "doc/SceneryDragTasks.h"
#include "foundation/Settings.h"
#include "kit/InputDlg.h"
#include "kit/ScreenPixel.h"
#include "kit/WinUtils.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjStyle.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "undo/SceneryTasks.h"
#include "undo/ScnSelTasks.h"
#include "undo/TaskMgr.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/PlateHost.h"
#include "view/tools/DragTask.h"
#include "view/tools/DrawGesture.h"

namespace {

// Lets callers of IsPolygonMode ask without having the tool at hand. It follows m_shape: Activate
// derives it again, and Deactivate clears it.
bool g_polygonMode = false;

// Drag kinds of a press.
enum : int {
    DRAG_NONE = -1,
    DRAG_LINE = 0,
    DRAG_RECT = 1,
    DRAG_ELLIPSE = 2,
    DRAG_VERTEX = 3,
    DRAG_SELECTION = 5,
    DRAG_EXTEND = 6,
};

constexpr int kSceneryArrowCursor = 32512;
constexpr int kCrossCursor = 32515;
constexpr int kSizeNsCursor = 32645;
// The painter's colour swatch on the tool bar shows the working style.
constexpr int kStyleSwatchCommand = 33790;
// Half the size of the square a click without a drag task stands for.
constexpr int kClickRectHalf = 1;

bool AutoSmooth()
{
    return GetSettings()[SettingNo::PolyAutoSmooth].value == "1";
}

bool IsOpenPoly(const ScnObj* obj)
{
    const auto* poly = obj && obj->IsPoly() ? static_cast<const PolyObj*>(obj) : nullptr;
    return poly && !poly->IsClosed();
}

// The scenery objects selected now (flag 2).
int CountSelectedScenery(Tracks& tracks, ScnObj** only)
{
    int count = 0;
    for (CObj* obj : tracks.GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected()) {
            // The second selected object sets the pointer back to null, so it is filled only when
            // exactly one is selected. With none selected it is not written at all, so the caller
            // must initialise it.
            if (only)
                *only = count == 0 ? s : nullptr;
            ++count;
        }
    return count;
}

// Vertex-edit mode goes off on every polyline and polygon.
void ClearPolyEditModes(Tracks& tracks)
{
    for (CObj* obj : tracks.GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsPoly())
            static_cast<PolyObj*>(s)->SetEditPoints(false);
}

} // namespace

bool IsPolygonMode()
{
    return g_polygonMode;
}

SceneryTool::SceneryTool() : Tool(ToolKind::Scenery) {}

SceneryTool::~SceneryTool() = default;

void SceneryTool::SetShapeKind(int kind)
{
    m_shape = kind;
    g_polygonMode = kind == SHAPE_POLYGON;
}

void SceneryTool::SetKeyMode(bool held)
{
    // Pressing the key counts for the painter only, but letting it go is handled for every shape,
    // so the held state cannot outlast a change of shape.
    if (!m_view || (held && m_shape != SHAPE_RECOLOR))
        return;
    const bool wasHeld = m_keyHeld;
    m_keyHeld = held;
    if (held)
        SetViewCursor(*m_view, kCursorDropper, true);
    else if (m_shape == SHAPE_RECOLOR && IsOverScenery())
        SetViewCursor(*m_view, kCursorPainter, true);
    else
        SetViewCursor(*m_view, kSceneryArrowCursor, false);
    // Only a Shift that was really held picks: activating the painter must
    // not replace the style the user chose.
    if (m_shape == SHAPE_RECOLOR && (held || wasHeld))
        PickStyleAtCursor();
}

void SceneryTool::Activate()
{
    Tool::Activate();
    g_polygonMode = m_shape == SHAPE_POLYGON;
    SetKeyMode(false);
}

void SceneryTool::Deactivate()
{
    ClearSelection(false);
    g_polygonMode = false;
    SetKeyMode(false);
}

void SceneryTool::ClearSelection(bool /*alsoTrain*/)
{
    Tracks* tracks = GetLayoutTracks();
    if (!tracks)
        return;
    // The selected train stays: only the layout's objects lose the flag.
    const CRect rect = tracks->GetObjectsBounds(RRF_SELECTED);
    // The bounds had to be read first: after this call no object carries the flag and there would
    // be no area to repaint.
    tracks->DeselectAll();
    if (!rect.IsRectEmpty())
        RefreshArea(rect);
}

const ScnObj* SceneryTool::GetHitSceneryObject() const
{
    // The handles belong to the one selected object; with several selected
    // every hit is the body.
    Tracks* tracks = GetLayoutTracks();
    ScnObj* only = nullptr;
    return tracks && CountSelectedScenery(*tracks, &only) == 1 ? only : nullptr;
}

// --- the press

bool SceneryTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    m_lineDrag = false;
    m_gridSnap = false;
    if (!Tool::OnLButtonDown(view, point, keyFlags))
        return false;
    Tracks* tracks = GetLayoutTracks();
    if (!tracks) {
        EndDrag();
        return false;
    }
    m_gridSnap = (view.displayFlags & VF_SCENERY_GRID) != 0;
    if (m_gridSnap) {
        // Both halves of m_press have to name the same point, so the pixel position is worked out
        // again from the snapped one.
        m_press.layout = SnapPointToGrid(m_press.layout, GetSceneryGridSize());
        m_press.pixel = ToPixels(m_press.layout);
    }
    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    // The look-up uses the point as pressed, not the snapped one: with a grid of 100, a press at
    // 110 would be looked up at 100 and could miss an object that begins at 105.
    const CPoint at = ToLayout(point);
    // Asks for the single selected object at every call, so a second look-up after a paste works
    // with the selection as it is by then.
    auto findAt = [&](int& handle) -> ScnObj* {
        handle = -1;
        const int n = tracks->FindSceneryAt(at, tol, &handle, GetHitSceneryObject(), m_layer);
        return n >= 0 ? tracks->FindScnObj(n) : nullptr;
    };
    int handle = -1;
    ScnObj* obj = findAt(handle);

    bool onObject = false;
    // With a selection, a press on a selected object takes hold of it. Any other press starts a
    // new shape or band and first drops the selection, unless Shift is held to keep it.
    if (CountSelectedScenery(*tracks, nullptr) > 0) {
        if (obj && obj->IsSelected()) {
            onObject = true;
            if ((keyFlags & MK_CONTROL) && handle == HANDLE_INSIDE && m_shape != SHAPE_RECOLOR) {
                PasteCopyOfSelection(m_layer);
                // The copy lies on top of the original: it is what moves.
                if (m_pastedOnPress)
                    obj = findAt(handle);
            }
        } else {
            if (!(keyFlags & MK_SHIFT))
                ClearSelection(false);
            m_lineDrag = true;
        }
    } else {
        m_lineDrag = true;
    }

    const int kind = ChooseDragKind(obj, handle, onObject, m_press.layout, keyFlags);
    if (kind == DRAG_NONE) {
        // No drag follows, but the press still counts as handled; a painter click does its work at
        // the release.
        m_pressed = false;
        return true;
    }
    CreateDragTask(kind, obj, handle);
    // CreateDragTask makes nothing without a view or a layout, so the result is checked before the
    // task is used.
    m_pressed = m_dragTask != nullptr;
    if (!m_dragTask)
        return true;
    // The pre-render worker must not draw while the drag paints.
    view.PostCommand(kCmdStopRenderWorker);
    // The callbacks go in before the drag begins, so they are in place for whatever BeginDrag
    // draws.
    InstallHoverCallbacks(*m_dragTask);
    m_dragTask->BeginDrag(m_press.layout, 0);
    return true;
}

int SceneryTool::ChooseDragKind(ScnObj* obj, int handle, bool onObject, const CPoint& at,
                                int keyFlags)
{
    const auto* poly = obj && obj->IsPoly() ? static_cast<PolyObj*>(obj) : nullptr;
    // Codes below -1 stand for vertices, while -1 means no handle. They count as a vertex drag
    // only while the polygon shows its points for editing.
    const bool vertex = poly && poly->IsEditPoints() && handle < -1;
    bool extend = false;
    // Shift reverses the auto-smooth setting. With the setting on, a plain press near an end
    // extends the line and a Shift press does not; with it off, it is the other way round.
    if (poly && (m_shape == SHAPE_POLYGON || m_shape == SHAPE_LINE) &&
        ((keyFlags & MK_SHIFT) != 0) != AutoSmooth()) {
        const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
        CPoint first, last;
        extend = poly->GetEndPoints(first, last) &&
                 (PointsNear(first, at, tol) || PointsNear(last, at, tol));
    }
    // Tested before the selection, so a press near an end of a selected polyline extends it and
    // does not move it.
    if (extend)
        return DRAG_EXTEND;
    // The painter never moves what it paints: a click recolours, a drag does nothing.
    if (m_shape == SHAPE_RECOLOR)
        return DRAG_NONE;
    if (onObject)
        return vertex ? DRAG_VERTEX : DRAG_SELECTION;
    switch (m_shape) {
    case SHAPE_ELLIPSE: return DRAG_ELLIPSE;
    case SHAPE_POLYGON:
    case SHAPE_LINE: return DRAG_LINE;
    case SHAPE_RECOLOR: return DRAG_NONE;
    // Rectangle, text and selection gestures all drag out a plain rectangle; CreateShapeTask tells
    // them apart at the release.
    default: return DRAG_RECT;
    }
}

void SceneryTool::CreateDragTask(int dragKind, ScnObj* obj, int handle)
{
    CKZMView* view = GetView();
    Layout* layout = GetLayout();
    if (!view || !layout)
        return;
    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    CPlateSys* cache = view->GetPlateSys();
    switch (dragKind) {
    case DRAG_LINE:
        SetDragTask(std::make_unique<CDragLineTask>(view, tol, cache));
        m_lineDrag = true;
        break;
    case DRAG_RECT: SetDragTask(std::make_unique<CDragRectTask>(view, tol, cache, true)); break;
    case DRAG_ELLIPSE: SetDragTask(std::make_unique<CDragCircleTask>(view, tol, cache)); break;
    case DRAG_VERTEX:
        SetDragTask(std::make_unique<CDragPolyPtTask>(view, layout, tol, cache, handle, obj));
        break;
    case DRAG_SELECTION:
        SetDragTask(
            std::make_unique<CDragScnSelectionTask>(view, layout, tol, cache, handle, obj));
        break;
    case DRAG_EXTEND:
        // The cast is valid because ChooseDragKind answers DRAG_EXTEND only for an object that is
        // a PolyObj.
        SetDragTask(std::make_unique<CDragBezLineTask>(view, tol, cache,
                                                       static_cast<PolyObj*>(obj)));
        break;
    default: break;
    }
}

// --- the move

CPoint SceneryTool::AdjustDragPoint(const CPoint& p, int keyFlags) const
{
    if (m_gridSnap) {
        const int grid = GetSceneryGridSize();
        // A moved selection keeps its top-left object on the grid, not the
        // point where it was taken.
        if (auto* task = dynamic_cast<CDragScnSelectionTask*>(m_dragTask.get());
            task && task->GetHandle() == HANDLE_INSIDE) {
            // The offset is taken out, the rest is snapped and the offset is put back. With a grid
            // of 100 and an offset of (30, 40), the point (560, 170) becomes (530, 130), snaps to
            // (500, 100) and is returned as (530, 140).
            const CPoint off = task->GetGridOffset();
            const CPoint snapped = SnapPointToGrid(CPoint(p.x - off.x, p.y - off.y), grid);
            return CPoint(snapped.x + off.x, snapped.y + off.y);
        }
        return SnapPointToGrid(p, grid);
    }
    // Shift makes a square by taking the height from the width and ignoring the pointer's y. A
    // press at (100, 300) with the pointer at (250, 330) gives (250, 450), a square of 150. Grid
    // snapping returns earlier, so it takes precedence.
    if (m_shape == SHAPE_RECT && (keyFlags & MK_SHIFT))
        return CPoint(p.x, p.x + (m_press.layout.y - m_press.layout.x));
    return p;
}

bool SceneryTool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // A move message without a change of position would only repeat the tracking and the repaint.
    if (point == m_move.pixel)
        return false;
    // Picking a style bypasses the base handler, so the view and the position are recorded here.
    if (m_shape == SHAPE_RECOLOR && m_keyHeld) {
        AttachView(&view);
        m_move = {point, ToLayout(point)};
        PickStyleAtCursor();
        return true;
    }
    if (!Tool::OnMouseMove(view, point, keyFlags | MK_NO_HOVER))
        return false;
    if (!m_pressed || !m_dragTask)
        return true;
    const CPoint p = AdjustDragPoint(m_move.layout, keyFlags);
    // Read before tracking, so the union below covers both the place left behind and the new one.
    const CRect old = m_dragTask->GetFeedbackRect();
    m_dragTask->TrackDrag(p, keyFlags);
    if (!m_lineDrag) {
        CRect area;
        area.UnionRect(old, m_dragTask->GetFeedbackRect());
        if (!area.IsRectEmpty())
            view.RefreshAndNotify(area, true, 0);
        // Pumping can run other handlers, so it comes last; neither the view nor the task is used
        // after it.
        PumpMessages(static_cast<int>(PumpKind::All), false);
    }
    return true;
}

// --- the release

bool SceneryTool::OnLButtonUp(const wxPoint& point, int keyFlags)
{
    m_lineDrag = false;
    if (!GetView() || !Tool::OnLButtonUp(point, keyFlags)) {
        EndDrag();
        return false;
    }
    CKZMDoc* doc = GetDoc();
    Tracks* tracks = GetLayoutTracks();
    if (!doc || !tracks) {
        EndDrag();
        return false;
    }
    const bool shift = (keyFlags & MK_SHIFT) != 0;
    // The same adjustment as during the moves, so the result agrees with the preview the user saw.
    const CPoint released = AdjustDragPoint(m_release.layout, keyFlags);
    if (m_dragTask)
        m_dragTask->MoveTo(released, keyFlags);

    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    CRect before = tracks->GetObjectsBounds(RRF_SELECTED);
    // Besides finding the object, this sets the hover to it, or clears the hover when nothing is
    // there.
    auto findAtRelease = [&]() -> ScnObj* {
        int handle = -1;
        const int n =
            tracks->FindSceneryAt(m_release.layout, tol, &handle, GetHitSceneryObject(), m_layer);
        ScnObj* found = n >= 0 ? tracks->FindScnObj(n) : nullptr;
        hoverNumber = found ? found->id : -1;
        hoverKind = found ? static_cast<int>(KIND_SCENERY) : 0;
        return found;
    };
    // The margin is three pixels converted to layout units, so it looks the same at every zoom.
    before.InflateRect(PixelsToLayout(3));
    const bool click = WasClick();

    if (click && m_shape != SHAPE_RECOLOR) {
        // A click is no move: what the jiggle moved goes back, then the copy
        // a Control-press made, before anything is looked up.
        if (auto* task = dynamic_cast<CDragScnSelectionTask*>(m_dragTask.get());
            task && task->HasMoved())
            task->Undo();
        // The task was built with the pressed object, which may be the copy, so it goes before the
        // undo takes that copy away.
        EndDrag();
        if (m_pastedOnPress) {
            doc->GetTaskMgr().UndoAndDrop();
            m_pastedOnPress = false;
        }
        // Looked up afresh, since the undo above may have removed the object found at the press.
        ScnObj* obj = findAtRelease();
        if (!ObjectMatchesShape(obj))
            return false;
        // Read before ClearSelection drops the flag; the vertex toggle and the Shift toggle below
        // both depend on it.
        const bool wasSelected = obj->IsSelected();
        if (!shift) {
            ClearSelection(false);
            if (!before.IsRectEmpty())
                RefreshArea(before);
        }
        // The first click on a polygon selects it with its vertices hidden, and each further click
        // turns vertex editing on or off. Shift clicks leave that mode alone.
        if (obj->GetType() == RRT_PLY && !shift) {
            auto* poly = static_cast<PolyObj*>(obj);
            if (wasSelected) {
                const bool on = !poly->IsEditPoints();
                // One polygon at a time shows its vertices.
                if (on)
                    ClearPolyEditModes(*tracks);
                poly->SetEditPoints(on);
            } else {
                poly->SetEditPoints(false);
            }
        }
        // Objects of another layer are not selected. Within the layer, a Shift click on a selected
        // object takes it out of the selection, and any other click puts it in.
        if (obj->GetLayer() == m_layer) {
            if (shift && wasSelected) {
                obj->Deselect();
            } else {
                obj->Select();
                hoverNumber = obj->id;
                hoverKind = static_cast<int>(KIND_SCENERY);
            }
            CRect bounds;
            obj->GetBounds(bounds);
            bounds.InflateRect(PixelsToLayout(3));
            RefreshArea(bounds);
        }
        doc->RefreshSceneryProperties();
        return true;
    }
    if (click && m_shape == SHAPE_RECOLOR && m_keyHeld) {
        PickStyleAtCursor();
        EndDrag();
        return true;
    }
    if (!click && m_shape == SHAPE_RECOLOR) {
        EndDrag();
        return true;
    }
    if (!click && !m_dragTask) {
        EndDrag();
        return true;
    }
    if (dynamic_cast<CDragScnSelectionTask*>(m_dragTask.get())) {
        ReleaseSelectionDrag(*doc);
        return true;
    }

    // Only a painter click arrives here without a drag task. It gets a small square so that it
    // passes the empty test: a release at (500, 300) gives (499, 299) to (501, 301).
    CRect rect = m_dragTask ? m_dragTask->GetFeedbackRect()
                            : CRect(released.x - kClickRectHalf, released.y - kClickRectHalf,
                                    released.x + kClickRectHalf, released.y + kClickRectHalf);
    if (auto* line = dynamic_cast<CDragLineTask*>(m_dragTask.get());
        line && line->GetFirstPoint() == line->GetSecondPoint())
        rect.SetRectEmpty(); // a line without length makes nothing
    if (rect.IsRectEmpty()) {
        EndGestureWithoutEdit(*this);
        return true;
    }
    CRect affected;
    std::unique_ptr<CTask> task = CreateShapeTask(rect, affected, shift);
    // The prompt for a text pumps messages: the view may have closed.
    if (!GetView() || GetDoc() != doc)
        return true;
    // Set even when no task came back, since a band selection makes no task but still has an area
    // to repaint.
    if (!affected.IsRectEmpty())
        m_sweptRect = ToPixels(affected);
    if (task)
        CommitGesture(std::move(task));
    else
        EndGestureWithoutEdit(*this);
    return true;
}

void SceneryTool::ReleaseSelectionDrag(CKZMDoc& doc)
{
    auto* task = dynamic_cast<CDragScnSelectionTask*>(m_dragTask.get());
    // The rectangle and the moved flag are read while the task is still held; ReleaseAsUndoTask
    // gives it away below.
    const CRect feedback = task->GetFeedbackRect();
    const bool moved = task->HasMoved();
    if (!moved && m_pastedOnPress) {
        // A long Control-press that never moved: no copy stays behind.
        doc.GetTaskMgr().UndoAndDrop();
        m_pastedOnPress = false;
    }
    // A drag that never moved leaves no undo step; EndDrag then disposes of its task.
    if (moved)
        doc.PushTask(ReleaseAsUndoTask(m_dragTask));
    FinishGesture();
    EndDrag();
    doc.RefreshSceneryProperties();
    CKZMView* view = GetView();
    // The view and document are checked again, because the calls above may have changed what the
    // tool is attached to.
    if (view && GetDoc() == &doc && !feedback.IsRectEmpty())
        view->RefreshAndNotify(feedback, true, 0);
}

std::unique_ptr<CTask> SceneryTool::CreateShapeTask(const CRect& rect, CRect& affected, bool shift)
{
    // A null result is not always a failure: a band selection returns null with this rectangle
    // filled, while a cancelled text returns null and leaves it empty.
    affected.SetRectEmpty();
    Layout* layout = GetLayout();
    if (!layout)
        return nullptr;
    Tracks& tracks = layout->GetTracks();
    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    std::unique_ptr<CRRTask> task;
    switch (m_shape) {
    case SHAPE_POLYGON:
    case SHAPE_LINE: {
        const auto* line = dynamic_cast<const CDragLineTask*>(m_dragTask.get());
        if (!line)
            return nullptr;
        const CPoint p1 = line->GetFirstPoint();
        const CPoint p2 = line->GetSecondPoint();
        bool nearP = false;
        // An existing polyline end near either point decides the task. None makes a new polyline,
        // one gets the segment added, and two different ones are joined by it. The second search
        // is handed the first polyline so that it can be told apart.
        PolyObj* first = tracks.FindPolylineEndNear(p1, p2, tol, nullptr, m_layer, nearP);
        if (!first) {
            task = std::make_unique<CNewPolyObjTask>(layout, p1, p2, m_layer);
            break;
        }
        // Shift reverses the auto-smooth setting here too, as in ChooseDragKind: with the setting
        // on, holding Shift gives a segment that is not smoothed.
        const bool smooth = shift != AutoSmooth();
        if (PolyObj* second = tracks.FindPolylineEndNear(p1, p2, tol, first, m_layer, nearP))
            task = std::make_unique<CJoinPolyObjsTask>(layout, first, second, p1, p2, tol, smooth);
        else
            task = std::make_unique<CAddToPolyObjTask>(layout, first, p1, p2, tol, smooth);
        break;
    }
    case SHAPE_SELECT: {
        SelectSceneryInRect(rect, m_layer, shift);
        affected = tracks.GetObjectsBounds(RRF_SELECTED);
        return nullptr;
    }
    case SHAPE_RECOLOR:
        task = std::make_unique<CRecolorSelScnObjsTask>(layout, tol, m_layer, m_release.layout, 0);
        break;
    default: {
        CString text;
        if (m_shape == SHAPE_TEXT) {
            text = "text";
            // An empty answer makes no object, as Cancel does.
            if (!InputText(text, "Scenery Object Text", "Enter text:") || text.IsEmpty())
                return nullptr;
            // The dialog pumped messages: the layout may have closed.
            if (GetLayout() != layout)
                return nullptr;
        }
        // Shapes other than ellipse and text end up as a rectangle.
        const int kind = m_shape == SHAPE_ELLIPSE || m_shape == SHAPE_TEXT ? m_shape : SCN_RECT;
        auto made = std::make_unique<CNewScnObjTask>(layout, rect, kind, m_layer, text, CString());
        if (m_shape == SHAPE_TEXT && made->GetObject() && GetView() && GetView()->GetCanvas()) {
            // The view's mapping is applied to the context before measuring, so that the text's
            // size comes out in layout units and can be joined with the other rectangles.
            wxClientDC dc(GetView()->GetCanvas());
            GetView()->GetMapping().Apply(dc);
            int lineHeight = 0;
            affected = made->GetObject()->CalcTextRect(dc, lineHeight);
        }
        task = std::move(made);
        break;
    }
    }
    // For a text this adds the task's own area to the measured one; for other shapes the rectangle
    // is still empty and simply takes the task's area.
    if (task)
        affected.UnionRect(affected, task->GetAffectedRect());
    return task;
}

bool SceneryTool::ObjectMatchesShape(const ScnObj* obj) const
{
    if (!obj || m_shape == SHAPE_RECOLOR)
        return false;
    // The rectangle shape also accepts closed polygons, and the line and polygon shapes take any
    // polyline, open or closed. The selection shape falls to the default and accepts everything.
    switch (m_shape) {
    case SHAPE_RECT:
        return (obj->GetKind() == SCN_RECT && !obj->IsPoly()) ||
               (obj->IsPoly() && static_cast<const PolyObj*>(obj)->IsClosed());
    case SHAPE_ELLIPSE: return obj->GetKind() == SCN_ELLIPSE && !obj->IsPoly();
    case SHAPE_TEXT: return obj->GetKind() == SCN_TEXT && !obj->IsPoly();
    case SHAPE_POLYGON:
    case SHAPE_LINE: return obj->IsPoly();
    default: return true;
    }
}

// --- selection and look-ups

void SceneryTool::SelectAllScenery()
{
    const Layout* layout = GetLayout();
    if (!layout)
        return;
    // Selection works by containment, so an object that sticks out of the layout's extent is left
    // out, as are those of other layers.
    SelectSceneryInRect(CRect(0, 0, layout->GetWidth(), layout->GetHeight()), m_layer, false);
}

void SceneryTool::SelectSceneryInRect(const CRect& rect, int layer, bool keep)
{
    Tracks* tracks = GetLayoutTracks();
    if (!tracks)
        return;
    if (!keep)
        ClearSelection(false);
    CRect area = rect;
    // A band dragged up or to the left has its corners swapped, and the containment test needs
    // them in order.
    area.NormalizeRect();
    for (CObj* item : tracks->GetScenery().Items()) {
        auto* obj = dynamic_cast<ScnObj*>(item);
        // A layer of -1 takes the objects of every layer.
        if (!obj || (layer != -1 && obj->GetLayer() != layer))
            continue;
        CRect bounds;
        obj->GetBounds(bounds);
        bounds.NormalizeRect();
        // The whole bounds must lie inside the band; touching or crossing it is not enough.
        if (!RectInsideRect(bounds, area))
            continue;
        obj->Select();
        // A turntable attached to the object is selected with it, so both carry the flag together.
        if (Turntable* table = obj->GetAttachedTable())
            table->Select();
    }
    const CRect selected = tracks->GetObjectsBounds(RRF_SELECTED);
    if (!selected.IsRectEmpty())
        RefreshArea(selected);
    GetDocServices().PostMainCommand(kToolRefreshCommand);
}

PolyObj* SceneryTool::FindPolyAt(Tracks& tracks, const CPoint& point, int& vertex, bool& isEnd)
{
    vertex = -1;
    isEnd = false;
    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    const int n = tracks.FindSceneryAt(point, tol, nullptr, nullptr, m_layer);
    ScnObj* obj = n >= 0 ? tracks.FindScnObj(n) : nullptr;
    if (!obj || !obj->IsPoly())
        return nullptr;
    auto* poly = static_cast<PolyObj*>(obj);
    int code = -1;
    if (poly->HitTestScenery(point, tol, code, m_layer) && code < -1) {
        // Vertex codes count down from -2: code -2 is vertex 0 and code -5 is vertex 3. Hits on
        // the body or an ordinary handle leave the vertex at -1, though the polygon is still
        // returned.
        vertex = -2 - code;
        isEnd = !poly->IsClosed() && poly->IsEndVertexCode(code);
    }
    return poly;
}

bool SceneryTool::IsOverScenery()
{
    Tracks* tracks = GetLayoutTracks();
    return tracks && tracks->FindSceneryAt(GetCursorLayoutPoint(), 1, nullptr, nullptr, -1) >= 0;
}

void SceneryTool::PickStyleAtCursor()
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    // The pixel matters only where no object is found; it then replaces the fill colour of the
    // default style, unless it could not be read.
    const COLORREF colour = GetPixelAtCursor(CPoint(0, 0));
    ScnObjStyle& style = GetPainterStyle();
    if (const ScnObj* obj =
            GetSceneryObjectAt(*layout, GetCursorLayoutPoint(), GetHitTolerance(), m_layer)) {
        style.CopyFrom(obj->GetStyle());
        // An open line has no inside: its fill says nothing.
        if (IsOpenPoly(obj))
            style.fill = ScnObjStyle::NewObjectStyle().fill;
    } else {
        style.CopyFrom(ScnObjStyle::NewObjectStyle());
        if (colour != CLR_INVALID)
            style.fill.color = colour;
    }
    GetDocServices().PostMainCommand(kStyleSwatchCommand);
}

// --- cursor and status

bool SceneryTool::SetToolCursor(CKZMView& view, const CPoint& point, bool /*shift*/)
{
    if (m_shape == SHAPE_RECOLOR && m_keyHeld) {
        SetViewCursor(view, kCursorDropper, true);
        return true;
    }
    Tracks* tracks = GetLayoutTracks();
    if (!tracks || tracks->GetScenery().GetCount() == 0)
        return false;
    const int selected = CountSelectedScenery(*tracks, nullptr);
    // Without a selection only the line, polygon and painter shapes care about what lies under the
    // pointer; the others leave the cursor to the caller.
    if (selected == 0 && m_shape != SHAPE_POLYGON && m_shape != SHAPE_LINE &&
        m_shape != SHAPE_RECOLOR)
        return false;
    int number = -1;
    int kind = 0;
    RRObj* found = nullptr;
    if (!FindObjectAt(point, KIND_SCENERY, number, kind, &found, false))
        return false;
    auto* obj = dynamic_cast<ScnObj*>(found);
    if (!obj)
        return false;
    const int tol = PixelsToLayout(kSceneryTolerancePixels).cx;
    int handle = -1;
    if (!obj->HitTestScenery(point, tol, handle, m_layer))
        handle = -1;

    bool vertexHit = false;
    if (obj->IsPoly()) {
        auto* poly = static_cast<PolyObj*>(obj);
        // A vertex counts in edit mode, or when it is a free end of an open polyline that is not
        // selected, where a new segment can be attached.
        vertexHit = handle < -1 && (poly->IsEditPoints() || (!poly->IsClosed() &&
                                                             poly->IsEndVertexCode(handle) &&
                                                             !poly->IsSelected()));
        if (vertexHit &&
            (m_shape == SHAPE_POLYGON || m_shape == SHAPE_LINE || m_shape == SHAPE_SELECT)) {
            SetViewCursor(view, kCrossCursor, false);
            return true;
        }
        // A polygon that has lost its selection also loses its edit mode here, so asking for the
        // cursor can change the object. A vertex that cannot be edited drops the object, which
        // leads to the plain arrow below.
        if (poly->IsEditPoints() && !poly->IsSelected())
            poly->SetEditPoints(false);
        else if (!poly->IsEditPoints() && handle < -1)
            obj = nullptr;
    }
    // Several selected objects move as one, so single handles do not count.
    if (selected > 1)
        handle = HANDLE_INSIDE;
    if (!obj) {
        SetViewCursor(view, kSceneryArrowCursor, false);
        return true;
    }
    int cursor = kSceneryArrowCursor;
    bool own = false;
    if (obj->IsSelected()) {
        // The handle is turned by the object's rotation, rounded to whole degrees, so the resize
        // arrows match the direction seen on the screen.
        const int turned =
            HandleForAngle(handle, static_cast<double>(std::lround(obj->GetRotation())));
        cursor = CursorForHandle(turned);
        if (selected == 1 && handle == HANDLE_TOPRIGHT) {
            cursor = kCursorRotate;
            own = true;
        } else if (vertexHit && cursor == kSceneryArrowCursor) {
            cursor = kSizeNsCursor;
        }
    }
    if (m_shape == SHAPE_RECOLOR) {
        int code = 0;
        const auto* group = obj->IsGroup() ? static_cast<GroupObj*>(obj) : nullptr;
        // A group shows the painter only over one of its members, not over the gaps between them.
        if (!group || group->HitTestMembers(point, tol, code)) {
            cursor = kCursorPainter;
            own = true;
        }
    }
    SetViewCursor(view, cursor, own);
    return true;
}

CString SceneryTool::GetStatusText() const
{
    const Layout* layout = GetLayout();
    if (!m_pressed || !m_dragTask || !layout)
        return {};
    // A line reports its length between its two points; other drags report the width and height of
    // the feedback rectangle.
    if (const auto* line = dynamic_cast<const CDragLineTask*>(m_dragTask.get())) {
        CString text;
        text.Format("length = %s",
                    FormatLength(PointDistance(line->GetFirstPoint(), line->GetSecondPoint()),
                                 *layout)
                        .c_str());
        return text;
    }
    const CRect r = m_dragTask->GetFeedbackRect();
    return FormatSize(r.Width(), r.Height(), *layout);
}
