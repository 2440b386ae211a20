#include <gtest/gtest.h>

#include "foundation/QXElement.h"
#include "scenery/GeomUtil.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "track/TrkPos.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// A rectangle of main line, every piece pointing the same way round:
//
//   D(0,2000) <------------------------------ C(4000,2000)
//   |                                          ^
//   v                                          |
//   A(0,0) -> S1(1000,0) ---------> S2(3000,0) -> B(4000,0)
//                  \                 /
//                   P1 -----------> P2           (the passing siding, y = 500)
class LoopWithSiding : public ::testing::Test {
protected:
    LoopWithSiding()
    {
        a = AddJxn(t, 0, 0);
        s1 = AddJxn(t, 1000, 0);
        s2 = AddJxn(t, 3000, 0);
        b = AddJxn(t, 4000, 0);
        c = AddJxn(t, 4000, 2000);
        d = AddJxn(t, 0, 2000);
        p1 = AddJxn(t, 1500, 500);
        p2 = AddJxn(t, 2500, 500);
        aS1 = AddTrack(t, a, s1);
        main = AddTrack(t, s1, s2);
        s2B = AddTrack(t, s2, b);
        bC = AddTrack(t, b, c);
        cD = AddTrack(t, c, d);
        dA = AddTrack(t, d, a);
        sid1 = AddTrack(t, s1, p1);
        sid2 = AddTrack(t, p1, p2);
        sid3 = AddTrack(t, p2, s2);
        t.RebuildAllJxnLinks();
        // Both switches start on the main line.
        SetRoute(s1, main);
        SetRoute(s2, main);
    }

    // The first route through the switch that contains the track.
    void SetRoute(int jxn, int track) { t.FindJxn(jxn)->FindRouteFromTrack(track, true); }
    bool RouteHas(int jxn, int track)
    {
        Jxn* j = t.FindJxn(jxn);
        const JxnRoute& r = j->GetRoutes()[j->GetCurrentRoute()];
        return j->GetLinks()[r.a].track == track || j->GetLinks()[r.b].track == track;
    }
    TrkPos At(int track, int dist, bool toStart = false)
    {
        TrkPos p;
        p.TrkPosOnTrack(&t, track, dist, toStart);
        return p;
    }

    Layout layout;
    Tracks& t = layout.GetTracks();
    int a = 0, s1 = 0, s2 = 0, b = 0, c = 0, d = 0, p1 = 0, p2 = 0;
    int aS1 = 0, main = 0, s2B = 0, bC = 0, cD = 0, dA = 0, sid1 = 0, sid2 = 0, sid3 = 0;
    SettingGuard autoOpen{SettingNo::AutoOpenMode};
    SettingGuard barrel{SettingNo::BarrelThruMode};
};

} // namespace

TEST_F(LoopWithSiding, MovesAllTheWayRoundByTheCurrentRoutes)
{
    TrkPos p = At(aS1, 500);
    bool stopped = true;
    EXPECT_EQ(p.Move(12000, TRK_CROSS_PLAIN, &stopped), 12000);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(p.GetTrackNumber(), aS1);
    EXPECT_EQ(p.GetDistFromStart(), 500);
    EXPECT_FALSE(p.IsHeadingToStart());

    // Half way round, onto the far side of the rectangle.
    p.Move(500 + 2000 + 1000 + 2000 + 1500, TRK_CROSS_PLAIN, &stopped);
    EXPECT_EQ(p.GetTrackNumber(), cD);
    EXPECT_EQ(p.GetDistFromStart(), 1500);

    // The same walk measured.
    EXPECT_EQ(At(aS1, 500).DistanceTo(p), 7000);
    EXPECT_EQ(At(aS1, 500).DistanceTo(At(aS1, 200)), 300); // behind, same track
    // Round the other way: the siding is not on the current routes.
    EXPECT_EQ(At(aS1, 500).DistanceTo(At(sid2, 100)), 0);

    TrkPos search = At(s2B, 0);
    EXPECT_EQ(search.FindNextSwitch(), s1);
    TrkPos onJxn = At(aS1, 1000);
    EXPECT_EQ(onJxn.FindNextSwitch(), s2); // crosses the switch it stands on first
}

