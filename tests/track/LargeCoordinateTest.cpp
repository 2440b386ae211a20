// Networks and shapes at the edge of the coordinate range that files may
// hold: every routine here once multiplied or subtracted coordinates in
// int, which overflows long before the range ends. Run under the
// undefined-behaviour sanitizer these must stay silent; the expectations
// check that the answers are still the geometry's.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "common/TestHome.h"
#include "foundation/ReadChecks.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/LayoutUnits.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "track/Turntable.h"

namespace {

// Opposite corners lie 2 * kFar apart on each axis, and the squares and cross products built from
// such differences are far larger still.
constexpr int kFar = kMaxFileCoord;

// Two points of one case, far apart or far out.
struct Span {
    // Shown through SCOPED_TRACE, so a failed expectation says which span it came from.
    const char* name;
    CPoint p;
    CPoint q;
};

// The first two spans have the largest differences, one along each diagonal. The last two are
// short, 1000 by 3000 and 4000 by 5, but sit at the edge, so there it is the sums of coordinates
// that grow large. No span is level or upright, so the box around each has both a width and a
// height.
const Span kSpans[] = {
    {"corner to corner", {-kFar, -kFar}, {kFar, kFar}},
    {"across the x axis", {-kFar, kFar}, {kFar, -kFar}},
    {"far out, short", {kFar - 1000, kFar - 3000}, {kFar, kFar}},
    {"far negative", {-kFar, -kFar + 5}, {-kFar + 4000, -kFar}},
};

// The reference answer for the whole file. Each first operand is converted before the subtraction,
// so the difference is formed in double and cannot overflow as it would in int.
double Dist(const CPoint& a, const CPoint& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

} // namespace

// Each span goes through the point, segment and rectangle helpers and is compared with Dist.
// Tolerances of 1 or 2 allow for results rounded to whole coordinates; results that involve no
// rounding are compared exactly.
TEST(LargeCoordinates, PointAndSegmentRoutinesKeepTheirAnswers)
{
    for (const Span& s : kSpans) {
        SCOPED_TRACE(s.name);
        const CPoint& p = s.p;
        const CPoint& q = s.q;
        const double d = Dist(p, q);
        EXPECT_NEAR(PointDistance(p, q), d, 1);
        EXPECT_NEAR(PointDistanceRounded(p, q), d, 1);
        const CPoint m = MidPoint(p, q);
        EXPECT_NEAR(Dist(p, m), d / 2, 2);
        EXPECT_NEAR(Dist(p, PointAlongLine(p, q, d / 2)), d / 2, 2);
        EXPECT_NEAR(Dist(p, PointAlongLineByRef(p, q, m)), Dist(p, m), 2);
        CPoint a, b;
        GetPerpendicularPoints(p, q, 100, a, b);
        EXPECT_NEAR(Dist(a, q), 100, 2);
        EXPECT_NEAR(Dist(b, q), 100, 2);
        // Only that the two points fall on opposite sides is checked, not which of them is on the
        // left.
        EXPECT_TRUE(IsPointLeftOfLine(a, p, q) != IsPointLeftOfLine(b, p, q));

        // The spans run in different directions, so the corners are sorted first; in "across the x
        // axis", for example, p.y is greater than q.y.
        const CRect box(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                        std::max(p.y, q.y));
        EXPECT_TRUE(SegmentHitsRect(p, q, box));
        EXPECT_TRUE(SegmentNearPoint(m, p, q, 10));
        EXPECT_NEAR(DistanceToSegment(m, p, q), 0, 2);
        bool within = false;
        CPoint foot;
        // Point a stands 100 off the line at q, so the nearest point is the very end of the
        // segment. The within flag is therefore tested only with the midpoint below, where the
        // answer is clear.
        EXPECT_NEAR(DistanceToSegment(a, p, q, &foot, &within), 100, 2);
        EXPECT_NEAR(Dist(foot, q), 0, 2); // the perpendicular stands at q
        DistanceToSegment(m, p, q, &foot, &within);
        EXPECT_TRUE(within);
        // The corners are stored going round the box, but PointInQuad is given them row by row,
        // which is why the last two change places in the call.
        const std::array<CPoint, 4> quad{
            {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}}};
        EXPECT_TRUE(PointInQuad(m, quad[0], quad[1], quad[3], quad[2]));
        EXPECT_TRUE(PointsNear(m, m, 1));
        EXPECT_GE(PointAngleDegrees(q, p), 0);
        EXPECT_LE(PointAngleDegrees(q, p), 360);

        // Turns and mirrors about the middle land back inside the span.
        CPoint turned = p;
        RotatePointRightAngle(turned, m, true);
        EXPECT_NEAR(Dist(turned, m), Dist(p, m), 2);
        EXPECT_NEAR(Dist(RotatePoint(p, 90, m), m), Dist(p, m), 2);
        // In "far out, short" m.x is kFar - 500 and p.x is kFar - 1000, so the mirrored x is
        // exactly kFar.
        EXPECT_EQ(MirrorPoint(p, true, m).x, 2 * m.x - p.x);
        CRect r = box;
        RotateRectRightAngle(r, m, false);
        // A quarter turn swaps the sides: a box 1000 wide and 3000 high becomes 3000 wide.
        EXPECT_NEAR(r.Width(), box.Height(), 2);
        CRect u;
        UnionRects(u, box, CRect(m.x, m.y, m.x + 1, m.y + 1));
        // The one-unit rectangle at m already lies within box, so the union must not grow.
        EXPECT_EQ(u, box);
        EXPECT_TRUE(RectsOverlap(box, CRect(m.x - 1, m.y - 1, m.x + 1, m.y + 1)));
        // A rectangle without any area still counts as inside.
        EXPECT_TRUE(RectInsideRect(CRect(m.x, m.y, m.x, m.y), box));
        // Multiplying and dividing by the same q.y must give q.x back, although the product in
        // between is about kFar squared. Two of the spans make the divisor negative.
        EXPECT_EQ(ScaleRounded(q.x, q.y, q.y == 0 ? 1 : q.y), q.x);
        EXPECT_EQ(PointsBoundingRect({p, q, m}), box);
    }
    // Two far lines crossing in the middle.
    const CPoint x =
        LineIntersection({-kFar, -kFar + 7}, {kFar, kFar - 3}, {-kFar, kFar}, {kFar, -kFar});
    // The first line passes about 2 above zero at x = 0 and the second runs through the origin, so
    // they cross near (-1, 1).
    EXPECT_LE(std::abs(x.x), 10);
    EXPECT_LE(std::abs(x.y), 10);
}

