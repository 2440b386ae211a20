// The geometry routines' exact rules: rounding, wrapped angles, default
// tolerances, the (-99, -99) none-point and edge codes. Drawing, hit
// testing and dragging all rely on these values, so they are pinned here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scenery/GeomUtil.h"

TEST(GeomUtil, RoundingIsHalfAwayFromZero)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    // A rule of floor(x + 0.5) agrees with this one on 2.5 but turns -2.5 into -2, so the negative
    // half is the case that tells them apart.
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.49), 2);
    EXPECT_EQ(RoundHalfAway(-0.4), 0);
    // Integer halving truncates toward zero.
    EXPECT_EQ(MidPoint({-3, 0}, {0, 0}), CPoint(-1, 0));
    // The sums 3 and 5 halve to 1 and 2; rounding the halves would give (2, 3).
    EXPECT_EQ(MidPoint({3, 5}, {0, 0}), CPoint(1, 2));
    // 5 * 1 / 2 is 2.5, which rounds to 3, and the sign is mirrored for -5.
    EXPECT_EQ(ScaleRounded(5, 1, 2), 3);
    EXPECT_EQ(ScaleRounded(-5, 1, 2), -3);
    // A zero divisor hands the value back unscaled: 7, not 7 * 3.
    EXPECT_EQ(ScaleRounded(7, 3, 0), 7);
}

TEST(GeomUtil, DegreeArithmeticWrapsOnceEachWay)
{
    // 350 + 20 is 370 and comes back as 10, while a sum of exactly 360 stays 360. The same
    // direction can therefore appear as 0 or as 360, and code comparing sums for equality has to
    // allow for both.
    EXPECT_EQ(AddDegrees(350, 20), 10);
    EXPECT_EQ(AddDegrees(0, 360), 360);
    EXPECT_EQ(AddDegrees(10, -30), 340);
    struct Case {
        int start, end, diff;
    };
    // The result is the short way round with its sign: 10 to 350 is 340 raw and becomes -20, 350
    // to 10 is -340 raw and becomes 20. Half turns keep the raw sign, so both 180 and -180 can
    // come out.
    for (const Case c : {Case{10, 350, -20}, Case{0, 180, 180}, Case{180, 0, -180},
                         Case{350, 10, 20}, Case{90, 45, -45}}) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
        // The whole-degree and the floating-point versions are held to one table, so a change to
        // one has to be made in the other.
        EXPECT_EQ(AngleDiffDegreesInt(c.start, c.end), c.diff);
        EXPECT_DOUBLE_EQ(AngleDiffDegrees(c.start, c.end), c.diff);
    }
    // Asks whether the second angle follows the first the short way round: 10 comes 20 degrees
    // after 350, through 0. The flag decides only what equal angles answer.
    EXPECT_TRUE(AngleIsAfter(350, 10, false));
    EXPECT_FALSE(AngleIsAfter(10, 10, false));
    EXPECT_TRUE(AngleIsAfter(10, 10, true));
    EXPECT_TRUE(AngleIsBefore(10, 350, false));
    EXPECT_DOUBLE_EQ(MeanOf(3, 4), 3.5);
}

TEST(GeomUtil, SweepTests)
{
    // Short arc 350 -> 10 through 0.
    EXPECT_TRUE(AngleBetween(0, 350, 10));
    EXPECT_FALSE(AngleBetween(20, 350, 10));
    // Both the angle order and the open end matter here: an angle equal to the first limit does
    // not count as between.
    EXPECT_FALSE(AngleBetween(350, 350, 10));
    // Increasing sweep 350 -> 10: the start counts, the end does not.
    EXPECT_TRUE(AngleInSweepIncreasing(350, 350, 10));
    EXPECT_TRUE(AngleInSweepIncreasing(5, 350, 10));
    EXPECT_FALSE(AngleInSweepIncreasing(10, 350, 10));
    EXPECT_FALSE(AngleInSweepIncreasing(20, 350, 10));
    // Falling from 10 to 350 passes 0 and so meets 5. With the ends swapped the fall from 350 to
    // 10 takes the long way, 340 degrees, and misses it.
    EXPECT_TRUE(AngleInSweepDecreasing(5, 10, 350));
    EXPECT_FALSE(AngleInSweepDecreasing(5, 350, 10));
    // This is not the negation of AngleInSweepIncreasing at the ends: at 350 both answer true and
    // at 10 both answer false. Replacing one by the other's opposite would change the result for
    // angles exactly on a limit.
    EXPECT_TRUE(AngleOutsideSweep(350, 350, 10));
    EXPECT_FALSE(AngleOutsideSweep(10, 350, 10));
    EXPECT_FALSE(AngleOutsideSweep(5, 350, 10));
    EXPECT_TRUE(AngleOutsideSweep(90, 350, 10));
    // The flag gives the direction of the turn: true rises from 350 through 0 to 10 and meets 5,
    // false falls the long way round and does not.
    EXPECT_TRUE(AngleWithinTurn(5, 350, 10, true));
    EXPECT_FALSE(AngleWithinTurn(5, 350, 10, false));
    EXPECT_TRUE(AngleWithinTurn(350, 350, 10, true));
    EXPECT_FALSE(AngleWithinTurn(10, 350, 10, true));
}

