#include "view/tools/EditTool.h"

#include <cstdlib>
#include <memory>

#include "doc/KZMDoc.h"
#include "doc/MoveTasks.h"
#include "foundation/CObjList.h"
#include "foundation/Settings.h"
#include "kit/WinUtils.h"
#include "scenery/GeomUtil.h"
#include "track/Ctr.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "undo/TaskMgr.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/ViewServices.h"
#include "view/tools/Hover.h"

namespace {

// Hit kinds the press looks for, with and without the cars.
constexpr int kPressKinds = 543;
constexpr int kPressKindsWithCars = 607;

template <class Fn>
void ForEachNetworkObject(Tracks& tracks, Fn fn)
{
    for (RRObjList* list : {&tracks.GetTrackList(), &tracks.GetJxnList(), &tracks.GetCtrList(),
                            &tracks.GetStationList()})
        for (CObj* obj : list->Items())
            if (auto* rr = dynamic_cast<RRObj*>(obj))
                fn(*rr);
}

// System cursor ids.
enum : int {
    kCursorArrow = 32512,
    kCursorSizeNwse = 32642,
    kCursorSizeWe = 32644,
    kCursorSizeNs = 32645,
    kCursorSizeAll = 32646,
};

// Grid hit bits.
enum : int {
    kGridVertical = 1,
    kGridHorizontal = 2,
    kGridCrossing = kGridVertical | kGridHorizontal,
};

// Whether v lies within tolerance of a line of the grid (origin, spacing).
bool NearGridLine(int v, int origin, int spacing, int tolerance)
{
    if (spacing <= 0)
        return false;
    const int half = spacing / 2;
    return std::abs((std::abs(v - origin) + half) % spacing - half) < tolerance;
}

bool SameGrid(const GridState& a, const GridState& b)
{
    return a.originX == b.originX && a.originY == b.originY && a.spacingX == b.spacingX &&
           a.spacingY == b.spacingY;
}

} // namespace

CDragSelectionTask* EditTool::GetSelectionTask() const
{
    return m_rubberBand ? nullptr : dynamic_cast<CDragSelectionTask*>(m_dragTask.get());
}

bool EditTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // A release that never came: the press ends that drag first.
    if (m_dragTask) {
        OnLButtonUp(point, keyFlags);
        return false;
    }
    m_draggedJxn = -1;
    if (!Tool::OnLButtonDown(view, point, keyFlags))
        return false;
    m_gridDrag = m_rubberBand = false;
    m_pressed = false;
    ShowGridDragState(false, view);
    const int gridHit = CanDragGrid(view) ? HitTestGrid(m_press.layout, GetHitTolerance()) : 0;

    const int mask = (view.displayFlags & VF_TRAINS) ? kPressKindsWithCars : kPressKinds;
    int number = -1;
    int kind = 0;
    RRObj* object = nullptr;
    if (FindObjectAt(m_press.layout, mask, number, kind, &object, true) && object &&
        kind != static_cast<int>(KIND_CAR) && !IsSceneryTypeCode(object->GetType()))
        return PressOnObject(m_press.layout, number, kind, object, keyFlags);

    if (gridHit != 0 && (view.displayFlags & VF_GRID)) {
        auto grid = std::make_unique<CDragGridTask>(&view, GetLayout(), gridHit);
        grid->BeginDrag(m_press.layout, 0);
        SetDragTask(std::move(grid));
        m_gridDrag = true;
        ShowGridDragState(true, view);
        return true;
    }
    auto band = std::make_unique<CDragRectTask>(&view, GetHitTolerance(), view.GetPlateSys(), true);
    band->SetFeedbackAreaFn(MarkObjectsInBand);
    band->SetOverlayFn(DrawOverlayObjects);
    band->BeginDrag(m_press.layout, 0);
    SetDragTask(std::move(band));
    m_rubberBand = true;
    m_pressed = true;
    return true;
}

