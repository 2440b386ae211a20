// The commands given to a running train: cutting it in two, turning it
// round, the horn, the recently-stopped test and the run state kept for undo.
#include <gtest/gtest.h>

#include "RunningFixtures.h"
#include "script/TScriptMgr.h"
#include "trains/TrainHorn.h"

namespace {

// Builds short trains on the base fixture's tracks, gives each one command and compares car
// numbers, distances and recorded sounds, timers and actions with exact values. Car indexes run
// along the car list whatever way the train runs, so the front of a reversed train is its last
// index, and the expected halves of a cut follow from that. A cut leaves one part in the train it
// was called on and puts the other in a new train of the layout, which the tests look up before
// they compare the two.
class TrainCommandsTest : public TrainNetwork {
protected:
    // Car numbers of the train in index order.
    static std::vector<int> Ids(const Train& train)
    {
        // The order is that of the car list, not of running, so a reversed train gives the same
        // numbers as before it was turned.
        std::vector<int> out;
        for (const Car& c : train.GetCars())
            out.push_back(c.id);
        return out;
    }
    Train* Other(const Train* known)
    {
        // Takes the first listed train that is not the known one, so the answer is clear only
        // while the layout holds two trains. It is null when there is no second train, which is
        // why tests assert before they use it.
        for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
            if (Train* t = layout.GetTrains().GetTrainAt(i); t != known)
                return t;
        return nullptr;
    }
    int Dist(const Train& train, int index) const
    {
        return train.GetCars()[index].GetPos().GetDistFromStart();
    }

    // Both settings are changed by tests below. Each test has a fixture of its own, so the guards
    // span exactly one test.
    SettingGuard otherSounds{SettingNo::OtherSounds};
    SettingGuard idle{SettingNo::IdleTimeSecs};
};

} // namespace

TEST_F(TrainCommandsTest, CutGivesTheRearPartToANewTrain)
{
    // The uncoupling sound is expected below, so the setting for such sounds has to be on before
    // the cut.
    GetSettings().SetBool(SettingNo::OtherSounds, true);
    services.recording = true;
    // The cut index is 2 both times. Forward, cars 2 and up leave, so 1 and 2 stay. Reversed, cars
    // 0 to 2 leave and only number 4, the leading car, stays.
    struct Case {
        bool reversed;
        std::vector<int> kept, taken;
    } cases[] = {
        {false, {1, 2}, {3, 4}},
        {true, {4}, {1, 2, 3}}, // reversed: the front is the last car
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reversed);
        // The cases share one layout, so the trains of the case before must go or the count of two
        // would not hold.
        layout.GetTrains().Clear();
        services.namedSounds.clear();
        services.recordedActions.clear();
        Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
        // Numbers 1 to 4 by index make the expected lists readable; they replace whatever numbers
        // the cars were given.
        for (int i = 0; i < 4; ++i)
            train->GetCars()[i].id = i + 1;
        if (c.reversed)
            train->Reverse();
        // Cleared again after building and reversing, so that the list compared below holds only
        // what follows from here.
        services.recordedActions.clear();
        train->GetCars()[1].SetCrashed(true);

        train->Uncouple(2, false);
        // This must stop the test when it fails, because the other train is dereferenced straight
        // afterwards.
        ASSERT_EQ(layout.GetTrains().GetCount(), 2);
        Train* part = Other(train);
        EXPECT_EQ(Ids(*train), c.kept);
        EXPECT_EQ(Ids(*part), c.taken);
        // The new train takes over the running direction, so both parts go on facing the way the
        // whole train did.
        EXPECT_EQ(part->IsReversed(), c.reversed);
        EXPECT_FALSE(train->GetCar(0)->IsCrashed() || part->GetCar(0)->IsCrashed());
        EXPECT_EQ(services.namedSounds, std::vector<CString>{"IDR_UNCOUPLE_WAVE"});
        EXPECT_EQ(services.recordedActions, std::vector<int>{5});
        // Forward the engine stays with the cut train and nothing is
        // selected, as before; reversed it goes with car 0 into the new one.
        EXPECT_EQ(layout.GetTrains().GetSelectedTrain(), c.reversed ? part : nullptr);
    }
}