TEST(GeomUtil, SnappingToAngleLists)
{
    const std::vector<double> list{0, 45, 90};
    // Starts at a value no snap below yields, so the first check proves that the index is written.
    int index = 7;
    EXPECT_DOUBLE_EQ(SnapToAngleList(43, list, 3, index), 45);
    EXPECT_EQ(index, 1);
    // The list holds positive angles only, so the size is matched and the sign put back: 88 is 2
    // from 90, giving -90 and the index of 90.
    EXPECT_DOUBLE_EQ(SnapToAngleList(-88, list, 3, index), -90);
    EXPECT_EQ(index, 2);
    // 30 is 15 away from the nearest entry, beyond the tolerance of 3, so the angle is returned as
    // given and the index reports -1.
    EXPECT_DOUBLE_EQ(SnapToAngleList(30, list, 3, index), 30);
    EXPECT_EQ(index, -1);

    // A point just off square to the reference direction snaps onto it.
    CPoint p(3, 100);
    // (3, 100) lies at 88.3 degrees from the reference, 1.7 short of 90 and within 5. The distance
    // of 100.04 is kept, which rounds to (0, 100).
    EXPECT_EQ(SnapPointToAngle(p, {0, 0}, {100, 0}, list, 5), 2);
    EXPECT_EQ(p, CPoint(0, 100));
    CPoint q(60, 100);
    // (60, 100) is at about 59 degrees, 14 from the nearest entry, so the point must stay as it
    // was.
    EXPECT_EQ(SnapPointToAngle(q, {0, 0}, {100, 0}, list, 5), -1);
    EXPECT_EQ(q, CPoint(60, 100));
}

TEST(GeomUtil, SnapToAnglesTakesTheNearestAngleWithinTheTolerance)
{
    // Reference along +x from the pivot; the frog angles of 4 and 6 with
    // their supplements, and the right angle.
    const double f4 = std::atan2(1.0, 4.0) * 180 / kPi; // 14.04
    const double f6 = std::atan2(1.0, 6.0) * 180 / kPi; // 9.46
    // The two frog angles lie only 4.6 degrees apart, less than the tolerance of 5, so an end
    // point can be within reach of both. Stopping at the first match would make the result depend
    // on this order.
    const std::vector<double> list{90, f4, 180 - f4, f6, 180 - f6};
    struct Case {
        CPoint end;
        int index;
        double degrees; // the end point's angle afterwards
    };
    const Case cases[] = {
        {{1000, 230}, 1, f4},         // 12.9: frog 4 is nearer than frog 6
        {{1000, 180}, 3, f6},         // 10.2: frog 6 wins, though frog 4 comes first and is within 5
        {{1000, -240}, 1, -f4},       // the other way round
        {{-1000, 230}, 2, 180 - f4},  // the supplement
        {{40, 1000}, 0, 90},          // near square
        {{1000, 500}, -1, 26.57},     // nothing within 5 degrees
    };
    for (const Case& c : cases) {
        CPoint p = c.end;
        // Taken before the call, since the snap rewrites p in place.
        const double r = PointDistance({0, 0}, p);
        EXPECT_EQ(SnapToAngles(p, {0, 0}, {500, 0}, list, 5), c.index) << c.end.x << "," << c.end.y;
        // Rounding both coordinates to whole units moves the point by at most 0.71, which at a
        // radius of about 1000 is 0.04 degrees; 0.1 leaves room for that.
        EXPECT_NEAR(std::atan2(p.y, p.x) * 180 / kPi, c.degrees, 0.1) << c.end.x << "," << c.end.y;
        EXPECT_NEAR(PointDistance({0, 0}, p), r, 1.0);
        // Without a snap the point must be identical, not merely close: rebuilding it from angle
        // and distance could shift it by a unit.
        if (c.index < 0)
            EXPECT_EQ(p, c.end);
    }
    // The reference direction counts, not the x axis.
    CPoint q(1100, 130);
    // The offset from the pivot is (1000, 30), 1.7 degrees from the x axis but 91.7 from the
    // upward reference. That is within 5 of 90, so entry 0 is chosen and the offset becomes (1000,
    // 0).
    EXPECT_EQ(SnapToAngles(q, {100, 100}, {100, 0}, list, 5), 0); // reference points up
    EXPECT_EQ(q, CPoint(1100, 100));
}

