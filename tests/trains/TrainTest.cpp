// Trains: numbers, selection by index, creation and removal, names on the
// cars, consist kinds and the repair of duplicate numbers.
#include <gtest/gtest.h>

#include "foundation/CObjList.h"
#include "trains/TrainFixtures.h"

namespace {

// Each test starts with a fresh Layout and works on the Trains collection inside it. Trains are
// mostly built from lists of car kind numbers by AddTrainOfKinds, changed through Train or Trains,
// and then checked for numbers, selection, names and pointers. The sets of used train and car
// numbers and the selection belong to that collection, so an expected number depends on what the
// same test created before it. Tests that need a catalogue or script service install a fake one
// for a scope.
class TrainTest : public ::testing::Test {
protected:
    Layout layout;
    // Bound to the layout above, which has to be declared first because members are initialised in
    // order of declaration.
    Trains& trains = layout.GetTrains();
};

TEST_F(TrainTest, NewTrainsReserveTheirNumbersUnlessFrozen)
{
    Train* a = AddTrainOfKinds(trains, {8});
    Train* b = AddTrainOfKinds(trains, {8});
    EXPECT_EQ(a->id, 1);
    EXPECT_EQ(b->id, 2);
    EXPECT_EQ(a->type, RRT_TRN);
    // The constructor alone reserves a number from its owner; being added to the list is not
    // needed.
    std::unique_ptr<Train> unlisted(new Train(&trains));
    EXPECT_EQ(unlisted->id, 3);
    trains.GetTrainIds().SetFrozen(true);
    EXPECT_EQ(Train(&trains).id, 0);
    trains.GetTrainIds().SetFrozen(false);
    // A copy takes no number of its own.
    std::unique_ptr<Train> copy(Train::TrainCopy(*b));
    EXPECT_EQ(copy->id, 2);
    // With 1, 2 and 3 taken the next number is 4, so neither the train made while frozen nor the
    // copy used one up.
    EXPECT_EQ(Train(&trains).id, 4);
}

TEST_F(TrainTest, FrontAndRearFollowTheReversedFlag)
{
    Train empty(&trains);
    // Without cars the two ends are still 0 and count - 1 = -1, and the reversed flag swaps them.
    // Neither index may be used unchecked; GetCar answers null for one outside the train.
    EXPECT_EQ(empty.GetFrontCarIndex(), 0);
    EXPECT_EQ(empty.GetRearCarIndex(), -1);
    empty.SetReversed(true);
    EXPECT_EQ(empty.GetFrontCarIndex(), -1);
    EXPECT_EQ(empty.GetRearCarIndex(), 0);
    Train* t = AddTrainOfKinds(trains, {0, 8, 11});
    EXPECT_EQ(t->GetFrontCarIndex(), 0);
    EXPECT_EQ(t->GetRearCarIndex(), 2);
    t->SetReversed(true);
    EXPECT_EQ(t->GetFrontCarIndex(), 2);
    EXPECT_EQ(t->GetRearCarIndex(), 0);
    EXPECT_EQ(t->GetCar(3), nullptr);
    EXPECT_EQ(t->GetCar(-1), nullptr);
}

TEST_F(TrainTest, SelectionIsByIndexAndSurvivesRemovingOthers)
{
    Train* a = AddTrainOfKinds(trains, {8});
    Train* b = AddTrainOfKinds(trains, {8, 9, 10});
    Train* c = AddTrainOfKinds(trains, {8});
    trains.SelectTrainByIndex(2, true);
    EXPECT_EQ(trains.GetSelectedTrain(), c);
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(c->flags & OBJ_SELECTED);
    // Only the car is passed: its train becomes the selected one, and the old train loses its
    // flag.
    trains.SelectCar(&b->GetCars()[1]);
    EXPECT_EQ(trains.GetSelectedTrain(), b);
    EXPECT_FALSE(c->IsSelected());
    EXPECT_FALSE(c->flags & OBJ_SELECTED);
    EXPECT_EQ(trains.GetSelectedCar(), &b->GetCars()[1]);
    EXPECT_TRUE(b->GetCars()[1].flags & OBJ_SELECTED);

    // Removing another train keeps the same train selected at its new index.
    trains.RemoveTrain(a, true, false);
    // b stood at index 1 and moves down to 0 when a, before it, goes.
    EXPECT_EQ(trains.GetSelectedIndex(), 0);
    EXPECT_EQ(trains.GetSelectedTrain(), b);
    // Removing the selected one clears the selection.
    trains.RemoveTrain(b, false, false);
    EXPECT_EQ(trains.GetSelectedTrain(), nullptr);
    EXPECT_EQ(trains.GetSelectedIndex(), -1);
    // Removed with false as the second argument, b is still alive and now the caller's to delete,
    // while its car's number has already left the used set.
    EXPECT_FALSE(trains.IsCarIdUsed(b->GetCars()[0].id));
    // A deselected train lets go of its car as well.
    EXPECT_EQ(b->GetSelectedCarIndex(), 1);
    b->Deselect();
    EXPECT_EQ(b->GetSelectedCarIndex(), -1);
    EXPECT_FALSE(b->GetCars()[1].flags & OBJ_SELECTED);
    delete b;

    // Out-of-range indexes change nothing but the old selection.
    trains.SelectTrainByIndex(0, true);
    trains.SelectTrainByIndex(7, true);
    EXPECT_EQ(trains.GetSelectedTrain(), nullptr);
    c->SetSelectedCar(5, true);
    EXPECT_EQ(c->GetSelectedCar(), nullptr);
}

TEST_F(TrainTest, SelectingACarBringsTheUncoupleMarkerNextToIt)
{
    Train* t = AddTrainOfKinds(trains, {8, 8, 8, 8, 8});
    t->SetUncoupleMarker(0);
    t->SetSelectedCar(3, true);
    // Marker values count the gaps between cars, car i lying between gaps i and i + 1. The marker
    // goes to the nearer of the two: from 0, car 3 brings it to 3; from 5, car 1 brings it to 2.
    // At 2 it already touches car 2 and stays.
    EXPECT_EQ(t->GetUncoupleMarker(), 3);
    t->SetUncoupleMarker(5);
    t->SetSelectedCar(1, true);
    EXPECT_EQ(t->GetUncoupleMarker(), 2);
    t->SetSelectedCar(2, true);
    EXPECT_EQ(t->GetUncoupleMarker(), 2);
    t->ClearCars();
    EXPECT_EQ(t->GetUncoupleMarker(), 0);
}

TEST_F(TrainTest, SelectingATrainMakesItsScriptCurrent)
{
    FakeCatalog services;
    ScopedModelServices scope(services);
    AddTrainOfKinds(trains, {8});
    trains.SelectTrainByIndex(0, true);
    EXPECT_EQ(services.scriptCalls, 1);
    EXPECT_EQ(services.current, nullptr);
    trains.SelectTrainByIndex(0, false);
    EXPECT_EQ(services.scriptCalls, 1);
}

TEST_F(TrainTest, CreateTrainFallsBackFromSteamToDiesel)
{
    FakeCatalog catalog;
    catalog.Offer(0, "ED", 600);
    ScopedModelServices scope(catalog);
    // The catalogue offers nothing but a kind 0 car, a diesel, so the one car made must be that
    // one, with its length of 600.
    const int index = trains.CreateTrain(true, true);
    Train* t = trains.GetTrainAt(index);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetCarCount(), 1);
    EXPECT_EQ(t->GetCars()[0].GetKind(), 0);
    EXPECT_EQ(t->GetCars()[0].GetLength(), 600);
    EXPECT_EQ(trains.GetSelectedTrain(), t);
    EXPECT_TRUE(trains.IsCarIdUsed(t->GetCars()[0].id));

