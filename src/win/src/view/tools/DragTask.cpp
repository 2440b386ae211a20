#include "view/tools/DragTask.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "scenery/GeomUtil.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"
#include "view/tools/SnapOptions.h"
#include "view/tools/Tool.h"

namespace {

// The task whose feedback the view's paints draw.
CDragTaskEx* g_overlayTask = nullptr;

// Taken while a feedback is drawn over a composed area; nothing else takes it.
std::mutex& OverlayLock()
{
    static std::mutex lock;
    return lock;
}

// No inverting raster operation on GTK: the feedback is a dark line.
const wxColour kFeedbackColour(0, 0, 0);

// One pixel wide at the context's scale, given in its logical units.
wxPen FeedbackPen(const wxDC& dc, wxPenStyle style)
{
    const int width = std::max(1, static_cast<int>(std::lround(dc.DeviceToLogicalXRel(1))));
    return wxPen(kFeedbackColour, width, style);
}

// The rectangle spanning both; an all-zero rectangle counts as none, a
// zero-width one (a straight line, a point) still has a place.
CRect Span(const CRect& a, const CRect& b)
{
    if (a.IsRectNull())
        return b;
    if (b.IsRectNull())
        return a;
    CRect na = a, nb = b;
    na.NormalizeRect();
    nb.NormalizeRect();
    return CRect(std::min(na.left, nb.left), std::min(na.top, nb.top), std::max(na.right, nb.right),
                 std::max(na.bottom, nb.bottom));
}

} // namespace

// --- CDragTask

CDragTask::CDragTask(CKZMView* view, int margin) : m_view(view), m_margin(margin) {}

void CDragTask::BeginDrag(const CPoint& point, int /*keyFlags*/)
{
    m_start = point;
}

void CDragTask::TrackDrag(const CPoint& point, int keyFlags)
{
    // GTK cannot draw an inverting shape and erase it again: the shape only
    // follows the point; the cached tasks below show it.
    if (!m_moved && point == m_start)
        return;
    m_moved = true;
    SetEndPoint(point, keyFlags);
}

bool CDragTask::MoveTo(const CPoint& point, int keyFlags)
{
    m_current = point;
    TrackDrag(m_current, keyFlags);
    return m_current != m_start;
}

// --- CDragTaskEx

CDragTaskEx::CDragTaskEx(CKZMView* view, int margin, CPlateSys* cache)
    : CDragTask(view, margin), m_cache(cache)
{}

CDragTaskEx::~CDragTaskEx()
{
    if (g_overlayTask == this) {
        std::lock_guard<std::mutex> lock(OverlayLock());
        g_overlayTask = nullptr;
    }
    // The view may still show this task though another has become current
    // since (a drag in another view after a lost capture).
    if (m_view && m_view->GetDragOverlay() == this) {
        m_view->SetDragOverlay(nullptr);
        if (!m_lastArea.IsRectEmpty()) {
            m_view->InvalidateLayoutRect(m_lastArea);
            if (wxWindow* canvas = m_view->GetCanvas())
                canvas->Update();
        }
    }
}

void CDragTaskEx::TrackDrag(const CPoint& point, int keyFlags)
{
    if (!m_moved && point == m_start)
        return;
    m_moved = true;
    const CRect old = GetFeedbackRect();
    CRect extra;
    if (m_feedbackArea && m_view)
        extra = m_feedbackArea(nullptr, *m_view, old, FEEDBACK_BEFORE);
    SetEndPoint(point, keyFlags);
    CRect area = Span(old, GetFeedbackRect());
    if (area.IsRectNull())
        return;
    area.InflateRect(m_margin, m_margin);
    if (m_feedbackArea && m_view)
        area = m_feedbackArea(nullptr, *m_view, area, FEEDBACK_UPDATE);
    area.UnionRect(area, extra);
    if (!area.IsRectEmpty() && m_cache)
        RepaintArea(area);
}

void CDragTaskEx::RepaintArea(const CRect& area)
{
    m_lastArea = area;
    if (!UsesOverlayFeedback()) {
        // The objects themselves moved: their tiles are drawn again.
        if (m_view)
            m_view->RefreshLayoutRect(area, true);
        else
            m_cache->Paint(area, 2);
    } else {
        {
            std::lock_guard<std::mutex> lock(OverlayLock());
            g_overlayTask = this;
        }
        if (!m_view)
            return;
        // Drawn through the view's paint: a client context outside a paint
        // does not reliably reach the screen on GTK.
        m_view->SetDragOverlay(this);
        m_view->InvalidateLayoutRect(area);
    }
    if (m_view)
        if (wxWindow* canvas = m_view->GetCanvas())
            canvas->Update();
}

CDragTaskEx* GetCurrentOverlayTask()
{
    return g_overlayTask;
}

void DrawDragOverlay(CKZMView& view, wxDC& dc, const CRect& area)
{
    std::lock_guard<std::mutex> lock(OverlayLock());
    CDragTaskEx* task = g_overlayTask;
    if (!task)
        return;
    task->DrawFeedback(dc);
    const CRect copy = area;
    if (const FeedbackAreaFn& highlights = task->GetFeedbackAreaFn())
        highlights(&dc, view, copy, FEEDBACK_DRAW);
    if (const DragOverlayFn& overlay = task->GetOverlayFn())
        overlay(dc, view, copy);
    else
        view.DrawOverlayLayer(dc, &copy); // junctions and trains stay over the band
}

