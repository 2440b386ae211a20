/*
 * Holds the geometry of circles, arcs and tangent points. An arc keeps the same facts in several
 * forms (end points, whole degrees, radians, sweep, length), and its setters derive the dependent
 * ones, ending in ComputeLength. Queries then read whichever form suits them: stepping along the
 * arc uses radians, hit tests compare whole degrees, and bounds start from the end points. Code
 * that writes a field directly must therefore bring the other forms into line itself. Screen
 * rounding is part of the design, since points are whole pixels and tests use the rounded radius.
 */
#include "scenery/Arc.h"

#include <algorithm>
#include <cmath>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

#include "scenery/GeomUtil.h"

namespace {

// The result is not wrapped: 359.6 degrees becomes 360, not 0, so code comparing directions must
// allow for both values.
int RoundedDegrees(double radians)
{
    return RoundHalfAway(radians * 180.0 / kPi);
}

void ExchangePoint(QXElement& elem, bool load, const char* key, CPoint& p)
{
    if (!load) {
        elem.AddAttr(key, FormatIntPair(p.x, p.y));
        return;
    }
    // Cleared before parsing, so a coordinate the parser does not write ends up 0 instead of
    // keeping its old value.
    p = CPoint();
    ParseIntPair(elem.GetAttr(key), p.x, p.y);
    CheckedPoint(p, key);
}

} // namespace

// --- Circle

void Circle::ExchangeXml(QXElement& elem, bool load)
{
    ExchangePoint(elem, load, "ctr", ctr);
    if (!load)
        elem.AddAttr("radius", DoubleToStr(radius));
    else
        radius = CheckedRadius(StrToDouble(elem.GetAttr("radius")), "radius");
}

void Circle::MoveBy(int dx, int dy)
{
    ctr.Offset(dx, dy);
}

int Circle::RoundedRadius() const
{
    return RoundHalfAway(radius);
}

CRect Circle::GetCircleBounds() const
{
    const int r = RoundedRadius();
    return {ctr.x - r, ctr.y - r, ctr.x + r, ctr.y + r};
}

int Circle::Circumference() const
{
    // Built on the rounded radius, to agree with the circle as drawn: a radius of 10.4 counts as
    // 10 and gives 63, not 65.
    return RoundHalfAway(kTwoPi * RoundedRadius());
}

// --- CArc: construction

CArc CArc::CArcFromPoints(const CPoint& centre, int r, const CPoint& start, const CPoint& end,
                          int direction)
{
    CArc arc;
    arc.SetFromPoints(centre, r, start, end, direction);
    return arc;
}

CArc CArc::CArcFromAngles(const CPoint& centre, int r, int startDegrees, int endDegrees,
                          int direction)
{
    CArc arc;
    arc.SetFromAngles(centre, r, startDegrees, endDegrees, direction);
    return arc;
}

// The ends are stored as given, even when they lie off the circle; only their directions from the
// centre count towards the angles. The centre must be set before the angles are taken.
void CArc::SetFromPoints(const CPoint& centre, double r, const CPoint& start, const CPoint& end,
                         int direction)
{
    ctr = centre;
    radius = r;
    ps = start;
    pn = end;
    sense = direction ? 1 : 0;
    rads = VectorAngle(ps - ctr);
    radn = VectorAngle(pn - ctr);
    angs = RoundedDegrees(rads);
    angn = RoundedDegrees(radn);
    ComputeLength();
}

// The angles are not reduced to one turn, and ComputeLength expects them to differ by no more than
// that. The end points are rounded to whole pixels, so the radians stay the more exact record of
// the two.
void CArc::SetFromAngles(const CPoint& centre, int r, int startDegrees, int endDegrees,
                         int direction)
{
    ctr = centre;
    radius = r;
    sense = direction ? 1 : 0;
    angs = startDegrees;
    angn = endDegrees;
    rads = startDegrees * kPi / 180.0;
    radn = endDegrees * kPi / 180.0;
    ps = ctr + PolarToPoint(radius, rads);
    pn = ctr + PolarToPoint(radius, radn);
    ComputeLength();
}

