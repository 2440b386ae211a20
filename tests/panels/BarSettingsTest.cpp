// "Train/Car Bar Settings" and "Generate Trains" as the user meets them:
// opened by their commands, answered through the dialog responders.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/ScopedSetting.h"
#include "kit/CommandIds.h"
#include "doc/KZMDocManager.h"
#include "doc/LayoutCommands.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/ColorButton.h"
#include "kit/ModalRun.h"
#include "kit/PropertySheet.h"
#include "panels/CarBar.h"
#include "panels/TBarPropsSheet.h"
#include "panels/TrainBarCtrl.h"
#include "panels/TrainGenDlg.h"
#include "track/Layout.h"
#include "trains/CarCollectionEx.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "Services.h"
#include "track/Jxn.h"
#include "track/Track.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "ui/ScreenGrab.h"
#include "ui/ReadableCheck.h"

namespace barsettingstest {

using namespace doctest;

// Runs the bar settings sheet and the train generator through their dialogs and compares controls,
// stored settings and the layout before and after. The dialogs are modal, so a test queues its
// answer first and then sends the command; the answer works the controls while the dialog is open,
// and the command returns once it has closed. The settings concerned are scoped to the fixtures,
// because OK and Go write to them. This helper finds a control by its id and gives null when there
// is none or when it is of another class.
template <class T>
T* Control(wxWindow& window, int id)
{
    return dynamic_cast<T*>(window.FindWindow(id));
}

// The car bar outlives a single test, so its options are loaded again from the settings at both
// ends of each test.
class BarSettingsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        bar = GetCarBarWindow();
        ASSERT_NE(bar, nullptr);
        bar->LoadBarOptions();
    }
    void TearDown() override
    {
        bar->LoadBarOptions();
        ViewTest::TearDown();
    }
    // Members are built before SetUp runs, so the bar already loads these values there. The fourth
    // number is the background colour: 255 is pure red and 65280 pure green as a COLORREF, which
    // makes the two bars easy to tell apart.
    ScopedSetting carOptions{SettingNo::CarBarOptions, "1,1,0,255,0,0"};
    ScopedSetting trainOptions{SettingNo::TrainBarOptions, "1,1,0,65280,1,1"};
    ScopedSetting size{SettingNo::CarBarMRUListSize, "10"};
    CCarBar* bar = nullptr;
};

TEST_F(BarSettingsTest, DefaultsOnTheCarBarPageKeepTheTypedSizeAndOkStoresThem)
{
    ScriptedDialogs dialogs;
    // Only queued here; it runs when the sheet is opened further down.
    dialogs.Answer([](wxDialog& sheet) {
        auto& props = dynamic_cast<CTBarPropsSheet&>(sheet);
        EXPECT_EQ(props.GetActiveIndex(), kCarBarSettingsPage);
        auto* defaults = Control<wxButton>(sheet, ID_APPLY_NOW);
        ASSERT_NE(defaults, nullptr);
        EXPECT_EQ(defaults->GetLabel(), "Defaults");
        EXPECT_TRUE(defaults->IsEnabled());
        wxWindow& page = props.carPage;
        EXPECT_EQ(Control<CColorButton>(page, 1242)->GetColor(), 255u);
        EXPECT_FALSE(Control<wxCheckBox>(page, 1410)->GetValue());
        // Typed before Defaults is pressed, to show that the button resets the colour and the
        // check boxes but leaves the list size alone.
        Control<wxTextCtrl>(page, 1041)->SetValue("7");
        uitest::ClickButton(sheet, ID_APPLY_NOW);
        EXPECT_EQ(Control<CColorButton>(page, 1242)->GetColor(), 0xF5E5C8u);
        EXPECT_TRUE(Control<wxCheckBox>(page, 1410)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(page, 1411)->GetValue());
        EXPECT_EQ(Control<wxTextCtrl>(page, 1041)->GetValue(), "7");
        // Nothing is stored before OK.
        EXPECT_EQ(GetSettings()[SettingNo::CarBarOptions].value, "1,1,0,255,0,0");
        uitest::ClickButton(sheet, IDOK);
    });
    // The strip still has the old colour before the sheet runs, so the change seen afterwards must
    // come from OK.
    EXPECT_EQ(bar->GetStrip()->GetOptions().backColour, 255u);
    EXPECT_EQ(RunBarSettingsSheet(kCarBarSettingsPage), IDOK);
    // 16115144 is 0xF5E5C8, the default colour seen on the page, written in decimal.
    EXPECT_EQ(GetSettings()[SettingNo::CarBarOptions].value, "1,1,0,16115144,1,1");
    EXPECT_EQ(GetSettings()[SettingNo::CarBarMRUListSize].value, "7");
    // OK also reaches the live strip, not just the stored setting.
    EXPECT_EQ(bar->GetStrip()->GetOptions().backColour, 0xF5E5C8u);
    // The Train Bar page was never shown: its options stay.
    EXPECT_EQ(GetSettings()[SettingNo::TrainBarOptions].value, "1,1,0,65280,1,1");
}