TEST(GeomUtil, DirectionsRunClockwiseOnTheScreen)
{
    EXPECT_DOUBLE_EQ(VectorAngle(CSize(1, 0)), 0);
    EXPECT_DOUBLE_EQ(VectorAngle(CSize(0, 1)), kPi / 2); // down the screen
    // Up is 270 degrees, not -90: angles run from 0 up to a full turn.
    EXPECT_DOUBLE_EQ(VectorAngle(CSize(0, -1)), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(AngleOfXY(-1, 0), kPi);
    // The first point is seen from the second. Swapping the arguments turns the answer by half a
    // turn, here to 270.
    EXPECT_EQ(PointAngleDegrees({0, 10}, {0, 0}), 90);
    // Rounded, not wrapped: just below a full turn gives 360.
    EXPECT_EQ(PointAngleDegrees({1000, -1}, {0, 0}), 360);
    EXPECT_EQ(PolarToPoint(10, kPi / 2), CPoint(0, 10));
    EXPECT_EQ(PointAtAngle(180, {5, 5}, 10), CPoint(-5, 5));
    double x = 0, y = 0;
    PolarToXY(2, kPi / 4, x, y);
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(VectorLength(CSize(3, 4)), 5);
}

TEST(GeomUtil, DistancesAndPointsOnLines)
{
    EXPECT_EQ(PointDistanceRounded({0, 0}, {1, 1}), 1);
    EXPECT_EQ(PointDistanceRounded({0, 0}, {3, 3}), 4); // 4.24
    EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5);
    EXPECT_DOUBLE_EQ(PointDistanceXY(0.5, 0, 0.5, 2), 2);
    // The coordinate sums 3 and 4 over three points give 1 and 1.33, hence (1, 1). An empty list
    // has no count to divide by and yields the origin.
    EXPECT_EQ(CentroidOfPoints({{0, 0}, {3, 0}, {0, 4}}), CPoint(1, 1));
    EXPECT_EQ(CentroidOfPoints({}), CPoint(0, 0));

    // Past q when longer than the segment; p itself when not positive or
    // the points are less than a unit apart.
    EXPECT_EQ(PointAlongLine({0, 0}, {10, 0}, 25), CPoint(25, 0));
    EXPECT_EQ(PointAlongLine({0, 0}, {10, 0}, -1), CPoint(0, 0));
    EXPECT_EQ(PointAlongLine({4, 4}, {4, 4}, 10), CPoint(4, 4));
    EXPECT_EQ(PointAlongLine({0, 0}, {3, 4}, 2.5), CPoint(2, 2)); // 1.5, 2 rounded
    // The distance is measured from the second point toward the first: 3 from (0, 0), not 3 back
    // from (10, 0).
    EXPECT_EQ(PointAlongLineReversed({10, 0}, {0, 0}, 3), CPoint(3, 0));
    // The third argument sets how far to go: (3, 3) is 4.24 from the origin, which lands on y = 4.
    EXPECT_EQ(PointAlongLineByRef({0, 0}, {0, 100}, {3, 3}), CPoint(0, 4));

    EXPECT_EQ(ProjectPointOnLine({5, 7}, {0, 0}, {10, 0}), CPoint(5, 0));
    EXPECT_EQ(ProjectPointOnLine({0, 10}, {0, 0}, {10, 10}), CPoint(5, 5));

    // Walking east on the screen, the left hand is up (smaller y).
    CPoint left, right;
    // The points stand beside the second end of the line, not the first or the middle.
    GetPerpendicularPoints({0, 0}, {10, 0}, 5, left, right);
    EXPECT_EQ(left, CPoint(10, -5));
    EXPECT_EQ(right, CPoint(10, 5));
    // Ties the two routines to the same idea of left; reversing the sign in one alone would break
    // this.
    EXPECT_TRUE(IsPointLeftOfLine(left, {0, 0}, {10, 0}));
    // 4 is the whole width, 2 to each side. The corners go round the outline, left and right at
    // the far end, then right and left at the near end, so the shape can be drawn without crossing
    // itself.
    const std::vector<CPoint> quad = ThickSegmentQuad({0, 0}, {10, 0}, 4);
    EXPECT_EQ(quad, (std::vector<CPoint>{{10, -2}, {10, 2}, {0, 2}, {0, -2}}));

    // A right angle's bisector lies between the arms; a straight angle's
    // stands square on the left.
    EXPECT_EQ(BisectorPoint({100, 0}, {0, 0}, {0, 100}), CPoint(500, 500));
    // The result marks a direction rather than a fixed distance: it is 1000 from the vertex here
    // and 707 for the right angle above.
    EXPECT_EQ(BisectorPoint({-100, 0}, {0, 0}, {100, 0}), CPoint(0, -1000));
}

// Each side's point is its own step along its own square, rounded: the
// points beside a line are the same whichever way the step is worked out,
// halves and far coordinates included.
TEST(GeomUtil, PerpendicularPointsAreEachSidesOwnRoundedStep)
{
    // Stepping from the origin rounds the step before it is added to the end point. With from
    // (1000, -2000), to (1003, -1996) and distance 2.5, the right step is (-2, 1.5), rounded to
    // (-2, 2), so y is -1994. Rounding the sum -1994.5 instead would give -1995.
    const CPoint origin(0, 0);
    auto check = [&](const CPoint& from, const CPoint& to, double distance) {
        CPoint left, right;
        GetPerpendicularPoints(from, to, distance, left, right);
        // Turning the heading (dx, dy) to the left gives (dy, -dx) with y pointing down, and the
        // right side is its opposite. For a zero or negative distance, or a heading of no length,
        // the step is nothing and both points fall on the end.
        EXPECT_EQ(left, to + PointAlongLine(origin, CPoint(to.y - from.y, from.x - to.x), distance))
            << from.x << "," << from.y << " " << to.x << "," << to.y << " " << distance;
        EXPECT_EQ(right,
                  to + PointAlongLine(origin, CPoint(from.y - to.y, to.x - from.x), distance))
            << from.x << "," << from.y << " " << to.x << "," << to.y << " " << distance;
    };
    // Steps of exactly half a unit: 3-4-5 triangles at 2.5 and 7.5.
    for (double d : {0.0, -3.0, 0.5, 2.5, 7.5, 56.0, 105.0, 1e9})
        for (const CPoint& v : {CPoint(3, 4), CPoint(-3, 4), CPoint(4, -3), CPoint(0, 1),
                                CPoint(-1, 0), CPoint(0, 0), CPoint(1, 1)})
            check(CPoint(1000, -2000), CPoint(1000 + v.x, -2000 + v.y), d);
    // Covers 225 headings into the origin, the zero one included, each at 16 distances from 0.25
    // to 11.5.
    for (int x = -7; x <= 7; ++x)
        for (int y = -7; y <= 7; ++y)
            for (double d = 0.25; d < 12; d += 0.75)
                check(CPoint(x * 37, y * 11), CPoint(0, 0), d);
}