TEST_F(LoopWithSiding, TakesTheSidingThroughAThrownSwitchAndTrailsOut)
{
    SetRoute(s1, sid1);
    TrkPos p = At(aS1, 500);
    bool stopped = false;
    EXPECT_EQ(p.Move(600, TRK_CROSS_PLAIN, &stopped), 600);
    EXPECT_EQ(p.GetTrackNumber(), sid1);
    EXPECT_EQ(p.GetDistFromStart(), 100);

    // Trailing into S2, which is set for the main line: AutoOpenMode (the
    // default) throws it to the siding.
    GetSettings().SetBool(SettingNo::AutoOpenMode, true);
    GetSettings().SetBool(SettingNo::BarrelThruMode, false);
    t.FindJxn(s2)->SetRunThroughMark(false);
    const int sidingLeft = (707 - 100) + 1000 + 707;
    EXPECT_EQ(p.Move(sidingLeft + 200, TRK_CROSS_PLAIN, &stopped), sidingLeft + 200);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(p.GetTrackNumber(), s2B);
    EXPECT_EQ(p.GetDistFromStart(), 200);
    EXPECT_TRUE(RouteHas(s2, sid3));
    EXPECT_TRUE(t.FindJxn(s2)->HasRunThroughMark());
}

TEST_F(LoopWithSiding, ARefusedSwitchStopsThePositionOnItsJunction)
{
    GetSettings().SetBool(SettingNo::AutoOpenMode, false);
    GetSettings().SetBool(SettingNo::BarrelThruMode, false);
    TrkPos p = At(sid3, 200);
    bool stopped = false;
    EXPECT_EQ(p.Move(1000, TRK_CROSS_PLAIN, &stopped), 707 - 200);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(p.GetTrackNumber(), sid3);
    EXPECT_EQ(p.DistanceToNextJxn(), 0);
    EXPECT_TRUE(RouteHas(s2, main)); // unchanged

    // Barrel-through passes and leaves the switch as it was.
    GetSettings().SetBool(SettingNo::BarrelThruMode, true);
    EXPECT_EQ(p.Move(100, TRK_CROSS_PLAIN, &stopped), 100);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(p.GetTrackNumber(), s2B);
    EXPECT_TRUE(RouteHas(s2, main));
}

TEST_F(LoopWithSiding, ForwardAndBackwardMovesKeepTheFacing)
{
    TrkPos p = At(aS1, 500);
    EXPECT_EQ(p.Move(-100, TRK_CROSS_PLAIN), 100);
    EXPECT_EQ(p.GetDistFromStart(), 400);
    EXPECT_FALSE(p.IsHeadingToStart());

    // Backward over A onto D->A, which is entered at its end.
    p.Move(-600, TRK_CROSS_PLAIN);
    EXPECT_EQ(p.GetTrackNumber(), dA);
    EXPECT_FALSE(p.IsHeadingToStart());
    EXPECT_EQ(p.DistanceToEnd(), 200);

    // Exactly to the junction: on it, not over it; the next move crosses.
    TrkPos q = At(aS1, 400);
    EXPECT_EQ(q.Move(600, TRK_CROSS_PLAIN), 600);
    EXPECT_EQ(q.GetTrackNumber(), aS1);
    EXPECT_EQ(q.GetDistFromStart(), 1000);
    q.Move(1, TRK_CROSS_PLAIN);
    EXPECT_EQ(q.GetTrackNumber(), main);
    EXPECT_EQ(q.GetDistFromStart(), 1);
}