bool EditTool::PressOnObject(const CPoint& at, int number, int kind, RRObj* object, int keyFlags)
{
    Tracks* tracks = GetLayoutTracks();
    CKZMView* view = GetView();
    if (!tracks || !view)
        return true;
    const bool isJxn = kind == static_cast<int>(KIND_JXN);
    if (isJxn) {
        auto* jxn = dynamic_cast<Jxn*>(object);
        int other = -1;
        // Moving these would tear the curve or the table apart.
        if (!jxn || jxn->IsAtTurntable(other) || jxn->FindCurvedLink(other)) {
            object->Deselect();
            return true;
        }
        if (!(keyFlags & MK_SHIFT))
            tracks->DeselectAll();
        if (!(object->flags & RRF_SCENERY_TABLE))
            object->Select();
        m_draggedJxn = number;
    }
    if (object->IsSelected()) {
        if (keyFlags & MK_CONTROL)
            PasteCopyOfSelection(-1);
        // The copy is what moves: the pressed junction itself must not be
        // dropped anywhere.
        if (m_pastedOnPress)
            m_draggedJxn = -1;
        auto task = std::make_unique<CDragSelectionTask>(view, GetLayout(), GetHitTolerance(),
                                                         view->GetPlateSys(), m_draggedJxn);
        task->SetFeedbackAreaFn(RedrawHighlight);
        task->SetOverlayFn(DrawOverlayObjects);
        task->BeginDrag(at, keyFlags);
        SetDragTask(std::move(task));
        m_pressed = true;
        const CRect moving = tracks->GetObjectsBounds(RRF_SELECTED | DRAGF_DRAGGED | DRAGF_LINKED);
        if (!moving.IsRectEmpty())
            view->RefreshLayoutRect(moving, true);
    }
    // The task moves the junction by its number; it need not stay selected.
    if (isJxn)
        object->Deselect();
    return true;
}

bool EditTool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    if (m_rubberBand)
        keyFlags |= MK_NO_HOVER;
    if (!Tool::OnMouseMove(view, point, keyFlags))
        return false;
    if (m_gridDrag && m_dragTask) {
        m_dragTask->TrackDrag(m_move.layout, keyFlags);
        if (const Layout* layout = GetLayout())
            view.RefreshLayoutRect(CRect(0, 0, layout->GetWidth(), layout->GetHeight()), true);
        SetToolCursor(view, m_move.layout, false);
        return true;
    }
    if (!m_pressed || !m_dragTask)
        return true;
    // A junction dragged over a guide circle lands on the circle's tangent
    // as seen from the far end of its first track.
    if (!m_rubberBand && m_draggedJxn >= 0 && hoverKind == static_cast<int>(KIND_CIRCLE))
        if (Tracks* tracks = GetLayoutTracks())
            if (const Jxn* jxn = tracks->FindJxn(m_draggedJxn); jxn && !jxn->GetLinks().empty())
                if (const Track* first = tracks->FindTrack(jxn->GetLinks().front().track))
                    if (const Jxn* far = first->GetOtherJxn(jxn->id))
                        SnapToCircleTangent(m_move.layout, far->GetPoint(), -1);
    m_dragTask->TrackDrag(m_move.layout, keyFlags);
    return true;
}

bool EditTool::SetToolCursor(CKZMView& view, const CPoint& point, bool shift)
{
    if (m_pressed || m_gridDrag || m_rubberBand) {
        SetViewCursor(view, kCursorArrow, false);
        return true;
    }
    if (CanDragGrid(view)) {
        switch (HitTestGrid(point, GetHitTolerance())) {
        case kGridCrossing:
            SetViewCursor(view, shift ? kCursorSizeAll : kCursorSizeNwse, false);
            return true;
        case kGridVertical: SetViewCursor(view, kCursorSizeWe, false); return true;
        case kGridHorizontal: SetViewCursor(view, kCursorSizeNs, false); return true;
        default: break;
        }
    }
    SetViewCursor(view, kCursorArrow, false);
    return false;
}

bool EditTool::CanDragGrid(const CKZMView& view) const
{
    return (view.displayFlags & VF_GRID) && !GetSettings().GetBool(SettingNo::LockGridDrag);
}