TEST(GeomUtil, Slopes)
{
    EXPECT_DOUBLE_EQ(LineSlope({0, 0}, {2, 1}), 0.5);
    // 100 stands in for the slope of a vertical line and is also the cap for steep ones: 500 over
    // 1 comes out as 100 too.
    EXPECT_DOUBLE_EQ(LineSlope({0, 0}, {0, 5}), 100);
    EXPECT_DOUBLE_EQ(LineSlope({0, 0}, {1, 500}), 100);
    // The slope is 0.5, so going back 2 units from (2, 3) lowers y by 1, to 2.
    EXPECT_DOUBLE_EQ(LineYIntercept({2, 3}, {4, 4}), 2);
    // The slopes are 1 and 1.1, a difference right at the 10 percent limit; 1.5 below is far past
    // it.
    EXPECT_TRUE(SlopesWithinPercent({0, 0}, {10, 10}, {0, 0}, {10, 11}, 10));
    EXPECT_FALSE(SlopesWithinPercent({0, 0}, {10, 10}, {0, 0}, {10, 15}, 10));
    // Two vertical lines are refused even though they are parallel, so this test cannot be used to
    // compare vertical lines.
    EXPECT_FALSE(SlopesWithinPercent({0, 0}, {0, 10}, {0, 0}, {0, 10}, 10));
    EXPECT_TRUE(SlopesSimilar({0, 5}, {1, 70}));
    // Taken as x and y steps, the slopes are 0.10 and 0.12 here, and 0.10 against 0.20 in the
    // refused pair.
    EXPECT_TRUE(SlopesSimilar({100, 10}, {100, 12}));
    EXPECT_FALSE(SlopesSimilar({100, 10}, {100, 20}));
    EXPECT_FALSE(SlopesSimilar({0, 5}, {10, 5}));
    EXPECT_TRUE(IsMostlyVertical({0, 0}, {1, 2}));
    // At exactly 45 degrees neither direction prevails, and that does not count as vertical.
    EXPECT_FALSE(IsMostlyVertical({0, 0}, {2, 2}));
}

