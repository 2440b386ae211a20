// Switchlist completion (CCS): cars set out on the runs of their
// destinations in new cuts, partial completion, cars cut out of the middle
// of trains, routed cars at the route end marker, and the award dialog
// held back while it runs.
#include <gtest/gtest.h>

#include "foundation/StringHelpers.h"
#include "ops/CarSpotter.h"
#include "opsmodel/SwitchlistFixture.h"

namespace ao_complete_test {

using namespace opsmodel;

namespace {

// The progress lines: what the user sees of the step.
std::vector<CString> ProgressLines(const OpsLines& out)
{
    std::vector<CString> kept;
    for (const CString& line : out.lines)
        for (const char* start : {"Completing", "Switchlist", "..continuing..", "Incoming", "Selecting"})
            if (line.Find(start) == 0) {
                kept.push_back(line);
                break;
            }
    return kept;
}

// The car taken out of its cut and left standing on the track of the
// label, bound for it.
void SetOutByHand(SwLayout& f, Car& car, const char* label, int dist)
{
    Trains& trains = f.layout.GetTrains();
    const int32_t number = car.id;
    Train* own = trains.GetTrainAt(trains.CreateTrain(false, false));
    ASSERT_TRUE(MoveCarToTrain(trains, number, *own));
    TrkPos pos;
    pos.TrkPosOnTrack(&f.layout.GetTracks(), f.tracks.at(label), dist, false);
    Car& moved = *own->GetCar(0);
    moved.SetPosition(pos, true);
    moved.SetDest(label);
}

} // namespace

// CCS after the first switchlist: the one car bound for the Mill is set out
// there in a cut of its own and the job's engine is selected.
TEST(AOComplete, FirstSwitchlistIsCompletedByCcs)
{
    SwLayout f;
    const int32_t carId = f.PlaceFirstJob().second;
    AOHelper& e = f.engine();
    e.SetUpXOCars();
    e.RunAgent();
    e.GenerateSwitchlist();
    Trains& trains = f.layout.GetTrains();
    ASSERT_EQ(trains.FindCarById(carId)->GetDest(), "Mill");
    const int32_t oldTrain = trains.FindCarById(carId)->GetTrain()->id;
    ASSERT_EQ(trains.FindCarById(carId)->GetTrain()->GetCarCount(), 1);

    f.out.lines.clear();
    f.out.quietLines = 0;
    CString result;
    e.RunCommand(result, "ccs", "", "", "");
    EXPECT_EQ(result, "1");
    EXPECT_EQ(ProgressLines(f.out),
              (std::vector<CString>{"Completing switchlist 1:",
                                    "Switchlist 1 completed -- 1 cars delivered.",
                                    "Selecting engine E1"}));
    Car& car = *trains.FindCarById(carId);
    EXPECT_EQ(TrackLabelOfCar(car), "Mill");
    EXPECT_TRUE(car.IsSpotted());
    EXPECT_NE(car.GetTrain()->id, oldTrain);
    EXPECT_EQ(trains.FindTrain(oldTrain), nullptr) << "its one-car train is gone";
    ASSERT_NE(trains.GetSelectedCar(), nullptr);
    EXPECT_EQ(trains.GetSelectedCar()->GetLabel(false), "E1");
    // No award for cars the step spotted; the switch is given back.
    EXPECT_EQ(f.out.quietLines, f.out.lines.size());
    EXPECT_FALSE(SuppressAwardDialog);
    EXPECT_EQ(f.out.commands, std::vector<int>{174});
}

TEST(AOComplete, TheAwardSwitchIsGivenBackAsItWas)
{
    for (bool before : {false, true}) {
        SwLayout f;
        SuppressAwardDialog = before;
        f.engine().CompleteSwitchlistQuietly();
        EXPECT_EQ(SuppressAwardDialog, before);
        EXPECT_EQ(f.out.quietLines, f.out.lines.size());
        SuppressAwardDialog = false;
    }
}

// Three cars for a Mill with room for two: three passes, then the car that
// does not fit is left where it was.
TEST(AOComplete, CarsThatDoNotFitAreLeftAfterThreePasses)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("Mill", TLK_INDUSTRY, 0, 1500);
    for (const char* label : {"M1", "M2", "M3"})
        f.AddCar("West", label, "XM", "", "Mill");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.nSwitchlistNo = 4;
    e.CompleteSwitchlist();
    const std::vector<CString> stillThere = {
        "..continuing..", "Incoming 1 cars will not fit at Mill",
        "Switchlist 4 partially completed, 1 now unspotted."};
    std::vector<CString> expected = {"Completing switchlist 4:",
                                     "Incoming 1 cars will not fit at Mill",
                                     "Switchlist 4 partially completed -- 2 cars delivered, 1 now unspotted."};
    expected.insert(expected.end(), stillThere.begin(), stillThere.end());
    expected.insert(expected.end(), stillThere.begin(), stillThere.end());
    EXPECT_EQ(ProgressLines(f.out), expected);
    int atMill = 0;
    for (const char* label : {"M1", "M2", "M3"})
        atMill += TrackLabelOfCar(f.Get(label)) == "Mill" ? 1 : 0;
    EXPECT_EQ(atMill, 2);
}

