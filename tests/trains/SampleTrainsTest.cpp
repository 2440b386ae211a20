// The trains of the shipped sample layout run on it: the freight round the
// loop by the passing siding, the yard switcher into the standing cut.
#include <gtest/gtest.h>

#include "track/LayoutUnits.h"
#include "trains/SampleTrainsFixture.h"

TEST_F(SampleTrainsTest, FreightRunsRoundTheLoopThroughThePassingSiding)
{
    SetRoute(2, 1, 2);  // yard switch: main line
    SetRoute(5, 4, 5);  // turntable lead: main line
    SetRoute(8, 7, 13); // into the passing siding
    SetRoute(9, 15, 9);
    Train* freight = layout.GetTrains().GetTrainAt(0);
    ASSERT_EQ(freight->GetCarCount(), 8);
    const TrkPos start = freight->GetCars()[0].GetPos();
    freight->SetDesiredSpeed(250);
    freight->ApplySpeed();

    Run(60);
    // A minute at 250 units a second, less the start from rest.
    const int run = freight->GetDistanceRun();
    EXPECT_GT(run, 14700);
    EXPECT_LE(run, 15000);
    TrkPos expected = start;
    expected.Move(run, TRK_CROSS_PLAIN);
    const TrkPos& lead = freight->GetCars()[0].GetPos();
    EXPECT_EQ(lead.GetTrackNumber(), 1); // round once, nearly back where it began
    EXPECT_EQ(lead.GetTrackNumber(), expected.GetTrackNumber());
    EXPECT_EQ(lead.GetDistFromStart(), expected.GetDistFromStart());
    const Tracks& t = layout.GetTracks();
    EXPECT_TRUE(t.FindTrack(14)->IsTraversed()); // the siding
    EXPECT_FALSE(t.FindTrack(8)->IsTraversed()); // not the main beside it
    // The consist still stands as it was spaced.
    for (int i = 1; i < freight->GetCarCount(); ++i) {
        TrkPos behind = freight->GetCars()[i].GetPos();
        const Car& ahead = freight->GetCars()[i - 1];
        EXPECT_EQ(behind.DistanceTo(ahead.GetPos()),
                  20 + (ahead.GetLength() + freight->GetCars()[i].GetLength()) / 2);
    }
    EXPECT_EQ(layout.GetCrashCount(), 0);
}

TEST_F(SampleTrainsTest, SwitcherCouplesOntoTheStandingCut)
{
    Train* switcher = layout.GetTrains().GetTrainAt(1);
    Train* cut = layout.GetTrains().GetTrainAt(2);
    ASSERT_TRUE(switcher->HasEngine());
    ASSERT_FALSE(cut->HasEngine());
    const int cutCars = cut->GetCarCount();
    switcher->SetDesiredSpeed(MphToRRUPerSec(5));
    switcher->ApplySpeed();

    EXPECT_EQ(Run(30, TrainStepEvent::Coupled), TrainStepEvent::Coupled);
    ASSERT_EQ(layout.GetTrains().GetCount(), 2);
    Train* merged = layout.GetTrains().GetTrainAt(1);
    EXPECT_EQ(merged, switcher);
    EXPECT_EQ(merged->GetCarCount(), cutCars + 1);
    EXPECT_EQ(merged->GetLeadEngineId(), 9);
    EXPECT_EQ(layout.GetCrashCount(), 0);
}

// After the coupling the switcher goes on pushing the cut at its set speed;
// nothing turns it round until the far car of the cut stands half its
// length short of the buffer at the end of Yard 2. There the collision mode
// decides: "Bounce" reverses the train, cut and all, "Stop" stops it.
TEST_F(SampleTrainsTest, SwitcherPushesTheCutToTheBufferBeforeAnythingTurnsIt)
{
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        Layout yard;
        const CString text = ReadTextFile(kSampleLayoutPath, true, true);
        ReadLayoutText(yard, text, kSampleLayoutPath);
        GetSettings().SetInt(SettingNo::OpMode, mode);
        Train* switcher = yard.GetTrains().GetTrainAt(1);
        switcher->SetDesiredSpeed(MphToRRUPerSec(5));
        switcher->ApplySpeed();
        ASSERT_EQ(TickTrains(yard, clock, 30 * 200, 5, true, TrainStepEvent::Coupled),
                  TrainStepEvent::Coupled);
        ASSERT_EQ(switcher->GetCarCount(), 4);
        const Car* far = &switcher->GetCars()[switcher->GetFrontCarIndex()];
        const int farId = far->id;
        int last = far->GetPos().GetDistFromStart();
        for (int tick = 0;
             tick < 2000 && !switcher->IsReversed() && switcher->GetDesiredSpeed() > 0; ++tick) {
            TickTrains(yard, clock, 1, 5, true);
            far = &switcher->GetCars()[switcher->GetFrontCarIndex()];
            if (!switcher->IsReversed())
                ASSERT_GE(far->GetPos().GetDistFromStart(), last) << tick;
            last = far->GetPos().GetDistFromStart();
        }
        // Reversed, the far car is the rear car; it stands where it stopped.
        const Car& stopped =
            switcher->GetCars()[switcher->IsReversed() ? switcher->GetRearCarIndex()
                                                       : switcher->GetFrontCarIndex()];
        EXPECT_EQ(stopped.id, farId);
        EXPECT_EQ(stopped.GetPos().GetDistFromStart(),
                  yard.GetTracks().FindTrack(19)->GetLength() - stopped.GetLength() / 2);
        EXPECT_EQ(switcher->IsReversed(), mode == 0);
        EXPECT_EQ(switcher->GetDesiredSpeed() > 0, mode == 0);
        EXPECT_EQ(switcher->GetCarCount(), 4);
        EXPECT_EQ(yard.GetCrashCount(), 1);
    }
}
