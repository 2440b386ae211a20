/*
 * Checks where the cars of a train end up when it is dropped on a track, rearranged, split or
 * given another car, and that a refused change leaves the train as it was. The tests build trains
 * on the network of the shared fixture, mostly on the 3000-long spur, and compare car centres
 * measured from the start of the track. Expected positions follow from car length plus CarGap, so
 * a test that checks exact spacing sets the gap before it builds a train. Where room matters, a
 * dead end, a short track or another train takes it away.
 */
#include <gtest/gtest.h>

#include "foundation/CObjList.h"
#include "trains/RunningFixtures.h"
#include "trains/TrainPlacer.h"

namespace {

class PlacementTest : public TrainNetwork {
protected:
    // Four cars of 235 with gaps of 20: 1000 long.
    Train* ThousandLong(const TrkPos& where)
    {
        // Needs CarGap at 20 when called: 4 x 235 + 3 x 20 = 1000. With another gap the length
        // check fails and the numbers worked out from 1000 no longer hold.
        Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kBoxcar}, where, 235);
        EXPECT_EQ(train->GetLength(), 1000);
        return train;
    }
    SettingGuard gap{SettingNo::CarGap};
};

} // namespace

TEST_F(PlacementTest, TrainIsPlacedWhereItFits)
{
    GetSettings().SetInt(SettingNo::CarGap, 20);
    // The spur is 3000 long with dead ends at both ends.
    const struct {
        int dropAt;
        bool fits;
        // Centre of car 0, not its leading edge: half of 235 is 117 in whole numbers, so a train
        // ending at 3000 has its front centre at 2883.
        int frontCentre;
    } cases[] = {
        {1500, true, 1500 + 500 - 117}, // in the middle: half the train ahead
        {200, true, 1000 - 117},        // pushed off the dead end behind it
        {2900, true, 3000 - 117},       // and off the one ahead
    };
    for (const auto& c : cases) {
        // At 100 the second car would belong at 100 - 255, before the start of the spur. This
        // start matches none of the expected results, so they can only come from PlaceAt.
        Train* train = ThousandLong(At(spur, 100));
        TrainPlacer placer(*train);
        EXPECT_EQ(placer.PlaceAt(At(spur, c.dropAt)), c.fits);
        EXPECT_EQ(train->GetCars()[0].GetPos().GetDistFromStart(), c.frontCentre) << c.dropAt;
        EXPECT_EQ(Spacings(*train), (std::vector<int>{235 + 20, 235 + 20, 235 + 20}));
        // Empties the layout so that the train of one case can't stand in the way of the next;
        // neither train nor placer may be used after this.
        layout.GetTrains().Clear();
    }
    // A 900-long isolated track holds no 1000-long train.
    const int shortTrack = Trk(Jxn(0, 10000), Jxn(900, 10000));
    Train* train = ThousandLong(At(spur, 1500));
    TrainPlacer placer(*train);
    EXPECT_FALSE(placer.PlaceAt(At(shortTrack, 450)));
    EXPECT_EQ(placer.GetResult(), TrainPlacer::Refused);
    // A refusal must not move the train: the front car is still on the spur, not on the short
    // track.
    EXPECT_EQ(train->GetCars()[0].GetPos().GetTrackNumber(), spur);
}

TEST_F(PlacementTest, ArrangingFollowsTheReferenceCar)
{
    GetSettings().SetInt(SettingNo::CarGap, 20);
    Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar}, At(spur, 1500));
    // Reversed: the front is the last car, the others toward the lower indices.
    train->Reverse();
    // The position faces the start of the spur, so "behind" means a greater distance. Cars of 100
    // with a gap of 20 stand 120 apart, which gives 1120 and 1240.
    train->GetCars()[2].SetPosition(At(spur, 1000, true), true);
    ASSERT_TRUE(train->ArrangeCars(false));
    EXPECT_EQ(train->GetCars()[1].GetPos().GetDistFromStart(), 1120);
    EXPECT_EQ(train->GetCars()[0].GetPos().GetDistFromStart(), 1240);
    // From the rear car (car 0 now) the others are placed ahead of it.
    train->GetCars()[0].SetPosition(At(spur, 2000, true), true);
    // With true the last car of the running order is the fixed one and the rest are set out ahead
    // of it, toward the start: 2000 - 120, then 2000 - 240.
    ASSERT_TRUE(train->ArrangeCars(true));
    EXPECT_EQ(train->GetCars()[1].GetPos().GetDistFromStart(), 1880);
    EXPECT_EQ(train->GetCars()[2].GetPos().GetDistFromStart(), 1760);
}

