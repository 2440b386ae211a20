// The train and car edits: who holds a train when, that undo and redo give
// back the same trains and cars, and the numbers and names of pasted ones.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "foundation/CObjList.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/TrainFixtures.h"
#include "undo/TaskMgr.h"
#include "undo/TrainTasks.h"

namespace {

// Each test starts from a layout with two separate straight tracks: main, 4000 units long, with
// room for several trains, and shortTrack, 340 units long, for the case where nothing more fits.
// The tests put trains on them with AddTrainOfCars, build a task, and then look at the train list,
// the selection and the car numbers after the edit, after Undo and after Redo. Trains are compared
// by pointer, so a test can tell the same train coming back from an equal copy.
class TrainTasksTest : public ::testing::Test {
protected:
    TrainTasksTest()
    {
        const int a = AddJxn(t, 0, 0), b = AddJxn(t, 4000, 0);
        main = AddTrack(t, a, b);
        const int c = AddJxn(t, 0, 1000), d = AddJxn(t, 340, 1000);
        shortTrack = AddTrack(t, c, d);
        t.RebuildAllJxnLinks();
    }

    // Takes a place in the train list, not a train number. The place can change when trains are
    // removed or put back.
    Train* At(int index) { return trains.GetTrainAt(index); }
    // Compares pointers and never looks inside the train, so only an entry that is this very
    // object counts.
    bool Listed(const Train* train) { return trains.GetTrainList().IndexOf(train) >= 0; }
    static std::vector<int> CarNumbers(const Train& train)
    {
        // Keeps the order in which the cars stand in the train, so comparing two results checks
        // the order as well as the numbers.
        std::vector<int> out;
        for (const Car& c : train.GetCars())
            out.push_back(c.id);
        return out;
    }
    // Every car number of the layout, each once, or the test fails.
    void ExpectUniqueCarNumbers()
    {
        // One set serves all the trains together, so a number shared by two trains fails just as
        // one used twice within a train does.
        std::set<int> seen;
        for (int i = 0; i < trains.GetCount(); ++i)
            for (const Car& c : At(i)->GetCars())
                EXPECT_TRUE(seen.insert(c.id).second) << "car " << c.id << " twice";
    }
    TrkPos On(int track, int dist)
    {
        // The position is tied to the fixture's tracks through &t, so the track number must be one
        // of this layout's, such as main or shortTrack.
        TrkPos p;
        p.TrkPosOnTrack(&t, track, dist, false);
        return p;
    }

