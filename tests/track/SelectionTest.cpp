/*
 * Checks selection and the geometric and network queries on a small layout that SetUp builds
 * afresh for each test. Selecting a piece also selects what is tied to it, such as its end
 * junctions or a table's bridge, whether the call names objects or draws a rubber band. The later
 * tests ask the same objects for marks, bounds, labels, open ends, switch routes and display
 * boundaries. The fixture keeps object numbers, not pointers, and looks them up when needed. Tests
 * that add tracks rebuild the junction links before asking about connections.
 */
#include <gtest/gtest.h>

#include "track/TrackFixtures.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Station.h"
#include "track/Turntable.h"

namespace {

// A long straight piece a - b, a spur b - c, a lone junction, a circle, a
// station, a scenery object and a turntable with its bridge.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = AddJxn(t, 0, 0);
        b = AddJxn(t, 4000, 0);
        c = AddJxn(t, 4000, 2000);
        lone = AddJxn(t, 8000, 8000);
        ab = AddTrack(t, a, b);
        bc = AddTrack(t, b, c);
        // NewCtr returns an index into its list, not a number, so the number is read from the
        // object there. The station, the scenery object and the table below work the same way.
        circle = t.GetCtrList().GetAt(t.NewCtr(0, 5000, 500))->id;
        station = t.GetStationList().GetAt(t.NewStation(CRect(6000, 0, 6400, 400), "Mill"))->id;
        scenery = t.GetScenery().GetAt(t.NewScnObj(CRect(6000, 3000, 6400, 3400), SCN_RECT))->id;
        bs = AddJxn(t, 9500, 0);
        be = AddJxn(t, 10500, 0);
        bridge = AddTrack(t, bs, be);
        // The bridge runs from 9500 to 10500, the full diameter of a table of radius 500 centred
        // at (10000, 0).
        table = t.GetCtrList().GetAt(t.NewTurntable(10000, 0, 500, bridge))->id;
        // Has to come after the last track, since the queries on connections use the links made
        // here.
        t.RebuildAllJxnLinks();
    }

    bool Sel(RRObj* obj) const { return obj->IsSelected(); }
    // Numbers repeat between the object types, so type and number are joined: type 1 with number 2
    // gives 1002. This stays unique while the numbers are below 1000. The position of the scan is
    // kept between the calls, so no second scan may start inside the loop.
    std::vector<int> SelectedIds()
    {
        std::vector<int> out;
        t.BeginObjectScan(RRF_SELECTED, true, false);
        while (RRObj* obj = t.GetNextObject())
            out.push_back(obj->type * 1000 + obj->id);
        return out;
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int a = 0, b = 0, c = 0, lone = 0, ab = 0, bc = 0, circle = 0, station = 0, scenery = 0;
    int bs = 0, be = 0, bridge = 0, table = 0;
};

} // namespace

TEST_F(SelectionTest, SelectObjectSinglyAndExtended)
{
    Track* pieceAB = t.FindTrack(ab);
    t.SelectObject(pieceAB, false);
    EXPECT_TRUE(Sel(pieceAB) && Sel(t.FindJxn(a)) && Sel(t.FindJxn(b)));

    // Without extend the old selection goes.
    t.SelectObject(t.FindTrack(bc), false);
    EXPECT_FALSE(Sel(pieceAB) || Sel(t.FindJxn(a)));
    EXPECT_TRUE(Sel(t.FindJxn(c)));

    // Extend adds; extend on a selected piece only deselects it.
    t.SelectObject(pieceAB, true);
    EXPECT_TRUE(Sel(pieceAB) && Sel(t.FindTrack(bc)));
    t.SelectObject(pieceAB, true);
    EXPECT_FALSE(Sel(pieceAB));
    EXPECT_TRUE(Sel(t.FindJxn(a)) && Sel(t.FindJxn(b)));

    // Null clears the selection even with extend set.
    t.SelectObject(nullptr, true);
    EXPECT_TRUE(SelectedIds().empty());
}

