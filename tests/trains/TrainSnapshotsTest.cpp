// The train snapshots: the undo record of a train's properties, the cab
// view's snapshots with the hand-over of a train crossing into a linked
// layout, the layout title and the station tracker's location rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "RunningFixtures.h"
#include "TrainFixtures.h"
#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "ops/TrackLocn.h"
#include "scenery/GeomUtil.h"
#include "trains/JumpTrainSlot.h"
#include "trains/StationTracker.h"
#include "trains/TrainSnapshots.h"

namespace {

// The slot for a crossing train is shared by the whole program, so the fixture empties it before
// and after each test; otherwise a train left waiting by one test would show up in the next. The
// guard for the follow setting is held by every test, because one of them changes it.
class TrainSnapshotsTest : public TrainNetwork {
protected:
    TrainSnapshotsTest() { ClearJumpTrain(); }
    ~TrainSnapshotsTest() override { ClearJumpTrain(); }

    static std::vector<bool> Viewpoints(const LocoViewTrain& snapshot)
    {
        std::vector<bool> out;
        for (const LocoViewCar& c : snapshot.cars)
            out.push_back(c.viewpoint);
        return out;
    }
    SettingGuard follow{SettingNo::LVFollowSelected};
};

} // namespace

TEST_F(TrainSnapshotsTest, CarsAreCopiedInOrder)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    Car& box = train->GetCars()[1];
    box.flags |= CARF_HILITE;
    // The snapshot takes over the desired speed; the train has not been run at this point.
    train->SetDesiredSpeed(120);

    LocoViewTrain snapshot;
    snapshot.Capture(train);
    ASSERT_EQ(snapshot.cars.size(), 2u);
    const LocoViewCar& c = snapshot.cars[1];
    EXPECT_EQ(c.number, box.id);
    EXPECT_EQ(c.pos.GetTrackNumber(), spur);
    EXPECT_EQ(c.pos.GetDistFromStart(), box.GetPos().GetDistFromStart());
    EXPECT_EQ(c.centre, t.FindTrack(spur)->GetPointAt(box.GetPos().GetDistFromStart()));
    EXPECT_DOUBLE_EQ(c.heading, box.GetCarOutline().GetHeading());
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.length, 100);
    EXPECT_FALSE(c.label.IsEmpty());
    EXPECT_EQ(c.label, box.GetLabel(false)); // the default label is kept in the car
    EXPECT_EQ(c.flags, static_cast<int32_t>(box.flags));
    EXPECT_EQ(snapshot.speed, 120);
    EXPECT_FALSE(snapshot.reversed);
    EXPECT_FALSE(snapshot.link);

    // A car whose track is gone is drawn from nowhere.
    box.GetPos().TrkPosOnTrack(&t, 9999, 10, false);
    snapshot.Capture(train);
    EXPECT_EQ(snapshot.cars[1].centre, CPoint(0, 0));

    // Capturing no train clears what the snapshot held from the previous capture.
    snapshot.Capture(nullptr);
    EXPECT_TRUE(snapshot.cars.empty());
    EXPECT_EQ(snapshot.speed, 0);
}

TEST_F(TrainSnapshotsTest, AReversedTrainRunsBackwards)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    train->Reverse();
    LocoViewTrain snapshot;
    snapshot.Capture(train);
    EXPECT_TRUE(snapshot.reversed);
    EXPECT_EQ(snapshot.speed, 0);
    // Minus zero equals zero, so the comparison above passes for both signs; only the sign bit
    // shows that the speed was negated.
    EXPECT_TRUE(std::signbit(snapshot.speed)); // -0: the sign flipped

    train->SetDesiredSpeed(50);
    snapshot.Capture(train);
    EXPECT_EQ(snapshot.speed, -50);
}

