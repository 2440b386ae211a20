// Geometry routines on layout points, segments, circles and rectangles.
// Layout points are integers with the y axis pointing down. Angles run from
// +x toward +y (clockwise on the screen); stored angles are degrees, the
// computations use radians. "Rounded" is half away from zero; integer
// halving truncates toward zero. A tolerance marked "0 means 6" takes 6
// layout units when it is given as 0. Products of coordinate differences are
// taken in 64 bits so that the answers hold over the whole file range.
#pragma once

#include <utility>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "CString.h"
#include "Geometry.h"
#include "foundation/Rounding.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The tolerance used when a caller passes 0.
constexpr int kDefaultTolerance = 6;
// A press that has moved less than this in x and in y is not yet a drag.
constexpr int kDragSlop = 8;
// The answer of the line routines when there is no intersection.
inline const CPoint kNoPoint{-99, -99};


// --- angles in degrees

// a + b brought back by one turn each way: 360 stays 360.
double AddDegrees(double a, double b);
// end − start wrapped into −180 … 180 (both ends kept).
int AngleDiffDegreesInt(int start, int end);
double AngleDiffDegrees(double a, double b);
// b lies after a (clockwise on the screen), within half a turn.
bool AngleIsAfter(int a, int b, bool inclusive);
bool AngleIsBefore(int a, int b, bool inclusive);
// a lies on the shorter turn from b to c (either way round).
bool AngleBetween(int a, int b, int c);
// a lies in the sweep b → c taken with increasing (or decreasing) angle;
// a = b counts as inside, a = c as outside.
bool AngleInSweepIncreasing(int a, int b, int c);
bool AngleInSweepDecreasing(int a, int b, int c);
bool AngleOutsideSweep(int a, int b, int c);
bool AngleWithinTurn(int a, int b, int c, bool increasing);
double MeanOf(double a, double b);
// The first list angle within the tolerance of the angle (or of its
// negative, which gives the negated item); index −1 and the angle itself
// when none is.
double SnapToAngleList(double angle, const std::vector<double>& list, double tolerance, int& index);
// Turns the point about the pivot so that its angle against the reference
// direction is a list angle; −1 and the point unchanged when none is near.
int SnapPointToAngle(CPoint& point, const CPoint& pivot, const CPoint& reference,
                     const std::vector<double>& list, double tolerance);
// The list angle nearest to the end point's angle against the reference
// direction (either way round), when it is less than the tolerance away:
// the end point is turned about the pivot onto it, keeping its distance,
// and its list index is the answer. −1 and the point unchanged otherwise.
int SnapToAngles(CPoint& end, const CPoint& pivot, const CPoint& reference,
                 const std::vector<double>& angles, double tolerance);

// --- directions and polar form

// atan2(dy, dx) moved into 0 … 2π.
double VectorAngle(double dx, double dy);
inline double VectorAngle(const CSize& v)
{
    return VectorAngle(v.cx, v.cy);
}
inline double AngleOfXY(double x, double y)
{
    return VectorAngle(x, y);
}
// Direction of the vector from q to p in degrees, rounded: 0 … 360.
int PointAngleDegrees(const CPoint& p, const CPoint& q);
// (length × cos, length × sin), each rounded.
CPoint PolarToPoint(double length, double radians);
void PolarToXY(double length, double radians, double& x, double& y);
// from + the polar point of the length at the angle in degrees.
CPoint PointAtAngle(double degrees, const CPoint& from, double length);
double VectorLength(const CSize& v);

// --- distances, midpoints and points on lines