int EditTool::HitTestGrid(const CPoint& point, int tolerance) const
{
    const Layout* layout = GetLayout();
    if (!GetView() || !GetDoc() || !layout)
        return 0;
    const CPoint& o = layout->GetGridOrigin();
    const CSize& s = layout->GetGridSpacing();
    int bits = 0;
    if (NearGridLine(point.x, o.x, s.cx, tolerance))
        bits |= kGridVertical;
    if (NearGridLine(point.y, o.y, s.cy, tolerance))
        bits |= kGridHorizontal;
    return bits;
}

void EditTool::ShowGridDragState(bool on, CKZMView& view)
{
    Layout* layout = GetLayout();
    if (!layout)
        return;
    layout->ShowGridHandle(on);
    view.RefreshAndNotify(layout->GetGridHandleRect(), true, 0);
}

CString EditTool::GetStatusText() const
{
    const Layout* layout = GetLayout();
    if (!m_rubberBand || !m_dragTask || !layout)
        return {};
    const CRect band = RectFromTwoPoints(m_press.layout, m_move.layout);
    return FormatSize(band.Width(), band.Height(), *layout);
}

void EditTool::ClearDragState()
{
    CKZMDoc* doc = GetDoc();
    Layout* layout = doc ? &doc->GetLayout() : nullptr;
    if (m_dragTask) {
        // Without a view the tool is forgetting a closing one: nothing may
        // be drawn there.
        if (auto* ex = dynamic_cast<CDragTaskEx*>(m_dragTask.get()); ex && !m_view)
            ex->DetachView();
        if (auto* task = dynamic_cast<CRRTask*>(m_dragTask.get())) {
            layout = task->GetLayout();
            if (m_dragTask->HasMoved())
                task->Undo();
        }
    }
    if (m_pastedOnPress && doc)
        doc->GetTaskMgr().UndoAndDrop();
    m_pastedOnPress = false;
    if (layout)
        ForEachNetworkObject(layout->GetTracks(), [](RRObj& obj) {
            obj.flags &= ~(OBJ_MARK | DRAGF_DRAGGED | DRAGF_LINKED | RRF_RUBBERBAND);
        });
    if (m_gridDrag && m_view)
        ShowGridDragState(false, *m_view);
    m_gridDrag = m_rubberBand = false;
    m_draggedJxn = -1;
    Tool::ClearDragState();
    if (layout && m_view)
        m_view->RefreshLayoutRect(CRect(0, 0, layout->GetWidth(), layout->GetHeight()), true);
}

bool EditTool::OnLButtonUp(const wxPoint& point, int keyFlags)
{
    CKZMDoc* doc = GetDoc();
    if (!Tool::OnLButtonUp(point, keyFlags) || !GetView() || !doc) {
        m_gridDrag = m_rubberBand = false;
        m_draggedJxn = -1;
        EndDrag();
        return false;
    }
    CKZMView* view = GetView();
    Tracks& tracks = doc->GetLayout().GetTracks();
    // The mark a junction puts on itself and its tracks; a table's bit of
    // the same value is a stored setting and stays.
    ForEachNetworkObject(tracks, [](RRObj& obj) {
        if (obj.GetType() != RRT_TTB && obj.GetType() != RRT_XFT)
            obj.flags &= ~RRF_CONCEALED;
    });

    if (m_gridDrag && m_dragTask)
        ReleaseGridDrag();
    bool refreshAll = false;
    if (WasClick())
        ReleaseClick(point, keyFlags, refreshAll);
    else if (m_rubberBand && m_dragTask) {
        ReleaseBand(keyFlags);
        refreshAll = true;
    } else if (GetSelectionTask())
        ReleaseSelectionDrag(keyFlags);

    m_gridDrag = m_rubberBand = false;
    m_pressed = false;
    m_draggedJxn = -1;
    EndDrag();
    // The steps above pump messages: the layout may have closed meanwhile.
    view = GetView();
    doc = GetDoc();
    if (!view || !doc)
        return true;
    ForEachNetworkObject(doc->GetLayout().GetTracks(),
                         [](RRObj& obj) { obj.flags &= ~RRF_RUBBERBAND; });
    if (refreshAll) {
        const Layout& layout = doc->GetLayout();
        view->RefreshLayoutRect(CRect(0, 0, layout.GetWidth(), layout.GetHeight()), true);
    }
    PumpMessages(static_cast<int>(PumpKind::All), false);
    UpdateHoverAt(0, true);
    if ((view = GetView()) != nullptr)
        view->RepaintOverviewMap();
    return true;
}

