#include "scenery/DrawUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/dc.h>

#include "scenery/GeomUtil.h"

wxColour ToWxColour(COLORREF c)
{
    return wxColour(static_cast<unsigned char>(GetRValue(c)), static_cast<unsigned char>(GetGValue(c)),
                    static_cast<unsigned char>(GetBValue(c)));
}

int PixelsToLogical(const wxDC& dc, double pixels)
{
    const int px = static_cast<int>(pixels);
    if (px <= 0)
        return 0;
    return std::max(1, static_cast<int>(dc.DeviceToLogicalXRel(px)));
}

namespace {

// Flat caps, so that round ends of wide pens do not fill the gaps.
wxPen DashPen(COLORREF color, int width)
{
    wxPen p(ToWxColour(color), std::max(width, 1), wxPENSTYLE_SOLID);
    p.SetCap(wxCAP_BUTT);
    return p;
}

} // namespace

void DrawDashedLine(wxDC& dc, const CPoint& from, const CPoint& to, int dash, int gap,
                    COLORREF color, int width)
{
    wxDCPenChanger pen(dc, DashPen(color, width));
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A pattern without dashes would never advance: draw the line whole.
    if (dash <= 0 || len < 1) {
        dc.DrawLine(from.x, from.y, to.x, to.y);
        return;
    }
    const double step = dash + std::max(gap, 0);
    for (double t = 0; t < len; t += step) {
        const double e = std::min(t + dash, len);
        dc.DrawLine(RoundHalfAway(from.x + dx * t / len), RoundHalfAway(from.y + dy * t / len),
                    RoundHalfAway(from.x + dx * e / len), RoundHalfAway(from.y + dy * e / len));
    }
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
    double s = sense ? a - b : b - a;
    while (s <= 0)
        s += kTwoPi;
    while (s > kTwoPi)
        s -= kTwoPi;
    return s;
}

} // namespace

void DrawArcPiece(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to, int dash,
                  int gap, int sense, COLORREF color, int width)
{
    const double cx = (square.left + square.right) / 2.0;
    const double cy = (square.top + square.bottom) / 2.0;
    const double r = std::abs(square.right - square.left) / 2.0;
    if (r < 1)
        return;
    wxDCPenChanger pen(dc, DashPen(color, width));
    const double a0 = RayAngle(cx, cy, from);
    const double sweep = SweepBetween(a0, RayAngle(cx, cy, to), sense);
    const double total = sweep * r;
    const double dir = sense ? -1.0 : 1.0;
    const double d = dash > 0 ? dash : total; // no dashes: one piece
    const double step = d + std::max(gap, 0);
    // Each dash as a short polyline, about one point per 2 degrees.
    const double maxStep = 2.0 * kPi / 180.0 * r;
    std::vector<wxPoint> pts;
    for (double t = 0; t < total; t += step) {
        const double e = std::min(t + d, total);
        const int n = std::max(1, static_cast<int>(std::ceil((e - t) / std::max(maxStep, 1.0))));
        pts.clear();
        for (int i = 0; i <= n; ++i) {
            const double ang = a0 + dir * (t + (e - t) * i / n) / r;
            pts.emplace_back(RoundHalfAway(cx + r * std::cos(ang)), RoundHalfAway(cy + r * std::sin(ang)));
        }
        dc.DrawLines(static_cast<int>(pts.size()), pts.data());
    }
}

void DrawPlainArc(wxDC& dc, const CRect& square, const CPoint& from, const CPoint& to)
{
    const double cx = (square.left + square.right) / 2.0;
    const double cy = (square.top + square.bottom) / 2.0;
    const double r = std::abs(square.right - square.left) / 2.0;
    if (r < 1)
        return;
    // The arc runs between the rays through the points, whatever their
    // distance from the centre.
    const double a0 = RayAngle(cx, cy, from);
    const double a1 = RayAngle(cx, cy, to);
    const int x0 = RoundHalfAway(cx + r * std::cos(a0)), y0 = RoundHalfAway(cy + r * std::sin(a0));
    const int x1 = RoundHalfAway(cx + r * std::cos(a1)), y1 = RoundHalfAway(cy + r * std::sin(a1));
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    // Equal end points make the toolkit draw the whole circle: right for
    // equal rays, wrong for two rays that merely round to one point.
    if (x0 == x1 && y0 == y1 && a0 != a1 && SweepBetween(a0, a1, 1) < kPi) {
        dc.DrawLine(x0, y0, x1, y1);
        return;
    }
    dc.DrawArc(x0, y0, x1, y1, RoundHalfAway(cx), RoundHalfAway(cy));
}

void FillSquareAt(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color)
{
    wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    wxDCBrushChanger brush(dc, wxBrush(ToWxColour(color), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(pt.x - halfSize, pt.y - halfSize, 2 * halfSize, 2 * halfSize);
}

void DrawHandleSquare(wxDC& dc, const CPoint& pt, int halfSize, COLORREF color)
{
    FillSquareAt(dc, pt, halfSize, color);
}

void DrawRectOutline(wxDC& dc, const CRect& r, COLORREF color, int penWidth)
{
    wxPen p(ToWxColour(color), std::max(penWidth, 1), wxPENSTYLE_SOLID);
    p.SetJoin(wxJOIN_MITER);
    wxDCPenChanger pen(dc, p);
    wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    CRect n = r;
    n.NormalizeRect();
    dc.DrawRectangle(n.left, n.top, n.Width(), n.Height());
}
