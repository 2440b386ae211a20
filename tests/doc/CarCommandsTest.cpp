// The car and load commands sent through the main window as the Train
// menu sends them: adding cars by kind and as the last car type, moving
// and flipping the selected car, exclusion from operations, car-top ID
// labels, loads set, toggled and chosen, and the enabling rules.
#include <gtest/gtest.h>

#include <optional>

#include <wx/textctrl.h>

#include "doc/CarCommands.h"
#include "doc/DocTestFixture.h"
#include "trains/CarMgrEx.h"
#include "doc/OpsUiServices.h"
#include "foundation/Settings.h"
#include "kit/InputDlg.h"
#include "kit/ModalRun.h"
#include "track/TrackFixtures.h"
#include "trains/LoadManager.h"
#include "trains/TrainFixtures.h"
#include "undo/TaskMgr.h"

using namespace doctest;

namespace {

enum : int {
    kShiftForward = 33721,
    kShiftBackward = 33722,
    kFlipCar = 33600,
    kExcludeCar = 33261,
    kExcludeTrain = 33260,
    kShowCarId = 33398,
    kShowTrainIds = 33399,
    kEmpty = 33221,
    kLoaded = 33222,
    kToggleCar = 33233,
    kToggleCut = 33234,
    kToggleTrain = 33235,
    kChooseLoad = 33457,
    kNewLoad = 33800,
    kRecentLoad = 33801,
    kLocalLoad = 33900,
};

// Records what the commands ask of the car bar and the choosers.
struct CarWindows : CarCommandServices {
    CarWindows() : previous(SetCarCommandServices(this)) {}
    ~CarWindows() override { SetCarCommandServices(previous); }
    bool IsCarBarVisible() override { return barShown; }
    void ShowCarBar() override { barShown = true; }
    void OpenCarBarNamesWindow() override { namesOpened = barShown; }
    CString GetCarBarCollectionName() override { return barCollection; }
    void ShowCarBarCollection(const CString& name) override { barCollection = name; }
    void SelectCarBarCarByName(const CString& name) override { barType = name; }
    void OpenCarChooser(CKZMView&, CarCollectionEx& collection, const CString& start) override
    {
        chooser = collection.name + "|" + start;
    }
    Car* GetCarBarSelectedCar() override { return barCar; }
    void RunCarCollSheet(CarCollectionEx& collection, int index, Layout*) override
    {
        sheet.Format("%s|%d", collection.name.c_str(), index);
    }
    bool barShown = false;
    bool namesOpened = false;
    Car* barCar = nullptr;
    CString sheet;
    CString barCollection = "Other";
    CString barType;
    CString chooser;
    CarCommandServices* previous;
};

// Answers the load-names dialog with a set name.
struct LoadNamesAnswer : OpsUiServices {
    LoadNamesAnswer() : previous(SetOpsUiServices(this)) {}
    ~LoadNamesAnswer() override { SetOpsUiServices(previous); }
    bool ChooseLoadName(const std::vector<CString>&, const CString& current,
                        const CString& shownCaption, CString& chosen) override
    {
        offered = current;
        caption = shownCaption;
        chosen = answer;
        return !answer.IsEmpty();
    }
    CString answer;
    CString offered;
    CString caption;
    OpsUiServices* previous;
};

class CarCommandsTest : public DocTest {
protected:
    static void Command(int id) { FrameCommand(id); }
    // A selected train on the first track: a diesel (61), a caboose (62)
    // and two hoppers (63, 64); car `selected` is the selected one.
    Train* OpenWithTrain(const char* name, int selected = -1)
    {
        GetSettings()[SettingNo::DefaultCarColl].value = "Fake";
        doc = OpenActive(name);
        if (!doc)
            return nullptr;
        Layout& layout = doc->GetLayout();
        const int track = layout.GetTracks().GetTrackList().GetObjAt(0)->id;
        Train* train = AddTrainOfCars(layout, 60, {61, 62, 63, 64}, track, 700);
        // The kinds give the classes; the codes only relabel the cars.
        train->GetCars()[0].SetKind(CARKIND_DIESEL);
        train->GetCars()[1].SetAarOverride("NE");
        train->GetCars()[1].SetKind(CARKIND_CABOOSE);
        for (int i : {2, 3}) {
            train->GetCars()[i].SetKind(CARKIND_HOPPER);
            train->GetCars()[i].SetAarOverride("HT");
        }
        train->InvalidateEngineCache();
        layout.GetTrains().SelectTrain(train);
        train->SetSelectedCar(selected, selected >= 0);
        return train;
    }
    static std::vector<int> CarIds(const Train& train)
    {
        std::vector<int> ids;
        for (const Car& car : train.GetCars())
            ids.push_back(car.id);
        return ids;
    }
    int Tasks() const { return doc->GetTaskMgr().GetCount(); }
    // The cars of the open documents point into the catalog's collections:
    // it goes only after the documents are closed.
    FakeCatalog& UseCatalog() { return m_catalog.emplace(); }
    void TearDown() override
    {
        DocTest::TearDown();
        m_catalog.reset();
    }
    CKZMDoc* doc = nullptr;
    std::optional<FakeCatalog> m_catalog;
    SettingGuard defaultCollection{SettingNo::DefaultCarColl};
};

} // namespace