void EditTool::ReleaseGridDrag()
{
    CKZMDoc* doc = GetDoc();
    CKZMView* view = GetView();
    ShowGridDragState(false, *view);
    auto* task = dynamic_cast<CDragGridTask*>(m_dragTask.get());
    // A press that left the grid as it was is no edit: nothing to rescale
    // and no undo step. The click that it was is handled on.
    if (!task || SameGrid(doc->GetLayout().GetGridState(), task->GetBefore())) {
        m_dragTask.reset();
        return;
    }
    // The network takes the dragged spacing as its scale's grid.
    view->ApplyLayoutSize(true);
    doc->GetTaskMgr().AddTask(ReleaseAsUndoTask(m_dragTask));
    doc->Modify(true);
}

void EditTool::ReleaseClick(const wxPoint& /*point*/, int keyFlags, bool& refreshAll)
{
    CKZMDoc* doc = GetDoc();
    CKZMView* view = GetView();
    Tracks& tracks = doc->GetLayout().GetTracks();
    if (m_dragTask) {
        m_dragTask->MoveTo(m_release.layout, keyFlags);
        // A click is no move: whatever the jiggle inside the click square
        // moved goes back, as nothing of it reaches the undo stack.
        if (CDragSelectionTask* task = GetSelectionTask(); task && task->HasMoved())
            task->Undo();
    }
    if (m_pastedOnPress) {
        doc->GetTaskMgr().UndoAndDrop();
        m_pastedOnPress = false;
    }
    RRObj* hit = hoverNumber == -1
                     ? nullptr
                     : tracks.FindObjectByNumber(hoverNumber, HitKindToTypeCode(hoverKind));
    const bool extend = (keyFlags & MK_SHIFT) != 0;
    if (!hit) {
        ClearSelection(true);
        GetViewServices().TrackSelectionMayHaveChanged(*view);
    } else if (hoverKind == static_cast<int>(KIND_JXN)) {
        if (!m_jxnThrown)
            view->ThrowJunction(hit->id, false, -1, true);
    } else if (!IsSceneryTypeCode(hit->GetType()) && !(hit->flags & RRF_SCENERY_TABLE)) {
        auto* track = dynamic_cast<Track*>(hit);
        if (track && GetSettings().GetBool(SettingNo::SelectByLocation) && track->HasRealLabel()) {
            const std::set<Track*> same = tracks.FindTracksByLabel(track->GetTag());
            tracks.SelectObjects(std::set<RRObj*>(same.begin(), same.end()), extend);
        } else {
            tracks.SelectObject(hit, extend);
        }
        GetViewServices().TrackSelectionMayHaveChanged(*view);
        hoverNumber = hit->id;
        refreshAll = true;
    }
    FinishGesture();
}

void EditTool::ReleaseBand(int keyFlags)
{
    Tracks* tracks = GetLayoutTracks();
    m_dragTask->MoveTo(m_release.layout, keyFlags);
    const CRect band = RectFromTwoPoints(m_dragTask->GetStartPoint(), m_dragTask->GetCurrentPoint());
    Settings& settings = GetSettings();
    if (settings.GetBool(SettingNo::ZoomOnDrag) && !(keyFlags & MK_SHIFT)) {
        GetView()->ZoomToLayoutRect(band, true);
        settings.SetBool(SettingNo::ZoomOnDrag, false);
    } else if (tracks) {
        tracks->SelectInRect(band, (keyFlags & MK_SHIFT) != 0);
        GetViewServices().TrackSelectionMayHaveChanged(*GetView());
    }
}