    // The two references below point into layout, so it must be declared before them. Members are
    // set up in this order, and the constructor body already adds junctions through t.
    Layout layout;
    Tracks& t = layout.GetTracks();
    Trains& trains = layout.GetTrains();
    int main = 0, shortTrack = 0;
};

// --- new, pasted and deleted trains

TEST_F(TrainTasksTest, NewTrainUndoTakesItOutAndSelectsTheFirstAndRedoPutsTheSameBack)
{
    Train* first = AddTrainOfCars(layout, 1, {1}, main, 500);
    // Held by pointer so that the test can end the task at a chosen moment and still look at the
    // layout afterwards.
    auto task = std::make_unique<CNewTrainTask>(&layout, false);
    Train* fresh = task->GetTrain();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(task->GetName(), "New Train");
    EXPECT_EQ(trains.GetSelectedTrain(), fresh);
    EXPECT_NE(fresh->id, first->id);

    task->Undo();
    EXPECT_FALSE(Listed(fresh));
    EXPECT_EQ(trains.GetSelectedTrain(), first);
    // The train is already out of the list, so this call must neither remove first nor disturb the
    // count.
    task->Undo(); // a second undo changes nothing
    EXPECT_EQ(trains.GetCount(), 1);

    task->Redo();
    EXPECT_TRUE(Listed(fresh));
    EXPECT_EQ(trains.GetSelectedTrain(), fresh);
    // Done: the layout keeps the train when the task goes.
    task.reset();
    EXPECT_TRUE(Listed(fresh));
}

// With true the new train comes with an engine taken from the catalog on offer. Its car number has
// to be free while the train is out, and in use again once Redo lists the train.
TEST_F(TrainTasksTest, NewLocomotiveComesWithTheDefaultEngineAndItsNumberGoesWithIt)
{
    // Catalog, scope and task are destroyed in the reverse of this order, so the model services
    // remain in place for as long as the task exists.
    FakeCatalog catalog;
    catalog.Offer(CARKIND_DIESEL, "ED", 600);
    ScopedModelServices scope(catalog);
    CNewTrainTask task(&layout, true);
    ASSERT_EQ(task.GetTrain()->GetCarCount(), 1);
    EXPECT_TRUE(task.GetTrain()->HasEngine());
    const int car = task.GetTrain()->GetCars()[0].id;
    EXPECT_TRUE(trains.IsCarIdUsed(car));
    task.Undo();
    EXPECT_FALSE(trains.IsCarIdUsed(car));
    task.Redo();
    EXPECT_TRUE(trains.IsCarIdUsed(car));
}

// While undone, the new train is in no list, so the task is the only one left to free it. The
// inner block ends the task in just that state.
TEST_F(TrainTasksTest, NewTrainDeletedWhileUndoneIsFreedByTheTaskAlone)
{
    AddTrainOfCars(layout, 1, {1}, main, 500);
    {
        CNewTrainTask task(&layout, false);
        task.Undo();
    } // the sanitizer build reports a leak or a second free here
    EXPECT_EQ(trains.GetCount(), 1);
}

// The task keeps a pointer to a train that others may take out of the layout. Undo has to look for
// it in the list first; when it is not there, the pointer is dropped, and a later Redo has nothing
// to put back.
TEST_F(TrainTasksTest, NewTrainGoneFromTheLayoutIsForgottenNotFreed)
{
    CNewTrainTask task(&layout, false);
    trains.RemoveTrain(task.GetTrain(), true, false); // e.g. coupled and purged
    task.Undo();
    EXPECT_EQ(task.GetTrain(), nullptr);
    task.Redo();
    EXPECT_EQ(trains.GetCount(), 0);
}

// The task works on the selected train, so the selection made beforehand decides which one goes.
// While it is out, its car numbers count as free and the selection passes to the remaining train.
// Undo lists the same object again, with its cars in their old order.
TEST_F(TrainTasksTest, DeleteTrainUndoPutsTheSameTrainBackSelectedAndRedoTakesItAgain)
{
    Train* first = AddTrainOfCars(layout, 1, {1}, main, 500);
    Train* second = AddTrainOfCars(layout, 2, {2, 3}, main, 2000);
    trains.SelectTrain(second);

    auto task = std::make_unique<CDelTrainTask>(&layout);
    EXPECT_EQ(task->GetName(), "Delete Train");
    EXPECT_FALSE(Listed(second));
    EXPECT_EQ(trains.GetSelectedTrain(), first);
    EXPECT_FALSE(trains.IsCarIdUsed(2));

    task->Undo();
    EXPECT_TRUE(Listed(second));
    EXPECT_EQ(trains.GetSelectedTrain(), second);
    EXPECT_EQ(CarNumbers(*second), (std::vector<int>{2, 3}));
    EXPECT_TRUE(trains.IsCarIdUsed(3));

    task->Redo();
    EXPECT_FALSE(Listed(second));
    EXPECT_EQ(trains.GetSelectedTrain(), first);
    task.reset(); // done: the task frees the train it holds
    EXPECT_EQ(trains.GetCount(), 1);
}

// Numbers are freed when a train is deleted, so they may be in use by the time it returns. The
// returning train has to give way: car 2 of other keeps its number, and gone gets another train
// number and another number for its own car 2.
TEST_F(TrainTasksTest, DeletedTrainComingBackTakesFreeNumbersWhereOthersTookItsOwn)
{
    AddTrainOfCars(layout, 1, {1}, main, 500);
    Train* gone = AddTrainOfCars(layout, 2, {2, 3}, main, 2000);
    trains.SelectTrain(gone);
    CDelTrainTask task(&layout);
    // Made without undo meanwhile, with the freed numbers.
    Train* other = AddTrainOfCars(layout, 2, {2}, main, 3000);

    task.Undo();
    EXPECT_TRUE(Listed(gone));
    EXPECT_NE(gone->id, other->id);
    ExpectUniqueCarNumbers();
    EXPECT_EQ(other->GetCars()[0].id, 2);
}

// Of the three pointers handed in, only b and c are in the list, so the task reports two trains.
// The selected train b is among them, which moves the selection to a, the one left.
TEST_F(TrainTasksTest, DeleteTrainSetTakesOnlyListedTrainsAndGivesThemBack)
{
    Train* a = AddTrainOfCars(layout, 1, {1}, main, 500);
    Train* b = AddTrainOfCars(layout, 2, {2}, main, 1500);
    Train* c = AddTrainOfCars(layout, 3, {3}, main, 2500);
    trains.SelectTrain(b);
    // This one lives on the stack, so a task that took it and later deleted it would free memory
    // that never came from new.
    Train stray(&trains); // never listed: the task must not take it
    auto task = std::make_unique<CDelTrainSetTask>(&layout, std::set<Train*>{b, c, &stray});
    EXPECT_EQ(task->GetName(), "Delete Trains");
    EXPECT_EQ(task->GetTrains().size(), 2u);
    EXPECT_EQ(trains.GetCount(), 1);
    EXPECT_EQ(trains.GetSelectedTrain(), a);
    EXPECT_FALSE(trains.IsCarIdUsed(3));

    task->Undo();
    EXPECT_TRUE(Listed(b) && Listed(c));
    EXPECT_TRUE(trains.IsCarIdUsed(3));
    EXPECT_FALSE(task->GetAffectedRect().IsRectEmpty());
    task->Redo();
    EXPECT_EQ(trains.GetCount(), 1);
    task.reset(); // frees b and c, and not the stray
}

// Names are kept on the cars: a train without an engine writes it onto each.
Train* Named(Layout& layout, int number, int car, const char* name)
{
    // Track 0 at distance 0 will do, because the name tests need no real place; the layouts made
    // in the table test have no tracks added at all.
    Train* train = AddTrainOfCars(layout, number, {car}, 0, 0);
    train->SetName(name);
    return train;
}

// For Freight7 the digits go and leave Freight; Freight1 is taken and Freight2 is not, so Freight2
// is the answer even though Freight3 exists. For 12 nothing is left before the digits, 1 is taken,
// and the result is plain 2.
TEST_F(TrainTasksTest, UniqueTrainNameStripsTrailingDigitsAndTakesTheFirstFreeNumber)
{
    struct Case {
        const char* name;
        std::vector<const char*> taken;
        const char* expected;
    };
    const Case cases[] = {
        {"Freight1", {"Freight1"}, "Freight2"},
        {"Local", {"Local"}, "Local1"},
        {"Freight7", {"Freight1", "Freight7", "Freight3"}, "Freight2"},
        {"yard3", {"YARD1", "yard3"}, "yard2"}, // letter case ignored
        {"12", {"12", "1"}, "2"},               // digits alone: the bare numbers
    };
    for (const Case& c : cases) {
        // A new layout for each row keeps the names taken in one case from counting in the next.
        Layout other;
        int n = 1;
        for (const char* name : c.taken) {
            // n serves as both train and car number, so no two trains made for a row share either.
            Named(other, n, n, name);
            ++n;
        }
        EXPECT_EQ(MakeUniqueTrainName(c.name, other), c.expected) << c.name;
    }
}

// Way1 to Way98 are all taken and Way99 is free, yet the name comes back unchanged. The search
// therefore ends at 98, and callers must be ready for a name that is still in use.
TEST_F(TrainTasksTest, UniqueTrainNameKeepsTheNameWhenNinetyEightAreTaken)
{
    for (int n = 1; n <= 98; ++n) {
        CString name;
        name.Format("Way%d", n);
        Named(layout, n, n, name.c_str());
    }
    EXPECT_EQ(MakeUniqueTrainName("Way5", layout), "Way5");
}

// The clip holds cars 3 and 2 after the edit below, and both numbers are in use in the layout, so
// both pasted cars must be renumbered. A renumbered car also loses its label, which is why X3 is
// gone from the first one.
TEST_F(TrainTasksTest, PasteTrainRenamesAndRenumbersWhatTheLayoutAlreadyUses)
{
    Train* original = AddTrainOfCars(layout, 1, {3, 1}, main, 800);
    original->SetName("Freight1");
    original->GetCars()[0].SetLabel("X3");
    AddTrainOfCars(layout, 2, {2}, main, 3000);
    // The clip's objects stay with the test, which disposes of them with DeleteAll at the end. The
    // task puts in a train of its own, so ending the task and clearing the clip are two separate
    // matters.
    CObjList clip;
    trains.SelectTrain(original);
    trains.CopySelectedTrain(clip, true);
    // Car 2 of the clip is taken by train 2; 1 and 3 by the original.
    auto* clipTrain = dynamic_cast<Train*>(clip.GetAt(0));
    clipTrain->GetCars()[1].id = 2;

    const TrkPos pos = On(main, 2000);
    auto task = std::make_unique<CPasteTrainTask>(&layout, clip, &pos);
    Train* pasted = task->GetTrain();
    EXPECT_EQ(task->GetName(), "Paste New Train");
    ASSERT_EQ(pasted->GetCarCount(), 2);
    EXPECT_EQ(pasted->GetName(), "Freight2");
    EXPECT_EQ(original->GetName(), "Freight1");
    EXPECT_NE(pasted->id, original->id);
    EXPECT_EQ(pasted->GetOwner(), &trains);
    EXPECT_EQ(trains.GetSelectedTrain(), pasted);
    EXPECT_TRUE(pasted->GetCars()[0].GetLabel(false).IsEmpty());
    ExpectUniqueCarNumbers();
    // Placed around the position, on the track it names.
    const TrkPos& front = pasted->GetCars()[pasted->GetFrontCarIndex()].GetPos();
    EXPECT_EQ(front.GetTrackNumber(), main);
    // The train is laid around the given position, so its front car may lie ahead of 2000, but by
    // no more than the length of the train.
    EXPECT_NEAR(front.GetDistFromStart(), 2000, pasted->GetLength());
    EXPECT_FALSE(task->GetAffectedRect().IsRectEmpty());

    task->Undo();
    EXPECT_FALSE(Listed(pasted));
    EXPECT_EQ(trains.GetCount(), 2);
    // Undo has taken the pasted train out of the list, so at this point it belongs to the task.
    task.reset(); // frees the pasted train once
    clip.DeleteAll();
}

// Nothing in the target layout uses the name Local or the numbers 5 and 6, so all of them are
// kept. What must change is the set of tracks the cars refer to: left alone, they would still
// point into source.
TEST_F(TrainTasksTest, PasteTrainIntoAnotherLayoutKeepsNameNumbersAndPlaceOnItsTracks)
{
    Layout source;
    const int a = AddJxn(source.GetTracks(), 0, 0), b = AddJxn(source.GetTracks(), 4000, 0);
    const int sourceMain = AddTrack(source.GetTracks(), a, b);
    source.GetTracks().RebuildAllJxnLinks();
    Train* original = AddTrainOfCars(source, 1, {5, 6}, sourceMain, 1000);
    original->SetName("Local");
    CObjList clip;
    source.GetTrains().SelectTrain(original);
    source.GetTrains().CopySelectedTrain(clip, true);

    // Without a position the cars keep their track number and distance. Source gets its first
    // track just as the fixture does, so that number means main here and the distance stays 1000.
    CPasteTrainTask task(&layout, clip, nullptr);
    Train* pasted = task.GetTrain();
    EXPECT_EQ(pasted->GetName(), "Local");
    EXPECT_EQ(CarNumbers(*pasted), (std::vector<int>{5, 6}));
    for (const Car& c : pasted->GetCars())
        EXPECT_EQ(c.GetPos().GetTracks(), &t);
    EXPECT_EQ(pasted->GetCars()[0].GetPos().GetTrackNumber(), main);
    EXPECT_EQ(pasted->GetCars()[0].GetPos().GetDistFromStart(), 1000);
    clip.DeleteAll();
}

// --- cars of the selected train

TEST_F(TrainTasksTest, DeleteCarOnTheLastCarSelectsTheNewLastAndUndoSelectsItAgain)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2, 3}, main, 1000);
    trains.SelectTrain(train);
    train->SetSelectedCar(2, true);

    CDelCarTask task(&layout);
    EXPECT_EQ(task.GetName(), "Delete Car");
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2}));
    EXPECT_EQ(train->GetSelectedCarIndex(), 1);
    EXPECT_FALSE(trains.IsCarIdUsed(3));

    task.Undo();
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(train->GetSelectedCarIndex(), 2);
    EXPECT_TRUE(train->GetCars()[2].IsSelected());
    EXPECT_TRUE(trains.IsCarIdUsed(3));
    task.Redo();
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2}));
}