TEST_F(CarCommandsTest, AddCarOfKindIsOneUndoStep)
{
    FakeCatalog& catalog = UseCatalog();
    catalog.Offer(CARKIND_BOXCAR, "XM", 90);
    Train* train = OpenWithTrain("AddKind");
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(CommandEnabled(*doc, 502 + CARKIND_BOXCAR));
    Command(502 + CARKIND_BOXCAR);
    ASSERT_EQ(train->GetCarCount(), 5);
    EXPECT_EQ(Tasks(), 1);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), 4);

    // A preference naming a collection that is not installed (the shipped
    // default names one) falls back to the collection the layout uses.
    const CString active = ActiveDefaultCollName;
    GetSettings()[SettingNo::DefaultCarColl].value = "Default Steam";
    ActiveDefaultCollName = "Fake";
    Command(502 + CARKIND_BOXCAR);
    ActiveDefaultCollName = active;
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), 5);
    EXPECT_TRUE(boxes.Shown().empty());
}

// A type named for no kind is found by its AAR code; a kind the collection
// lacks is refused with its name and nothing goes on the undo stack.
TEST_F(CarCommandsTest, AddCarOfKindFallsBackToTheAarCodeElseRefuses)
{
    FakeCatalog& catalog = UseCatalog();
    catalog.Offer(-1, "XM", 90);
    Train* train = OpenWithTrain("AddByAar");
    ASSERT_NE(train, nullptr);
    Command(502 + CARKIND_BOXCAR);
    EXPECT_EQ(train->GetCarCount(), 5);
    EXPECT_EQ(Tasks(), 1);
    EXPECT_TRUE(boxes.Shown().empty());

    Command(502 + CARKIND_TANKCAR);
    EXPECT_EQ(boxes.LastText(), "Unable to add car of type Tankcar");
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), 5);
    EXPECT_EQ(Tasks(), 1);
}

// The last car type (as the names window or a chooser leaves it) goes in as
// one undo step; a type index the collection lacks adds nothing.
TEST_F(CarCommandsTest, AddLastCarTypeIsOneUndoStep)
{
    FakeCatalog& catalog = UseCatalog();
    catalog.Offer(CARKIND_GONDOLA, "GB", 80);
    CarWindows windows;
    Train* train = OpenWithTrain("AddLast");
    ASSERT_NE(train, nullptr);
    Command(32985);
    EXPECT_TRUE(windows.barShown);
    EXPECT_TRUE(windows.namesOpened);

    SetLastCarType("Fake", 0);
    Command(32979);
    EXPECT_EQ(train->GetCarCount(), 5);
    EXPECT_EQ(Tasks(), 1);
    SetLastCarType("Fake", 7);
    Command(32979);
    EXPECT_EQ(train->GetCarCount(), 5);
    EXPECT_EQ(Tasks(), 1);
    SetLastCarType("", -1);
}