TEST_F(BarSettingsTest, CancelAfterDefaultsChangesNothing)
{
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& sheet) {
        EXPECT_EQ(dynamic_cast<CTBarPropsSheet&>(sheet).GetActiveIndex(), kTrainBarSettingsPage);
        uitest::ClickButton(sheet, ID_APPLY_NOW);
        uitest::ClickButton(sheet, IDCANCEL);
    });
    // The view's Train Bar Settings command opens the first page.
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    FrameCommand(panelcmd::TrainBarSettings);
    // Checked first, because unchanged settings would prove nothing if no sheet had opened, and
    // the next line reads the first entry.
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].result, IDCANCEL);
    EXPECT_EQ(GetSettings()[SettingNo::TrainBarOptions].value, "1,1,0,65280,1,1");
    EXPECT_EQ(GetSettings()[SettingNo::CarBarOptions].value, "1,1,0,255,0,0");
}

class TrainGenTest : public ViewTest {
protected:
    ScopedSetting stored{SettingNo::GenerateTrainOptions, ""};
};

TEST_F(TrainGenTest, AnEmptySettingOpensOnTheDefaultsAndGoStoresThemAndFillsTheLayout)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    Layout& layout = view->GetKZMDoc()->GetLayout();
    // Collects the trains' ids. A train made by the dialog is later known by an id that is not in
    // the set taken before.
    auto trainNumbers = [&layout] {
        std::set<int> numbers;
        for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
            numbers.insert(layout.GetTrains().GetTrainAt(i)->id);
        return numbers;
    };
    const std::set<int> before = trainNumbers();
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& dialog) {
        for (int id : {1616, 1410, 1218, 1336, 1618, 1221, 1220, 1222, 1223, 1224})
            EXPECT_TRUE(Control<wxCheckBox>(dialog, id)->GetValue()) << id;
        EXPECT_EQ(Control<wxChoice>(dialog, 1203)->GetStringSelection(), "50");
        EXPECT_EQ(Control<wxChoice>(dialog, 1401)->GetStringSelection(), "Straight tracks");
        EXPECT_EQ(Control<wxSlider>(dialog, 1617)->GetValue(), 50);
        EXPECT_EQ(Control<wxComboBox>(dialog, 1176)->GetValue(), "Default");
        EXPECT_TRUE(dialog.FindWindow(1619)->GetLabel().StartsWith("(approx. "));
        uitest::ClickButton(dialog, IDOK);
    });
    FrameCommand(32936);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    // 4064 is 0xFE0: bits 5 to 11 are set and bits 0 to 4 are clear.
    EXPECT_EQ(dialogs.Shown()[0].result, IDOK);
    // The bits below the caboose's and the freight kinds are never stored.
    EXPECT_EQ(GetSettings()[SettingNo::GenerateTrainOptions].value, "50, 1, 1, 1, 1, 4064, 50, 0, 0, Default");
    // New trains with cars stand on the straight tracks.
    int made = 0;
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i) {
        const Train* train = layout.GetTrains().GetTrainAt(i);
        // A new train without cars does not count as made.
        if (!before.count(train->id) && train->GetCarCount() > 0)
            ++made;
    }
    EXPECT_GT(made, 0);
    EXPECT_TRUE(view->GetKZMDoc()->IsModified());
}