TEST(LargeCoordinates, CirclesOfTheLargestRadius)
{
    // With a centre at kFar / 2 this radius brings the circle right up to the edge of the range.
    const int r = kFar / 2;
    for (const CPoint c : {CPoint(0, 0), CPoint(kFar / 2, kFar / 2), CPoint(-kFar / 2, kFar / 2)}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The point starts 3 units off the circle, within the tolerance of 5, and IsNearCircle
        // moves it onto the circle, as the next check shows.
        CPoint on(c.x + r + 3, c.y);
        EXPECT_TRUE(IsNearCircle(on, c, r, 5));
        EXPECT_EQ(on, CPoint(c.x + r, c.y));
        // It lies 1.5 r across and r up from the centre, about 1.8 r away, so a tangent to the
        // circle exists.
        const CPoint outside(c.x + r + kFar / 4, c.y - r);
        const CPoint t = CircleTangent(c, r, outside, true).GetTangentPoint();
        EXPECT_NEAR(Dist(t, c), r, 2);
        EXPECT_TRUE(CircleMeetsRect(CRect(c.x + r - 10, c.y - 10, c.x + r + 10, c.y + 10), c, r));
        // The circle counts as a line, not a disc: a small rectangle around the centre touches
        // nothing.
        EXPECT_FALSE(CircleMeetsRect(CRect(c.x - 10, c.y - 10, c.x + 10, c.y + 10), c, r));

        CArc arc;
        // The length tells the quarter circle from the three quarters that join the same two
        // points the other way round.
        arc.SetFromPoints(c, r, {c.x + r, c.y}, {c.x, c.y + r}, 0);
        EXPECT_NEAR(arc.len, kPi / 2 * r, 2);
        const CRect bounds = arc.GetBounds();
        EXPECT_EQ(bounds, CRect(c.x, c.y, c.x + r, c.y + r));
        const CPoint mid = arc.GetPointAt(arc.len / 2.0, false);
        EXPECT_NEAR(Dist(mid, c), r, 2);
        EXPECT_TRUE(arc.HitTest(mid, 4));
        EXPECT_TRUE(arc.IntersectsRect(CRect(mid.x - 5, mid.y - 5, mid.x + 5, mid.y + 5)));
        // This rectangle overlaps a corner of the arc's bounds but not the arc, so comparing
        // bounds alone would give the wrong answer.
        EXPECT_FALSE(arc.IntersectsRect(CRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5)));
        EXPECT_NEAR(Dist(arc.GetTangentPointAtEnd(1, 100), arc.pn), 100, 2);
        const CSize tangent = arc.TangentVectorAt(0);
        EXPECT_EQ(static_cast<long long>(tangent.cx) * r, 0); // upright at the start
    }
}

