#include <gtest/gtest.h>

#include <cmath>

#include "track/TrackFixtures.h"
#include "scenery/PolyObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Station.h"
#include "track/TrkPos.h"

namespace {

class TrackLinksTest : public ::testing::Test {
protected:
    Layout layout;
    Tracks& t = layout.GetTracks();

    Track* Piece(int n) { return t.FindTrack(n); }
};

} // namespace

TEST_F(TrackLinksTest, SetLinkAndGetLinkLayout)
{
    Track* a = Piece(AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 1000, 0)));
    EXPECT_TRUE(a->SetLink("East 1", "Other.kzm"));
    EXPECT_TRUE(a->HasLink());

    CString name, ref;
    EXPECT_TRUE(a->GetLinkLayout(name, ref, false));
    EXPECT_EQ(name, "Other.kzm");
    EXPECT_EQ(ref, "East 1");

    // An empty text clears the flag but keeps what was stored.
    EXPECT_FALSE(a->SetLink("East 1", ""));
    EXPECT_FALSE(a->HasLink());
    EXPECT_EQ(a->GetLinkLayoutName(), "Other.kzm");
    EXPECT_FALSE(a->GetLinkLayout(name, ref, false));

    // Linked, but not to a layout file.
    a->SetLink("East 1", "Other.txt");
    EXPECT_TRUE(a->HasLink());
    EXPECT_FALSE(a->GetLinkLayout(name, ref, false));
}

TEST_F(TrackLinksTest, FindLinkEntryChoosesTheEnd)
{
    // Track a: its start is an open end; track b continues from its end.
    const int j1 = AddJxn(t, 0, 0), j2 = AddJxn(t, 1000, 0), j3 = AddJxn(t, 2000, 0);
    Track* a = Piece(AddTrack(t, j1, j2));
    AddTrack(t, j2, j3);
    // Track c: open at its end only.
    const int j4 = AddJxn(t, 0, 500), j5 = AddJxn(t, 1000, 500);
    Track* c = Piece(AddTrack(t, j4, j5));
    AddTrack(t, AddJxn(t, -1000, 500), j4);
    t.RebuildAllJxnLinks();
    a->SetLink("West", "Self Link");
    c->SetLink("North", "Self Link");

    TrkPos pos;
    EXPECT_FALSE(t.FindLinkEntry("", pos, -1));
    EXPECT_FALSE(t.FindLinkEntry("nowhere", pos, -1));
    EXPECT_FALSE(t.FindLinkEntry("west", pos, a->id)); // excluded

    ASSERT_TRUE(t.FindLinkEntry("west", pos, -1));
    EXPECT_EQ(pos.GetTrackNumber(), a->id);
    EXPECT_EQ(pos.GetDistFromStart(), 0);
    EXPECT_FALSE(pos.IsHeadingToStart());

    ASSERT_TRUE(t.FindLinkEntry("NORTH", pos, -1));
    EXPECT_EQ(pos.GetTrackNumber(), c->id);
    EXPECT_EQ(pos.GetDistFromStart(), 1000);
    EXPECT_TRUE(pos.IsHeadingToStart());

    // A link-end mark on the start junction wins over the link counts.
    t.FindJxn(j4)->flags |= RRF_LINK_END;
    ASSERT_TRUE(t.FindLinkEntry("north", pos, -1));
    EXPECT_EQ(pos.GetDistFromStart(), 0);
    EXPECT_FALSE(pos.IsHeadingToStart());
}