TEST(AOComplete, NothingToSpotCompletesAtOnce)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.AddCar("West", "K1");
    f.engine().CompleteSwitchlist();
    EXPECT_EQ(ProgressLines(f.out),
              (std::vector<CString>{"Completing switchlist 0:", "Switchlist 0 completed."}));
}

// Two cars for the Mill in the middle of a train: they are cut out, found
// again by number after the cut, and set out together; the cars either
// side stay, each once.
TEST(AOComplete, MiddleCarsAreCutOutOfTheirTrainEitherWayRound)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        SwLayout f;
        f.Place("West", TLK_STAGING);
        f.Place("Mill", TLK_INDUSTRY);
        Train* train = AddCarsOnTrack(f.layout, f.tracks.at("West"),
                                      {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700},
                                       {CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}});
        const std::pair<const char*, const char*> cars[] = {
            {"K1", "West"}, {"M1", "Mill"}, {"M2", "Mill"}, {"K2", "West"}};
        std::vector<int32_t> numbers;
        for (int i = 0; i < 4; ++i) {
            Car& car = *train->GetCar(i);
            car.SetLabel(cars[i].first);
            car.SetDest(cars[i].second);
            numbers.push_back(car.id);
        }
        if (reversed)
            train->Reverse();
        Trains& trains = f.layout.GetTrains();
        std::vector<bool> marked;
        for (int32_t n : numbers)
            marked.push_back(trains.GetCarIds().Contains(n));
        f.engine().InitializeSets(false);
        f.out.layoutChanges = 0;
        f.engine().CompleteSwitchlist();
        EXPECT_EQ(f.out.layoutChanges, 1) << "one notice for the whole step";

        std::set<Car*> all;
        trains.CollectCars(all);
        EXPECT_EQ(all.size(), 4u);
        for (const auto& [label, dest] : cars) {
            Car* car = trains.FindCarByLabel(label, false);
            ASSERT_NE(car, nullptr) << label;
            EXPECT_EQ(TrackLabelOfCar(*car), dest) << label;
        }
        Train* cut = f.Get("M1").GetTrain();
        EXPECT_EQ(cut, f.Get("M2").GetTrain());
        EXPECT_EQ(cut->GetCarCount(), 2);
        EXPECT_NE(f.Get("K1").GetTrain(), f.Get("K2").GetTrain());
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(trains.GetCarIds().Contains(numbers[i]), marked[i]) << "number kept";
        for (int i = 0; i < trains.GetCount(); ++i)
            EXPECT_FALSE(trains.GetTrainAt(i)->IsEmpty());
    }
}

