/*
 * Computes with points, angles and rectangles in whole layout units: snapping, hit tests,
 * intersections, bounds, rotation and scaling. Most calculations run in double or 64-bit
 * arithmetic and return to integers through RoundHalfAway. Larger tests rest on smaller ones: edge
 * and handle tests go through SegmentNearPoint to SegmentHitsRect, and the circle tests use
 * ProjectPointOnLine and HitTestSegment. Y grows downward, so increasing angles turn clockwise on
 * the screen. Two special values carry meaning between functions: kNoPoint for lines that do not
 * meet, and the all-zero rectangle for no area. The functions share no changing state, but many
 * alter a point or rectangle passed by reference.
 */
#include "scenery/GeomUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "foundation/StringHelpers.h"

namespace {

// A tolerance of 0 asks for the default, so an exact match cannot be requested through the
// functions that use this.
int ToleranceOr6(int tolerance)
{
    return tolerance == 0 ? kDefaultTolerance : tolerance;
}

double ToDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

double ToRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

// (b − a) × (p − a) in 64 bits: file coordinates reach ±1e8, so the
// differences overflow a 32-bit product long before that.
int64_t SideProduct(const CPoint& p, const CPoint& a, const CPoint& b)
{
    // Positive when p is on the left hand going from a to b on the screen. For a (0,0), b (10,0)
    // and p (5,-3), above the line, the result is 0 * 5 - (-3) * 10 = 30.
    return static_cast<int64_t>(b.y - a.y) * (p.x - a.x) -
           static_cast<int64_t>(p.y - a.y) * (b.x - a.x);
}

} // namespace

// --- angles in degrees

double AddDegrees(double a, double b)
{
    // One turn at most is corrected, so both inputs should lie within a turn: 350 + 20 gives 10. A
    // sum of exactly 360 stays 360 and does not become 0.
    double s = a + b;
    if (s < 0)
        s += 360;
    if (s > 360)
        s -= 360;
    return s;
}

namespace {

// One turn added or taken away so that the difference lies in −180 … 180.
template <class T>
T WrapHalfTurn(T d)
{
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

} // namespace

// Positive when end lies in the increasing direction from start by the shorter way: from 350 to 10
// the raw -340 becomes 20. Only one turn is corrected, so the raw difference must not exceed 540
// either way. Exact opposites keep their sign, 180 or -180.
int AngleDiffDegreesInt(int start, int end)
{
    return WrapHalfTurn(end - start);
}

double AngleDiffDegrees(double a, double b)
{
    return WrapHalfTurn(b - a);
}

// Tells whether b follows a in the increasing direction within half a turn, across zero too: 10
// comes after 350.
bool AngleIsAfter(int a, int b, bool inclusive)
{
    const int d = AngleDiffDegreesInt(a, b);
    return inclusive ? d >= 0 : d > 0;
}

bool AngleIsBefore(int a, int b, bool inclusive)
{
    const int d = AngleDiffDegreesInt(a, b);
    return inclusive ? d <= 0 : d < 0;
}

bool AngleBetween(int a, int b, int c)
{
    const int ac = AngleDiffDegreesInt(a, c), ba = AngleDiffDegreesInt(b, a),
              bc = AngleDiffDegreesInt(b, c);
    // The turns from b to a, from a to c and from b to c must all go the same way, as for 20
    // between 10 and 30. All are measured the shorter way, so the sweep must be under half a turn.
    // A zero turn counts with the decreasing case only.
    return (ac <= 0 && ba <= 0 && bc <= 0) || (ac > 0 && ba > 0 && bc > 0);
}

// The start b belongs to the sweep and the end c does not, so at a joint the angle goes to the
// sweep that starts there. From 350 to 20, an angle of 5 has turns 15, 15 and 30, all positive,
// and is inside.
bool AngleInSweepIncreasing(int a, int b, int c)
{
    return a == b || (a != c && AngleDiffDegreesInt(b, a) > 0 && AngleDiffDegreesInt(a, c) > 0 &&
                      AngleDiffDegreesInt(b, c) > 0);
}

// The mirror of AngleInSweepIncreasing, with the same rule for the two ends.
bool AngleInSweepDecreasing(int a, int b, int c)
{
    return a == b || (a != c && AngleDiffDegreesInt(b, a) < 0 && AngleDiffDegreesInt(a, c) < 0 &&
                      AngleDiffDegreesInt(b, c) < 0);
}

bool AngleOutsideSweep(int a, int b, int c)
{
    // The ends are settled first: the start counts as outside and the end as inside, whichever way
    // the sweep turns.
    if (a == b)
        return true;
    if (a == c)
        return false;
    const int ac = AngleDiffDegreesInt(a, c), ba = AngleDiffDegreesInt(b, a),
              bc = AngleDiffDegreesInt(b, c);
    // Inside means that all three turns fall in the same class, either positive or not positive; a
    // zero turn goes with the negative ones.
    return !((ac <= 0) == (ba <= 0) && (ac > 0) == (bc > 0));
}

bool AngleWithinTurn(int a, int b, int c, bool increasing)
{
    const int e = AngleDiffDegreesInt(b, a), f = AngleDiffDegreesInt(a, c),
              g = AngleDiffDegreesInt(b, c);
    // At the start itself the turn from b to a is 0 and says nothing about direction, so the
    // direction of the whole sweep decides.
    if (a == b)
        return (g > 0) == increasing;
    if (a == c || (e <= 0) != (f <= 0) || (f <= 0) != (g <= 0) || (e > 0) != increasing)
        return false;
    return true;
}

double MeanOf(double a, double b)
{
    return (a + b) / 2;
}

double SnapToAngleList(double angle, const std::vector<double>& list, double tolerance, int& index)
{
    // The first entry within tolerance wins, not the nearest, so the order of the list matters.
    // Each entry is also tried with its sign turned: with 45 in the list and a tolerance of 5, -43
    // snaps to -45 and reports the index of 45.
    for (size_t i = 0; i < list.size(); ++i) {
        const double item = list[i];
        if (std::fabs(angle - item) < tolerance) {
            index = static_cast<int>(i);
            return item;
        }
        if (std::fabs(item + angle) < tolerance) {
            index = static_cast<int>(i);
            return -item;
        }
    }
    index = -1;
    return angle;
}

int SnapPointToAngle(CPoint& point, const CPoint& pivot, const CPoint& reference,
                     const std::vector<double>& list, double tolerance)
{
    const double r = PointDistance(pivot, point);
    const double ref = ToDegrees(VectorAngle(reference - pivot));
    const double own = ToDegrees(VectorAngle(point - pivot));
    int index = -1;
    // The angle is measured from the point to the reference, so the snapped value is subtracted
    // from the reference below. With the reference at 90 and the point at 47, the difference 43
    // snaps to 45 and the point moves to 90 - 45 = 45.
    const double s = SnapToAngleList(AngleDiffDegrees(own, ref), list, tolerance, index);
    if (index < 0)
        return -1;
    // Only the direction changes; the distance from the pivot is the one measured before, up to
    // rounding. When nothing matches, the point is left alone.
    point = pivot + PolarToPoint(r, ToRadians(AddDegrees(ref, -s)));
    return index;
}

int SnapToAngles(CPoint& end, const CPoint& pivot, const CPoint& reference,
                 const std::vector<double>& angles, double tolerance)
{
    const double ref = ToDegrees(VectorAngle(reference - pivot));
    const double turn = AngleDiffDegrees(ref, ToDegrees(VectorAngle(end - pivot)));
    int best = -1;
    // Starting from the tolerance makes one comparison do two jobs: refuse angles too far off and
    // keep the nearest so far. On a tie the earlier entry stays, and its positive form comes
    // before the negative one.
    double bestOff = tolerance;
    double target = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        for (const double a : {angles[i], -angles[i]}) {
            // The wrap lets angles meet across the half turn: a turn of -178 against 180 gives
            // -358, which is 2 degrees off.
            const double off = std::fabs(WrapHalfTurn(turn - a));
            if (off < bestOff) {
                best = static_cast<int>(i);
                bestOff = off;
                target = a;
            }
        }
    }
    if (best < 0)
        return -1;
    end = pivot + PolarToPoint(PointDistance(pivot, end), ToRadians(AddDegrees(ref, target)));
    return best;
}

