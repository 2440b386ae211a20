// Reshaping an AnyRail part: the export draws every route through a turnout
// or crossing as its own line or arc from end to end, where the layout joins
// straight tracks at one junction point. The sections are replaced, in file
// units, by lines meeting at computed points; the arcs they replace go.
#include <algorithm>
#include <cmath>

#include "modules/AnyLayoutFile.h"
#include "foundation/StringHelpers.h"
#include "scenery/GeomUtil.h"

namespace {

// The ends of a match, taken before any section changes.
struct MatchEnds {
    // The `nr` values are endpoint numbers. 0 means the end carries no number, which is what the
    // new junction ends below are given.
    CPoint shared, farA, farB;
    int nrShared = 0, nrFarA = 0, nrFarB = 0;
};

// For kind 4, `shared` is not a point B touches: it is the end of A that B heads away from, and
// `farA` is the end B heads towards. The values are copies, so they survive the `SetEnd` and
// removal calls of the reshaping methods.
MatchEnds EndsOf(const AnyPart& part, const TurnoutMatch& m)
{
    const AnyDrawElt* a = part.Sect(m.first);
    const AnyDrawElt* b = part.Sect(m.second);
    MatchEnds e;
    e.shared = a->GetEndPoint(!m.aAtEnd);
    e.nrShared = a->GetEndpointNr(!m.aAtEnd);
    e.farA = a->GetEndPoint(m.aAtEnd);
    e.nrFarA = a->GetEndpointNr(m.aAtEnd);
    e.farB = b->GetEndPoint(m.bAtEnd);
    e.nrFarB = b->GetEndpointNr(m.bAtEnd);
    return e;
}

// The sign tells whether p and q lie in roughly the same direction from `at`: positive below 90
// degrees, zero at a right angle, negative beyond. The cast makes the multiplication run in
// double, so large file coordinates do not overflow an int product.
double DotAt(const CPoint& p, const CPoint& q, const CPoint& at)
{
    return static_cast<double>(p.x - at.x) * (q.x - at.x) + static_cast<double>(p.y - at.y) * (q.y - at.y);
}

// The index of the one section of three that is neither of the match's.
int ThirdIndex(const TurnoutMatch& m)
{
    for (int i = 0; i < 3; ++i)
        if (i != m.first && i != m.second)
            return i;
    return 0;
}

// Returns which of p1 to p3 lies diagonally opposite p0, so that the lines p0 to that point and
// between the other two cross. For the square (0,0), (10,0), (10,10), (0,10), p2 and p3 are on one
// side of p0-p1, while p1 and p3 are on different sides of p0-p2, so the answer is 2.
int CrossingOrder(const CPoint& p0, const CPoint& p1, const CPoint& p2, const CPoint& p3)
{
    if (!PointsOnSameSide(p2, p3, p0, p1))
        return 1;
    return PointsOnSameSide(p1, p3, p0, p2) ? 3 : 2;
}

bool NearerOf(const CPoint& a, const CPoint& b, const CPoint& to)
{
    return PointDistance(a, to) < PointDistance(b, to);
}

} // namespace

// Tests the angle at v between the directions to p and q. From v = (0,0), the points (100,0) and
// (100,30) are about 17 degrees apart and pass; (100,0) and (100,50) are about 27 degrees apart
// and fail.
bool IsSharpAngle(const CPoint& p, const CPoint& v, const CPoint& q)
{
    const double ax = p.x - v.x, ay = p.y - v.y, bx = q.x - v.x, by = q.y - v.y;
    const double product = std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
    // A point that coincides with v has no direction; the cosine 1.0 makes it count as angle 0 and
    // therefore as sharp.
    double c = product < 0.000001 ? 1.0 : (ax * bx + ay * by) / product;
    // Rounding can push the quotient just past 1, for which `acos` would return NaN.
    c = std::clamp(c, -1.0, 1.0);
    const int degrees = static_cast<int>(std::acos(c) * 57.29578 + 0.5);
    return degrees < 22;
}

