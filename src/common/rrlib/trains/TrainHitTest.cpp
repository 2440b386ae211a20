// What lies under a point: a coupling between two cars of a train, or a car.
// A coupling wins over the cars either side of it, so that a click between
// two cars uncouples rather than selects.
#include "scenery/GeomUtil.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kCouplingEndHalfSize = 20;
constexpr int kDefaultCouplingTolerance = 25;

} // namespace

int Train::FindCarAt(const CPoint& pt, int minSize) const
{
    // Where cars overlap, the one with the lower index wins.
    for (int i = 0; i < GetCarCount(); ++i)
        if (m_cars[i].HitTestPoint(pt, true, minSize))
            return i;
    return -1;
}

CPoint Train::GetCouplingPoint(int first, int second) const
{
    const Car* a = GetCar(first);
    const Car* b = GetCar(second);
    if (!a || !b)
        return CPoint();
    CRect aLead, aOther, bLead, bOther;
    a->GetEndRects(aLead, aOther, kCouplingEndHalfSize);
    b->GetEndRects(bLead, bOther, kCouplingEndHalfSize);
    CRect meet;
    // Either car may be the one in front, so the lead end of each is tried against the other end
    // of its partner. A default point means that no ends meet.
    if (meet.IntersectRect(aLead, bOther) || meet.IntersectRect(bLead, aOther))
        return meet.CenterPoint();
    return CPoint();
}

bool Train::HitTestCoupling(const CPoint& pt, UncouplePair& out, int tolerance) const
{
    int hit[2] = {-1, -1};
    int found = 0;
    // A coupling needs two cars under the point at once; the search stops at the second.
    for (int i = 0; i < GetCarCount() && found < 2; ++i)
        if (m_cars[i].HitTestPoint(pt, false, 0))
            hit[found++] = i;
    if (found < 2)
        return false;
    const CPoint at = GetCouplingPoint(hit[0], hit[1]);
    // The distance is checked only when a meeting point was found. Otherwise lying on both cars is
    // enough.
    if (at != CPoint() && !RectAroundPoint(at, tolerance).PtInRect(pt))
        return false;
    out.train = id;
    out.carA = m_cars[hit[0]].id;
    out.carB = m_cars[hit[1]].id;
    return true;
}

int Trains::HitTest(const CPoint& pt, int tolerance, int& carIndex) const
{
    // The default applies to couplings only; the car search below gets the tolerance as passed.
    const int couplingTolerance = tolerance > 0 ? tolerance : kDefaultCouplingTolerance;
    // Couplings of all trains are tried before any car, so a car of an earlier train cannot hide a
    // later train's coupling.
    for (int i = 0; i < GetCount(); ++i) {
        const Train* t = GetTrainAt(i);
        UncouplePair pair;
        if (t && t->HitTestCoupling(pt, pair, couplingTolerance)) {
            carIndex = t->FindCarIndexById(pair.carA);
            return i;
        }
    }
    for (int i = 0; i < GetCount(); ++i) {
        const Train* t = GetTrainAt(i);
        if (!t)
            continue;
        carIndex = t->FindCarAt(pt, tolerance);
        if (carIndex >= 0)
            return i;
    }
    return -1;
}