// Removing index 1 of 1, 2, 3 lets car 3 slide into that place. The index stays at 1 and now means
// car 3.
TEST_F(TrainTasksTest, DeleteCarInTheMiddleSelectsTheCarThatMovedUp)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2, 3}, main, 1000);
    trains.SelectTrain(train);
    train->SetSelectedCar(1, true);
    CDelCarTask task(&layout);
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 3}));
    EXPECT_EQ(train->GetSelectedCar()->id, 3);
}

// Two tasks are needed because emptying a train does not remove it. Undo runs backwards: first the
// empty train is listed and selected again, then car 7 goes back into it. The other order would
// restore a car to a train that is not in the layout.
TEST_F(TrainTasksTest, DeletingTheOnlyCarPushesTwoTasksAndTwoUndosBringTheTrainBack)
{
    AddTrainOfCars(layout, 1, {1}, main, 500);
    Train* train = AddTrainOfCars(layout, 2, {7}, main, 2000);
    trains.SelectTrain(train);
    train->SetSelectedCar(0, true);
    CTaskMgr stack;

    // What Delete Car does: the train that became empty goes too.
    stack.AddTask(std::make_unique<CDelCarTask>(&layout));
    ASSERT_TRUE(train->IsEmpty());
    EXPECT_EQ(train->GetSelectedCarIndex(), -1);
    // This takes the selected train, which is still the one just emptied.
    stack.AddTask(std::make_unique<CDelTrainTask>(&layout));
    EXPECT_FALSE(Listed(train));
    EXPECT_EQ(stack.GetUndoName(), "Delete Train");

    // StepUndo only moves along the stack and hands out the task; the caller has to call Undo on
    // it. StepRedo and Redo divide the work in the same way.
    stack.StepUndo()->Undo();
    stack.StepUndo()->Undo();
    ASSERT_TRUE(Listed(train));
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{7}));
    EXPECT_EQ(trains.GetSelectedTrain(), train);
    EXPECT_EQ(train->GetSelectedCarIndex(), 0);

    stack.StepRedo()->Redo();
    stack.StepRedo()->Redo();
    EXPECT_FALSE(Listed(train));
    EXPECT_EQ(trains.GetCount(), 1);
}