// The centre, p and a tangent point form a right-angled triangle, so the tangent points lie
// acos(radius / d) to either side of the direction to p. With centre (0,0), radius 50 and p =
// (100,0) that is 60 degrees, giving (25,43) and (25,-43). For p inside the circle it returns
// false and leaves t1 and t2 as they were.
bool CircleTangentPoints(const CPoint& centre, double radius, const CPoint& p, CPoint& t1, CPoint& t2)
{
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < radius || d <= 0)
        return false;
    const double base = std::atan2(dy, dx), spread = std::acos(radius / d);
    t1 = CPoint(RoundHalfAway(centre.x + radius * std::cos(base + spread)),
                RoundHalfAway(centre.y + radius * std::sin(base + spread)));
    t2 = CPoint(RoundHalfAway(centre.x + radius * std::cos(base - spread)),
                RoundHalfAway(centre.y + radius * std::sin(base - spread)));
    return true;
}

// --- section lists

void AnyPart::RemoveSection(int i)
{
    // Each section has its own `unique_ptr`, so pointers to the other sections survive the erase,
    // but every index above i drops by one. An index out of range is ignored.
    if (i >= 0 && i < Count())
        sections.erase(sections.begin() + i);
}

void AnyPart::RemoveArcs()
{
    // The test is on `kind` alone, so a method can mark a line as an arc to have it dropped here
    // together with the real arcs.
    std::erase_if(sections, [](const std::unique_ptr<TrackSect>& s) { return s->kind == TrackSect::kArc; });
}

int AnyPart::CountArcs() const
{
    return static_cast<int>(std::count_if(sections.begin(), sections.end(), [](const auto& s) {
        return s->kind == TrackSect::kArc;
    }));
}

// --- type tests

bool AnyPart::IsSeparatorPart() const
{
    return StrContains(type, "separator", true) && Count() == 2 && CountArcs() == 0;
}

bool AnyPart::IsDoubleCrossover() const
{
    return type.CompareNoCase("DoubleCrossover") == 0 && CountArcs() == 4 && Count() == 8;
}

bool AnyPart::IsDoubleCrossType(const TurnoutMatch& m) const
{
    return StrContains(type, "double", true) && StrContains(type, "cross", true) && CountArcs() == 4 &&
           Count() == 6 && m.kind == 4;
}

bool AnyPart::IsCurvedTurnoutPart(const TurnoutMatch& m) const
{
    return StrEndsWith(type, "CurvedTurnout", true) && CountArcs() == 2 && Count() == 3 && m.kind == 4;
}

bool AnyPart::IsRegularTurnoutPart(const TurnoutMatch& m) const
{
    return StrEndsWith(type, "RegularTurnout", true) && CountArcs() == 1 && Count() == 3 && m.kind == 0;
}

bool AnyPart::IsThreeway(TurnoutMatch& second) const
{
    // This searches the sections as they are now, so `Reshape` calls it after the first turnout
    // has been redrawn, to find the second one.
    return StrContains(type, "threeway", true) && FindTurnout(second, -1) && second.kind == 4;
}

// --- the turnout search

bool AnyPart::FindSlipCrossing(TurnoutMatch& m) const
{
    const AnyDrawElt* a = Sect(m.first);
    const AnyDrawElt* b = Sect(m.second);
    const CPoint as = a->GetEndPoint(true), ae = a->GetEndPoint(false);
    const CPoint bs = b->GetEndPoint(true), be = b->GetEndPoint(false);
    // An exact common end is an ordinary joint, not an arc leaving from somewhere along A.
    for (const CPoint& p : {bs, be})
        if (p == as || p == ae)
            return false;
    CPoint x;
    if (HitTestSegment(as, ae, bs, true, 4))
        x = bs;
    else if (HitTestSegment(as, ae, be, true, 4))
        x = be;
    else
        return false;
    m.bAtEnd = x == be;
    const CPoint other = m.bAtEnd ? bs : be;
    // A's direction is chosen by where B heads. With A from (0,0) to (100,0) and B from (40,0) to
    // (90,20), the dot product at (40,0) is 50 * 60 = 3000, so `aAtEnd` is false: the shared end
    // is (0,0) and the far end (100,0).
    m.aAtEnd = DotAt(other, ae, x) <= 0;
    return true;
}

