/*
 * Turns mouse drags and arrow keys into changes of the scenery, the track network and the layout's
 * extent. BeginDrag comes first: it takes the state at the press, and the scenery and rescale
 * drags also record the objects they will change. SetEndPoint then changes the live objects at
 * each mouse step, mostly measured from the press so that rounding does not build up. The extent
 * drag only moves its own rectangle and swaps two sets of dimensions on undo and redo. The
 * keyboard resize does all its work in its constructor, and the polyline extension merely draws a
 * preview.
 */
#include "doc/SceneryDragTasks.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "doc/MoveTasks.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Jxn.h"
#include "track/LayoutDrawLock.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "track/Turntable.h"
#include "undo/NudgeSelTask.h"
#include "view/DisplayFlags.h"
#include "view/KZMView.h"
#include "view/tools/Tool.h"

namespace {

// No extent edge comes closer than this to the one across from it.
constexpr int kMinExtent = 800;

double ToDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

// Direction from the centre to the point, 0 ... 360 degrees.
double DegreesToward(const CPoint& centre, const CPoint& point)
{
    return ToDegrees(VectorAngle(point - centre));
}

// The point in the frame of a scenery object before its turn.
CPoint UnturnedPoint(const ScnObj& obj, const CPoint& point)
{
    const double angle = obj.GetRotation();
    return angle != 0 ? RotatePoint(point, -angle, obj.rect.CenterPoint()) : point;
}

// Compares whole codes instead of testing bits, since a corner such as 9 (left 8 plus top 1)
// contains edge bits too.
bool IsSingleEdge(int code)
{
    return code == HANDLE_TOP || code == HANDLE_BOTTOM || code == HANDLE_LEFT ||
           code == HANDLE_RIGHT;
}

// A pen so many screen pixels wide, given in the context's logical units.
wxPen PixelPen(const wxDC& dc, const wxColour& colour, int pixels)
{
    // Zoomed far in, the conversion can round down to 0 logical units, so the width is held at 1
    // or more.
    const int width =
        std::max(1, static_cast<int>(std::lround(dc.DeviceToLogicalXRel(std::max(1, pixels)))));
    return wxPen(colour, width, wxPENSTYLE_SOLID);
}

void DrawOutline(wxDC& dc, const CRect& r, const wxColour& colour, int pixels)
{
    wxDCPenChanger pen(dc, PixelPen(dc, colour, pixels));
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

// The scenery object and what it carries along: its table, the table's
// tracks and their end junctions.
void RecordWithTable(CRRTask& task, Tracks& tracks, ScnObj* obj)
{
    if (!task.IsRecorded(obj))
        task.Record(obj, UNDO_MODIFIED);
    Turntable* table = obj->GetAttachedTable();
    if (!table)
        return;
    if (!task.IsRecorded(table))
        task.Record(table, UNDO_MODIFIED);
    for (int n : table->GetTableTracks()) {
        Track* track = tracks.FindTrack(n);
        if (!track)
            continue;
        if (!task.IsRecorded(track))
            task.Record(track, UNDO_MODIFIED);
        // A junction already reached through another track of the table is skipped, so it is
        // recorded once.
        for (int end : {0, 1})
            if (Jxn* j = track->GetJxnAtEnd(end); j && !task.IsRecorded(j))
                task.Record(j, UNDO_MODIFIED);
    }
}

// Collected anew at each call from the selection flags, in the order of the layout's scenery list.
// A null layout gives an empty list.
std::vector<ScnObj*> SelectedSceneryOf(Layout* layout)
{
    std::vector<ScnObj*> out;
    if (!layout)
        return out;
    for (CObj* obj : layout->GetTracks().GetScenery().Items())
        if (auto* s = dynamic_cast<ScnObj*>(obj); s && s->IsSelected())
            out.push_back(s);
    return out;
}

} // namespace

int OppositeHandle(int code)
{
    // Only the bit codes 0 to 15 can be mirrored; the negative vertex codes come back unchanged.
    if (code < 0 || code > HANDLE_INSIDE)
        return code;
    // Swaps the top and bottom bits and the left and right bits. Top-right, 1 + 4 = 5, becomes 2 +
    // 8 = 10, bottom-left; the body, 15, stays 15.
    return ((code & 1) << 1) | ((code & 2) >> 1) | ((code & 4) << 1) | ((code & 8) >> 1);
}

// --- CDragScnSelectionTask

CDragScnSelectionTask::CDragScnSelectionTask(CKZMView* view, Layout* layout, int margin,
                                             CPlateSys* cache, int handle, ScnObj* clicked)
    : CDragTaskEx(view, margin, cache), CRRTask(layout), m_handle(handle), m_clicked(clicked)
{}

// Defaulted here because the header only forward-declares ScnObj, and destroying the unique_ptr
// needs the complete type.
CDragScnSelectionTask::~CDragScnSelectionTask() = default;

std::vector<ScnObj*> CDragScnSelectionTask::SelectedScenery() const
{
    return SelectedSceneryOf(m_layout);
}

CRect CDragScnSelectionTask::SelectionBounds() const
{
    CRect total;
    for (ScnObj* obj : SelectedScenery()) {
        CRect b;
        obj->GetBounds(b);
        total.UnionRect(total, b);
    }
    return total;
}

void CDragScnSelectionTask::BeginDrag(const CPoint& point, int keyFlags)
{
    // Notes where the handle across from the dragged one lies before anything changes;
    // ResizeClicked uses it as its anchor. A handle with no place in the ring falls back to the
    // centre.
    if (m_clicked) {
        // The ring of eight, whatever the object shows as its handles.
        std::vector<CPoint> handles;
        m_clicked->ScnObj::GetHandlePoints(handles);
        const int at = HandleRingIndex(OppositeHandle(m_handle));
        m_oppositeStart = at >= 0 && at < static_cast<int>(handles.size())
                              ? handles[static_cast<size_t>(at)]
                              : m_clicked->rect.CenterPoint();
    }
    CDragTaskEx::BeginDrag(point, keyFlags);
    if (!m_layout)
        return;
    Tracks& tracks = m_layout->GetTracks();
    const std::vector<ScnObj*> selected = SelectedScenery();
    CRect bounds;
    ScnObj* topLeft = nullptr;
    for (ScnObj* obj : selected) {
        RecordWithTable(*this, tracks, obj);
        CRect b;
        obj->GetBounds(b);
        bounds.UnionRect(bounds, b);
        obj->AddFlags(DRAGF_DRAGGED);
        const CPoint p = obj->rect.TopLeft();
        // The leftmost object wins, and on equal left edges the higher one: of (100, 300) and
        // (100, 200) it is the second.
        if (!topLeft || p.x < topLeft->rect.left ||
            (p.x == topLeft->rect.left && p.y < topLeft->rect.top))
            topLeft = obj;
    }
    // A vertex can be dragged on a polyline that is not selected: it is
    // changed all the same and must undo with the rest.
    if (m_clicked && !m_clicked->GetParent() && !IsRecorded(m_clicked))
        RecordWithTable(*this, tracks, m_clicked);
    m_single = selected.size() == 1;
    // Turning and resizing need this copy of the untouched object. With several objects selected
    // there is none, and SetEndPoint can only move them.
    if (m_single) {
        if (!m_clicked)
            m_clicked = selected.front();
        m_clickedCopy.reset(dynamic_cast<ScnObj*>(m_clicked->Clone()));
    }
    m_startCentre = bounds.CenterPoint();
    m_gridOffset = topLeft ? CPoint(point - topLeft->rect.TopLeft()) : CPoint();
}

void CDragScnSelectionTask::SetEndPoint(const CPoint& point, int keyFlags)
{
    if (!m_layout)
        return;
    LayoutDrawLock lock;
    // Shift or Control keeps the proportions of a single object; a noDistort fill on the clicked
    // object does so without a key.
    const bool keep = (m_single && (keyFlags & (MK_SHIFT | MK_CONTROL))) ||
                      (m_clicked && m_clicked->GetStyle().fill.noDistort);
    // A code that names no edge (the body, or none) moves.
    const bool move = !m_single || !m_clickedCopy || m_handle <= 0 || m_handle >= HANDLE_BODY;
    // The moving case is tested first, so the rotate test sees only a single object with its copy.
    // Rotation takes the top-right corner, which therefore never resizes.
    if (move)
        MoveSelection(point);
    else if (m_handle == HANDLE_ROTATE)
        RotateClicked(point);
    else
        ResizeClicked(point, keep);
    m_layout->GetTracks().MarkShapesChanged();
}

void CDragScnSelectionTask::MoveSelection(const CPoint& point)
{
    // Steers the selection's present centre to where the whole mouse travel puts it, rather than
    // adding up steps. With a start centre of (1000, 1000) and a travel of (50, 0) the target is
    // (1050, 1000); if the centre is already at (1030, 1000), the objects move by 20.
    const CPoint target = m_startCentre + (point - m_start);
    const CPoint now = SelectionBounds().CenterPoint();
    const int dx = target.x - now.x;
    const int dy = target.y - now.y;
    if (dx == 0 && dy == 0)
        return;
    for (ScnObj* obj : SelectedScenery())
        obj->MoveBy(dx, dy);
}

void CDragScnSelectionTask::RotateClicked(const CPoint& point)
{
    // Centre and rotation come from the copy made at the press, so earlier steps have no
    // influence. Pressed at 40 degrees on an object turned by 10, a mouse now at 60 degrees gives
    // a rotation of 30.
    const CPoint centre = m_clickedCopy->rect.CenterPoint();
    // Measured from the press, so the object turns by just the angle the
    // mouse sweeps about its centre and does not jump at the first move.
    const double offset =
        AngleDiffDegrees(DegreesToward(centre, m_start), m_clickedCopy->GetRotation());
    m_clicked->SetRotation(AddDegrees(DegreesToward(centre, point), offset));
    m_clicked->ResolveLinks();
}

void CDragScnSelectionTask::ResizeClicked(const CPoint& point, bool keepProportions)
{
    ScnObj& obj = *m_clicked;
    // An edge moves only along the object's own axis.
    const CPoint p =
        IsSingleEdge(m_handle) ? ProjectPointOnLine(point, m_startCentre, m_oppositeStart) : point;
    const CPoint q = UnturnedPoint(obj, p);
    const CRect& r = obj.rect;
    // Size is measured in the object's unturned frame. With the left bit set, the width becomes
    // r.right - q.x, the distance from the opposite edge to the mouse; an axis without a bit keeps
    // its size.
    double w = r.Width();
    double h = r.Height();
    if (m_handle & HANDLE_LEFT)
        w += r.left - q.x;
    if (m_handle & HANDLE_RIGHT)
        w += q.x - r.right;
    if (m_handle & HANDLE_TOP)
        h += r.top - q.y;
    if (m_handle & HANDLE_BOTTOM)
        h += q.y - r.bottom;
    // The proportions of the press: steps that round do not drift them.
    const double w0 = m_clickedCopy->rect.Width();
    const double h0 = m_clickedCopy->rect.Height();
    // At a corner the width decides: a 200 x 100 object pulled to width 300 gets height 150, and
    // the second step gives 300 again. At a top or bottom edge only the second step runs, so the
    // height decides.
    if (keepProportions && w0 > 0 && h0 > 0) {
        if (m_handle & (HANDLE_LEFT | HANDLE_RIGHT))
            h = w * h0 / w0;
        if (m_handle & (HANDLE_TOP | HANDLE_BOTTOM))
            w = h * w0 / h0;
    }
    const int wi = RoundHalfAway(w);
    const int hi = RoundHalfAway(h);
    // The new centre lies halfway between the anchor and the mouse, in layout coordinates. As the
    // object turns about its centre, this holds the opposite handle in place for a turned object
    // too, when the proportions are free.
    const CPoint m = MidPoint(m_oppositeStart, p);
    // Adding the full size to the near edge keeps odd sizes exact: width 5 about x = 100 runs from
    // 98 to 103.
    CRect next(m.x - wi / 2, m.y - hi / 2, m.x - wi / 2 + wi, m.y - hi / 2 + hi);
    EnsureRectMinSize(next, 1);
    // A group is scaled from its copy at the press, not from its present state, so its members do
    // not gather rounding errors. The cast of the copy holds because it is a clone of this same
    // group.
    if (obj.IsGroup())
        static_cast<GroupObj&>(obj).ScaleFromSnapshot(static_cast<const GroupObj&>(*m_clickedCopy),
                                                      next);
    else
        obj.SetRect(next);
    obj.ResolveLinks();
}

bool CDragScnSelectionTask::MoveTo(const CPoint& point, int keyFlags)
{
    // Takes back the flag that BeginDrag set, before the base class completes the move.
    for (ScnObj* obj : SelectedScenery())
        obj->ClearFlags(DRAGF_DRAGGED);
    return CDragTaskEx::MoveTo(point, keyFlags);
}

void CDragScnSelectionTask::DrawFeedback(wxDC& dc)
{
    // The objects already stand at their new place, as SetEndPoint changes them directly; drawing
    // them as they are is the feedback.
    for (ScnObj* obj : SelectedScenery())
        obj->Draw(dc);
}

CRect CDragScnSelectionTask::GetFeedbackRect() const
{
    CRect r = SelectionBounds();
    // An empty selection keeps an empty rectangle instead of growing into one of margin size.
    if (!r.IsRectEmpty())
        r.InflateRect(m_margin, m_margin);
    return r;
}

// --- CDragPolyPtTask

void CDragPolyPtTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    auto* poly = dynamic_cast<PolyObj*>(m_clicked);
    if (!poly || !m_layout)
        return;
    LayoutDrawLock lock;
    // Handle -2 is vertex 0 and -5 is vertex 3. The mouse point is turned back first, and the
    // bounds are recalculated before the links are resolved.
    poly->MoveVertex(-m_handle - 2, UnturnedPoint(*poly, point));
    poly->RecalcBounds();
    poly->ResolveLinks();
    m_layout->GetTracks().MarkShapesChanged();
}

