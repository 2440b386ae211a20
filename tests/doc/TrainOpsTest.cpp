// The layout document's operations on trains and cars: the new small
// train as one undo step, cars added with and without undo, loads toggled
// over a series of cars, car swaps, and the script recorder's buttons.
#include <gtest/gtest.h>

#include <memory>

#include "doc/DocTestFixture.h"
#include "doc/TrainOpsServices.h"
#include "foundation/Settings.h"
#include "script/TScript.h"
#include "script/TScriptMgr.h"
#include "track/TrackFixtures.h"
#include "trains/AarCodes.h"
#include "trains/TrainFixtures.h"
#include "undo/TaskMgr.h"
#include "view/KZMView.h"

using namespace doctest;

namespace {

// The recorder of the test: recording or not, with the script it records.
struct FakeRecorder : TrainOpsServices {
    FakeRecorder() : previous(SetTrainOpsServices(this)) {}
    ~FakeRecorder() override { SetTrainOpsServices(previous); }
    bool IsRecording() override { return recording; }
    TScript* GetRecordingScript() override { return script; }
    void StopAll() override
    {
        ++stops;
        recording = false;
    }
    TScript* BeginNewScript(CKZMDoc& doc, Train& train) override
    {
        TScriptMgr& scripts = doc.GetLayout().GetScripts();
        TScript fresh(&scripts);
        fresh.SetEngine(train.GetLeadEngineId());
        return scripts.FindById(scripts.AddScript(fresh));
    }
    void StartRecording(TScript* s) override
    {
        script = s;
        recording = true;
    }

    bool recording = false;
    TScript* script = nullptr;
    int stops = 0;
    TrainOpsServices* previous;
};

class TrainOpsTest : public DocTest {
protected:
    // A default collection with a type for every kind the new train takes.
    void OfferNewTrainKinds()
    {
        catalog.Offer(CARKIND_STEAM, "ES", 100);
        for (int kind : {CARKIND_TENDER, CARKIND_HOPPER, CARKIND_GONDOLA, CARKIND_BOXCAR,
                         CARKIND_CABOOSE})
            catalog.Offer(kind, AarCodeOfKind(kind), 80, kind == CARKIND_HOPPER ? "Coal" : "");
    }
    FakeCatalog catalog;
    ScopedModelServices scope{catalog};
};

} // namespace

TEST_F(TrainOpsTest, NewTrainIsSixCarsInOrderAndOneUndoTakesItAll)
{
    OfferNewTrainKinds();
    CKZMDoc* doc = OpenActive("NewTrain");
    ASSERT_NE(doc, nullptr);
    Train* train = doc->OnNewTrain();
    ASSERT_NE(train, nullptr);
    std::vector<int> kinds;
    for (const Car& car : train->GetCars())
        kinds.push_back(car.GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{CARKIND_STEAM, CARKIND_TENDER, CARKIND_HOPPER,
                                       CARKIND_GONDOLA, CARKIND_BOXCAR, CARKIND_CABOOSE}));
    EXPECT_EQ(train->GetSelectedCar(), nullptr);
    EXPECT_EQ(doc->GetSelectedTrain(), train);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->GetTaskMgr().GetCount(), 1);

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(doc->GetLayout().GetTrains().GetCount(), 0);
    ASSERT_TRUE(doc->RedoTask());
    ASSERT_EQ(doc->GetLayout().GetTrains().GetCount(), 1);
    EXPECT_EQ(doc->GetLayout().GetTrains().GetTrainAt(0)->GetCarCount(), 6);
}

// A second new train is put down away from the first, not on top of it.
TEST_F(TrainOpsTest, NewTrainLandsOnATrackNoOtherTrainStandsOn)
{
    OfferNewTrainKinds();
    CKZMDoc* doc = OpenActive("TwoTrains");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    const int first = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
    AddTrainOfCars(layout, 30, {31, 32}, first, 400);
    Train* fresh = doc->OnNewTrain();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->GetCarCount(), 6);
    for (const Car& car : fresh->GetCars()) {
        EXPECT_NE(car.GetTrackNumber(), 0);
        EXPECT_NE(car.GetTrackNumber(), first) << "car " << car.id;
    }
}

// A kind the collection has no type for adds nothing and leaves no step.
TEST_F(TrainOpsTest, AddedCarIsOneUndoStepOnlyWhenItWentIn)
{
    catalog.Offer(CARKIND_DIESEL, "ED", 100);
    catalog.Offer(CARKIND_BOXCAR, "XM", 80);
    CKZMDoc* doc = OpenActive("AddCar");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->AddCarOfKind(CARKIND_BOXCAR, true), -1) << "no train selected";
    Layout& layout = doc->GetLayout();
    Train* train = AddTrainOfCars(layout, 30, {31}, layout.GetTracks().GetTrackList().GetObjAt(0)->id,
                                  600);
    layout.GetTrains().SelectTrain(train);
    const int steps = doc->GetTaskMgr().GetCount();

    EXPECT_EQ(doc->AddCarOfKind(CARKIND_CABOOSE, true), -1);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), steps);

    EXPECT_GE(doc->AddCarOfKind(CARKIND_BOXCAR, true), 0);
    EXPECT_EQ(doc->GetTaskMgr().GetCount(), steps + 1);
    EXPECT_EQ(train->GetCarCount(), 2);
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), 1);
}