TEST_F(PlacementTest, CarCanBeAddedAtTheFrontOnlyWhenThereIsRoom)
{
    Car extra;
    extra.SetLength(100);
    Train* open = MakeTrain({kDiesel, kBoxcar}, At(spur, 1500));
    EXPECT_TRUE(open->CanAddCarAtFront(extra));
    // A 100-long car centred at 2950 already reaches 3000, the end of the spur.
    Train* atEnd = MakeTrain({kDiesel, kBoxcar}, At(spur, 2950));
    EXPECT_FALSE(atEnd->CanAddCarAtFront(extra));
    // Another train just ahead leaves no room either.
    Train* blocked = MakeTrain({kDiesel}, At(main, 500));
    // This car covers 590 to 690 and the blocked one ends at 550, so 40 units are free for a car
    // of 100.
    MakeTrain({kBoxcar}, At(main, 640));
    EXPECT_FALSE(blocked->CanAddCarAtFront(extra));
    // Asking is not adding: the check must leave the train where it stood.
    EXPECT_EQ(blocked->GetCars()[0].GetPos().GetDistFromStart(), 500);
}

TEST_F(PlacementTest, SplitRefusesToLeaveAPartWithoutCars)
{
    const struct {
        bool reversed;
        // Forward, the train keeps k cars; reversed, it keeps 4 - k - 1. So k = 2 keeps two cars
        // or one, k = 0 is refused only forward, and k = 3 reversed is refused because nothing
        // would be kept.
        int k;
        int keptCars; // -1: refused
    } cases[] = {
        {false, 2, 2}, {false, 0, -1}, {false, 4, -1}, {false, -1, -1},
        {true, 2, 1},  {true, 3, -1},  {true, 0, 3},
    };
    for (const auto& c : cases) {
        Train* train = MakeTrain({kDiesel, kBoxcar, kBoxcar, kCaboose}, At(spur, 1500));
        if (c.reversed)
            train->SetReversed(true);
        const int trains = layout.GetTrains().GetCount();
        Train* part = train->SplitOff(c.k);
        if (c.keptCars < 0) {
            EXPECT_EQ(part, nullptr) << c.k;
            EXPECT_EQ(train->GetCarCount(), 4);
            EXPECT_EQ(layout.GetTrains().GetCount(), trains);
        } else {
            // Has to be an ASSERT, since part is dereferenced right after it.
            ASSERT_NE(part, nullptr) << c.k;
            EXPECT_EQ(train->GetCarCount(), c.keptCars);
            EXPECT_EQ(part->GetCarCount(), 4 - c.keptCars);
            EXPECT_EQ(part->IsReversed(), c.reversed);
            EXPECT_EQ(layout.GetTrains().GetCount(), trains + 1);
            // Each car that moved must name the new train as its owner, or it would still point to
            // the one it left.
            for (const Car& car : part->GetCars())
                EXPECT_EQ(car.GetTrain(), part);
        }
        layout.GetTrains().Clear();
    }
}

TEST_F(PlacementTest, InsertedCarGoesInAtTheMarkerAndPushesTheFrontAhead)
{
    GetSettings().SetInt(SettingNo::CarGap, 20);
    // The cars start at 2000, 1880, 1760 and 1640; the marker at 2 lies between 1880 and 1760.
    Train* train = MakeTrain({kBoxcar, kBoxcar, kBoxcar, kBoxcar}, At(spur, 2000));
    ASSERT_FALSE(train->HasEngine());
    train->SetName("Local");
    train->SetUncoupleMarker(2);
    Car engine;
    engine.id = 77;
    engine.SetKind(kDiesel);
    engine.SetLength(100);
    // The answer is the index of the new car, here the marker's old value.
    ASSERT_EQ(train->InsertCar(engine, true, true, false), 2);
    ASSERT_EQ(train->GetCarCount(), 5);
    EXPECT_EQ(train->GetCars()[2].id, 77);
    EXPECT_EQ(train->GetSelectedCarIndex(), 2);
    // The marker moves up by one and so stays before the same car, which went from index 2 to 3.
    EXPECT_EQ(train->GetUncoupleMarker(), 3);
    // The rear stays; the front part moved ahead by the new car and its gap.
    EXPECT_EQ(train->GetCars()[4].GetPos().GetDistFromStart(), 2000 - 3 * 120);
    EXPECT_EQ(train->GetCars()[0].GetPos().GetDistFromStart(), 2000 + 120);
    EXPECT_EQ(Spacings(*train), (std::vector<int>{120, 120, 120, 120}));
    // The engine test sees the new engine; the sound kind follows it.
    EXPECT_TRUE(train->HasEngine());
    EXPECT_EQ(train->GetChuff(), "Diesel");
}

