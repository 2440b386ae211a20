/*
 * Draws highlights over a layout: marks, lines, frames, circles, arcs, outlines and sets of these.
 * A Hiliter holds one highlight at a time, as a kind and the geometry that belongs to it; the Set
 * methods store it, the Show methods store and draw it, and Redraw shows the stored one again. A
 * HiliteSet draws its parts by calling the Show methods of the Hiliter it is given. Thickness and
 * frame style are looked up at each drawing and not stored with the highlight.
 */
#include "scenery/Hiliter.h"

#include <atomic>

#include <wx/dc.h>

#include "foundation/Settings.h"
#include "scenery/DrawUtil.h"
#include "scenery/GeomUtil.h"

namespace {

// Shared by all hiliters; being atomic, it can be read and set from different threads without a
// lock.
std::atomic<bool> g_threeFrames{false};

// The highlight pen: the mark size when thick, else one unit.
wxPen HilitePen(const wxDC& dc, COLORREF colour, bool thick)
{
    // When zoomed far in, the mark size can round to nothing: at ten device pixels to a unit,
    // three pixels are 0.3 units. The lower limit keeps the pen at one unit.
    return wxPen(ToWxColour(colour), thick ? std::max(1, MarkSizeInLayout(dc)) : 1);
}

void DrawOutlineOf(wxDC& dc, const CRect& r)
{
    // DrawLines does not close the figure, so the first corner is repeated. Being lines only, the
    // frame is never filled by the current brush.
    const wxPoint pts[5] = {{r.left, r.top},
                            {r.left, r.bottom},
                            {r.right, r.bottom},
                            {r.right, r.top},
                            {r.left, r.top}};
    dc.DrawLines(5, pts);
}

} // namespace

// --- free routines

bool IsThickHilites()
{
    return GetSettings()[SettingNo::DoThickHilites].value == "1";
}

int MarkSizeInLayout(const wxDC& dc)
{
    // Three device pixels in layout units, so that a mark looks equally thick at any zoom.
    return static_cast<int>(dc.DeviceToLogicalXRel(3));
}

void DrawRectFrame(wxDC& dc, const CRect& r, COLORREF colour, bool thick)
{
    wxDCPenChanger pen(dc, HilitePen(dc, colour, thick));
    DrawOutlineOf(dc, r);
}

// The light and dark frames are the same rectangle shifted, not grown: for a corner at (10, 20)
// they start at (9, 19) and (11, 21). Green comes last so that it stays on top where the frames
// cross.
void DrawSelectionFrame(wxDC& dc, const CRect& r)
{
    CRect a = r;
    a.OffsetRect(-1, -1);
    DrawRectFrame(dc, a, RGB(230, 230, 230), false);
    CRect b = r;
    b.OffsetRect(1, 1);
    DrawRectFrame(dc, b, RGB(128, 128, 128), false);
    DrawRectFrame(dc, r, RGB(0, 255, 0), false);
}

void DrawEdgeTicks(wxDC& dc, const CRect& r, COLORREF colour, bool thick, int y)
{
    // -1 stands for the middle: with top 100 and bottom 140 the ticks lie at 120. Each reaches 10
    // units to either side of its edge.
    if (y == -1)
        y = (r.top + r.bottom) / 2;
    wxDCPenChanger pen(dc, HilitePen(dc, colour, thick));
    dc.DrawLine(r.left - 10, y, r.left + 10, y);
    dc.DrawLine(r.right - 10, y, r.right + 10, y);
}

void SetThreeFrameHilites(bool on)
{
    g_threeFrames = on;
}

bool IsThreeFrameHilites()
{
    return g_threeFrames;
}

// --- HiliteSet

void HiliteSet::AddRectSides(const CRect& r)
{
    AddLine(CPoint(r.left, r.top), CPoint(r.right, r.top));
    AddLine(CPoint(r.right, r.top), CPoint(r.right, r.bottom));
    AddLine(CPoint(r.right, r.bottom), CPoint(r.left, r.bottom));
    AddLine(CPoint(r.left, r.bottom), CPoint(r.left, r.top));
}

