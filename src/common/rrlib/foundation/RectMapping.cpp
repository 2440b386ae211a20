/*
 * Maps points, rectangles and lengths between two reference rectangles by one scale per axis,
 * taken from Ratio, and fits a shape into bounds without distorting it. The functions keep no
 * state, and results that are coordinates are rounded to whole units.
 */
#include "foundation/RectMapping.h"

#include "foundation/Rounding.h"

namespace {

// Scale from one extent onto another. A reference of no extent maps
// everything onto the target's edge instead of dividing by zero.
double Ratio(int toExtent, int fromExtent)
{
    return fromExtent == 0 ? 0.0 : static_cast<double>(toExtent) / fromExtent;
}

} // namespace

CPoint MapPointBetween(const CPoint& p, const CRect& from, const CRect& to)
{
    // The 0.5 makes the cast round to nearest for results from 0 up: 15 units at scale 0.5 give
    // 7.5, then 8.
    const double x = Ratio(to.Width(), from.Width()) * (p.x - from.left) + to.left + 0.5;
    const double y = Ratio(to.Height(), from.Height()) * (p.y - from.top) + to.top + 0.5;
    return {static_cast<int>(x), static_cast<int>(y)};
}

CRect MapRectBetween(const CRect& r, const CRect& from, const CRect& to)
{
    const double sx = Ratio(to.Width(), from.Width());
    const double sy = Ratio(to.Height(), from.Height());
    // Each edge is offset from its own reference edge, so a rectangle equal to `from` lands on
    // `to` exactly.
    return {RoundHalfAway((r.left - from.left) * sx + to.left),
            RoundHalfAway((r.top - from.top) * sy + to.top),
            RoundHalfAway((r.right - from.right) * sx + to.right),
            RoundHalfAway((r.bottom - from.bottom) * sy + to.bottom)};
}

double ScaleXBetween(double length, const CRect& from, const CRect& to)
{
    return length * Ratio(to.Width(), from.Width());
}

CRect FitRectKeepAspect(const CRect& shape, const CRect& bounds)
{
    // Starting from the shape lets the zero-extent cases keep its own edges on the axis they don't
    // set.
    CRect r(shape);
    const int sw = shape.Width(), sh = shape.Height();
    const int bw = bounds.Width(), bh = bounds.Height();
    if (sw == 0 || bw == 0) {
        r.top = bounds.top;
        r.bottom = bounds.bottom;
    } else if (sh == 0 || bh == 0) {
        r.left = bounds.left;
        // A relatively taller shape takes the full height. 100 x 200 in a 300 x 300 square at the
        // origin gets w = 150, left 75 and right 225.
        r.right = bounds.right;
    } else if (static_cast<double>(sh) / sw > static_cast<double>(bh) / bw) {
        const int w = RoundHalfAway(static_cast<double>(bh) * sw / sh);
        r.top = bounds.top;
        r.bottom = bounds.bottom;
        r.left = (bounds.left + bounds.right - w) / 2;
        r.right = r.left + w;
    } else {
        const int h = RoundHalfAway(static_cast<double>(bw) * sh / sw);
        r.left = bounds.left;
        r.right = bounds.right;
        r.top = (bounds.top + bounds.bottom - h) / 2;
        r.bottom = r.top + h;
    }
    return r;
}

int AddDegreesInt(int a, int b)
{
    // Only one turn is corrected, so the sum must lie within -360..720. 350 + 20 gives 10.
    int s = a + b;
    if (s < 0)
        s += 360;
    else if (s > 360)
        s -= 360;
    return s;
}
