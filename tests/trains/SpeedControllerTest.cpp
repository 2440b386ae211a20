/*
 * Checks how a speed controller moves its speed toward a target and turns speed and elapsed time
 * into whole units of distance, then how a train uses it to start, stop and resume. Time passes
 * only when a test advances the manual clock, and a step works from the time since the previous
 * one, so the order of setting a speed, advancing and stepping decides the result. AccelFactor
 * selects between an immediate change of speed and a gradual one. The first tests drive a bare
 * controller; the later ones go through a train on the track network.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "track/LayoutUnits.h"
#include "trains/RunningFixtures.h"

namespace {

class MoverTest : public ::testing::Test {
protected:
    // One step of a controller set to the speeds after the tick.
    Mover StepOnce(double current, double target, uint32_t tickMs)
    {
        Mover m;
        m.SetCurrentSpeed(current);
        m.SetTargetSpeed(target);
        // The clock has to restart before the advance, so that the step sees exactly tickMs of
        // elapsed time.
        m.RestartClock();
        clock.Advance(tickMs);
        m.Step();
        return m;
    }

    FakeModelServices services;
    ManualTrainClock clock;
    // Declared after clock because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the clock still exists.
    ScopedTrainClock scope{clock};
    SettingGuard accel{SettingNo::AccelFactor};
};

struct AccelCase {
    int factor;
    double current;
    double target;
    uint32_t tickMs;
    // Current speed after a single step, not the distance covered.
    double expected;
};

} // namespace

TEST_F(MoverTest, SpeedApproachesTheTargetAlongTheCurve)
{
    const AccelCase cases[] = {
        {10, 0, 10, 20, 2.75},                            // (v/350 + 1) x 2.75 per 20 ms
        {10, 0, 10, 40, 5.5},                             // scaled up by the tick
        {10, 0, 10, 5, 0.6875},                           // and down: a short tick, a small step
        {10, 0, 1, 20, 1},                                // never past the target
        {10, 100, 0, 20, 100 - (100.0 / 350 + 1) * 2.75}, // braking
        {10, 10, 10.004, 20, 10.004},                     // a small difference snaps
        {0, 0, 300, 5, 300},                              // factor 0: at once
        {105, 0, 100, 40, 4},                             // factor 5, not scaled by the tick
        {40, 0, 100, 20, 0.25},                           // beyond 20 counts as 20
    };
    for (const AccelCase& c : cases) {
        GetSettings().SetInt(SettingNo::AccelFactor, c.factor);
        EXPECT_NEAR(StepOnce(c.current, c.target, c.tickMs).GetCurrentSpeed(), c.expected, 1e-9)
            << "factor " << c.factor << " from " << c.current << " to " << c.target;
    }
}

TEST_F(MoverTest, DistanceKeepsItsFractionAtAnyTickLength)
{
    // At any speed and tick the train covers speed x time, not the sum of
    // each tick's rounded share.
    GetSettings().SetInt(SettingNo::AccelFactor, 0);
    // At 100 units a second a 5 ms tick covers half a unit. Rounded tick by tick, the 2000 ticks
    // would add up to 0 or 2000 instead of 1000.
    const struct {
        double speed;
        uint32_t tickMs;
    } cases[] = {{100, 5}, {50, 5}, {100, 3}, {37.5, 7}, {250, 1}, {10, 5}};
    for (const auto& c : cases) {
        Mover m;
        m.SetTargetSpeed(c.speed);
        long total = 0;
        uint32_t ms = 0;
        // Ticks of 3 and 7 ms don't divide 10000, so these runs end at 10002 and 10003 ms; the
        // expected distance therefore uses ms and not a fixed ten seconds.
        while (ms < 10000) {
            clock.Advance(c.tickMs);
            ms += c.tickMs;
            total += m.Step();
        }
        // Step returns whole units, so up to one unit may still be held back as a fraction.
        EXPECT_NEAR(total, c.speed * ms / 1000.0, 1.0)
            << c.speed << " units/s at " << c.tickMs << " ms";
    }
}

TEST_F(MoverTest, AccelerationDoesNotDependOnTheTickLength)
{
    // One second of acceleration from rest gives the same speed and distance
    // whether the heartbeat runs at 1, 5, 10, 20 or 40 ms.
    GetSettings().SetInt(SettingNo::AccelFactor, 10);
    // Every tick length used here divides 1000, so each run lasts exactly one second. A new Mover
    // for each run keeps speed and leftover distance from carrying over.
    auto run = [&](uint32_t tickMs, double& speed) {
        Mover m;
        // Must stay out of reach: after one second at factor 10 the speed is only about 168. A
        // target reached in time would give equal speeds at any tick length and prove nothing.
        m.SetTargetSpeed(500);
        long total = 0;
        for (uint32_t ms = 0; ms < 1000; ms += tickMs) {
            clock.Advance(tickMs);
            total += m.Step();
        }
        speed = m.GetCurrentSpeed();
        return total;
    };
    double reference = 0;
    const long referenceDistance = run(20, reference);
    // The tolerances below are shares of the reference, so a mover that never started would pass
    // them with zeros everywhere.
    ASSERT_GT(reference, 100);
    for (uint32_t tick : {1u, 5u, 10u, 40u}) {
        double speed = 0;
        const long distance = run(tick, speed);
        // The speed grows in steps along a curve, so the tick length makes a small difference; 2
        // percent of about 168 allows roughly 3.
        EXPECT_NEAR(speed, reference, reference * 0.02) << tick << " ms";
        EXPECT_NEAR(distance, referenceDistance, referenceDistance * 0.05) << tick << " ms";
    }
}

TEST_F(MoverTest, TellsOfSpeedChangesAndOfComingToRest)
{
    GetSettings().SetInt(SettingNo::AccelFactor, 10);
    Mover m;
    m.SetTargetSpeed(10);
    clock.Advance(20);
    // Starts as true so that the check below shows Step writing false, not just leaving the flag
    // alone.
    bool rest = true;
    m.Step(&rest);
    EXPECT_FALSE(rest);
    ASSERT_EQ(services.notices.size(), 1u);
    EXPECT_EQ(services.notices[0], TrainNotice::SpeedChanged);

    // Drops the notice of the start, so that the last one checked below comes from the braking.
    services.notices.clear();
    m.SetTargetSpeed(0);
    // The limit of 10 only keeps a failing run finite. From 2.75 the first braking step is already
    // slightly larger than the speed left, and the speed stops at 0 without going negative.
    for (int i = 0; i < 10 && !rest; ++i) {
        clock.Advance(20);
        m.Step(&rest);
    }
    EXPECT_TRUE(rest);
    EXPECT_EQ(m.GetCurrentSpeed(), 0);
    ASSERT_FALSE(services.notices.empty());
    EXPECT_EQ(services.notices.back(), TrainNotice::Stopped);
}

TEST_F(MoverTest, StartingFromRestMeasuresFromTheStartNotFromTheLastStop)
{
    GetSettings().SetInt(SettingNo::AccelFactor, 0);
    Mover m;
    clock.Advance(60000); // a minute standing
    m.SetTargetSpeed(100);
    clock.Advance(10);
    // 10 ms at 100 units a second is 1 unit. Counting the minute at rest as well would make the
    // train leap about 6001 units.
    EXPECT_EQ(m.Step(), 1);
}

namespace {

// The network fixture sets AccelFactor to 0, so a test that needs gradual acceleration sets its
// own factor.
class TrainSpeedTest : public TrainNetwork {};

} // namespace

TEST_F(TrainSpeedTest, SetSpeedIsCutToWhatTheTrainMayRun)
{
    const double max = GetMaxSpeedRRU();
    const struct {
        double set;
        bool engine;
        bool linkTrain;
        double target;
    } cases[] = {
        {50, true, false, 50},       {0.05, true, false, 0}, // below 0.1 is a stop
        {50, false, false, 0},       {50, false, true, 50},  // no engine: only a link train runs
        {max * 3, true, false, max},
    };
    for (const auto& c : cases) {
        Train* train = MakeTrain({c.engine ? kDiesel : kBoxcar}, At(spur, 1500));
        if (c.linkTrain)
            train->flags |= TRNF_LINK_TRAIN;
        Run(*train, c.set);
        // The cut shows in the controller's target: the boxcar alone is asked for 50 and gets 0,
        // but keeps 50 once it carries the link train flag.
        EXPECT_DOUBLE_EQ(train->GetMover().GetTargetSpeed(), c.target) << c.set;
        // Every case builds its train at the same spot, so the old one has to go first.
        layout.GetTrains().RemoveTrain(train, true, false);
    }
}

TEST_F(TrainSpeedTest, StopBrakesOrStopsDeadAndResumeBringsTheSpeedBack)
{
    GetSettings().SetInt(SettingNo::AccelFactor, 10);
    Train* train = MakeTrain({kDiesel}, At(spur, 1500));
    EXPECT_EQ(train->GetStopTime(), 0);
    train->Stop(false); // standing: no stop time
    EXPECT_EQ(train->GetStopTime(), 0);

    Run(*train, 80);
    // No tick has passed since the speed was applied, so the running speed is set by hand;
    // otherwise Stop would meet a standing train again.
    train->GetMover().SetCurrentSpeed(80);
    train->Stop(false);
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_EQ(train->GetSpeed(), 80); // it brakes over the next ticks
    EXPECT_GT(train->GetStopTime(), 0);
    // Resume comes while the train still runs at 80, and restores both the desired speed and the
    // controller's target.
    train->Resume();
    EXPECT_EQ(train->GetDesiredSpeed(), 80);
    EXPECT_EQ(train->GetMover().GetTargetSpeed(), 80);

    train->Stop(true);
    EXPECT_EQ(train->GetSpeed(), 0);
    EXPECT_EQ(train->GetMover().GetTargetSpeed(), 0);
    // Stopping dead clears the current and target speeds at once but keeps the speed to resume
    // with.
    EXPECT_EQ(train->GetResumeSpeed(), 80);
}

TEST_F(TrainSpeedTest, TrainAcceleratesThenBrakesToRestOnTheTrack)
{
    GetSettings().SetInt(SettingNo::AccelFactor, 10);
    // The whole run takes about 500 units, so the front ends near 1500 on a track of 2000 and
    // meets neither a junction nor a dead end.
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(main, 1000));
    Run(*train, 200);
    Tick(100, 5); // half a second
    const double halfway = train->GetSpeed();
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 200);
    Tick(400, 5);
    // 200 is reached after about 1.2 of the 2.5 seconds run so far. The exact comparison holds
    // because the last step ends on the target itself.
    EXPECT_DOUBLE_EQ(train->GetSpeed(), 200);
    train->Stop(false);
    Tick(1000, 5);
    EXPECT_EQ(train->GetSpeed(), 0);
    const int run = train->GetDistanceRun();
    Tick(100, 5);
    // A train at rest must not creep: half a second more adds nothing to the distance.
    EXPECT_EQ(train->GetDistanceRun(), run);
}
