#include <gtest/gtest.h>

#include <cmath>

#include "Services.h"
#include "scenery/GeomUtil.h"
#include "track/LayoutUnits.h"
#include "trains/RunningFixtures.h"

namespace {

class CollisionTest : public TrainNetwork {
protected:
    // A moving engine on the main heading for a standing cut of two cars
    // whose rear car stands 150 units ahead of it.
    void SetUpMeeting()
    {
        mover = MakeTrain({kDiesel}, At(main, 500));
        cut = MakeTrain({kBoxcar, kBoxcar}, At(main, 770));
    }

    Train* mover = nullptr;
    Train* cut = nullptr;
};

} // namespace

TEST_F(CollisionTest, SlowTrainsCoupleAndFastOnesBounce)
{
    GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
    const struct {
        double mph;
        double otherMph;
        TrainStepEvent event;
    } cases[] = {
        {10, 0, TrainStepEvent::Coupled},
        {20, 0, TrainStepEvent::BlockedReversed},
        {10, 20, TrainStepEvent::BlockedReversed}, // the other one is too fast
    };
    for (const auto& c : cases) {
        SetUpMeeting();
        layout.GetTrains().SelectTrain(mover);
        cut->SetDesiredSpeed(MphToRRUPerSec(c.otherMph));
        Run(*mover, MphToRRUPerSec(c.mph));
        TrainStepEvent e = TrainStepEvent::None;
        for (int i = 0; i < 400 && e == TrainStepEvent::None; ++i)
            e = Tick();
        EXPECT_EQ(e, c.event) << c.mph << " mph";
        layout.GetTrains().Clear();
    }
}

TEST_F(CollisionTest, CouplingMergesThePurgesTheEmptiedTrainAndKeepsSelection)
{
    SetUpMeeting();
    layout.GetTrains().SelectTrain(cut);
    const std::vector<int> cutCars = {cut->GetCars()[0].id, cut->GetCars()[1].id};
    Run(*mover, MphToRRUPerSec(5));
    TrainStepEvent e = TrainStepEvent::None;
    for (int i = 0; i < 2000 && e != TrainStepEvent::Coupled; ++i)
        e = Tick();
    ASSERT_EQ(e, TrainStepEvent::Coupled);
    ASSERT_EQ(layout.GetTrains().GetCount(), 1);
    EXPECT_EQ(layout.GetTrains().GetSelectedTrain(), mover);
    // Not reversed: the cut's cars go in front, the car that was hit next to
    // the engine, and they stand spaced as one train.
    ASSERT_EQ(mover->GetCarCount(), 3);
    EXPECT_EQ(mover->GetCars()[0].id, cutCars[0]);
    EXPECT_EQ(mover->GetCars()[1].id, cutCars[1]);
    EXPECT_TRUE(mover->GetCars()[2].IsEngine());
    EXPECT_EQ(Spacings(*mover), (std::vector<int>{120, 120}));
    for (int id : cutCars)
        EXPECT_TRUE(layout.GetTrains().IsCarIdUsed(id));
    // Both trains' sounds are kept by their engines.
    ASSERT_EQ(mover->GetEngineSounds().size(), 2u);
    EXPECT_EQ(mover->GetEngineSounds()[0].engineId, mover->GetCars()[2].id);
    EXPECT_EQ(mover->GetEngineSounds()[1].engineId, -1);
}

TEST_F(CollisionTest, HeadOnCouplingTurnsTheOtherTrainsCars)
{
    const struct {
        bool otherFacesUs;
        bool turned;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        mover = MakeTrain({kDiesel}, At(main, 500));
        // Heading back toward the mover when it faces us.
        cut = MakeTrain({kBoxcar}, At(main, 650, c.otherFacesUs));
        Run(*mover, MphToRRUPerSec(5));
        TrainStepEvent e = TrainStepEvent::None;
        for (int i = 0; i < 2000 && e != TrainStepEvent::Coupled; ++i)
            e = Tick();
        ASSERT_EQ(e, TrainStepEvent::Coupled);
        EXPECT_EQ((mover->GetCars()[0].flags & CARF_BACKWARDS) != 0, c.turned);
        layout.GetTrains().Clear();
    }
}