// Whether another track than its own lies under the car's body: a point of
// a track that meets its track's ends, within the car's length and less
// than half its width from its middle line.
bool TrackUnderCar(const Layout& layout, const Car& car)
{
    // The cast gives access to the tracks of a const layout; they are only read here.
    Tracks& tracks = const_cast<Layout&>(layout).GetTracks();
    const Track* own = tracks.FindTrack(car.GetPos().GetTrackNumber());
    const CartypeEx* type = car.GetCartype();
    // Without a track or a car type there is nothing to measure, and the answer is false.
    if (!own || !type)
        return false;
    const int d = car.GetPos().GetDistFromStart();
    // The position is the car's middle, so its ends lie half a length to either side, held within
    // the track. A car 700 long at 1000 reaches from 650 to 1350; at 200 its rear end is held at
    // 0.
    const CPoint a = own->GetPointAt(std::clamp(d - car.GetLength() / 2, 0, own->GetLength()));
    const CPoint b = own->GetPointAt(std::clamp(d + car.GetLength() / 2, 0, own->GetLength()));
    const double ax = b.x - a.x, ay = b.y - a.y;
    const double span = std::hypot(ax, ay);
    // Both ends on one point give no direction, and the divisions by span below would be by zero.
    if (span <= 0)
        return false;
    // Only tracks joined at either end of the car's own track are examined, not one that merely
    // crosses it.
    for (int end : {0, 1}) {
        const Jxn* jxn = own->GetJxnAtEnd(end);
        for (int i = 0; jxn && i < jxn->GetLinkCount(); ++i) {
            const Track* other = jxn->GetLinkTrack(i);
            if (!other || other == own)
                continue;
            // The other track is sampled every 5 units of its length, its start included.
            for (int s = 0; s <= other->GetLength(); s += 5) {
                const CPoint q = other->GetPointAt(s);
                // The dot product gives the distance along the car's middle line from a, the cross
                // product the distance to its side. For a car from (0, 0) to (700, 0) the point
                // (100, 50) is 100 along and 50 across; a car 175 wide reaches 87.5 to each side,
                // so the point is under it.
                const double along = ((q.x - a.x) * ax + (q.y - a.y) * ay) / span;
                const double across = std::abs((q.x - a.x) * ay - (q.y - a.y) * ax) / span;
                if (along > 0 && along < span && across < type->width / 2.0)
                    return true;
            }
        }
    }
    return false;
}