TEST_F(SelectionTest, TableAndBridgeSelectEachOther)
{
    t.SelectObject(t.FindCtr(table), false);
    EXPECT_TRUE(Sel(t.FindTrack(bridge)) && Sel(t.FindJxn(bs)) && Sel(t.FindJxn(be)));
    // Without extend the old selection is cleared first, so the table can be selected here only by
    // way of its bridge.
    t.SelectObject(t.FindTrack(bridge), false);
    EXPECT_TRUE(Sel(t.FindCtr(table)) && Sel(t.FindJxn(bs)));
}

TEST_F(SelectionTest, SelectObjectsTogglesWithExtend)
{
    t.SelectObject(t.FindTrack(ab), false);
    // With extend each object is toggled by itself: the selected piece goes off and the station
    // comes on.
    t.SelectObjects({t.FindTrack(ab), t.FindStation(station)}, true);
    EXPECT_FALSE(Sel(t.FindTrack(ab)));
    EXPECT_TRUE(Sel(t.FindStation(station)));
    t.SelectObjects({t.FindTrack(bc)}, false);
    EXPECT_FALSE(Sel(t.FindStation(station)));
    EXPECT_TRUE(Sel(t.FindTrack(bc)) && Sel(t.FindJxn(b)) && Sel(t.FindJxn(c)));
}

TEST_F(SelectionTest, RubberBand)
{
    // Across the middle of the long piece only: the piece and both its junctions.
    t.SelectInRect(CRect(1900, 100, 2100, -100), false);
    // The band's top is 100 and its bottom -100, as when it is drawn upwards, so it has to be put
    // in order first. The junctions at x 0 and 4000 lie far outside it and come in only through
    // the piece.
    EXPECT_EQ(SelectedIds(), (std::vector<int>{RRT_STR * 1000 + ab, RRT_JXN * 1000 + a,
                                                RRT_JXN * 1000 + b}));
    // Around a lone junction, or inside a circle without touching its line: nothing.
    t.SelectInRect(CRect(7900, 7900, 8100, 8100), false);
    EXPECT_TRUE(SelectedIds().empty());
    t.SelectInRect(CRect(-100, 4900, 100, 5100), false);
    EXPECT_TRUE(SelectedIds().empty());
    // Around the whole circle.
    t.SelectInRect(CRect(-600, 4400, 600, 5600), false);
    EXPECT_TRUE(Sel(t.FindCtr(circle)));
    // Across the circle's line, over the station and the scenery (not marked).
    t.SelectInRect(CRect(-600, 4900, 6500, 3500), false);
    EXPECT_TRUE(Sel(t.FindCtr(circle)));
    EXPECT_FALSE(Sel(t.FindScnObj(scenery)));
    // The band covers just a corner of the station, which is enough, and with extend the circle
    // stays selected.
    t.SelectInRect(CRect(5900, -100, 6100, 100), true);
    EXPECT_TRUE(Sel(t.FindStation(station)) && Sel(t.FindCtr(circle)));
    // Across the table's rim: the table, its bridge and the bridge's junctions.
    t.SelectInRect(CRect(9900, 450, 10100, 550), false);
    // The band lies at y 450 to 550 while the bridge runs along y 0, so the bridge and its
    // junctions come in through the table.
    EXPECT_TRUE(Sel(t.FindCtr(table)) && Sel(t.FindTrack(bridge)) && Sel(t.FindJxn(be)));
}

TEST_F(SelectionTest, RubberBandSkipsTablesMadeFromScenery)
{
    t.FindCtr(table)->flags |= RRF_SCENERY_TABLE;
    // The bridge needs the flag as well: it lies within the band, and selecting it would bring the
    // table along.
    t.FindTrack(bridge)->flags |= RRF_SCENERY_TABLE;
    t.SelectInRect(CRect(9000, -600, 11000, 600), false);
    EXPECT_FALSE(Sel(t.FindCtr(table)) || Sel(t.FindTrack(bridge)));
}