bool AnyPart::FindSecondArc(TurnoutMatch& m) const
{
    const MatchEnds e = EndsOf(*this, m);
    const AnyDrawElt* a = Sect(m.first);
    const CPoint as = a->GetEndPoint(true), ae = a->GetEndPoint(false);
    for (int c = 0; c < Count(); ++c) {
        const AnyDrawElt* s = Sect(c);
        if (c == m.second || c == m.first || s->kind != TrackSect::kArc)
            continue;
        const CPoint cs = s->GetEndPoint(true), ce = s->GetEndPoint(false);
        // An arc with an end exactly on the shared point makes kind 5: a further route leaves from
        // the same end.
        if (cs == e.shared || ce == e.shared) {
            m.fourth = c;
            m.fourthAtEnd = cs == e.farA || ce == e.shared;
            m.kind = 5;
            return true;
        }
        CPoint x;
        if (HitTestSegment(as, ae, cs, true, 6))
            x = cs;
        else if (HitTestSegment(as, ae, ce, true, 6))
            x = ce;
        else
            continue;
        m.point = x;
        m.third = c;
        m.thirdAtEnd = x == ce;
        // An arc that touches A counts as kind 2 only when it heads towards A's far end, that is,
        // in the same direction as the first route.
        if (DotAt(e.farA, m.thirdAtEnd ? cs : ce, x) > 0) {
            m.kind = 2;
            return true;
        }
    }
    return false;
}

bool AnyPart::FindCrossingLine(TurnoutMatch& m) const
{
    const MatchEnds e = EndsOf(*this, m);
    const AnyDrawElt* a = Sect(m.first);
    for (int c = 0; c < Count(); ++c) {
        const AnyDrawElt* s = Sect(c);
        if (c == m.first || s->kind != TrackSect::kLine)
            continue;
        const CPoint cs = s->GetEndPoint(true), ce = s->GetEndPoint(false);
        // The line has to end within one unit of B's far end: it is then the track that B leads
        // into, and the crossing with A is where the two straight routes meet.
        if (!ImportPointsWithin(cs, e.farB, 1) && !ImportPointsWithin(ce, e.farB, 1))
            continue;
        CPoint x;
        if (SegmentCrossing(a->GetEndPoint(true), a->GetEndPoint(false), cs, ce, x)) {
            m.third = c;
            m.point = x;
            return true;
        }
    }
    return false;
}

// Takes the first fitting pair in section order: A may be a line or an arc, B has to be an arc.
// `excluded` applies to B only, and -1 excludes nothing. A plain line-and-arc match does not write
// `kind`, so it keeps the value the caller passed in.
bool AnyPart::FindTurnout(TurnoutMatch& m, int excluded) const
{
    const bool doubleSlip = StrContains(type, "DoubleSlipswitch", true) && CountArcs() == 2 && Count() == 4;
    const bool singleSlip = StrContains(type, "SingleSlipswitch", true) && CountArcs() == 1 && Count() == 3;
    for (int i = 0; i < Count(); ++i) {
        const AnyDrawElt* a = Sect(i);
        if (a->kind != TrackSect::kLine && a->kind != TrackSect::kArc)
            continue;
        const CPoint as = a->GetEndPoint(true), ae = a->GetEndPoint(false);
        for (int j = 0; j < Count(); ++j) {
            const AnyDrawElt* b = Sect(j);
            if (j == i || j == excluded || b->kind != TrackSect::kArc)
                continue;
            const CPoint bs = b->GetEndPoint(true), be = b->GetEndPoint(false);
            m.first = i;
            m.second = j;
            // The four branches try each pairing of ends. Besides the ends meeting, the far ends
            // must be less than 22 degrees apart as seen from the joint; otherwise an arc that
            // merely carries the line on, at nearly 180 degrees, would pass as a branch.
            if (ImportPointsWithin(as, bs, 1) && IsSharpAngle(be, as, ae)) {
                m.aAtEnd = false;
                m.bAtEnd = false;
            } else if (ImportPointsWithin(as, be, 1) && IsSharpAngle(bs, as, ae)) {
                m.aAtEnd = false;
                m.bAtEnd = true;
            } else if (ImportPointsWithin(ae, bs, 1) && IsSharpAngle(be, ae, as)) {
                m.aAtEnd = true;
                m.bAtEnd = false;
            } else if (ImportPointsWithin(ae, be, 1) && IsSharpAngle(bs, ae, as)) {
                m.aAtEnd = true;
                m.bAtEnd = true;
            } else if (FindSlipCrossing(m)) {
                m.kind = doubleSlip ? 7 : singleSlip ? 8 : 4;
                return true;
            } else {
                continue;
            }
            if (a->kind == TrackSect::kArc) {
                const MatchEnds e = EndsOf(*this, m);
                CPoint l, r;
                // l and r lie on the tangent at A's start. B's far end and A's end on the same
                // side of it give kind 6; on different sides, as with two arcs leaving to the left
                // and right, they give kind 1.
                GetPerpendicularPoints(a->GetCentre(), as, 100, l, r);
                m.kind = PointsOnSameSide(e.farB, ae, l, r) ? 6 : 1;
            } else if (!FindSecondArc(m) && FindCrossingLine(m)) {
                m.kind = StrStartsWith(type, "Single", true) ? 9 : 3;
            }
            return true;
        }
    }
    return false;
}

