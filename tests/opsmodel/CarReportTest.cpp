// The car report: its rows follow the cars, its fields read and write the
// car, and the change notifier tells the main window.
#include <gtest/gtest.h>

#include "foundation/ModelServices.h"
#include "opsmodel/OpsModelFixtures.h"
#include "foundation/StringHelpers.h"
#include "trains/CarKinds.h"

namespace car_report_test {

using namespace opsmodel;

// Writes each notice it overrides as a short text into one log, so a test can compare which
// notices were sent and in what order. The car and object pointers are dropped, so a log entry
// cannot tell which car a notice was about.
struct NoticeRecorder : ModelServices {
    void OnCarReportChange(Car*, int kind) override { log.push_back("car " + std::to_string(kind)); }
    void OnLayoutChange(int kind, CObj*) override { log.push_back("change " + std::to_string(kind)); }
    void OnOpsRefresh(int kind) override { log.push_back("refresh " + std::to_string(kind)); }
    void OnDocumentChanged() override { log.push_back("188"); }
    std::vector<std::string> log;
};

// With all cars included, the rows follow the trains: Row(0) and Row(1) are the boxcar and caboose
// of the first train on Yard, Row(2) is the lone car on the track with an empty label. The
// constructor leaves the report empty, so a test must rebuild it before it asks for a row.
struct CarReportFixture : ::testing::Test {
    CarReportFixture()
    {
        yard = AddLabelledTrack(layout, "Yard", 2000, 0);
        bare = AddLabelledTrack(layout, "", 2000, 1);
        first = AddCarsOnTrack(layout, yard, {{-1, 50}, {CARKIND_CABOOSE, 40}});
        second = AddCarsOnTrack(layout, bare, {{-1, 50}});
    }
    CarReportMgr& Report() { return *layout.GetCarReportMgr(); }
    CarReport& Row(int i) { return Report().Row(i); }