CRect HiliteSet::GetBounds() const
{
    CRect out = rect;
    for (const auto& [p, q] : lines) {
        // A line may run in any direction: from (30, 5) to (10, 25) it must become the span 10, 5,
        // 30, 25 before it can be joined.
        CRect span(p.x, p.y, q.x, q.y);
        span.NormalizeRect();
        UnionRects(out, out, span);
    }
    for (const CArc& a : arcs)
        UnionRects(out, out, a.GetBounds());
    return out;
}

// Each call overwrites the kind and geometry of `h`, which ends up holding the last part drawn;
// ShowSet puts the kind right afterwards.
void HiliteSet::Draw(wxDC& dc, Hiliter& h) const
{
    for (const auto& [p, q] : lines)
        h.ShowLine(dc, p, q);
    for (const CArc& a : arcs)
        h.ShowArc(dc, a);
    if (showRect && !rect.IsRectEmpty())
        h.ShowRect(dc, rect);
}

// --- Hiliter

void Hiliter::ShowKind(wxDC& dc, HiliteKind k)
{
    // The kind must be stored before drawing, because Draw takes its box from GetBounds, which
    // goes by the stored kind and not by the argument.
    kind = k;
    Draw(dc, k);
}

void Hiliter::ShowPointMark(wxDC& dc, const CPoint& pt, bool filled)
{
    Clear();
    point1 = pt;
    ShowKind(dc, filled ? HiliteKind::PointSquare : HiliteKind::PointCross);
}

void Hiliter::ShowLine(wxDC& dc, const CPoint& p, const CPoint& q)
{
    SetLine(p, q);
    Draw(dc, kind);
}

void Hiliter::ShowRect(wxDC& dc, const CRect& r)
{
    Clear();
    rect = r;
    ShowKind(dc, HiliteKind::Rect);
}

void Hiliter::ShowCircle(wxDC& dc, const Circle& c)
{
    SetCircle(c);
    Draw(dc, kind);
}

void Hiliter::ShowArc(wxDC& dc, const CArc& a)
{
    SetArc(a);
    Draw(dc, kind);
}

void Hiliter::ShowPoints(wxDC& dc, const std::vector<CPoint>& pts)
{
    SetPoints(pts);
    Draw(dc, kind);
}

void Hiliter::ShowSet(wxDC& dc, const HiliteSet& s)
{
    Clear();
    set = s;
    set.Draw(dc, *this);
    // Set last, since drawing the parts leaves the kind of the final one: after two lines and an
    // arc it would be Arc, and Redraw would show the arc alone.
    kind = HiliteKind::Set;
}

void Hiliter::SetLine(const CPoint& p, const CPoint& q)
{
    point1 = p;
    point2 = q;
    kind = HiliteKind::Line;
}

void Hiliter::SetCircle(const Circle& c)
{
    circle = c;
    kind = HiliteKind::Circle;
}

void Hiliter::SetArc(const CArc& a)
{
    arc = a;
    kind = HiliteKind::Arc;
}

void Hiliter::SetPoints(const std::vector<CPoint>& pts)
{
    points = pts;
    kind = HiliteKind::Outline;
}

void Hiliter::SetSet(const HiliteSet& s)
{
    set = s;
    kind = HiliteKind::Set;
}

// Only the kind is reset. The geometry stays in its fields and nothing is erased on the screen;
// the result tells whether there was a highlight.
bool Hiliter::Clear()
{
    const bool was = kind != HiliteKind::None;
    kind = HiliteKind::None;
    return was;
}