TEST_F(CollisionTest, OnlyEndCarsAheadOnTheRouteAreHit)
{
    SetRoute(s2, main);
    const struct {
        int track;
        int dist;
        bool toStart;
        int carIndex; // of the other train's three cars, the one we test near
        bool contact;
    } cases[] = {
        {s2B, 40, false, 0, true},     // the first car, just beyond S2 on the route
        {s2B, 280, false, 2, true},    // its last car, the train standing the other way round
        {sid3, 650, false, 0, false},  // beyond S2 but not on the exit from the main
        {main, 1800, false, 0, false}, // behind the tester
    };
    for (const auto& c : cases) {
        Train* tester = MakeTrain({kDiesel}, At(main, 1960));
        Train* other = MakeTrain({kBoxcar, kBoxcar, kBoxcar}, At(c.track, c.dist, c.toStart));
        if (c.carIndex == 2)
            other->ReverseCarOrder();
        Train* hit = nullptr;
        int index = -1;
        EXPECT_EQ(layout.GetTrains().FindCollision(*tester, 0, hit, index), c.contact)
            << c.track << " at " << c.dist;
        EXPECT_TRUE(RouteHas(s2, main)); // the test throws no switch
        layout.GetTrains().Clear();
    }
    // A middle car is never hit, however close.
    Train* tester = MakeTrain({kDiesel}, At(main, 1000));
    Train* other = MakeTrain({kBoxcar, kBoxcar, kBoxcar}, At(main, 1210));
    ASSERT_EQ(other->GetCars()[1].GetPos().GetDistFromStart(), 1090);
    tester->GetCars()[0].SetPosition(At(main, 1040), true);
    other->GetCars()[0].SetPosition(At(main, 1500), true);
    other->GetCars()[2].SetPosition(At(main, 1600), true);
    Train* hit = nullptr;
    int index = -1;
    EXPECT_FALSE(layout.GetTrains().FindCollision(*tester, 0, hit, index));
}

TEST_F(CollisionTest, CrashScattersCarsWithinTheSeverityBounds)
{
    GetSettings().SetInt(SettingNo::OpMode, 1);
    SettingGuard severity(SettingNo::CrashSeverity);
    GetSettings().SetInt(SettingNo::CrashSeverity, 35);
    SeedRand15(7);
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar, kBoxcar}, At(main, 1500));
    train->SetDesiredSpeed(GetMaxSpeedRRU());
    train->Crash(35);
    EXPECT_EQ(train->GetSpeed(), 0);
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    for (const Car& car : train->GetCars()) {
        ASSERT_TRUE(car.IsCrashed());
        // main runs along +x: a heading of 0 degrees.
        const double turn = std::atan2(car.GetCrashDir().y, car.GetCrashDir().x) * 180 / kPi;
        EXPECT_LE(std::fabs(turn), 52.5);
        const CPoint p = car.GetPos().GetPoint();
        EXPECT_EQ(car.GetCrashCentre().x, p.x);
        EXPECT_LE(std::abs(car.GetCrashCentre().y - p.y), 100 * 35 / 100);
    }
    // At set speed 0 nothing is turned or pushed.
    train->Crash(35);
    for (const Car& car : train->GetCars()) {
        EXPECT_EQ(car.GetCrashDir(), CPoint(1000, 0));
        EXPECT_EQ(car.GetCrashCentre(), car.GetPos().GetPoint());
    }
    // The next move puts the crashed train back on its track, spaced.
    Run(*train, 100);
    Tick(10);
    EXPECT_FALSE(train->GetCars()[0].IsCrashed());
    EXPECT_EQ(Spacings(*train), (std::vector<int>{120, 120, 120, 120}));
}

TEST_F(CollisionTest, FastTrainStopsDeadInOpModeTwo)
{
    GetSettings().SetInt(SettingNo::OpMode, 2);
    SetUpMeeting();
    layout.GetTrains().SelectTrain(mover);
    Run(*mover, MphToRRUPerSec(40));
    TrainStepEvent e = TrainStepEvent::None;
    for (int i = 0; i < 400 && e == TrainStepEvent::None; ++i)
        e = Tick();
    EXPECT_EQ(e, TrainStepEvent::BlockedStopped);
    EXPECT_EQ(mover->GetSpeed(), 0);
    EXPECT_EQ(layout.GetCrashCount(), 1);
}

// The end cars' outlines are kept from tick to tick: after a train is
// taken off, and with a cut set down in the mover's way between ticks, the
// mover meets the cut where it stands now.
TEST_F(CollisionTest, EndCarsAreMetWhereTheyStandAfterChangesBetweenTicks)
{
    GetSettings().SetInt(SettingNo::CouplingSpeed, 15);
    mover = MakeTrain({kDiesel}, At(main, 500));
    cut = MakeTrain({kBoxcar, kBoxcar}, At(spur, 1500));
    Train* spare = MakeTrain({kBoxcar}, At(spur, 400));
    Run(*mover, MphToRRUPerSec(10));
    ASSERT_EQ(Tick(20), TrainStepEvent::None);
    layout.GetTrains().RemoveTrain(spare, true, false);
    ASSERT_EQ(layout.GetTrains().GetCount(), 2);
    ASSERT_EQ(Tick(20), TrainStepEvent::None);

    // Front car 390 units ahead of the mover, its rear car 270.
    cut->GetCars()[0].SetPosition(At(main, 890), true);
    cut->ArrangeCars(false);
    TrainStepEvent e = TrainStepEvent::None;
    for (int i = 0; i < 400 && e == TrainStepEvent::None; ++i)
        e = Tick();
    EXPECT_EQ(e, TrainStepEvent::Coupled);
}
