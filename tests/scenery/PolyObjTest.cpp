// Polyline scenery objects: attaching, joining and closing segments, arc
// and band outlines, vertices and their codes, smoothing, the geometry
// operations and the hit test.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/QXElement.h"
#include "scenery/Arc.h"
#include "scenery/GeomUtil.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObjStyle.h"

namespace {

using Points = std::vector<CPoint>;

// An open polyline through the points.
std::unique_ptr<PolyObj> Open(const Points& pts)
{
    // Leaves the chain open, so n points give n - 1 segments. The bounds are worked out in a
    // separate step once the points are in.
    auto p = std::make_unique<PolyObj>(nullptr);
    p->SetFromPoints(pts);
    p->RecalcBounds();
    return p;
}

std::unique_ptr<PolyObj> Closed(const Points& pts)
{
    auto p = std::make_unique<PolyObj>(nullptr);
    // The flag is set before the points are handed over; four points then give four segments, the
    // last running back to the first.
    p->SetClosed(true);
    p->SetFromPoints(pts);
    p->RecalcBounds();
    return p;
}

// Every segment starts where the one before it ends.
void ExpectChained(const PolyObj& p)
{
    // Counting starts at 1, so an empty or single-segment chain passes this loop. The check for
    // closed chains needs its own test for emptiness, as front and back require an element.
    const auto& s = p.GetSegments();
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_EQ(s[i].p1, s[i - 1].p2) << "segment " << i;
    if (p.IsClosed() && !s.empty()) {
        EXPECT_EQ(s.back().p2, s.front().p1);
    }
}

} // namespace