// "Stub tracks" and Go pressed with the mouse: the trains standing on them
// are named and go only on Yes (No keeps them and the dialog open), and
// the trains made stand on their tracks with no other track under a car.
TEST_F(TrainGenTest, GoAsksBeforeItReplacesTrainsAndTheNewTrainsFitTheirTracks)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    Layout& layout = view->GetKZMDoc()->GetLayout();
    const auto trainNumbers = [&layout] {
        std::set<int> numbers;
        for (int i = 0; i < layout.GetTrains().GetCount(); ++i)
            numbers.insert(layout.GetTrains().GetTrainAt(i)->id);
        return numbers;
    };
    const std::set<int> before = trainNumbers();
    // A fixed seed, so that the random choice of cars does not differ from run to run.
    SeedRand15(7);
    // The answers are used in this order: No to the first question, Yes to the second.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    ScriptedDialogs dialogs;
    // Starts as false, because a failed assertion inside the answer leaves only the answer. The
    // check after the command then still fails the test.
    bool keptOnNo = false;
    dialogs.Answer([&](wxDialog& dialog) {
        auto* tracks = Control<wxChoice>(dialog, 1401);
        ASSERT_NE(tracks, nullptr);
        tracks->SetSelection(2);
        ASSERT_EQ(tracks->GetStringSelection(), "Stub tracks");
        // wxWidgets sends no event when a selection is set from code, so the dialog is told of the
        // choice by hand.
        wxCommandEvent picked(wxEVT_CHOICE, 1401);
        picked.SetEventObject(tracks);
        picked.SetInt(2);
        tracks->GetEventHandler()->ProcessEvent(picked);
        wxWindow* go = dialog.FindWindow(IDOK);
        ASSERT_TRUE(go && uitest::WaitUntilPlaced(*go));
        const std::vector<std::string> faults = uitest::ReadabilityFaults(dialog);
        EXPECT_THAT(faults, testing::IsEmpty()) << uitest::JoinFaults(faults);

        wxUIActionSimulator sim;
        const wxPoint middle = go->GetScreenRect().GetPosition() + go->GetSize() / 2;
        sim.MouseMove(middle);
        uitest::Settle(50);
        sim.MouseClick();
        ASSERT_TRUE(uitest::SettleUntil([&] { return boxes.Shown().size() == 1; }));
        // Gives the dialog time to close, in case it would do so after No, before its state is
        // read.
        uitest::Settle(200);
        keptOnNo = dialog.IsModal() && trainNumbers() == before;
        // The second click on Go brings up the question again, and this time Yes lets the dialog
        // end.
        sim.MouseMove(middle);
        uitest::Settle(50);
        sim.MouseClick();
        EXPECT_TRUE(uitest::SettleUntil([&] { return !dialog.IsModal(); }));
    });
    FrameCommand(32936);
    EXPECT_TRUE(keptOnNo) << "No leaves the trains and the dialog";
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_NE(boxes.Shown()[0].text.Find("on the chosen tracks"), -1) << boxes.Shown()[0].text.c_str();
    EXPECT_NE(boxes.Shown()[0].text.Find("Remove"), -1) << boxes.Shown()[0].text.c_str();

    int made = 0, atSwitches = 0;
    for (int i = 0; i < layout.GetTrains().GetCount(); ++i) {
        const Train* train = layout.GetTrains().GetTrainAt(i);
        if (before.count(train->id))
            continue;
        ++made;
        for (const Car& car : train->GetCars()) {
            SCOPED_TRACE(train->GetName().c_str());
            // The cars of one train share the track of its first car.
            EXPECT_EQ(car.GetPos().GetTrackNumber(), train->GetCars()[0].GetPos().GetTrackNumber());
            EXPECT_FALSE(TrackUnderCar(layout, car)) << "a car over the track beside its own";
            const Track* own = layout.GetTracks().FindTrack(car.GetPos().GetTrackNumber());
            ASSERT_NE(own, nullptr);
            // The car's whole length must lie on its track: one 700 long has its middle at least
            // 350 from either end.
            EXPECT_GE(car.GetPos().GetDistFromStart() - car.GetLength() / 2, 0);
            EXPECT_LE(car.GetPos().GetDistFromStart() + car.GetLength() / 2, own->GetLength());
            // Two tracks joined end to end make two links, so more than two mean a switch. The
            // count goes up for each car and each such end, not once per train.
            for (int end : {0, 1})
                if (const Jxn* jxn = own->GetJxnAtEnd(end); jxn && jxn->GetLinkCount() > 2)
                    ++atSwitches;
        }
    }
    EXPECT_GT(made, 0);
    // Shows that the check for a track under the car was really made beside a switch, where tracks
    // run close together.
    EXPECT_GT(atSwitches, 0) << "trains made on tracks that begin at a switch";
}

