/*
 * Turns a press, drag and release into a new circle or turntable. The press creates a drag task,
 * moves update its feedback square, and the release reads centre and radius back from that square
 * and commits what MakeTask returns. TurntableTool shares the whole gesture and differs only in
 * the virtual hooks. The base Tool handler runs first in each mouse step, and its refusal stops
 * the step.
 */
#include "view/tools/CircleTool.h"

#include "track/Layout.h"
#include "undo/TrackTasks.h"
#include "view/KZMView.h"
#include "view/tools/DragTask.h"
#include "view/tools/DrawGesture.h"

namespace {

constexpr int kCircleArrowCursor = 32512;

} // namespace

bool CircleTool::OnLButtonDown(CKZMView& view, const wxPoint& point, int keyFlags)
{
    if (!Tool::OnLButtonDown(view, point, keyFlags))
        return false;
    auto task = std::make_unique<CDragCircleTask>(&view, GetHitTolerance(), view.GetPlateSys());
    InstallHoverCallbacks(*task);
    task->BeginDrag(m_press.layout, 0);
    SetDragTask(std::move(task));
    return true;
}

bool CircleTool::OnMouseMove(CKZMView& view, const wxPoint& point, int keyFlags)
{
    // Drawing tools keep the highlight where it is.
    if (!Tool::OnMouseMove(view, point, keyFlags | MK_NO_HOVER))
        return false;
    if (m_pressed && m_dragTask)
        m_dragTask->TrackDrag(m_move.layout, keyFlags);
    return true;
}

bool CircleTool::OnLButtonUp(const wxPoint& point, int keyFlags)
{
    if (!Tool::OnLButtonUp(point, keyFlags)) {
        EndDrag();
        return false;
    }
    auto* circle = dynamic_cast<CDragTaskEx*>(m_dragTask.get());
    if (circle) {
        // A click creates nothing; it clears the selection and answers true for a circle, false
        // for a turntable.
        if (WasClick()) {
            ClearSelection(true);
            EndDrag();
            return ClickResult();
        }
        CPoint centre;
        // Reading the drawn square keeps radius snapping and Shift moves in the result. Left 100
        // and right 300 give centre x 200 and radius 100.
        const int radius = GetRadius(*circle, centre);
        Layout* layout = GetLayout();
        // The limit itself is too small: a turntable, with minimum 1, needs a radius of at least
        // 2.
        if (layout && radius > MinimumRadius()) {
            std::unique_ptr<CRRTask> task = MakeTask(*layout, centre, radius);
            CRect swept = task->GetAffectedRect();
            swept.InflateRect(SweptMargin(), SweptMargin());
            m_sweptRect = ToPixels(swept);
            CommitGesture(std::move(task));
            return true;
        }
    }
    EndGestureWithoutEdit(*this);
    return true;
}

std::unique_ptr<CRRTask> CircleTool::MakeTask(Layout& layout, const CPoint& centre, int radius) const
{
    return std::make_unique<CNewCircleTask>(&layout, centre, radius, false);
}

std::unique_ptr<CRRTask> TurntableTool::MakeTask(Layout& layout, const CPoint& centre,
                                                 int radius) const
{
    return std::make_unique<CNewTurntableTask>(&layout, centre, radius);
}

bool CircleTool::SetToolCursor(CKZMView& view, const CPoint& /*point*/, bool /*shift*/)
{
    SetViewCursor(view, kCircleArrowCursor, false);
    return true;
}

CString CircleTool::GetStatusText() const
{
    const auto* circle = dynamic_cast<const CDragTaskEx*>(m_dragTask.get());
    const Layout* layout = GetLayout();
    if (!circle || !layout)
        return {};
    CPoint centre;
    CString text;
    // The cast is needed because a printf-style argument list expects a plain character pointer
    // for %s.
    text.Format("radius = %s",
                static_cast<const char*>(FormatLength(GetRadius(*circle, centre), *layout)));
    return text;
}
