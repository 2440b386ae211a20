/*
 * Builds small layouts in memory, edits them through Tracks and checks the exact geometry,
 * junction links and undo entries that come out. The edits are laying a track between two points,
 * splitting at a junction, adding tables, turning, shifting, rescaling, mirroring and turning
 * imported track into a table; polyline search and grid snapping are checked on their own.
 * AddTrackBetweenPoints answers a track number for FindTrack, while the New and table calls and
 * SplitTrackAtJxn answer a list index for GetAt. Each test has its own Layout, but the settings
 * are shared by the whole process, so tests that change one hold a SettingGuard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "track/TrackFixtures.h"
#include "scenery/GeomUtil.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnObj.h"
#include "track/Ctr.h"
#include "track/Curve.h"
#include "track/Station.h"
#include "track/TrkPos.h"
#include "track/Turntable.h"
#include "track/Xfertable.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/RRTaskUndoer.h"

namespace {

struct Op {
    const RRObj* object;
    int op;
};

// Keeps the order in which the undoer lists its entries, because the split test checks the order
// as well as the content.
std::vector<Op> OpsOf(const CRRTaskUndoer& undo)
{
    std::vector<Op> out;
    for (const UndoEntry& e : undo.GetEntries())
        out.push_back({e.object, e.op});
    return out;
}

// Takes a list index, not a track number, and yields null when the object there is not a Track.
Track* TrackAt(Tracks& t, int index)
{
    return dynamic_cast<Track*>(t.GetTrackList().GetAt(index));
}

// One straight track of 1000 units along y = 0, with a train of two cars on
// it at 200 and 800 from its start.
class LayAcrossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        j0 = AddJxn(t, 0, 0);
        j1 = AddJxn(t, 1000, 0);
        old = AddTrack(t, j0, j1);
        t.RebuildAllJxnLinks();
        train = new Train(&layout.GetTrains());
        train->id = 1;
        layout.GetTrains().AddTrain(train);
        for (int d : {200, 800}) {
            Car car;
            car.SetLength(100);
            TrkPos pos;
            pos.TrkPosOnTrack(&t, old, d, false);
            car.GetPos() = pos;
            train->AddCar(car);
        }
    }

    Layout layout;
    // Refers into layout, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    Tracks& t = layout.GetTracks();
    Train* train = nullptr;
    int j0 = 0, j1 = 0, old = 0;
};

TEST_F(LayAcrossTest, StartOnTrackSplitsItMovesCarsAndRecordsInOrder)
{
    CRRTaskUndoer undo(&layout);
    // The start lies 10 from the track at y = 0, inside the tolerance of 20, so it is pulled to
    // (500, 0) and the old track is cut there.
    const int n = t.AddTrackBetweenPoints(CPoint(500, 10), CPoint(500, 1000), 20, &undo);

    Track* fresh = t.FindTrack(n);
    ASSERT_NE(fresh, nullptr);
    Jxn* a = fresh->GetJxnAtEnd(0);
    EXPECT_EQ(a->GetPoint(), CPoint(500, 0));
    // Three tracks meet here: the shortened old one, the piece cut from it and the new one.
    EXPECT_EQ(a->GetLinkCount(), 3);
    Track* cut = t.FindTrack(old);
    EXPECT_EQ(cut->GetEndJxn(), a->id);
    EXPECT_EQ(cut->GetLength(), 500);
    ASSERT_EQ(t.GetTrackList().GetCount(), 3);
    // The old track keeps its number and its start. The half cut off is a new object at the end of
    // the list, after the old track and the new one, hence index 2.
    Track* piece = TrackAt(t, 2);
    EXPECT_EQ(piece->GetStartJxn(), a->id);
    EXPECT_EQ(piece->GetEndJxn(), j1);
    EXPECT_EQ(piece->GetLength(), 500);

    EXPECT_EQ(train->GetCar(0)->GetPos().GetTrackNumber(), old);
    EXPECT_EQ(train->GetCar(0)->GetPos().GetDistFromStart(), 200);
    // A car beyond the cut moves to the piece and its distance is counted from the piece's start:
    // 800 - 500 = 300. The car at 200 lies before the cut and stays as it was.
    EXPECT_EQ(train->GetCar(1)->GetPos().GetTrackNumber(), piece->id);
    EXPECT_EQ(train->GetCar(1)->GetPos().GetDistFromStart(), 300);

    const std::vector<Op> ops = OpsOf(undo);
    // This has to stop the test on failure, because the loop below uses ops.size() to index the
    // five wanted entries and would run past them if there were more.
    ASSERT_EQ(ops.size(), 5u);
    const Op want[] = {{a, UNDO_ADDED}, {fresh->GetJxnAtEnd(1), UNDO_ADDED}, {fresh, UNDO_ADDED},
                       {cut, UNDO_MODIFIED}, {piece, UNDO_ADDED}};
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].object, want[i].object) << i;
        EXPECT_EQ(ops[i].op, want[i].op) << i;
    }

    // Undo takes away the four added objects and gives the old track its full length back. The
    // link counts show that j0 and j1 hold no link to a removed track.
    undo.Undo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 1);
    EXPECT_EQ(t.GetJxnList().GetCount(), 2);
    EXPECT_EQ(cut->GetEndJxn(), j1);
    EXPECT_EQ(cut->GetLength(), 1000);
    EXPECT_EQ(t.FindJxn(j0)->GetLinkCount(), 1);
    EXPECT_EQ(t.FindJxn(j1)->GetLinkCount(), 1);
    undo.Redo();
    EXPECT_EQ(t.GetTrackList().GetCount(), 3);
    EXPECT_EQ(t.FindTrack(old)->GetLength(), 500);
}

TEST_F(LayAcrossTest, EndsOnJunctionsMakeNoJunctionAndUntouchableIsNeverSplit)
{
    const int far = AddJxn(t, 1000, 1000);
    CRRTaskUndoer undo(&layout);
    // (1003, 4) is 5 from j1 and (998, 1002) is about 3 from the far junction, both inside 20.
    // Both ends therefore use what is there, and the new track is the only entry.
    const int n = t.AddTrackBetweenPoints(CPoint(1003, 4), CPoint(998, 1002), 20, &undo);
    EXPECT_EQ(t.GetJxnList().GetCount(), 3);
    EXPECT_EQ(t.FindTrack(n)->GetStartJxn(), j1);
    EXPECT_EQ(t.FindTrack(n)->GetEndJxn(), far);
    ASSERT_EQ(undo.GetEntries().size(), 1u);
    EXPECT_EQ(undo.GetEntries()[0].op, UNDO_ADDED);
    EXPECT_EQ(t.FindJxn(j1)->GetLinkCount(), 2);

    t.FindTrack(old)->flags |= RRF_UNTOUCHABLE;
    CRRTaskUndoer second(&layout);
    t.AddTrackBetweenPoints(CPoint(300, 5), CPoint(300, -900), 20, &second);
    EXPECT_EQ(t.GetTrackList().GetCount(), 2 + 1);
    EXPECT_EQ(t.FindTrack(old)->GetEndJxn(), j1);
    // The start is only 5 from the old track, but the flag rules out a cut. The new track gets two
    // junctions of its own, which makes three added objects and no modified one.
    EXPECT_EQ(second.GetEntries().size(), 3u);
}

TEST_F(LayAcrossTest, SplittingAnExistingJunctionOnTheTrackRecordsItsMove)
{
    // A loose junction lying just off the track: the new piece starts there,
    // the junction is pulled onto the track, and undo puts it back.
    const int loose = AddJxn(t, 600, 8);
    CRRTaskUndoer undo(&layout);
    // The junction is found at distance 0 and lies 8 from the track, inside the tolerance of 10.
    // It is moved rather than replaced, so its old place must be recorded or undo could not
    // restore y = 8.
    t.AddTrackBetweenPoints(CPoint(600, 8), CPoint(600, 900), 10, &undo);
    EXPECT_EQ(t.FindJxn(loose)->GetPoint(), CPoint(600, 0));
    EXPECT_EQ(t.FindJxn(loose)->GetLinkCount(), 3);
    undo.Undo();
    EXPECT_EQ(t.FindJxn(loose)->GetPoint(), CPoint(600, 8));
}

// The start is already an end of the curve, so a cut there would leave a piece of no length. Two
// tracks in the list show that none was made. The null undoer shows that laying works without a
// record.
TEST(LayFromJunctionTest, StartingAtACurvesEndJunctionSplitsNothing)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // A quarter circle of radius 1000 about (0, 0), from (1000, 0) to (0, 1000).
    const int s = AddJxn(t, 1000, 0), e = AddJxn(t, 0, 1000);
    t.NewCurve(s, e, CPoint(0, 0), 1000, false, false);
    t.RebuildAllJxnLinks();
    const int n = t.AddTrackBetweenPoints(CPoint(0, 1000), CPoint(-800, 1400), 20, nullptr);
    ASSERT_EQ(t.GetTrackList().GetCount(), 2);
    EXPECT_EQ(t.FindTrack(n)->GetStartJxn(), e);
    EXPECT_EQ(t.FindJxn(e)->GetLinkCount(), 2);
}

TEST(SplitTrackTest, CurveKeepsCircleAndFlagsHiddenStraightStaysHidden)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // A quarter circle of radius 1000 about (0, 0), from (1000, 0) to (0, 1000).
    const int s = AddJxn(t, 1000, 0), e = AddJxn(t, 0, 1000);
    const int c = t.GetTrackList().GetAt(t.NewCurve(s, e, CPoint(0, 0), 1000, false, true))->id;
    // Half the arc length along the curve, about (707, 707). The point has whole coordinates, so
    // the junction can lie slightly off the true circle.
    const CPoint mid = t.FindTrack(c)->GetPointAt(t.FindTrack(c)->GetLength() / 2.0);
    const int m = AddJxn(t, mid.x, mid.y);
    t.FindTrack(c)->tag = "Yard";
    auto* piece = dynamic_cast<Curve*>(TrackAt(t, t.SplitTrackAtJxn(m, c)));
    ASSERT_NE(piece, nullptr);
    auto* cut = dynamic_cast<Curve*>(t.FindTrack(c));
    EXPECT_EQ(piece->GetArc().ctr, CPoint(0, 0));
    EXPECT_EQ(piece->GetArc().RoundedRadius(), 1000);
    // Two arcs on one circle between the same ends differ only in their sense, so the piece must
    // take it over from the curve it was cut from.
    EXPECT_EQ(piece->IsCcw(), cut->IsCcw());
    EXPECT_TRUE(piece->IsHidden());
    EXPECT_EQ(piece->tag, "Yard");
    EXPECT_EQ(cut->GetEndJxn(), m);
    // A quarter of the circle is 1000 * pi / 2 = 1570.8 long, and the two parts must still add up
    // to that. The tolerance of 2 takes up the rounding at the midpoint.
    EXPECT_NEAR(cut->GetLength() + piece->GetLength(), 1571, 2);

    const int a = AddJxn(t, 0, 5000), b = AddJxn(t, 1000, 5000);
    const int h = AddTrack(t, a, b, true);
    const int hm = AddJxn(t, 500, 5000);
    Track* half = TrackAt(t, t.SplitTrackAtJxn(hm, h));
    EXPECT_TRUE(half->IsHidden());
    EXPECT_EQ(t.FindTrack(h)->GetLength(), 500);
    EXPECT_EQ(t.FindJxn(hm)->GetLinkCount(), 2);
}

TEST(AddTableTest, TurntableBridgeOnTheDiagonalAndTransferTableAcross)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    CRRTaskUndoer undo(&layout);
    auto* table = dynamic_cast<Turntable*>(t.GetCtrList().GetAt(t.AddTurntable(1000, 1000, 300, &undo)));
    ASSERT_NE(table, nullptr);
    Track* bridge = table->GetTableTrack();
    ASSERT_NE(bridge, nullptr);
    // The bridge is a diameter at 45 degrees: 300 * 0.7071 is about 212, which gives 1000 - 212 =
    // 788 and 1000 + 212 = 1212 on both axes.
    EXPECT_EQ(bridge->GetEndPoint(0), CPoint(788, 788));
    EXPECT_EQ(bridge->GetEndPoint(1), CPoint(1212, 1212));
    // A turntable leaves three entries, and the table object itself is not one of them. The
    // transfer table below uses the same undoer, so the count goes on to 6.
    EXPECT_EQ(undo.GetEntries().size(), 3u);
    EXPECT_FALSE(undo.IsRecorded(table));

    auto* x = dynamic_cast<Xfertable*>(
        t.GetCtrList().GetAt(t.AddTransferTable(CRect(4000, 4000, 6000, 5000), 0, &undo)));
    ASSERT_NE(x, nullptr);
    // The bridge crosses at the middle of the pit, x = (4000 + 6000) / 2 = 5000, from the top edge
    // to the bottom one.
    EXPECT_EQ(x->GetTableTrack()->GetEndPoint(0), CPoint(5000, 4000));
    EXPECT_EQ(x->GetTableTrack()->GetEndPoint(1), CPoint(5000, 5000));
    EXPECT_EQ(undo.GetEntries().size(), 6u);
}

// A small network of every kind of geometry: a straight track, a curve, a
// circle, a turntable, a transfer table and a station.
class WholeNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The extent is needed by the quarter turn, which maps x through the width.
        layout.SetWidth(4000);
        layout.SetHeight(3000);
        const int a = AddJxn(t, 100, 50), b = AddJxn(t, 1100, 50);
        AddTrack(t, a, b);
        const int e = AddJxn(t, 2100, 1050);
        curve = t.GetTrackList().GetAt(t.NewCurve(b, e, CPoint(1100, 1050), 1000, false, false))->id;
        t.NewCtr(2500, 2000, 400);
        CRRTaskUndoer undo(&layout);
        t.AddTurntable(1000, 2000, 300, &undo);
        t.AddTransferTable(CRect(3000, 500, 3600, 1500), 0, &undo);
        t.NewStation(CRect(200, 200, 900, 400), "Depot");
        t.NewScnObj(CRect(1500, 2500, 1900, 2700), SCN_RECT);
        t.RebuildAllJxnLinks();
        t.ResolveAllLinks();
    }

    // Holds copies of the values, since the edits change the objects in place and a pointer would
    // show the new state on both sides.
    struct Shot {
        std::vector<CPoint> points;
        std::vector<CRect> rects;
        std::vector<int> senses;
    };

    Shot Take()
    {
        Shot s;
        for (CObj* o : t.GetJxnList().Items())
            s.points.push_back(dynamic_cast<Jxn*>(o)->GetPoint());
        for (CObj* o : t.GetCtrList().Items()) {
            s.points.push_back(dynamic_cast<Ctr*>(o)->GetPoint());
            s.rects.push_back(dynamic_cast<RRObj*>(o)->rect);
        }
        // Straight tracks add nothing here, as their ends are junctions already taken. A curve
        // keeps its own centre and end points, which could drift from the junctions, so they are
        // taken too.
        for (CObj* o : t.GetTrackList().Items())
            if (auto* c = dynamic_cast<Curve*>(o)) {
                for (const CPoint& p : {c->GetArc().ctr, c->GetArc().ps, c->GetArc().pn})
                    s.points.push_back(p);
                s.senses.push_back(c->GetArc().sense);
                s.senses.push_back(c->GetArc().RoundedRadius());
            }
        for (CObj* o : t.GetStationList().Items())
            s.rects.push_back(dynamic_cast<RRObj*>(o)->rect);
        for (CObj* o : t.GetScenery().Items()) {
            s.rects.push_back(dynamic_cast<RRObj*>(o)->rect);
            s.senses.push_back(static_cast<int>(dynamic_cast<ScnObj*>(o)->GetRotation()));
        }
        return s;
    }

    static void ExpectSame(const Shot& a, const Shot& b)
    {
        // Vectors are equal only with the same count and order, so an object lost, added or
        // reordered fails here as well.
        EXPECT_EQ(a.points, b.points);
        EXPECT_EQ(a.rects, b.rects);
        EXPECT_EQ(a.senses, b.senses);
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int curve = 0;
};

TEST_F(WholeNetworkTest, QuarterTurnMovesIntoExtentAndTurnsBackExactly)
{
    const Shot before = Take();
    t.RotateAll(true, true, CPoint(0, 0));
    // The turn maps (x, y) to (y, 4000 - x), so (100, 50) becomes (50, 3900). Width and height
    // change places.
    EXPECT_EQ(t.FindJxn(1)->GetPoint(), CPoint(50, 3900));
    EXPECT_EQ(layout.GetWidth(), 3000);
    EXPECT_EQ(layout.GetHeight(), 4000);
    // Left and right are the old y values 200 and 400. Top and bottom are 4000 - 900 = 3100 and
    // 4000 - 200 = 3800, swapped so that the rectangle stays upright.
    EXPECT_EQ(t.FindStation(1)->rect, CRect(200, 3100, 400, 3800));
    // The scenery object's centre turns with the layout; it turns itself by its angle.
    auto* scn = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(0));
    // The old centre (1700, 2600) goes to (2600, 4000 - 1700).
    EXPECT_EQ(scn->rect.CenterPoint(), CPoint(2600, 2300));
    EXPECT_DOUBLE_EQ(scn->GetRotation(), 270.0);
    t.RotateAll(false, true, CPoint(0, 0));
    EXPECT_EQ(layout.GetWidth(), 4000);
    ExpectSame(before, Take());
}

TEST_F(WholeNetworkTest, OffsetMovesEverythingAndKeepsTheTransferPit)
{
    const Shot before = Take();
    Xfertable* x = nullptr;
    for (CObj* o : t.GetCtrList().Items())
        if (auto* found = dynamic_cast<Xfertable*>(o))
            x = found;
    ASSERT_NE(x, nullptr);
    t.OffsetAll(300, -200);
    EXPECT_EQ(x->rect, CRect(3300, 300, 3900, 1300));
    // The bridge has to move with its pit: the middle of the top edge was (3300, 500), and adding
    // (300, -200) gives (3600, 300).
    EXPECT_EQ(x->GetTableTrack()->GetEndPoint(0), CPoint(3600, 300));
    EXPECT_EQ(t.FindJxn(1)->GetPoint(), CPoint(400, -150));
    EXPECT_EQ(dynamic_cast<Curve*>(t.FindTrack(curve))->GetArc().ctr, CPoint(1400, 850));
    t.OffsetAll(-300, 200);
    ExpectSame(before, Take());
}

TEST_F(WholeNetworkTest, RescaleMapsFromTheSnapshotAndDragsBackExactly)
{
    const Shot before = Take();
    const CRect r0(0, 0, 4000, 3000);
    t.BeginRescale(r0);
    // Each step is measured from the state BeginRescale saved, not from the step before. The
    // factors 2, 1.25 and 2 would otherwise multiply to 5 and put x = 100 at 500 instead of 200.
    for (const CRect& step : {CRect(0, 0, 8000, 3000), CRect(0, 0, 5000, 3000), CRect(0, 0, 8000, 3000)})
        t.RescaleToRect(step);
    EXPECT_EQ(t.FindJxn(1)->GetPoint(), CPoint(200, 50));
    auto* c = dynamic_cast<Curve*>(t.FindTrack(curve));
    // Only x is stretched, yet a curve has a single radius; with factor 2 along x and 1 along y it
    // becomes 2000.
    EXPECT_EQ(c->GetArc().RoundedRadius(), 2000);
    EXPECT_EQ(c->GetArc().ctr, CPoint(2200, 1050));
    t.RescaleToRect(r0);
    ExpectSame(before, Take());
}

TEST_F(WholeNetworkTest, MirrorFlipsTheCurveAndMirrorsBackTurnKeepsTheSense)
{
    t.DeselectAll();
    std::set<RRObj*> set;
    auto* c = dynamic_cast<Curve*>(t.FindTrack(curve));
    set.insert(c);
    set.insert(t.FindTrack(1));
    const Shot before = Take();
    const bool ccw = c->IsCcw();
    t.RotateOrMirrorSet(set, true, true, 0);
    // A mirror image bends the other way, so the sense must flip, while the arc's own end points
    // must still match the track's ends 0 and 1. The plain turn by 90 further down must leave the
    // sense alone.
    EXPECT_NE(c->IsCcw(), ccw);
    EXPECT_EQ(c->GetArc().ps, c->GetEndPoint(0));
    EXPECT_EQ(c->GetArc().pn, c->GetEndPoint(1));
    t.RotateOrMirrorSet(set, true, true, 0);
    ExpectSame(before, Take());

    t.RotateOrMirrorSet(set, false, false, 90);
    EXPECT_EQ(c->IsCcw(), ccw);
    EXPECT_EQ(c->GetArc().ps, c->GetEndPoint(0));
    EXPECT_EQ(c->GetArc().pn, c->GetEndPoint(1));
    EXPECT_EQ(c->GetArc().RoundedRadius(), 1000);
}

TEST(ImportTest, TrackRunBecomesATransferTableOverASceneryPit)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // Made before the setting is changed, because the guard copies the value when it is
    // constructed.
    SettingGuard guard(SettingNo::RoadbedWidth);
    GetSettings()[SettingNo::RoadbedWidth].value = "240";
    // The imported part: a direction track along x, then four tracks whose
    // ends give the pit's corners (0, 0), (1000, 0), (0, 600), (1000, 600).
    const std::pair<CPoint, CPoint> run[] = {
        {{0, 0}, {500, 0}},     {{0, 0}, {0, 600}},     {{1000, 0}, {1000, 600}},
        {{0, 0}, {1000, 0}},    {{1000, 0}, {0, 0}},
    };
    for (const auto& [p, q] : run)
        AddTrack(t, AddJxn(t, p.x, p.y), AddJxn(t, q.x, q.y));
    // The corners come from the tracks up to the one before the last index.
    t.ConvertTrackRunToXfertable(0, 5);

    EXPECT_TRUE(TrackAt(t, 0)->flags & RRF_MARK);
    ASSERT_EQ(t.GetScenery().GetCount(), 1);
    auto* scn = dynamic_cast<ScnObj*>(t.GetScenery().GetAt(0));
    // The rectangle is stored unturned about the pit's centre (500, 300), 842 wide and 1002 high.
    // Turned by 90 degrees it covers 1002 along x and 842 along y, which is 1000 + 2 and 600 + 240
    // + 2, with 240 the roadbed width.
    EXPECT_EQ(scn->rect, CRect(79, -201, 921, 801));
    EXPECT_DOUBLE_EQ(scn->GetRotation(), 90.0);
    Xfertable* x = nullptr;
    for (CObj* o : t.GetCtrList().Items())
        if (auto* found = dynamic_cast<Xfertable*>(o))
            x = found;
    ASSERT_NE(x, nullptr);
    // Table and scenery refer to each other by number, so both directions are checked.
    EXPECT_EQ(scn->GetTableNumber(), x->id);
    EXPECT_EQ(x->GetSceneryNumber(), scn->id);
    EXPECT_TRUE(x->flags & RRF_CONCEALED);
    EXPECT_TRUE(x->GetTableTrack()->flags & RRF_SCENERY_TABLE);
}

TEST(PolyEndTest, FirstPolylineWithAnEndNearEitherPoint)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    auto poly = [&](CPoint p, CPoint q) {
        return dynamic_cast<PolyObj*>(t.GetScenery().GetAt(t.NewPolyObj(p, q)));
    };
    PolyObj* a = poly({0, 0}, {100, 0});
    PolyObj* b = poly({500, 500}, {600, 600});
    b->SetLayer(2);
    bool nearP = false;
    const CObjList& list = t.GetScenery();
    // (103, 2) is about 3.6 from the end (100, 0), inside 5. nearP tells which of the two points
    // matched, and the next call matches by the second one.
    EXPECT_EQ(FindPolyEndingAt(list, {103, 2}, {900, 900}, 5, nullptr, -1, nearP), a);
    EXPECT_TRUE(nearP);
    EXPECT_EQ(FindPolyEndingAt(list, {900, 900}, {598, 604}, 5, nullptr, -1, nearP), b);
    EXPECT_FALSE(nearP);
    // Both points touch an end, but a is passed as the one to skip, so the search goes on to b.
    EXPECT_EQ(FindPolyEndingAt(list, {0, 0}, {600, 600}, 5, a, -1, nearP), b);
    // Layer 0 leaves out b, which is on layer 2, although the first point lies right on its end.
    // The calls with -1 find polylines on either layer.
    EXPECT_EQ(FindPolyEndingAt(list, {600, 600}, {0, 0}, 5, nullptr, 0, nearP), a);
    EXPECT_FALSE(nearP);
    EXPECT_EQ(FindPolyEndingAt(list, {300, 300}, {0, 10}, 0, nullptr, -1, nearP), nullptr);
}

TEST(SceneryGridTest, SnapsToTheNearestGridLine)
{
    SettingGuard guard(SettingNo::SceneryGridSize);
    GetSettings()[SettingNo::SceneryGridSize].value = "100";
    // 149 goes down to 100, and 150, halfway between two lines, goes up to 200.
    EXPECT_EQ(SnapToSceneryGrid(CPoint(149, 150)), CPoint(100, 200));
    EXPECT_EQ(SnapToSceneryGrid(CPoint(-30, -70)), CPoint(0, 0));
    // No grid, or a grid of no size, leaves the point where it is.
    for (const char* size : {"abc", "0", "0.4", "-50"}) {
        GetSettings()[SettingNo::SceneryGridSize].value = size;
        EXPECT_EQ(SnapToSceneryGrid(CPoint(149, 150)), CPoint(149, 150)) << size;
    }
}

} // namespace
