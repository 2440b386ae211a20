// Circles, arcs and tangents: angles, sweep and length, points along the
// arc, the inside test with its open ends, bounds and the XML attributes.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/QXElement.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"

namespace {

// A quarter circle of radius 100 about the origin, from +x down to +y.
CArc Quarter(int direction)
{
    return CArc::CArcFromPoints({0, 0}, 100, {100, 0}, {0, 100}, direction);
}

} // namespace

TEST(Arc, AnglesSweepAndLength)
{
    struct Case {
        int direction;
        double sweep;
        int length;
    };
    for (const Case c : {Case{0, kPi / 2, 157}, Case{1, 3 * kPi / 2, 471}}) {
        SCOPED_TRACE(c.direction);
        const CArc a = Quarter(c.direction);
        EXPECT_EQ(a.angs, 0);
        EXPECT_EQ(a.angn, 90);
        EXPECT_DOUBLE_EQ(a.rads, 0);
        EXPECT_DOUBLE_EQ(a.radn, kPi / 2);
        EXPECT_NEAR(a.alen, c.sweep, 1e-12);
        EXPECT_EQ(a.len, c.length);
    }
    // Equal ends: a full turn one way, nothing the other.
    const CArc full = CArc::CArcFromPoints({0, 0}, 10, {10, 0}, {10, 0}, 0);
    EXPECT_NEAR(full.alen, kTwoPi, 1e-12);
    EXPECT_EQ(full.len, 63);
    EXPECT_EQ(CArc::CArcFromPoints({0, 0}, 10, {10, 0}, {10, 0}, 1).len, 0);

    const CArc deflt;
    EXPECT_NEAR(deflt.alen, kTwoPi, 1e-12);
    EXPECT_EQ(deflt.len, 0);

    // Degrees stored as given, radians and points derived from them.
    const CArc byAngles = CArc::CArcFromAngles({10, 10}, 50, 90, 180, 0);
    EXPECT_EQ(byAngles.ps, CPoint(10, 60));
    EXPECT_EQ(byAngles.pn, CPoint(-40, 10));
    EXPECT_EQ(byAngles.len, 79);
    // Just below a full turn rounds to 360 degrees.
    EXPECT_EQ(CArc::CArcFromPoints({0, 0}, 1000, {1000, -1}, {0, 1000}, 0).angs, 360);

    CArc moved = Quarter(0);
    moved.SetEndPoint({-100, 0}, 1);
    EXPECT_EQ(moved.angn, 180);
    EXPECT_EQ(moved.len, 314);
    moved.SetStartPoint({0, -100});
    EXPECT_EQ(moved.angs, 270);
    EXPECT_EQ(moved.len, 471);
    moved.SetEndPoint({5, 5}, 2); // no such end: only the length is recomputed
    EXPECT_EQ(moved.pn, CPoint(-100, 0));
}

TEST(Arc, PointsAlongTheArc)
{
    const CArc a = Quarter(0);
    EXPECT_EQ(a.GetMidPoint(), CPoint(70, 71)); // at arc length 79, near 45 degrees
    EXPECT_EQ(a.GetPointAt(0, false), CPoint(100, 0));
    EXPECT_EQ(a.GetPointAt(0, true), a.PointAtArcLength(157));
    EXPECT_EQ(a.GetPointAt(157, true), CPoint(100, 0));
    // From the end angle the step keeps the arc's direction, so it runs on past the end.
    EXPECT_EQ(a.PointAtArcLength(kPi / 2 * 100, true), CPoint(-100, 0));
    const CArc back = Quarter(1);
    EXPECT_EQ(back.PointAtArcLength(kPi / 2 * 100), CPoint(0, -100));

    // Travel direction, as long as the radius: down at the start of the
    // clockwise arc, up for the counter-clockwise one.
    EXPECT_EQ(a.TangentVectorAt(0), CSize(0, 100));
    EXPECT_EQ(back.TangentVectorAt(0), CSize(0, -100));
    // The tangent point lies on the side where the arc continues.
    EXPECT_EQ(a.GetTangentPointAtEnd(0, 30), CPoint(100, 30));
    EXPECT_EQ(a.GetTangentPointAtEnd(1, 30), CPoint(30, 100));

    EXPECT_EQ(a.ArcLengthTo({0, 100}, false), 157);
    EXPECT_EQ(a.ArcLengthTo({100, 0}, true), 471);
    EXPECT_EQ(back.ArcLengthTo({0, -100}, false), 157);

    CPoint first, second;
    a.GetDrawPoints(first, second);
    EXPECT_EQ(first, a.pn);
    back.GetDrawPoints(first, second);
    EXPECT_EQ(first, back.ps);
}