TEST_F(CarCommandsTest, ShiftMovesTheSelectedCarWithinItsTrain)
{
    Train* train = OpenWithTrain("Shift", 0);
    ASSERT_NE(train, nullptr);
    EXPECT_FALSE(CommandEnabled(*doc, kShiftForward));
    EXPECT_TRUE(CommandEnabled(*doc, kShiftBackward));
    Command(kShiftForward);
    EXPECT_EQ(CarIds(*train), (std::vector<int>{61, 62, 63, 64}));

    Command(kShiftBackward);
    EXPECT_EQ(CarIds(*train), (std::vector<int>{62, 61, 63, 64}));
    EXPECT_EQ(train->GetSelectedCarIndex(), 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(CommandEnabled(*doc, kShiftForward));

    train->SetSelectedCar(3, true);
    EXPECT_FALSE(CommandEnabled(*doc, kShiftBackward));
    Command(kShiftBackward);
    EXPECT_EQ(CarIds(*train), (std::vector<int>{62, 61, 63, 64}));
    Command(kShiftForward);
    EXPECT_EQ(CarIds(*train), (std::vector<int>{62, 61, 64, 63}));
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(CarCommandsTest, FlipCarTurnsTheCarAndAnAllBackwardTrainAbout)
{
    Train* train = OpenWithTrain("FlipCar", 2);
    ASSERT_NE(train, nullptr);
    EXPECT_FALSE(UpdateCommand(*doc, kFlipCar).checked);
    Command(kFlipCar);
    EXPECT_TRUE(train->GetCar(2)->HasFlags(CARF_BACKWARDS));
    EXPECT_TRUE(UpdateCommand(*doc, kFlipCar).checked);
    Command(kFlipCar);
    EXPECT_FALSE(train->GetCar(2)->HasFlags(CARF_BACKWARDS));

    // The only engine facing backwards: the train turns about, so the
    // engine faces forward again at the other end.
    train->SetSelectedCar(0, true);
    Command(kFlipCar);
    EXPECT_EQ(CarIds(*train), (std::vector<int>{64, 63, 62, 61}));
    for (const Car& car : train->GetCars())
        EXPECT_FALSE(car.HasFlags(CARF_NO_MARKS)) << car.id;
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(CarCommandsTest, ExcludeFromOpsTogglesTheCarAndTheWholeTrain)
{
    Train* train = OpenWithTrain("Exclude", 1);
    ASSERT_NE(train, nullptr);
    Command(kExcludeCar);
    EXPECT_TRUE(train->GetCar(1)->IsExcludedFromOps());
    EXPECT_TRUE(UpdateCommand(*doc, kExcludeCar).checked);
    EXPECT_FALSE(UpdateCommand(*doc, kExcludeTrain).checked);

    // Some cars excluded: all are.
    Command(kExcludeTrain);
    EXPECT_EQ(train->GetCarFlagState(CARF_NO_OPS), 1);
    EXPECT_TRUE(UpdateCommand(*doc, kExcludeTrain).checked);
    Command(kExcludeTrain);
    EXPECT_EQ(train->GetCarFlagState(CARF_NO_OPS), 0);
    Command(kExcludeCar);
    EXPECT_TRUE(train->GetCar(1)->IsExcludedFromOps());
    EXPECT_TRUE(doc->IsModified());
}

// With the view's car IDs off, the first Show makes exactly one car (or
// the train) show its label; then the commands toggle.
TEST_F(CarCommandsTest, ShowCarIdsLabelOnlyWhatWasAskedFor)
{
    Train* train = OpenWithTrain("CarIds", 2);
    ASSERT_NE(train, nullptr);
    CKZMView& view = *doc->GetFirstView();
    auto labelled = [&] {
        std::vector<int> ids;
        for (const Car& car : train->GetCars())
            if (car.HasFlags(CARF_LABEL_ON_TOP))
                ids.push_back(car.id);
        return ids;
    };
    auto text = [&](int id) {
        wxUpdateUIEvent event(id);
        doc->ProcessEvent(event);
        return event.GetText();
    };
    view.displayFlags &= ~VF_CAR_IDS;
    train->ShowCarLabels(true);
    EXPECT_EQ(text(kShowCarId), "Show Car ID");
    Command(kShowCarId);
    EXPECT_TRUE(view.IsShowingCarIds());
    EXPECT_EQ(labelled(), (std::vector<int>{63}));
    EXPECT_EQ(text(kShowCarId), "Hide Car ID");
    EXPECT_EQ(text(kShowTrainIds), "Hide Car IDs");
    Command(kShowCarId);
    EXPECT_TRUE(labelled().empty());
    EXPECT_EQ(text(kShowTrainIds), "Show Car IDs");

    Command(kShowTrainIds);
    EXPECT_EQ(labelled().size(), 4u);
    Command(kShowTrainIds);
    EXPECT_TRUE(labelled().empty());

    view.displayFlags &= ~VF_CAR_IDS;
    train->GetCars()[1].AddFlags(CARF_LABEL_ON_TOP);
    Command(kShowTrainIds);
    EXPECT_EQ(labelled().size(), 4u);
    EXPECT_TRUE(view.IsShowingCarIds());
}

TEST_F(CarCommandsTest, EmptyAndLoadedChangeTheCarDirectly)
{
    Train* train = OpenWithTrain("EmptyLoaded", 2);
    ASSERT_NE(train, nullptr);
    Car& car = *train->GetCar(2);
    car.SetLoad(true, "coal");
    EXPECT_TRUE(UpdateCommand(*doc, kLoaded).checked);
    Command(kLoaded);
    EXPECT_FALSE(car.IsLoaded());
    EXPECT_EQ(car.GetLoadName(), "coal");
    Command(kLoaded);
    EXPECT_TRUE(car.IsLoaded());

    Command(kEmpty);
    EXPECT_FALSE(car.IsLoaded());
    EXPECT_FALSE(car.HasLoadName());
    EXPECT_EQ(car.GetLoadName(), "MT");
    EXPECT_TRUE(UpdateCommand(*doc, kEmpty).checked);
    EXPECT_FALSE(CommandEnabled(*doc, kEmpty));
    EXPECT_EQ(Tasks(), 0);
    EXPECT_TRUE(doc->IsModified());
}

// The first loadable car decides; the engine is skipped.
TEST_F(CarCommandsTest, ToggleLoadedFollowsTheFirstLoadableCar)
{
    FakeCatalog& catalog = UseCatalog();
    catalog.Offer(CARKIND_HOPPER, "HT", 100);
    Train* train = OpenWithTrain("Toggle", 3);
    ASSERT_NE(train, nullptr);
    std::vector<Car>& cars = train->GetCars();
    // Hoppers of one type make a cut.
    CString fake = "Fake";
    CarCollectionEx* collection = GetCarCollection(fake);
    ASSERT_NE(collection, nullptr);
    cars[2].SetCollectionAndType(collection, 0);
    cars[3].SetCollectionAndType(collection, 0);
    cars[2].SetLoad(true, "coal");
    cars[3].SetLoad(false, "grain");
    Command(kToggleTrain);
    EXPECT_FALSE(cars[2].IsLoaded());
    EXPECT_FALSE(cars[3].IsLoaded());
    EXPECT_EQ(cars[3].GetLoadName(), "grain");
    EXPECT_FALSE(cars[0].IsLoaded());

    Command(kToggleCar);
    EXPECT_TRUE(cars[3].IsLoaded());
    EXPECT_FALSE(cars[2].IsLoaded());
    // The two hoppers make one cut: the first of them decides.
    Command(kToggleCut);
    EXPECT_TRUE(cars[2].IsLoaded());
    EXPECT_TRUE(cars[3].IsLoaded());
    EXPECT_EQ(Tasks(), 0);
}

// Each way of naming a load is one undo step; every spelling of the empty
// load becomes "MT", and the name joins the recent loads.
TEST_F(CarCommandsTest, LoadsByNameAreUndoSteps)
{
    LoadManager loads;
    loads.Recent().Clear();
    loads.Recent().Add("gravel");
    LoadNamesAnswer names;
    Train* train = OpenWithTrain("LoadNames", 2);
    ASSERT_NE(train, nullptr);
    Car* car = train->GetCar(2);
    car->SetLoad(false, "coal");

    Command(kRecentLoad);
    EXPECT_TRUE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "gravel");
    EXPECT_EQ(Tasks(), 1);

    names.answer = "lumber";
    EXPECT_TRUE(CommandEnabled(*doc, kChooseLoad));
    Command(kChooseLoad);
    EXPECT_EQ(names.caption, "Loads for HT");
    EXPECT_EQ(names.offered, "gravel");
    EXPECT_EQ(car->GetLoadName(), "lumber");
    EXPECT_EQ(Tasks(), 2);

    ScriptedDialogs script;
    wxString shown;
    script.Answer([&](wxDialog& d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_INPUT_EDIT));
        ASSERT_NE(edit, nullptr);
        shown = edit->GetValue();
        edit->SetValue(" nt ");
        ASSERT_TRUE(uitest::ClickButton(d, IDOK));
    });
    Command(kNewLoad);
    EXPECT_EQ(shown, "lumber");
    EXPECT_EQ(car->GetLoadName(), "MT");
    EXPECT_FALSE(car->HasLoadName());
    EXPECT_EQ(Tasks(), 3);
    EXPECT_EQ(loads.Recent().Names().front(), "MT");

    // Local loads list the layout's freight loads other than "MT".
    train->GetCar(3)->SetLoad(true, "grain");
    Command(kLocalLoad);
    EXPECT_EQ(car->GetLoadName(), "grain");
    EXPECT_EQ(Tasks(), 4);
    // Entries beyond their lists do nothing.
    Command(kRecentLoad + 50);
    Command(kLocalLoad + 50);
    EXPECT_EQ(Tasks(), 4);

    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(car->GetLoadName(), "MT");
    ASSERT_TRUE(doc->UndoTask());
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_EQ(car->GetLoadName(), "gravel");
    ASSERT_TRUE(doc->UndoTask());
    EXPECT_FALSE(car->IsLoaded());
    EXPECT_EQ(car->GetLoadName(), "coal");
}