// --- CDragResizeTask

CDragResizeTask::CDragResizeTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache,
                                 int handle)
    : CDragTaskEx(view, margin, cache), CRRTask(layout), m_handle(handle)
{}

void CDragResizeTask::BeginDrag(const CPoint& point, int keyFlags)
{
    // Recording comes before BeginRescale, and m_rect must already hold the starting rectangle
    // given through SetRect.
    if (m_layout) {
        Tracks& tracks = m_layout->GetTracks();
        for (RRObj* obj : CollectLayoutObjects(tracks, 0))
            Record(obj, UNDO_MODIFIED);
        tracks.BeginRescale(m_rect);
    }
    CDragTaskEx::BeginDrag(point, keyFlags);
    m_startRect = m_rect;
}

void CDragResizeTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    if (!m_layout)
        return;
    const CRect& s = m_startRect;
    CRect r = s;
    if (m_handle == HANDLE_BODY) {
        r.OffsetRect(point.x - m_start.x, point.y - m_start.y);
    } else {
        // The network keeps its proportions: the height decides the width.
        if (s.Height() == 0)
            return;
        if (m_handle & HANDLE_TOP)
            r.top = point.y;
        if (m_handle & HANDLE_BOTTOM)
            r.bottom = point.y;
        // Height 200 stretched to 300 turns a width of 400 into 600. The product is taken in 64
        // bits, as two large extents could overflow an int.
        const int w = static_cast<int>(static_cast<int64_t>(r.Height()) * s.Width() / s.Height());
        if (m_handle & HANDLE_LEFT)
            r.left = r.right - w;
        else
            r.right = r.left + w;
    }
    SetRectFromCorners(m_rect, r.left, r.top, r.right, r.bottom);
    m_layout->GetTracks().RescaleToRect(m_rect);
}