TEST_F(PlacementTest, InsertingKeepsTheNameOfATrainWithoutEngine)
{
    Train* train = MakeTrain({kBoxcar, kBoxcar}, At(spur, 1500));
    train->SetName("Local");
    Car box;
    box.SetKind(kBoxcar);
    box.SetLength(100);
    // A refused insertion answers -1 and might leave the name alone as well, so the name checks
    // mean something only after this one.
    ASSERT_GE(train->InsertCar(box, false, true, false), 0);
    EXPECT_EQ(train->GetName(), "Local");
    EXPECT_EQ(train->GetCars()[0].GetTrainName(), "$3_Local");
}

TEST_F(PlacementTest, ABlockedFrontTurnsTheTrainAndBothBlockedRefuse)
{
    GetSettings().SetInt(SettingNo::CarGap, 20);
    Car box;
    box.SetKind(kBoxcar);
    box.SetLength(100);
    // Against the spur's far end: the car goes on at the other end.
    Train* atEnd = MakeTrain({kDiesel, kBoxcar}, At(spur, 2950));
    // The front already touches the end at 3000, while the other end has nearly the whole spur
    // free for the 120 that the car and its gap need.
    EXPECT_GE(atEnd->InsertCar(box, false, true, false), 0);
    EXPECT_TRUE(atEnd->IsReversed());
    EXPECT_EQ(atEnd->GetCarCount(), 3);
    // A track that the train just fills.
    const int tight = Trk(Jxn(0, 12000), Jxn(240, 12000));
    Train* stuck = MakeTrain({kDiesel, kBoxcar}, At(tight, 170));
    EXPECT_EQ(stuck->InsertCar(box, false, true, false), -1);
    // After failing at both ends the train must face its old way again, with its cars and position
    // unchanged.
    EXPECT_FALSE(stuck->IsReversed());
    EXPECT_EQ(stuck->GetCarCount(), 2);
    EXPECT_EQ(stuck->GetCars()[0].GetPos().GetDistFromStart(), 170);
}

TEST_F(PlacementTest, PasteAndDropChecks)
{
    Train* train = MakeTrain({kDiesel, kBoxcar}, At(spur, 2950));
    CObjList none;
    // The train has no room at its front, yet an empty list passes: there is nothing to place.
    EXPECT_TRUE(CanPasteTrain(none, train));
    EXPECT_TRUE(CanPlaceSelectedTrain(none, At(spur, 100)));
    CObjList cars;
    auto* box = new Car;
    box->SetLength(100);
    cars.Add(box);
    // The paste check is stricter than InsertCar, which turns a train standing like this one and
    // adds the car at the other end.
    EXPECT_FALSE(CanPasteTrain(cars, train));
    // Without a target train there is no front to be blocked.
    EXPECT_TRUE(CanPasteTrain(cars, nullptr));
    CObjList trains;
    trains.Add(Train::TrainCopy(*train));
    EXPECT_TRUE(CanPlaceSelectedTrain(trains, At(spur, 1500)));
    const int tiny = Trk(Jxn(0, 14000), Jxn(100, 14000));
    // Two cars of 100 can't stand on a track of 100, wherever they are dropped.
    EXPECT_FALSE(CanPlaceSelectedTrain(trains, At(tiny, 50)));
    // The lists hold the car and the train copy made for this test; box is not to be used after
    // this.
    cars.DeleteAll();
    trains.DeleteAll();
}
