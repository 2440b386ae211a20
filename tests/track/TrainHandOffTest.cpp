// The layout's side of a hand-over: where an arriving train is put, how
// its copy is made and numbered, and how a settled hand-over is cleaned up.
#include <gtest/gtest.h>

#include "common/TestHome.h"
#include "track/Jxn.h"
#include "track/Layout.h"
#include "track/Track.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"

TEST(TrainHandOff, RenumberedCarLabelFollowsWhenAsked)
{
    ScopedTestHome home;
    SettingGuard guard(SettingNo::LabelUpdateOnJump);
    // The trailing number is replaced together with the space before it, so "Box 7" turns into
    // "Box12". A label without a number stays as it is, and so does any label when the setting is
    // "0".
    struct Case {
        const char* label;
        const char* setting;
        const char* expected;
    } cases[] = {
        {"Box 7", "1", "Box12"},
        {"BOX 7", "0", "BOX 7"},
        {"Tank", "1", "Tank"},
        {"", "1", "12"}, // the default label is made with the new number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GetSettings()[SettingNo::LabelUpdateOnJump].value = c.setting;
        Car car;
        car.id = 7;
        car.SetLabel(c.label);
        RenumberCarForLayout(car, 12);
        EXPECT_EQ(car.id, 12);
        EXPECT_EQ(car.GetLabel(false), c.expected);
    }
}

namespace {

// A layout with one track of each length, apart from one another.
std::vector<int> AddSpurs(Layout& layout, std::initializer_list<int> lengths)
{
    Tracks& t = layout.GetTracks();
    std::vector<int> out;
    // Each spur gets its own row, 1000 apart, so no two share a junction and a train cannot run
    // from one to another.
    int y = 0;
    for (int len : lengths) {
        // C++ leaves the order of the two AddJxn calls open, so the junction numbers may fall
        // either way round. Callers should rely only on the returned track numbers.
        out.push_back(AddTrack(t, AddJxn(t, 0, y), AddJxn(t, len, y)));
        y += 1000;
    }
    t.RebuildAllJxnLinks();
    return out;
}

} // namespace

TEST(TrainHandOff, PlacementFallsBackToShorterTrainsThenNothing)
{
    ScopedTestHome home;
    // The selected train of 9 cars stands on a track of its own.
    struct Case {
        int freeLength;
        bool placed;
    } cases[] = {{6000, true}, {1600, true}, {600, true}, {400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeLength);
        Layout layout;
        // The first spur is taken up by the train itself, which leaves the second as the only
        // candidate. Its length alone decides the outcome.
        const std::vector<int> tr = AddSpurs(layout, {9000, c.freeLength});
        Train* nine = AddTrainOfCars(layout, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, tr[0], 8000);
        // The placement call below is given no train, so the one to be placed has to be selected
        // first.
        layout.GetTrains().SelectTrain(nine);
        TrkPos pos;
        bool random = false;
        layout.FindPlacementForTrain(pos, "NONE", random, 0);
        // No track carries a link, so "NONE" cannot match and random is set. That holds even for
        // the 400 spur, where nothing is placed and the track number stays 0.
        EXPECT_TRUE(random);
        EXPECT_EQ(pos.GetTrackNumber(), c.placed ? tr[1] : 0);
    }
}

