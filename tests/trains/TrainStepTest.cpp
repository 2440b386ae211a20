#include <gtest/gtest.h>

#include "script/TScriptMgr.h"
#include "trains/RunningFixtures.h"

namespace {

class TrainStepTest : public TrainNetwork {};

// An independent walk of the lead car's start by the distance run.
TrkPos Walked(TrkPos start, int distance)
{
    start.Move(distance, TRK_CROSS_PLAIN);
    return start;
}

} // namespace

TEST_F(TrainStepTest, TrainsThatCannotRunReportNothing)
{
    Train* empty = new Train(&layout.GetTrains());
    empty->id = 50;
    layout.GetTrains().AddTrain(empty);
    Train* standing = MakeTrain({kDiesel}, At(spur, 500));
    Train* noEngine = MakeTrain({kBoxcar}, At(spur, 1500));
    noEngine->GetMover().SetTargetSpeed(50); // even with a target it does not run
    for (Train* train : {empty, standing, noEngine}) {
        clock.Advance(20);
        TrainStepEvent e = TrainStepEvent::Crashed;
        EXPECT_FALSE(train->Step(e, 0, true));
        EXPECT_EQ(e, TrainStepEvent::None);
    }
}

TEST_F(TrainStepTest, RunsRoundTheLoopAtItsSpeedWithCarsSpaced)
{
    const TrkPos start = At(aS1, 800);
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kCaboose}, start);
    Run(*train, 250);
    Tick(2000, 5); // ten simulated seconds
    EXPECT_EQ(train->GetDistanceRun(), 2500);
    const TrkPos expected = Walked(start, 2500);
    const TrkPos& lead = train->GetCars()[0].GetPos();
    EXPECT_EQ(lead.GetTrackNumber(), expected.GetTrackNumber());
    EXPECT_EQ(lead.GetDistFromStart(), expected.GetDistFromStart());
    EXPECT_EQ(Spacings(*train), (std::vector<int>{120, 120, 120}));
}

TEST_F(TrainStepTest, JunctionsPassByRouteAndTheRunThroughRules)
{
    // Facing the siding at S1, the train takes it; trailing into S2 set for
    // the main, it passes only when switches open or are run through.
    const struct {
        bool autoOpen;
        bool barrelThru;
        bool passes;
        bool thrown;
    } cases[] = {
        {true, false, true, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        GetSettings().SetBool(SettingNo::AutoOpenMode, c.autoOpen);
        GetSettings().SetBool(SettingNo::BarrelThruMode, c.barrelThru);
        SetRoute(s1, sid1);
        SetRoute(s2, main);
        Train* train = MakeTrain({kDiesel}, At(aS1, 500));
        Run(*train, 200);
        const int before = layout.GetCrashCount();
        Tick(3500, 5); // 3500 units: past S2 by way of the siding
        EXPECT_TRUE(t.FindTrack(sid2)->IsTraversed());
        EXPECT_EQ(train->GetCars()[0].GetPos().GetTrackNumber() == s2B, c.passes)
            << c.autoOpen << c.barrelThru;
        EXPECT_EQ(RouteHas(s2, sid3), c.thrown);
        // Refused at S2, it bounced back once in "Op Mode" 0.
        EXPECT_EQ(layout.GetCrashCount() - before, c.passes ? 0 : 1);
        layout.GetTrains().RemoveTrain(train, true, false);
    }
}

TEST_F(TrainStepTest, DeadEndIsAnsweredByTheOpMode)
{
    const struct {
        int opMode;
        bool drag;
        bool opening;
        TrainStepEvent event;
        bool reversed;
        bool stopped;
        int incidents;
    } cases[] = {
        {0, false, false, TrainStepEvent::BlockedReversed, true, false, 1},
        {2, false, false, TrainStepEvent::BlockedStopped, false, true, 1},
        {1, false, false, TrainStepEvent::Crashed, true, true, 1},
        {1, true, false, TrainStepEvent::None, false, false, 0}, // a drag never crashes
        {1, false, true, TrainStepEvent::None, false, false, 0}, // nor does opening a file
    };
    for (const auto& c : cases) {
        GetSettings().SetInt(SettingNo::OpMode, c.opMode);
        services.openingDocument = c.opening;
        // The lead car's centre 40 short of the dead end: within half a car.
        Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2960));
        Run(*train, 100);
        clock.Advance(20);
        TrainStepEvent e = TrainStepEvent::None;
        const int before = layout.GetCrashCount();
        train->Step(e, c.drag ? 10 : 0, !c.drag);
        EXPECT_EQ(e, c.event) << "op mode " << c.opMode;
        EXPECT_EQ(train->IsReversed(), c.reversed) << "op mode " << c.opMode;
        EXPECT_EQ(train->GetSpeed() == 0 && train->GetDesiredSpeed() == 0, c.stopped);
        EXPECT_EQ(layout.GetCrashCount() - before, c.incidents);
        EXPECT_EQ(train->GetCars()[0].GetPos().GetDistFromStart(), 2960);
        layout.GetTrains().RemoveTrain(train, true, false);
    }
}

