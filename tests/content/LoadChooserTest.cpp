// The load chooser over a layout's selected car: OK loads the car only
// with a load that fits its AAR code, and reports the chosen load either way.
#include <gtest/gtest.h>

#include <wx/listctrl.h>

#include "app/KZMApp.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "doc/KZMDoc.h"
#include "doc/KZMDocManager.h"
#include "kit/ModalRun.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "ui/ScreenGrab.h"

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

} // namespace loadchoosertest