TEST(GeomUtil, InsideTests)
{
    EXPECT_TRUE(PointsOnSameSide({1, -1}, {9, -3}, {0, 0}, {10, 0}));
    EXPECT_FALSE(PointsOnSameSide({1, -1}, {9, 3}, {0, 0}, {10, 0}));
    // Corners row by row: (0,0) (10,0) over (0,10) (10,10).
    EXPECT_TRUE(PointInQuad({5, 5}, {0, 0}, {10, 0}, {0, 10}, {10, 10}));
    // Both rows may run right to left. What matters is that the third corner lies under the first
    // and the fourth under the second, not that the corners follow the outline.
    EXPECT_TRUE(PointInQuad({5, 5}, {10, 0}, {0, 0}, {10, 10}, {0, 10}));
    EXPECT_FALSE(PointInQuad({15, 5}, {0, 0}, {10, 0}, {0, 10}, {10, 10}));

    // An L shape: (2, 8) is in its upright arm, while (8, 8) is in the notch, inside the bounding
    // box but outside the polygon.
    const std::vector<CPoint> l{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    EXPECT_TRUE(PointInPolygon({2, 8}, l));
    EXPECT_FALSE(PointInPolygon({8, 8}, l));
    EXPECT_FALSE(PointInPolygon({20, 2}, l));
    const float xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    EXPECT_TRUE(PointInPolygonXY(4, xs, ys, 5, 5));
    EXPECT_FALSE(PointInPolygonXY(4, xs, ys, 15, 5));

    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(PointInRect({0, 0}, r));
    // The left and top edges belong to the rectangle, the right and bottom ones do not, which is
    // also why (10, 10) fails further down.
    EXPECT_FALSE(PointInRect({10, 5}, r));
    // The margin is 5 and includes its limit: 15 is 5 past the right edge, 16 is too far.
    EXPECT_TRUE(PointNearRect({15, 5}, r));
    EXPECT_FALSE(PointNearRect({16, 5}, r));
    EXPECT_TRUE(AnyPointInRect({{20, 20}, {9, 9}}, r));
    EXPECT_FALSE(AnyPointInRect({{20, 20}, {10, 10}}, r));
}

TEST(GeomUtil, ToleranceZeroMeansSix)
{
    // Each axis is checked alone: (6, -6) is 8.5 away in a straight line and still near.
    EXPECT_TRUE(PointsNear({0, 0}, {6, -6}, 0));
    EXPECT_FALSE(PointsNear({0, 0}, {7, 0}, 0));
    EXPECT_TRUE(PointsNear({0, 0}, {2, 2}, 2));
    EXPECT_TRUE(WithinTolerance(10, 4, 0));
    EXPECT_FALSE(WithinTolerance(10, 3, 0));
    // No default for the box test.
    EXPECT_TRUE(PointsWithinBox({0, 0}, {0, 0}, 0));
    // Here 0 demands the same point, so this routine cannot be swapped with PointsNear where a
    // caller passes 0 for the default.
    EXPECT_FALSE(PointsWithinBox({0, 0}, {1, 0}, 0));
    EXPECT_TRUE(WithinToleranceD(1.0, 1.5, 0.5));
    EXPECT_TRUE(IsWithinDragSlop({0, 0}, {7, -7}));
    EXPECT_FALSE(IsWithinDragSlop({0, 0}, {8, 0}));
    // The zero size again becomes 6, giving 10 - 6 to 10 + 6 on both axes.
    EXPECT_EQ(RectAroundPoint({10, 10}, 0), CRect(4, 4, 16, 16));
    EXPECT_EQ(RectAroundXY(0, 0, 2), CRect(-2, -2, 2, 2));
    // Hit test of a segment with the default tolerance.
    EXPECT_TRUE(HitTestSegment({0, 0}, {100, 0}, {50, 6}, true, 0));
    EXPECT_FALSE(HitTestSegment({0, 0}, {100, 0}, {50, 7}, true, 0));
}

TEST(GeomUtil, SegmentHitTests)
{
    const CRect r(10, 10, 20, 20);
    EXPECT_TRUE(SegmentHitsRect({0, 15}, {30, 15}, r));
    EXPECT_TRUE(SegmentHitsRect({0, 0}, {30, 30}, r));
    EXPECT_FALSE(SegmentHitsRect({0, 0}, {30, 5}, r));
    EXPECT_FALSE(SegmentHitsRect({0, 25}, {5, 15}, r)); // the box misses
    EXPECT_TRUE(SegmentHitsRect({15, 0}, {15, 30}, r)); // vertical, grown to 2 wide
    EXPECT_TRUE(SegmentNearPoint({50, 3}, {0, 0}, {100, 0}, 4));
    EXPECT_FALSE(SegmentNearPoint({50, 5}, {0, 0}, {100, 0}, 4));

    // Without ends, a foot within the end tolerance of an end is refused
    // even on the line.
    EXPECT_TRUE(HitTestSegment({0, 0}, {100, 0}, {3, 0}, true, 4));
    EXPECT_FALSE(HitTestSegment({0, 0}, {100, 0}, {3, 0}, false, 4));
    EXPECT_TRUE(HitTestSegment({0, 0}, {100, 0}, {5, 0}, false, 4));
    // The last argument sets the margin at the ends apart from the hit tolerance: a foot 5 from
    // the end passes above and is refused once the margin is 10.
    EXPECT_FALSE(HitTestSegment({0, 0}, {100, 0}, {5, 0}, false, 4, 10));
    EXPECT_FALSE(HitTestSegment({0, 0}, {100, 0}, {110, 0}, true, 4)); // beyond the box
}

TEST(GeomUtil, RectangleEdgesAndHandles)
{
    const CRect r(0, 0, 100, 80);
    struct Case {
        CPoint p;
        int code;
    };
    // The codes are bit masks, so a corner is two edges combined. All bits together mean the
    // inside, and no bits mean a miss.
    for (const Case c :
         {Case{{50, 1}, kEdgeTop}, Case{{50, 79}, kEdgeBottom}, Case{{1, 40}, kEdgeLeft},
          Case{{99, 40}, kEdgeRight}, Case{{1, 1}, kEdgeTop | kEdgeLeft},
          Case{{99, 79}, kEdgeBottom | kEdgeRight}, Case{{50, 40}, kEdgeAll},
          Case{{150, 40}, kEdgeNone}}) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(HitTestRectEdges(r, c.p, 3), c.code);
    }
    // Larger than the minimum: deep inside is nothing, near the top-left
    // corner (within three tolerances) a move.
    EXPECT_EQ(HitTestRectHandle(r, {50, 40}, 3, 20), kEdgeNone);
    EXPECT_EQ(HitTestRectHandle(r, {7, 7}, 3, 20), kEdgeAll);
    // A nearby edge still gives its own code on a large rectangle; only the interior is treated
    // differently there.
    EXPECT_EQ(HitTestRectHandle(r, {99, 40}, 3, 20), kEdgeRight);
    // Not larger: the plain edge code.
    EXPECT_EQ(HitTestRectHandle(r, {50, 40}, 3, 100), kEdgeAll);

    struct Cursor {
        int code, id;
    };
    // Opposite single bits share a cursor, as do opposite corners. A pair such as 3 that is no
    // corner falls back to the id used for 0.
    for (const Cursor c : {Cursor{1, 32645}, Cursor{2, 32645}, Cursor{4, 32644}, Cursor{8, 32644},
                           Cursor{5, 32643}, Cursor{10, 32643}, Cursor{6, 32642}, Cursor{9, 32642},
                           Cursor{15, 32646}, Cursor{0, 32512}, Cursor{3, 32512}})
        EXPECT_EQ(CursorForHandle(c.code), c.id) << c.code;

    EXPECT_EQ(RotateEdgeMask(kEdgeTop, 90), kEdgeRight);
    EXPECT_EQ(RotateEdgeMask(kEdgeTop, -90), kEdgeLeft);
    EXPECT_EQ(RotateEdgeMask(kEdgeLeft, 180), kEdgeRight);
    // An angle that is not a multiple of 90 leaves the mask alone.
    EXPECT_EQ(RotateEdgeMask(kEdgeBottom, 45), kEdgeBottom);
    // Each set bit turns by itself: top becomes right and left becomes top.
    EXPECT_EQ(RotateEdgeMaskAll(kEdgeTop | kEdgeLeft, 90), kEdgeTop | kEdgeRight);
    EXPECT_EQ(RotateEdgeMaskAll(kEdgeAll, 270), kEdgeAll);

    CRect moved;
    // The current point comes before the start point, and the drag (5, 5) is applied to the
    // original rectangle r. Passing the already moved rectangle instead would add the drag again
    // on every call.
    ApplyResizeHandle(moved, kEdgeAll, {15, 25}, {10, 20}, r);
    EXPECT_EQ(moved, CRect(5, 5, 105, 85));
    CRect sized = r;
    // The left edge goes from 0 to 120, past the right edge at 100, so the two trade places.
    ApplyResizeHandle(sized, kEdgeLeft | kEdgeTop, {120, -10}, {0, 0}, r);
    EXPECT_EQ(sized, CRect(100, -10, 120, 80)); // crossed over, normalised
}