// --- reshaping

void AnyPart::ReshapeTurnout(TurnoutMatch& m)
{
    // The ends are read first because the `SetEnd` calls below move them. Kinds 1, 2, 3, 6 and 9
    // finish inside the switch; the others go on to the tangent construction after it, the only
    // place here that writes `m.point`.
    const MatchEnds e = EndsOf(*this, m);
    AnyDrawElt* a = Sect(m.first);
    AnyDrawElt* b = Sect(m.second);
    switch (m.kind) {
    case 1: {
        const CPoint mid = MidPoint(e.farA, e.farB);
        // The stem takes a third of the way to the middle of the far ends. With the shared end at
        // (0,0) and far ends (90,20) and (90,-20), the middle is (90,0) and the junction (30,0).
        const CPoint j = PointAlongLine(e.shared, mid, PointDistanceRounded(e.shared, mid) / 3);
        AddLine(e.shared, j, e.nrShared, 0);
        AddLine(j, e.farA, 0, e.nrFarA);
        AddLine(j, e.farB, 0, e.nrFarB);
        // The higher index goes first, since removing the lower one would shift the other. Both
        // indices still hold after the `AddLine` calls because new lines go at the end of the
        // list.
        RemoveSection(std::max(m.first, m.second));
        RemoveSection(std::min(m.first, m.second));
        return;
    }
    case 2: {
        const CPoint x = m.point;
        const AnyDrawElt* c = Sect(m.third);
        // The third arc's far point is its end away from the junction.
        const CPoint cFar = c->GetEndPoint(m.thirdAtEnd);
        const int cNr = c->GetEndpointNr(m.thirdAtEnd);
        a->SetEnd(m.first == 1, x);
        AddLine(x, e.farA, 0, e.nrFarA);
        AddLine(x, e.farB, 0, e.nrFarB);
        AddLine(x, cFar, 0, cNr);
        RemoveSection(std::max(m.second, m.third));
        RemoveSection(std::min(m.second, m.third));
        return;
    }
    case 3: {
        const CPoint x = m.point;
        AnyDrawElt* c = Sect(m.third);
        const CPoint cEnd = c->GetEndPoint(false);
        const int cNr = c->GetEndpointNr(false);
        // Both lines are cut at the crossing and their cut-off halves are added again as new
        // lines, so that four lines meet at x.
        a->SetEnd(m.aAtEnd, x);
        c->SetEnd(false, x);
        AddLine(x, e.farA, 0, e.nrFarA);
        AddLine(x, cEnd, 0, cNr);
        RemoveArcs();
        return;
    }
    case 9: {
        AnyDrawElt* c = Sect(m.third);
        const bool nearIsStart = NearerOf(c->GetEndPoint(true), c->GetEndPoint(false), e.farB);
        const CPoint cNear = c->GetEndPoint(nearIsStart);
        const CPoint cFar = c->GetEndPoint(!nearIsStart);
        const int cFarNr = c->GetEndpointNr(!nearIsStart);
        // The slip route becomes a straight link between two points, each halfway from a near end
        // to the crossing. With the shared end at (0,0), the crossing at (100,0) and the near end
        // of C at (200,40), the link runs from (50,0) to (150,20).
        const CPoint ePt = MidPoint(e.shared, m.point);
        const CPoint f = MidPoint(cNear, m.point);
        a->SetEnd(false, ePt);
        AddLine(ePt, e.farA, 0, e.nrFarA);
        c->SetEnd(true, f);
        AddLine(f, cFar, 0, cFarNr);
        AddLine(ePt, f, 0, 0);
        RemoveArcs();
        return;
    }
    case 6: {
        // Gives the point 50 units from the arc's far end along the tangent there, on the side
        // towards the shared end. The short line from it to the far end keeps the direction in
        // which the arc left the part.
        auto nearerShared = [&](const AnyDrawElt* s, const CPoint& far) {
            CPoint l, r;
            GetPerpendicularPoints(s->GetCentre(), far, 50, l, r);
            return NearerOf(l, r, e.shared) ? l : r;
        };
        const CPoint ga = nearerShared(a, e.farA), gb = nearerShared(b, e.farB);
        // The junction is the centre of gravity of the two tangent points and the shared end; the
        // integer division drops fractions.
        const CPoint j((ga.x + gb.x + e.shared.x) / 3, (ga.y + gb.y + e.shared.y) / 3);
        AddLine(ga, e.farA, 0, e.nrFarA);
        AddLine(gb, e.farB, 0, e.nrFarB);
        AddLine(j, ga, 0, 0);
        AddLine(j, gb, 0, 0);
        AddLine(j, e.shared, 0, e.nrShared);
        RemoveArcs();
        return;
    }
    default:
        break;
    }
    // The tangent at B's far end meets A's line where the routes part.
    CPoint t1, t2;
    GetPerpendicularPoints(b->GetCentre(), e.farB, 100, t1, t2);
    const CPoint as = a->GetEndPoint(true), ae = a->GetEndPoint(false);
    const CPoint h = LineIntersection(t1, t2, as, ae);
    // The tangent may meet A's line beyond its ends, where no junction can be; the circle
    // construction further down takes those cases. For A from (0,0) to (200,0) and an arc of
    // radius 200 turning 30 degrees from (0,0), the tangents are 200 * tan(15) long, so h is about
    // (54,0).
    if (h != kNoPoint && HitTestSegment(as, ae, h, true, 6)) {
        // A keeps the piece from the shared end to h; the rest of it comes back as the line from h
        // to `farA`, with that end's number.
        a->SetEnd(m.aAtEnd, h);
        AddLine(h, e.farA, 0, e.nrFarA);
        AddLine(h, e.farB, 0, e.nrFarB);
        RemoveSection(m.second);
        // `SplitAtTurnout` and `ReshapeDoubleCross` read the junction from here after the call.
        m.point = h;
        if (m.kind == 5) {
            const int u = m.fourth - 1;
            if (u >= 0 && u < Count()) {
                AddLine(h, Sect(u)->GetEndPoint(!m.fourthAtEnd), 0, 0);
                RemoveSection(u);
            }
        }
        return;
    }
    CPoint c1, c2;
    // Without a junction on A, a tangent is drawn from A's far end to B's circle. B is shortened
    // to run from the touching point to its own far end. If A's far end lies inside the circle,
    // the part stays as it is.
    if (!CircleTangentPoints(b->GetCentre(), b->GetRadius(), e.farA, c1, c2))
        return;
    // Of the two touching points, the one farther from the shared end is used.
    const CPoint t = PointDistance(c2, e.shared) > PointDistance(c1, e.shared) ? c2 : c1;
    b->SetEnd(!m.bAtEnd, t);
    AddLine(e.farA, t, e.nrFarA, 0);
}