// The first loadable car decides: empty, loaded, empty all end loaded; a car
// that takes no load stays as it is.
TEST_F(TrainOpsTest, ToggleLoadedOverASeriesFollowsTheFirstCar)
{
    OfferNewTrainKinds();
    CKZMDoc* doc = OpenActive("Loads");
    ASSERT_NE(doc, nullptr);
    Train* train = AddTrainOfKinds(doc->GetLayout().GetTrains(),
                                   {CARKIND_HOPPER, CARKIND_HOPPER, CARKIND_HOPPER});
    std::vector<Car>& cars = train->GetCars();
    ASSERT_TRUE(cars[0].IsLoadable());
    cars[1].SetLoad(true, "Coal");
    int state = -1;
    for (Car& car : cars)
        state = doc->ToggleCarLoaded(car, state);
    EXPECT_EQ(state, 1);
    for (const Car& car : cars)
        EXPECT_TRUE(car.IsLoaded());
    EXPECT_EQ(doc->ToggleCarLoaded(cars[0], -1), 0);
    EXPECT_FALSE(cars[0].IsLoaded());
}

// With the front car in the swap the train is laid from its rear, so the
// rear car keeps its place; otherwise from the front.
TEST_F(TrainOpsTest, SwapWithTheFrontCarLaysTheTrainFromItsRear)
{
    CKZMDoc* doc = OpenActive("Swap");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    const int track = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
    Train* train = AddTrainOfCars(layout, 40, {41, 42, 43}, track, 600);
    const TrkPos rear = train->GetCars()[2].GetPos();
    ASSERT_TRUE(doc->SwapCars(*train, 0, 1));
    EXPECT_EQ(train->GetCars()[0].id, 42);
    EXPECT_EQ(train->GetCars()[1].id, 41);
    EXPECT_EQ(train->GetCars()[2].GetPos().GetDistFromStart(), rear.GetDistFromStart());
    EXPECT_EQ(train->GetSelectedCarIndex(), 1);

    const TrkPos front = train->GetCars()[0].GetPos();
    ASSERT_TRUE(doc->SwapCars(*train, 1, 2));
    EXPECT_EQ(train->GetCars()[0].GetPos().GetDistFromStart(), front.GetDistFromStart());
    EXPECT_EQ(train->GetCars()[2].id, 41);
    EXPECT_FALSE(doc->SwapCars(*train, 1, 1));
    EXPECT_FALSE(doc->SwapCars(*train, 0, 3));
}

// Show Car makes the car current and zooms the first view onto it.
TEST_F(TrainOpsTest, ShowCarSelectsTheCarAndZoomsOntoIt)
{
    CKZMDoc* doc = OpenActive("Show");
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    layout.SetWidth(20000);
    layout.SetHeight(20000);
    const int track = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
    Train* train = AddTrainOfCars(layout, 50, {51, 52}, track, 600);
    CKZMView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    view->SetZoom(0.01f);
    Car& car = train->GetCars()[1];
    doc->ShowCar(car);
    EXPECT_EQ(layout.GetTrains().GetSelectedCar(), &car);
    // A square of 2200 units about the car fills the window.
    EXPECT_GT(view->GetZoomFactor(), 0.01f);
    CRect bounds;
    car.GetBounds(bounds);
    EXPECT_TRUE(view->GetVisibleRect().PtInRect(bounds.CenterPoint()));
}

TEST_F(TrainOpsTest, RecorderButtonsFollowTheTrainTheScriptsAndTheRecorder)
{
    catalog.Offer(CARKIND_DIESEL, "ED", 100);
    FakeRecorder recorder;
    SettingGuard runAll(SettingNo::ScriptsRunAll);
    GetSettings()[SettingNo::ScriptsRunAll].value = "0";
    CKZMDoc* doc = OpenActive("Recorder");
    ASSERT_NE(doc, nullptr);
    auto states = [doc] {
        std::vector<bool> s;
        for (int kind = 0; kind < 4; ++kind)
            s.push_back(doc->GetScriptCommandState(kind));
        return s;
    };
    using V = std::vector<bool>;
    EXPECT_EQ(states(), (V{false, false, false, false})) << "no train";
    doc->AddNewTrain(true, false);
    ASSERT_NE(doc->GetSelectedTrain(), nullptr);
    EXPECT_EQ(states(), (V{true, false, false, false})) << "a train without a script";
    recorder.recording = true;
    EXPECT_EQ(states(), (V{false, true, false, false})) << "recording";
    recorder.recording = false;

    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    scripts.AddScript(TScript(&scripts, "stop"));
    GetSettings()[SettingNo::ScriptsRunAll].value = "1";
    EXPECT_EQ(states(), (V{true, false, true, true})) << "every script, none running";
}

// Record starts a script for the train; Record again stops everything, and
// a recording of nothing leaves no script behind.
TEST_F(TrainOpsTest, RecordingNothingLeavesNoScript)
{
    catalog.Offer(CARKIND_DIESEL, "ED", 100);
    FakeRecorder recorder;
    CKZMDoc* doc = OpenActive("Record");
    ASSERT_NE(doc, nullptr);
    doc->AddNewTrain(true, false);
    TScriptMgr& scripts = doc->GetLayout().GetScripts();
    const int before = scripts.GetCount();

    doc->RunScriptCommand(0);
    ASSERT_TRUE(recorder.recording);
    EXPECT_EQ(scripts.GetCount(), before + 1);
    doc->RunScriptCommand(0);
    EXPECT_EQ(recorder.stops, 1);
    EXPECT_EQ(scripts.GetCount(), before);

    // A script with compiled statements stays.
    TScript kept(&scripts, "stop");
    kept.statements.emplace_back();
    TScript* listed = scripts.FindById(scripts.AddScript(kept));
    EXPECT_FALSE(doc->DropEmptyRecording(listed));
    EXPECT_EQ(scripts.GetCount(), before + 1);
}
