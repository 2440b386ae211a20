/*
 * Draws dashed and plain lines and arcs, arrows and filled or outlined shapes on a wxDC, and
 * converts lengths, text widths and font sizes for it. Routines that take a colour put a temporary
 * pen or brush into the context through a changer object, which restores the old one at the end of
 * the scope. The dashed and arc routines then call a variant that draws with whatever pen is
 * current. Both kinds of arc first turn their two points into ray angles about the centre: dashed
 * arcs become short polylines, plain arcs become a PlainArc for the toolkit. Nothing is kept
 * between calls except what the context itself holds.
 */
#include "scenery/DrawUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>

#include "foundation/FontConvert.h"
#include "scenery/GeomUtil.h"

wxColour ToWxColour(COLORREF c)
{
    return wxColour(static_cast<unsigned char>(GetRValue(c)),
                    static_cast<unsigned char>(GetGValue(c)),
                    static_cast<unsigned char>(GetBValue(c)));
}

int PixelsToLogical(const wxDC& dc, double pixels)
{
    // The fraction is cut before the conversion, so 0.9 pixels counts as no pixel and gives 0.
    const int px = static_cast<int>(pixels);
    if (px <= 0)
        return 0;
    // When a logical unit spans several pixels the conversion can round to 0: 2 pixels at 5 pixels
    // per unit is 0.4 units. The floor of 1 keeps such a distance from vanishing.
    return std::max(1, static_cast<int>(dc.DeviceToLogicalXRel(px)));
}

namespace {

// Device pixels per logical unit along x.
double PixelsPerUnit(const wxDC& dc)
{
    double ux = 1.0, uy = 1.0, lx = 1.0, ly = 1.0;
    dc.GetUserScale(&ux, &uy);
    dc.GetLogicalScale(&lx, &ly);
    // Both scales act on the drawing, so they multiply. A product that is not positive becomes 1,
    // because PointFontFor divides by the result.
    const double s = ux * lx;
    return s > 0 ? s : 1.0;
}

} // namespace

int DeviceLength(int length, const wxDC& dc)
{
    return static_cast<int>(dc.LogicalToDeviceXRel(length));
}

// Goes through the context's own conversion instead of reading its scales, and drops the sign so
// that a mirrored x axis still gives a positive ratio.
double DevicePixelsPerUnit(const wxDC& dc)
{
    // A large length, so that the rounding to whole pixels does not show.
    return std::abs(dc.LogicalToDeviceXRel(1 << 20)) / double(1 << 20);
}

namespace {

// A width of 0 or less is raised to 1, so each pen made here has a thickness in logical units that
// scales with the context.
wxPen SolidPen(COLORREF color, int width)
{
    return wxPen(ToWxColour(color), std::max(width, 1), wxPENSTYLE_SOLID);
}

wxBrush SolidBrush(COLORREF color)
{
    return wxBrush(ToWxColour(color), wxBRUSHSTYLE_SOLID);
}

// Flat caps, so that round ends of wide pens do not fill the gaps.
wxPen DashPen(COLORREF color, int width)
{
    wxPen p = SolidPen(color, width);
    p.SetCap(wxCAP_BUTT);
    return p;
}

} // namespace

void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap)
{
    // A pattern without dashes would never advance: draw the line whole.
    if (dash <= 0) {
        dc.DrawLine(from.x, from.y, to.x, to.y);
        return;
    }
    gap = std::max(gap, 0);
    // The number of dashes follows from this length measured once, not from where the rounded
    // points land. Two equal points give 0 and nothing is drawn.
    const int total = PointDistanceRounded(from, to);
    CPoint at = from;
    for (int done = 0; done < total; done += dash + gap) {
        // The last dash is cut to what remains: on a line of 22 with dash 10 and gap 5, the dashes
        // cover 0 to 10 and 15 to 22. The loop moves on by at least 1 each time, since dash is
        // positive and gap is not negative here.
        const CPoint end = PointAlongLine(at, to, std::min(dash, total - done));
        dc.DrawLine(at.x, at.y, end.x, end.y);
        at = PointAlongLine(end, to, gap);
    }
}

void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap,
                    COLORREF color, int width)
{
    wxDCPenChanger pen(dc, DashPen(color, width));
    DrawDashedLine(dc, from, to, dash, gap);
}

namespace {

// Angle of the ray from the centre through the point, y down, 0 ... 2pi.
double RayAngle(double cx, double cy, const CPoint& p)
{
    return VectorAngle(p.x - cx, p.y - cy);
}

// The sweep from a to b turning counter-clockwise on the screen (decreasing
// angles) or clockwise; equal rays give the whole circle, as GDI's arcs do.
double SweepBetween(double a, double b, int sense)
{
    // The result lies above 0 and goes up to a full turn. From 0.5 to 6.0 radians,
    // counter-clockwise gives -5.5 and so about 0.78 after one turn is added, while clockwise
    // gives 5.5 directly.
    double s = sense ? a - b : b - a;
    while (s <= 0)
        s += kTwoPi;
    while (s > kTwoPi)
        s -= kTwoPi;
    return s;
}

} // namespace