// --- directions and polar form

double VectorAngle(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle plus a full turn can round to exactly 2pi; it is brought back to 0 so
    // that the result stays below a full turn.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// The direction in which p is seen from q. Rounding comes last, so 359.7 degrees returns 360 and
// callers must accept both 0 and 360.
int PointAngleDegrees(const CPoint& p, const CPoint& q)
{
    return RoundHalfAway(
        ToDegrees(VectorAngle(static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y)));
}

CPoint PolarToPoint(double length, double radians)
{
    return {RoundHalfAway(length * std::cos(radians)), RoundHalfAway(length * std::sin(radians))};
}

void PolarToXY(double length, double radians, double& x, double& y)
{
    x = length * std::cos(radians);
    y = length * std::sin(radians);
}

CPoint PointAtAngle(double degrees, const CPoint& from, double length)
{
    return from + PolarToPoint(length, ToRadians(degrees));
}

double VectorLength(const CSize& v)
{
    return std::hypot(static_cast<double>(v.cx), static_cast<double>(v.cy));
}

// --- distances, midpoints and points on lines

double PointDistanceXY(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

double PointDistance(const CPoint& p, const CPoint& q)
{
    return PointDistanceXY(p.x, p.y, q.x, q.y);
}

// In double precision: a single-precision sum would be off by units across
// a large layout, and agrees with this below 4096 units.
int PointDistanceRounded(const CPoint& p, const CPoint& q)
{
    return RoundHalfAway(PointDistance(p, q));
}

CPoint MidPoint(const CPoint& a, const CPoint& b)
{
    // The sum is formed in 64 bits so that two large coordinates cannot overflow. The division
    // cuts toward zero: -3 and 0 give -1.
    return {static_cast<int>((static_cast<int64_t>(a.x) + b.x) / 2),
            static_cast<int>((static_cast<int64_t>(a.y) + b.y) / 2)};
}

CPoint CentroidOfPoints(const std::vector<CPoint>& points)
{
    if (points.empty())
        return {0, 0};
    // Averages the given points and not the area they enclose, so crowded points pull the result
    // toward them. The sums are 64-bit and the quotient is cut toward zero.
    int64_t sx = 0, sy = 0;
    for (const CPoint& p : points) {
        sx += p.x;
        sy += p.y;
    }
    const auto n = static_cast<int64_t>(points.size());
    return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

CPoint PointAlongLine(const CPoint& p, const CPoint& q, double length)
{
    return PointAlongLineOfDistance(p, q, PointDistance(p, q), length);
}

CPoint PointAlongLineByRef(const CPoint& start, const CPoint& target, const CPoint& reference)
{
    return PointAlongLine(start, target, PointDistanceRounded(start, reference));
}

CPoint ProjectPointOnLine(const CPoint& p, const CPoint& a, const CPoint& b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // A zero-length line has only the one point to project on.
    if (len2 == 0)
        return a;
    // The fraction of the way from a to b, not limited to 0 ... 1, so the foot may lie beyond the
    // segment. With a (0,0), b (10,0) and p (15,4) it is 1.5 and the foot is (15,0).
    const double t =
        ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / len2;
    return {RoundHalfAway(a.x + t * dx), RoundHalfAway(a.y + t * dy)};
}

void GetPerpendicularPoints(const CPoint& from, const CPoint& to, double distance, CPoint& left,
                            CPoint& right)
{
    // Heading east on the screen (y down), the left hand is north: (dy, −dx).
    const CPoint origin(0, 0);
    // Both points stand at the `to` end. From (0,0) to (10,0) with distance 5 the step is (0,-5),
    // so left becomes (10,-5) and right (10,5).
    const CPoint toLeft = PointAlongLine(origin, CPoint(to.y - from.y, from.x - to.x), distance);
    left = to + toLeft;
    // Rounding half away from zero is the same either way round, so the
    // right hand is the left one turned about: one distance taken, not two.
    // Only a step clamped at the ends of the range would differ.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    if (toLeft.x != kMax && toLeft.x != kMin && toLeft.y != kMax && toLeft.y != kMin)
        right = CPoint(to.x - toLeft.x, to.y - toLeft.y);
    else
        right = to + PointAlongLine(origin, CPoint(from.y - to.y, to.x - from.x), distance);
}

std::vector<CPoint> ThickSegmentQuad(const CPoint& a, const CPoint& b, int width)
{
    std::vector<CPoint> out(4);
    // The second call runs the other way, which swaps left and right, so the four corners follow
    // the outline: from (0,0) to (10,0) with width 4 they are (10,-2), (10,2), (0,2), (0,-2). Two
    // calls in the same direction would give crossing sides.
    GetPerpendicularPoints(a, b, width / 2, out[0], out[1]);
    GetPerpendicularPoints(b, a, width / 2, out[2], out[3]);
    return out;
}

CPoint BisectorPoint(const CPoint& p, const CPoint& q, const CPoint& r)
{
    const double ax = static_cast<double>(p.x) - q.x, ay = static_cast<double>(p.y) - q.y;
    const double bx = static_cast<double>(r.x) - q.x, by = static_cast<double>(r.y) - q.y;
    const double lengths = PointDistance(r, q) * PointDistance(p, q);
    // The cosine of the angle at q. When p or r coincides with q there is no angle, and 1 stands
    // for no opening. The clamp below catches values rounded just past 1, for which acos would
    // return NaN.
    double c = lengths < 1e-6 ? 1.0 : (ax * bx + ay * by) / lengths;
    c = std::clamp(c, -1.0, 1.0);
    const int angle = RoundHalfAway(std::acos(c) * 57.29578);
    // On a nearly straight path the two points 1000 units out lie opposite each other and their
    // midpoint falls back on q, giving no direction. The left-hand perpendicular at q is used
    // instead.
    if (angle >= 179 && angle <= 181) {
        CPoint left, right;
        GetPerpendicularPoints(p, q, 1000, left, right);
        return left;
    }
    return MidPoint(PointAlongLine(q, p, 1000), PointAlongLine(q, r, 1000));
}

double LineSlope(const CPoint& p, const CPoint& q)
{
    const double dx = static_cast<double>(q.x) - p.x;
    if (dx == 0)
        return 100;
    // Rising slopes stop at 100, the same value a vertical line returns, so nearly vertical and
    // vertical lines compare alike.
    return std::min((static_cast<double>(q.y) - p.y) / dx, 100.0);
}

double LineYIntercept(const CPoint& p, const CPoint& q)
{
    return p.y - LineSlope(p, q) * p.x;
}

bool SlopesWithinPercent(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2,
                         double percent)
{
    // A vertical line has only the substitute slope of 100, which would make a percentage
    // meaningless, so it matches nothing.
    if (a1.x == a2.x || b1.x == b2.x)
        return false;
    return std::fabs(LineSlope(a1, a2) / LineSlope(b1, b2) * 100 - 100) <= percent;
}

bool SlopesSimilar(const CSize& v1, const CSize& v2)
{
    // The integer quotient must be 61 or more to count as steep. Two steep directions are similar
    // at once, since their slopes would differ widely for a tiny change of angle.
    auto steep = [](const CSize& v) { return v.cx == 0 || std::abs(v.cy / v.cx) > 60; };
    const bool s1 = steep(v1), s2 = steep(v2);
    if (s1 && s2)
        return true;
    if (s1 || s2)
        return false;
    // Signs are dropped, so a rise of 1 in 10 is similar to a fall of 1 in 10.
    const double m1 = std::fabs(static_cast<double>(v1.cy) / v1.cx);
    const double m2 = std::fabs(static_cast<double>(v2.cy) / v2.cx);
    return std::fabs(m1 - m2) < 0.05;
}

bool IsMostlyVertical(const CPoint& p, const CPoint& q)
{
    // An exact diagonal counts as not vertical. The differences are taken in 64 bits because
    // far-apart points could overflow an int.
    return std::abs(static_cast<int64_t>(q.x) - p.x) < std::abs(static_cast<int64_t>(q.y) - p.y);
}

// --- side, inside and hit tests

bool IsPointLeftOfLine(const CPoint& point, const CPoint& a, const CPoint& b)
{
    // A point exactly on the line is not left of it, so PointsOnSameSide groups it with the
    // right-hand side.
    return SideProduct(point, a, b) > 0;
}

bool PointsOnSameSide(const CPoint& p, const CPoint& q, const CPoint& a, const CPoint& b)
{
    return IsPointLeftOfLine(p, a, b) == IsPointLeftOfLine(q, a, b);
}

bool PointInQuad(const CPoint& p, const CPoint& q1, const CPoint& q2, const CPoint& q3,
                 const CPoint& q4)
{
    // The corners come row by row, not around the outline, so the walk goes q1, q2, q4, q3 and
    // back to q1. The point is inside when it lies on the same side of all four edges, whichever
    // way the quad turns.
    const bool side = IsPointLeftOfLine(p, q1, q2);
    return IsPointLeftOfLine(p, q2, q4) == side && IsPointLeftOfLine(p, q4, q3) == side &&
           IsPointLeftOfLine(p, q3, q1) == side;
}

bool PointInPolygon(const CPoint& p, const std::vector<CPoint>& points)
{
    // Counts the edges crossed by a ray going left from the point; an odd number means inside. The
    // starting j pairs the last point with the first, so the outline is closed without repeating a
    // point.
    bool inside = false;
    const size_t n = points.size();
    const auto px = static_cast<float>(p.x), py = static_cast<float>(p.y);
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto xi = static_cast<float>(points[i].x), yi = static_cast<float>(points[i].y);
        const auto xj = static_cast<float>(points[j].x), yj = static_cast<float>(points[j].y);
        // A horizontal edge is skipped, as the crossing formula below would divide by zero.
        if (yi == yj)
            continue;
        if (py < std::min(yi, yj) || py > std::max(yi, yj))
            continue;
        // An edge with both ends to the right of the point cannot cross the ray, which spares the
        // division.
        if (!(px >= xi || px >= xj))
            continue;
        if (px > (py - yi) / (yj - yi) * (xj - xi) + xi)
            inside = !inside;
    }
    return inside;
}

bool PointInPolygonXY(int n, const float* xs, const float* ys, float x, float y)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float xi = xs[i], yi = ys[i], xj = xs[j], yj = ys[j];
        // The lower y of an edge is excluded and the higher one included, so a ray through a
        // vertex where the outline passes on counts one of the two edges. Horizontal edges fail
        // both halves, which also keeps the division below from meeting zero.
        if (!((y > yi && y <= yj) || (y > yj && y <= yi)))
            continue;
        if (!(x >= xi || x >= xj))
            continue;
        if (x > (y - yi) / (yj - yi) * (xj - xi) + xi)
            inside = !inside;
    }
    return inside;
}