TEST(Arc, ContainsPointHasOpenEnds)
{
    const CArc a = Quarter(0);
    CPoint start(100, 0);
    EXPECT_FALSE(a.ContainsPoint(start, 2));
    CPoint end(0, 100);
    EXPECT_FALSE(a.ContainsPoint(end, 2));
    CPoint mid(72, 72); // 101.8 from the centre
    EXPECT_TRUE(a.ContainsPoint(mid, 2));
    EXPECT_EQ(mid, CPoint(71, 71)); // moved onto the circle
    CPoint off(72, 72);
    EXPECT_FALSE(a.ContainsPoint(off, 1));
    CPoint outside(-71, -71);
    EXPECT_FALSE(a.ContainsPoint(outside, 2));
    // More than half a turn: the other three quarters.
    CPoint across(-71, -71);
    EXPECT_TRUE(Quarter(1).ContainsPoint(across, 2));
    CPoint inside(71, 71);
    EXPECT_FALSE(Quarter(1).ContainsPoint(inside, 2));

    // The piece hit test keeps the ends and the caller's point.
    EXPECT_TRUE(a.HitTest({100, 0}, 2));
    const CPoint keep(72, 72);
    EXPECT_TRUE(a.HitTest(keep, 2));
    EXPECT_FALSE(a.HitTest({-71, -71}, 2));
}

TEST(Arc, BoundsAndRectangles)
{
    EXPECT_EQ(Quarter(0).GetBounds(), CRect(0, 0, 100, 100));
    EXPECT_EQ(Quarter(1).GetBounds(), CRect(-100, -100, 100, 100));
    // 350 -> 10 degrees clockwise passes the right extreme.
    const CArc thin = CArc::CArcFromAngles({0, 0}, 100, 350, 10, 0);
    EXPECT_EQ(thin.GetBounds(), CRect(98, -17, 100, 17));
    EXPECT_EQ(Circle({5, 5}, 10).GetCircleBounds(), CRect(-5, -5, 15, 15));
    EXPECT_EQ(Circle({0, 0}, 10).Circumference(), 63);

    const CArc a = Quarter(0);
    EXPECT_TRUE(a.IntersectsRect(CRect(-200, -200, 200, 200)));
    EXPECT_TRUE(a.IntersectsRect(CRect(65, 65, 75, 75)));      // a side crosses the arc
    EXPECT_FALSE(a.IntersectsRect(CRect(-75, -75, -65, -65))); // the unused part of the circle
    EXPECT_FALSE(a.IntersectsRect(CRect(10, 10, 20, 20)));     // inside the circle
    CPoint x(0, 0);
    EXPECT_TRUE(a.FindSegmentCrossing({0, 0}, {200, 200}, x));
    EXPECT_EQ(x, CPoint(71, 71));
    CPoint untouched(1, 2);
    EXPECT_FALSE(a.FindSegmentCrossing({0, 0}, {-200, -200}, untouched));
    EXPECT_EQ(untouched, CPoint(1, 2));
}