// sqrt(dx² + dy²) of p − q, rounded; the distance most callers use.
int PointDistanceRounded(const CPoint& p, const CPoint& q);
double PointDistance(const CPoint& p, const CPoint& q);
double PointDistanceXY(double x1, double y1, double x2, double y2);
// Each coordinate the sum halved with integer division.
CPoint MidPoint(const CPoint& a, const CPoint& b);
// The mean with integer division; (0, 0) for no points.
CPoint CentroidOfPoints(const std::vector<CPoint>& points);
// The point at `length` from p toward q, rounded (it may lie beyond q); p
// itself when the length is not above 0 or p and q are less than one unit apart.
CPoint PointAlongLine(const CPoint& p, const CPoint& q, double length);
// The same with PointDistance(p, q) known already, for callers that keep it.
inline CPoint PointAlongLineOfDistance(const CPoint& p, const CPoint& q, double pqDistance,
                                       double length)
{
    if (length <= 0 || pqDistance < 1.0)
        return p;
    const double f = length / pqDistance;
    return {RoundHalfAway(p.x + (static_cast<double>(q.x) - p.x) * f),
            RoundHalfAway(p.y + (static_cast<double>(q.y) - p.y) * f)};
}
// PointAlongLineOfDistance at two lengths, both worked out at once with the
// same operations lane by lane, so that the points are exactly the same;
// every moving car takes two points of its track.
[[gnu::always_inline]] inline void PointsAlongLineOfDistance(const CPoint& p, const CPoint& q,
                                                             double pqDistance, double first,
                                                             double second, CPoint& atFirst,
                                                             CPoint& atSecond)
{
    typedef double Lanes __attribute__((vector_size(16)));
    typedef int64_t Bits __attribute__((vector_size(16)));
    typedef int32_t IntLanes __attribute__((vector_size(8)));
    if (first > 0 && second > 0 && pqDistance >= 1.0) [[likely]] {
        const Lanes f = Lanes{first, second} / pqDistance;
        const double px = p.x, py = p.y;
        const Lanes x = px + (static_cast<double>(q.x) - px) * f;
        const Lanes y = py + (static_cast<double>(q.y) - py) * f;
        // Half away from zero: a half with the value's sign. At 0 that
        // gives +0.5 where RoundHalfAway takes -0.5; both truncate to 0.
        const Bits sign = {INT64_MIN, INT64_MIN};
        const Bits half = (Bits)Lanes{0.5, 0.5};
        const Lanes rx = x + (Lanes)(((Bits)x & sign) | half);
        const Lanes ry = y + (Lanes)(((Bits)y & sign) | half);
        // Only when a lane is out of range, or not a number, are the points
        // taken one by one, which clamps.
        const Bits inRange =
            ((Lanes)((Bits)rx & ~sign) < 2147483647.0) & ((Lanes)((Bits)ry & ~sign) < 2147483647.0);
        if ((inRange[0] & inRange[1]) != 0) [[likely]] {
            const IntLanes ix = __builtin_convertvector(rx, IntLanes);
            const IntLanes iy = __builtin_convertvector(ry, IntLanes);
            atFirst = {ix[0], iy[0]};
            atSecond = {ix[1], iy[1]};
            return;
        }
    }
    atFirst = PointAlongLineOfDistance(p, q, pqDistance, first);
    atSecond = PointAlongLineOfDistance(p, q, pqDistance, second);
}
// Two doubles worked on lane by lane.
typedef double DoubleLanes __attribute__((vector_size(16)));

// A line p -> q taken apart once, for many points along it; each value is
// held in both lanes.
struct LineAlong {
    DoubleLanes px{}, py{}; // p
    DoubleLanes dx{}, dy{}; // q - p
    DoubleLanes length{};   // PointDistance(p, q)
    // Every point up to twice the length from p lies far inside the integer
    // range, and p and q are at least one unit apart.
    bool roomy = false;