TEST_F(TrainSnapshotsTest, TheViewHeadingTurnsForOneOfFacingAndReversed)
{
    Train* train = MakeTrain({kDiesel}, At(bC, 500)); // heading down the screen
    Car& car = train->GetCars()[0];
    const double outline = car.GetCarOutline().GetHeading();
    struct Case {
        bool backwards, reversed, turned;
    } cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    for (const Case& c : cases) {
        // Numbers the four cases 0 to 3 in a failure message, with backwards counting 2 and
        // reversed 1.
        SCOPED_TRACE(c.backwards * 2 + c.reversed);
        // The car is reused for all cases, so the flag has to be cleared as well as set.
        car.flags = c.backwards ? car.flags | CARF_BACKWARDS : car.flags & ~CARF_BACKWARDS;
        train->SetReversed(c.reversed);
        // One of the two turns the view by 180 degrees, for example from 90 to 270, and both
        // together cancel out.
        EXPECT_DOUBLE_EQ(car.GetViewHeading(), c.turned ? AddDegrees(outline, 180) : outline);
        LocoViewTrain snapshot;
        snapshot.Capture(train);
        EXPECT_DOUBLE_EQ(snapshot.cars[0].heading, car.GetViewHeading());
    }
}

TEST_F(TrainSnapshotsTest, TheViewpointGoesToOneCar)
{
    // With following off the first engine gets the mark: car 1 of the first train, and not the
    // second engine behind it. The selection is ignored then, so a train without engines has no
    // mark even with car 2 selected. With following on only the selected car counts, be it a
    // boxcar, and without a selection not even an engine is marked.
    struct Case {
        bool followSelected;
        int selected;
        std::initializer_list<int> kinds;
        std::vector<bool> marks;
    } cases[] = {
        {false, -1, {kBoxcar, kDiesel, kDiesel}, {false, true, false}},
        {false, 2, {kBoxcar, kBoxcar, kCaboose}, {false, false, false}},
        {true, -1, {kDiesel, kBoxcar}, {false, false}},
        {true, 1, {kDiesel, kBoxcar, kBoxcar}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The train of the previous case must go first, as each new one is placed at the same spot
        // on the spur.
        layout.GetTrains().Clear();
        GetSettings().SetBool(SettingNo::LVFollowSelected, c.followSelected);
        Train* train = MakeTrain(c.kinds, At(spur, 2500));
        train->SetSelectedCar(c.selected, true);
        LocoViewTrain snapshot;
        snapshot.Capture(train);
        EXPECT_EQ(Viewpoints(snapshot), c.marks);
    }
}

TEST_F(TrainSnapshotsTest, ALinkTrainIsHandedOverInMemory)
{
    const std::filesystem::path oldFile =
        std::filesystem::path(GetTempFolder().c_str()) / "VL_CartopPngs" / "jumptrain.xml";
    // The file may already be there for other reasons, so the test compares its presence before
    // and after and does not demand that it is missing.
    const bool oldFileWasThere = std::filesystem::exists(oldFile);
    Train* crossing = MakeTrain({kDiesel, kBoxcar}, At(linked, 1500));
    // This flag alone makes a train a link train for the snapshot; the test does not need to drive
    // it across.
    crossing->flags |= TRNF_LINK_TRAIN;
    crossing->SetName("Over The Hill");
    Train* other = MakeTrain({kDiesel}, At(spur, 2000));
    other->flags |= TRNF_LINK_TRAIN;
    Train* ordinary = MakeTrain({kDiesel}, At(main, 1000));
    // A train without cars, which must not disturb a train waiting in the slot.
    Train empty(&layout.GetTrains());

    LocoViewTrain snapshot;
    snapshot.Capture(crossing);
    EXPECT_TRUE(snapshot.link);
    ASSERT_TRUE(HasJumpTrain());
    QXElement element;
    ASSERT_TRUE(element.ParseString(GetJumpTrainXml()));
    EXPECT_EQ(element.GetName().CompareNoCase("SelTrain"), 0);
    Train back(&layout.GetTrains());
    // Reading the text into a new train shows that it carries the whole train, with its car
    // numbers and name, and not just a reference to it.
    back.ExchangeXml(element, true);
    ASSERT_EQ(back.GetCarCount(), 2);
    EXPECT_EQ(back.GetCars()[0].id, crossing->GetCars()[0].id);
    EXPECT_EQ(back.GetName(), "Over The Hill");

    // A waiting train is not replaced by the next link train.
    snapshot.Capture(other);
    EXPECT_TRUE(element.ParseString(GetJumpTrainXml()));
    EXPECT_EQ(element.GetAttr("id").c_str(), std::to_string(crossing->id));
    // Trains without cars leave it; the next ordinary train takes it away.
    snapshot.Capture(&empty);
    snapshot.Capture(nullptr);
    EXPECT_TRUE(HasJumpTrain());
    // This train has cars but no link flag, and that combination empties the slot.
    snapshot.Capture(ordinary);
    EXPECT_FALSE(HasJumpTrain());
    EXPECT_EQ(GetJumpTrainXml(), "");
    // Nothing went to the shared temporary folder.
    EXPECT_EQ(std::filesystem::exists(oldFile), oldFileWasThere);
}

TEST_F(TrainSnapshotsTest, RefreshSkipsStandingTrainsWhenAskedTo)
{
    Train* train = MakeTrain({kDiesel}, At(spur, 2000));
    train->SetDesiredSpeed(80); // set, but the controller has not moved it yet
    train->SetSpeed(0);
    std::vector<LocoViewTrain> list;
    // Whether a train is standing is judged by its actual speed, 0 here, and not by the 80 it has
    // been told to reach.
    RefreshLocoViewTrains(list, *train, true);
    EXPECT_TRUE(list.empty());
    RefreshLocoViewTrains(list, *train, false);
    ASSERT_EQ(list.size(), 1u);
    // The snapshot reports the desired speed, even while the train stands still.
    EXPECT_EQ(list[0].speed, 80);
    train->SetSpeed(0.25);
    RefreshLocoViewTrains(list, *train, true);
    // Each refresh appends, so the same train is now listed twice. A caller who wants a fresh list
    // has to clear it first.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(TrainSnapshotsTest, LayoutTitleAndStationRows)
{
    layout.SetName("Valley Line");
    layout.SetFilePath("/home/u/layouts/valley.kzm");
    const LayoutTitle title = LayoutTitle::LayoutTitleFromLayout(layout);
    EXPECT_EQ(title.name, "Valley Line");
    EXPECT_EQ(title.fileName, "/home/u/layouts/valley.kzm");
    EXPECT_TRUE(LayoutTitle().name.IsEmpty() && LayoutTitle().fileName.IsEmpty());

    TrackLocnMgr& table = *layout.GetTrackLocnMgr();
    table.Append(TrackLocn::MakeFromValues("Mill", "Yard", 1));
    // The second value is the one compared with a track's tag, ignoring case: "depot" finds this
    // row, index 1.
    table.Append(TrackLocn::MakeFromValues("Town", "Depot", 2));
    t.FindTrack(spur)->SetTag("depot");
    t.FindTrack(main)->SetTag("Nowhere");

    StationTracker tracker;
    // Before a first change of track neither the current nor the previous station is known, and
    // both answers are -1.
    EXPECT_EQ(tracker.FindStationIndex(false, t), -1);
    EXPECT_EQ(tracker.FindStationIndex(true, t), -1);
    // The train leaves the unlabelled track for the depot's.
    Train* train = MakeTrain({kDiesel}, At(aS1, 100));
    Car& car = train->GetCars()[0];
    // The car has to stand on its new track before the tracker is told, since the call names only
    // the track left behind. The new one is taken from the car.
    car.GetPos().TrkPosOnTrack(&t, spur, 500, false);
    ASSERT_TRUE(tracker.OnTrackChanged(aS1, car));
    EXPECT_EQ(tracker.FindStationIndex(false, t), 1);
    EXPECT_EQ(tracker.FindStationIndex(true, t), -1); // no label left behind
    // And on to a label that no row has.
    car.GetPos().TrkPosOnTrack(&t, main, 500, false);
    ASSERT_TRUE(tracker.OnTrackChanged(spur, car));
    // The flag asks for the track left behind: the depot is now the previous station, and the new
    // label "Nowhere" has no row.
    EXPECT_EQ(tracker.FindStationIndex(true, t), 1);
    EXPECT_EQ(tracker.FindStationIndex(false, t), -1);
}

TEST(TrainStateTest, CompareCaptureAndApply)
{
    FakeCatalog catalog;
    catalog.Offer(8, "XM", 400); // the engines keep their built-in kinds' codes
    SettingGuard defaultColl{SettingNo::DefaultCarColl};
    GetSettings()[SettingNo::DefaultCarColl].value = "fake";
    FakeModelServices services;
    // The setting says "fake" and the collection is titled "Fake", so the test can tell which
    // spelling ends up in the state.
    services.collections["fake"] = "Fake";
    Layout layout;
    Train* steam = AddTrainOfKinds(layout.GetTrains(), {1, 8});
    // Without a chuff of its own the train has to derive one from its engine when it is captured.
    steam->SetChuff("");
    steam->SetName("Flyer");
    steam->SetHornType(2);
    steam->SetHornPath("/data/Sounds/horn.wav");

    TrainState state;
    EXPECT_EQ(state.number, 0);
    EXPECT_EQ(state.horntype, 0);
    EXPECT_TRUE(state.name.IsEmpty() && state.chuff.IsEmpty() && state.def_cars.IsEmpty());
    state.Capture(*steam);
    EXPECT_EQ(state.number, steam->id);
    EXPECT_EQ(state.name, "Flyer");
    EXPECT_EQ(state.horntype, 2);
    EXPECT_EQ(state.hornpath, "/data/Sounds/horn.wav");
    EXPECT_EQ(state.chuff, "Steam");
    EXPECT_EQ(steam->GetChuff(), "Steam"); // derived and kept in the train
    EXPECT_EQ(state.def_cars, "Fake"); // the program's default, as the collection spells it
    layout.SetDefCarsText("Other");
    TrainState own;
    own.Capture(*steam);
    EXPECT_EQ(own.def_cars, "Other"); // the layout's own, though no collection has that title
    // The two states differ only in the default car collection, which is enough to make them
    // unequal.
    EXPECT_NE(own, state);

    TrainState other = state;
    // The train number is not part of the comparison, so states of different trains can be equal.
    other.number = state.number + 7;
    EXPECT_TRUE(other == state);
    // Names are compared with case, unlike the searches for trains by name.
    other.name = "FLYER";
    EXPECT_FALSE(other == state);
    // The plus turns each lambda into a plain function pointer, giving the list a single type.
    // Every change touches one field, and the last two alter only the case of a letter, so each
    // field is shown to count by itself.
    for (auto change : {+[](TrainState& s) { s.horntype = 3; },
                        +[](TrainState& s) { s.hornpath += "x"; },
                        +[](TrainState& s) { s.chuff = "steam"; },
                        +[](TrainState& s) { s.def_cars = "fake"; }}) {
        TrainState changed = state;
        change(changed);
        EXPECT_NE(changed, state);
    }

    Train* diesel = AddTrainOfKinds(layout.GetTrains(), {0});
    const int dieselNumber = diesel->id;
    other.name = "Night Owl";
    other.horntype = 4;
    other.hornpath = "/x/horn2.wav";
    other.chuff = "Diesel";
    other.def_cars = "No Such Collection";
    // Emptied first, so that a default set by the call below would show.
    layout.SetDefCarsText("");
    other.ApplyTo(*diesel);
    // Applying a state copies the properties onto the train but leaves the train its own number.
    EXPECT_EQ(diesel->id, dieselNumber);
    EXPECT_EQ(diesel->GetName(), "Night Owl");
    EXPECT_EQ(diesel->GetHornType(), 4);
    EXPECT_EQ(diesel->GetHornPath(), "/x/horn2.wav");
    EXPECT_EQ(diesel->GetChuff(), "Diesel");
    EXPECT_EQ(layout.GetDefCars(), ""); // an unknown collection is not taken
    other.def_cars = "fake";
    other.ApplyTo(*diesel);
    // The name is looked up ignoring case and stored as the collection spells it.
    EXPECT_EQ(layout.GetDefCars(), "Fake");
}