TEST(PolyObj, AttachSegmentAtEitherEnd)
{
    struct Case {
        CPoint p, q;
        int tolerance;
        bool attached, atFront, closed;
        Points vertices;
    };
    // Either end of the new segment may meet either end of the line, whose ends are (0, 0) and
    // (100, 0). In the third case q is the meeting point, so the segment is turned round and p
    // becomes the new last vertex.
    const Case cases[] = {
        {{100, 0}, {100, 50}, 0, true, false, false, {{0, 0}, {100, 0}, {100, 50}}},
        {{0, 50}, {0, 0}, 0, true, true, false, {{0, 50}, {0, 0}, {100, 0}}},
        {{100, 60}, {100, 0}, 0, true, false, false, {{0, 0}, {100, 0}, {100, 60}}},
        {{0, 0}, {-40, 10}, 0, true, true, false, {{-40, 10}, {0, 0}, {100, 0}}},
        // Within the tolerance the segment continues from the end itself.
        {{103, -4}, {150, 0}, 5, true, false, false, {{0, 0}, {100, 0}, {150, 0}}},
        {{103, -4}, {150, 0}, 0, false, false, false, {{0, 0}, {100, 0}}},
        // Meeting both ends closes the chain.
        {{100, 0}, {0, 0}, 0, true, false, true, {{0, 0}, {100, 0}}},
        {{300, 300}, {400, 400}, 0, false, false, false, {{0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " tol " << c.tolerance);
        // Attaching changes the line, so every case begins with a fresh one.
        auto poly = Open({{0, 0}, {100, 0}});
        bool atFront = false;
        EXPECT_EQ(poly->AttachSegment(c.p, c.q, c.tolerance, atFront), c.attached);
        EXPECT_EQ(atFront, c.atFront);
        EXPECT_EQ(poly->IsClosed(), c.closed);
        EXPECT_EQ(poly->GetVertexPoints(), c.vertices);
        // AttachSegment has to keep the rectangle up to date itself; the test does not call
        // RecalcBounds after it.
        EXPECT_EQ(poly->rect, PointsBoundingRect(c.vertices));
        ExpectChained(*poly);
    }
    EXPECT_EQ(Open({{0, 0}, {100, 0}})->GetSegmentCount(), 1);

    // Nothing attaches to an empty or a closed polyline.
    bool atFront = false;
    // The empty line has no end to meet. The square is offered a segment that starts exactly on
    // one of its corners, so the refusal is due to its being closed, not to distance.
    PolyObj empty(nullptr);
    EXPECT_FALSE(empty.AttachSegment({0, 0}, {1, 1}, 0, atFront));
    auto square = Closed({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    EXPECT_FALSE(square->AttachSegment({0, 0}, {-50, -50}, 0, atFront));
    EXPECT_EQ(square->GetSegmentCount(), 4);
}

TEST(PolyObj, ClosingAFreshlyDrawnLineGivesItTheDefaultStyle)
{
    const ScnObjStyle deflt = ScnObjStyle::ScnObjStyleFromDefault(false);
    bool atFront = false;
    auto drawn = Open({{0, 0}, {100, 0}, {100, 100}});
    // This style marks a line as freshly drawn. Closing the chain replaces it with the default
    // style, but only while it is unchanged.
    drawn->GetStyle().SetNewPolylineStyle();
    ASSERT_TRUE(drawn->AttachSegment({100, 100}, {0, 0}, 0, atFront));
    EXPECT_TRUE(drawn->IsClosed());
    EXPECT_TRUE(drawn->GetStyle() == deflt);

    // A style of its own is kept, and so is any style while the chain is open.
    auto styled = Open({{0, 0}, {100, 0}, {100, 100}});
    styled->GetStyle().SetNewPolylineStyle();
    // One changed field is enough for the style to count as the user's own.
    styled->GetStyle().lineWidth = 3;
    // A copy, not a reference, so that the comparison after attaching is with the style as it was
    // before.
    const ScnObjStyle own = styled->GetStyle();
    ASSERT_TRUE(styled->AttachSegment({100, 100}, {0, 0}, 0, atFront));
    EXPECT_TRUE(styled->GetStyle() == own);
    auto open = Open({{0, 0}, {100, 0}});
    open->GetStyle().SetNewPolylineStyle();
    ASSERT_TRUE(open->AttachSegment({100, 0}, {100, 100}, 0, atFront));
    EXPECT_TRUE(open->GetStyle().IsNewPolylineStyle());
}

TEST(PolyObj, JoinTakesTheOtherChainInEitherDirection)
{
    // The other chain goes on from this one's last vertex.
    auto a = Open({{0, 0}, {100, 0}});
    // The shared point (100, 0) appears once in the result: 2 and 3 vertices join into 4.
    auto b = Open({{100, 0}, {100, 100}, {200, 100}});
    EXPECT_TRUE(a->JoinSegments(*b, 0));
    EXPECT_EQ(a->GetVertexPoints(), (Points{{0, 0}, {100, 0}, {100, 100}, {200, 100}}));

    // Only its last segment meets: the chain is taken backwards.
    auto c = Open({{0, 0}, {100, 0}});
    // The last vertex (102, 2) is about 2.8 from (100, 0), within the tolerance of 3. The joined
    // chain keeps this line's own (100, 0) and drops the near one.
    auto d = Open({{200, 100}, {100, 100}, {102, 2}});
    EXPECT_TRUE(c->JoinSegments(*d, 3));
    EXPECT_EQ(c->GetVertexPoints(), (Points{{0, 0}, {100, 0}, {100, 100}, {200, 100}}));
    ExpectChained(*c);

    auto e = Open({{0, 0}, {100, 0}});
    // Neither a chain out of reach nor an empty one is taken, and a refusal leaves the segments as
    // they were.
    EXPECT_FALSE(e->JoinSegments(*Open({{500, 500}, {600, 600}}), 3));
    EXPECT_FALSE(e->JoinSegments(PolyObj(nullptr), 3));
    EXPECT_EQ(e->GetSegmentCount(), 1);
}

TEST(PolyObj, CloseAddsTheClosingSegmentOnlyWhenTheEndsAreApart)
{
    struct Case {
        CPoint last;
        int segments;
    };
    // Three points give two segments before closing. With the last at (4, 4) the ends count as
    // meeting and none is added; (10, 0) and even (0, -7) are far enough apart to need a third.
    for (const Case c : {Case{{4, 4}, 2}, Case{{10, 0}, 3}, Case{{0, -7}, 3}}) {
        SCOPED_TRACE(testing::Message() << c.last.x << "," << c.last.y);
        auto p = Open({{0, 0}, {100, 50}, c.last});
        p->Close();
        EXPECT_TRUE(p->IsClosed());
        EXPECT_EQ(p->GetSegmentCount(), c.segments);
    }
    // One segment is no chain to close.
    auto single = Open({{0, 0}, {100, 50}});
    single->Close();
    EXPECT_FALSE(single->IsClosed());
    EXPECT_EQ(single->GetSegmentCount(), 1);
}

TEST(PolyObj, ConstructionAndVertices)
{
    const Points square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(Closed(square)->GetVertexPoints(), square);
    EXPECT_EQ(Closed(square)->GetSegmentCount(), 4);
    Points open = square;
    // An open line keeps a repeated first point as a vertex of its own, giving 5, whereas the
    // closed square lists its first corner once.
    open.push_back({0, 0});
    EXPECT_EQ(Open(open)->GetVertexPoints().size(), 5u);

    // A rectangle becomes a closed, filled outline.
    PolyObj fromRect(nullptr, CRect(10, 20, 110, 70));
    EXPECT_TRUE(fromRect.IsClosed());
    // The corners run from top left to top right, bottom right and bottom left.
    EXPECT_EQ(fromRect.GetVertexPoints(), (Points{{10, 20}, {110, 20}, {110, 70}, {10, 70}}));
    EXPECT_EQ(fromRect.rect, CRect(10, 20, 110, 70));
    EXPECT_EQ(fromRect.GetStyle().fill.kind, PAINT_SOLID);
    EXPECT_EQ(fromRect.GetStyle().lineWidth, 2);
    ExpectChained(fromRect);

    // Both points share x = 5, so the rectangle is widened by one on each side, to 4 and 6.
    PolyObj seg(nullptr, CPoint(5, 5), CPoint(5, 40));
    EXPECT_EQ(seg.GetKind(), SCN_POLYGON);
    EXPECT_EQ(seg.GetStyle().lineWidth, 2);
    EXPECT_EQ(seg.rect, CRect(4, 5, 6, 40)); // at least 2 wide
    EXPECT_EQ(seg.GetTypeName(), "poly");

    // Pairs make separate segments; an odd point is dropped.
    PolyObj pairs(nullptr);
    pairs.AddSegmentPairs({{0, 0}, {10, 0}, {20, 20}, {30, 20}, {99, 99}});
    // Stops the test here on a wrong count, as the next line reads the second segment.
    ASSERT_EQ(pairs.GetSegmentCount(), 2);
    EXPECT_EQ(pairs.GetSegments()[1].p1, CPoint(20, 20));
}

TEST(PolyObj, EndPointsAndEndVertexCodes)
{
    auto p = Open({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CPoint first, last;
    ASSERT_TRUE(p->GetEndPoints(first, last));
    EXPECT_EQ(first, CPoint(0, 0));
    EXPECT_EQ(last, CPoint(0, 10));
    // A closed chain has no ends, and neither has an empty one; both are told by the return value.
    EXPECT_FALSE(Closed({{0, 0}, {10, 0}, {10, 10}})->GetEndPoints(first, last));
    EXPECT_FALSE(PolyObj(nullptr).GetEndPoints(first, last));

    struct Case {
        int code;
        bool end;
    };
    // Vertex n has the code -2 - n, so with four vertices -2 is the first and -5 the last. The
    // code one past the last, -6, is accepted too, while 15, the code for a hit on an edge or the
    // inside, is not a vertex.
    for (const Case c : {Case{-2, true}, Case{-3, false}, Case{-4, false}, Case{-5, true},
                         Case{-6, true}, Case{15, false}, Case{0, false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(p->IsEndVertexCode(c.code), c.end);
    }
}

TEST(PolyObj, MoveVertexMovesBothSegmentEnds)
{
    auto p = Open({{0, 0}, {10, 0}, {10, 10}});
    // Vertex 1 is stored twice, as the end of the first segment and the start of the second. Both
    // copies have to move or the chain breaks.
    p->MoveVertex(1, {20, 5});
    EXPECT_EQ(p->GetVertexPoints(), (Points{{0, 0}, {20, 5}, {10, 10}}));
    ExpectChained(*p);
    // Three vertices lie on two segments, so vertex 2 starts no segment and exists only as the end
    // of the last one.
    p->MoveVertex(2, {30, 30}); // the last vertex of an open chain
    p->MoveVertex(0, {-5, 0});
    EXPECT_EQ(p->GetVertexPoints(), (Points{{-5, 0}, {20, 5}, {30, 30}}));
    // Numbers outside 0 to 2 are ignored, including 3, the first one past the end.
    for (const int n : {-1, 3, 50})
        p->MoveVertex(n, {999, 999});
    EXPECT_EQ(p->GetVertexPoints(), (Points{{-5, 0}, {20, 5}, {30, 30}}));
}

TEST(PolyObj, SmoothMarksStayWithTheirVerticesWhenASegmentGoesFirst)
{
    auto p = Open({{0, 0}, {100, 0}, {200, 0}});
    // Smooth marks are kept as vertex numbers, not with the points. A segment put in front raises
    // every number by one, so mark 1 must become 2; one added at the back leaves the marks alone.
    p->SetVertexSmooth(1, true);
    bool atFront = false;
    ASSERT_TRUE(p->AttachSegment({0, 0}, {-100, 0}, 0, atFront));
    EXPECT_TRUE(atFront);
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{2})); // still the vertex at (100, 0)
    ASSERT_TRUE(p->AttachSegment({200, 0}, {300, 0}, 0, atFront));
    EXPECT_EQ(p->GetSmooth(), (std::set<int>{2}));
}

TEST(PolyObj, Smoothing)
{
    auto open = Open({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    open->SetAllVerticesSmooth(true);
    // The two ends of an open line are left out, as a curve needs a neighbour on both sides. In
    // the closed square all four vertices have that.
    EXPECT_EQ(open->GetSmooth(), (std::set<int>{1, 2}));
    auto square = Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square->SetAllVerticesSmooth(true);
    EXPECT_EQ(square->GetSmooth(), (std::set<int>{0, 1, 2, 3}));
    square->SetVertexSmooth(2, false);
    // The square has no vertex 7, yet the mark is kept: the number is not checked against the
    // vertex count. Clearing all marks below removes it too.
    square->SetVertexSmooth(7, true);
    EXPECT_EQ(square->GetSmooth(), (std::set<int>{0, 1, 3, 7}));
    square->SetAllVerticesSmooth(false);
    EXPECT_TRUE(square->GetSmooth().empty());
}

TEST(PolyObj, FillSpec)
{
    struct Case {
        const char* spec;
        int kind;
        COLORREF color;
        const char* bitmap;
        bool tiled;
    };
    // The prefix C$, in either case, is followed by a decimal colour: 255 is full red and 65280,
    // or 0xFF00, full green in a COLORREF. Other text is taken as the path of a bitmap, which is
    // tiled.
    for (const Case c : {Case{"C$255", PAINT_SOLID, 255, "", false},
                         Case{"c$65280", PAINT_SOLID, 65280, "", false},
                         Case{"Grass\\meadow.png", PAINT_BITMAP, 0, "Grass\\meadow.png", true}}) {
        SCOPED_TRACE(c.spec);
        // Built from two points, the object starts with a line width of 2, so the 0 checked below
        // comes from SetFillSpec.
        PolyObj p(nullptr, CPoint(0, 0), CPoint(50, 50));
        p.SetFillSpec(c.spec);
        EXPECT_EQ(p.GetStyle().fill.kind, c.kind);
        if (c.kind == PAINT_SOLID) {
            EXPECT_EQ(p.GetStyle().fill.color, c.color);
        }
        EXPECT_EQ(p.GetFillBitmap(), c.bitmap);
        EXPECT_EQ(p.GetStyle().fill.tiled, c.tiled);
        EXPECT_EQ(p.GetStyle().lineWidth, 0);
    }
}

TEST(PolyObj, ArcOutlines)
{
    // Too short for a chord of 16: nothing.
    PolyObj tiny(nullptr);
    // Eight degrees at a radius of 100 are only about 14 long.
    tiny.AppendArc(CArc::CArcFromAngles({0, 0}, 100, 0, 8, 0));
    EXPECT_EQ(tiny.GetSegmentCount(), 0);

    // A quarter circle drawn clockwise is taken from its end back to its start.
    for (const int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        const CArc arc = CArc::CArcFromPoints({0, 0}, 500, {500, 0}, {0, 500}, direction);
        PolyObj p(nullptr);
        p.AppendArc(arc);
        const Points v = p.GetVertexPoints();
        // Ensures that front and back below have something to refer to.
        ASSERT_GE(v.size(), 3u);
        EXPECT_EQ(v.front(), direction == 1 ? arc.ps : arc.pn);
        const CPoint otherEnd = direction == 1 ? arc.pn : arc.ps;
        // The outline may stop short of the arc's far end, by no more than one chord of 16.
        EXPECT_LE(PointDistance(v.back(), otherEnd), 16);
        for (size_t i = 0; i < v.size(); ++i) {
            // Vertices have whole-number coordinates, and rounding both moves a point by up to
            // about 0.7, hence the slack of 1.5.
            EXPECT_NEAR(std::hypot(v[i].x, v[i].y), 500, 1.5);
            if (i) {
                EXPECT_GT(PointDistanceRounded(v[i], v[i - 1]), 15);
            }
        }
        EXPECT_FALSE(p.IsClosed());
        EXPECT_EQ(p.GetStyle().lineWidth, 2);
        ExpectChained(p);
    }

    // A band: closed, filled, its vertices on the two circles.
    const CArc arc = CArc::CArcFromPoints({0, 0}, 500, {500, 0}, {0, 500}, 0);
    PolyObj band(nullptr);
    // The width of 60 is split evenly about the arc, which gives radii of 500 + 30 and 500 - 30.
    band.AppendArcBand(arc, 60, "C$128");
    EXPECT_TRUE(band.IsClosed());
    EXPECT_EQ(band.GetStyle().fill.kind, PAINT_SOLID);
    EXPECT_EQ(band.GetStyle().lineWidth, 0);
    ExpectChained(band);
    // Each vertex is counted on the circle it lies on. The total must equal the number of
    // vertices, so a stray point on neither circle fails the test.
    int outer = 0, inner = 0;
    for (const CPoint& v : band.GetVertexPoints()) {
        const double r = std::hypot(v.x, v.y);
        outer += std::abs(r - 530) < 1.5;
        inner += std::abs(r - 470) < 1.5;
    }
    EXPECT_GE(outer, 3);
    EXPECT_GE(inner, 3);
    EXPECT_EQ(outer + inner, static_cast<int>(band.GetVertexPoints().size()));
}

TEST(PolyObj, StraightBandReachesBeyondTheEnds)
{
    PolyObj band(nullptr);
    // Half the width of 40 lies on each side, giving x from -20 to 20, and the band runs 25 past
    // each end, giving y from -25 to 225. Its fill text has no C$ prefix, so it becomes a tiled
    // bitmap.
    band.AppendStraightBand({0, 0}, {0, 200}, 40, "Ballast.png");
    EXPECT_TRUE(band.IsClosed());
    EXPECT_EQ(band.GetSegmentCount(), 4);
    EXPECT_EQ(band.rect, CRect(-20, -25, 20, 225));
    EXPECT_EQ(band.GetStyle().fill.kind, PAINT_BITMAP);
    EXPECT_TRUE(band.GetStyle().fill.tiled);
    ExpectChained(band);
}

TEST(PolyObj, MoveResizeAndFlipCarryTheSegments)
{
    auto p = Open({{0, 0}, {100, 0}, {100, 50}});
    p->MoveBy(10, 20);
    EXPECT_EQ(p->GetVertexPoints(), (Points{{10, 20}, {110, 20}, {110, 70}}));
    EXPECT_EQ(p->rect, CRect(10, 20, 110, 70));

    CRect before;
    // The bounds include a margin for the line width, so the test compares their growth, 100 by
    // 50, and not their position.
    p->GetBounds(before);
    // The width goes from 100 to 200 and the height from 50 to 100 with the top left corner fixed,
    // so (110, 70) becomes (210, 120).
    p->SetRect(CRect(10, 20, 210, 120));
    EXPECT_EQ(p->GetVertexPoints(), (Points{{10, 20}, {210, 20}, {210, 120}}));
    CRect after;
    p->GetBounds(after);
    EXPECT_EQ(after.right - before.right, 100);
    EXPECT_EQ(after.bottom - before.bottom, 50);
    ExpectChained(*p);
    p->SetRect(CRect(0, 0, 0, 0)); // an empty rectangle is refused
    EXPECT_EQ(p->rect, CRect(10, 20, 210, 120));

    // Mirrors left to right within the rectangle: x becomes 10 + 210 - x, so 10 and 210 change
    // places. Flip(false) does the same for y with 20 + 120 - y. The order of the vertices stays.
    p->Flip(true);
    EXPECT_EQ(p->GetVertexPoints(), (Points{{210, 20}, {10, 20}, {10, 120}}));
    p->Flip(false);
    EXPECT_EQ(p->GetVertexPoints(), (Points{{210, 120}, {10, 120}, {10, 20}}));
}

TEST(PolyObj, HitTest)
{
    // An open L: (0,0) → (200,0) → (200,200).
    auto l = Open({{0, 0}, {200, 0}, {200, 200}});
    // A closed triangle over the same corners.
    auto tri = Closed({{0, 0}, {200, 0}, {200, 200}});
    struct Case {
        const PolyObj* poly;
        CPoint pt;
        bool hit;
        int code;
    };
    // The open L is also hit along the line from its last vertex to its first, although no segment
    // runs there; its inside is not tested here.
    const Case cases[] = {
        {l.get(), {2, 3}, true, -2},       // vertex 0
        {l.get(), {198, 201}, true, -4},   // vertex 2
        {l.get(), {50, 2}, true, 15},      // on an edge
        {l.get(), {40, 150}, false, 0},    // in the box, away from the line
        {l.get(), {100, 100}, true, 15},   // on the edge back to the first vertex
        {tri.get(), {150, 50}, true, 15},  // inside
        {tri.get(), {30, 160}, false, 0},  // in the box, outside the triangle
        {tri.get(), {60, 58}, true, 15},   // on an edge
        {tri.get(), {400, 400}, false, 0}, // outside the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.poly == l.get() ? "L " : "triangle ") << c.pt.x << "," << c.pt.y);
        int code = 0;
        EXPECT_EQ(c.poly->HitTestScenery(c.pt, 6, code, -1), c.hit);
        // The code is compared only for a hit; after a miss its value is left open.
        if (c.hit) {
            EXPECT_EQ(code, c.code);
        }
    }

    int code = 0;
    // The last argument asks for one layer: an object on layer 2 is passed over when 1 is asked
    // for. The cases above pass -1 and are not held to a layer.
    l->SetLayer(2);
    EXPECT_FALSE(l->HitTestScenery({2, 3}, 6, code, 1));
    EXPECT_TRUE(l->HitTestScenery({2, 3}, 6, code, 2));

    // Point-edit mode of a selected polygon: vertex codes, else the whole object.
    tri->Select();
    // The point (30, 160), outside the triangle, was a miss in the cases above. While points are
    // being edited it hits the object with code 15.
    tri->SetEditPoints(true);
    EXPECT_TRUE(tri->HitTestScenery({199, 199}, 6, code, -1));
    EXPECT_EQ(code, -4);
    EXPECT_TRUE(tri->HitTestScenery({30, 160}, 6, code, -1));
    EXPECT_EQ(code, 15);
    // The vector starts with a stray point to show that in edit mode the old contents are replaced
    // by the vertices.
    std::vector<CPoint> handles{{1, 1}};
    tri->GetHandlePoints(handles);
    EXPECT_EQ(handles, tri->GetWorldVertexPoints());
    tri->SetEditPoints(false);
    tri->GetHandlePoints(handles);
    // Outside edit mode the contents are kept: the 3 vertices from before plus 8 handles make 11.
    // The first new one, at index 3, is the lower right corner of the box.
    ASSERT_EQ(handles.size(), 11u); // the eight object handles appended
    EXPECT_EQ(handles[3], CPoint(200, 200));
}

TEST(PolyObj, BoundsLieALineWidthOutsideTheVertices)
{
    auto p = Open({{0, 0}, {200, 0}, {200, 100}});
    p->GetStyle().lineWidth = 10;
    CRect b;
    p->GetBounds(b);
    // The margin is the whole line width of 10 on each side, not half of it.
    EXPECT_EQ(b, CRect(-10, -10, 210, 110));
    p->Select();
    p->GetBounds(b);
    // Selecting the object adds another 50 on each side: -10 becomes -60 and 210 becomes 260.
    EXPECT_EQ(b, CRect(-60, -60, 260, 160));
    // A straight line has some height to hit.
    auto flat = Open({{0, 0}, {200, 0}});
    flat->GetStyle().lineWidth = 0;
    flat->GetBounds(b);
    EXPECT_EQ(b, CRect(0, -1, 200, 1));
}

TEST(PolyObj, RotatedVerticesAreFoundWhereTheyAreDrawn)
{
    auto p = Open({{0, 0}, {200, 0}});
    p->SetRotation(90);
    // Turned a quarter about the centre (100, 0).
    EXPECT_EQ(p->GetWorldVertexPoints(), (Points{{100, -100}, {100, 100}}));
    // The rotation is applied only when world points are asked for; the stored vertices stay
    // unturned.
    EXPECT_EQ(p->GetVertexPoints(), (Points{{0, 0}, {200, 0}}));
    // Even with a tolerance of 0, a point about 2.2 away from the vertex at (100, 100) finds it.
    EXPECT_EQ(p->FindVertexAt({101, 98}, 0), 1);
    // This is where the vertex was before the turn. The searches work on the turned shape, whose
    // only edge now stands upright at x = 100.
    EXPECT_EQ(p->FindVertexAt({200, 0}, 6), -1);
    EXPECT_EQ(p->FindEdgeAt({103, 0}, 6), 0);
    EXPECT_EQ(p->FindEdgeAt({150, 0}, 6), -1);
}

TEST(PolyObj, XmlVerticesSmoothingAndTheOlderSegmentForm)
{
    QXElement in("poly", "");
    in.AddAttr("t", "18");
    // A star after a pair marks that vertex as smooth, here the second one, number 1.
    in.AddAttr("points", "0,0,100,0*,100,100");
    in.AddAttr("closed", "true");
    PolyObj p(nullptr);
    // True reads from the element and false, further down, writes to it. Reading also sets the
    // rectangle, without a call to RecalcBounds here.
    p.ExchangeXml(in, true);
    EXPECT_TRUE(p.IsClosed());
    EXPECT_EQ(p.GetSegmentCount(), 3);
    EXPECT_EQ(p.GetVertexPoints(), (Points{{0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(p.GetSmooth(), (std::set<int>{1}));
    EXPECT_EQ(p.rect, CRect(0, 0, 100, 100));
    ExpectChained(p);

    QXElement out("poly", "");
    p.ExchangeXml(out, false);
    // Writing has to give back the text that was read, star included.
    EXPECT_EQ(out.GetAttr("points"), "0,0,100,0*,100,100");
    EXPECT_EQ(out.GetAttr("closed"), "true");

    // Without "points", "pts" gives one separate segment per pair of points.
    QXElement old("poly", "");
    old.AddAttr("t", "18");
    old.AddAttr("pts", "0,0,10,0,20,20,30,20");
    PolyObj q(nullptr);
    q.ExchangeXml(old, true);
    // The gap between (10, 0) and (20, 20) is not bridged: four points give two segments, not
    // three.
    ASSERT_EQ(q.GetSegmentCount(), 2);
    EXPECT_EQ(q.GetSegments()[0], LineObj({0, 0}, {10, 0}));
    EXPECT_EQ(q.GetSegments()[1], LineObj({20, 20}, {30, 20}));
    EXPECT_FALSE(q.IsClosed());
}

TEST(PolyObj, VerticesTurnWithTheGroupsThatHoldThem)
{
    GroupObj group(nullptr);
    // Set by hand, as it fixes the centre the group turns about.
    group.rect = CRect(0, 0, 200, 200);
    auto owned = Open({{0, 0}, {200, 0}});
    // Keeps a way to reach the line once release has handed it to the group's member list.
    PolyObj* p = owned.get();
    group.GetMembers().Add(owned.release());
    // Being in the member list is one half of the link; the parent pointer is the other, and leads
    // from the line to the group's rotation.
    p->SetParent(&group);
    group.SetRotation(90);
    // A quarter turn about the group's centre (100, 100).
    EXPECT_EQ(p->GetWorldVertexPoints(), (Points{{200, 0}, {200, 200}}));
    CPoint first, last;
    // The end points are given in world coordinates, with the group's turn applied, not as stored.
    ASSERT_TRUE(p->GetEndPoints(first, last));
    EXPECT_EQ(last, CPoint(200, 200));
    // Its own turn comes first, then the group's.
    p->SetRotation(90);
    // Its own turn about (100, 0) gives (100, -100) and (100, 100). The group's turn about (100,
    // 100) then takes the first to (300, 100) and leaves the second, its own centre, in place.
    EXPECT_EQ(p->GetWorldVertexPoints(), (Points{{300, 100}, {100, 100}}));
}