TEST(Arc, CirclesAndTangents)
{
    EXPECT_TRUE(CloserToRadius({101, 0}, {90, 0}, {0, 0}, 100));
    EXPECT_FALSE(CloserToRadius({90, 0}, {101, 0}, {0, 0}, 100));
    const Circle c({0, 0}, 100);
    EXPECT_TRUE(PointsSameSideOfCircle(c, {10, 0}, {0, 99}));
    EXPECT_FALSE(PointsSameSideOfCircle(c, {10, 0}, {100, 0}));

    // From (200, 0) the tangents touch at 60 degrees either side.
    CircleTangent t({0, 0}, 100, {200, 0}, true);
    EXPECT_EQ(t.GetTangentPoint(), CPoint(50, 87));
    t.SetDirection(false);
    EXPECT_EQ(t.GetTangentPoint(), CPoint(50, -87));
    // Inside: the circle point toward the target; at the centre, the centre.
    t.SetFromPoint({0, 30});
    EXPECT_EQ(t.GetTangentPoint(), CPoint(0, 100));
    t.SetFromPoint({0, 0});
    EXPECT_EQ(t.GetTangentPoint(), CPoint(0, 0));
    EXPECT_EQ(CircleTangent({4, 4}, 0, {100, 0}, true).GetTangentPoint(), CPoint(4, 4));
}

TEST(Arc, MovingAndTurning)
{
    CArc a = Quarter(0);
    a.MoveBy(5, 5);
    EXPECT_EQ(a.ctr, CPoint(5, 5));
    EXPECT_EQ(a.ps, CPoint(105, 5));
    EXPECT_EQ(a.pn, CPoint(5, 105));
    EXPECT_EQ(a.angs, 0);
    EXPECT_EQ(a.angn, 90);
    EXPECT_EQ(a.len, 157);

    CArc r = Quarter(0);
    r.RotateRightAngle({0, 0}, true);
    EXPECT_EQ(r.ps, CPoint(0, -100));
    EXPECT_EQ(r.pn, CPoint(100, 0));
    EXPECT_EQ(r.angs, 0); // the angles are left as they were
}

// An arc of radius 0 once divided by it and handed out a point made of
// no numbers at all.
TEST(Arc, RadiusZeroGivesItsEndPoints)
{
    const CArc a = CArc::CArcFromPoints({10, 10}, 0, {10, 10}, {10, 10}, 0);
    EXPECT_EQ(a.len, 0);
    EXPECT_EQ(a.PointAtArcLength(50), CPoint(10, 10));
    EXPECT_EQ(a.GetPointAt(20, true), CPoint(10, 10));
    EXPECT_EQ(a.GetMidPoint(), CPoint(10, 10));
    EXPECT_EQ(a.TangentVectorAt(5), CSize(0, 0));
    EXPECT_EQ(a.GetTangentPointAtEnd(1, 30), CPoint(10, 10));
}

TEST(Arc, XmlRoundTripKeepsEveryField)
{
    const CArc a = Quarter(1);
    QXElement e("curve", "");
    CArc(a).ExchangeXml(e, false);
    CArc back;
    back.ExchangeXml(e, true);
    EXPECT_EQ(back.ctr, a.ctr);
    EXPECT_DOUBLE_EQ(back.radius, a.radius);
    EXPECT_EQ(back.ps, a.ps);
    EXPECT_EQ(back.pn, a.pn);
    EXPECT_EQ(back.angs, a.angs);
    EXPECT_EQ(back.angn, a.angn);
    EXPECT_NEAR(back.rads, a.rads, 1e-6);
    EXPECT_NEAR(back.radn, a.radn, 1e-6);
    EXPECT_NEAR(back.alen, a.alen, 1e-6);
    EXPECT_EQ(back.len, a.len);
    EXPECT_EQ(back.sense, 1);

    // Missing attributes read as 0.
    QXElement bare("curve", "");
    CArc empty = a;
    empty.ExchangeXml(bare, true);
    EXPECT_EQ(empty.ctr, CPoint(0, 0));
    EXPECT_EQ(empty.ps, CPoint(0, 0));
    EXPECT_EQ(empty.len, 0);
    EXPECT_DOUBLE_EQ(empty.alen, 0);
}
