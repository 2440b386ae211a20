#include "scenery/GeomUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

int RoundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

double PointDistance(const CPoint& p, const CPoint& q)
{
    const double dx = static_cast<double>(p.x) - q.x;
    const double dy = static_cast<double>(p.y) - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

int PointDistanceRounded(const CPoint& p, const CPoint& q)
{
    return RoundHalfAway(PointDistance(p, q));
}

CPoint PointAlongLine(const CPoint& p, const CPoint& q, double length)
{
    const double d = PointDistance(p, q);
    if (length <= 0 || d < 1.0)
        return p;
    const double f = length / d;
    return {RoundHalfAway(p.x + (static_cast<double>(q.x) - p.x) * f),
            RoundHalfAway(p.y + (static_cast<double>(q.y) - p.y) * f)};
}

CPoint PointAlongLineByRef(const CPoint& start, const CPoint& target, const CPoint& reference)
{
    return PointAlongLine(start, target, PointDistance(start, reference));
}

void GetPerpendicularPoints(const CPoint& from, const CPoint& to, double distance,
                            CPoint& first, CPoint& second)
{
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-9) {
        first = second = to;
        return;
    }
    // Heading east on the screen (y down), the left side is north: (dy, −dx).
    const double ux = dy / len * distance;
    const double uy = -dx / len * distance;
    first = {RoundHalfAway(to.x + ux), RoundHalfAway(to.y + uy)};
    second = {RoundHalfAway(to.x - ux), RoundHalfAway(to.y - uy)};
}

CRect RectAroundXY(int x, int y, int halfSize)
{
    const int h = halfSize == 0 ? 6 : halfSize;
    return {x - h, y - h, x + h, y + h};
}

CRect RectAroundPoint(const CPoint& p, int halfSize)
{
    return RectAroundXY(p.x, p.y, halfSize);
}

void EnsureRectMinSize(CRect& r, int margin)
{
    r.NormalizeRect();
    const int want = 2 * margin;
    if (r.Width() < want) {
        const int grow = want - r.Width();
        r.left -= grow / 2;
        r.right += grow - grow / 2;
    }
    if (r.Height() < want) {
        const int grow = want - r.Height();
        r.top -= grow / 2;
        r.bottom += grow - grow / 2;
    }
}

namespace {

bool InClosedRect(const CPoint& p, const CRect& r)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

long long Cross(const CPoint& o, const CPoint& a, const CPoint& b)
{
    return static_cast<long long>(a.x - o.x) * (b.y - o.y) -
           static_cast<long long>(a.y - o.y) * (b.x - o.x);
}

bool OnSegment(const CPoint& p, const CPoint& q, const CPoint& r)
{
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
           std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
}

bool SegmentsCross(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d)
{
    const long long d1 = Cross(c, d, a), d2 = Cross(c, d, b);
    const long long d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) ||
           (d3 == 0 && OnSegment(a, b, c)) || (d4 == 0 && OnSegment(a, b, d));
}

} // namespace

bool SegmentHitsRect(const CPoint& p, const CPoint& q, const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    if (std::max(p.x, q.x) < r.left || std::min(p.x, q.x) > r.right ||
        std::max(p.y, q.y) < r.top || std::min(p.y, q.y) > r.bottom)
        return false;
    if (InClosedRect(p, r) || InClosedRect(q, r))
        return true;
    const CPoint tl(r.left, r.top), tr(r.right, r.top), br(r.right, r.bottom), bl(r.left, r.bottom);
    return SegmentsCross(p, q, tl, tr) || SegmentsCross(p, q, tr, br) ||
           SegmentsCross(p, q, br, bl) || SegmentsCross(p, q, bl, tl);
}

bool IsNearCircle(CPoint& point, const CPoint& centre, int radius, int tolerance)
{
    if (std::fabs(PointDistance(point, centre) - radius) > tolerance)
        return false;
    if (point != centre)
        point = PointAlongLine(centre, point, radius);
    return true;
}

CPoint PolarToPoint(double radius, double angle)
{
    return {RoundHalfAway(radius * std::cos(angle)), RoundHalfAway(radius * std::sin(angle))};
}