TEST_F(SelectionTest, MarkObjectsInRectCollectsAndClearsOldMarks)
{
    // An old mark far outside the rectangle, which the next call has to clear.
    t.FindJxn(lone)->flags |= RRF_MARK;
    std::set<RRObj*> found;
    // The rectangle also holds the three junctions and crosses the circle's line, but with true as
    // the second argument only the two tracks are found.
    EXPECT_TRUE(t.MarkObjectsInRect(CRect(-600, -100, 4100, 5100), true, &found));
    EXPECT_EQ(found, (std::set<RRObj*>{t.FindTrack(ab), t.FindTrack(bc)}));
    EXPECT_FALSE(t.FindJxn(lone)->flags & RRF_MARK);
    EXPECT_FALSE(t.FindCtr(circle)->flags & RRF_MARK);
    EXPECT_EQ(t.CollectObjectsInRect(CRect(-600, 4900, -400, 5100)),
              std::set<RRObj*>{t.FindCtr(circle)});
    // The set still holds the two tracks from the first call; a search without a hit has to empty
    // it.
    EXPECT_FALSE(t.MarkObjectsInRect(CRect(7900, 7900, 8100, 8100), false, &found));
    EXPECT_TRUE(found.empty());
}

TEST_F(SelectionTest, BoundsOfMixedSelections)
{
    t.SelectObject(t.FindStation(station), false);
    t.SelectObject(t.FindCtr(circle), true);
    CRect circleBounds, stationBounds;
    t.FindCtr(circle)->GetBounds(circleBounds);
    t.FindStation(station)->GetBounds(stationBounds);
    const CRect both = t.GetObjectsBounds(RRF_SELECTED);
    // The circle reaches furthest left and down, the station furthest up and right, so each gives
    // two edges.
    EXPECT_EQ(both, CRect(circleBounds.left, stationBounds.top, stationBounds.right,
                          circleBounds.bottom));
    // No object has this flag, and the result is a null rectangle.
    EXPECT_TRUE(t.GetObjectsBounds(RRF_TUNNEL).IsRectNull());

    // Midpoints: squares of half-size 10 around the pieces' middles.
    std::set<RRObj*> set = {t.FindTrack(ab), t.FindTrack(bc)};
    // The squares are (1990,-10)-(2010,10) around (2000, 0) and (3990,990)-(4010,1010) around
    // (4000, 1000); the result encloses both.
    EXPECT_EQ(GetObjectSetBounds(set, 0, true), CRect(1990, -10, 4010, 1010));
    // A set narrower than twice the margin grows by the margin on each side.
    const CRect small = GetObjectSetBounds({t.FindTrack(ab)}, 100, true);
    // The square is 20 wide, less than twice the margin of 100, so it grows to 20 + 2 × 100 = 220.
    EXPECT_EQ(small.Width(), 220);
    EXPECT_EQ(small.Height(), 220);
    EXPECT_EQ(small.CenterPoint(), CPoint(2000, 0));
    EXPECT_TRUE(GetObjectSetBounds({}, 100, false).IsRectNull());
}

TEST_F(SelectionTest, HighlightsAndLabelPoint)
{
    // The two flags sit on objects of different lists, and one call has to clear both.
    t.FindTrack(ab)->flags |= RRF_HILITE;
    t.FindScnObj(scenery)->flags |= RRF_HILITE2;
    t.ClearHighlights();
    EXPECT_FALSE(t.FindTrack(ab)->IsHighlighted() || t.FindScnObj(scenery)->IsHighlighted());

    // Tags that differ only in case form one label, placed at the mean of the midpoints: x (2000 +
    // 4000) / 2 and y (0 + 1000) / 2.
    t.FindTrack(ab)->tag = "Yard";
    t.FindTrack(bc)->tag = "yard";
    // Midpoints (2000, 0) and (4000, 1000).
    EXPECT_EQ(t.GetLabelPoint("YARD"), CPoint(3000, 500));
    EXPECT_EQ(t.GetLabelPoint("none"), CPoint(0, 0));
}

