// The load chooser over a layout's selected car: OK loads the car only
// with a load that fits its AAR code, and reports the chosen load either way;
// left open over the layout, it follows the car the user clicks.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

namespace loadchoosertest {

// Picks the named load in the chooser's list and presses OK.
void ChooseLoad(ScriptedDialogs& dialogs, const char* load, CString& caption)
{
    dialogs.Answer([load, &caption](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        wxListCtrl* list = sheet.GetLocalPage().GetList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (reinterpret_cast<const FavItem*>(list->GetItemData(row))->name == load)
                list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        caption = sheet.GetLocalPage().GetStatusText();
        sheet.ChooseSelection();
    });
}

TEST(LoadChooserTest, OkLoadsTheSelectedCarOnlyWithAFittingLoad)
{
    auto* doc = dynamic_cast<CKZMDoc*>(GetKZMApp()->DocManager()->CreateNewDocument());
    ASSERT_NE(doc, nullptr);
    uitest::Settle(100);
    Layout& layout = doc->GetLayout();
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 100, 100), AddJxn(t, 3000, 100));
    t.RebuildAllJxnLinks();
    Train* train = AddTrainOfCars(layout, 1, {1, 2}, track, 1000);
    Car* hopper = train->GetCar(0);
    Car* boxcar = train->GetCar(1);
    hopper->SetAarOverride("H");
    boxcar->SetAarOverride("XM");

    const struct {
        Car* car;
        const char* expectedLoad;
    } cases[] = {{hopper, "Coal"}, {boxcar, ""}};
    for (const auto& c : cases) {
        layout.GetTrains().SelectTrain(train);
        layout.GetTrains().SelectCar(c.car);
        ASSERT_EQ(doc->GetSelectedCar(), c.car);
        ScriptedDialogs dialogs;
        CString status;
        ChooseLoad(dialogs, "Coal", status);
        CLoadChooser chooser(nullptr, CString(), true, 0);
        EXPECT_EQ(chooser.DoModal(), wxID_OK);
        EXPECT_EQ(chooser.GetChosenLoad(), "Coal");
        EXPECT_EQ(c.car->GetLoadName(), c.expectedLoad) << c.car->GetAarCode().c_str();
        // The instructions offer OK only where the load fits.
        EXPECT_EQ(status.Find("Or click OK to load the selected car") >= 0, *c.expectedLoad != 0) << status.c_str();
    }
    doc->Modify(false);
    GetKZMApp()->DocManager()->CloseDocument(doc, true);
    uitest::Settle(100);
}

TEST(LoadChooserTest, ThePromptsFollowTheMode)
{
    CString title, text;
    CLoadChooser(nullptr, CString(), false, 2).GetPromptTexts(title, text, false);
    EXPECT_EQ(title, "Select a load");
    EXPECT_EQ(text, "Click OK to apply the load");
    CLoadChooser(nullptr, CString(), true, 0).GetPromptTexts(title, text, true);
    EXPECT_EQ(text, "Drag load onto a highlighted car on the layout.  Ctrl-drag to load cut Or click OK to "
                    "load the selected car");
}

// With a content drive present its car types are hidden from the load
// chooser and shown in the car chooser.
TEST(LoadChooserTest, TheDrivesCarTypesShowOnlyInTheCarChooser)
{
    ScopedTempDir drive("drive");
    drive.Write("Layouts/A.kzm", "<layout/>");
    CString& overridePath = GetSettings()[SettingNo::VDOverridePath].value;
    const CString before = overridePath;
    overridePath = drive.Path().string().c_str();
    FavItemsList* list = GetChooserFavourites();
    ASSERT_NE(list, nullptr);
    FavItem* cars = list->FindFolder("Cartypes");
    ASSERT_NE(cars, nullptr);
    FavItem* driveCars = list->FindChild("Cartypes_VD", cars);
    if (!driveCars)
        driveCars = list->AddMaskedFolder("Cartypes_VD", (drive.Path() / "Cartypes").string().c_str(), cars, "*.xml");
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads);
        bool hidden = !loads;
        ScriptedDialogs dialogs;
        dialogs.Answer([&](wxDialog& d) {
            hidden = driveCars->flags & FAVF_ALL_LOCAL;
            d.EndModal(wxID_CANCEL);
        });
        if (loads)
            CLoadChooser(nullptr, CString(), false, 2).DoModal();
        else
            CCarCollPicker(nullptr, 0, false, CString()).DoModal();
        EXPECT_EQ(hidden, loads);
    }
    overridePath = before;
}