// A run that a later completion does not place cars on is not spotted again
// from what it was given before: a car taken away by hand stays away.
TEST(AOComplete, ARunIsNotSpottedAgainFromEarlierLists)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.Place("Mill", TLK_INDUSTRY, 0, 1500);
    AddLabelledTrack(f.layout, "Mill", 1500, f.rows++);
    // No group: a car sent back to the Mill by mistake would stay there.
    f.tracks["Siding"] = AddLabelledTrack(f.layout, "Siding", 7000, f.rows++);
    for (const char* label : {"M1", "M2", "M3"})
        f.AddCar("West", label, "XM", "", "Mill");
    AOHelper& e = f.engine();
    e.InitializeSets(false);
    e.CompleteSwitchlist();
    // Two cars share one run, the third has the other.
    Car* alone = nullptr;
    Car* paired = nullptr;
    for (const char* label : {"M1", "M2", "M3"}) {
        Car& car = f.Get(label);
        ASSERT_EQ(TrackLabelOfCar(car), "Mill");
        (car.GetTrain()->GetCarCount() == 1 ? alone : paired) = &car;
    }
    ASSERT_TRUE(alone && paired);
    const CString pairedLabel = paired->GetLabel(false);
    SetOutByHand(f, *alone, "Siding", 100);
    SetOutByHand(f, f.Get(pairedLabel), "Siding", 3000);
    f.AddCar("West", "M4", "XM", "", "Mill");
    e.CompleteSwitchlist();

    EXPECT_EQ(TrackLabelOfCar(f.Get(pairedLabel)), "Siding");
    EXPECT_EQ(TrackLabelOfCar(f.Get("M4")), "Mill");
}

TEST(AOComplete, HeldChangeNoticesComeOnceAtTheLastRelease)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    Train* train = AddCarsOnTrack(f.layout, f.tracks.at("West"),
                                  {{CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}, {CARKIND_BOXCAR, 700}});
    Trains& trains = f.layout.GetTrains();
    trains.HoldChangeReports();
    trains.ReleaseChangeReports();
    EXPECT_EQ(f.out.layoutChanges, 0) << "nothing changed, nothing told";
    trains.HoldChangeReports();
    trains.HoldChangeReports();
    train->RemoveCar(0);
    train->RemoveCar(0);
    trains.ReleaseChangeReports();
    EXPECT_EQ(f.out.layoutChanges, 0);
    trains.ReleaseChangeReports();
    EXPECT_EQ(f.out.layoutChanges, 1);
    trains.ReleaseChangeReports(); // one release too many is ignored
    train->RemoveCar(0);
    EXPECT_EQ(f.out.layoutChanges, 2);
}

TEST(AOComplete, RouteEndMarkerSplitsTheNote)
{
    struct Case {
        const char* note;
        bool split;
        const char* newNote;
        const char* dest;
    };
    const Case cases[] = {{"A,B,C]]X", true, "]]X,A,B,C", "C"},
                          {"A,B,]]", true, "]],A,B", "B"},
                          {"]]", true, "]]", ""},
                          {"C]]", true, "]],C", "C"},
                          {"A,B", false, "A,B", "?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CString note = c.note;
        CString dest = "?";
        EXPECT_EQ(SplitAtRouteEndMarker(note, dest), c.split);
        EXPECT_EQ(note, c.newNote);
        EXPECT_EQ(dest, c.dest);
    }
}

TEST(AOComplete, RoutedCarsAtTheMarkerJumpToTheirLastStop)
{
    SwLayout f;
    f.Place("West", TLK_STAGING);
    f.AddCar("West", "R1", "XM", "A,B,C]]X");
    f.AddCar("West", "R2", "XM", "]]");
    f.AddCar("West", "R3", "XM", "A,B");
    AOHelper& e = f.engine();
    e.cRouted = CommaListToStrSet("R1,R2,R3,Gone");
    e.CompleteSwitchlist();
    EXPECT_TRUE(f.out.Has("Routed car R1: change Note(A,B,C]]X)->(]]X,A,B,C) Dest->C"));
    EXPECT_EQ(f.Get("R1").GetDest(), "C");
    EXPECT_EQ(f.Get("R1").GetNote(), "]]X,A,B,C");
    EXPECT_EQ(f.Get("R2").GetDest(), "West") << "an empty stop keeps the destination";
    EXPECT_EQ(f.Get("R2").GetNote(), "]]");
    EXPECT_EQ(f.Get("R3").GetNote(), "A,B");
    EXPECT_EQ(StrSetToCommaList(e.cRouted), "Gone,R3");
}

} // namespace ao_complete_test