TEST(TrkPosDeadEnd, ACarStopsHalfItsLengthShortOfAnOpenEnd)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int j1 = AddJxn(t, 0, 0), j2 = AddJxn(t, 1000, 0);
    const int track = AddTrack(t, j1, j2);
    t.RebuildAllJxnLinks();
    Car car;
    car.SetLength(400);

    struct Case {
        int dist, move, moved, endDist;
    } cases[] = {
        {850, 300, 0, 850},    // 150 from the end: refused
        {750, 300, 250, 1000}, // 250 from the end: ends on the junction
        {1000, 10, 0, 1000},   // and the next move is refused
    };
    for (const Case& k : cases) {
        TrkPos p;
        p.TrkPosOnTrack(&t, track, k.dist, false);
        bool stopped = false;
        EXPECT_EQ(p.Move(k.move, TRK_CROSS_PLAIN, &stopped, &car), k.moved) << k.dist;
        EXPECT_TRUE(stopped) << k.dist;
        EXPECT_EQ(p.GetDistFromStart(), k.endDist) << k.dist;
    }

    // Backward, away from the end, is free.
    TrkPos p;
    p.TrkPosOnTrack(&t, track, 900, false);
    bool stopped = true;
    EXPECT_EQ(p.Move(-300, TRK_CROSS_PLAIN, &stopped, &car), 300);
    EXPECT_FALSE(stopped);

    // An unknown track cannot be left.
    TrkPos lost;
    lost.TrkPosOnTrack(&t, 99, 0, false);
    EXPECT_EQ(lost.Move(100, TRK_CROSS_PLAIN, &stopped), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(lost.GetPoint(), CPoint(0, 0));
}

TEST(TrkPosLinkEnd, ALayoutLinkEndStopsThePositionEvenWithAWayOn)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int j1 = AddJxn(t, 0, 0), j2 = AddJxn(t, 1000, 0), j3 = AddJxn(t, 2000, 0);
    const int linked = AddTrack(t, j1, j2);
    AddTrack(t, j2, j3);
    t.RebuildAllJxnLinks();
    t.FindTrack(linked)->SetHasLink(true);
    t.FindJxn(j2)->flags |= RRF_LINK_END;

    Car car;
    car.SetLength(400);
    TrkPos p;
    p.TrkPosOnTrack(&t, linked, 500, false);
    bool stopped = false;
    EXPECT_EQ(p.Move(800, TRK_CROSS_PLAIN, &stopped, &car), 500);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(p.GetTrackNumber(), linked);
    EXPECT_EQ(p.GetDistFromStart(), 1000);
}