TEST_F(TrainCommandsTest, CutsThatWouldLeaveAPartEmptyDoNothing)
{
    struct Case {
        int cars;
        bool reversed;
        // The index that is harmless one way can be refused the other way: with three cars, 2 is a
        // proper cut forward, leaving two cars and one, but reversed it would take all three.
        int k;
    } cases[] = {
        {1, false, 0},  {3, false, 0},  // forward: cut before car 0 takes every car
        {3, true, 2},                   // reversed: cars 0 to 2 are all of them
        {3, false, 3},  {3, false, -1}, // outside the train
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cars << " " << c.reversed << " " << c.k);
        layout.GetTrains().Clear();
        Train* train = c.cars == 1 ? MakeTrain({kDiesel}, At(spur, 2000))
                                   : MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 2000));
        if (c.reversed)
            train->Reverse();
        const std::vector<int> before = Ids(*train);
        // Separation is asked for as well, so a refused cut must also return before it tries to
        // move any part.
        train->Uncouple(c.k, true);
        EXPECT_EQ(layout.GetTrains().GetCount(), 1);
        EXPECT_EQ(Ids(*train), before);
        // A refused cut must not leave the train marked as emptied, even where the index would
        // have taken every car.
        EXPECT_FALSE(train->flags & TRNF_EMPTIED);
    }
}

TEST_F(TrainCommandsTest, EngineInTheRearPartTakesTheSelectionAndTheSounds)
{
    // The engine is car 2, so a cut at 2 leaves two boxcars in the old train and sends the engine
    // away with the last one.
    Train* train = MakeTrain({kBoxcar, kBoxcar, kDiesel, kBoxcar}, At(spur, 2000));
    train->SetHornType(3);
    train->SetHornPath("/sounds/horn.wav");
    train->SetChuff("Electric");
    // The train is set running before the cut, so the two zeros below show that the part without
    // an engine lost its speed.
    Run(*train, 30);
    layout.GetTrains().SelectTrain(train);

    train->Uncouple(2, false);
    Train* part = Other(train);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    EXPECT_EQ(train->GetMover().GetTargetSpeed(), 0);
    // The selection was on the old train and moves with the engine, so commands for the selected
    // train still reach a part that can run.
    EXPECT_EQ(layout.GetTrains().GetSelectedTrain(), part);
    EXPECT_EQ(part->GetHornType(), 3);
    EXPECT_EQ(part->GetHornPath(), "/sounds/horn.wav");
    EXPECT_EQ(part->GetChuff(), "Electric");
}

TEST_F(TrainCommandsTest, SeparatedPartsStandTheGapApart)
{
    // Free track ahead: the front part moves on by the gap.
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
    train->Uncouple(2, true);
    Train* part = Other(train);
    // The cars stand 120 apart, at 2000, 1880, 1760 and 1640. The front part moves on by 20, to
    // 2020 and 1900, while the rear part keeps 1760.
    EXPECT_EQ(Dist(*train, 0), 2020);
    EXPECT_EQ(Dist(*train, 1), 1900);
    EXPECT_EQ(Dist(*part, 0), 1760);
    EXPECT_FALSE(part->IsReversed());

    // The front car against the dead end: the rear part backs away instead.
    layout.GetTrains().Clear();
    train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2960));
    train->Uncouple(2, true);
    part = Other(train);
    EXPECT_EQ(Dist(*train, 0), 2960);
    // The rear part was at 2720 and 2600 and gives way by 20, to 2700 and 2580. It is left
    // reversed, since it moved with its last car in front.
    EXPECT_TRUE(part->IsReversed());
    EXPECT_EQ(Dist(*part, 1), 2580);
    EXPECT_EQ(Dist(*part, 0), 2700);
}