void Hiliter::Redraw(wxDC& dc)
{
    const HiliteKind k = kind;
    kind = HiliteKind::None;
    switch (k) {
    case HiliteKind::PointSquare:
    case HiliteKind::PointCross: ShowPointMark(dc, point1, k == HiliteKind::PointSquare); break;
    case HiliteKind::Line: ShowLine(dc, point1, point2); break;
    case HiliteKind::Rect: ShowRect(dc, rect); break;
    // Circle, points and set are passed as copies, because the Show methods take references and
    // assign to the very members these would refer to.
    case HiliteKind::Circle: ShowCircle(dc, Circle(circle)); break;
    case HiliteKind::Arc: ShowArc(dc, arc); break;
    case HiliteKind::Outline: ShowPoints(dc, std::vector<CPoint>(points)); break;
    case HiliteKind::Set: ShowSet(dc, HiliteSet(set)); break;
    case HiliteKind::None: break;
    }
}

bool Hiliter::GetBounds(CRect& r) const
{
    r = CRect();
    switch (kind) {
    case HiliteKind::Line:
        r = CRect(point1.x, point1.y, point2.x, point2.y);
        r.NormalizeRect();
        break;
    case HiliteKind::Rect: r = rect; break;
    case HiliteKind::Circle: r = circle.GetCircleBounds(); break;
    case HiliteKind::Arc: r = arc.GetCircleBounds(); break;
    case HiliteKind::Outline: r = PointsBoundingRect(points); break;
    case HiliteKind::Set:
        r = set.GetBounds();
        r.InflateRect(ScaledPixels(2), ScaledPixels(2));
        break;
    case HiliteKind::PointSquare: r = RectAroundPoint(point1, ScaledPixels(4)); break;
    case HiliteKind::PointCross: r = RectAroundPoint(point1, ScaledPixels(8)); break;
    case HiliteKind::None: break;
    }
    // Compares all four sides with zero instead of asking for an empty rectangle: a level line
    // from (10, 5) to (40, 5) has no height but still has bounds.
    return !(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
}

void Hiliter::GrowByPenMargin(CRect& r) const
{
    // Follows the same setting as the pen, so the margin grows with the thick line. GetBounds
    // leaves the pen out.
    const int m = ScaledPixels(IsThickHilites() ? 3 : 1);
    r.InflateRect(m, m);
}

// `k` must equal the stored kind, as `r` comes from GetBounds. Sets draw nothing here, since
// ShowSet has them drawn part by part.
void Hiliter::Draw(wxDC& dc, HiliteKind k)
{
    wxDCPenChanger pen(dc, HilitePen(dc, colour, IsThickHilites()));
    wxDCBrushChanger brush(dc, wxBrush(ToWxColour(colour)));
    CRect r;
    GetBounds(r);
    switch (k) {
    case HiliteKind::PointSquare: FillRectWithColour(dc, r, colour); break;
    case HiliteKind::Line: dc.DrawLine(point1.x, point1.y, point2.x, point2.y); break;
    case HiliteKind::Rect:
        if (IsThreeFrameHilites())
            DrawSelectionFrame(dc, rect);
        else
            DrawOutlineOf(dc, rect);
        break;
    case HiliteKind::Circle: {
        // Replaces the solid brush chosen above, which would fill the circle, until the end of
        // this case.
        wxDCBrushChanger hollow(dc, *wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(r.left, r.top, r.Width(), r.Height());
        break;
    }
    case HiliteKind::PointCross: {
        const int s = ScaledPixels(8);
        dc.DrawLine(point1.x - s, point1.y, point1.x + s, point1.y);
        dc.DrawLine(point1.x, point1.y - s, point1.x, point1.y + s);
        break;
    }
    case HiliteKind::Arc: {
        CPoint from, to;
        // `r` is the box of the arc's whole circle here; the two points pick the part that is
        // drawn.
        arc.GetDrawPoints(from, to);
        DrawPlainArc(dc, r, from, to);
        break;
    }
    case HiliteKind::Outline:
        if (points.size() >= 2) {
            std::vector<wxPoint> pts;
            for (const CPoint& p : points)
                pts.emplace_back(p.x, p.y);
            // Closes the outline: three points are sent as four, the last equal to the first.
            // Fewer than two points draw nothing.
            pts.push_back(pts.front());
            dc.DrawLines(static_cast<int>(pts.size()), pts.data());
        }
        break;
    default: break;
    }
}
