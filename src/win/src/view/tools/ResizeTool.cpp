/*
 * Turns drags on two frames, the layout's extent and the rectangle around its tracks, into resize
 * tasks. A press hit-tests both frames, and the sign of the resulting code picks the task:
 * positive for the contents, negative for the extent. Moves feed that task, and an extent drag
 * changes the layout at each step, while a contents drag only tracks. The release hands the task
 * to the document for undo. The reference rectangle kept in Tracks is shared state: emptying it
 * makes the next hit test measure the tracks again.
 */
#include "view/tools/ResizeTool.h"

#include <memory>

#include "doc/DocServices.h"
#include "doc/KZMDoc.h"
#include "doc/MoveTasks.h"
#include "doc/SceneryDragTasks.h"
#include "foundation/CObj.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/tools/DragTask.h"
#include "view/tools/Hover.h"

namespace {

constexpr int kResizeCursorArrow = 32512;
constexpr int kCursorNwse = 32642;
constexpr int kCursorNesw = 32643;
constexpr int kCursorWe = 32644;
constexpr int kCursorNs = 32645;
constexpr int kResizeCursorSizeAll = 32646;
constexpr const char* kModeHint = "Click blank space or press ESC to terminate resizing";

// An edge code has bits of one axis only, so HANDLE_TOP alone fails, while HANDLE_TOP |
// HANDLE_LEFT has one of each and passes.
bool IsCorner(int code)
{
    return (code & (HANDLE_TOP | HANDLE_BOTTOM)) != 0 && (code & (HANDLE_LEFT | HANDLE_RIGHT)) != 0;
}

// No junctions or trains over the network while it moves.
void DrawNothingOver(wxDC&, CKZMView&, const CRect&) {}

} // namespace

void ResizeTool::Activate()
{
    Tool& current = GetCurrentTool();
    // When this tool is already the current one, null is stored, so Deactivate can never activate
    // the tool it is leaving.
    m_previous = &current != this ? &current : nullptr;
    Tool::Activate();
    if (m_view)
        BeginResizeMode(*m_view);
}

void ResizeTool::BeginResizeMode(CKZMView& view)
{
    m_view = &view;
    if (Layout* layout = view.GetLayout())
        layout->GetTracks().SetRescaleRefRect(CRect());
    SendToView(view, kToolRefreshCommand);
    GetDocServices().ShowStatusInformation(kModeHint);
}

void ResizeTool::Deactivate()
{
    if (m_view)
        SendToView(*m_view, kToolRefreshCommand);
    Tool* previous = m_previous;
    // Cleared before the other tool is activated, so a second Deactivate finds nothing to bring
    // back.
    m_previous = nullptr;
    if (previous && previous != this) {
        previous->SetView(m_view);
        previous->Activate();
    }
}

CRect ResizeTool::ContentsRect()
{
    Layout* layout = GetLayout();
    if (!layout)
        return {};
    Tracks& tracks = layout->GetTracks();
    CRect r = tracks.GetRescaleRefRect();
    // An empty rectangle means "not measured". The result is stored, so the hit test made for each
    // cursor update need not measure the tracks again; code that changes the extent or moves the
    // tracks has to store an empty rectangle.
    if (r.IsRectEmpty()) {
        tracks.GetTrackList().GetExtent(r);
        tracks.SetRescaleRefRect(r);
    }
    return r;
}

int ResizeTool::HitTestHandles(const CPoint& point)
{
    Layout* layout = GetLayout();
    if (!layout)
        return 0;
    CRectangObj frame;
    frame.rect = CRect(0, 0, layout->GetWidth(), layout->GetHeight());
    const int tolerance = GetHitTolerance();
    const int extent = frame.HitTest(point, nullptr, tolerance);
    // The extent is tested first and wins where both frames have a handle. HANDLE_INSIDE must be
    // passed over here, as nearly every point of the layout lies inside the extent and the
    // contents would never be tested.
    if (extent != HANDLE_NONE && extent != HANDLE_INSIDE)
        return -extent;
    frame.rect = ContentsRect();
    const int code = frame.HitTest(point, nullptr, tolerance);
    return IsCorner(code) ? code : 0;
}

bool ResizeTool::SetToolCursor(CKZMView& view, const CPoint& point, bool /*shift*/)
{
    if (!m_view)
        return false;
    if (m_pressed) {
        SetViewCursor(view, kResizeCursorArrow, false);
        return true;
    }
    int cursor = kResizeCursorArrow;
    int code = HitTestHandles(point);
    // The sign tells only which frame was hit; the cursor depends on the handle alone.
    code = code < 0 ? -code : code;
    switch (code) {
    case HANDLE_TOP:
    case HANDLE_BOTTOM: cursor = kCursorNs; break;
    case HANDLE_RIGHT:
    case HANDLE_LEFT: cursor = kCursorWe; break;
    case HANDLE_TOPRIGHT:
    case HANDLE_BOTTOMLEFT: cursor = kCursorNesw; break;
    case HANDLE_BOTTOMRIGHT:
    case HANDLE_TOPLEFT: cursor = kCursorNwse; break;
    case HANDLE_INSIDE: cursor = kResizeCursorSizeAll; break;
    default: break;
    }
    SetViewCursor(view, cursor, false);
    return true;
}