void EditTool::ReleaseSelectionDrag(int keyFlags)
{
    CKZMDoc* doc = GetDoc();
    Tracks& tracks = doc->GetLayout().GetTracks();
    CDragSelectionTask* task = GetSelectionTask();
    const int tolerance = GetHitTolerance();
    const CPoint at = m_release.layout;
    int number = -1;
    int kind = 0;
    RRObj* object = nullptr;

    if (m_draggedJxn != -1) {
        // Junctions being dragged never hit; the tracks that move with the
        // junction would, and dropping it on its own track would split
        // that track at its own end.
        if (FindObjectAt(at, KIND_JXN, number, kind, &object, true)) {
            task->SetDropTarget(number, DROP_JXN);
        } else {
            for (RRObj* near : tracks.GetObjectsNear(at, KIND_TRACK, tolerance, false)) {
                auto* t = dynamic_cast<Track*>(near);
                CPoint p = at;
                if (t && !(t->flags & (DRAGF_DRAGGED | DRAGF_LINKED)) &&
                    t->HitTestAndSnap(p, tolerance)) {
                    task->SetDropTarget(t->id, DROP_TRACK);
                    hoverNumber = t->id;
                    hoverKind = static_cast<int>(KIND_TRACK);
                    break;
                }
            }
        }
        // A press that never moved is no edit: nothing is fitted.
        const bool moving = task->HasMoved() || at != task->GetStartPoint();
        const Jxn* jxn = tracks.FindJxn(m_draggedJxn);
        if (moving && jxn && jxn->GetLinkCount() == 1 &&
            FindObjectAt(at, KIND_XFT_EDGE, number, kind, &object, true)) {
            if (Track* t = jxn->GetLinkTrack(0)) {
                // The fit moves the track's ends: they undo with the move.
                for (RRObj* part :
                     {static_cast<RRObj*>(t), static_cast<RRObj*>(tracks.FindJxn(t->GetStartJxn())),
                      static_cast<RRObj*>(tracks.FindJxn(t->GetEndJxn()))})
                    if (part && !task->IsRecorded(part))
                        task->Record(part, UNDO_MODIFIED);
                tracks.FitJxnsToXfertable(t->GetStartJxn(), t->GetEndJxn(), tolerance, -1);
            }
        }
    }
    const bool moved = task->MoveTo(at, keyFlags) || task->HasMoved();
    if (moved && m_draggedJxn != -1 && FindObjectAt(at, KIND_CTR, number, kind, &object, true))
        ConnectJxnToCircle(*task, m_draggedJxn, number);

    m_sweptRect = ToPixels(task->GetAffectedRect());
    if (!moved && m_pastedOnPress) {
        // A long Control-press that never moved: no copy stays behind.
        doc->GetTaskMgr().UndoAndDrop();
        m_pastedOnPress = false;
    }
    FinishGesture();
    if (!moved)
        return; // EndDrag deletes it
    // FinishGesture pumps messages: the layout may have closed meanwhile.
    if (GetDoc() != doc)
        return;
    doc->GetTaskMgr().AddTask(ReleaseAsUndoTask(m_dragTask));
    doc->Modify(true);
}

void EditTool::ConnectJxnToCircle(CDragSelectionTask& task, int jxnNumber, int ctrNumber)
{
    Tracks* tracks = GetLayoutTracks();
    if (!tracks)
        return;
    Jxn* jxn = tracks->FindJxn(jxnNumber);
    Ctr* ctr = tracks->FindCtr(ctrNumber);
    if (!jxn || !ctr || jxn->GetLinkCount() != 1)
        return;
    const Track* t = jxn->GetLinkTrack(0);
    const int far = !t ? -1 : t->GetStartJxn() == jxnNumber ? t->GetEndJxn() : t->GetStartJxn();
    const Jxn* farJxn = tracks->FindJxn(far);
    if (!farJxn)
        return;
    // The junction was dropped on the centre; the join looks for junctions
    // on the circle, so it goes onto the rim first, on the side it came from.
    const CPoint centre = ctr->GetPoint();
    const CPoint from = m_press.layout != centre ? m_press.layout : farJxn->GetPoint();
    if (!task.IsRecorded(jxn))
        task.Record(jxn, UNDO_MODIFIED);
    jxn->SetPoint(PointAlongLine(centre, from, ctr->GetRadius()));
    // The join marks the circle as used up: undo must clear that again.
    if (!task.IsRecorded(ctr))
        task.Record(ctr, UNDO_MODIFIED);
    tracks->ConnectJxns(jxnNumber, far, &task.GetUndoer(), true, false, GetHitTolerance(), -1);
    tracks->ResolveAllLinks();
}