void AnyPart::SplitAtTurnout(TurnoutMatch& m, std::vector<CPoint>& points)
{
    // When the tangent construction handles a kind 0 or 4 match, the last line added is the
    // diverging one from h to `farB`. Removing it leaves the through track split at the junction,
    // and the caller draws the diagonals itself.
    ReshapeTurnout(m);
    points.push_back(m.point);
    RemoveSection(Count() - 1);
}

void AnyPart::ReshapeDoubleCrossover()
{
    // Lines without a numbered end are marked as arcs so that `RemoveArcs` drops them. This has to
    // come before the splitting: a track cut at both of its junctions leaves a middle piece
    // numbered 0 at both ends, which must stay.
    for (auto& s : sections)
        if (s->kind == TrackSect::kLine && s->GetEndpointNr(true) == 0 && s->GetEndpointNr(false) == 0)
            s->kind = TrackSect::kArc;
    std::vector<CPoint> points;
    TurnoutMatch m;
    if (FindTurnout(m, -1))
        SplitAtTurnout(m, points);
    for (int i = 0; i < 3; ++i) {
        TurnoutMatch next;
        if (!FindTurnout(next, -1))
            break;
        SplitAtTurnout(next, points);
    }
    RemoveArcs();
    // Two diagonals need four junctions to run between.
    if (points.size() < 4)
        return;
    const int c = CrossingOrder(points[0], points[1], points[2], points[3]);
    AddLine(points[0], points[static_cast<size_t>(c)], 0, 0);
    // Row c holds the two indices left once 0 is paired with c: for c = 2 the second diagonal
    // joins points 1 and 3. `CrossingOrder` returns 1 to 3, so row 0 only fills the table.
    static const int others[4][2] = {{0, 0}, {2, 3}, {1, 3}, {1, 2}};
    AddLine(points[static_cast<size_t>(others[c][0])], points[static_cast<size_t>(others[c][1])], 0, 0);
}