TEST_F(CarCommandsTest, CarBarAndChooserFollowTheSelectedCar)
{
    FakeCatalog& catalog = UseCatalog();
    catalog.Offer(CARKIND_BOXCAR, "XM", 90);
    CarWindows windows;
    Train* train = OpenWithTrain("CarBar");
    ASSERT_NE(train, nullptr);
    Command(32984);
    EXPECT_EQ(windows.chooser, "Fake|Fake");

    Command(502 + CARKIND_BOXCAR);
    ASSERT_EQ(train->GetCarCount(), 5);
    const Car* added = doc->GetSelectedCar();
    ASSERT_NE(added, nullptr);
    Command(33604);
    EXPECT_TRUE(windows.barShown);
    EXPECT_EQ(windows.barCollection.CompareNoCase(added->GetCollectionName().c_str()), 0);
    EXPECT_EQ(windows.barType, added->GetCarTypeName());
    Command(32984);
    EXPECT_EQ(windows.chooser, "Fake|" + added->GetCarTypeName());

    // The bar's right-clicked car: its type's sheet, and a copy of it
    // added through the view's add-car step.
    windows.barCar = doc->GetSelectedCar();
    Command(33485);
    EXPECT_EQ(windows.sheet, "Fake|0");
    const int before = doc->GetSelectedTrain()->GetCarCount();
    Command(33498);
    EXPECT_EQ(doc->GetSelectedTrain()->GetCarCount(), before + 1);
}