namespace {

// Dashes along the arc with the current pen.
void DashArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash, int gap,
             int sense)
{
    // Centre and radius stay doubles, so a square of odd size keeps its half-unit centre. The
    // radius is read from the width alone; the caller must pass a true square.
    const double cx = (square.left + square.right) / 2.0;
    const double cy = (square.top + square.bottom) / 2.0;
    const double r = std::abs(square.right - square.left) / 2.0;
    if (r < 1)
        return;
    const double a0 = RayAngle(cx, cy, from);
    const double sweep = SweepBetween(a0, RayAngle(cx, cy, to), sense);
    // Sweep times radius is the arc's length, so dash and gap are measured in logical units along
    // the curve and not in degrees.
    const double total = sweep * r;
    const double dir = sense ? -1.0 : 1.0;
    const double d = dash > 0 ? dash : total; // no dashes: one piece
    // The step is positive because d is a dash of at least 1 or the whole length; a negative gap
    // counts as 0. Without that the loop below could stand still.
    const double step = d + std::max(gap, 0);
    // Each dash as a short polyline, about one point per 2 degrees.
    const double maxStep = 2.0 * kPi / 180.0 * r;
    std::vector<wxPoint> pts;
    for (double t = 0; t < total; t += step) {
        const double e = std::min(t + d, total);
        // At radius 100 a piece may span about 3.49 units, so a dash of 10 gets 3 pieces and 4
        // points. Small circles use at least 1 unit per piece, and a minimum of one piece gives
        // DrawLines its two points.
        const int n = std::max(1, static_cast<int>(std::ceil((e - t) / std::max(maxStep, 1.0))));
        pts.clear();
        for (int i = 0; i <= n; ++i) {
            // Length divided by radius gives radians from the start ray. With y pointing down, the
            // negative direction turns counter-clockwise on the screen.
            const double ang = a0 + dir * (t + (e - t) * i / n) / r;
            pts.emplace_back(RoundHalfAway(cx + r * std::cos(ang)),
                             RoundHalfAway(cy + r * std::sin(ang)));
        }
        dc.DrawLines(static_cast<int>(pts.size()), pts.data());
    }
}

} // namespace

void DrawArcPiece(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                  int gap, int sense, COLORREF color, int width)
{
    wxDCPenChanger pen(dc, DashPen(color, width));
    DashArc(dc, square, from, to, dash, gap, sense);
}

void DrawDashedArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                   int gap)
{
    DashArc(dc, square, from, to, dash, gap, 1);
}

// Ends that round to the same point are marked as a line only if the rays differ and the
// counter-clockwise sweep is under half a turn. A longer sweep between such ends is nearly the
// whole circle and stays an arc.
PlainArc GetPlainArc(const CRect& square, const CPoint& from, const CPoint& to)
{
    PlainArc arc;
    const double cx = (square.left + square.right) / 2.0;
    const double cy = (square.top + square.bottom) / 2.0;
    const double r = std::abs(square.right - square.left) / 2.0;
    if (r < 1)
        return arc;
    // The arc runs between the rays through the points, whatever their
    // distance from the centre.
    const double a0 = RayAngle(cx, cy, from);
    const double a1 = RayAngle(cx, cy, to);
    arc.ok = true;
    arc.start = CPoint(RoundHalfAway(cx + r * std::cos(a0)), RoundHalfAway(cy + r * std::sin(a0)));
    arc.end = CPoint(RoundHalfAway(cx + r * std::cos(a1)), RoundHalfAway(cy + r * std::sin(a1)));
    arc.centre = CPoint(RoundHalfAway(cx), RoundHalfAway(cy));
    // Equal end points make the toolkit draw the whole circle: right for
    // equal rays, wrong for two rays that merely round to one point.
    arc.line = arc.start == arc.end && a0 != a1 && SweepBetween(a0, a1, 1) < kPi;
    return arc;
}

void DrawPlainArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to)
{
    const PlainArc arc = GetPlainArc(square, from, to);
    if (!arc.ok)
        return;
    // wxDC fills the sector of an arc with the current brush, so an open arc needs a transparent
    // one.
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    if (arc.line)
        dc.DrawLine(arc.start.x, arc.start.y, arc.end.x, arc.end.y);
    else
        dc.DrawArc(arc.start.x, arc.start.y, arc.end.x, arc.end.y, arc.centre.x, arc.centre.y);
}

void DrawArcWithPen(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to,
                    COLORREF color, int width)
{
    wxDCPenChanger pen(dc, SolidPen(color, width));
    DrawPlainArc(dc, square, from, to);
}

void DrawLineWithPen(wxDC& dc, const CPoint& p, const CPoint& q, COLORREF color, int width)
{
    wxDCPenChanger pen(dc, SolidPen(color, width));
    dc.DrawLine(p.x, p.y, q.x, q.y);
}