    ScopedTestHome home;
    Layout layout;
    int yard = 0, bare = 0;
    Train* first = nullptr;
    Train* second = nullptr;
};

TEST_F(CarReportFixture, OneRowPerCarNumberedByTheCarOfLiveTrains)
{
    first->GetCars()[1].SetExcludedFromOps(true);
    // This train's one car must not get a row, so the full rebuild gives 2 + 1 = 3 rows and not 4.
    // Rebuild(false) then also drops the excluded car, which leaves 2.
    auto* emptied = AddCarsOnTrack(layout, yard, {{-1, 50}});
    emptied->flags |= TRNF_EMPTIED;
    Report().Rebuild(true);
    ASSERT_EQ(Report().GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Row(i).id, Row(i).carNumber);
    EXPECT_EQ(Row(2).carNumber, second->GetCars()[0].id);
    Report().Rebuild(false);
    EXPECT_EQ(Report().GetCount(), 2) << "the XO car is left out";
    EXPECT_EQ(Report().GetXmlTag(), "carlist");
    EXPECT_EQ(Row(0).GetXmlTag(), "car");
    EXPECT_EQ(Report().GetColList().size(), 19u);
    EXPECT_EQ(Report().GetColList()[1].name, "Image");
    EXPECT_TRUE(IsCarReportColumnName("aaroverride"));
    EXPECT_FALSE(IsCarReportColumnName("Route"));
}

TEST_F(CarReportFixture, FieldsAreReadFromTheCarAndItsTrack)
{
    Report().Rebuild(true);
    Car& loaded = first->GetCars()[0];
    // The report is not rebuilt after this change, so the new value below shows that a field is
    // read from the car at the time of the call and not copied into the row.
    loaded.SetLoad(true, "");
    EXPECT_EQ(Row(0).GetField("Load"), "Empty") << "loaded without a load name";
    loaded.SetLoad(true, "Coal");
    EXPECT_EQ(Row(0).GetField("load"), "Coal");
    EXPECT_EQ(Row(1).GetField("Load"), "unloadable");
    EXPECT_EQ(Row(0).GetField("Location"), "Yard");
    // A track without a label is shown by its number instead of an empty text.
    EXPECT_EQ(Row(2).GetField("Location"), "track " + std::to_string(bare));
    EXPECT_EQ(Row(0).GetField("Train_ID"), IntToStr(first->id));
    EXPECT_EQ(Row(0).GetField("CarID"), IntToStr(loaded.id));
    EXPECT_EQ(Row(0).GetField("Unknown"), "");

    first->GetCars()[0].SetPropStr("x=1");
    EXPECT_EQ(Row(0).GetField("PropsStr"), "x=1");
    // The row reaches its car through this number each time a field is read. No car has number
    // 999, so the answer is an empty text.
    Row(0).carNumber = 999;
    EXPECT_EQ(Row(0).GetField("Car"), "") << "a car that has gone answers nothing";
}

TEST_F(CarReportFixture, WritesChangeTheCarAndSendKindEight)
{
    NoticeRecorder notices;
    ScopedModelServices scoped(notices);
    Report().Rebuild(true);
    Car& car = first->GetCars()[0];
    // The whole text has to match: "1" sets the flag, while "1 " with a trailing blank does not.
    // The true texts come first, so "0" has to clear a flag that "1" left set.
    const std::pair<const char*, bool> excludes[] = {
        {"true", true}, {"t", true}, {"X", true}, {"x", true}, {"1", true},
        {"0", false},   {"no", false}, {"", false}, {"1 ", false},
    };
    for (const auto& [text, on] : excludes) {
        Row(0).SetField("ExcludeOps", text);
        EXPECT_EQ(car.IsExcludedFromOps(), on) << '"' << text << '"';
    }
    Row(0).SetField("AarOverride", "xm");
    EXPECT_EQ(car.GetAarOverride(), "XM");
    Row(0).SetField("Dest", "Mill");
    EXPECT_EQ(car.GetDest(), "Mill");
    notices.log.clear();
    // The label belongs to the track, so this write through the first row also shows in the
    // second, and one notice covers both cars.
    Row(0).SetField("TrackLabel", "Depot");
    EXPECT_EQ(Row(1).GetField("TrackLabel"), "Depot") << "the other car on the track";
    EXPECT_EQ(notices.log, (std::vector<std::string>{"car 8"}));
    notices.log.clear();
    Row(0).SetField("Type", "ignored");
    EXPECT_TRUE(notices.log.empty());
    // "Car" picks another car by label.
    second->GetCars()[0].SetLabel("BX 7");
    // Writing this field does not rename the car. It points the row at the car with that label, so
    // the row's number changes from the first train's car to the second's.
    Row(0).SetField("Car", "BX 7");
    EXPECT_EQ(Row(0).carNumber, second->GetCars()[0].id);
}

TEST_F(CarReportFixture, TheNotifierRebuildsAndTellsTheMainWindow)
{
    NoticeRecorder notices;
    ScopedModelServices scoped(notices);
    RewindPoint& rewind = layout.GetScripts().GetRewindPoint();
    AOHelper& engine = layout.GetAdvOpsMgr()->GetEngine();
    using Log = std::vector<std::string>;

    Report().OnLayoutChanged(0, nullptr);
    EXPECT_TRUE(notices.log.empty()) << "kind 0 does nothing";
    EXPECT_EQ(Report().GetCount(), 0);

    for (unsigned kind : {5u, 10u, 11u, 12u, 13u}) {
        // The rewind mark is set and the cars-changed mark taken before each kind, so the checks
        // below answer for this kind and not for the previous one.
        rewind.SetTrainsInPlace(true);
        engine.TakeCarsChanged();
        notices.log.clear();
        // Emptying the report first makes the count of 3 proof that this call rebuilt it.
        Report().Clear();
        Report().OnLayoutChanged(kind, nullptr);
        const std::string k = std::to_string(kind);
        EXPECT_EQ(notices.log, (Log{"change " + k, "refresh " + k, "188"})) << kind;
        EXPECT_EQ(Report().GetCount(), 3) << kind;
        EXPECT_FALSE(rewind.IsInPlace()) << kind;
        EXPECT_TRUE(engine.TakeCarsChanged()) << kind;
    }

    rewind.SetTrainsInPlace(true);
    notices.log.clear();
    Report().Clear();
    // Kind 14 rebuilds and refreshes like the five above, but does not report a changed document.
    Report().OnLayoutChanged(14, nullptr);
    EXPECT_EQ(notices.log, (Log{"change 14", "refresh 14"}));
    EXPECT_EQ(Report().GetCount(), 3);
    EXPECT_TRUE(rewind.IsInPlace()) << "kind 14 keeps the rewind point";

    // These kinds leave the report empty and differ in what they pass on: 23 and 26 refresh and
    // mark the document, 19 sends the change alone, and 9 marks the document without a refresh.
    const std::pair<unsigned, Log> others[] = {
        {23, {"change 23", "refresh 23", "188"}},
        {26, {"change 26", "refresh 26", "188"}},
        {19, {"change 19"}},
        {9, {"change 9", "188"}},
    };
    for (const auto& [kind, expected] : others) {
        notices.log.clear();
        Report().Clear();
        Report().OnLayoutChanged(kind, nullptr);
        EXPECT_EQ(notices.log, expected) << kind;
        EXPECT_EQ(Report().GetCount(), 0) << "no rebuild for " << kind;
    }
}

TEST_F(CarReportFixture, ALookupScopeFindsTheSameCarsAsTheWalkOfTheTrains)
{
    // A second car of a number already taken, and a train emptied of its cars.
    auto* later = AddCarsOnTrack(layout, bare, {{-1, 50}});
    // Two cars now share a number, and both ways of searching must settle on the one that comes
    // first in the trains.
    later->GetCars()[0].id = first->GetCars()[0].id;
    auto* emptied = AddCarsOnTrack(layout, yard, {{-1, 50}});
    emptied->flags |= TRNF_EMPTIED;
    const int numbers[] = {first->GetCars()[0].id, first->GetCars()[1].id, second->GetCars()[0].id,
                           emptied->GetCars()[0].id, 999, 0};
    std::vector<Car*> walked;
    for (int n : numbers)
        walked.push_back(FindRowCar(&layout, n));
    EXPECT_EQ(walked[0], &first->GetCars()[0]) << "the first of a number";
    EXPECT_EQ(walked[3], nullptr);
    {
        // Two scopes are open at once, so the look-ups also have to work when scopes are nested.
        CarLookupScope outer;
        CarLookupScope inner;
        for (size_t i = 0; i < std::size(numbers); ++i)
            EXPECT_EQ(FindRowCar(&layout, numbers[i]), walked[i]) << numbers[i];
    }
    // Once the scope ends the trains are walked again: a car added since is found.
    auto* added = AddCarsOnTrack(layout, yard, {{-1, 50}});
    EXPECT_EQ(FindRowCar(&layout, added->GetCars()[0].id), &added->GetCars()[0]);
}

} // namespace car_report_test