TEST_F(TrainStepTest, HiddenTrackIsCrossedInOneMove)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(beforeHidden, 995));
    Run(*train, 200);
    clock.Advance(50); // 10 units: onto the hidden piece
    TrainStepEvent e = TrainStepEvent::None;
    ASSERT_TRUE(train->Step(e, 0, true));
    const TrkPos& lead = train->GetCars()[0].GetPos();
    EXPECT_EQ(lead.GetTrackNumber(), afterHidden);
    // The lead's move counts as whole: the car behind moved all 10 units.
    EXPECT_EQ(train->GetCars()[1].GetMoved(), 10);
}

TEST_F(TrainStepTest, LinkIsReachedByTheLeadAndPassedByTheRear)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(linked, 1800));
    Run(*train, 200);
    TrainStepEvent first = TrainStepEvent::None;
    int number = 0;
    for (int i = 0; i < 400 && first == TrainStepEvent::None; ++i) {
        clock.Advance(5);
        layout.GetTrains().Step(first, nullptr, number);
    }
    EXPECT_EQ(first, TrainStepEvent::LinkEntered);
    EXPECT_EQ(number, train->id);
    const Car& lead = train->GetCars()[0];
    EXPECT_TRUE(lead.flags & CARF_CROSSING_LINK);
    EXPECT_EQ(lead.GetPos().DistanceToEnd(), 0);
    EXPECT_TRUE(train->IsLinkTrain());

    // The cars behind close up onto the link one after the other until the
    // rear car reaches it.
    TrainStepEvent e = TrainStepEvent::None;
    for (int i = 0; i < 2000 && e != TrainStepEvent::LinkLeft; ++i) {
        clock.Advance(5);
        layout.GetTrains().Step(e, nullptr, number);
    }
    EXPECT_EQ(e, TrainStepEvent::LinkLeft);
    EXPECT_EQ(train->GetCars()[2].GetPos().DistanceToEnd(), 0);
    EXPECT_EQ(layout.GetCrashCount(), 0);
}

TEST_F(TrainStepTest, StationArrivalAndDepartureFollowTheLabels)
{
    const struct {
        const char* from;
        const char* to;
        bool arrived;
        bool departed;
    } cases[] = {
        {"A", "", false, true},  {"", "B", true, false},   {"A", "B", true, true},
        {"~", "", false, false}, {"A", "A", false, false},
    };
    for (const auto& c : cases) {
        t.FindTrack(aS1)->SetTag(c.from);
        t.FindTrack(main)->SetTag(c.to);
        Train* train = MakeTrain({kDiesel}, At(aS1, 995));
        Run(*train, 200);
        clock.Advance(50);
        TrainStepEvent e = TrainStepEvent::None;
        train->Step(e, 0, true);
        ASSERT_EQ(train->GetCars()[0].GetPos().GetTrackNumber(), main);
        const StationTracker& st = train->GetStationTracker();
        EXPECT_EQ(st.HasArrived(), c.arrived) << c.from << " -> " << c.to;
        EXPECT_EQ(st.HasDeparted(), c.departed) << c.from << " -> " << c.to;
        EXPECT_EQ(e == TrainStepEvent::StationEvent, c.arrived || c.departed);
        layout.GetTrains().RemoveTrain(train, true, false);
    }
}

TEST_F(TrainStepTest, LongTrainArrivesWithItsLeadAndDepartsWithItsRear)
{
    t.FindTrack(main)->SetTag("Station");
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(main, 1900));
    Run(*train, 200);
    bool departed = false, arrivedAgain = false;
    for (int i = 0; i < 600; ++i) {
        clock.Advance(5);
        TrainStepEvent e = TrainStepEvent::None;
        train->Step(e, 0, true);
        departed = departed || train->GetStationTracker().HasDeparted();
        arrivedAgain = arrivedAgain || train->GetStationTracker().HasArrived();
        // The lead leaves first: that is no departure yet.
        if (train->GetCars()[0].GetPos().GetTrackNumber() != main &&
            train->GetCars()[2].GetPos().GetTrackNumber() == main) {
            EXPECT_FALSE(departed);
        }
    }
    EXPECT_TRUE(departed);
    EXPECT_FALSE(arrivedAgain);
}