TEST_F(TrainCommandsTest, CouplingAndCuttingGiveNamesAndSoundsBack)
{
    Train* t = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    Train* u = MakeTrain({kDiesel, kBoxcar}, At(spur, 2600));
    t->SetName("Alpha");
    t->SetHornType(1);
    u->SetName("Beta");
    u->SetHornType(3);
    u->SetChuff("Electric");
    layout.GetTrains().Couple(*t, *u, 1);
    // Other() returns the first train that is not t, so a train left without cars by the coupling
    // has to be off the list before the cut.
    layout.GetTrains().PurgeDeadTrains();
    ASSERT_EQ(t->GetCarCount(), 4);
    EXPECT_EQ(t->GetName(), "Alpha");

    // U's cars went in front of T's: cut between them.
    t->Uncouple(2, false);
    Train* part = Other(t);
    ASSERT_NE(part, nullptr);
    // Names and sounds follow the cars and not the train object: t keeps the two front cars, which
    // came from Beta, so it becomes Beta, and the new train with its former cars becomes Alpha.
    EXPECT_EQ(t->GetName(), "Beta");
    EXPECT_EQ(t->GetHornType(), 3);
    EXPECT_EQ(t->GetChuff(), "Electric");
    EXPECT_EQ(part->GetName(), "Alpha");
    EXPECT_EQ(part->GetHornType(), 1);
    // Once both parts have their own sounds back, no entry kept from the coupling may remain on t.
    EXPECT_TRUE(t->GetEngineSounds().empty());
}

TEST_F(TrainCommandsTest, ScriptBoundToTheEngineFollowsItIntoTheNewTrain)
{
    Train* train = MakeTrain({kBoxcar, kBoxcar, kDiesel}, At(spur, 2000));
    TrainScriptLinks& links = layout.GetScripts().GetLinks();
    links.AppendLink(train, 7);
    train->Uncouple(2, false);
    Train* part = Other(train);
    EXPECT_EQ(links.FindScriptIdOfTrain(part), 7);
    // The link is moved and not copied: 0 is the answer for a train without a script.
    EXPECT_EQ(links.FindScriptIdOfTrain(train), 0);
}

TEST_F(TrainCommandsTest, UncouplePairsAndTheMarker)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
    UncouplePair pair;
    // The index names the coupling in front of that car, so 2 pairs cars 1 and 2. With four cars
    // only 1 to 3 lie between two cars.
    EXPECT_TRUE(train->GetUncouplePair(pair, 2));
    EXPECT_EQ(pair.train, train->id);
    EXPECT_EQ(pair.carA, train->GetCar(1)->id);
    EXPECT_EQ(pair.carB, train->GetCar(2)->id);
    for (int k : {0, 4, 9})
        EXPECT_FALSE(train->GetUncouplePair(pair, k)) << k;
    train->SetUncoupleMarker(0);
    EXPECT_FALSE(train->CanUncoupleSelected(pair));
    train->SetUncoupleMarker(3);
    EXPECT_TRUE(train->CanUncoupleSelected(pair));
    EXPECT_EQ(pair.carB, train->GetCar(3)->id);

    // The marker against the selected car 1: (marker before, answer, marker after).
    struct Case {
        // The marker is held to the two couplings of car 1, index 1 before it and 2 behind it. A
        // marker below them is raised to 1 and answered with 1; from 1 upwards the answer is 2,
        // and 9 is brought down to 2.
        int before, answer, after;
    } cases[] = {{0, 1, 1}, {1, 2, 1}, {2, 2, 2}, {3, 2, 2}, {9, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        train->SetSelectedCarIndex(1);
        train->SetUncoupleMarker(c.before);
        EXPECT_EQ(train->SyncCarMarker(), c.answer);
        EXPECT_EQ(train->GetUncoupleMarker(), c.after);
    }
    // Without a selected car the answer is -1, yet the marker is still held to the train: 9
    // becomes 4, the place behind the last of four cars.
    train->SetSelectedCarIndex(-1);
    train->SetUncoupleMarker(9);
    EXPECT_EQ(train->SyncCarMarker(), -1);
    EXPECT_EQ(train->GetUncoupleMarker(), 4);
}