    // Without a default collection the train stays empty and no car number
    // is left taken.
    ScopedCarMgr none(nullptr);
    const int bare = trains.CreateTrain(true, false);
    EXPECT_TRUE(trains.GetTrainAt(bare)->IsEmpty());
    EXPECT_EQ(trains.GetSelectedTrain(), t);
    // 2 is the next number a car would take after the first train's 1.
    EXPECT_FALSE(trains.IsCarIdUsed(2));
}

TEST_F(TrainTest, EmptyTrainsAreRemovedOnlyWhenAsked)
{
    AddTrainOfKinds(trains, {});
    Train* kept = AddTrainOfKinds(trains, {8});
    AddTrainOfKinds(trains, {});
    trains.SelectTrain(kept);
    trains.RemoveEmptyTrains();
    ASSERT_EQ(trains.GetCount(), 1);
    // The selection follows the train, which drops from index 1 to 0 as the empty one before it
    // goes.
    EXPECT_EQ(trains.GetSelectedTrain(), kept);
}

TEST_F(TrainTest, CopySelectedTrainOrCar)
{
    CObjList clip;
    EXPECT_EQ(trains.CopySelectedTrain(clip, true), 0);
    Train* t = AddTrainOfKinds(trains, {0, 8});
    trains.SelectTrain(t);
    // False asks for the selected car alone, and the train has none selected yet.
    EXPECT_EQ(trains.CopySelectedTrain(clip, false), 0);
    EXPECT_EQ(clip.GetCount(), 0);
    t->SetSelectedCar(1, true);
    trains.CopySelectedTrain(clip, false);
    trains.CopySelectedTrain(clip, true);
    ASSERT_EQ(clip.GetCount(), 2);
    auto* car = dynamic_cast<Car*>(clip.GetAt(0));
    auto* copy = dynamic_cast<Train*>(clip.GetAt(1));
    ASSERT_TRUE(car && copy);
    EXPECT_EQ(car->id, t->GetCars()[1].id);
    ASSERT_EQ(copy->GetCarCount(), 2);
    // The copied cars must point at the copy; a pointer to the source train would dangle once that
    // train is deleted.
    EXPECT_EQ(copy->GetCars()[0].GetTrain(), copy);
    clip.DeleteAll();
}