TEST_F(SelectionTest, RunThroughJunctionIsFoundOnceAndSkipsDefunct)
{
    // Starts at -1 to show that a search without a result sets the number to 0.
    int number = -1;
    EXPECT_TRUE(t.FindRunThroughJxn(number).IsRectNull());
    EXPECT_EQ(number, 0);
    t.FindJxn(a)->SetRunThroughMark(true);
    t.FindJxn(a)->flags |= RRF_DEFUNCT;
    t.FindJxn(c)->SetRunThroughMark(true);
    const CRect r = t.FindRunThroughJxn(number);
    EXPECT_EQ(number, c);
    EXPECT_EQ(r.CenterPoint(), CPoint(4000, 2000));
    // Finding a junction also clears its mark, so the next search moves on. It ends with 0,
    // because the one mark left is on a defunct junction.
    EXPECT_FALSE(t.FindJxn(c)->HasRunThroughMark());
    t.FindRunThroughJxn(number);
    EXPECT_EQ(number, 0);
}

TEST_F(SelectionTest, NetworkQueries)
{
    EXPECT_EQ(t.FindObjectByNumber(circle, RRT_CIR), t.FindCtr(circle));
    EXPECT_EQ(t.FindObjectByNumber(ab, RRT_TRN), nullptr);

    // Two pieces between the same junctions: the earlier link wins, either way round.
    const int again = AddTrack(t, b, a);
    t.RebuildAllJxnLinks();
    EXPECT_EQ(t.FindTrackBetween(a, b)->id, ab);
    EXPECT_EQ(t.FindTrackBetween(b, a)->id, ab);
    EXPECT_EQ(t.FindTrackBetween(a, c), nullptr);
    // A junction number that does not exist gives null, like two junctions without a common track.
    EXPECT_EQ(t.FindTrackBetween(999, a), nullptr);

    t.FindTrack(again)->SetHasLink(true);
    EXPECT_EQ(t.GetLinkedTracks(), std::set<Track*>{t.FindTrack(again)});
    EXPECT_TRUE(AnyHasLink({t.FindTrack(ab), t.FindTrack(again)}));
    EXPECT_FALSE(AnyHasLink({t.FindTrack(ab)}));
    t.FindJxn(c)->flags |= RRF_UNTOUCHABLE;
    EXPECT_TRUE(AnyUntouchable({t.FindTrack(ab), t.FindJxn(c)}));
    EXPECT_FALSE(AnyUntouchable({t.FindTrack(ab)}));

    EXPECT_FALSE(t.HasSelectedTrack(true));
    t.FindCtr(circle)->Select();
    // A circle counts as track only when the argument is true.
    EXPECT_FALSE(t.HasSelectedTrack(false));
    EXPECT_TRUE(t.HasSelectedTrack(true));
    t.FindTrack(bc)->Select();
    EXPECT_TRUE(t.HasSelectedTrack(false));
}

