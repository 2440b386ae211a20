#include "scenery/GeomUtil.h"

#include <algorithm>

void NormalizeRect(CRect& r)
{
    r.NormalizeRect();
}

void UnionRects(CRect& out, const CRect& a, const CRect& b)
{
    CRect na(a), nb(b);
    na.NormalizeRect();
    nb.NormalizeRect();
    // Unlike CRect::UnionRect, a line's bounds (no width or no height) still
    // count; only the all-zero rectangle means "nothing".
    if (a.IsRectNull()) {
        out = nb;
    } else if (b.IsRectNull()) {
        out = na;
    } else {
        out.SetRect(std::min(na.left, nb.left), std::min(na.top, nb.top),
                    std::max(na.right, nb.right), std::max(na.bottom, nb.bottom));
    }
}

bool RectsOverlap(const CRect& a, const CRect& b)
{
    if (a.IsRectNull() || b.IsRectNull())
        return false;
    CRect r;
    return r.IntersectRect(a, b);
}

bool RectInsideRect(const CRect& a, const CRect& b)
{
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}