void AnyPart::ReshapeDoubleCross(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    AnyDrawElt* r = nullptr;
    for (int i = Count() - 1; i >= 0 && !r; --i)
        if (i != m.first && Sect(i)->kind == TrackSect::kLine)
            r = Sect(i);
    if (!r)
        return;
    const CPoint o = e.shared, d = e.farA;
    // After this the other track's start is its end nearer to o, so that p and q below correspond
    // to o and d.
    if (NearerOf(r->GetEndPoint(false), r->GetEndPoint(true), o))
        r->Reverse();
    const CPoint p = r->GetEndPoint(true), q = r->GetEndPoint(false);
    const int nD = e.nrFarA, nP = r->GetEndpointNr(true);
    ReshapeTurnout(m);
    // The part is taken as symmetrical: the distance of the computed junction from its end is used
    // for the other three. If a 300-unit track has its junction at 100, c lies 100 units from d,
    // at 200.
    const int len = PointDistanceRounded(m.point, o);
    RemoveArcs();
    const CPoint c = PointAlongLine(d, o, len);
    const CPoint dp = PointAlongLine(p, q, len);
    const CPoint ePt = PointAlongLine(q, p, len);
    // With the arcs gone, the two original lines are sections 0 and 1, and the lines
    // `ReshapeTurnout` added follow: 2 from the junction towards d, now ending at c, and 3 towards
    // B's far end, now the diagonal ending at `ePt`.
    if (Count() > 2)
        Sect(2)->SetEnd(false, c);
    if (Count() > 3)
        Sect(3)->SetEnd(false, ePt);
    r->SetEnd(true, ePt);
    AddLine(c, d, 0, nD);
    AddLine(p, dp, nP, 0);
    AddLine(c, dp, 0, 0);
    AddLine(dp, ePt, 0, 0);
}

void AnyPart::ReshapeCurvedTurnout(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    AnyDrawElt* a = Sect(m.first);
    const AnyDrawElt* b = Sect(m.second);
    const AnyDrawElt* t = Sect(ThirdIndex(m));
    // The third section continues from A's far end, so its other end is where that route leaves
    // the part.
    const bool tStart = t->GetEndPoint(false) == e.farA;
    const CPoint tEnd = t->GetEndPoint(tStart);
    const int tNr = t->GetEndpointNr(tStart);
    CPoint t1, t2;
    GetPerpendicularPoints(b->GetCentre(), e.farB, 100, t1, t2);
    const CPoint h = LineIntersection(a->GetEndPoint(true), a->GetEndPoint(false), t1, t2);
    // Without an intersection the part keeps its sections, since nothing has been changed yet.
    if (h == kNoPoint)
        return;
    a->SetEnd(m.aAtEnd, h);
    AddLine(h, e.farB, 0, e.nrFarB);
    AddLine(h, tEnd, 0, tNr);
    RemoveArcs();
}

