// The property, location and road-style tasks: each applies its after
// values when made, undo gives back the before values and redo the after
// ones; a location rename relabels the tracks that carried its name.
#include <gtest/gtest.h>

#include <set>

#include "ops/CarReportMgr.h"
#include "ops/TrackLocn.h"
#include "scenery/RoadStyle.h"
#include "track/TrackFixtures.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "undo/LocationTasks.h"
#include "undo/PropertyTasks.h"

namespace {

//   a ---- b ---- c ---- d, the train's cars 11 and 12 on the middle track
class PropertyTaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int a = AddJxn(t, 0, 0), b = AddJxn(t, 1000, 0), c = AddJxn(t, 2000, 0),
                  d = AddJxn(t, 3000, 0);
        first = AddTrack(t, a, b);
        middle = AddTrack(t, b, c);
        last = AddTrack(t, c, d);
        t.RebuildAllJxnLinks();
        layout.SetName("Before");
        train = AddTrainOfCars(layout, 1, {11, 12}, middle, 800);
        car = layout.GetTrains().FindCarById(12);
        // CaptureProps takes the car's values from the selected car, so without this the bundle
        // would not hold car 12.
        layout.GetTrains().SelectCar(car);
    }
    RRObj* Track(int n) { return t.FindTrack(n); }

    Layout layout;
    Tracks& t = layout.GetTracks();
    // Track numbers rather than pointers; Track() looks them up afresh at each use.
    int first = 0, middle = 0, last = 0;
    Train* train = nullptr;
    Car* car = nullptr;
};

} // namespace

TEST_F(PropertyTaskTest, LayoutNameChangeLeavesTrainsAndCarsAlone)
{
    // The load is set before the capture, so the before and after bundles both say "loaded with
    // Coal".
    car->SetLoad(true, "Coal");
    PropsBundle before;
    CaptureProps(layout, before);
    // Starting from a copy keeps all but the edited field equal in both bundles, and equal train
    // and car parts are what the task has to leave alone.
    PropsBundle after = before;
    after.layout.name = "After";
    int calls = 0;
    // The callback runs each time values are applied: once when the task is made, once on undo and
    // once on redo, which gives the 3 checked at the end.
    CPropsTask task(&layout, before, after, [&calls](CPropsTask&) { ++calls; });
    EXPECT_EQ(task.GetName(), "Properties Change");
    EXPECT_EQ(layout.GetName(), "After");
    EXPECT_EQ(calls, 1);
    // Someone unloads the car meanwhile: the layout-only undo must not put it back.
    car->SetLoad(false, "");
    // The before bundle still holds the Coal load, so an undo that wrote back every part would
    // load the car again.
    task.Undo();
    EXPECT_EQ(layout.GetName(), "Before");
    EXPECT_FALSE(car->IsLoaded());
    task.Redo();
    EXPECT_EQ(layout.GetName(), "After");
    EXPECT_EQ(calls, 3);
}

TEST_F(PropertyTaskTest, TrainAndCarValuesGoBackAndForth)
{
    train->SetName("Old");
    PropsBundle before;
    CaptureProps(layout, before);
    ASSERT_EQ(before.train.number, 1);
    ASSERT_EQ(before.car.carNumber, 12);
    PropsBundle after = before;
    after.train.name = "New";
    after.car.note = "checked";
    CPropsTask task(&layout, before, after);
    Car* selected = layout.GetTrains().FindCarById(12);
    EXPECT_EQ(train->GetName(), "New");
    EXPECT_EQ(selected->GetNote(), "checked");
    task.Undo();
    EXPECT_EQ(train->GetName(), "Old");
    EXPECT_EQ(selected->GetNote(), "");
    // A second undo changes nothing.
    train->SetName("Other");
    task.Undo();
    EXPECT_EQ(train->GetName(), "Other");
}

TEST_F(PropertyTaskTest, CarLoadUndoUnloadsAndKeepsTheOldLoadName)
{
    // An empty car can still carry a load name, so undo has to restore the flag and the text
    // separately; clearing the name on unloading would lose "Empty boxes".
    car->SetLoad(false, "Empty boxes");
    CCarLoadTask task(&layout, *car, "Coal");
    EXPECT_EQ(task.GetName(), "Car Load Change");
    EXPECT_TRUE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "Coal");
    task.Undo();
    EXPECT_FALSE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "Empty boxes");
    task.Redo();
    EXPECT_TRUE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "Coal");
}

TEST_F(PropertyTaskTest, CarPaintJobReplacesBothTexts)
{
    // The flag picks the text: false is the side, true the top. Both get different old values so
    // that a swap on undo would show.
    car->SetPaintJob("old side", false);
    car->SetPaintJob("old top", true);
    CCarPaintTask task(&layout, *car, "new side", "new top");
    EXPECT_EQ(task.GetName(), "Car Paint Job Change");
    EXPECT_EQ(car->GetPaintJob(false), "new side");
    EXPECT_EQ(car->GetPaintJob(true), "new top");
    task.Undo();
    EXPECT_EQ(car->GetPaintJob(false), "old side");
    EXPECT_EQ(car->GetPaintJob(true), "old top");
}

TEST_F(PropertyTaskTest, RoadStylesSwapWithUndoAndRedo)
{
    // A copy, so adding a style here leaves the layout's own styles untouched until the task puts
    // the edited set in.
    RoadStyleMgr edited = t.GetRoadStyles();
    RoadStyle extra;
    extra.name = "Gravel";
    edited.AddStyle(extra);
    // Must be read before the task is made, since the constructor already swaps the styles in.
    const int before = t.GetRoadStyles().GetCount();
    CModRoadStyleTask task(&layout, edited);
    EXPECT_EQ(task.GetName(), "Road Style Change");
    EXPECT_EQ(t.GetRoadStyles().GetCount(), before + 1);
    task.Undo();
    EXPECT_EQ(t.GetRoadStyles().GetCount(), before);
    task.Redo();
    EXPECT_TRUE(t.GetRoadStyles().Equals(edited));
}