// The other end, the centre and the radius stay as they are. A value of which other than 0 or 1
// replaces nothing and only refreshes the length.
void CArc::SetEndPoint(const CPoint& p, int which)
{
    if (which == 0) {
        ps = p;
        rads = VectorAngle(ps - ctr);
        angs = RoundedDegrees(rads);
    } else if (which == 1) {
        pn = p;
        radn = VectorAngle(pn - ctr);
        angn = RoundedDegrees(radn);
    }
    ComputeLength();
}

void CArc::ComputeLength()
{
    double s = std::fabs(radn - rads);
    // The plain difference is the sweep only when the angles are ordered the way the arc runs;
    // otherwise the arc passes through angle 0 and takes the rest of the turn. From 350 to 10
    // degrees with sense 0 the difference is 340, so the sweep becomes 20 degrees; with sense 1 it
    // stays 340.
    if ((radn > rads) != (sense == 0))
        s = kTwoPi - s;
    alen = s;
    len = RoundHalfAway(alen * radius);
}

void CArc::GetDrawPoints(CPoint& first, CPoint& second) const
{
    first = sense ? ps : pn;
    second = sense ? pn : ps;
}

// --- CArc: points along the arc

CPoint CArc::PointAtArcLength(double length, bool fromEndAngle) const
{
    // A circle of radius 0 is its centre; the step below would divide by zero.
    if (radius == 0)
        return fromEndAngle ? pn : ps;
    // Length divided by radius is the turn in radians: 50 along a radius of 100 turns by 0.5.
    // Sense 1 subtracts it because the angle falls along such an arc.
    const double base = fromEndAngle ? radn : rads;
    const double turn = length / radius;
    return ctr + PolarToPoint(radius, sense ? base - turn : base + turn);
}

CPoint CArc::GetPointAt(double length, bool fromEnd) const
{
    // Both cases step from the start angle, so a length from the end stays on the arc. Because len
    // is rounded, length 0 from the end can land slightly off pn.
    return PointAtArcLength(fromEnd ? len - length : length, false);
}

CPoint CArc::GetMidPoint() const
{
    // Integer division after adding 1 rounds an odd length up: 5 gives 3.
    return PointAtArcLength((len + 1) / 2, false);
}

CSize CArc::TangentVectorAt(double length, bool fromEndAngle) const
{
    const CPoint p = PointAtArcLength(length, fromEndAngle);
    // The radius vector turned by a quarter turn. With sense 0, a point straight right of the
    // centre gives (0, r), which heads toward +y, the way the angle grows; sense 1 gives the
    // opposite vector.
    return sense ? CSize(p.y - ctr.y, ctr.x - p.x) : CSize(ctr.y - p.y, p.x - ctr.x);
}

CPoint CArc::GetTangentPointAtEnd(int which, double distance) const
{
    const CPoint e = GetEndPoint(which);
    CPoint left, right;
    GetPerpendicularPoints(ctr, e, distance, left, right);
    // The tangent runs both ways from the end, so a point the same distance along the arc itself
    // decides: the candidate nearer to it lies on the arc's side.
    const CPoint m = GetPointAt(distance, which != 0);
    return PointDistance(right, m) < PointDistance(left, m) ? right : left;
}

int CArc::ArcLengthTo(const CPoint& point, bool fromEnd) const
{
    const int a = PointAngleDegrees(point, ctr);
    const int e = fromEnd ? angn : angs;
    // Measured in the arc's direction in whole degrees. With sense 0, a start at 350 and a point
    // at 10 give -340, which becomes 20; at radius 100 that is a length of 35.
    int d = sense ? e - a : a - e;
    if (d < 0)
        d += 360;
    return RoundHalfAway(d * kPi / 180.0 * radius);
}

// --- CArc: tests