void AnyPart::ReshapeRegularTurnout(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    AnyDrawElt* a = Sect(m.first);
    const AnyDrawElt* b = Sect(m.second);
    const AnyDrawElt* t = Sect(ThirdIndex(m));
    const int len = PointDistanceRounded(b->GetEndPoint(true), b->GetEndPoint(false));
    // The junction lies half the arc's chord along A: a chord of 120 puts it 60 units from the
    // shared end. For a shallow arc this is close to where the end tangents meet.
    const CPoint j = PointAlongLine(e.shared, e.farA, len / 2);
    // The third section's end that lies within 10 units of B's far end is the one the diverging
    // line should reach.
    const CPoint tEnd = ImportPointsWithin(t->GetEndPoint(false), e.farB, 10) ? t->GetEndPoint(false)
                                                                            : t->GetEndPoint(true);
    a->SetEnd(m.aAtEnd, j);
    AddLine(j, e.farA, 0, e.nrFarA);
    AddLine(j, tEnd, 0, 0);
    RemoveArcs();
}

void AnyPart::ReshapeDoubleSlip(TurnoutMatch& m)
{
    const AnyDrawElt* a = Sect(m.first);
    const AnyDrawElt* r = nullptr;
    for (int i = Count() - 1; i >= 0 && !r; --i)
        if (i != m.first && i != m.second && Sect(i)->kind == TrackSect::kLine)
            r = Sect(i);
    CPoint x;
    if (!r || !SegmentCrossing(a->GetEndPoint(true), a->GetEndPoint(false), r->GetEndPoint(true),
                               r->GetEndPoint(false), x))
        return;
    // Ends and numbers are copied out first because `sections.clear()` destroys both lines that a
    // and r point to.
    const CPoint ends[4] = {a->GetEndPoint(true), a->GetEndPoint(false), r->GetEndPoint(true), r->GetEndPoint(false)};
    const int nrs[4] = {a->GetEndpointNr(true), a->GetEndpointNr(false), r->GetEndpointNr(true),
                        r->GetEndpointNr(false)};
    sections.clear();
    for (int i = 0; i < 4; ++i)
        AddLine(ends[i], x, nrs[i], 0);
}

void AnyPart::ReshapeSingleSlip(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    AnyDrawElt* a = Sect(m.first);
    AnyDrawElt* t = Sect(ThirdIndex(m));
    const bool nearIsStart = NearerOf(t->GetEndPoint(true), t->GetEndPoint(false), e.farB);
    const CPoint tNear = t->GetEndPoint(nearIsStart);
    const int tNearNr = t->GetEndpointNr(nearIsStart);
    CPoint x;
    SegmentCrossing(a->GetEndPoint(true), a->GetEndPoint(false), t->GetEndPoint(true), t->GetEndPoint(false), x);
    if (x == kNoPoint)
        return;
    // Both junctions lie halfway to the crossing, and the line from f to g stands in for the slip
    // arc. The two tracks still cross at x without a joint there.
    const CPoint f = MidPoint(e.shared, x), g = MidPoint(tNear, x);
    a->SetEnd(m.aAtEnd, f);
    t->SetEnd(nearIsStart, g);
    AddLine(f, e.farA, 0, e.nrFarA);
    AddLine(g, tNear, 0, tNearNr);
    AddLine(f, g, 0, 0);
    RemoveArcs();
}

void AnyPart::ReshapeSplitCurvedTurnout(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    CPoint q;
    // Both points are taken from B before `RemoveArcs` destroys it. The diverging route then runs
    // from mid over q to B's far end, and mid is also joined to A's far end.
    const CPoint mid = Sect(m.second)->GetMidPoint(&q, !m.bAtEnd);
    AddLine(mid, e.farA, 0, 0);
    AddLine(mid, q, 0, 0);
    AddLine(q, e.farB, 0, e.nrFarB);
    RemoveArcs();
}

