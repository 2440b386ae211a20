// Geometry routines on layout points, segments, circles and rectangles.
// Layout points are integers with the y axis pointing down; "rounded" is
// half away from zero.
#pragma once

#include <array>
#include <vector>

#include "Geometry.h"

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Half away from zero.
int RoundHalfAway(double v);

// sqrt(dx² + dy²) of p − q, rounded to the nearest integer.
int PointDistanceRounded(const CPoint& p, const CPoint& q);
double PointDistance(const CPoint& p, const CPoint& q);

// The point at `length` from p toward q, rounded; p itself when the length is
// not above 0 or p and q are less than one unit apart.
CPoint PointAlongLine(const CPoint& p, const CPoint& q, double length);
// The point on the line start → target as far from start as `reference` is.
CPoint PointAlongLineByRef(const CPoint& start, const CPoint& target, const CPoint& reference);

// The two points at `distance` either side of `to`, on the perpendicular to
// from → to; the first lies on the left seen looking from `from` to `to`.
void GetPerpendicularPoints(const CPoint& from, const CPoint& to, double distance,
                            CPoint& first, CPoint& second);

// The square (x − h, y − h, x + h, y + h), where h is the half-size or 6 when 0.
CRect RectAroundPoint(const CPoint& p, int halfSize);
CRect RectAroundXY(int x, int y, int halfSize);

// Normalises the rectangle and widens it so that width and height are at
// least twice the margin.
void EnsureRectMinSize(CRect& r, int margin);

// The segment p–q passes through the rectangle (edges included).
bool SegmentHitsRect(const CPoint& p, const CPoint& q, const CRect& r);

// |distance(point, centre) − radius| ≤ tolerance; the point is then moved
// onto the circle, otherwise left as it is.
bool IsNearCircle(CPoint& point, const CPoint& centre, int radius, int tolerance);

// (radius × cos, radius × sin), each rounded.
CPoint PolarToPoint(double radius, double angle);
// atan2(dy, dx) moved into 0 … 2π.
double VectorAngle(double dx, double dy);
inline double VectorAngle(const CSize& v) { return VectorAngle(v.cx, v.cy); }

// Direction of the vector from q to p in whole degrees 0 … 359.
int PointAngleDegrees(const CPoint& p, const CPoint& q);

// The point lies left of the directed line a → b as seen on the screen.
bool IsPointLeftOfLine(const CPoint& point, const CPoint& a, const CPoint& b);

// Smallest rectangle holding all the points (empty for none).
CRect PointsBoundingRect(const std::vector<CPoint>& points);

// Intersection of line p1–p2 with line p3–p4, rounded; (−99, −99) when both
// are vertical or their slopes differ by less than 0.01.
CPoint LineIntersection(const CPoint& p1, const CPoint& p2, const CPoint& p3, const CPoint& p4);

// Turned about the centre by the angle in degrees, distance kept; the
// point itself for angle 0.
CPoint RotatePoint(const CPoint& p, double degrees, const CPoint& centre);
// Mirrored about the centre: horizontally (x reflected), or vertically (y
// reflected) with the flag; the other coordinate is kept.
CPoint MirrorPoint(const CPoint& p, bool vertical, const CPoint& centre);
// A quarter turn about the centre, in place: with the flag the offset
// (dx, dy) becomes (dy, -dx), counter-clockwise on the screen; without it (-dy, dx).
void RotatePointRightAngle(CPoint& p, const CPoint& centre, bool ccw);
// Both corners turned so, then normalised.
void RotateRectRightAngle(CRect& r, const CPoint& centre, bool ccw);
// A quarter turn about its own centre: width and height swap.
void RotateRectQuarter(CRect& r);
// Both coordinates differ by at most the tolerance (0 means 6).
bool PointsNear(const CPoint& p, const CPoint& q, int tolerance);
// The point where a tangent from the point touches the circle, one of the
// two by direction (0: at the larger screen angle, 1: at the smaller). A
// point on or inside the circle gives the circle point toward it.
CPoint CircleTangent(const CPoint& centre, int radius, const CPoint& point, int direction);
// Each coordinate the sum halved with integer division.
CPoint MidPoint(const CPoint& a, const CPoint& b);
// Distance from p to the segment a-b; foot gets the nearest point of the
// line (not clamped) and within whether it lies between a and b.
double DistanceToSegment(const CPoint& p, const CPoint& a, const CPoint& b, CPoint* foot = nullptr,
                         bool* within = nullptr);
// Inside the outline of four corners taken in order (either winding), by
// same-side tests against each edge.
bool PointInQuad(const CPoint& p, const std::array<CPoint, 4>& outline);
// The segment passes through the square of that half-size around the point.
bool SegmentNearPoint(const CPoint& a, const CPoint& b, const CPoint& point, int tolerance);
// The circle line crosses a side of the rectangle or lies inside it; a
// rectangle wholly inside the circle does not meet it.
bool CircleMeetsRect(const CRect& rect, const CPoint& centre, int radius);

// --- rectangles
// Swaps edges so that left <= right and top <= bottom.
void NormalizeRect(CRect& r);
// The bounding union of a and b, normalised; an all-zero rectangle counts
// as empty, so two of them give an all-zero result.
void UnionRects(CRect& out, const CRect& a, const CRect& b);
// The rectangles intersect; an all-zero rectangle never overlaps.
bool RectsOverlap(const CRect& a, const CRect& b);
// a lies wholly inside b (edges may touch).
bool RectInsideRect(const CRect& a, const CRect& b);

// v × a ÷ b rounded to the nearest integer (v when b is 0).
int ScaleRounded(int v, int a, int b);