bool CArc::ContainsPoint(CPoint& point, int tolerance) const
{
    if (!IsNearCircle(point, ctr, RoundedRadius(), tolerance))
        return false;
    const int a = PointAngleDegrees(point, ctr);
    // Taken so that the arc runs from f to g with increasing angle.
    const int f = sense ? angn : angs;
    const int g = sense ? angs : angn;
    const bool between = AngleBetween(a, f, g);
    // Past half a turn, the short way from f to g is the part left out.
    return AngleDiffDegreesInt(f, g) < 0 ? !between : between;
}

bool CArc::HitTest(const CPoint& point, int tolerance) const
{
    // IsNearCircle can move the point it is given, so it works on a copy.
    CPoint p = point;
    if (!IsNearCircle(p, ctr, RoundedRadius(), tolerance))
        return false;
    const int a = PointAngleDegrees(point, ctr) % 360;
    const int sweep = RoundedDegrees(alen);
    // The remainder of a negative number is negative in C++, hence the second step: a start at 350
    // and a point at 10 give -340, then 20. The result is 0 to 359, so a full sweep of 360 accepts
    // every direction.
    const int d = ((sense ? angs - a : a - angs) % 360 + 360) % 360;
    return d <= sweep;
}

bool CloserToRadius(const CPoint& p, const CPoint& q, const CPoint& centre, int radius)
{
    // The comparison is strict, so two points equally far from the circle line give false.
    return std::abs(PointDistanceRounded(centre, p) - radius) <
           std::abs(PointDistanceRounded(centre, q) - radius);
}

bool PointsSameSideOfCircle(const Circle& circle, const CPoint& p, const CPoint& q)
{
    const int r = circle.RoundedRadius();
    // A point whose rounded distance equals the radius counts as outside.
    const bool pIn = PointDistanceRounded(circle.ctr, p) < r;
    const bool qIn = PointDistanceRounded(circle.ctr, q) < r;
    return pIn == qIn;
}

CRect CArc::GetBounds() const
{
    // The box of the two ends is grown by each axis extreme that the arc passes through.
    // ContainsPoint may move the probe points, so the limits are worked out from the centre and
    // radius again instead of being read from the probes.
    CRect b = RectFromTwoPoints(ps, pn);
    const int r = RoundedRadius();
    CPoint top(ctr.x, ctr.y - r), bottom(ctr.x, ctr.y + r), left(ctr.x - r, ctr.y),
        right(ctr.x + r, ctr.y);
    if (ContainsPoint(top, 1))
        b.top = std::min(b.top, ctr.y - r);
    if (ContainsPoint(bottom, 1))
        b.bottom = std::max(b.bottom, ctr.y + r);
    if (ContainsPoint(left, 1))
        b.left = std::min(b.left, ctr.x - r);
    if (ContainsPoint(right, 1))
        b.right = std::max(b.right, ctr.x + r);
    return b;
}

bool CArc::FindSegmentCrossing(const CPoint& p, const CPoint& q, CPoint& out) const
{
    CPoint a, b;
    const int n = SegmentCircleIntersections(p, q, ctr, radius, a, b);
    // The test runs on a copy because it may shift the point; out receives the crossing as it was
    // computed.
    CPoint probe = a;
    if (n > 0 && ContainsPoint(probe, 1)) {
        out = a;
        return true;
    }
    probe = b;
    if (n == 2 && ContainsPoint(probe, 1)) {
        out = b;
        return true;
    }
    return false;
}

bool CArc::SegmentCrossingPoint(const CPoint& p, const CPoint& q, CPoint& out) const
{
    return FindSegmentCrossing(p, q, out);
}

bool CArc::IntersectsRect(const CRect& rect) const
{
    // Cheap box tests settle the clear cases before any side is intersected. Only the arc line
    // counts: a rectangle lying within the circle without touching the line gives false.
    const CRect square = GetCircleBounds();
    if (RectInsideRect(square, rect))
        return true;
    const CRect bounds = GetBounds();
    if (!RectsOverlap(rect, bounds))
        return false;
    if (RectInsideRect(bounds, rect))
        return true;
    if (!RectsOverlap(rect, square))
        return false;
    const std::array<CPoint, 4> c = RectCorners(rect);
    CPoint out;
    // The remainder joins the last corner back to the first, so all four sides are tested.
    for (int i = 0; i < 4; ++i)
        if (SegmentCrossingPoint(c[i], c[(i + 1) % 4], out))
            return true;
    return false;
}