TEST_F(TrainCommandsTest, UncouplingBetweenCarsAndAtTheSelection)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
    const std::vector<int> ids = Ids(*train);
    // A car that is not in the train gives -1, and the same car named twice gives 2, as no
    // coupling lies between. A cut that is made gives 0.
    EXPECT_EQ(train->UncoupleBetweenCars({train->id, ids[1], 999}), -1);
    EXPECT_EQ(train->UncoupleBetweenCars({train->id, ids[2], ids[2]}), 2);
    EXPECT_EQ(layout.GetTrains().GetCount(), 1);
    // Given either way round, the cut falls between the two cars.
    EXPECT_EQ(train->UncoupleBetweenCars({train->id, ids[3], ids[2]}), 0);
    // Cars 2 and 3 were named, so the cut index is 3 and the first three cars stay.
    EXPECT_EQ(Ids(*train), std::vector<int>(ids.begin(), ids.begin() + 3));

    // At the selected car 1: cut before it, the cars deselected.
    layout.GetTrains().Clear();
    train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
    // The selected car goes with the part cut off, so the old train keeps one car and its selected
    // index must fall back to -1.
    train->SetSelectedCar(1, true);
    train->UncoupleAtSelection();
    EXPECT_EQ(train->GetCarCount(), 1);
    EXPECT_EQ(train->GetSelectedCarIndex(), -1);
}

TEST_F(TrainCommandsTest, FlipTurnsTheTrainRoundOnTheSameStretch)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 2000));
    ASSERT_EQ(Dist(*train, 2), 1760);
    train->Flip();
    EXPECT_FALSE(train->IsReversed());
    // Each car takes the place of its mirror image: car 2 goes from 1760 to 2000, car 0 the other
    // way, and the middle one stays at 1880. The train is not marked reversed, unlike after
    // Reverse().
    EXPECT_EQ(Dist(*train, 2), 2000);
    EXPECT_EQ(Dist(*train, 1), 1880);
    EXPECT_EQ(Dist(*train, 0), 1760);
    // The headings have to turn along with the places, or car 0 would run into its own train.
    for (const Car& c : train->GetCars())
        EXPECT_TRUE(c.GetPos().IsHeadingToStart());
    EXPECT_TRUE(layout.GetTrains().IsRedrawRequested());
    // Car 0 leads the other way.
    Run(*train, 200);
    Tick(10, 20);
    EXPECT_LT(Dist(*train, 0), 1760);
    EXPECT_LT(Dist(*train, 0), Dist(*train, 2));
}

TEST_F(TrainCommandsTest, HornStartsTheOneTimerAndItsEndStopsTheSound)
{
    Train* train = MakeTrain({kDiesel}, At(spur, 2000));
    train->SetHornType(2);
    EXPECT_TRUE(train->HornTimer("500"));
    // The text is the length of the horn and becomes the timer's length; a text of 0 gives 3000
    // instead, as the second horn shows.
    EXPECT_EQ(services.hornTimers, std::vector<int>{500});
    EXPECT_EQ(services.namedSounds, std::vector<CString>{"IDR_BELL_WAVE"});
    const int first = GetHornTimerId();
    EXPECT_NE(first, -1);

    // A second horn before the first ends replaces its timer.
    train->SetHornPath("/sounds/mine.wav");
    // The sound file set on the train goes before its horn type, so the file is played and not the
    // bell again.
    train->HornTimer("0");
    EXPECT_EQ(services.killedHornTimers, std::vector<int>{first});
    EXPECT_EQ(services.hornTimers, (std::vector<int>{500, 3000}));
    EXPECT_EQ(services.played, std::vector<CString>{"/sounds/mine.wav"});

    // Read just before the timer ends, since the horns above may have stopped sounds too.
    const int stops = services.stops;
    OnHornTimerElapsed();
    EXPECT_EQ(GetHornTimerId(), -1);
    EXPECT_EQ(services.stops, stops + 1);
    // The first kill was for the replaced timer, the second for the one that has just ended.
    EXPECT_EQ(services.killedHornTimers.size(), 2u);
}