TEST(TrkPosWalks, ZeroLengthCycleAndClosedCircuitsEnd)
{
    Layout layout;
    Tracks& t = layout.GetTracks();
    // Two junctions on one point, joined twice: a cycle that is never longer than 0.
    const int x = AddJxn(t, 500, 500), y = AddJxn(t, 500, 500);
    const int first = AddTrack(t, x, y);
    AddTrack(t, y, x);
    // A plain oval elsewhere, and a piece that no route reaches.
    const int o1 = AddJxn(t, 5000, 0), o2 = AddJxn(t, 6000, 0), o3 = AddJxn(t, 5500, 800);
    const int oval = AddTrack(t, o1, o2);
    AddTrack(t, o2, o3);
    AddTrack(t, o3, o1);
    const int apart = AddTrack(t, AddJxn(t, 9000, 0), AddJxn(t, 9500, 0));
    t.RebuildAllJxnLinks();

    TrkPos p;
    p.TrkPosOnTrack(&t, first, 0, false);
    bool stopped = false;
    EXPECT_EQ(p.Move(100, TRK_CROSS_PLAIN, &stopped), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(p.Describe(false), "TJD ERROR - zero-length track");

    TrkPos target;
    target.TrkPosOnTrack(&t, apart, 10, false);
    TrkPos onOval;
    onOval.TrkPosOnTrack(&t, oval, 100, false);
    EXPECT_EQ(p.DistanceTo(target), 0);
    EXPECT_EQ(onOval.DistanceTo(target), 0);
    EXPECT_EQ(onOval.FindNextSwitch(), -1);
    // A long move round the oval still goes the whole way.
    EXPECT_EQ(onOval.Move(50000, TRK_CROSS_PLAIN, &stopped), 50000);
    EXPECT_FALSE(stopped);
}

TEST_F(LoopWithSiding, TriggerCountsAheadWithinRangeAndOnTheEntryPointOnce)
{
    struct Case {
        int posDist;
        bool toStart;
        int trigDist;
        int range;
        bool expected;
    } cases[] = {
        {100, false, 300, 200, true},  {100, false, 300, 199, false}, {300, false, 100, 500, false},
        {300, true, 100, 200, true},   {300, true, 500, 500, false},  {0, false, 0, 10, true},
        {400, false, 400, 10, false},  {1000, true, 1000, 10, true},  {999, true, 999, 10, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TrkPos::IsAheadWithin(At(aS1, k.posDist, k.toStart), At(aS1, k.trigDist), k.range),
                  k.expected)
            << k.posDist << " " << k.toStart << " " << k.trigDist;
    EXPECT_FALSE(TrkPos::IsAheadWithin(At(aS1, 100), At(main, 200), 5000));

    // Move reports a trigger on a later track once it gets there.
    TrkPos p = At(aS1, 900);
    const TrkPos trigger = At(main, 50);
    bool triggered = false;
    p.Move(100, TRK_CROSS_PLAIN, nullptr, nullptr, &trigger, &triggered);
    EXPECT_FALSE(triggered);
    p.Move(100, TRK_CROSS_PLAIN, nullptr, nullptr, &trigger, &triggered);
    EXPECT_TRUE(triggered);
}

TEST_F(LoopWithSiding, DescribesItselfAndIsPlacedAgainFromTheText)
{
    struct Case {
        int dist;
        bool toStart;
        bool reversed;
        const char* text;
    } cases[] = {
        {250, false, false, "(T1 J1 25)"},
        {250, false, true, "(T1 J1 25r)"},
        {250, true, false, "(T1 J2 75)"},
        {5, false, false, "(T1 J1 1)"},  // 0.5 rounds away from zero
        {1000, true, false, "(T1 J2 0)"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(At(aS1, k.dist, k.toStart).Describe(k.reversed), k.text);
        // Percentage placing from the junction behind gives the position back.
        TrkPos q = At(main, 0);
        const double fromBehind = k.toStart ? 1000 - k.dist : k.dist;
        ASSERT_TRUE(q.SetAtPercent(aS1, k.toStart ? s1 : a, fromBehind / 10.0));
        EXPECT_EQ(q.GetDistFromStart(), k.dist);
        EXPECT_EQ(q.IsHeadingToStart(), k.toStart);
    }
    TrkPos q;
    q.TrkPosOnTrack(&t, 0, 0, false);
    EXPECT_EQ(q.GetTrackNumber(), aS1); // the first track of the list
    EXPECT_FALSE(q.SetAtPercent(77, a, 50));
    EXPECT_EQ(q.GetTrackNumber(), 77);
    EXPECT_EQ(q.Describe(false), "TJD ERROR - unknown track 77");
    EXPECT_EQ(At(main, 20, true).Dump(), "TRKPOS trkno   2  distS   20  goingS 1");
}

TEST_F(LoopWithSiding, XmlKeepsTrackDistanceAndHeading)
{
    for (bool toStart : {false, true}) {
        QXElement elem("car", "");
        At(main, 1234, toStart).ExchangeXml(elem, false);
        EXPECT_EQ(elem.GetAttr("trk"), "2");
        EXPECT_EQ(elem.GetAttr("dists"), "1234");
        EXPECT_EQ(elem.GetAttr("gs"), toStart ? "1" : "");
        EXPECT_EQ(elem.m_attrs.size(), toStart ? 3u : 2u);
        TrkPos back;
        back.ExchangeXml(elem, true);
        EXPECT_EQ(back.GetTrackNumber(), main);
        EXPECT_EQ(back.GetDistFromStart(), 1234);
        EXPECT_EQ(back.IsHeadingToStart(), toStart);
    }
    QXElement odd("car", "");
    odd.AddAttr("trk", "x");
    odd.AddAttr("gs", "2");
    TrkPos back = At(main, 5, true);
    back.ExchangeXml(odd, true);
    EXPECT_EQ(back.GetTrackNumber(), 0);
    EXPECT_FALSE(back.IsHeadingToStart());
}

// Positions and pieces keep the track and junctions they found; a change of
// the lists must show at once, as a fresh lookup would.
TEST_F(LoopWithSiding, KeptLookupsFollowRenumberingAndRemoval)
{
    TrkPos p = At(main, 500);
    Track* mainTrack = t.FindTrack(main);
    ASSERT_EQ(p.GetTrack(), mainTrack);
    const CPoint before = p.GetPoint();

    const int renumbered = t.GetHighestNumber(false) + 5;
    ASSERT_TRUE(t.GetTrackList().Renumber(mainTrack, renumbered));
    EXPECT_EQ(p.GetTrack(), t.FindTrack(main));
    EXPECT_EQ(p.GetTrack(), nullptr);
    const TrkPos copy = p;
    p.SetTrackNumber(renumbered);
    EXPECT_EQ(p.GetTrack(), mainTrack);
    EXPECT_EQ(p.GetPoint(), before);
    EXPECT_EQ(copy.GetTrack(), nullptr);

    // A junction that moves without any list change (a turning table's)
    // takes the piece's points with it.
    Jxn* end = t.FindJxn(s2);
    end->MoveBy(0, 400);
    EXPECT_EQ(p.GetPoint(), PointAlongLine(t.FindJxn(s1)->GetPoint(), end->GetPoint(), 500));
    EXPECT_NE(p.GetPoint(), before);
    end->MoveBy(0, -400);
    EXPECT_EQ(p.GetPoint(), before);

    // The junction at the start of the piece.
    Jxn* start = t.FindJxn(s1);
    ASSERT_EQ(mainTrack->GetJxnAtEnd(0), start);
    ASSERT_TRUE(t.GetJxnList().Renumber(start, renumbered + 1));
    EXPECT_EQ(mainTrack->GetJxnAtEnd(0), t.FindJxn(mainTrack->GetStartJxn()));
    ASSERT_TRUE(t.GetJxnList().Renumber(start, s1));
    EXPECT_EQ(mainTrack->GetJxnAtEnd(0), start);

    // Gone from the list: no position holds on to it.
    TrkPos onSiding = At(sid2, 100);
    ASSERT_NE(onSiding.GetTrack(), nullptr);
    t.GetTrackList().RemoveAndDelete(t.FindTrack(sid2));
    EXPECT_EQ(onSiding.GetTrack(), nullptr);
    EXPECT_EQ(onSiding.GetPoint(), CPoint(0, 0));

    // Another layout's network under the same numbers.
    Layout second;
    Tracks& t2 = second.GetTracks();
    const int j1 = AddJxn(t2, 0, 0);
    const int j2 = AddJxn(t2, 100, 0);
    const int only = AddTrack(t2, j1, j2);
    TrkPos moved = At(only, 10);
    ASSERT_NE(moved.GetTrack(), nullptr);
    moved.SetTracks(&t2);
    EXPECT_EQ(moved.GetTrack(), t2.FindTrack(only));
}

TEST_F(LoopWithSiding, BoundaryJunctionIsRememberedForTheLatestMove)
{
    t.FindJxn(s1)->flags |= RRF_DISPLAY_BOUNDARY;
    TrkPos p = At(aS1, 900);
    p.Move(200, TRK_CROSS_PLAIN);
    EXPECT_EQ(p.GetLastBoundaryJxn(), s1);
    p.Move(200, TRK_CROSS_PLAIN);
    EXPECT_EQ(p.GetLastBoundaryJxn(), 0);
}

namespace {

// A two-car train on the loop whose script waits at a junction.
class TrainCrossing : public LoopWithSiding {
protected:
    TrainCrossing()
    {
        train = new Train(&layout.GetTrains());
        train->id = 1;
        layout.GetTrains().AddTrain(train);
        for (int i = 0; i < 2; ++i) {
            Car car;
            car.id = i + 1;
            car.SetLength(400);
            train->AddCar(car);
        }
        TScriptMgr& mgr = layout.GetScripts();
        TScript script(&mgr, "AFTER 2\r\nSTOP");
        ScrStatement wait;
        wait.startsWait = 1;
        wait.waitKind = SCR_WAIT_AFTER_JXN;
        wait.waitValue = s1;
        script.statements.push_back(wait);
        script.statements.push_back(ScrStatement());
        const int id = mgr.AddScript(script);
        mgr.LinkTrainScript(train, id, false);
        scr = mgr.FindById(id);
        scr->running = 1;
        scr->current = 0;
        scr->BeginStatement();
    }

    Train* train = nullptr;
    TScript* scr = nullptr;
};

} // namespace

TEST_F(TrainCrossing, TheRearCarPassingAJunctionArmsTheAfterJunctionTrigger)
{
    ASSERT_EQ(train->GetScript(), scr);
    Car* lead = train->GetCar(0);
    Car* rear = train->GetCar(1);

    // The lead car's crossing is a "reached", which this wait ignores.
    TrkPos p = At(aS1, 900);
    p.Move(200, TRK_CROSS_CAR, nullptr, lead);
    EXPECT_FALSE(scr->IsSatisfied());

    // The rear car passing it satisfies the wait, which then holds until the
    // rear is AfterJxnDist plus half its length beyond the junction.
    TrkPos r = At(aS1, 900);
    r.Move(200, TRK_CROSS_REAR, nullptr, rear);
    EXPECT_FALSE(scr->IsSatisfied());
    EXPECT_EQ(scr->PeekCurrentStatement().waitKind, SCR_WAIT_AFTER_JXN_TRIGGER);
    EXPECT_TRUE(scr->IsWaitingForTrackPos());
    const TrkPos& trigger = rear->GetTrigger();
    EXPECT_EQ(trigger.GetTrackNumber(), main);
    EXPECT_EQ(trigger.GetDistFromStart(), 300 + 200);

    scr->OnTrackPosReached(trigger.GetTrackNumber(), trigger.GetDistFromStart(), false, 2000, s1, s2);
    EXPECT_TRUE(scr->IsSatisfied());
    EXPECT_EQ(scr->PeekCurrentStatement().waitKind, SCR_WAIT_AFTER_JXN);
}

TEST_F(TrainCrossing, AReachedWaitIsHeldOnlyForALongerTrain)
{
    scr->GetCurrentStatement().waitKind = SCR_WAIT_JXN;
    // A plain crossing offers nothing.
    TrkPos q = At(aS1, 900);
    q.Move(200, TRK_CROSS_PLAIN, nullptr, train->GetCar(0));
    EXPECT_FALSE(scr->IsSatisfied());

    // A lead car reaching it satisfies it.
    TrkPos p = At(aS1, 900);
    p.Move(200, TRK_CROSS_CAR, nullptr, train->GetCar(0));
    EXPECT_TRUE(scr->IsSatisfied());

    // Offered both events (as for a lone car) on a train of two cars, the
    // reached wait is held back; its kind is not one a trigger replaces.
    scr->SetSatisfied(false);
    TrkPos r = At(aS1, 900);
    r.Move(200, TRK_CROSS_ONLY_CAR, nullptr, train->GetCar(1));
    EXPECT_FALSE(scr->IsSatisfied());
    EXPECT_EQ(scr->PeekCurrentStatement().waitKind, SCR_WAIT_JXN);
    EXPECT_EQ(train->GetCar(1)->GetTrigger().GetTrackNumber(), main);

    // A train of one car goes on at once.
    train->GetCars().pop_back();
    TrkPos lone = At(aS1, 900);
    lone.Move(200, TRK_CROSS_ONLY_CAR, nullptr, train->GetCar(0));
    EXPECT_TRUE(scr->IsSatisfied());
}