// --- CArc: moving and storing

void CArc::RotateRightAngle(const CPoint& pivot, bool ccw)
{
    // ContainsPoint, HitTest and the stepping methods read the stored angles, not these points.
    // Calling SetFromPoints with the turned points brings the angles back into line.
    RotatePointRightAngle(ctr, pivot, ccw);
    RotatePointRightAngle(ps, pivot, ccw);
    RotatePointRightAngle(pn, pivot, ccw);
}

void CArc::MoveBy(int dx, int dy)
{
    // A shift changes no direction, so angles, sweep and length remain valid.
    Circle::MoveBy(dx, dy);
    ps.Offset(dx, dy);
    pn.Offset(dx, dy);
}

void CArc::ExchangeXml(QXElement& elem, bool load)
{
    Circle::ExchangeXml(elem, load);
    ExchangePoint(elem, load, "ps", ps);
    ExchangePoint(elem, load, "pn", pn);
    if (!load) {
        elem.AddAttr("angs", IntToStr(angs));
        elem.AddAttr("angn", IntToStr(angn));
        elem.AddAttr("rads", DoubleToStr(rads));
        elem.AddAttr("radn", DoubleToStr(radn));
        elem.AddAttr("alen", DoubleToStr(alen));
        elem.AddAttr("len", IntToStr(len));
        elem.AddAttr("sense", IntToStr(sense));
        return;
    }
    // The derived values are taken as stored instead of being recomputed from the points, so
    // radians finer than the pixel positions survive a save and load.
    angs = CheckedCoord(StrToInt(elem.GetAttr("angs")), "angs");
    angn = CheckedCoord(StrToInt(elem.GetAttr("angn")), "angn");
    rads = CheckedAngle(StrToDouble(elem.GetAttr("rads")), "rads");
    radn = CheckedAngle(StrToDouble(elem.GetAttr("radn")), "radn");
    alen = CheckedAngle(StrToDouble(elem.GetAttr("alen")), "alen");
    len = CheckedSize(StrToInt(elem.GetAttr("len")), "len");
    sense = StrToInt(elem.GetAttr("sense")) ? 1 : 0;
}

// --- CircleTangent

CircleTangent::CircleTangent(const CPoint& centre, int radius, const CPoint& target, bool direction)
    : m_centre(centre), m_radius(radius), m_direction(direction)
{
    // Needs the centre, radius and direction, which the initialiser list has already set.
    SetFromPoint(target);
}

void CircleTangent::SetDirection(bool direction)
{
    m_direction = direction;
    SetFromPoint(m_target);
}

void CircleTangent::SetFromPoint(const CPoint& target)
{
    m_target = target;
    m_distance = PointDistanceRounded(target, m_centre);
    // Cleared first so that the early exits leave angle 0 and no values from an earlier target.
    m_ratio = m_halfAngle = m_targetAngle = m_tangentAngle = 0;
    if (m_radius == 0 || m_distance < 0.01) {
        m_tangentPoint = m_centre;
        return;
    }
    if (m_distance < m_radius) {
        m_tangentPoint = PointAlongLine(m_centre, target, m_radius);
        return;
    }
    // The radius to the tangent point meets the tangent at a right angle, so its cosine is radius
    // over distance: 50 over 100 gives 60 degrees to either side of the target's direction. The
    // exit above keeps the ratio at 1 or less, as acos requires. The tangent angle is not wrapped:
    // 350 plus 60 stays 410 degrees.
    m_ratio = m_radius / m_distance;
    m_halfAngle = std::acos(m_ratio);
    m_targetAngle = VectorAngle(target - m_centre);
    m_tangentAngle = m_direction ? m_targetAngle + m_halfAngle : m_targetAngle - m_halfAngle;
    m_tangentPoint = m_centre + PolarToPoint(m_radius, m_tangentAngle);
}