bool PointInRect(const CPoint& p, const CRect& r)
{
    return r.PtInRect(p);
}

bool PointNearRect(const CPoint& p, const CRect& r)
{
    CRect grown = r;
    grown.InflateRect(kDefaultTolerance, kDefaultTolerance);
    return grown.PtInRect(p);
}

bool AnyPointInRect(const std::vector<CPoint>& points, const CRect& r)
{
    return std::any_of(points.begin(), points.end(),
                       [&](const CPoint& p) { return r.PtInRect(p); });
}

bool PointsNear(const CPoint& p, const CPoint& q, int tolerance)
{
    return WithinTolerance(p.x, q.x, tolerance) && WithinTolerance(p.y, q.y, tolerance);
}

// Takes the tolerance literally, so 0 means equal points; in PointsNear 0 means the default
// tolerance.
bool PointsWithinBox(const CPoint& p, const CPoint& q, int tolerance)
{
    return std::abs(static_cast<int64_t>(p.x) - q.x) <= tolerance &&
           std::abs(static_cast<int64_t>(p.y) - q.y) <= tolerance;
}

bool WithinTolerance(int a, int b, int tolerance)
{
    return std::abs(static_cast<int64_t>(a) - b) <= ToleranceOr6(tolerance);
}

bool WithinToleranceD(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool IsWithinDragSlop(const CPoint& p, const CPoint& q)
{
    // Both axes must stay below the limit: a move of exactly kDragSlop along one of them already
    // counts as a drag.
    return std::abs(static_cast<int64_t>(p.x) - q.x) < kDragSlop &&
           std::abs(static_cast<int64_t>(p.y) - q.y) < kDragSlop;
}

bool SegmentHitsRect(const CPoint& p, const CPoint& q, const CRect& r)
{
    CRect box(p.x, p.y, q.x, q.y);
    // A horizontal or vertical segment has a box without height or width, which would intersect
    // nothing; widening it by a unit on each side keeps such segments in the test.
    EnsureRectMinSize(box, 1);
    CRect common;
    if (!common.IntersectRect(box, r))
        return false;
    // The segment misses when the whole rectangle lies on one side of its line.
    const int64_t ex = static_cast<int64_t>(q.x) - p.x, ey = static_cast<int64_t>(q.y) - p.y;
    // Counts the corners on one side of the segment's line, including those exactly on it. A count
    // of 0 or 4 means the line passes by. A segment without length puts all four in the count and
    // so misses.
    int below = 0;
    for (const CPoint& c : RectCorners(r))
        if ((c.x - static_cast<int64_t>(p.x)) * ey <= (c.y - static_cast<int64_t>(p.y)) * ex)
            ++below;
    return below != 0 && below != 4;
}

bool SegmentNearPoint(const CPoint& point, const CPoint& a, const CPoint& b, int tolerance)
{
    return SegmentHitsRect(
        a, b,
        CRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

bool HitTestSegment(const CPoint& p, const CPoint& q, const CPoint& point, bool endsAllowed,
                    int tolerance, int endTolerance)
{
    // Zero tolerances are resolved in this order: first the default for the line, then the line's
    // own tolerance for the ends.
    const int tol = ToleranceOr6(tolerance);
    const int endTol = endTolerance == 0 ? tol : endTolerance;
    CRect box(p.x, p.y, q.x, q.y);
    box.NormalizeRect();
    box.InflateRect(tol, tol);
    // A cheap rejection before the projection. It also keeps out points near the infinite line but
    // far past the ends, which the distance to the foot alone would accept. Compared by hand so
    // that the right and bottom borders count.
    if (point.x < box.left || point.x > box.right || point.y < box.top || point.y > box.bottom)
        return false;
    const CPoint foot = ProjectPointOnLine(point, p, q);
    if (PointDistanceRounded(point, foot) > tol)
        return false;
    if (endsAllowed)
        return true;
    // With ends not allowed, the foot must keep its distance from both of them: at an end
    // tolerance of 6, a foot 4 units from p is refused.
    return PointDistanceRounded(foot, p) >= endTol && PointDistanceRounded(foot, q) >= endTol;
}

int HitTestRectEdges(const CRect& r, const CPoint& p, int tolerance)
{
    const CPoint tl(r.left, r.top), tr(r.right, r.top), br(r.right, r.bottom), bl(r.left, r.bottom);
    // Each edge near the point adds its bit, so near a corner two bits combine, such as top and
    // left. The interior counts as kEdgeAll only when no edge was near.
    int code = kEdgeNone;
    if (SegmentNearPoint(p, tl, tr, tolerance))
        code |= kEdgeTop;
    if (SegmentNearPoint(p, bl, br, tolerance))
        code |= kEdgeBottom;
    if (SegmentNearPoint(p, tl, bl, tolerance))
        code |= kEdgeLeft;
    if (SegmentNearPoint(p, tr, br, tolerance))
        code |= kEdgeRight;
    if (code == kEdgeNone && r.PtInRect(p))
        code = kEdgeAll;
    return code;
}

int HitTestRectHandle(const CRect& r, const CPoint& p, int tolerance, int minSize)
{
    int code = HitTestRectEdges(r, p, tolerance);
    // A small rectangle returns the plain edge result, so its whole interior still answers as
    // kEdgeAll and it can be grabbed anywhere.
    if (!(minSize < r.Width() && minSize < r.Height()))
        return code;
    // On a large rectangle the interior deeper than the tolerance stops answering; only a band
    // along the border does.
    if (code == kEdgeAll) {
        CRect inner = r;
        inner.DeflateRect(tolerance, tolerance);
        if (inner.PtInRect(p))
            code = kEdgeNone;
    }
    // On a large object the top-left corner is a wide grip for moving it.
    if (HitTestRectEdges(r, p, 3 * tolerance) == (kEdgeTop | kEdgeLeft))
        return kEdgeAll;
    return code;
}

bool RectClearOfPolygonEdges(const std::vector<CPoint>& points, const CRect& r)
{
    const int n = static_cast<int>(points.size());
    // A rectangle that reaches outside the bounds of the points fails at once. Passing both tests
    // says that no edge touches it, not that it is inside: one in a notch of a concave outline
    // passes too.
    if (!RectInsideRect(r, PointArrayBoundingRect(points.data(), n)))
        return false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if (SegmentHitsRect(points[j], points[i], r))
            return false;
    return true;
}

bool CircleMeetsRect(const CRect& rect, const CPoint& centre, double radius)
{
    const int r = RoundHalfAway(radius);
    if (RectInsideRect(CRect(centre.x, centre.y, centre.x + r, centre.y + r), rect))
        return true;
    // The corners come in order around the outline, so each one and the next form a side, and % 4
    // closes the last side to the first corner. Only the number of crossings matters; a and b are
    // discarded.
    const std::array<CPoint, 4> c = RectCorners(rect);
    CPoint a, b;
    for (int i = 0; i < 4; ++i)
        if (SegmentCircleIntersections(c[i], c[(i + 1) % 4], centre, radius, a, b) > 0)
            return true;
    return false;
}

// --- lines, segments and circles

CPoint LineIntersection(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4)
{
    const bool v1 = p1.x == p2.x, v2 = p3.x == p4.x;
    if (v1 && v2)
        return kNoPoint;
    // A vertical line gets slope 0 only to avoid the division; the branches below use the other
    // line's slope in that case.
    const double m1 =
        v1 ? 0 : (static_cast<double>(p2.y) - p1.y) / (static_cast<double>(p2.x) - p1.x);
    const double m2 =
        v2 ? 0 : (static_cast<double>(p4.y) - p3.y) / (static_cast<double>(p4.x) - p3.x);
    const double b1 = p1.y - p1.x * m1, b2 = p3.y - p3.x * m2;
    double x, y;
    if (v1) {
        x = p1.x;
        y = x * m2 + b2;
    } else if (v2) {
        x = p4.x;
        y = x * m1 + b1;
    } else {
        // Slopes closer than 0.01 are taken as parallel, since dividing by their difference would
        // throw the point far away. Slopes 1 and 1.005 give kNoPoint.
        if (std::fabs(m1 - m2) < 0.01)
            return kNoPoint;
        // For y = x and y = 10 - x this is (10 - 0) / (1 + 1) = 5, so the lines meet at (5,5). The
        // lines are endless here; SegmentCrossing limits them to their segments.
        x = (b2 - b1) / (m1 - m2);
        y = x * m1 + b1;
    }
    return {RoundHalfAway(x), RoundHalfAway(y)};
}

bool SegmentCrossing(const CPoint& p, const CPoint& q, const CPoint& r, const CPoint& s,
                     CPoint& out)
{
    out = LineIntersection(p, q, r, s);
    // Segments that merely meet at an end point do not count as crossing. The output is already
    // written by then, so its value has meaning only when the result is true.
    if (out == kNoPoint || out == p || out == q || out == r || out == s)
        return false;
    // The tolerance of 0 becomes the default here, so the rounded point still counts when it lies
    // slightly off a segment or just past an end.
    return HitTestSegment(p, q, out, true, 0) && HitTestSegment(r, s, out, true, 0);
}

int SegmentCircleIntersections(const CPoint& p1, const CPoint& p2, const CPoint& centre,
                               double radius, CPoint& out1, CPoint& out2)
{
    const CPoint foot = ProjectPointOnLine(centre, p1, p2);
    const double d = PointDistance(centre, foot);
    // Within 0.01 of touching, the foot is the single contact point and the second output stays as
    // it was.
    if (std::fabs(d - radius) < 0.01) {
        out1 = foot;
        return 1;
    }
    // A segment without length meets the circle only where it touches it.
    if (radius < d || p1 == p2)
        return 0;
    // Half of the chord, by Pythagoras: radius 5 and distance 3 give 4. The walk starts at the
    // foot, and p2 gives the direction when p1 lies on the foot and has none to offer.
    const double h = std::sqrt(radius * radius - d * d);
    // From the foot out to one crossing, then across the chord to the other.
    const CPoint& toward = PointsWithinBox(foot, p1, 1) ? p2 : p1;
    const CPoint a = PointAlongLine(foot, toward, RoundHalfAway(h));
    const CPoint b = PointAlongLine(a, foot, RoundHalfAway(2 * h));
    int n = 0;
    // Crossings outside the segment are dropped. The first one kept goes to out1, so out2 is
    // written only when the result is 2.
    for (const CPoint& c : {a, b}) {
        if (!HitTestSegment(p1, p2, c, true, 0))
            continue;
        (n == 0 ? out1 : out2) = c;
        ++n;
    }
    return n;
}

bool IsNearCircle(CPoint& point, const CPoint& centre, int radius, int tolerance)
{
    // The point is moved onto the circle only after it passes this test; on a miss it stays
    // unchanged.
    if (std::abs(static_cast<int64_t>(PointDistanceRounded(centre, point)) - radius) > tolerance)
        return false;
    // A point at the centre has no direction to move along and stays.
    point = PointAlongLine(centre, point, radius);
    return true;
}

double DistanceToSegment(const CPoint& p, const CPoint& a, const CPoint& b, CPoint* foot,
                         bool* within)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    // For a segment without length t stays 0, so the foot is a, within is true and the distance is
    // the one to a.
    double t = 0;
    if (len2 > 0)
        t = ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / len2;
    // The foot lies on the endless line, while the returned distance is to the nearest point of
    // the segment. For a (0,0), b (10,0) and p (14,3) the foot is (14,0), within is false and the
    // distance is 5, measured from (10,0).
    if (foot)
        *foot = CPoint(RoundHalfAway(a.x + t * dx), RoundHalfAway(a.y + t * dy));
    if (within)
        *within = t >= 0 && t <= 1;
    const double tc = std::clamp(t, 0.0, 1.0);
    return PointDistanceXY(a.x + tc * dx, a.y + tc * dy, p.x, p.y);
}

// --- rectangles

bool RectsOverlap(const CRect& a, const CRect& b)
{
    if (a.IsRectNull() || b.IsRectNull())
        return false;
    CRect r;
    return r.IntersectRect(a, b);
}

bool RectInsideRect(const CRect& a, const CRect& b)
{
    // Shared borders count as inside, so a rectangle is inside itself.
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

bool RectTooSmall(const CRect& r)
{
    return r.Width() < 8 || r.Height() < 8;
}

bool RectsSimilarSize(const CRect& a, const CRect& b)
{
    // One similar dimension is enough: 100 by 20 and 110 by 300 pass because their widths differ
    // by 10.
    return std::abs(a.Width() - b.Width()) <= 16 || std::abs(a.Height() - b.Height()) <= 16;
}

void NormalizeRect(CRect& r)
{
    r.NormalizeRect();
}

void SetRectFromCorners(CRect& r, int x1, int y1, int x2, int y2)
{
    r.SetRect(x1, y1, x2, y2);
    r.NormalizeRect();
}

CRect RectFromTwoPoints(const CPoint& p, const CPoint& q)
{
    CRect r;
    SetRectFromCorners(r, p.x, p.y, q.x, q.y);
    return r;
}

void RectFromOriginSize(CRect& r, int width, int height)
{
    r.right = r.left + width;
    r.bottom = r.top + height;
}

CRect RectCenteredAt(const CPoint& centre, int width, int height)
{
    const int left = centre.x - width / 2, top = centre.y - height / 2;
    // An odd size keeps its full extent, with the extra unit on the right and bottom: a width of 5
    // around 10 runs from 8 to 13.
    return {left, top, left + width, centre.y + height - height / 2};
}

// A half-size of 0 means the default tolerance, not an empty rectangle.
CRect RectAroundXY(int x, int y, int halfSize)
{
    const int h = ToleranceOr6(halfSize);
    return {x - h, y - h, x + h, y + h};
}

CRect RectAroundPoint(const CPoint& p, int halfSize)
{
    return RectAroundXY(p.x, p.y, halfSize);
}

void EnsureRectMinSize(CRect& r, int margin)
{
    r.NormalizeRect();
    // A side that is too short grows by the margin at both ends instead of being set to a fixed
    // size: with margin 1, a width of 0 becomes 2 and a width of 1 becomes 3.
    if (r.Width() < 2 * margin) {
        r.left -= margin;
        r.right += margin;
    }
    if (r.Height() < 2 * margin) {
        r.top -= margin;
        r.bottom += margin;
    }
}

void UnionRects(CRect& out, const CRect& a, const CRect& b)
{
    // Working on copies lets out be the same rectangle as a or b, which callers rely on when they
    // gather bounds in a loop.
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

CRect PointArrayBoundingRect(const CPoint* points, int n)
{
    if (n <= 0 || !points)
        return {};
    // Starts from the first point; starting from an all-zero rectangle would pull the origin into
    // the bounds.
    CRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max(r.right, points[i].x);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    return r;
}

CRect PointsBoundingRect(const std::vector<CPoint>& points)
{
    // No points keep the all-zero "nothing" rectangle, which never overlaps.
    if (points.empty())
        return {};
    CRect r = PointArrayBoundingRect(points.data(), static_cast<int>(points.size()));
    EnsureRectMinSize(r, 1);
    return r;
}

CRect PointsMarkBounds(const CPoint* points, int n)
{
    CRect r;
    for (int i = 0; i < n; ++i)
        UnionRects(r, r, RectAroundPoint(points[i], 1));
    return r;
}

// The order runs around the outline from the top left. SegmentHitsRect needs only the set, but
// CircleMeetsRect joins neighbours into sides.
std::array<CPoint, 4> RectCorners(const CRect& r)
{
    return {CPoint(r.left, r.top), CPoint(r.right, r.top), CPoint(r.right, r.bottom),
            CPoint(r.left, r.bottom)};
}

std::array<CPoint, 4> ParallelogramCorners(const CPoint& p0, const CPoint& p1, const CPoint& p2)
{
    // The missing corner lies across from p0: (0,0), (10,0) and (0,5) give (10,5). The order
    // returned follows the outline, so it can be drawn as a polygon.
    return {p2, p1 + (p2 - p0), p1, p0};
}

void ApplyResizeHandle(CRect& r, int edges, const CPoint& current, const CPoint& grab,
                       const CRect& start)
{
    // A move starts again from the rectangle at the grab and applies the whole drag, so repeated
    // calls add up no errors.
    if (edges == kEdgeAll) {
        r = start;
        r.OffsetRect(current.x - grab.x, current.y - grab.y);
        return;
    }
    if (edges & kEdgeTop)
        r.top = current.y;
    if (edges & kEdgeBottom)
        r.bottom = current.y;
    if (edges & kEdgeLeft)
        r.left = current.x;
    if (edges & kEdgeRight)
        r.right = current.x;
    // An edge dragged past the opposite one leaves the sides swapped; normalizing turns the
    // rectangle over instead of leaving a negative size.
    r.NormalizeRect();
}

int CursorForHandle(int edges)
{
    // Opposite corners share a diagonal cursor. Combinations that form no handle, such as top with
    // bottom, fall to the arrow.
    switch (edges) {
    case kEdgeTop:
    case kEdgeBottom: return 32645; // north-south
    case kEdgeRight:
    case kEdgeLeft: return 32644; // west-east
    case kEdgeTop | kEdgeRight:
    case kEdgeBottom | kEdgeLeft: return 32643; // north-east / south-west
    case kEdgeBottom | kEdgeRight:
    case kEdgeTop | kEdgeLeft: return 32642; // north-west / south-east
    case kEdgeAll: return 32646;             // four-way move
    default: return 32512;                   // arrow
    }
}

int RotateEdgeMask(int edge, int degrees)
{
    if (degrees < 0)
        degrees += 360;
    if (degrees > 360)
        degrees -= 360;
    int turns = 0;
    if (degrees == 90)
        turns = 1;
    else if (degrees == 180)
        turns = 2;
    else if (degrees == 270)
        turns = 3;
    // Clockwise order, so a quarter turn moves one place on: top by 90 becomes right, and by -90,
    // taken as 270, becomes left. Angles that are not quarter turns change nothing, and a mask of
    // several edges comes back as it was.
    static constexpr int kOrder[4] = {kEdgeTop, kEdgeRight, kEdgeBottom, kEdgeLeft};
    for (int i = 0; i < 4; ++i)
        if (kOrder[i] == edge)
            return kOrder[(i + turns) % 4];
    return edge;
}

int RotateEdgeMaskAll(int edges, int degrees)
{
    int out = 0;
    // Edges are turned one at a time, since RotateEdgeMask matches single bits only: top and left
    // by 90 become right and top.
    for (int bit : {kEdgeTop, kEdgeBottom, kEdgeRight, kEdgeLeft})
        if (edges & bit)
            out |= RotateEdgeMask(bit, degrees);
    return out;
}

void RotateRectRightAngle(CRect& r, const CPoint& centre, bool ccw)
{
    // Two opposite corners fix the turned rectangle, but they are no longer its top left and
    // bottom right, so it must be normalized afterwards.
    CPoint a(r.left, r.top), b(r.right, r.bottom);
    RotatePointRightAngle(a, centre, ccw);
    RotatePointRightAngle(b, centre, ccw);
    r = CRect(a.x, a.y, b.x, b.y);
    NormalizeRect(r);
}

void RotateRectQuarter(CRect& r)
{
    // Centre and size are read before any side changes. A rectangle from (0,0) to (100,40) turns
    // about (50,20) into (30,-30) to (70,70).
    const CPoint c = r.CenterPoint();
    const int w = r.Width(), h = r.Height();
    r.left = c.x - h / 2;
    r.top = c.y - w / 2;
    r.right = r.left + h;
    r.bottom = r.top + w;
}

void ScaleRect(CRect& r, int a, int b, int c, int d)
{
    // The corners are scaled, not the size, so rectangles that shared a border still do; the width
    // may differ by a unit from the scaled width.
    const CPoint tl = ScalePoint(r.TopLeft(), a, b, c, d);
    const CPoint br = ScalePoint(r.BottomRight(), a, b, c, d);
    r.SetRect(tl, br);
}

void SnapRectToGrid(CRect& r, int grid)
{
    if (grid <= 0)
        return;
    // C's % keeps the dividend's sign, so below zero a value moves toward
    // zero (-14 snaps to 0 on a grid of 10); stored layouts were snapped so.
    auto snap = [grid](int v) { return v + grid / 2 - (v + grid / 2) % grid; };
    // Sizes are taken before the corner moves, since they depend on it. They are snapped on their
    // own: on a grid of 10, left 14 and width 27 become 10 and 30, so right ends at 40.
    const int w = snap(r.Width()), h = snap(r.Height());
    r.left = snap(r.left);
    r.top = snap(r.top);
    r.right = r.left + w;
    r.bottom = r.top + h;
}

int RoundToMultiple(int step, bool away, int value)
{
    if (step == 0)
        return value;
    // The rest has the sign of the value, so removing it always goes toward zero. With step 5, 12
    // gives 10 or, away from zero, 15; -12 gives -10 or -15. The sign of the step does not matter.
    const int rest = value % step;
    if (rest == 0)
        return value;
    const int toward = value - rest;
    if (!away)
        return toward;
    const int s = std::abs(step);
    return value > 0 ? toward + s : toward - s;
}

namespace {

constexpr int kScreenMargin = 4;

void KeepInsideSideways(CRect& r, int screenWidth)
{
    // The left side is looked at first, so a rectangle sticking out on both sides is placed
    // against the left margin.
    if (r.left < 0)
        r.OffsetRect(kScreenMargin - r.left, 0);
    else
        r.OffsetRect(screenWidth - kScreenMargin - r.right, 0);
}

} // namespace

void KeepRectOnScreen(CRect& r, bool sidewaysOnly, int screenWidth, int screenHeight)
{
    if (RectInsideRect(r, CRect(0, 0, screenWidth, screenHeight)))
        return;
    if (sidewaysOnly) {
        KeepInsideSideways(r, screenWidth);
        return;
    }
    // Centres the rectangle on both axes, even if it stuck out on only one; a rectangle that
    // already fits has returned above untouched.
    r.OffsetRect((screenWidth - r.Width()) / 2 - r.left, (screenHeight - r.Height()) / 2 - r.top);
}

void KeepRectOnScreenEdges(CRect& r, int screenWidth, int screenHeight)
{
    if (RectInsideRect(r, CRect(0, 0, screenWidth, screenHeight)))
        return;
    // The two axes are handled separately, so a rectangle past a side and the bottom is moved
    // twice, and one past a single border keeps its other coordinate.
    if (r.left < 0 || r.right > screenWidth)
        KeepInsideSideways(r, screenWidth);
    if (r.bottom > screenHeight)
        r.OffsetRect(0, screenHeight - kScreenMargin - r.bottom);
}

// --- points: rotation, mirroring, scaling

CPoint RotatePoint(const CPoint& p, double degrees, const CPoint& centre)
{
    // Returning early keeps the point exact. Any other angle goes through a distance rounded to
    // whole units and a rounded result, so many small turns in a row drift.
    if (degrees == 0)
        return p;
    const double a = VectorAngle(p - centre) + ToRadians(degrees);
    return centre + PolarToPoint(PointDistanceRounded(p, centre), a);
}

// Stays in doubles throughout, so unlike RotatePoint it can be applied repeatedly without rounding
// to whole units.
void RotatePointXY(double& x, double& y, double degrees, double cx, double cy)
{
    if (degrees == 0)
        return;
    const double d = PointDistanceXY(x, y, cx, cy);
    const double a = AngleOfXY(x - cx, y - cy) + ToRadians(degrees);
    x = cx + d * std::cos(a);
    y = cy + d * std::sin(a);
}

CPoint MirrorPoint(const CPoint& p, bool horizontal, const CPoint& centre)
{
    // The distance to the centre is carried to the other side: x 7 about 10 becomes 13.
    return horizontal ? CPoint(2 * centre.x - p.x, p.y) : CPoint(p.x, 2 * centre.y - p.y);
}

void RotatePointRightAngle(CPoint& p, const CPoint& centre, bool ccw)
{
    // Pure integer steps, so four turns bring the point back exactly. The offsets are read first
    // because p is overwritten. Counter-clockwise on the screen, (10,0) about the origin becomes
    // (0,-10), which is up.
    const int dx = p.x - centre.x, dy = p.y - centre.y;
    p = ccw ? CPoint(centre.x + dy, centre.y - dx) : CPoint(centre.x - dy, centre.y + dx);
}

int ScaleRounded(int v, int a, int b)
{
    if (b == 0)
        return v;
    // The product is formed in double, so large values do not overflow before the division; 7 * 1
    // / 2 is 3.5 and gives 4. A divisor of 0 leaves the value as it was.
    return RoundHalfAway(static_cast<double>(v) * a / b);
}

CPoint ScalePoint(const CPoint& p, int a, int b, int c, int d)
{
    return {ScaleRounded(p.x, a, b), ScaleRounded(p.y, c, d)};
}

// --- text forms

CString FormatRectText(const CRect& r)
{
    CString s;
    // The order is top, left, bottom, right, not that of the CRect constructor; ParseRectText
    // swaps the numbers back, and the two must stay in step.
    s.Format("%d,%d,%d,%d", r.top, r.left, r.bottom, r.right);
    return s;
}

CRect ParseRectText(const CString& text, CString* rest)
{
    const std::string s(text.GetString());
    int values[4] = {0, 0, 0, 0};
    size_t pos = 0;
    // Numbers missing at the end keep their 0, so "5,6" gives top 5, left 6 and zeros for the
    // rest.
    for (int i = 0; i < 4 && pos <= s.size(); ++i) {
        const size_t comma = s.find(',', pos);
        const std::string piece =
            s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        values[i] = StrToInt(CString(piece.c_str()));
        // Without another comma the position goes one past the end, which stops the loop and marks
        // that no text remains. After a trailing comma it equals the length, so an empty piece is
        // still read.
        pos = comma == std::string::npos ? s.size() + 1 : comma + 1;
    }
    // Receives what follows the fourth comma: "1,2,3,4,abc" leaves "abc", and exactly four numbers
    // leave an empty string.
    if (rest)
        *rest = pos <= s.size() ? CString(s.substr(pos).c_str()) : CString();
    return {values[1], values[0], values[3], values[2]};
}