void CDragResizeTask::DrawFeedback(wxDC& dc)
{
    if (m_layout) {
        const uint32_t flags = m_view ? m_view->displayFlags : kNewViewFlags;
        m_layout->Draw(dc, nullptr, PlainLayoutOptions(flags, false));
    }
    DrawOutline(dc, m_rect, wxColour(255, 0, 0), 1);
}

// --- CDragRedimTask

CDragRedimTask::CDragRedimTask(CKZMView* view, Layout* layout, int margin, CPlateSys* cache,
                               int handle)
    : CDragResizeTask(view, layout, margin, cache, handle)
{
    // The extent starts at the origin and needs no SetRect by the caller.
    if (m_layout)
        m_rect = CRect(0, 0, m_layout->GetWidth(), m_layout->GetHeight());
}

void CDragRedimTask::BeginDrag(const CPoint& point, int keyFlags)
{
    // Nothing is recorded: the dimension records carry the whole change.
    if (m_layout)
        m_layout->GetDimensions(m_before);
    CDragTaskEx::BeginDrag(point, keyFlags);
    m_startRect = m_rect;
}

void CDragRedimTask::SetEndPoint(const CPoint& point, int /*keyFlags*/)
{
    // Each edge is tested alone, and a step that would bring it too close leaves it where it was.
    // With the right edge at 5000, a left edge pulled to 4200 is accepted, while 4300 is ignored.
    CRect r = m_rect;
    if ((m_handle & HANDLE_LEFT) && r.right - point.x >= kMinExtent)
        r.left = point.x;
    if ((m_handle & HANDLE_RIGHT) && point.x - r.left >= kMinExtent)
        r.right = point.x;
    if ((m_handle & HANDLE_TOP) && r.bottom - point.y >= kMinExtent)
        r.top = point.y;
    if ((m_handle & HANDLE_BOTTOM) && point.y - r.top >= kMinExtent)
        r.bottom = point.y;
    r.NormalizeRect();
    m_rect = r;
}