double VectorAngle(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += kTwoPi;
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

int PointAngleDegrees(const CPoint& p, const CPoint& q)
{
    int deg = RoundHalfAway(VectorAngle(static_cast<double>(p.x) - q.x,
                                        static_cast<double>(p.y) - q.y) * 180.0 / kPi);
    return ((deg % 360) + 360) % 360;
}

bool IsPointLeftOfLine(const CPoint& point, const CPoint& a, const CPoint& b)
{
    return Cross(a, b, point) < 0;
}

CRect PointsBoundingRect(const std::vector<CPoint>& points)
{
    if (points.empty())
        return {};
    CRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CPoint& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

CPoint LineIntersection(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4)
{
    const bool v1 = p1.x == p2.x, v2 = p3.x == p4.x;
    const CPoint none(-99, -99);
    if (v1 && v2)
        return none;
    if (v1) {
        const double m = static_cast<double>(p4.y - p3.y) / (p4.x - p3.x);
        return {p1.x, RoundHalfAway(p3.y + m * (p1.x - p3.x))};
    }
    if (v2) {
        const double m = static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
        return {p3.x, RoundHalfAway(p1.y + m * (p3.x - p1.x))};
    }
    const double m1 = static_cast<double>(p2.y - p1.y) / (p2.x - p1.x);
    const double m2 = static_cast<double>(p4.y - p3.y) / (p4.x - p3.x);
    if (std::fabs(m1 - m2) < 0.01)
        return none;
    const double b1 = p1.y - m1 * p1.x, b2 = p3.y - m2 * p3.x;
    const double x = (b2 - b1) / (m1 - m2);
    return {RoundHalfAway(x), RoundHalfAway(m1 * x + b1)};
}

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

int ScaleRounded(int v, int a, int b)
{
    if (b == 0)
        return v;
    return RoundHalfAway(static_cast<double>(v) * a / b);
}

CPoint RotatePoint(const CPoint& p, double degrees, const CPoint& centre)
{
    if (degrees == 0)
        return p;
    const double d = PointDistance(p, centre);
    const double a = VectorAngle(p - centre) + degrees * kPi / 180.0;
    return centre + PolarToPoint(d, a);
}

CPoint MirrorPoint(const CPoint& p, bool vertical, const CPoint& centre)
{
    return vertical ? CPoint(p.x, 2 * centre.y - p.y) : CPoint(2 * centre.x - p.x, p.y);
}

void RotatePointRightAngle(CPoint& p, const CPoint& centre, bool ccw)
{
    const int dx = p.x - centre.x, dy = p.y - centre.y;
    p = ccw ? CPoint(centre.x + dy, centre.y - dx) : CPoint(centre.x - dy, centre.y + dx);
}

void RotateRectRightAngle(CRect& r, const CPoint& centre, bool ccw)
{
    CPoint a(r.left, r.top), b(r.right, r.bottom);
    RotatePointRightAngle(a, centre, ccw);
    RotatePointRightAngle(b, centre, ccw);
    r = CRect(a.x, a.y, b.x, b.y);
    NormalizeRect(r);
}

void RotateRectQuarter(CRect& r)
{
    const CPoint c = r.CenterPoint();
    const int w = r.Width(), h = r.Height();
    r = CRect(c.x - h / 2, c.y - w / 2, c.x - h / 2 + h, c.y - w / 2 + w);
}

bool PointsNear(const CPoint& p, const CPoint& q, int tolerance)
{
    const int t = tolerance == 0 ? 6 : tolerance;
    return std::abs(p.x - q.x) <= t && std::abs(p.y - q.y) <= t;
}

CPoint CircleTangent(const CPoint& centre, int radius, const CPoint& point, int direction)
{
    const double d = PointDistance(point, centre);
    if (d < 1.0)
        return CPoint(centre.x + radius, centre.y);
    if (d <= radius)
        return PointAlongLine(centre, point, radius);
    const double toPoint = VectorAngle(point - centre);
    const double spread = std::acos(radius / d);
    const double a = direction == 0 ? toPoint + spread : toPoint - spread;
    return centre + PolarToPoint(radius, a);
}

CPoint MidPoint(const CPoint& a, const CPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

double DistanceToSegment(const CPoint& p, const CPoint& a, const CPoint& b, CPoint* foot, bool* within)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / len2;
    if (foot)
        *foot = CPoint(RoundHalfAway(a.x + t * dx), RoundHalfAway(a.y + t * dy));
    if (within)
        *within = t >= 0 && t <= 1;
    const double tc = t < 0 ? 0 : (t > 1 ? 1 : t);
    const double ex = a.x + tc * dx - p.x;
    const double ey = a.y + tc * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

bool PointInQuad(const CPoint& p, const std::array<CPoint, 4>& outline)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const CPoint& a = outline[i];
        const CPoint& b = outline[(i + 1) % 4];
        const int64_t cross = static_cast<int64_t>(b.x - a.x) * (p.y - a.y) -
                              static_cast<int64_t>(b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s == 0)
            continue;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

bool SegmentNearPoint(const CPoint& a, const CPoint& b, const CPoint& point, int tolerance)
{
    return SegmentHitsRect(a, b, CRect(point.x - tolerance, point.y - tolerance,
                                       point.x + tolerance, point.y + tolerance));
}

bool CircleMeetsRect(const CRect& rect, const CPoint& centre, int radius)
{
    CRect r = rect;
    NormalizeRect(r);
    // The circle meets the closed rectangle when the radius lies between the
    // distances from the centre to the rectangle's nearest and farthest points.
    const double nx = std::clamp<double>(centre.x, r.left, r.right) - centre.x;
    const double ny = std::clamp<double>(centre.y, r.top, r.bottom) - centre.y;
    const double fx = std::max(std::abs(double(r.left) - centre.x), std::abs(double(r.right) - centre.x));
    const double fy = std::max(std::abs(double(r.top) - centre.y), std::abs(double(r.bottom) - centre.y));
    const double rr = double(radius) * radius;
    return nx * nx + ny * ny <= rr && rr <= fx * fx + fy * fy;
}