    void Set(const CPoint& p, const CPoint& q, double pqDistance)
    {
        const double x = p.x, y = p.y;
        px = DoubleLanes{x, x};
        py = DoubleLanes{y, y};
        dx = static_cast<double>(q.x) - px;
        dy = static_cast<double>(q.y) - py;
        length = DoubleLanes{pqDistance, pqDistance};
        constexpr int kRoom = 1 << 28;
        auto within = [](int v) { return v > -kRoom && v < kRoom; };
        roomy = pqDistance >= 1.0 && within(p.x) && within(p.y) && within(q.x) && within(q.y);
    }
};
// PointsAlongLineOfDistance for a roomy line and lengths above 0 and at most
// twice the line's: the same operations, with the rounded values known to
// be in range.
typedef int32_t IntLanes __attribute__((vector_size(8)));
// The two points' x in ix and y in iy, lane 0 at first, lane 1 at second.
[[gnu::always_inline]] inline void RoundedRoomyLanes(const LineAlong& line, double first,
                                                     double second, IntLanes& ix, IntLanes& iy)
{
    typedef int64_t Bits __attribute__((vector_size(16)));
    const DoubleLanes f = DoubleLanes{first, second} / line.length;
    const DoubleLanes x = line.px + line.dx * f;
    const DoubleLanes y = line.py + line.dy * f;
    const Bits sign = {INT64_MIN, INT64_MIN};
    const Bits half = (Bits)DoubleLanes{0.5, 0.5};
    const DoubleLanes rx = x + (DoubleLanes)(((Bits)x & sign) | half);
    const DoubleLanes ry = y + (DoubleLanes)(((Bits)y & sign) | half);
    ix = __builtin_convertvector(rx, IntLanes);
    iy = __builtin_convertvector(ry, IntLanes);
}
[[gnu::always_inline]] inline void PointsAlongRoomyLine(const LineAlong& line, double first,
                                                        double second, CPoint& atFirst,
                                                        CPoint& atSecond)
{
    IntLanes ix, iy;
    RoundedRoomyLanes(line, first, second, ix, iy);
    atFirst = {ix[0], iy[0]};
    atSecond = {ix[1], iy[1]};
}
inline CPoint PointAlongLineReversed(const CPoint& toward, const CPoint& from, double length)
{
    return PointAlongLine(from, toward, length);
}
// The point on the line start → target as far from start as `reference` is.
CPoint PointAlongLineByRef(const CPoint& start, const CPoint& target, const CPoint& reference);
// The foot of the perpendicular from p on the line a–b, rounded; a itself
// when a and b coincide.
CPoint ProjectPointOnLine(const CPoint& p, const CPoint& a, const CPoint& b);
// The two points at `distance` from `to` square to from → to; `left` lies on
// the left hand walking from `from` to `to` on the screen. Both are `to`
// when the points coincide or the distance is not above 0.
void GetPerpendicularPoints(const CPoint& from, const CPoint& to, double distance, CPoint& left,
                            CPoint& right);
// The four corners around the segment a–b widened to the width: two at b,
// then two at a.
std::vector<CPoint> ThickSegmentQuad(const CPoint& a, const CPoint& b, int width);
// A point 1000 units out on the bisector of the angle p–q–r (for a straight
// angle, square to p → q on its left).
CPoint BisectorPoint(const CPoint& p, const CPoint& q, const CPoint& r);
// dy / dx, at most 100; 100 for a vertical line.
double LineSlope(const CPoint& p, const CPoint& q);
double LineYIntercept(const CPoint& p, const CPoint& q);
// The slopes of two segments agree within the percentage; never for a
// vertical one.
bool SlopesWithinPercent(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2,
                         double percent);
// Both vectors steep, or both shallow with slopes within 0.05.
bool SlopesSimilar(const CSize& v1, const CSize& v2);
bool IsMostlyVertical(const CPoint& p, const CPoint& q);

// --- side, inside and hit tests

// The point lies on the left hand walking from a to b on the screen
// (strictly: a point on the line is not left).
bool IsPointLeftOfLine(const CPoint& point, const CPoint& a, const CPoint& b);
bool PointsOnSameSide(const CPoint& p, const CPoint& q, const CPoint& a, const CPoint& b);
// Inside the four-sided figure whose corners are given row by row: q1 q2
// along one side, q3 q4 along the opposite one, so the outline runs
// q1 → q2 → q4 → q3. A point on an edge is outside.
bool PointInQuad(const CPoint& p, const CPoint& q1, const CPoint& q2, const CPoint& q3,
                 const CPoint& q4);