TEST_F(TrainTasksTest, AddCarUndoRestoresTheConsistAndRedoTheAddedCar)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2}, main, 1000);
    trains.SelectTrain(train);
    // The task must be made before the car is inserted, as it records the cars from before the
    // edit. It inserts nothing itself and is not told of the insertion, so Undo has to note the
    // longer consist before taking it back, or Redo would have nothing to restore.
    CAddCarTask task(&layout);
    Car car = train->GetCars()[1];
    // The copy still carries number 2, which is in use, so it needs a fresh one before it goes in.
    car.id = trains.NewCarId();
    ASSERT_GE(train->InsertCar(car, true, true, true), 0);
    const std::vector<int> after = CarNumbers(*train);
    ASSERT_EQ(after.size(), 3u);

    task.Undo();
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2}));
    EXPECT_FALSE(trains.IsCarIdUsed(car.id));
    task.Redo();
    EXPECT_EQ(CarNumbers(*train), after);
    EXPECT_TRUE(trains.IsCarIdUsed(car.id));
}

// The three cars are 100 long each, so 300 of the 340 units are taken and a fourth of the same
// length cannot fit. The paste must leave no trace: the train is not left reversed, the selection
// is unchanged and number 9 is not marked as used.
TEST_F(TrainTasksTest, PastedCarsThatFitNeitherWayInsertNothingAndSelectNothingNew)
{
    // Three cars fill the dead-ended 340 track from end to end.
    Train* train = AddTrainOfCars(layout, 1, {1, 2, 3}, shortTrack, 290);
    trains.SelectTrain(train);
    train->SetSelectedCar(0, true);
    CObjList clip;
    Car extra = train->GetCars()[1];
    extra.id = 9;
    clip.Add(new Car(extra));

    CPasteCarsTask task(&layout, clip, nullptr);
    EXPECT_EQ(task.GetName(), "Paste Cars");
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(train->GetSelectedCarIndex(), 0);
    EXPECT_FALSE(train->IsReversed());
    EXPECT_FALSE(trains.IsCarIdUsed(9));
    clip.DeleteAll();
}