TEST_F(TrainStepTest, LeadCarJunctionEventIsSentOncePerTrain)
{
    // A script waits at S1, which the lead car has already passed: the cars
    // behind it crossing S1 must not satisfy the wait.
    TScriptMgr& scripts = layout.GetScripts();
    TScript script(&scripts, "wait jxn");
    ScrStatement wait;
    wait.waitKind = SCR_WAIT_JXN;
    wait.waitValue = s1;
    script.statements = {wait};
    const int id = scripts.AddScript(script);
    TScript* running = scripts.FindById(id);
    running->running = 1;
    running->waiting = 1;

    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kCaboose}, At(main, 150));
    scripts.LinkTrainScript(train, id, false);
    ASSERT_EQ(train->GetScript(), running);
    Run(*train, 200);
    Tick(100, 5); // 100 units: the two middle cars cross S1, the rear does not
    ASSERT_EQ(train->GetCars()[2].GetPos().GetTrackNumber(), main);
    ASSERT_NE(train->GetCars()[3].GetPos().GetTrackNumber(), main);
    EXPECT_FALSE(running->IsSatisfied());

    // The lead car crossing S2 is what the wait hears.
    running->statements[0].waitValue = s2;
    Tick(2000, 5);
    EXPECT_TRUE(running->IsSatisfied());
}

TEST_F(TrainStepTest, FirstEventOfTheTickIsReportedWhenTheSelectedTrainMoves)
{
    // The first train of the list leaves a labelled track; the selected
    // train behind it in the list reports nothing of its own.
    t.FindTrack(aS1)->SetTag("Yard");
    Train* leaving = MakeTrain({kDiesel}, At(aS1, 995));
    Train* selected = MakeTrain({kDiesel}, At(cD, 500));
    layout.GetTrains().SelectTrain(selected);
    Run(*leaving, 200);
    Run(*selected, 200);
    clock.Advance(50);
    TrainStepEvent e = TrainStepEvent::None;
    int number = 0;
    EXPECT_TRUE(layout.GetTrains().Step(e, nullptr, number));
    EXPECT_EQ(e, TrainStepEvent::StationEvent);
}

// The step places the cars behind the lead from what it found of each piece
// as it walked; a car placed on its own at the same position must come out
// the same, across junctions, round the switch and after a bounce at a dead
// end, which turns the walk round. The train's old bounds are those of its
// cars before they moved.
TEST_F(TrainStepTest, FollowingCarsArePlacedAsACarPlacedOnItsOwn)
{
    std::vector<int> kinds(30, kBoxcar);
    kinds[0] = kDiesel;
    Train* loop = MakeTrain(kinds, At(dA, 1900));
    Run(*loop, 400);
    std::vector<int> shortKinds(12, kBoxcar);
    shortKinds[0] = kDiesel;
    Train* bouncing = MakeTrain(shortKinds, At(spur, 1600));
    Run(*bouncing, 400);
    int mismatches = 0;
    for (int tick = 0; tick < 3000 && mismatches == 0; ++tick) {
        if (tick == 1500) {
            SetRoute(s1, sid1);
            SetRoute(s2, sid3);
        }
        Tick(1, tick % 2 ? 23 : 5);
        for (Train* train : {loop, bouncing}) {
            // What the view repaints: the cars' bounds before they moved.
            CRect before;
            for (const Car& car : train->GetCars())
                before.UnionRect(before, car.GetPreMoveRect());
            if (train->GetPrevBounds() != before) {
                ADD_FAILURE() << "tick " << tick << ", train " << train->id << ": bounds before";
                ++mismatches;
            }
            for (int i = 0; i < train->GetCarCount(); ++i) {
                const Car& car = train->GetCars()[i];
                Car alone = car;
                alone.SetPosition(alone.GetPos(), true);
                if (alone.rect != car.rect || alone.GetCorners() != car.GetCorners()) {
                    ADD_FAILURE() << "tick " << tick << ", train " << train->id << ", car " << i
                                  << " on track " << car.GetPos().GetTrackNumber() << " at "
                                  << car.GetPos().GetDistFromStart();
                    ++mismatches;
                }
            }
        }
    }
    EXPECT_GT(loop->GetDistanceRun(), 12000); // once round at least
    EXPECT_TRUE(bouncing->IsReversed() || bouncing->GetDistanceRun() > 3000);
}
