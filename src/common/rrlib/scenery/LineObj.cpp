/*
 * Copies, measures and moves a straight segment given by its two ends; a clone keeps a pointer to
 * its original in source.
 */
#include "scenery/LineObj.h"

VM_IMPLEMENT_RUNTIME_CLASS(LineObj, RRObj)

LineObj::LineObj(const CPoint& a, const CPoint& b) : p1(a), p2(b)
{
    type = RRT_LIN;
}

CObj* LineObj::Clone()
{
    auto* copy = new LineObj(*this);
    copy->source = this;
    return copy;
}

void LineObj::GetBounds(CRect& bounds) const
{
    // The ends may lie in any order: (10, 5) to (2, 8) gives the box 2, 5, 10, 8.
    bounds.SetRect(p1.x, p1.y, p2.x, p2.y);
    bounds.NormalizeRect();
}

void LineObj::MoveBy(int dx, int dy)
{
    p1.Offset(dx, dy);
    p2.Offset(dx, dy);
}