bool CDragRedimTask::MoveTo(const CPoint& point, int keyFlags)
{
    const bool moved = CDragTaskEx::MoveTo(point, keyFlags);
    if (m_layout)
        m_layout->GetDimensions(m_after);
    return moved;
}

void CDragRedimTask::DrawFeedback(wxDC& dc)
{
    DrawOutline(dc, m_rect, wxColour(255, 0, 255), 3);
}

void CDragRedimTask::Undo()
{
    // The guard stops a second undo from overwriting m_after with the restored dimensions. For the
    // same reason m_after is read before m_before is applied.
    if (!m_layout || GetUndoer().IsUndone())
        return;
    // The tool moves the extent back to the origin after the release, so
    // the state to come back to is the one found here.
    m_layout->GetDimensions(m_after);
    m_layout->SetDimensions(m_before);
    CRRTask::Undo();
}

void CDragRedimTask::Redo()
{
    if (!m_layout || !GetUndoer().IsUndone())
        return;
    m_layout->SetDimensions(m_after);
    CRRTask::Redo();
}

// --- CNudgeScnObjResizeTask

CNudgeScnObjResizeTask::CNudgeScnObjResizeTask(Layout* layout, int dx, int dy, int handle)
    : CRRTask(layout)
{
    if (!layout || (dx == 0 && dy == 0))
        return;
    Tracks& tracks = layout->GetTracks();
    LayoutDrawLock lock;
    for (ScnObj* obj : SelectedSceneryOf(layout)) {
        RecordWithTable(*this, tracks, obj);
        // Codes from -2 down name a vertex, so selected objects that are not polylines, or have
        // too few vertices, stay as they are.
        if (handle <= -2) {
            auto* poly = dynamic_cast<PolyObj*>(obj);
            if (!poly)
                continue;
            // The vertex moves on the screen, whatever the polyline's turn.
            const int n = -handle - 2;
            const std::vector<CPoint> world = poly->GetWorldVertexPoints();
            if (n >= static_cast<int>(world.size()))
                continue;
            const CPoint& v = world[static_cast<size_t>(n)];
            poly->MoveVertex(n, UnturnedPoint(*poly, CPoint(v.x + dx, v.y + dy)));
            poly->RecalcBounds();
            poly->ResolveLinks();
            continue;
        }
        // Here the step applies to the unturned rectangle, so a turned object's edges move along
        // its own axes. All edge bits together shift the whole rectangle.
        CRect r = obj->rect;
        if (handle & HANDLE_LEFT)
            r.left += dx;
        if (handle & HANDLE_RIGHT)
            r.right += dx;
        if (handle & HANDLE_TOP)
            r.top += dy;
        if (handle & HANDLE_BOTTOM)
            r.bottom += dy;
        obj->SetRect(r);
        obj->ResolveLinks();
    }
    tracks.MarkShapesChanged();
}