// The network is built in one layout, written as text and read into another; all later checks run
// on that second copy. They look junctions and tracks up by the ids taken while building, which
// must therefore survive the file.
TEST(LargeCoordinates, NetworkAtTheEdgeReadsRoutesAndAnswersQueries)
{
    ScopedTestHome home;
    Layout layout;
    Tracks& t = layout.GetTracks();
    // The centre is placed so that c.x + r and c.y + r are both exactly kFar.
    const int r = kFar / 4;
    const CPoint c(kFar - r, kFar - r);
    // A long straight from the far negative corner into a junction with a
    // curve round a far centre, and a turntable and a shape out there too.
    const int a = AddJxn(t, -kFar, -kFar);
    const int b = AddJxn(t, c.x, c.y + r);
    const int e = AddJxn(t, c.x + r, c.y);
    const int f = AddJxn(t, c.x - 5000, kFar);
    AddTrack(t, a, b);
    AddTrack(t, b, f);
    // NewCurve answers a position in the track list; the id is taken from there because the
    // lookups after reading need it.
    const int curve = t.GetTrackList().GetAt(t.NewCurve(b, e, c, r, true, false))->id;
    t.NewCtr(c.x, c.y, r);
    t.NewTurntable(-kFar + 2000, kFar - 2000, 1500, 0);
    t.NewPolyObj({-kFar, kFar}, {kFar, -kFar});

    // Through the file and back, so the readers' repairs run at the edge too.
    const CString text = WriteLayoutText(layout, "/x/far.kzm");
    Layout back;
    ReadLayoutText(back, text, "/x/far.kzm");
    Tracks& u = back.GetTracks();
    ASSERT_EQ(u.GetTrackList().GetCount(), 3);
    EXPECT_EQ(u.FindJxn(b)->GetLinkCount(), 3);
    EXPECT_GT(u.FindJxn(b)->GetRouteCount(), 0);
    EXPECT_NEAR(u.FindTrack(curve)->GetLength(), kPi / 2 * r, 2);
    back.GroupFlaggedTracks();

    CPoint on = MidPoint({-kFar, -kFar}, {c.x, c.y + r});
    EXPECT_GT(u.FindTrackAt(on, 10), 0);
    CPoint at(c.x + r, c.y);
    EXPECT_EQ(u.FindJxnAt(at, 10), e);
    EXPECT_GT(u.FindCtrAt({c.x + r, c.y}, 10), 0);
    EXPECT_GE(u.FindSceneryAt({0, 0}, 10, nullptr, nullptr), 0);
    EXPECT_FALSE(u.GetObjectsNear({c.x, c.y + r}, ~0u, 50, false).empty());
    const std::set<RRObj*> all =
        u.CollectObjectsInRect(CRect(-2 * kFar, -2 * kFar, 2 * kFar, 2 * kFar));
    // Three tracks, the plain circle and the turntable make five; the shape is not in this set.
    EXPECT_EQ(all.size(), 5u); // the pieces and the circles
    const CRect bounds = GetObjectSetBounds(all, 10, false);
    EXPECT_LE(bounds.left, -kFar);
    EXPECT_GE(bounds.right, kFar);
    CRect extent;
    u.GetTrackList().GetExtent(extent);
    EXPECT_LE(extent.left, -kFar);
    // The extent may reach a little past the corner, but less than 1000.
    EXPECT_GT(extent.left, -kFar - 1000);

    // A car runs the whole long straight and round the curve.
    TrkPos pos;
    // Junction a ends just one track, the long straight.
    const int straight = u.FindJxn(a)->GetOnlyLinkTrack()->id;
    pos.TrkPosOnTrack(&u, straight, 10, false);
    EXPECT_NEAR(Dist(pos.GetPoint(), {-kFar, -kFar}), 10, 2);
    // The straight runs 1.75 kFar across and 2 kFar down, about 2.66 kFar in all.
    EXPECT_GT(pos.DistanceToEnd(), kFar);
    pos.Move(pos.DistanceToEnd() + 100, 0);
    // Going 100 past the end must lead through junction b; either of the other two tracks there
    // will do.
    EXPECT_NE(pos.GetTrackNumber(), straight);
    EXPECT_TRUE(pos.SetAtPercent(curve, b, 50));
    EXPECT_NEAR(Dist(pos.GetPoint(), c), r, 2);

    // The turntable turns at the edge as well.
    auto* table = dynamic_cast<Turntable*>(u.GetCtrList().GetAt(1));
    ASSERT_NE(table, nullptr);
    bool fouled = false;
    table->BeginRotation(0, true, nullptr, 10, fouled, true);
    // The limit of 400 steps keeps a turn that never finishes from hanging the test.
    for (int i = 0; i < 400 && table->RotateStep(5); ++i) {
    }
    EXPECT_NEAR(Dist(table->GetPoint(), {-kFar + 2000, kFar - 2000}), 0, 1);

    // Whole-network moves that stay inside the range, each undone (up to
    // rounding) by the next.
    u.RotateOrMirrorSet(all, true, true, 0);
    u.RotateOrMirrorSet(all, true, true, 0);
    EXPECT_NEAR(Dist(u.FindJxn(a)->GetPoint(), {-kFar, -kFar}), 0, 4);
    u.RotateAll(true, false, {0, 0});
    u.RotateAll(false, false, {0, 0});
    EXPECT_NEAR(Dist(u.FindJxn(a)->GetPoint(), {-kFar, -kFar}), 0, 4);
    // Halving comes first, so that doubling afterwards returns to the edge instead of leaving the
    // range.
    u.ScaleAll(1, 2, 1, 2);
    EXPECT_NEAR(Dist(u.FindJxn(a)->GetPoint(), {-kFar / 2, -kFar / 2}), 0, 4);
    u.ScaleAll(2, 1, 2, 1);
    EXPECT_NEAR(Dist(u.FindJxn(a)->GetPoint(), {-kFar, -kFar}), 0, 4);
    // The rectangle given here is the one the next call maps from, so the corner junction lands on
    // the target's corner.
    u.BeginRescale(CRect(-kFar, -kFar, kFar, kFar));
    u.RescaleToRect(CRect(-kFar / 2, -kFar / 2, kFar / 2, kFar / 2));
    EXPECT_NEAR(Dist(u.FindJxn(a)->GetPoint(), {-kFar / 2, -kFar / 2}), 0, 4);
}

TEST(LargeCoordinates, TheDefaultGridOfTheLargestLayoutKeepsItsOrigin)
{
    ScopedTestHome home;
    Layout layout;
    layout.SetWidth(kMaxFileSize);
    layout.SetHeight(kMaxFileSize);
    const CSize spacing = DefaultGridSpacing(layout.GetScale());
    // Half the default spacing: the default doubles the origin.
    layout.SetGridSpacing(CSize(spacing.cx / 2, spacing.cy / 2));
    // The signs differ so that both directions are covered; doubling gives kFar / 2 and -kFar / 2.
    layout.SetGridOrigin(CPoint(kFar / 4, -kFar / 4));
    layout.ApplyDefaultGrid(false);
    EXPECT_EQ(layout.GetGridSpacing(), spacing);
    EXPECT_NEAR(layout.GetGridOrigin().x, kFar / 2, 2);
    EXPECT_NEAR(layout.GetGridOrigin().y, -kFar / 2, 2);
}
