// The rewind point as the application serves it: Rewind All back to the
// arrangement of opening with the scripts as one undo step, and "Set Rewind
// Point" through the layout command.
#include "DocTestFixture.h"

#include "app/AppLayoutCommandServices.h"
#include "app/AppScriptServices.h"
#include "app/AppTrainOpsServices.h"
#include "doc/LayoutCommands.h"
#include "doc/TrainOpsServices.h"
#include "script/RecorderAction.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"

namespace doctest {

namespace rewind_point_app_test {

// The tests stand a two-car train at 400, capture that as the opening arrangement, move the train
// by hand and then send the real menu commands, with the application's services installed in place
// of the previous ones. Where the front car ends up tells which rewind point was used: 400 for the
// opening, another distance for a point set later. Message boxes are answered in advance through
// the fixture, and script positions show what a rewind resets and what undo returns.
constexpr int kSetRewindPoint = 33025;

class RewindPointAppTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        previousRun = SetRunControlServices(&AppScriptRunControl());
        previousCommands = SetLayoutCommandServices(&AppLayoutCommandServices());
        doc = OpenActive("rewound");
        ASSERT_NE(doc, nullptr);
        Layout& layout = doc->GetLayout();
        track = layout.GetTracks().GetTrackList().GetAt(0)->id;
        AddTrainOfCars(layout, 1, {41, 42}, track, 400);
        // The capture has to follow AddTrainOfCars and come before any MoveTo, since 400 is the
        // distance the tests expect a rewind to the opening to reach.
        Point().CaptureOnOpen();
    }
    void TearDown() override
    {
        // The services are global, so the previous ones go back before the base fixture takes the
        // documents down.
        SetRunControlServices(previousRun);
        SetLayoutCommandServices(previousCommands);
        DocTest::TearDown();
    }
    RewindPoint& Point() { return doc->GetLayout().GetScripts().GetRewindPoint(); }
    // The whole train moved along, as a run would.
    void MoveTo(int dist)
    {
        for (Car& car : doc->GetLayout().GetTrains().GetTrainAt(0)->GetCars()) {
            TrkPos pos;
            pos.TrkPosOnTrack(&doc->GetLayout().GetTracks(), track, dist, false);
            car.SetPosition(pos, true);
            // Each car stands 120 behind the one ahead: MoveTo(600) puts the front car at 600 and
            // the second at 480.
            dist -= 120;
        }
        // The cars were placed directly, not by a run, so the rewind point is told here that the
        // trains have left it; the command's enabled state and IsInPlace are checked against this.
        Point().SetTrainsInPlace(false);
    }
    int FrontAt() { return doc->GetLayout().GetTrains().GetTrainAt(0)->GetCar(0)->GetPos().GetDistFromStart(); }
    TScript& AddScript(uint32_t flags, int current)
    {
        TScriptMgr& scripts = doc->GetLayout().GetScripts();
        TScript script(&scripts, "NOTE a\r\nNOTE b\r\nNOTE c\r\nNOTE d\r\nNOTE e\r\nNOTE f\r\nNOTE g");
        script.flags = flags;
        // The manager is asked for the script by its new id, so that the position is set on the
        // script it holds and not on the local one. The seven lines make 6 the last position
        // counted from 0.
        TScript* added = scripts.FindById(scripts.AddScript(script));
        added->current = current;
        return *added;
    }

    CKZMDoc* doc = nullptr;
    int track = 0;
    RunControlServices* previousRun = nullptr;
    LayoutCommandServices* previousCommands = nullptr;
};

TEST_F(RewindPointAppTest, RewindAllGoesBackToTheOpeningAndUndoReturnsTheScripts)
{
    // The two scripts differ in their flags: the rewind sends the plain one from 6 to 0 and leaves
    // the master at 4.
    TScript& trainScript = AddScript(0, 6);
    TScript& master = AddScript(SCRF_MASTER, 4);
    MoveTo(600);
    RunCommand(Frame(), ID_REWIND_ALL);
    Pump();
    EXPECT_EQ(FrontAt(), 400);
    EXPECT_EQ(trainScript.current, 0);
    EXPECT_EQ(master.current, 4);
    EXPECT_TRUE(Point().IsInPlace());

    // A single undo brings back both the train and the script position, which shows that they were
    // pushed as one step.
    doc->UndoTask();
    EXPECT_EQ(FrontAt(), 600);
    EXPECT_EQ(trainScript.current, 6);
    EXPECT_EQ(master.current, 4);
}

TEST_F(RewindPointAppTest, SetRewindPointIsDisabledUntilATrainMovesAndRewindGoesThere)
{
    MoveTo(600);
    ASSERT_TRUE(UpdateCommand(*doc, kSetRewindPoint).enabled);
    // Cleared so that the modified mark seen below can only come from the command.
    doc->Modify(false);
    RunCommand(*doc, kSetRewindPoint);
    // Only the arrangement of opening existed so far, and replacing that asks nothing.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(UpdateCommand(*doc, kSetRewindPoint).enabled);
    MoveTo(700);
    EXPECT_TRUE(UpdateCommand(*doc, kSetRewindPoint).enabled);

    // Replacing it asks first; No keeps the point the rewind goes to.
    boxes.Answer(IDNO);
    RunCommand(*doc, kSetRewindPoint);
    EXPECT_EQ(boxes.LastText(), RewindWarningText(RPWARN_REPLACE));
    RunCommand(Frame(), ID_REWIND_ALL);
    Pump();
    // Neither 700, which No refused, nor 400, the opening: the point set first still holds.
    EXPECT_EQ(FrontAt(), 600);
}

TEST_F(RewindPointAppTest, ANewScriptIsAbortedWhenTheUserCancels)
{
    MoveTo(600);
    // A point set by command has to exist before the new script, or there would be no rewind point
    // of the user's to warn about.
    RunCommand(*doc, kSetRewindPoint);
    MoveTo(700);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(AppTrainOpsServices().SaveRewindForNewScript(*doc));
    EXPECT_EQ(boxes.LastText(), RewindWarningText(RPWARN_NEW_SCRIPT));
}

} // namespace rewind_point_app_test

} // namespace doctest

namespace doctest {

namespace rewind_point_app_test {

TEST_F(RewindPointAppTest, ARecordingWritesTheTrainsActionsIntoItsScriptAndARewindEndsIt)
{
    TScript& script = AddScript(0, 0);
    script.text = "* recorded";
    TrainOpsServices& ops = AppTrainOpsServices();
    ops.StartRecording(&script);
    ASSERT_TRUE(ops.IsRecording());
    EXPECT_EQ(ops.GetRecordingScript(), &script);
    Train* train = doc->GetLayout().GetTrains().GetTrainAt(0);
    train->NotifyRecorder(REC_STOP);
    train->NotifyRecorder(REC_STOP); // two stops write one
    train->NotifyRecorder(REC_COUPLE);
    EXPECT_EQ(script.text, "* recorded\r\nstop\r\non stop\r\non couple");

    RunCommand(Frame(), ID_REWIND_ALL);
    Pump();
    // Nothing here stops the recording explicitly; the rewind alone ends it.
    EXPECT_FALSE(ops.IsRecording());
}

} // namespace rewind_point_app_test

} // namespace doctest