// Even-odd test in single precision; both ends of an edge's height count.
bool PointInPolygon(const CPoint& p, const std::vector<CPoint>& points);
// The same on float arrays with half-open heights.
bool PointInPolygonXY(int n, const float* xs, const float* ys, float x, float y);
// Left and top included, right and bottom excluded.
bool PointInRect(const CPoint& p, const CRect& r);
// Within the rectangle grown by 6 on every side.
bool PointNearRect(const CPoint& p, const CRect& r);
bool AnyPointInRect(const std::vector<CPoint>& points, const CRect& r);
// Both coordinates differ by at most the tolerance (0 means 6).
bool PointsNear(const CPoint& p, const CPoint& q, int tolerance);
// Both coordinates differ by at most the tolerance, taken as given.
bool PointsWithinBox(const CPoint& p, const CPoint& q, int tolerance);
// |a − b| ≤ tolerance (0 means 6).
bool WithinTolerance(int a, int b, int tolerance);
bool WithinToleranceD(double a, double b, double tolerance);
bool IsWithinDragSlop(const CPoint& p, const CPoint& q);
// The segment p–q passes through the rectangle: the segment's box (at least
// 2 wide and high) must meet it, and its corners may not all lie on one
// side of the line.
bool SegmentHitsRect(const CPoint& p, const CPoint& q, const CRect& r);
// The segment passes through the square of that half-size around the point.
bool SegmentNearPoint(const CPoint& point, const CPoint& a, const CPoint& b, int tolerance);
// The point lies within the tolerance (0 means 6) of the segment p–q. When
// ends are not allowed, the foot must also lie at least the end tolerance
// (0 means the tolerance) from both ends.
bool HitTestSegment(const CPoint& p, const CPoint& q, const CPoint& point, bool endsAllowed,
                    int tolerance, int endTolerance = 0);

// Resize handles: the edges of a rectangle a press is near. Corners combine
// two edges; a press inside away from the edges moves the whole rectangle.
enum RectEdge : int {
    kEdgeNone = 0,
    kEdgeTop = 1,
    kEdgeBottom = 2,
    kEdgeRight = 4,
    kEdgeLeft = 8,
    kEdgeAll = 15,
};
// Edge code of the sides the point lies near; 15 inside, 0 outside.
int HitTestRectEdges(const CRect& r, const CPoint& p, int tolerance);
// As HitTestRectEdges, but on a rectangle larger than the minimum size a
// press deep inside is nothing and one near the top-left corner is a move.
int HitTestRectHandle(const CRect& r, const CPoint& p, int tolerance, int minSize);
// The rectangle lies inside the points' bounds and no edge of the closed
// outline passes through it.
bool RectClearOfPolygonEdges(const std::vector<CPoint>& points, const CRect& r);
// The circle's lower-right quarter square lies inside the rectangle, or the
// circle crosses one of its sides.
bool CircleMeetsRect(const CRect& rect, const CPoint& centre, double radius);

// --- lines, segments and circles

// Intersection of line p1–p2 with line p3–p4, rounded; kNoPoint when both
// are vertical or their slopes differ by less than 0.01.
CPoint LineIntersection(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4);
// The segments p–q and r–s cross at a point that is none of their ends.
bool SegmentCrossing(const CPoint& p, const CPoint& q, const CPoint& r, const CPoint& s,
                     CPoint& out);
// The points where the segment meets the circle: 1 and the foot for a
// tangent, otherwise those of the two line points that lie on the segment.
int SegmentCircleIntersections(const CPoint& p1, const CPoint& p2, const CPoint& centre,
                               double radius, CPoint& out1, CPoint& out2);
// |distance(point, centre) − radius| ≤ tolerance; the point is then moved
// onto the circle, otherwise left as it is.
bool IsNearCircle(CPoint& point, const CPoint& centre, int radius, int tolerance);
// Distance from p to the segment a–b; foot gets the nearest point of the
// line (not clamped) and within whether it lies between a and b.
double DistanceToSegment(const CPoint& p, const CPoint& a, const CPoint& b, CPoint* foot = nullptr,
                         bool* within = nullptr);

// --- rectangles