TEST_F(TrackLinksTest, LabelsDescribeTheirLocation)
{
    SettingGuard units(SettingNo::Units);
    GetSettings()[SettingNo::Units].value = "4"; // layout units
    const int j[4] = {AddJxn(t, 0, 0), AddJxn(t, 1000, 0), AddJxn(t, 2500, 0), AddJxn(t, 3000, 0)};
    for (int i = 0; i < 3; ++i)
        Piece(AddTrack(t, j[i], j[i + 1]))->tag = i == 1 ? "yard" : "Yard";
    Track* lone = Piece(AddTrack(t, j[3], AddJxn(t, 3000, 700)));
    lone->tag = "Spur";
    Track* none = Piece(AddTrack(t, j[3], AddJxn(t, 3000, -700)));
    none->tag = "~";

    EXPECT_EQ(t.FindTracksByLabel("YARD").size(), 3u);
    EXPECT_TRUE(t.FindTracksByLabel("~").empty());
    EXPECT_TRUE(t.FindTracksByLabel("").empty());

    const CString yard = Piece(1)->DescribeLocation();
    EXPECT_EQ(yard.Find("Location Yard\n3 tracks\ntotal length "), 0) << yard;
    EXPECT_GE(yard.Find("3000"), 0) << yard;
    EXPECT_GE(lone->DescribeLocation().Find("\n1 track\n"), 0);

    EXPECT_FALSE(none->HasRealLabel());
    EXPECT_EQ(none->DescribeLocation(), none->GetDescription());
}

TEST_F(TrackLinksTest, RoadStylesInheritAndClear)
{
    // The end junction's styled track comes first in its own links, but the
    // start junction is asked first.
    const int s = AddJxn(t, 0, 0), e = AddJxn(t, 1000, 0);
    const int atEnd = AddTrack(t, e, AddJxn(t, 2000, 0));
    const int atStartPlain = AddTrack(t, AddJxn(t, -1000, 0), s);
    const int atStartStyled = AddTrack(t, s, AddJxn(t, 0, 1000));
    const int mine = AddTrack(t, s, e);
    Piece(atEnd)->SetRoadStyle(7);
    Piece(atStartStyled)->SetRoadStyle(3);
    t.RebuildAllJxnLinks();

    Piece(mine)->InheritRoadStyle();
    EXPECT_EQ(Piece(mine)->GetRoadStyleNumber(), 3);

    Piece(atStartStyled)->SetRoadStyle(0);
    Piece(mine)->SetRoadStyle(0);
    Piece(mine)->InheritRoadStyle();
    EXPECT_EQ(Piece(mine)->GetRoadStyleNumber(), 7);
    EXPECT_EQ(Piece(atStartPlain)->GetRoadStyleNumber(), 0);

    EXPECT_EQ(t.ClearRoadStyleUse(7), 2);
    EXPECT_EQ(Piece(atEnd)->GetRoadStyleNumber(), 0);
    EXPECT_EQ(t.ClearRoadStyleUse(7), 0);
}

TEST_F(TrackLinksTest, UntouchableMarksReachTheJunctions)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    Track* piece = Piece(AddTrack(t, a, b));
    t.RebuildAllJxnLinks();
    piece->SetUntouchable(true);
    EXPECT_TRUE(piece->IsUntouchable());
    EXPECT_TRUE(t.FindJxn(a)->flags & RRF_UNTOUCHABLE);
    EXPECT_TRUE(t.FindJxn(b)->flags & RRF_UNTOUCHABLE);

    // Hit tests pass over the piece and its junctions.
    CPoint on(500, 0), atJ(0, 0);
    EXPECT_FALSE(piece->HitTestAndSnap(on, 10));
    EXPECT_FALSE(t.FindJxn(a)->HitTestAndSnap(atJ, 10));

    // A piece whose junction is gone still takes the mark.
    Track* loose = Piece(AddTrack(t, b, 99));
    loose->SetUntouchable(true);
    EXPECT_TRUE(loose->IsUntouchable());

    t.ClearUntouchable();
    EXPECT_FALSE(piece->IsUntouchable());
    EXPECT_FALSE(t.FindJxn(a)->flags & RRF_UNTOUCHABLE);
    EXPECT_FALSE(loose->IsUntouchable());
}