TEST(TrainHandOff, CopyKeepsFreeNumbersAndRenumbersTakenOnes)
{
    ScopedTestHome home;
    SettingGuard guard(SettingNo::LabelUpdateOnJump);
    GetSettings()[SettingNo::LabelUpdateOnJump].value = "1";
    Layout a, b;
    const std::vector<int> ta = AddSpurs(a, {6000});
    const std::vector<int> tb = AddSpurs(b, {6000, 6000});
    // The link sits on the second spur, because the first will hold b's own train.
    b.GetTracks().FindTrack(tb[1])->SetLink("IN", "A.kzm");
    Train* train = AddTrainOfCars(a, 3, {1, 2, 3}, ta[0], 5000);
    train->GetCar(1)->SetLabel("Car 2");
    train->SetSpeed(12.5);
    // This takes train number 3 and car numbers 2 and 5 in b, so the arriving train and its middle
    // car both collide.
    AddTrainOfCars(b, 3, {2, 5}, tb[0], 3000);

    TrkPos placed;
    const int n = a.HandOffTrain(train, &b, "IN", true, &placed, 0);
    // A positive result is the copy's train number in b; 0 would mean that no hand-over took
    // place.
    ASSERT_GT(n, 0);
    EXPECT_NE(n, 3);
    EXPECT_EQ(placed.GetTrackNumber(), tb[1]);
    Train* copy = b.GetTrains().FindTrain(n);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(b.GetTrains().GetSelectedTrain(), copy);
    EXPECT_DOUBLE_EQ(copy->GetSpeed(), 12.5);
    EXPECT_EQ(copy->GetCar(0)->id, 1);
    EXPECT_EQ(copy->GetCar(2)->id, 3);
    // Car 2 is taken in b: the next free number there, and its label follows.
    EXPECT_EQ(copy->GetCar(1)->id, 4);
    EXPECT_EQ(copy->GetCar(1)->GetLabel(false), "Car4");
    // Renumbering touches only the copy; the original car keeps its number.
    EXPECT_EQ(train->GetCar(1)->id, 2);
    // Only the front car counts as across at this point. The cars behind it are flagged as still
    // crossing, although all of them already have positions on b's linked track.
    EXPECT_FALSE(copy->GetCar(0)->flags & CARF_CROSSING_LINK);
    EXPECT_TRUE(copy->GetCar(1)->flags & CARF_CROSSING_LINK);
    EXPECT_TRUE(copy->GetCar(2)->flags & CARF_CROSSING_LINK);
    for (const Car& c : copy->GetCars()) {
        EXPECT_EQ(c.GetPos().GetTracks(), &b.GetTracks());
        EXPECT_EQ(c.GetPos().GetTrackNumber(), tb[1]);
    }
    EXPECT_TRUE(train->flags & TRNF_LINK_TRAIN);
    EXPECT_TRUE(a.IsLinkedMarked());
    EXPECT_TRUE(b.IsLinkedMarked());

    // Settled: a's train and its car numbers are gone there.
    a.SyncLinkedTrains(3, &b, n);
    // The train pointer is not used from here on, since a's list no longer holds that train. Only
    // the copy in b is still examined.
    EXPECT_EQ(a.GetTrains().GetCount(), 0);
    EXPECT_FALSE(a.GetTrains().IsCarIdUsed(1));
    EXPECT_FALSE(copy->flags & TRNF_LINK_TRAIN);
}

TEST(TrainHandOff, NoPlaceInTheTargetChangesNothing)
{
    ScopedTestHome home;
    Layout a, b;
    const std::vector<int> ta = AddSpurs(a, {6000});
    // The only track in b is 400 long and has no link named "IN", so neither the link nor a free
    // place can take the train.
    AddSpurs(b, {400});
    Train* train = AddTrainOfCars(a, 3, {1}, ta[0], 5000);
    TrkPos placed;
    EXPECT_EQ(a.HandOffTrain(train, &b, "IN", true, &placed, 0), 0);
    EXPECT_EQ(a.HandOffTrain(train, nullptr, "IN", true, &placed, 0), 0);
    EXPECT_EQ(b.GetTrains().GetCount(), 0);
    EXPECT_FALSE(train->flags & TRNF_LINK_TRAIN);
    EXPECT_FALSE(a.IsLinkedMarked() || b.IsLinkedMarked());
    // A refused hand-over must not leave the car's number reserved in b.
    EXPECT_FALSE(b.GetTrains().IsCarIdUsed(1));
}

TEST(TrainHandOff, LinkTargetOfTheFrontCarsTrack)
{
    ScopedTestHome home;
    Layout a, other;
    const std::vector<int> ta = AddSpurs(a, {6000, 6000});
    a.GetTracks().FindTrack(ta[1])->SetLink("Y7", "West.kzm");
    Train* off = AddTrainOfCars(a, 1, {1}, ta[0], 3000);
    Train* on = AddTrainOfCars(a, 2, {2}, ta[1], 3000);
    // The old text shows that the call overwrites the name. The second call likewise has to clear
    // "West.kzm", not leave it standing.
    CString name = "stale";
    EXPECT_EQ(a.GetTrainLinkTarget(on, name), "Y7");
    EXPECT_EQ(name, "West.kzm");
    EXPECT_EQ(a.GetTrainLinkTarget(off, name), "");
    EXPECT_EQ(name, "");
    // A train of another layout has no target here.
    EXPECT_EQ(other.GetTrainLinkTarget(on, name), "");
}