// The chooser's list selection: the names of the selected rows.
std::vector<CString> SelectedLoads(CChooserSheet& sheet)
{
    std::vector<CString> names;
    for (const FavItem* item : sheet.GetLocalPage().GetSelectedListItems())
        names.push_back(item->name);
    return names;
}

class LoadChooserFollowsTheCar : public doctest::ViewTest {
protected:
    // A click with the mouse on the middle of the car, as the user selects
    // it; whether it became the layout's selected car.
    bool ClickOn(CKZMView& view, Car& car)
    {
        view.autoFollow = false;
        const CPoint at = car.GetCarOutline().centre;
        view.CenterOnLogicalPoint(at);
        uitest::Settle(100);
        wxUIActionSimulator sim;
        sim.MouseMove(view.GetCanvas()->ClientToScreen(view.GetMapping().ToDevice(at)));
        uitest::Settle(300);
        sim.MouseClick();
        return uitest::SettleUntil([&] { return view.GetKZMDoc()->GetSelectedCar() == &car; });
    }
};

TEST_F(LoadChooserFollowsTheCar, ClickingAnotherCarShowsAndTakesItsLoad)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    PlaceOnScreen(*view);
    view->Activate(true);
    CKZMDoc& doc = *view->GetKZMDoc();
    Trains& trains = doc.GetLayout().GetTrains();
    Train* freight = trains.GetSelectedTrain();
    ASSERT_NE(freight, nullptr);
    ASSERT_GE(freight->GetCarCount(), 6);
    Car* coal = freight->GetCar(2);
    Car* lumber = freight->GetCar(5);
    Car* empty = freight->GetCar(3);
    coal->SetLoad(true, "Coal");
    lumber->SetLoad(true, "Lumber");
    // A boxcar names its code's load, a known one: this one is emptied.
    empty->SetLoad(false, "mt");
    trains.SelectCar(coal);
    ASSERT_EQ(doc.GetSelectedCar(), coal);

    // The Load Chooser command as its menu item sends it.
    constexpr int kLoadChooserCommand = 33223;
    doctest::FrameCommand(kLoadChooserCommand);
    wxDialog* found = nullptr;
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return (found = view->GetModelessMgr()->FindSheet("Loads")) && found->IsShown(); }));
    auto& chooser = dynamic_cast<CLoadChooser&>(*found);
    // Clear of the layout window, so that the clicks reach the cars.
    chooser.SetPosition(wxPoint(0, 540));
    ASSERT_TRUE(uitest::SettleUntil(
        [&] { return SelectedLoads(chooser) == std::vector<CString>{"Coal"}; }));

    ASSERT_TRUE(ClickOn(*view, *lumber));
    EXPECT_TRUE(uitest::SettleUntil(
        [&] { return SelectedLoads(chooser) == std::vector<CString>{"Lumber"}; }));
    EXPECT_EQ(chooser.GetChosenLoad(), "Lumber");
    EXPECT_GE(chooser.GetLocalPage().GetStatusText().Find("Lumber"), 0)
        << chooser.GetLocalPage().GetStatusText().c_str();
    uitest::SaveScreenshot(uitest::Shot(chooser), "load_chooser_follows_car");

    // A car without a load leaves the chooser on the last one.
    ASSERT_TRUE(ClickOn(*view, *empty));
    uitest::Settle(300);
    EXPECT_EQ(SelectedLoads(chooser), std::vector<CString>{"Lumber"});
    EXPECT_EQ(chooser.GetChosenLoad(), "Lumber");

    // Hidden, it no longer follows.
    chooser.Hide();
    ASSERT_TRUE(ClickOn(*view, *coal));
    uitest::Settle(300);
    EXPECT_EQ(chooser.GetChosenLoad(), "Lumber");
    chooser.Destroy();
    uitest::Settle(200);
}

} // namespace loadchoosertest
