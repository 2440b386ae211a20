// Rewind All's undo steps as the application pushes them: one layout back to
// its rewind point in one step, and linked layouts together, a linked one
// closed before the undo left alone.
#include "DocTestFixture.h"

#include <map>

#include "app/RunControl.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/TrainPlacement.h"
#include "undo/TaskMgr.h"

namespace doctest {

namespace {

// Only the rewind points come from outside; the pushes are the defaults.
struct RewindPoints : RunControlServices {
    RewindPoints() : previous(SetRunControlServices(this)) {}
    ~RewindPoints() override { SetRunControlServices(previous); }
    TrainPlacement* GetRewindPlacement(Layout& layout) override
    {
        auto it = points.find(&layout);
        return it == points.end() ? nullptr : &it->second;
    }
    RunControlServices* previous;
    std::map<const Layout*, TrainPlacement_AO> points;
};

class RewindAllTest : public DocTest {
protected:
    // A train on the layout's first track, its rewind point there, then moved on.
    void PlaceAndMove(CKZMDoc& doc)
    {
        Layout& layout = doc.GetLayout();
        track = layout.GetTracks().GetTrackList().GetAt(0)->id;
        AddTrainOfCars(layout, 1, {31, 32}, track, 400);
        rewind.points[&layout].Capture(layout.GetTrains());
        MoveTo(doc, 700);
    }
    // The whole train moved along, as a run would.
    void MoveTo(CKZMDoc& doc, int dist)
    {
        for (Car& car : doc.GetLayout().GetTrains().GetTrainAt(0)->GetCars()) {
            TrkPos pos;
            pos.TrkPosOnTrack(&doc.GetLayout().GetTracks(), track, dist, false);
            car.SetPosition(pos, true);
            dist -= 120;
        }
    }
    static int FrontAt(CKZMDoc& doc)
    {
        return doc.GetLayout().GetTrains().GetTrainAt(0)->GetCar(0)->GetPos().GetDistFromStart();
    }

    RewindPoints rewind;
    int track = 0;
};

} // namespace

TEST_F(RewindAllTest, OneLayoutIsRewoundInOneUndoStep)
{
    CKZMDoc* doc = OpenActive("alone");
    ASSERT_TRUE(doc);
    PlaceAndMove(*doc);
    rewind.PushRewindTask(*doc);
    EXPECT_EQ(FrontAt(*doc), 400);
    ASSERT_TRUE(doc->GetTaskMgr().CanUndo());
    EXPECT_TRUE(doc->IsModified());
    doc->UndoTask();
    EXPECT_EQ(FrontAt(*doc), 700);
}

TEST_F(RewindAllTest, LinkedLayoutsRewindTogetherAndOneClosedSinceIsLeftAlone)
{
    CKZMDoc* east = OpenActive("east");
    CKZMDoc* west = OpenActive("west");
    ASSERT_TRUE(east && west);
    PlaceAndMove(*east);
    PlaceAndMove(*west);
    rewind.PushLinkedRewindTask(*east, {&west->GetLayout()});
    EXPECT_EQ(FrontAt(*east), 400);
    EXPECT_EQ(FrontAt(*west), 400);
    ASSERT_TRUE(Manager().CloseDocument(west, true));
    Pump();
    // Undo and redo reach the open layout only.
    east->UndoTask();
    EXPECT_EQ(FrontAt(*east), 700);
    east->RedoTask();
    EXPECT_EQ(FrontAt(*east), 400);
}

} // namespace doctest