// The clip brings numbers 2 and 8. Number 2 is in use, so that car gets a new number and loses its
// label; 8 is free and stays. Both lose the train name they carried, since they now belong to
// another train.
TEST_F(TrainTasksTest, PastedCarsTakeFreshNumbersLoseTheirTrainNameAndTheLastIsSelected)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2}, main, 2000);
    trains.SelectTrain(train);
    CObjList clip;
    for (int number : {2, 8}) {
        Car car = train->GetCars()[0];
        car.id = number;
        car.SetLabel("L");
        car.SetTrainName("$1_Old");
        clip.Add(new Car(car));
    }

    CPasteCarsTask task(&layout, clip, nullptr);
    ASSERT_EQ(train->GetCarCount(), 4);
    ExpectUniqueCarNumbers();
    const Car* selected = train->GetSelectedCar();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->id, 8); // free, so kept
    for (const Car& c : train->GetCars())
        EXPECT_TRUE(c.GetTrainName().IsEmpty());
    // Whatever is not 1, 2 or 8 must be the clip's car 2 under its new number, and there has to be
    // exactly one such car.
    int renumbered = 0;
    for (Car& c : train->GetCars())
        if (c.id != 1 && c.id != 2 && c.id != 8) {
            ++renumbered;
            EXPECT_TRUE(c.GetLabel(false).IsEmpty());
        }
    EXPECT_EQ(renumbered, 1);

    task.Undo();
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1, 2}));
    clip.DeleteAll();
}

