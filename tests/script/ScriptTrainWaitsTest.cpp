// Waits of a train's script that the train decides: a stop that has already
// happened, and track positions handed to the car that watches for them.
#include <gtest/gtest.h>

#include "script/TScriptMgr.h"
#include "trains/RunningFixtures.h"
#include "ScriptFixtures.h"

namespace script_train_waits_test {

using script_fixtures::RecordingExecutor;

// Steps scripts against trains on a small test layout to see which waits a train's own state
// settles. LinkedScript stores, links and compiles a script, and Step then runs it: true means it
// stopped at a wait, false that it reached its end. Between two Steps, Tick moves the train until
// a car meets the wait.
class ScriptTrainWaits : public TrainNetwork {
protected:
    TScript* LinkedScript(Train* train, const CString& text)
    {
        TScriptMgr& scripts = layout.GetScripts();
        const int id = scripts.AddScript(TScript(&scripts, text));
        scripts.LinkTrainScript(train, id, false);
        TScript* script = scripts.FindById(id);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(script && script->Compile());
        return script;
    }
};

TEST_F(ScriptTrainWaits, OnStopIsPassedOverWhileTheTrainStands)
{
    Train* standing = MakeTrain({kDiesel}, At(spur, 1500));
    TScript* script = LinkedScript(standing, "ON STOP\r\nECHO went on");
    RecordingExecutor exec;
    EXPECT_FALSE(script->Step(exec.Get(), standing));
    EXPECT_EQ(exec.Joined(), "ECHO went on");

    Train* moving = MakeTrain({kDiesel}, At(aS1, 200));
    Run(*moving, 200);
    Tick(20, 5); // under way
    // A train still at rest would repeat the case above instead of testing a real wait.
    ASSERT_GT(moving->GetSpeed(), 0.01);
    TScript* waiting = LinkedScript(moving, "ON STOP\r\nECHO stopped");
    RecordingExecutor waitExec;
    EXPECT_TRUE(waiting->Step(waitExec.Get(), moving));
    EXPECT_TRUE(waiting->IsWaiting());
    EXPECT_TRUE(waitExec.ran.empty());
}

TEST_F(ScriptTrainWaits, TrackPositionsAreWatchedByTheLeadOrTheLastCar)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kCaboose}, At(aS1, 200));
    Run(*train, 200);
    CString text;
    // The third number is a percentage of the track: 50 on 2000 units means 1000 from S1.
    text.Format("AT (%d %d 50)\r\nECHO lead there\r\nAFTER (%d %d 50)\r\nECHO rear there", main, s1, main, s1);
    TScript* script = LinkedScript(train, text);
    RecordingExecutor exec;

    EXPECT_TRUE(script->Step(exec.Get(), train));
    ASSERT_TRUE(script->IsWaitingForTrackPos());
    Car* lead = train->GetCar(train->GetFrontCarIndex());
    Car* rear = train->GetCar(train->GetRearCarIndex());
    EXPECT_EQ(lead->GetTrigger().GetTrackNumber(), main);
    // The bound turns a wait that is never met into a failure below instead of an endless loop.
    for (int i = 0; i < 4000 && !script->IsSatisfied(); ++i)
        Tick(1, 5);
    ASSERT_TRUE(script->IsSatisfied());
    // Half way along the 2000-unit main line from S1.
    EXPECT_EQ(lead->GetPos().GetTrackNumber(), main);
    // The train moves in steps, so it is read slightly beyond the mark.
    EXPECT_NEAR(lead->GetPos().GetDistFromStart(), 1000, 20);

    // This Step echoes, then reaches AFTER, which hands the same position to the rear car.
    EXPECT_TRUE(script->Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO lead there");
    EXPECT_EQ(rear->GetTrigger().GetTrackNumber(), main);
    for (int i = 0; i < 4000 && !script->IsSatisfied(); ++i)
        Tick(1, 5);
    ASSERT_TRUE(script->IsSatisfied());
    EXPECT_NEAR(rear->GetPos().GetDistFromStart(), 1000, 20);
    EXPECT_FALSE(script->Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO lead there|ECHO rear there");
}

TEST_F(ScriptTrainWaits, APositionAStandingTrainCannotReachIsPassedOver)
{
    Train* train = MakeTrain({kDiesel}, At(aS1, 200));
    CString text;
    // Track 999 is not in the layout; one Step must get past both waits.
    text.Format("AT (%d %d 50)\r\nECHO on\r\nAT (999 %d 50)\r\nECHO past a missing track", main, s1, s1);
    TScript* script = LinkedScript(train, text);
    RecordingExecutor exec;
    EXPECT_FALSE(script->Step(exec.Get(), train));
    EXPECT_EQ(exec.Joined(), "ECHO on|ECHO past a missing track");
}

} // namespace script_train_waits_test