// --- CDragBezLineTask

CDragBezLineTask::CDragBezLineTask(CKZMView* view, int margin, CPlateSys* cache, PolyObj* poly)
    : CDragLineTask(view, margin, cache), m_poly(poly)
{}

void CDragBezLineTask::BeginDrag(const CPoint& point, int keyFlags)
{
    CDragLineTask::BeginDrag(point, keyFlags);
    // Stays the control point for a polyline of fewer than two vertices.
    m_control = point;
    if (!m_poly)
        return;
    const std::vector<CPoint> v = m_poly->GetWorldVertexPoints();
    if (v.size() < 2)
        return;
    // The neighbour of the end being extended.
    m_control = PointsNear(point, v.back(), m_margin) ? v[v.size() - 2] : v[1];
}

void CDragBezLineTask::DrawFeedback(wxDC& dc)
{
    CDragLineTask::DrawFeedback(dc);
    // A cubic from the control point to the mouse whose two inner points
    // are both the polyline's end: the joint as it will be smoothed.
    constexpr int kSteps = 32;
    const double x0 = m_control.x, y0 = m_control.y;
    const double x1 = m_first.x, y1 = m_first.y;
    const double x3 = m_second.x, y3 = m_second.y;
    std::vector<wxPoint> pts;
    pts.reserve(kSteps + 1);
    // The weights add up to 1 at each step. Halfway, at i = 16, they are 0.125, 0.75 and 0.125,
    // which pulls the curve strongly towards the joint.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double u = 1 - t;
        // The inner control points coincide: 3u²t + 3ut² = 3ut.
        const double a = u * u * u, b = 3 * u * t, d = t * t * t;
        pts.emplace_back(RoundHalfAway(a * x0 + b * x1 + d * x3),
                         RoundHalfAway(a * y0 + b * y1 + d * y3));
    }
    wxDCPenChanger pen(dc, PixelPen(dc, wxColour(255, 0, 0), 1));
    dc.DrawLines(static_cast<int>(pts.size()), pts.data());
}

CRect CDragBezLineTask::GetFeedbackRect() const
{
    // A straight joint spans no area but still has to be repainted.
    CRect r = CDragLineTask::GetFeedbackRect();
    // A cubic stays within the hull of its control points, so the base rectangle widened by
    // control point and joint covers the curve. The edges are compared one by one because
    // UnionRect would drop a rectangle without area.
    const CRect c = RectFromTwoPoints(m_control, m_first);
    return CRect(std::min(r.left, c.left), std::min(r.top, c.top), std::max(r.right, c.right),
                 std::max(r.bottom, c.bottom));
}