namespace {

class ModLocTaskTest : public PropertyTaskTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the tracks whose numbers are used below.
        PropertyTaskTest::SetUp();
        // Two tracks carry the location's name and one another name, so a rename can be seen to
        // reach both matches and spare the third.
        for (int n : {first, middle})
            Track(n)->SetTag("Mill");
        Track(last)->SetTag("Yard");
        Locations().AddOrUpdate(TrackLocn::MakeFromValues("Town", "Mill", 4));
        // The fixture enters the row's number in the id set by hand, so that the set agrees with
        // the row of number 4.
        Locations().GetIdSet().Add(4);
    }
    TrackLocnMgr& Locations() { return *layout.GetTrackLocnMgr(); }
    // Looks the first row up by the label it has now, so it keeps working after a rename; it needs
    // at least one row to be there.
    TrackLocn& Row() { return *Locations().FindByName(Locations().Row(0).label); }
};

} // namespace

TEST_F(ModLocTaskTest, RenameRelabelsTracksAndUndoBringsThemBack)
{
    // "Track" chooses the label as the field to change, and the last argument asks for the tracks
    // carrying the old label to be renamed as well.
    CModLocTask task(&layout, Row(), "Track", "Sawmill", true);
    EXPECT_EQ(task.GetName(), "Modify Location");
    EXPECT_EQ(Track(first)->GetTag(), "Sawmill");
    EXPECT_EQ(Track(middle)->GetTag(), "Sawmill");
    EXPECT_EQ(Track(last)->GetTag(), "Yard");
    EXPECT_EQ(Locations().Row(0).label, "Sawmill");
    task.Undo();
    EXPECT_EQ(Track(first)->GetTag(), "Mill");
    EXPECT_EQ(Track(middle)->GetTag(), "Mill");
    EXPECT_EQ(Locations().Row(0).label, "Mill");
    EXPECT_EQ(Locations().Row(0).id, 4);
    task.Redo();
    EXPECT_EQ(Track(middle)->GetTag(), "Sawmill");
    EXPECT_EQ(Locations().Row(0).label, "Sawmill");
}

TEST_F(ModLocTaskTest, WithoutRelabelOnlyTheRowChanges)
{
    // "Location" changes the location text and leaves the label, and with the last argument false
    // the tracks keep their tags.
    CModLocTask task(&layout, Row(), "Location", "Village", false);
    EXPECT_EQ(Track(first)->GetTag(), "Mill");
    EXPECT_EQ(Locations().Row(0).location, "Village");
    task.Undo();
    EXPECT_EQ(Locations().Row(0).location, "Town");
}

TEST_F(ModLocTaskTest, UndoAfterTheRowWasDeletedAddsItBack)
{
    CModLocTask task(&layout, Row(), "Track", "Sawmill", true);
    // The task was given a reference to this row, so after the removal its undo can only work from
    // values it kept itself.
    Locations().RemoveAt(0);
    task.Undo();
    EXPECT_EQ(Track(first)->GetTag(), "Mill");
    ASSERT_EQ(Locations().GetCount(), 1);
    EXPECT_EQ(Locations().Row(0).label, "Mill");
}

TEST_F(ModLocTaskTest, DialogEditTakesTheWholeLocation)
{
    // A copy, as the dialog would hold it; the row in the manager stays unchanged until the task
    // is made.
    TrackLocn edited = Row();
    edited.label = "Sawmill";
    edited.kind = TLK_STAGING;
    edited.id = 99; // the row keeps its own number
    CModLocTaskEx task(&layout, Row(), edited);
    EXPECT_EQ(Track(first)->GetTag(), "Sawmill");
    EXPECT_EQ(Locations().Row(0).kind, TLK_STAGING);
    EXPECT_EQ(Locations().Row(0).id, 4);
    task.Undo();
    EXPECT_EQ(Track(first)->GetTag(), "Mill");
    // The fixture never sets a kind, so industry is what MakeFromValues gives a row, and undo must
    // bring back the kind along with the label.
    EXPECT_EQ(Locations().Row(0).kind, TLK_INDUSTRY);
    task.Redo();
    EXPECT_EQ(Locations().Row(0).label, "Sawmill");
    EXPECT_EQ(Locations().Row(0).id, 4);
}

TEST_F(ModLocTaskTest, NewLocationUndoAfterItsRowWentStillRestoresLabels)
{
    std::set<RRObj*> tracks = {Track(last)};
    SettingGuard autoLabel{SettingNo::LocNameAutoCreate};
    GetSettings()[SettingNo::LocNameAutoCreate].value = "0";
    CNewLocnTaskEx task(&layout, tracks, TrackLocn::MakeFromValues("Port", "Dock", 7), nullptr);
    EXPECT_EQ(t.GetScenery().GetCount(), 0);
    EXPECT_EQ(Track(last)->GetTag(), "Dock");
    // Row "Mill" with number 4 is still there, so the new row is looked up by its number 7 and not
    // by position.
    Locations().RemoveAt(Locations().FindIndexById(7));
    task.Undo();
    // This track had a tag before the task, so undo has to put back "Yard" and not merely clear
    // the tag.
    EXPECT_EQ(Track(last)->GetTag(), "Yard");
}