TEST_F(TrainGenTest, FreightOffGreysItsKindsButKeepsTheirBits)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    CTrainGenDlg dialog(view->GetKZMDoc()->GetLayout(), nullptr);
    // Created but not run modally, so the test initialises the dialog itself and can read its
    // controls at leisure.
    ASSERT_TRUE(dialog.Create(CTrainGenDlg::IDD, nullptr));
    dialog.OnInitDialog();
    Control<wxCheckBox>(dialog, CTrainGenDlg::IDC_FREIGHT)->SetValue(false);
    Control<wxCheckBox>(dialog, CTrainGenDlg::IDC_ENGINES)->SetValue(false);
    // Setting a check box from code sends no event, so the greying has to be brought up to date by
    // a call.
    dialog.UpdateControls();
    for (int id : {1618, 1221, 1220, 1222, 1223, 1224}) {
        EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        EXPECT_TRUE(Control<wxCheckBox>(dialog, id)->GetValue()) << id;
    }
    EXPECT_FALSE(dialog.FindWindow(CTrainGenDlg::IDC_MIX)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(CTrainGenDlg::IDC_CABOOSES)->IsEnabled());
    // Engines and freight are the two zeros. The kinds keep their 4064, so turning freight on
    // again brings back the same choice.
    EXPECT_EQ(dialog.GetCurrentSettings().Format(), "50, 1, 0, 0, 1, 4064, 50, 0, 0, Default");
    dialog.Destroy();
}

TEST_F(TrainGenTest, AStoredCollectionNoLongerOfferedComesFirstAndIsChosen)
{
    // Overrides the fixture's value for this test, and has to stand before the dialog is
    // constructed.
    ScopedSetting gone(SettingNo::GenerateTrainOptions, "30, 3, 1, 1, 0, 96, 20, 0, 0, Gone Away");
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // The window itself is not created here: the names and fields checked below are already filled
    // by the constructor.
    CTrainGenDlg dialog(view->GetKZMDoc()->GetLayout(), nullptr);
    ASSERT_GE(dialog.GetCollectionNames().size(), 2u);
    EXPECT_EQ(dialog.GetCollectionNames()[0], "Gone Away");
    EXPECT_EQ(dialog.GetCollectionNames()[1], "Default");
    EXPECT_EQ(dialog.collectionIndex, 0);
    // A position in the dialog's list, not the stored 30.
    EXPECT_EQ(dialog.fillIndex, 3);
    EXPECT_EQ(dialog.trackChoice, 3);
    EXPECT_EQ(dialog.passenger, 0);
    // 96 is 64 + 32, two bits, which turn on the reefer and the hopper and leave the boxcar off.
    EXPECT_EQ(dialog.reefer, 1);
    EXPECT_EQ(dialog.hopper, 1);
    EXPECT_EQ(dialog.boxcar, 0);
}

// A layout file named as the collection lends its cars; a layout opened
// for that is closed again, one the user has open stays.
TEST_F(TrainGenTest, ALayoutFileGivesItsCarsAndIsClosedAgainUnlessItWasOpen)
{
    CKZMView* view = OpenView();
    ASSERT_NE(view, nullptr);
    const fs::path sample = dir.Path() / "Cars.kzm";
    // A copy in the test's own folder has a path that no open document uses yet.
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", sample);
    const CString path(sample.string());
    CTrainGenDlg dialog(view->GetKZMDoc()->GetLayout(), nullptr);
    // The closed case must come first, since the layout opened in the second pass stays open.
    for (bool openBefore : {false, true}) {
        if (openBefore)
            ASSERT_NE(Open(sample), nullptr);
        CarCollectionEx* cars = dialog.ResolveGenCollection(path);
        ASSERT_NE(cars, nullptr) << openBefore;
        EXPECT_TRUE(cars->IsBuiltFromLayout());
        EXPECT_GT(cars->GetCount(), 0);
        // Lets the closing of a layout opened for its cars finish before the documents are
        // searched for it.
        Pump();
        EXPECT_EQ(FindDocByPath(path) != nullptr, openBefore);
    }
    // A file that does not exist gives no collection.
    EXPECT_EQ(dialog.ResolveGenCollection(CString((dir.Path() / "Missing.kzm").string())), nullptr);
}

} // namespace barsettingstest