TEST_F(TrackLinksTest, TopologyQueries)
{
    // A switch at c: a-c in from the west, c-d straight on east, c-e up to
    // the north-east; d-f continues east.
    const int a = AddJxn(t, 0, 0), c = AddJxn(t, 1000, 0), d = AddJxn(t, 2000, 0);
    const int e = AddJxn(t, 2000, -600), f = AddJxn(t, 3000, 0);
    const int in = AddTrack(t, a, c), straight = AddTrack(t, c, d), diverging = AddTrack(t, c, e);
    const int on = AddTrack(t, d, f);
    const int loose = AddTrack(t, AddJxn(t, 0, 900), AddJxn(t, 500, 900));
    t.RebuildAllJxnLinks();

    EXPECT_TRUE(Piece(in)->IsSpur());
    EXPECT_TRUE(Piece(diverging)->IsSpur());
    EXPECT_FALSE(Piece(straight)->IsSpur());
    EXPECT_FALSE(Piece(loose)->IsSpur()); // both ends open

    EXPECT_EQ(Piece(in)->GetOtherJxn(a), t.FindJxn(c));
    EXPECT_EQ(Piece(in)->GetOtherJxn(c), t.FindJxn(a));
    EXPECT_EQ(Piece(on)->GetAdjacentTrackByAngle(true, 0), nullptr); // two links only

    // Coming in from the west, turning one way meets the diverging leg
    // first, the other way the straight one.
    EXPECT_EQ(Piece(in)->GetAdjacentTrackByAngle(true, 1), Piece(diverging));
    EXPECT_EQ(Piece(in)->GetAdjacentTrackByAngle(false, 1), Piece(straight));

    Piece(in)->SelectEndJxns();
    EXPECT_TRUE(t.FindJxn(a)->IsSelected());
    EXPECT_TRUE(t.FindJxn(c)->IsSelected());
    EXPECT_FALSE(Piece(in)->IsSelected());
}

TEST_F(TrackLinksTest, SidePointsMeetAtTheNeighbours)
{
    // An L: west-east then south, with open ends.
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 1000, 1000);
    Track* ab = Piece(AddTrack(t, a, b));
    Track* bc = Piece(AddTrack(t, b, c));
    t.RebuildAllJxnLinks();

    // Open end: straight across. Looking west toward a, left is south.
    CPoint first, second;
    ab->GetSidePoints(0, first, second, 50);
    EXPECT_EQ(first, CPoint(0, 50));
    EXPECT_EQ(second, CPoint(0, -50));

    // At the corner the outlines meet: the inner corner on the south side,
    // the outer corner on the north side.
    ab->GetSidePoints(1, first, second, 50);
    EXPECT_EQ(first, CPoint(1050, -50));
    EXPECT_EQ(second, CPoint(950, 50));
    bc->GetSidePoints(0, first, second, 50);
    EXPECT_EQ(first, CPoint(950, 50));
    EXPECT_EQ(second, CPoint(1050, -50));

    // Pieces in a straight line share their offset points.
    Track* cd = Piece(AddTrack(t, c, AddJxn(t, 1000, 2000)));
    t.RebuildAllJxnLinks();
    bc->GetSidePoints(1, first, second, 40);
    EXPECT_EQ(first, CPoint(1040, 1000));
    EXPECT_EQ(second, CPoint(960, 1000));
    cd->GetSidePoints(0, first, second, 40);
    EXPECT_EQ(first, CPoint(960, 1000));

    // Missing neighbours give the point passed in.
    EXPECT_EQ(Track::GetOutlineCorner(ab, t.FindJxn(b), nullptr, 50, CPoint(7, 7)), CPoint(7, 7));
}

TEST_F(TrackLinksTest, CornerOfAStraightAndACurve)
{
    // A straight from the west ends at (1000,0), where a quarter circle about
    // (1000,1000) turns south-east; the outlines are 100 either side.
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 1000);
    Track* ab = Piece(AddTrack(t, a, b));
    t.GetTrackList().GetAt(t.NewCurve(b, c, CPoint(1000, 1000), 1000, false, false));
    t.RebuildAllJxnLinks();

    CPoint left, right;
    ab->GetSidePoints(1, left, right, 100);
    // The tangents agree, so the corners lie on the offset circles.
    EXPECT_NEAR(left.x, 1000, 2);
    EXPECT_NEAR(left.y, -100, 2);
    EXPECT_NEAR(right.x, 1000, 2);
    EXPECT_NEAR(right.y, 100, 2);
}