TEST(GeomUtil, PolygonEdgesAndCircles)
{
    const std::vector<CPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_TRUE(RectClearOfPolygonEdges(square, CRect(40, 40, 60, 60)));
    EXPECT_FALSE(RectClearOfPolygonEdges(square, CRect(90, 40, 110, 60)));
    // A rectangle wholly outside also gives false, so false does not prove that an edge is
    // touched.
    EXPECT_FALSE(RectClearOfPolygonEdges(square, CRect(200, 200, 210, 210)));

    EXPECT_TRUE(CircleMeetsRect(CRect(95, -5, 105, 5), {0, 0}, 100));
    EXPECT_FALSE(CircleMeetsRect(CRect(-5, -5, 5, 5), {0, 0}, 100)); // wholly inside
    EXPECT_TRUE(CircleMeetsRect(CRect(-200, -200, 200, 200), {0, 0}, 100));
    EXPECT_FALSE(CircleMeetsRect(CRect(300, 300, 310, 310), {0, 0}, 100));
}

TEST(GeomUtil, LinesSegmentsAndCircles)
{
    EXPECT_EQ(LineIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), CPoint(5, 5));
    // A vertical line has no finite slope, so it is tried both as the first and as the second
    // line.
    EXPECT_EQ(LineIntersection({5, -10}, {5, 10}, {0, 3}, {10, 3}), CPoint(5, 3));
    EXPECT_EQ(LineIntersection({0, 3}, {10, 3}, {5, -10}, {5, 10}), CPoint(5, 3));
    EXPECT_EQ(LineIntersection({0, 0}, {0, 10}, {5, 0}, {5, 10}), kNoPoint);
    EXPECT_EQ(LineIntersection({0, 0}, {100, 100}, {0, 10}, {100, 110}), kNoPoint);
    EXPECT_EQ(kNoPoint, CPoint(-99, -99));

    CPoint x;
    EXPECT_TRUE(SegmentCrossing({0, 0}, {10, 10}, {0, 10}, {10, 0}, x));
    EXPECT_EQ(x, CPoint(5, 5));
    EXPECT_FALSE(SegmentCrossing({0, 0}, {10, 10}, {0, 10}, {5, 5}, x)); // at an end
    // The lines would meet at (50, 50), which is beyond the end of both segments.
    EXPECT_FALSE(SegmentCrossing({0, 0}, {10, 10}, {100, 0}, {90, 10}, x));

    CPoint a, b;
    // The crossings come in order along the segment, from its first end.
    EXPECT_EQ(SegmentCircleIntersections({-200, 0}, {200, 0}, {0, 0}, 100, a, b), 2);
    EXPECT_EQ(a, CPoint(-100, 0));
    EXPECT_EQ(b, CPoint(100, 0));
    // A line that just touches the circle reports one point, not the same point twice.
    EXPECT_EQ(SegmentCircleIntersections({-200, 100}, {200, 100}, {0, 0}, 100, a, b), 1);
    EXPECT_EQ(a, CPoint(0, 100));
    EXPECT_EQ(SegmentCircleIntersections({-200, 150}, {200, 150}, {0, 0}, 100, a, b), 0);
    // Only the crossing that lies on the segment.
    EXPECT_EQ(SegmentCircleIntersections({0, 0}, {200, 0}, {0, 0}, 100, a, b), 1);
    // The other crossing, (-100, 0), lies behind the segment's start; the one found must still be
    // put in the first output.
    EXPECT_EQ(a, CPoint(100, 0));

    CPoint near(103, 0);
    // A hit moves the caller's point onto the circle, and the tolerance includes its limit. A miss
    // must leave the point alone.
    EXPECT_TRUE(IsNearCircle(near, {0, 0}, 100, 3));
    EXPECT_EQ(near, CPoint(100, 0));
    CPoint far(104, 0);
    EXPECT_FALSE(IsNearCircle(far, {0, 0}, 100, 3));
    EXPECT_EQ(far, CPoint(104, 0));
}