TEST_F(TrainTest, CopyFromRebuildsTheTrainsOfTheOther)
{
    AddTrainOfKinds(trains, {0, 8});
    AddTrainOfKinds(trains, {8});
    trains.SelectTrainByIndex(1, true);
    trains.GetSavedPos().SetTrackNumber(12);
    Layout other;
    other.GetTrains().CopyFrom(trains);
    Trains& copy = other.GetTrains();
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetSelectedIndex(), 1);
    EXPECT_EQ(copy.GetSavedPos().GetTrackNumber(), 12);
    EXPECT_NE(copy.GetTrainAt(0), trains.GetTrainAt(0));
    // Both back pointers, train to collection and car to train, have to lead into the new layout
    // and not into the source.
    EXPECT_EQ(copy.GetTrainAt(0)->GetOwner(), &copy);
    EXPECT_EQ(copy.GetTrainAt(0)->GetCars()[1].GetTrain(), copy.GetTrainAt(0));
    // Emptied, nothing stays selected: a train added later is not.
    copy.Clear();
    EXPECT_EQ(copy.GetSelectedIndex(), -1);
    AddTrainOfKinds(copy, {8});
    // Two trains are needed here: a selected index left at 1 would only show once a train stands
    // at index 1 again.
    AddTrainOfKinds(copy, {8});
    EXPECT_EQ(copy.GetSelectedTrain(), nullptr);
}