bool ResizeTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    m_resizing = m_rescaling = false;
    if (!Tool::OnLButtonDown(view, point, keyFlags | MK_NO_HOVER))
        return false;
    Layout* layout = GetLayout();
    if (!layout)
        return true;
    // The added bit also keeps the saved value from being 0, which OnLButtonUp reads as "nothing
    // saved".
    m_savedFlags = view.displayFlags | VF_TRACK_LINES;
    view.displayFlags = (view.displayFlags & ~(VF_TRAINS | VF_TRACK_LINES)) | VF_TRACK_LINES;
    const int code = HitTestHandles(m_press.layout);
    std::unique_ptr<CDragResizeTask> task;
    if (code > 0) {
        task = std::make_unique<CDragResizeTask>(&view, layout, GetHitTolerance(),
                                                 view.GetPlateSys(), code);
        task->SetRect(ContentsRect());
        task->BeginDrag(m_press.layout, keyFlags);
        m_resizing = true;
        m_firstResizeMove = true;
    } else if (code < 0) {
        // The code is negated back, since the task expects the plain handle: -HANDLE_RIGHT from
        // the hit test goes in as HANDLE_RIGHT.
        task = std::make_unique<CDragRedimTask>(&view, layout, GetHitTolerance(),
                                                view.GetPlateSys(), -code);
        task->BeginDrag(m_press.layout, keyFlags);
        m_rescaling = true;
    }
    if (task) {
        task->SetOverlayFn(DrawNothingOver);
        // With the mouse captured, moves and the release still arrive when the pointer leaves the
        // canvas. The release gives up one capture only, so a second one must not be taken here.
        if (ZoomCanvas* canvas = view.GetCanvas(); canvas && !canvas->HasCapture())
            canvas->CaptureMouse();
        SetDragTask(std::move(task));
    }
    return true;
}

bool ResizeTool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // CDragRedimTask derives from CDragResizeTask, so this cast finds the task of either kind of
    // drag.
    auto* task = dynamic_cast<CDragResizeTask*>(m_dragTask.get());
    const CRect before = task ? task->GetFeedbackRect() : CRect();
    if (!Tool::OnMouseMove(view, point, keyFlags | MK_NO_HOVER))
        return false;
    if (!m_pressed || !task)
        return true;
    if (m_resizing) {
        if (m_firstResizeMove) {
            view.RefreshLayoutRect(task->GetFeedbackRect(), false);
            m_firstResizeMove = false;
        }
        task->TrackDrag(m_move.layout, keyFlags);
    } else if (m_rescaling) {
        task->TrackDrag(m_move.layout, keyFlags);
        const CRect r = task->GetFeedbackRect();
        Layout* layout = GetLayout();
        if (layout) {
            // The cast holds because m_rescaling is set only together with a CDragRedimTask.
            auto* redim = static_cast<CDragRedimTask*>(task);
            layout->SetExtent(r, layout->ComputeOriginShift(redim->GetBefore()));
            layout->GetTracks().SetRescaleRefRect(CRect());
            CRect swept = before;
            // The union also covers what a shrinking extent gives up: from a width of 2000 to 1800
            // the area still reaches 2000.
            swept.UnionRect(before, r);
            view.ZoomTo(true, &swept);
            GetDocServices().ShowStatusInformation(layout->DescribeSize());
        }
    }
    return true;
}

bool ResizeTool::OnLButtonUp(const wxPoint& point, int keyFlags)
{
    CKZMView* view = m_view;
    if (view && m_savedFlags != 0)
        view->displayFlags = m_savedFlags;
    m_savedFlags = 0;
    if (Tool::OnLButtonUp(point, keyFlags | MK_NO_HOVER)) {
        auto* task = dynamic_cast<CDragResizeTask*>(m_dragTask.get());
        if (task && (m_resizing || m_rescaling) && view) {
            const bool rescaled = m_rescaling;
            task->SetOverlayFn(DrawOverlayObjects);
            // Read before MoveTo and before the task is given away, so it is the rectangle of the
            // last tracked move.
            const CRect r = task->GetFeedbackRect();
            task->MoveTo(m_release.layout, keyFlags);
            CKZMDoc* doc = view->GetKZMDoc();
            Layout* layout = view->GetLayout();
            std::unique_ptr<CTask> undo = ReleaseAsUndoTask(m_dragTask);
            if (doc && undo)
                doc->PushTask(std::move(undo));
            FinishGesture();
            if (ZoomCanvas* canvas = view->GetCanvas(); canvas && canvas->HasCapture())
                canvas->ReleaseMouse();
            if (rescaled && layout) {
                // Shifting by the negated corner brings the origin back: a rectangle starting at
                // (-200, -100) gives a shift of (200, 100).
                layout->SetExtent(r, CPoint(-r.left, -r.top));
                view->ZoomTo(false, nullptr);
            }
            if (layout)
                layout->GetTracks().SetRescaleRefRect(CRect());
            if (doc)
                doc->Modify(true);
            m_resizing = m_rescaling = false;
            GetDocServices().SendMainCommand(kToolRefreshCommand);
        } else if (WasClick()) {
            // Empty space: the mode ends.
            EndDrag();
            Deactivate();
            // Without a previous tool this one is still current after Deactivate, and the edit
            // tool takes over.
            if (Tool* edit = FindTool(ToolKind::Edit); edit && &GetCurrentTool() == this) {
                edit->SetView(view);
                edit->Activate();
            }
            return true;
        }
    }
    // Reached after a finished drag and also after a press that hit no handle but moved too far
    // for a click.
    EndDrag();
    return true;
}