// The rectangles intersect; an all-zero rectangle never overlaps.
bool RectsOverlap(const CRect& a, const CRect& b);
// a lies wholly inside b (edges may touch).
bool RectInsideRect(const CRect& a, const CRect& b);
// Narrower or lower than 8.
bool RectTooSmall(const CRect& r);
// The widths or the heights differ by at most 16.
bool RectsSimilarSize(const CRect& a, const CRect& b);
// Swaps edges so that left <= right and top <= bottom.
void NormalizeRect(CRect& r);
void SetRectFromCorners(CRect& r, int x1, int y1, int x2, int y2);
CRect RectFromTwoPoints(const CPoint& p, const CPoint& q);
// The rectangle's top-left corner with the new size.
void RectFromOriginSize(CRect& r, int width, int height);
CRect RectCenteredAt(const CPoint& centre, int width, int height);
// The square (x − h, y − h, x + h, y + h), where h is the half-size or 6 when 0.
CRect RectAroundPoint(const CPoint& p, int halfSize);
CRect RectAroundXY(int x, int y, int halfSize);
// Normalises, then grows by the margin on both sides in each direction in
// which the rectangle is narrower than twice the margin.
void EnsureRectMinSize(CRect& r, int margin);
// The bounding union of a and b, normalised; an all-zero rectangle counts
// as empty, so two of them give an all-zero result.
void UnionRects(CRect& out, const CRect& a, const CRect& b);
// Bounds of the points (all zero for none), at least 2 wide and high.
CRect PointsBoundingRect(const std::vector<CPoint>& points);
// Bounds of the points as they are; all zero for none.
CRect PointArrayBoundingRect(const CPoint* points, int n);
// Bounds of the 3 × 3 squares around the points.
CRect PointsMarkBounds(const CPoint* points, int n);
// (left, top), (right, top), (right, bottom), (left, bottom).
std::array<CPoint, 4> RectCorners(const CRect& r);
// p2, p1 + p2 − p0, p1, p0.
std::array<CPoint, 4> ParallelogramCorners(const CPoint& p0, const CPoint& p1, const CPoint& p2);
// Drags the edges of the code to the current point; 15 moves the starting
// rectangle by current − grab.
void ApplyResizeHandle(CRect& r, int edges, const CPoint& current, const CPoint& grab,
                       const CRect& start);
// The system cursor id for an edge code (sizing arrows, the move cross, or
// the plain arrow).
int CursorForHandle(int edges);
// One edge bit turned by a multiple of 90 degrees, top → right → bottom → left.
int RotateEdgeMask(int edge, int degrees);
int RotateEdgeMaskAll(int edges, int degrees);
// Both corners turned a quarter turn (RotatePointRightAngle), then normalised.
void RotateRectRightAngle(CRect& r, const CPoint& centre, bool ccw);
// A quarter turn about its own centre: width and height swap.
void RotateRectQuarter(CRect& r);
// Both corners scaled by ScalePoint; not normalised.
void ScaleRect(CRect& r, int a, int b, int c, int d);
// The corner and the size moved to the nearest multiples of the grid.
void SnapRectToGrid(CRect& r, int grid);
// A multiple stays; otherwise toward zero to the next multiple, one step
// further out when `away` is set.
int RoundToMultiple(int step, bool away, int value);
inline void SwapInts(int& a, int& b)
{
    std::swap(a, b);
}
// Brings a rectangle that reaches off the screen back onto it.
void KeepRectOnScreen(CRect& r, bool sidewaysOnly, int screenWidth, int screenHeight);
void KeepRectOnScreenEdges(CRect& r, int screenWidth, int screenHeight);

// --- points: rotation, mirroring, scaling

// Turned about the centre by the angle in degrees, distance kept; the
// point itself for angle 0.
CPoint RotatePoint(const CPoint& p, double degrees, const CPoint& centre);
void RotatePointXY(double& x, double& y, double degrees, double cx, double cy);
// Mirrored about the centre: horizontally (x reflected) with the flag, else
// vertically (y reflected); the other coordinate is kept.
CPoint MirrorPoint(const CPoint& p, bool horizontal, const CPoint& centre);
// A quarter turn about the centre, in place: with the flag the offset
// (dx, dy) becomes (dy, -dx), counter-clockwise on the screen; without it (-dy, dx).
void RotatePointRightAngle(CPoint& p, const CPoint& centre, bool ccw);
CPoint ScalePoint(const CPoint& p, int a, int b, int c, int d);
// v × a ÷ b rounded to the nearest integer (v when b is 0).
int ScaleRounded(int v, int a, int b);

// --- text forms

// "top,left,bottom,right".
CString FormatRectText(const CRect& r);
// Reads the four numbers of FormatRectText (0 where missing); the unread
// rest of the text goes to `rest` when given.
CRect ParseRectText(const CString& text, CString* rest = nullptr);