TEST_F(TrainTest, NamesLiveOnTheEngineOrOnEveryCar)
{
    Train* t = AddTrainOfKinds(trains, {8, 0, 8});
    // The only engine is the second car: only it changes.
    t->SetName("Coal Drag");
    EXPECT_EQ(t->GetCars()[1].GetTrainName(), "Coal Drag");
    EXPECT_EQ(t->GetCars()[0].GetTrainName(), "");
    bool fromEngine = false;
    EXPECT_EQ(t->GetName(&fromEngine), "Coal Drag");
    EXPECT_TRUE(fromEngine);
    // An engine name beginning "__" is passed over.
    t->GetCars()[1].SetTrainName("__hidden");
    EXPECT_EQ(t->GetName(&fromEngine), "");
    EXPECT_FALSE(fromEngine);

    Train* cut = AddTrainOfKinds(trains, {8, 9, 10});
    // With no engine to hold the name, each car stores "$count_name", and GetName strips the
    // prefix while the count equals the number of cars.
    cut->SetName("Way freight");
    for (const Car& c : cut->GetCars())
        EXPECT_EQ(c.GetTrainName(), "$3_Way freight");
    EXPECT_EQ(cut->GetName(), "Way freight");
    // The count no longer matches: the name reads as empty.
    Car fourth = Car::CarOfKind(cut, 8);
    fourth.SetTrainName("$3_Way freight");
    cut->AddCar(fourth);
    EXPECT_EQ(cut->GetName(), "");
    CString expected;
    expected.Format("Train%d", cut->id);
    EXPECT_EQ(cut->GetDisplayName(), expected);
    // Cars that disagree give no name either.
    cut->GetCars()[3].SetTrainName("$4_Way freight");
    EXPECT_EQ(cut->GetName(), "");
}

TEST_F(TrainTest, ConsistKinds)
{
    struct Case {
        std::initializer_list<int> kinds;
        // A consist of one kind gives ~kind, which is negative (~8 is -9) and so never meets the
        // group codes from 0 up.
        int code;
        const char* text;
    };
    // Kind 11 does not count: alone it gives 0, and between two boxcars it leaves ~8. Engines do
    // not count beside freight, so {1, 8} is 1. The text is plural from two cars of the kind on.
    const Case cases[] = {
        {{8, 8}, ~8, "Boxcars"}, {{9}, ~9, "Tankcar"},
        {{1, 8}, 1, "Freight"},  {{11}, 0, ""},
        {{3, 8}, 3, "Mixed"},    {{3, 4}, 2, "Passenger"},
        {{0, 2}, 4, "Switcher"}, {{8, 11, 8}, ~8, "Boxcars"},
        {{8, 9}, 1, "Freight"},  {{}, 0, ""},
    };
    for (const Case& c : cases) {
        Train* t = AddTrainOfKinds(trains, c.kinds);
        EXPECT_EQ(t->ClassifyConsist(), c.code) << c.text;
        EXPECT_EQ(t->GetConsistKindText(), c.text) << c.text;
    }
    EXPECT_EQ(GetConsistKindName(5, true), "");
    EXPECT_EQ(GetConsistKindName(~12, true), "<unknown>s");
    EXPECT_EQ(GetConsistKindName(~12, false), "<unknown>");
}

TEST_F(TrainTest, EngineTestsAndLocomotiveKind)
{
    Train* t = AddTrainOfKinds(trains, {8, 0, 1});
    int index = -1;
    EXPECT_TRUE(t->HasEngine(&index));
    EXPECT_EQ(index, 1);
    // The front car is a boxcar, so the first engine found, at index 1, leads.
    EXPECT_EQ(t->GetLeadEngineId(), t->GetCars()[1].id);
    t->SetReversed(true);
    // The front car is an engine now.
    EXPECT_EQ(t->GetLeadEngineId(), t->GetCars()[2].id);
    EXPECT_EQ(t->GetLeadEngine(), &t->GetCars()[2]);
    // The answer is that of car 1, a diesel, although car 2, a steam engine of kind 1, now leads.
    EXPECT_EQ(t->GetLocoKind(true), "Diesel");
    // False returns the chuff text as it stands, here empty, while true works the kind out from
    // the engine. The text is emptied first so that an earlier answer cannot stand in for the new
    // one.
    t->SetChuff("");
    t->GetCars()[1].SetAarOverride("EE");
    EXPECT_EQ(t->GetLocoKind(false), "");
    EXPECT_EQ(t->GetLocoKind(true), "Electric");
    // Only "Electric" reads the engine's own code: its class stays its type's.
    t->SetChuff("");
    t->GetCars()[1].SetAarOverride("ES");
    EXPECT_EQ(t->GetLocoKind(true), "Diesel");
    Train* relabelled = AddTrainOfKinds(trains, {0});
    // Whether a car is an engine depends on its kind, so a code that names no engine changes
    // nothing.
    relabelled->GetCars()[0].SetAarOverride("XM");
    EXPECT_TRUE(relabelled->HasEngine());
    EXPECT_EQ(relabelled->GetLocoKind(true), "Diesel");

    Train* freight = AddTrainOfKinds(trains, {8, 2});
    EXPECT_FALSE(freight->HasEngine());
    EXPECT_EQ(freight->GetLeadEngineId(), -1);
    EXPECT_EQ(freight->GetLeadEngine(), nullptr);
    // Adding a car forgets the cached answer.
    freight->AddCar(Car::CarOfKind(freight, 1));
    EXPECT_TRUE(freight->HasEngine());
    EXPECT_EQ(freight->GetLocoKind(true), "Steam");
}