TEST_F(TrackLinksTest, PolygonsMadeFromPieces)
{
    const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0);
    Track* ab = Piece(AddTrack(t, a, b));
    CRect area;
    PolyObj* line = ab->MakeSceneryPolygon(area);
    EXPECT_EQ(t.GetScenery().IndexOf(line), 0);
    EXPECT_EQ(line->GetVertices(), (std::vector<CPoint>{{0, 0}, {1000, 0}}));
    EXPECT_FALSE(line->IsClosed());
    CRect bounds;
    ab->GetBounds(bounds);
    EXPECT_EQ(area, bounds);

    // The roadbed band is the style's width wide, 25 beyond either end.
    PolyObj* band = ab->MakeRoadbedPolygon(area, "C$255");
    const int half = static_cast<int>(ab->GetRoadStyle().rwid) / 2;
    EXPECT_TRUE(band->IsClosed());
    EXPECT_EQ(band->rect, CRect(-25, -half, 1025, half));
    EXPECT_EQ(band->GetStyle().fill.kind, PAINT_SOLID);
    EXPECT_EQ(band->GetStyle().fill.color, 255u);
    EXPECT_EQ(t.GetScenery().GetCount(), 2);

    // A curve is flattened into pieces that stay on its circle.
    const int c = AddJxn(t, 2000, 1000);
    auto* curve = dynamic_cast<Curve*>(t.GetTrackList().GetAt(
        t.NewCurve(b, c, CPoint(1000, 1000), 1000, false, false)));
    PolyObj* arc = curve->MakeSceneryPolygon(area);
    ASSERT_GE(arc->GetVertices().size(), 3u);
    EXPECT_EQ(arc->GetVertices().front(), CPoint(1000, 0));
    EXPECT_EQ(arc->GetVertices().back(), CPoint(2000, 1000));
    for (const CPoint& p : arc->GetVertices())
        EXPECT_NEAR(std::hypot(p.x - 1000, p.y - 1000), 1000, 1.5);
}

TEST_F(TrackLinksTest, ScaleAllScalesEveryKind)
{
    const int a = AddJxn(t, 100, 200), b = AddJxn(t, 1100, 200), c = AddJxn(t, 2100, 1200);
    Track* ab = Piece(AddTrack(t, a, b));
    auto* curve = dynamic_cast<Curve*>(t.GetTrackList().GetAt(
        t.NewCurve(b, c, CPoint(1100, 1200), 1000, false, false)));
    t.NewCtr(500, 500, 300);
    t.NewStation(CRect(0, 0, 100, 100), "Central");
    t.NewPolyObj(CPoint(0, 0), CPoint(100, 50));

    t.ScaleAll(2, 1, 3, 1);
    EXPECT_EQ(t.FindJxn(a)->GetPoint(), CPoint(200, 600));
    EXPECT_EQ(ab->GetLength(), 2000);
    EXPECT_EQ(curve->GetArc().ctr, CPoint(2200, 3600));
    EXPECT_EQ(curve->GetArc().RoundedRadius(), 2500); // the mean ratio 5/2
    EXPECT_EQ(curve->GetArc().ps, CPoint(2200, 600));
    EXPECT_EQ(t.FindCtr(1)->GetPoint(), CPoint(1000, 1500));
    EXPECT_EQ(t.FindCtr(1)->GetRadius(), 300);
    EXPECT_EQ(t.FindStation(1)->rect, CRect(0, 0, 200, 300));
    auto* poly = dynamic_cast<PolyObj*>(t.GetScenery().GetAt(0));
    EXPECT_EQ(poly->GetVertices().back(), CPoint(200, 150));
}