void AnyPart::ReshapeThreeway(TurnoutMatch& m)
{
    const MatchEnds e = EndsOf(*this, m);
    AddLine(e.farA, e.farB, 0, e.nrFarB);
    RemoveSection(m.second);
}

void AnyPart::ReshapeIsolatedCrossover()
{
    if (Count() == 14 || Count() == 16) {
        const bool sixteen = Count() == 16;
        // Marking the sections leaves the indices alone until `RemoveArcs` drops them together.
        // Taking 2 from 14 or 4 from 16 gives the 12 sections that the fixed indices below rely
        // on.
        for (int i : {4, 5, 6, 7})
            if (i < 6 || sixteen)
                Sect(i)->kind = TrackSect::kArc;
        RemoveArcs();
    }
    if (Count() != 12)
        return;
    // In each pair the first section is extended to the start of the second. The second sections,
    // 6, 10, 11 and 7, are read first and dropped afterwards, which leaves eight.
    static const int moved[4][2] = {{4, 6}, {8, 10}, {5, 11}, {9, 7}};
    for (const auto& mv : moved)
        Sect(mv[0])->SetEnd(false, Sect(mv[1])->GetEndPoint(true));
    for (int i : {6, 10, 7, 11})
        Sect(i)->kind = TrackSect::kArc;
    RemoveArcs();
}

void AnyPart::JoinSeparator()
{
    if (Count() != 2 || CountArcs() != 0)
        return;
    AnyDrawElt* s0 = Sect(0);
    AnyDrawElt* s1 = Sect(1);
    // The end numbered 0 is the inner one; if a section's start has a number, its end is taken as
    // the inner one. Inner ends at x = 98 and x = 104 both move to 101.
    const bool in0 = s0->GetEndpointNr(true) == 0, in1 = s1->GetEndpointNr(true) == 0;
    const CPoint mid = MidPoint(s0->GetEndPoint(in0), s1->GetEndPoint(in1));
    s0->SetEnd(in0, mid);
    s1->SetEnd(in1, mid);
}

void AnyPart::Reshape()
{
    // Separators come first: they have no arc, so `FindTurnout` would find nothing in them.
    if (IsSeparatorPart()) {
        JoinSeparator();
        return;
    }
    TurnoutMatch m;
    if (!FindTurnout(m, -1))
        return;
    // The tests on type and section counts precede those on `kind`, because a kind 4 match, for
    // one, can belong to several of these parts.
    if (IsDoubleCrossover()) {
        ReshapeDoubleCrossover();
    } else if (IsDoubleCrossType(m)) {
        ReshapeDoubleCross(m);
    } else if (IsCurvedTurnoutPart(m)) {
        ReshapeCurvedTurnout(m);
    } else if (IsRegularTurnoutPart(m)) {
        ReshapeRegularTurnout(m);
    } else if (m.kind == 7) {
        ReshapeDoubleSlip(m);
    } else if (m.kind == 8) {
        ReshapeSingleSlip(m);
    } else if (bezierSplit && StrContains(type, "CurvedTurnout", true)) {
        ReshapeSplitCurvedTurnout(m);
    } else {
        const int kind = m.kind;
        ReshapeTurnout(m);
        if (kind == 0 || kind == 4) {
            TurnoutMatch second;
            if (IsThreeway(second)) {
                ReshapeThreeway(second);
            } else if (!StrContains(type, "CurvedTurnout", true)) {
                // Each pass normally replaces one arc, so that the next search finds another
                // turnout. The limit of three ends the loop even when a pass changes nothing and
                // the same match is found again.
                for (int i = 0; i < 3; ++i) {
                    TurnoutMatch again = m;
                    if (!FindTurnout(again, -1))
                        break;
                    m = again;
                    ReshapeTurnout(m);
                }
            }
        }
        if (type.CompareNoCase("FullyIsolatedDoubleCrossover") == 0)
            ReshapeIsolatedCrossover();
    }
}