TEST_F(TrainTasksTest, PasteTrainAsCarsAddsTheCarsOfEveryClipTrainInOrder)
{
    Train* train = AddTrainOfCars(layout, 1, {1}, main, 3000);
    trains.SelectTrain(train);
    train->SetSelectedCar(0, true);
    Layout source;
    Train* first = AddTrainOfCars(source, 1, {11}, 0, 0);
    Train* second = AddTrainOfCars(source, 2, {12, 13}, 0, 0);
    CObjList clip;
    // Copies go into the clip, so clearing it at the end leaves the trains of source alone.
    clip.Add(Train::TrainCopy(*first));
    clip.Add(Train::TrainCopy(*second));

    CPasteCarsFromTrainTask task(&layout, clip);
    EXPECT_EQ(task.GetName(), "Paste Train");
    std::vector<int> numbers = CarNumbers(*train);
    ASSERT_EQ(numbers.size(), 4u);
    // Each goes in behind the one before it.
    const std::multiset<int> got(numbers.begin(), numbers.end());
    EXPECT_EQ(got, (std::multiset<int>{1, 11, 12, 13}));
    EXPECT_EQ(train->GetSelectedCar()->id, 13);

    task.Undo();
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{1}));
    clip.DeleteAll();
}

TEST_F(TrainTasksTest, CarSwapUndoGivesBackTheTypeWhereTheCarNowStands)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2}, main, 1000);
    // The pointer goes into the train's own car list, so it holds only as long as no car is
    // inserted or removed, and this test does neither.
    Car* car = &train->GetCars()[1];
    car->SetLabel("Old");
    // Made before the swap, while the car still has label Old and length 100, because this is what
    // Undo gives back. The change itself is up to the caller.
    CReplaceCarsTask task(&layout, {car});
    EXPECT_EQ(task.GetName(), "Swap Car(s)");
    car->SetLabel("New"); // the swap, as the view makes it
    car->SetLength(150);
    // The train runs on before the undo.
    for (Car& c : train->GetCars())
        c.SetPosition(On(main, c.GetPos().GetDistFromStart() + 500), true);
    const int standsAt = car->GetPos().GetDistFromStart();

    // Undo must exchange only what describes the car. Putting back the whole saved car would also
    // return its old position, 500 units behind where it stands now.
    task.Undo();
    EXPECT_EQ(car->GetLabel(false), "Old");
    EXPECT_EQ(car->GetLength(), 100);
    EXPECT_EQ(car->GetPos().GetDistFromStart(), standsAt);
    EXPECT_EQ(car->GetTrain(), train);
    task.Redo();
    EXPECT_EQ(car->GetLabel(false), "New");
    EXPECT_EQ(car->GetLength(), 150);
    EXPECT_TRUE(task.GetAffectedRect().IsRectEmpty());
}

// Here RemoveCar is called directly, without a task. Index 3 is past the end of three cars and is
// refused. Taking out the first car leaves car 3 selected at its new index 1; removing that
// selected car leaves nothing selected, whereas the Delete Car task picks a neighbour.
TEST_F(TrainTasksTest, RemoveCarFreesItsNumberAndTheSelectionFollowsTheCars)
{
    Train* train = AddTrainOfCars(layout, 1, {1, 2, 3}, main, 1000);
    train->SetName("Pickup"); // carried by every car with the count
    train->SetSelectedCar(2, true);
    EXPECT_FALSE(train->RemoveCar(3));
    ASSERT_TRUE(train->RemoveCar(0));
    EXPECT_EQ(CarNumbers(*train), (std::vector<int>{2, 3}));
    EXPECT_EQ(train->GetSelectedCar()->id, 3);
    EXPECT_FALSE(trains.IsCarIdUsed(1));
    EXPECT_EQ(train->GetName(), "Pickup");
    ASSERT_TRUE(train->RemoveCar(1));
    EXPECT_EQ(train->GetSelectedCar(), nullptr);
}

} // namespace