TEST_F(TrainTest, DuplicateNumbersCountOnFromTheHighest)
{
    // Trains 5, 5, 5; the first holds cars 1 and 1.
    for (int i = 0; i < 3; ++i) {
        auto* t = new Train(&trains);
        // Writing the field directly goes past the number set, which is how duplicates can arise
        // here.
        t->id = 5;
        if (i == 0) {
            t->AddCar(CarOfKindNumbered(8, 1));
            t->AddCar(CarOfKindNumbered(8, 1));
        }
        trains.AddTrain(t);
    }
    EXPECT_EQ(trains.GetMaxNumber(), 5);
    EXPECT_TRUE(trains.FixDuplicateNumbers());
    // One counter serves trains and cars, starting after the highest number, 5. Train 0 shares its
    // 5 with later trains and gets 6, its second car gets 7 and train 1 gets 8. Among trains the
    // last holder keeps the number, among the cars here the first.
    EXPECT_EQ(trains.GetTrainAt(0)->id, 6);
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[0].id, 1);
    EXPECT_EQ(trains.GetTrainAt(0)->GetCars()[1].id, 7);
    EXPECT_EQ(trains.GetTrainAt(1)->id, 8);
    EXPECT_EQ(trains.GetTrainAt(2)->id, 5);
    // The number sets follow, so later numbers are free.
    EXPECT_EQ(trains.GetTrainList().FindById(8), trains.GetTrainAt(1));
    EXPECT_TRUE(trains.IsCarIdUsed(7));
    // The result tells whether anything was changed, so a second pass reports false.
    EXPECT_FALSE(trains.FixDuplicateNumbers());
}

TEST_F(TrainTest, EnsureUniqueTrainIdGivesAFreeNumberOnlyWhenTaken)
{
    AddTrainOfKinds(trains, {8});
    // Without an owner the train reserves nothing, and its number can be set to clash with the
    // listed train 1.
    std::unique_ptr<Train> twin(new Train(nullptr));
    twin->id = 1;
    trains.EnsureUniqueTrainId(twin.get());
    EXPECT_EQ(twin->id, 2);
    twin->id = 9;
    trains.EnsureUniqueTrainId(twin.get());
    EXPECT_EQ(twin->id, 9);
    // A number that was free is kept, but it is now reserved as well.
    EXPECT_TRUE(trains.GetTrainIds().Contains(9));
}

TEST_F(TrainTest, RebuildCarIdSetSkipsEmptiedTrains)
{
    Train* a = AddTrainOfKinds(trains, {8, 8});
    Train* b = AddTrainOfKinds(trains, {8});
    // The train still holds its car; the flag alone makes the rebuild leave that car's number out.
    b->flags |= TRNF_EMPTIED;
    trains.RebuildCarIdSet();
    EXPECT_TRUE(trains.IsCarIdUsed(a->GetCars()[1].id));
    EXPECT_FALSE(trains.IsCarIdUsed(b->GetCars()[0].id));
    // Marking works on the set alone: no car numbered 40 exists.
    trains.MarkCarId(40, true);
    EXPECT_TRUE(trains.IsCarIdUsed(40));
    trains.MarkCarId(40, false);
    EXPECT_FALSE(trains.IsCarIdUsed(40));
}

} // namespace