TEST(GeomUtil, Rectangles)
{
    EXPECT_FALSE(RectsOverlap(CRect(), CRect(-5, -5, 5, 5)));
    EXPECT_TRUE(RectsOverlap(CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)));
    EXPECT_FALSE(RectsOverlap(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    CRect u;
    // The reversed rectangle is put in order first, and the null one is skipped; counting it would
    // pull the left and top to 0.
    UnionRects(u, CRect(), CRect(3, 4, 1, 2));
    EXPECT_EQ(u, CRect(1, 2, 3, 4));
    UnionRects(u, CRect(), CRect());
    EXPECT_TRUE(u.IsRectNull());
    UnionRects(u, CRect(0, 5, 10, 5), CRect(2, 0, 3, 1)); // a flat rectangle still counts
    EXPECT_EQ(u, CRect(0, 0, 10, 5));
    EXPECT_TRUE(RectInsideRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 10)));
    EXPECT_TRUE(RectTooSmall(CRect(0, 0, 7, 100)));
    EXPECT_FALSE(RectTooSmall(CRect(0, 0, 8, 8)));
    // One matching dimension is enough: the widths differ by 16 while the heights differ by 490.
    // The next pair differs by 17 both ways and fails.
    EXPECT_TRUE(RectsSimilarSize(CRect(0, 0, 100, 10), CRect(0, 0, 116, 500)));
    EXPECT_FALSE(RectsSimilarSize(CRect(0, 0, 100, 10), CRect(0, 0, 117, 27)));

    CRect c;
    SetRectFromCorners(c, 5, 6, 1, 2);
    EXPECT_EQ(c, CRect(1, 2, 5, 6));
    EXPECT_EQ(RectFromTwoPoints({5, 0}, {0, 5}), CRect(0, 0, 5, 5));
    // Only the size is replaced; the corner (1, 2) comes from the call that filled c above, so the
    // order of these steps matters.
    RectFromOriginSize(c, 10, 20);
    EXPECT_EQ(c, CRect(1, 2, 11, 22));
    // 5 / 2 truncates to 2 for the left and top, and the full size is added from there, so the odd
    // unit falls to the right and bottom.
    EXPECT_EQ(RectCenteredAt({0, 0}, 5, 5), CRect(-2, -2, 3, 3));

    // Grown by the margin on each side where too narrow.
    CRect m(0, 0, 1, 10);
    // A width of 1 is under 2 and gains 2 on each side, ending at 5. The minimum is thus a trigger
    // and a margin, not the resulting width.
    EnsureRectMinSize(m, 2);
    EXPECT_EQ(m, CRect(-2, 0, 3, 10));
    CRect flat(10, 5, 0, 5);
    EnsureRectMinSize(flat, 1);
    EXPECT_EQ(flat, CRect(0, 4, 10, 6));

    EXPECT_TRUE(PointsBoundingRect({}).IsRectNull());
    // A single point is widened by 1 on each side so that the result has an area; two or more
    // points give their exact extent, even if flat.
    EXPECT_EQ(PointsBoundingRect({{5, 5}}), CRect(4, 4, 6, 6));
    EXPECT_EQ(PointsBoundingRect({{0, 0}, {10, 3}}), CRect(0, 0, 10, 3));
    const CPoint pts[] = {{0, 0}, {10, 0}};
    EXPECT_EQ(PointArrayBoundingRect(pts, 2), CRect(0, 0, 10, 0));
    EXPECT_TRUE(PointArrayBoundingRect(pts, 0).IsRectNull());
    EXPECT_EQ(PointsMarkBounds(pts, 2), CRect(-1, -1, 11, 1));

    const auto corners = RectCorners(CRect(1, 2, 3, 4));
    EXPECT_EQ(corners[1], CPoint(3, 2));
    EXPECT_EQ(corners[3], CPoint(1, 4));
    // The missing corner is second + third - first: (10 + 2, 0 + 5) is (12, 5).
    const auto para = ParallelogramCorners({0, 0}, {10, 0}, {2, 5});
    EXPECT_EQ(para[0], CPoint(2, 5));
    EXPECT_EQ(para[1], CPoint(12, 5));
    EXPECT_EQ(para[3], CPoint(0, 0));
}

TEST(GeomUtil, TurningScalingAndSnapping)
{
    CRect q(0, 0, 10, 4);
    // The centre (5, 2) stays while 10 by 4 becomes 4 by 10: x runs from 5 - 2 to 5 + 2 and y from
    // 2 - 5 to 2 + 5.
    RotateRectQuarter(q);
    EXPECT_EQ(q, CRect(3, -3, 7, 7));
    CRect turned(0, 0, 10, 4);
    // The flag turns (x, y) into (y, -x), counter-clockwise on the screen and so against a
    // positive angle in RotatePoint. The corners must be sorted again afterwards.
    RotateRectRightAngle(turned, {0, 0}, true);
    EXPECT_EQ(turned, CRect(0, -10, 4, 0));
    CPoint p(10, 0);
    RotatePointRightAngle(p, {0, 0}, true);
    EXPECT_EQ(p, CPoint(0, -10));
    EXPECT_EQ(RotatePoint({10, 0}, 90, {0, 0}), CPoint(0, 10)); // clockwise on the screen
    EXPECT_EQ(RotatePoint({7, 3}, 0, {0, 0}), CPoint(7, 3));
    double x = 10, y = 0;
    RotatePointXY(x, y, 180, 0, 0);
    EXPECT_NEAR(x, -10, 1e-9);
    // Horizontally x is reflected, vertically y; the other is kept.
    const bool horizontally = true, vertically = false;
    // Reflection is twice the centre minus the coordinate: 20 - 3 is 17, and 20 - 4 is 16.
    EXPECT_EQ(MirrorPoint({3, 4}, horizontally, {10, 10}), CPoint(17, 4));
    EXPECT_EQ(MirrorPoint({3, 4}, vertically, {10, 10}), CPoint(3, 16));
    // Each axis has its own fraction: 3 * 1 / 2 is 1.5 and rounds to 2, 5 * 3 / 1 is 15.
    EXPECT_EQ(ScalePoint({3, 5}, 1, 2, 3, 1), CPoint(2, 15));
    CRect s(2, 3, 5, 7);
    ScaleRect(s, 2, 1, 1, 2);
    EXPECT_EQ(s, CRect(4, 2, 10, 4));

    CRect g(14, 16, 40, 41);
    SnapRectToGrid(g, 10);
    // The corner goes to the nearest multiples, 14 to 10 and 16 to 20. The bottom is not treated
    // that way: 41 becomes 50, not 40.
    EXPECT_EQ(g, CRect(10, 20, 40, 50));
    CRect n(-14, -16, 0, 0);
    SnapRectToGrid(n, 10);
    // The remainder keeps the dividend's sign, so below zero the corner
    // moves toward zero: -14 goes to 0, -16 to -10.
    EXPECT_EQ(n.left, 0);
    EXPECT_EQ(n.top, -10);
    // A grid of zero would be a divisor of zero; it and a negative grid leave the rectangle as it
    // is.
    for (int grid : {0, -10}) {
        CRect r(14, 16, 40, 41);
        SnapRectToGrid(r, grid);
        EXPECT_EQ(r, CRect(14, 16, 40, 41)) << grid;
    }

    EXPECT_EQ(RoundToMultiple(10, false, 37), 30);
    EXPECT_EQ(RoundToMultiple(10, true, 37), 40);
    // The flag rounds away from zero rather than upward: -37 goes to -40, not -30.
    EXPECT_EQ(RoundToMultiple(10, true, -37), -40);
    EXPECT_EQ(RoundToMultiple(10, true, 40), 40);
}