// The enabling rules without a selected car, and with the loaded hopper 63
// selected.
TEST_F(CarCommandsTest, EnablingFollowsTheSelection)
{
    struct Case {
        int id;
        bool withoutCar;
        bool withCar;
    };
    const Case cases[] = {
        {502, true, true},          {kShiftForward, false, true}, {kShiftBackward, false, true},
        {kFlipCar, false, true},    {kExcludeCar, false, true},   {kExcludeTrain, true, true},
        {kShowCarId, false, true},  {kShowTrainIds, true, true},  {33604, true, true},
        {33637, false, false},      {kEmpty, false, true},        {kLoaded, true, true},
        {33223, true, true},        {kToggleCar, false, true},    {kToggleCut, false, true},
        {kToggleTrain, true, true}, {32977, true, true},          {32978, true, true},
        {33245, true, true},        {kChooseLoad, false, true},   {kNewLoad, true, true},
        {208, true, true},
    };
    Train* train = OpenWithTrain("Enabling");
    ASSERT_NE(train, nullptr);
    train->GetCar(2)->SetLoad(true, "coal");
    for (const Case& c : cases)
        EXPECT_EQ(CommandEnabled(*doc, c.id), c.withoutCar) << c.id;
    train->SetSelectedCar(2, true);
    for (const Case& c : cases)
        EXPECT_EQ(CommandEnabled(*doc, c.id), c.withCar) << c.id;

    // A car that carries no load: the load commands go grey.
    train->SetSelectedCar(1, true);
    for (int id : {kEmpty, kToggleCar, kToggleCut, kChooseLoad})
        EXPECT_FALSE(CommandEnabled(*doc, id)) << id;
    doc->GetLayout().GetTrains().SelectTrainByIndex(-1, false);
    for (int id : {int(kExcludeTrain), int(kShowTrainIds), int(kToggleTrain), 32977})
        EXPECT_FALSE(CommandEnabled(*doc, id)) << id;
}