TEST_F(SelectionTest, SwitchQueries)
{
    // b becomes a switch: links to a, c and a new leg to d.
    const int d = AddJxn(t, 6000, 500);
    const int bd = AddTrack(t, b, d);
    const int e = AddJxn(t, 5000, 3000), f = AddJxn(t, 5500, 3500);
    const int curve = t.GetTrackList().GetAt(t.NewCurve(e, f, CPoint(5000, 3500), 500, false, false))->id;
    t.RebuildAllJxnLinks();
    Jxn* sw = t.FindJxn(b);
    ASSERT_EQ(sw->GetLinkCount(), 3);
    // Looks up each route by the junctions at the far ends of its two legs; either order must lead
    // back to the same index.
    for (int r = 0; r < sw->GetRouteCount(); ++r) {
        const int fa = sw->GetLinkTrack(sw->GetRoutes()[r].a)->GetOtherJxn(b)->id;
        const int fb = sw->GetLinkTrack(sw->GetRoutes()[r].b)->GetOtherJxn(b)->id;
        EXPECT_EQ(sw->FindRouteBetween(fa, fb), r);
        EXPECT_EQ(sw->FindRouteBetween(fb, fa), r);
    }
    // Here -1 stands for any junction, so a route with a leg to c is enough, whichever side that
    // leg is on.
    const int first = sw->GetRouteCount() > 0 ? sw->FindRouteBetween(-1, c) : -1;
    if (first >= 0) {
        const JxnRoute& route = sw->GetRoutes()[first];
        EXPECT_TRUE(sw->GetLinkTrack(route.a)->GetOtherJxn(b)->id == c ||
                    sw->GetLinkTrack(route.b)->GetOtherJxn(b)->id == c);
    }
    EXPECT_EQ(sw->FindRouteBetween(a, 999), -1);
    EXPECT_EQ(t.FindJxn(c)->FindRouteBetween(b, -1), -1) << "not a switch";

    int number = 0;
    EXPECT_FALSE(sw->FindCurvedLink(number));
    EXPECT_TRUE(t.FindJxn(e)->FindCurvedLink(number));
    EXPECT_EQ(number, curve);

    struct Case {
        int track;
        bool preferSwitch;
        int end;
    } cases[] = {
        {bc, false, 1},  // c is open
        {ab, false, 0},  // a is open
        {bd, false, 1},  // d is open
        {curve, true, 1},
    };
    // End 0 is a piece's start and 1 its finish, so the piece from b to c is open at 1. The
    // variable starts at 7, which is no valid answer, so a value left unset would show. The curve
    // is open at both ends and gives 1.
    for (const Case& k : cases) {
        int end = 7;
        EXPECT_EQ(t.FindTrack(k.track)->GetOpenEnd(end, k.preferSwitch), k.end != -1);
        EXPECT_EQ(end, k.end) << k.track;
    }
    // Joined at both ends: a switch at one end counts only when preferred.
    const int g = AddJxn(t, 4000, -2000);
    // Runs from g to b, and by the rebuild below three tracks meet at g and four at b. Neither end
    // is open, so the plain call gives false and -1; with switches preferred it gives 1, the end
    // at b.
    const int bg = AddTrack(t, g, b);
    AddTrack(t, g, a);
    const int ga = AddTrack(t, g, AddJxn(t, 3000, -3000));
    t.RebuildAllJxnLinks();
    int end = 7;
    EXPECT_FALSE(t.FindTrack(bg)->GetOpenEnd(end, false));
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(t.FindTrack(bg)->GetOpenEnd(end, true));
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(t.FindTrack(bg)->IsConnectedAtBothEnds());
    // Its far end is a new junction with no other track.
    EXPECT_FALSE(t.FindTrack(ga)->IsConnectedAtBothEnds());
}

TEST_F(SelectionTest, DisplayBoundaries)
{
    Track* pieceAB = t.FindTrack(ab);
    Track* pieceBC = t.FindTrack(bc);
    struct Case {
        bool hiddenAB, tunnelBC, hiddenBC, linkBC;
        bool atB, atC;
    } cases[] = {
        {false, false, false, false, false, false},
        {false, true, false, false, true, false},  // normal and tunnel
        {true, false, true, false, false, false},  // two hidden, same car display
        {false, false, false, true, false, true},  // an open end with a layout link
    };
    // The rows share the two pieces, so each sets all four properties, the false ones too;
    // otherwise one row's state would carry over into the next.
    for (const Case& k : cases) {
        pieceAB->SetHidden(k.hiddenAB);
        pieceBC->SetHidden(k.hiddenBC);
        pieceBC->flags = k.tunnelBC ? (pieceBC->flags | RRF_TUNNEL) : (pieceBC->flags & ~RRF_TUNNEL);
        pieceBC->SetHasLink(k.linkBC);
        // Has to remove old marks as well as set new ones: b is a boundary in the second row and
        // none in the third.
        t.MarkBoundaryJxns();
        EXPECT_EQ(t.IsDisplayBoundary(t.FindJxn(b)), k.atB);
        EXPECT_EQ((t.FindJxn(b)->flags & RRF_DISPLAY_BOUNDARY) != 0, k.atB);
        EXPECT_EQ(t.IsDisplayBoundary(t.FindJxn(c)), k.atC);
    }
    EXPECT_FALSE(t.IsDisplayBoundary(nullptr));
}