TEST(GeomUtil, KeepingRectanglesOnScreen)
{
    CRect r(-50, 10, 50, 60);
    // The rectangle is shifted, not cut: it keeps its width of 100 and ends 4 units inside the
    // edge. On the far side that margin puts the right edge at 796.
    KeepRectOnScreen(r, true, 800, 600);
    EXPECT_EQ(r, CRect(4, 10, 104, 60));
    CRect off(750, 10, 850, 60);
    KeepRectOnScreen(off, true, 800, 600);
    EXPECT_EQ(off, CRect(696, 10, 796, 60));
    CRect low(100, 580, 200, 640);
    // With false a rectangle that sticks out is centred on both axes, (800 - 100) / 2 and (600 -
    // 60) / 2, even though only its bottom was off the screen.
    KeepRectOnScreen(low, false, 800, 600);
    EXPECT_EQ(low, CRect(350, 270, 450, 330));
    CRect edge(100, 580, 200, 640);
    // The same start as above, but only the offending axis moves, so left stays 100 and the bottom
    // lands at 600 - 4.
    KeepRectOnScreenEdges(edge, 800, 600);
    EXPECT_EQ(edge, CRect(100, 536, 200, 596));
    CRect inside(10, 10, 20, 20);
    KeepRectOnScreen(inside, false, 800, 600);
    EXPECT_EQ(inside, CRect(10, 10, 20, 20));
}

TEST(GeomUtil, RectTextIsTopLeftBottomRight)
{
    const CRect r(1, 2, 3, 4);
    EXPECT_STREQ(FormatRectText(r).GetString(), "2,1,4,3");
    EXPECT_EQ(ParseRectText("2,1,4,3"), r);
    CString rest;
    // The rest begins after the comma that ends the fourth number.
    EXPECT_EQ(ParseRectText("2,1,4,3,more,text", &rest), r);
    EXPECT_STREQ(rest.GetString(), "more,text");
    // Empty and absent fields read as 0 but keep their place: 5 is the top, the left is blank, 7
    // is the bottom and the right is not there.
    EXPECT_EQ(ParseRectText("5,,7"), CRect(0, 5, 0, 7));
    EXPECT_TRUE(ParseRectText("").IsRectNull());
}

// A zero-length line has only its point: projecting on it once divided by
// zero and gave a point far off (or no number at all).
TEST(GeomUtil, ProjectionOnAZeroLengthSegmentGivesItsPoint)
{
    EXPECT_EQ(ProjectPointOnLine({50, 80}, {7, 9}, {7, 9}), CPoint(7, 9));
    // The foot is the point itself, 2 units away and inside the default tolerance of 6.
    EXPECT_TRUE(HitTestSegment({7, 9}, {7, 9}, {9, 9}, true, 0));
    EXPECT_FALSE(HitTestSegment({7, 9}, {7, 9}, {50, 80}, true, 0));
    CPoint a, b;
    EXPECT_EQ(SegmentCircleIntersections({0, 0}, {0, 0}, {0, 0}, 100, a, b), 0);
}

// Coordinate differences beyond 46,341 overflow a 32-bit product; the side
// tests then gave the opposite answer.
TEST(GeomUtil, SideTestsHoldOnLargeLayouts)
{
    const CPoint a(-60000000, 0), b(60000000, 1);
    const CPoint above(0, -50000), below(0, 50000);
    // The differences 120,000,000 and 50,000 multiply to 6,000,000,000,000, far beyond the
    // 2,147,483,647 a 32-bit integer holds.
    EXPECT_TRUE(IsPointLeftOfLine(above, a, b));
    EXPECT_FALSE(IsPointLeftOfLine(below, a, b));
    EXPECT_FALSE(PointsOnSameSide(above, below, a, b));
    const CPoint q1(-90000000, -90000000), q2(90000000, -90000000), q3(-90000000, 90000000),
        q4(90000000, 90000000);
    EXPECT_TRUE(PointInQuad({70000000, 80000000}, q1, q2, q3, q4));
    EXPECT_FALSE(PointInQuad({95000000, 0}, q1, q2, q3, q4));
    // A long diagonal through a small far-out square, and one passing beside it.
    const CRect r(49990000, 49990000, 50010000, 50010000);
    EXPECT_TRUE(SegmentHitsRect({-90000000, -90000000}, {90000000, 90000000}, r));
    // This line runs 1,000,000 below the diagonal, so near x = 50,000,000 its y is about
    // 51,000,000. Its bounding box still covers the square, which leaves the decision to the side
    // tests.
    EXPECT_FALSE(SegmentHitsRect({-90000000, -89000000}, {90000000, 91000000}, r));
}