void DrawArrow(wxDC& dc, const CPoint& start, const CPoint& tip, int width, COLORREF color,
               int headLength, int headWidth, CRect* bounds)
{
    if (headLength == 0)
        headLength = 4 * width;
    if (headWidth == 0)
        headWidth = 3 * width;
    // The head starts this far back from the tip, and its two corners stand square to the shaft
    // there. With width 2 and default sizes the base is 8 units back and each corner 3 units to
    // the side.
    const CPoint base = PointAlongLine(tip, start, headLength);
    CPoint left, right;
    GetPerpendicularPoints(start, base, headWidth / 2, left, right);
    if (bounds) {
        *bounds = CRect();
        // The all-zero rectangle set above means "nothing" to UnionRects, so the first point alone
        // decides where the bounds begin.
        for (const CPoint& p : {start, tip, left, right})
            UnionRects(*bounds, *bounds, RectAroundPoint(p, width / 2));
        return;
    }
    wxDCPenChanger pen(dc, SolidPen(color, width));
    wxDCBrushChanger brush(dc, SolidBrush(color));
    dc.DrawLine(start.x, start.y, tip.x, tip.y);
    const wxPoint head[3] = {{left.x, left.y}, {right.x, right.y}, {tip.x, tip.y}};
    dc.DrawPolygon(3, head);
}

void FillRectWithColour(wxDC& dc, const CRect& r, COLORREF color)
{
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, SolidBrush(color));
    dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

void FillSquareAt(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color)
{
    FillRectWithColour(
        dc, CRect(pt.x - halfSize, pt.y - halfSize, pt.x + halfSize, pt.y + halfSize), color);
}

void FillDiamond(wxDC& dc, const CRect& r, COLORREF color)
{
    wxDCBrushChanger brush(dc, SolidBrush(color));
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const wxPoint pts[4] = {{cx, r.top}, {r.left, cy}, {cx, r.bottom}, {r.right, cy}};
    dc.DrawPolygon(4, pts);
}

void FillTriangle(wxDC& dc, const CRect& r, COLORREF color)
{
    const CPoint bottomLeft(r.left, r.bottom);
    const CPoint bottomMid((r.left + r.right) / 2, r.bottom);
    CPoint a, b;
    // The height of an equilateral triangle is 0.866 of its side, so a base of 100 puts the apex
    // 87 units from the middle of the bottom.
    GetPerpendicularPoints(bottomLeft, bottomMid, RoundHalfAway((r.right - r.left) * 0.866), a, b);
    // The helper returns one point on each side of the base; the smaller y is the upper one on the
    // screen.
    const CPoint& apex = a.y < b.y ? a : b;
    wxDCBrushChanger brush(dc, SolidBrush(color));
    const wxPoint pts[3] = {{r.left, r.bottom}, {r.right, r.bottom}, {apex.x, apex.y}};
    dc.DrawPolygon(3, pts);
}

void FillEllipseWithColour(wxDC& dc, const CRect& r, COLORREF color)
{
    wxDCBrushChanger brush(dc, SolidBrush(color));
    dc.DrawEllipse(r.left, r.top, r.Width(), r.Height());
}

void DrawHandleSquare(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color)
{
    FillSquareAt(dc, pt, halfSize, color);
}

void DrawRectOutline(wxDC& dc, const CRect& r, COLORREF color, int penWidth)
{
    // wxPen joins lines with round corners by default; the miter join keeps the corners of a wide
    // outline square.
    wxPen p = SolidPen(color, penWidth);
    p.SetJoin(wxJOIN_MITER);
    wxDCPenChanger pen(dc, p);
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    CRect n = r;
    n.NormalizeRect();
    dc.DrawRectangle(n.left, n.top, n.Width(), n.Height());
}

namespace {

int AverageCharWidth(const wxDC& dc)
{
    // Some fonts report no average width in their metrics; the context's own character width then
    // stands in.
    const int w = dc.GetFontMetrics().averageWidth;
    return w > 0 ? w : static_cast<int>(dc.GetCharWidth());
}

} // namespace

int TextWidthForChars(const wxDC& dc, int n)
{
    return n * AverageCharWidth(dc);
}

int CharsForWidth(const wxDC& dc, int width)
{
    const int avg = AverageCharWidth(dc);
    // Adding half a character rounds to the nearest count: with characters of 8, a width of 50
    // gives 6 and 52 gives 7. Without a usable character width the answer is 0.
    return avg > 0 ? (width + avg / 2) / avg : 0;
}

wxFont PointFontFor(const wxDC& dc, const LOGFONT& lf)
{
    // Dividing by the scale cancels the enlargement the context applies later: a height of -120 is
    // 12 points, set as 6 when a unit covers 2 pixels. A height of 0 leaves the size that
    // MakeWxFont chose.
    wxFont font = MakeWxFont(lf);
    if (font.IsOk() && lf.lfHeight != 0)
        font.SetFractionalPointSize(
            std::max(std::abs(lf.lfHeight) / 10.0 / PixelsPerUnit(dc), 0.1));
    return font;
}
