#include "scenery/Arc.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "foundation/QXElement.h"
#include "foundation/ReadChecks.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextForms.h"

#include "scenery/GeomUtil.h"

namespace {

double WrapAngle(double a)
{
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}

int WholeDegrees(double radians)
{
    return ((RoundHalfAway(radians * 180.0 / kPi) % 360) + 360) % 360;
}

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

} // namespace

void CArc::SetFromPoints(const CPoint& centre, double r, const CPoint& start, const CPoint& end,
                         int turnSense)
{
    ctr = centre;
    radius = r;
    ps = start;
    pn = end;
    sense = turnSense ? 1 : 0;
    Recompute();
}

void CArc::SetStartPoint(const CPoint& p)
{
    ps = p;
    Recompute();
}

void CArc::SetEndPoint(const CPoint& p)
{
    pn = p;
    Recompute();
}

void CArc::Recompute()
{
    rads = VectorAngle(ps - ctr);
    radn = VectorAngle(pn - ctr);
    angs = WholeDegrees(rads);
    angn = WholeDegrees(radn);
    if (sense) {
        // Equal angles give no sweep this way round ...
        alen = rads - radn;
        if (alen < 0)
            alen += kTwoPi;
    } else {
        // ... and a full circle the other way round.
        alen = radn - rads;
        if (alen <= 0)
            alen += kTwoPi;
    }
    len = RoundHalfAway(alen * radius);
}

int CArc::RoundedRadius() const
{
    return RoundHalfAway(radius);
}

CPoint CArc::PointAtArcLength(double length, bool fromEnd) const
{
    if (radius <= 0)
        return fromEnd ? pn : ps;
    const double turn = length / radius;
    double angle;
    if (!fromEnd)
        angle = sense ? rads - turn : rads + turn;
    else
        angle = sense ? radn + turn : radn - turn;
    const CPoint off = PolarToPoint(radius, angle);
    return {ctr.x + off.x, ctr.y + off.y};
}

CPoint CArc::GetPointAt(double length, bool fromEnd) const
{
    return PointAtArcLength(fromEnd ? len - length : length, false);
}

CSize CArc::GetTangentVector(double length) const
{
    const CSize r = PointAtArcLength(length) - ctr;
    return sense ? CSize(r.cy, -r.cx) : CSize(-r.cy, r.cx);
}

CPoint CArc::GetTangentPointAtEnd(int end, double distance) const
{
    const CPoint at = end ? pn : ps;
    const CSize r = at - ctr;
    // Direction of travel at that end; at the far end the arc lies behind it.
    double tx = sense ? r.cy : -r.cy;
    double ty = sense ? -r.cx : r.cx;
    if (end) {
        tx = -tx;
        ty = -ty;
    }
    const double l = std::sqrt(tx * tx + ty * ty);
    if (l < 1e-9)
        return at;
    return {RoundHalfAway(at.x + tx / l * distance), RoundHalfAway(at.y + ty / l * distance)};
}

bool CArc::ContainsAngle(double angle) const
{
    const double d = sense ? WrapAngle(rads - angle) : WrapAngle(angle - rads);
    return d <= alen + 1e-9;
}

CRect CArc::GetBounds() const
{
    std::vector<CPoint> pts{ps, pn};
    const int r = RoundedRadius();
    const CPoint extremes[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    for (int i = 0; i < 4; ++i) {
        if (ContainsAngle(i * kPi / 2))
            pts.push_back(ctr + CSize(extremes[i].x, extremes[i].y));
    }
    return PointsBoundingRect(pts);
}

bool CArc::HitTest(const CPoint& point, int tolerance) const
{
    CPoint p = point;
    if (!IsNearCircle(p, ctr, RoundedRadius(), tolerance))
        return false;
    const int deg = WholeDegrees(VectorAngle(point - ctr));
    const int sweepDeg = RoundHalfAway(alen * 180.0 / kPi);
    const int d = sense ? ((angs - deg) % 360 + 360) % 360 : ((deg - angs) % 360 + 360) % 360;
    return d <= sweepDeg;
}

bool CArc::IntersectsRect(const CRect& rect) const
{
    CRect rc = rect;
    rc.NormalizeRect();
    const int r = RoundedRadius();
    const CRect square(ctr.x - r, ctr.y - r, ctr.x + r, ctr.y + r);
    if (Inside(square, rc) || Inside(GetBounds(), rc))
        return true;
    const CPoint corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom},
                               {rc.left, rc.bottom}};
    for (int i = 0; i < 4; ++i) {
        const CPoint& a = corners[i];
        const CPoint& b = corners[(i + 1) % 4];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double fx = a.x - ctr.x, fy = a.y - ctr.y;
        const double qa = dx * dx + dy * dy;
        if (qa <= 0)
            continue;
        const double qb = 2 * (fx * dx + fy * dy);
        const double qc = fx * fx + fy * fy - radius * radius;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            continue;
        const double root = std::sqrt(disc);
        for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
            if (t < 0 || t > 1)
                continue;
            if (ContainsAngle(VectorAngle(fx + t * dx, fy + t * dy)))
                return true;
        }
    }
    return false;
}

void CArc::MoveBy(int dx, int dy)
{
    ctr.Offset(dx, dy);
    ps.Offset(dx, dy);
    pn.Offset(dx, dy);
}

namespace {

} // namespace

void CArc::ExchangeXml(QXElement& elem, bool load)
{
    if (!load) {
        elem.AddAttr("ctr", FormatIntPair(ctr.x, ctr.y));
        elem.AddAttr("radius", DoubleToStr(radius));
        elem.AddAttr("ps", FormatIntPair(ps.x, ps.y));
        elem.AddAttr("pn", FormatIntPair(pn.x, pn.y));
        elem.AddAttr("angs", IntToStr(angs));
        elem.AddAttr("angn", IntToStr(angn));
        elem.AddAttr("rads", DoubleToStr(rads));
        elem.AddAttr("radn", DoubleToStr(radn));
        elem.AddAttr("alen", DoubleToStr(alen));
        elem.AddAttr("len", IntToStr(len));
        elem.AddAttr("sense", IntToStr(sense));
        return;
    }
    ParseIntPair(elem.GetAttr("ctr"), ctr.x, ctr.y);
    CheckedPoint(ctr, "ctr");
    radius = CheckedRadius(StrToDouble(elem.GetAttr("radius")), "radius");
    ParseIntPair(elem.GetAttr("ps"), ps.x, ps.y);
    CheckedPoint(ps, "ps");
    ParseIntPair(elem.GetAttr("pn"), pn.x, pn.y);
    CheckedPoint(pn, "pn");
    angs = CheckedCoord(StrToInt(elem.GetAttr("angs")), "angs");
    angn = CheckedCoord(StrToInt(elem.GetAttr("angn")), "angn");
    rads = CheckedAngle(StrToDouble(elem.GetAttr("rads")), "rads");
    radn = CheckedAngle(StrToDouble(elem.GetAttr("radn")), "radn");
    alen = CheckedAngle(StrToDouble(elem.GetAttr("alen")), "alen");
    len = CheckedSize(StrToInt(elem.GetAttr("len")), "len");
    sense = StrToInt(elem.GetAttr("sense")) ? 1 : 0;
}
