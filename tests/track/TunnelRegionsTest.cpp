// Regions framed by four tunnel tracks: which shapes count as a frame,
// which junctions lie on its edges and which tracks lead inside.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"

namespace {

bool Has(const std::vector<int32_t>& v, int n)
{
    return std::find(v.begin(), v.end(), n) != v.end();
}

class TunnelRegionsTest : public ::testing::Test {
protected:
    // The square 0..1000 of tunnel tracks; tunnelSides says which sides are.
    void AddFrame(int tunnelSides = 4)
    {
        Tracks& t = layout.GetTracks();
        const CPoint pts[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
        for (int k = 0; k < 4; ++k)
            c[k] = AddJxn(t, pts[k].x, pts[k].y);
        // side[k] runs from corner k to the next one, and for k = 3 the remainder (3 + 1) % 4 = 0
        // closes the ring. With tunnelSides = 3 the left side, from (0, 1000) back to (0, 0),
        // stays a plain track.
        for (int k = 0; k < 4; ++k) {
            side[k] = AddTrack(t, c[k], c[(k + 1) % 4]);
            if (k < tunnelSides)
                t.FindTrack(side[k])->flags |= RRF_TUNNEL;
        }
    }
    int Line(const CPoint& a, const CPoint& b) { return Line(AddJxn(layout.GetTracks(), a.x, a.y), b); }
    // Adds the end junction and a track to it, and returns the track's number, not the junction's.
    // A test that needs a junction reads it back through FindTrack.
    int Line(int from, const CPoint& b)
    {
        return AddTrack(layout.GetTracks(), from, AddJxn(layout.GetTracks(), b.x, b.y));
    }
    // Call it once the last track is laid: the junction links are rebuilt first, then the groups
    // are formed from the finished network.
    void Rebuild()
    {
        layout.GetTracks().RebuildAllJxnLinks();
        layout.GroupFlaggedTracks();
    }

    ScopedTestHome home;
    Layout layout;
    int c[4] = {0, 0, 0, 0};
    int side[4] = {0, 0, 0, 0};
};

} // namespace

TEST_F(TunnelRegionsTest, BareFrameIsOneEmptyGroup)
{
    EXPECT_EQ(layout.FindGroupAt(CRect(0, 0, 10, 10), -1), -1);
    AddFrame();
    Rebuild();
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
    const TrackGroup& g = layout.GetTrackGroups()[0];
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(g.corners[k], c[k]);
    // The bounds reach 6 units past the square on each side: 0 - 6 = -6 and 1000 + 6 = 1006.
    EXPECT_EQ(g.bounds, CRect(-6, -6, 1006, 1006));
    EXPECT_TRUE(g.boundaryJxns.empty());
    EXPECT_TRUE(g.innerTracks.empty());
    const std::array<CPoint, 4> quad = g.GetQuad(layout.GetTracks());
    EXPECT_EQ(quad[2], CPoint(1000, 1000));
    EXPECT_EQ(layout.FindGroupAt(CRect(2000, 2000, 2100, 2100), -1), -1);
}

TEST_F(TunnelRegionsTest, ShapesThatAreNoFrame)
{
    {
        SCOPED_TRACE("one side no tunnel track");
        AddFrame(3);
        Rebuild();
        EXPECT_TRUE(layout.GetTrackGroups().empty());
    }
    // Four tunnel tracks on four junctions: a triangle with a tail, the
    // tail first or last in the list. The walk must not circle the triangle.
    for (bool tailFirst : {true, false}) {
        SCOPED_TRACE(tailFirst ? "tail first" : "triangle first");
        Layout shape;
        Tracks& t = shape.GetTracks();
        const int j0 = AddJxn(t, 0, 0), j1 = AddJxn(t, 1000, 0), j2 = AddJxn(t, 500, 800);
        const int j3 = AddJxn(t, -500, 0);
        if (tailFirst)
            AddTrack(t, j3, j0);
        AddTrack(t, j0, j1);
        AddTrack(t, j1, j2);
        AddTrack(t, j2, j0);
        if (!tailFirst)
            AddTrack(t, j0, j3);
        // With the flag on all four tracks, only the shape can be the reason for refusing a group.
        for (CObj* o : t.GetTrackList().Items())
            o->flags |= RRF_TUNNEL;
        t.RebuildAllJxnLinks();
        shape.GroupFlaggedTracks();
        EXPECT_TRUE(shape.GetTrackGroups().empty());
        for (CObj* o : t.GetTrackList().Items())
            EXPECT_FALSE(o->flags & RRF_MARK);
    }
}

TEST_F(TunnelRegionsTest, JunctionNearAnEdgeIsOnTheBoundary)
{
    // The two distances bracket the tolerance: 20 units from the top edge still counts as on it,
    // 30 no longer does.
    struct Case {
        int distance;
        bool onEdge;
    } cases[] = {{20, true}, {30, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.distance);
        layout.Clear(false);
        AddFrame();
        // A track ending near the top edge, and another inside the frame.
        const int near = Line(CPoint(500, k.distance), CPoint(500, 500));
        Line(CPoint(300, 300), CPoint(400, 400));
        Rebuild();
        ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
        const TrackGroup& g = layout.GetTrackGroups()[0];
        const int start = layout.GetTracks().FindTrack(near)->GetStartJxn();
        EXPECT_EQ(Has(g.boundaryJxns, start), k.onEdge);
        // Lying within the square is not enough: at 30 units the track runs inside from (500, 30)
        // to (500, 500), yet it is not listed, because neither end is on the boundary.
        EXPECT_EQ(Has(g.innerTracks, near), k.onEdge);
    }
}

TEST_F(TunnelRegionsTest, InnerTracksStopAtTheFirstJunctionOutside)
{
    AddFrame();
    // A siding in over the top edge, and a line straight across the frame.
    const int feeder = Line(CPoint(500, -600), CPoint(500, -3));
    // The junction at (500, -3) lies 3 units outside the square, close enough to count as on the
    // top edge.
    const int edge = layout.GetTracks().FindTrack(feeder)->GetEndJxn();
    const int siding = Line(edge, CPoint(500, 500));
    const int west = Line(CPoint(-1000, 300), CPoint(-3, 300));
    const int across = Line(layout.GetTracks().FindTrack(west)->GetEndJxn(), CPoint(1100, 300));
    const int beyond = Line(layout.GetTracks().FindTrack(across)->GetEndJxn(), CPoint(2000, 300));
    Rebuild();
    ASSERT_EQ(layout.GetTrackGroups().size(), 1u);
    const TrackGroup& g = layout.GetTrackGroups()[0];
    EXPECT_TRUE(Has(g.boundaryJxns, edge));
    EXPECT_TRUE(Has(g.innerTracks, siding));
    EXPECT_TRUE(Has(g.innerTracks, across));
    // The track before it leaves through the right side and ends at (1100, 300), 100 units
    // outside. Collecting stops there, so the track that goes on from that junction is left out.
    EXPECT_FALSE(Has(g.innerTracks, beyond));
    for (int s : side)
        EXPECT_FALSE(Has(g.innerTracks, s));
    EXPECT_TRUE(std::is_sorted(g.innerTracks.begin(), g.innerTracks.end()));
    for (CObj* o : layout.GetTracks().GetTrackList().Items())
        EXPECT_FALSE(o->flags & RRF_MARK);
    // The result is an index into the groups, so 0 is the one frame here and -1 would mean none.
    EXPECT_EQ(layout.FindGroupAt(CRect(400, 400, 600, 600), -1), 0);
}