// --- lines

CDragLineTask::CDragLineTask(CKZMView* view, int margin, CPlateSys* cache)
    : CDragTaskEx(view, margin, cache)
{}

void CDragLineTask::BeginDrag(const CPoint& point, int keyFlags)
{
    m_first = m_second = point;
    CDragTaskEx::BeginDrag(point, keyFlags);
}

void CDragLineTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    m_second = point;
}

void CDragLineTask::DrawFeedback(wxDC& dc)
{
    wxDCPenChanger pen(dc, FeedbackPen(dc, wxPENSTYLE_SOLID));
    dc.DrawLine(m_first.x, m_first.y, m_second.x, m_second.y);
}

CRect CDragLineTask::GetFeedbackRect() const
{
    CRect r = RectFromTwoPoints(m_first, m_second);
    r.NormalizeRect();
    r.InflateRect(m_margin, m_margin);
    return r;
}

CDragTangentTask::CDragTangentTask(CKZMView* view, const CircleTangent& tangent, int margin,
                                   CPlateSys* cache)
    : CDragLineTask(view, margin, cache), m_tangent(tangent)
{}

void CDragTangentTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    m_second = point;
    m_tangent.SetFromPoint(point);
    const CPoint& c = m_tangent.GetCentre();
    const int64_t cross = static_cast<int64_t>(m_start.y - c.y) * (point.x - c.x) -
                          static_cast<int64_t>(point.y - c.y) * (m_start.x - c.x);
    const bool side = cross > 0;
    if (side != m_tangent.GetDirection())
        m_tangent.SetDirection(side);
    m_first = m_tangent.GetTangentPoint();
}

// --- rectangles and circles

CDragRectTask::CDragRectTask(CKZMView* view, int margin, CPlateSys* cache, bool dotted)
    : CDragTaskEx(view, margin, cache), m_dotted(dotted)
{}

void CDragRectTask::BeginDrag(const CPoint& point, int keyFlags)
{
    CDragTaskEx::BeginDrag(point, keyFlags);
    m_feedbackRect = CRect(point, point);
}

bool CDragRectTask::MoveTo(const CPoint& point, int keyFlags)
{
    const bool moved = CDragTaskEx::MoveTo(point, keyFlags);
    return moved && !RectTooSmall(m_feedbackRect);
}

void CDragRectTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    m_feedbackRect = RectFromTwoPoints(m_start, point);
    m_feedbackRect.NormalizeRect();
}

void CDragRectTask::DrawFeedback(wxDC& dc)
{
    wxDCPenChanger pen(dc, FeedbackPen(dc, m_dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    const CRect& r = m_feedbackRect;
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

CDragCircleTask::CDragCircleTask(CKZMView* view, int margin, CPlateSys* cache)
    : CDragRectTask(view, margin, cache, false)
{}

void CDragCircleTask::SetEndPoint(const CPoint& point, int keyFlags)
{
    if (keyFlags & MK_SHIFT) {
        // Shift moves the whole circle with the mouse.
        if (m_lastPoint == CPoint(0, 0))
            m_lastPoint = point;
        const CPoint d(point.x - m_lastPoint.x, point.y - m_lastPoint.y);
        m_feedbackRect.OffsetRect(d.x, d.y);
        m_start.Offset(d.x, d.y);
    } else {
        int r = PointDistanceRounded(m_start, point);
        SnapOptions& snap = GetSnapOptions();
        if (snap.IsEnabled(SNAP_RADIUS)) {
            double radius = r;
            snap.SnapRadius(radius);
            r = static_cast<int>(std::lround(radius));
        }
        m_feedbackRect = CRect(m_start.x - r, m_start.y - r, m_start.x + r, m_start.y + r);
    }
    m_lastPoint = point;
}

void CDragCircleTask::DrawFeedback(wxDC& dc)
{
    wxDCPenChanger pen(dc, FeedbackPen(dc, wxPENSTYLE_SOLID));
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    const CRect& r = m_feedbackRect;
    dc.DrawEllipse(r.left, r.top, r.Width(), r.Height());
}

CResizeRectTask::CResizeRectTask(CKZMView* view, int margin, CPlateSys* cache, const CRect& rect)
    : CDragRectTask(view, margin, cache, false)
{
    m_feedbackRect = rect;
}

void CResizeRectTask::BeginDrag(const CPoint& point, int keyFlags)
{
    m_pressRect = m_feedbackRect;
    // Not the rubber band's begin: the rectangle keeps its size.
    CDragTaskEx::BeginDrag(point, keyFlags);
    m_handle = HitTestRectEdges(m_pressRect, point, m_margin);
}

void CResizeRectTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    // Always from the rectangle at the press: an edge dragged past its
    // opposite keeps following the mouse after the two swapped.
    m_feedbackRect = m_pressRect;
    ApplyResizeHandle(m_feedbackRect, m_handle, point, m_start, m_pressRect);
}

int GetRadius(const CRect& square, CPoint& centre)
{
    centre = CPoint((square.left + square.right) / 2, (square.top + square.bottom) / 2);
    return centre.x - square.left;
}

int GetRadius(const CDragTaskEx& task, CPoint& centre)
{
    return GetRadius(task.GetFeedbackRect(), centre);
}