TEST_F(TrainCommandsTest, RecentlyStoppedWithinTheIdleTime)
{
    Train* train = MakeTrain({kDiesel}, At(spur, 2000));
    GetSettings().SetInt(SettingNo::IdleTimeSecs, 10);
    EXPECT_FALSE(train->IsRecentlyStopped()); // never ran
    Run(*train, 30);
    train->SetSpeed(30);
    EXPECT_FALSE(train->IsRecentlyStopped()); // running
    train->SetDesiredSpeed(0);
    // The stop takes effect here, and the idle time of 10 is counted from it.
    train->ApplySpeed();
    EXPECT_TRUE(train->IsRecentlyStopped());
    // With an idle time of 0 even a stop made a moment ago is no longer recent.
    GetSettings().SetInt(SettingNo::IdleTimeSecs, 0);
    EXPECT_FALSE(train->IsRecentlyStopped());
}

TEST_F(TrainCommandsTest, RunStateComesBackOnce)
{
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 1000));
    Run(*train, 200);
    Tick();
    // Copies are taken, because the cars' own positions change with the ticks that follow.
    const TrkPos front = train->GetCars()[0].GetPos();
    const TrkPos rear = train->GetCars()[2].GetPos();
    const double speed = train->GetSpeed();
    train->SaveRunState();
    EXPECT_TRUE(train->HasSavedRunState());
    Tick(10, 20);
    train->Stop(true);
    // If the train had not moved, the checks after the restore would hold without it doing
    // anything.
    ASSERT_NE(Dist(*train, 0), front.GetDistFromStart());

    train->RestoreRunState();
    // Restoring uses the saved state up, so one save serves one restore.
    EXPECT_FALSE(train->HasSavedRunState());
    EXPECT_EQ(Dist(*train, 0), front.GetDistFromStart());
    EXPECT_EQ(Dist(*train, 2), rear.GetDistFromStart());
    EXPECT_EQ(train->GetSpeed(), speed);
    // Nothing kept: a second restore changes nothing.
    train->SetSpeed(0);
    train->RestoreRunState();
    EXPECT_EQ(train->GetSpeed(), 0);
}

TEST_F(TrainCommandsTest, AllTrainsFaceTheirEnginesForward)
{
    Train* backwards = MakeTrain({kDiesel, kBoxcar}, At(spur, 2000));
    backwards->GetCars()[0].flags |= CARF_BACKWARDS;
    Train* mixed = MakeTrain({kDiesel, kDiesel}, At(main, 1000));
    mixed->GetCars()[0].flags |= CARF_BACKWARDS;
    // The number is noted first, as the engine changes its index when the train is turned.
    const int lead = backwards->GetCars()[0].id;
    layout.GetTrains().NormalizeAllEngineFacing();
    // The car order and the running direction change together. The engine ends at index 1, which
    // is the front of a reversed train, so it still leads, now facing forward.
    EXPECT_TRUE(backwards->IsReversed());
    EXPECT_EQ(backwards->GetCars()[1].id, lead);
    EXPECT_FALSE(backwards->GetCars()[1].flags & CARF_BACKWARDS);
    // One of these two engines already faces forward, so turning the train would only swap which
    // one is backwards, and it is left alone.
    EXPECT_FALSE(mixed->IsReversed());
}
