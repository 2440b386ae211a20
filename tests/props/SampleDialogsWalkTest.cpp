// Three dialogs over a copy of the shipped sample in the real main window,
// opened from its menus and driven with the mouse and keyboard as a user
// does: Preferences with "Metric units" ticked and cancelled, Road Styles
// with a new style made and undone, and a track's Properties given a
// numeric label, refused, kept and undone. Each window is compared with
// its committed picture.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "common/ScopedSetting.h"
#include "common/WaitBound.h"
#include "doc/UndoCommands.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/ModelessMgr.h"
#include "kit/PopupTracking.h"
#include "kit/WxText.h"
#include "props/ControlEvents.h"
#include "props/PrefsSheet.h"
#include "props/RoadStyleSheet.h"
#include "props/TrackPropsDlg.h"
#include "scenery/ObjStyle.h"
#include "track/Turntable.h"
#include "ui/ReadableCheck.h"
#include "ui/PictureCompare.h"
#include "undo/TaskMgr.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

namespace sampledialogswalktest {

using propstest::Text;

// The first two are window ids, looked up on whichever Preferences page is active, and
// kOperationPage is a zero-based page index. kViewProperties is a command number, which goes
// through UiIdForCommand before it is compared with the ids in a menu.
constexpr int kMetricUnits = 1070;
constexpr int kShownMaxSpeed = 1068;
constexpr int kOperationPage = 1;
constexpr int kViewProperties = 32974;

class SampleDialogsWalk : public doctest::ViewTest {
protected:
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }

    // The menu's item with that text (or id), as the menu shows it when it opens.
    static wxMenuItem* MenuItem(const char* menu, const char* text, int id = 0)
    {
        wxMenuBar* bar = Frame().GetMenuBar();
        const int index = bar->FindMenu(menu);
        if (index == wxNOT_FOUND)
            return nullptr;
        // Runs the update handlers first, so the enabled state and label that Choose and UndoLabel
        // read are current and not left from an earlier state of the document.
        Frame().DoMenuUpdates(bar->GetMenu(index));
        // A zero id means look the item up by its text. A caller that passes an id may therefore
        // leave the text null, as the undo lookups do.
        if (!id)
            id = bar->FindMenuItem(menu, text);
        return id == wxNOT_FOUND ? nullptr : bar->GetMenu(index)->FindItem(id);
    }
    // Chooses the item as a click on it does; false when it is missing or greyed.
    static bool Choose(const char* menu, const char* text, int id = 0)
    {
        wxMenuItem* item = MenuItem(menu, text, id);
        if (!item || !item->IsEnabled())
            return false;
        doctest::FrameCommand(item->GetId());
        return true;
    }
    // Empty when the item is missing or greyed. GetItemLabelText leaves out the mnemonic mark and
    // the shortcut, so the result compares with plain text such as "Undo Road Style Change".
    static wxString UndoLabel()
    {
        wxMenuItem* item = MenuItem("Edit", nullptr, ID_EDIT_UNDO);
        return item && item->IsEnabled() ? item->GetItemLabelText() : wxString();
    }

    // A left click in the middle of the control.
    static void Click(wxWindow& parent, int id)
    {
        wxWindow* control = parent.FindWindow(id);
        // A failed ASSERT leaves Click alone. The caller runs on with the click not made, so
        // callers check the effect of the click themselves.
        ASSERT_TRUE(control) << id;
        wxUIActionSimulator sim;
        ASSERT_TRUE(uitest::WaitUntilPlaced(*control));
        const wxRect r = control->GetScreenRect();
        // The simulator works in screen coordinates: a control at (100, 200) sized 80 by 20 is
        // clicked at (140, 210).
        sim.MouseMove(r.GetPosition() + wxSize(r.width / 2, r.height / 2));
        uitest::Settle(100);
        sim.MouseClick();
        uitest::Settle(150);
    }

    // The modal dialog the menu item opens, driven while it runs.
    void RunModalFromMenu(const char* menu, const char* text, const wxString& title,
                          const std::function<void(wxDialog&)>& driver)
    {
        ScriptedDialogs dialogs;
        dialogs.SetTimeout(uitest::kWaitMs);
        bool ran = false;
        // The handler must be in place before the menu item is chosen, because it runs while the
        // dialog is open. It sets ran before anything that can fail, so ran tells only that the
        // dialog appeared, not that the driver finished.
        dialogs.Answer([&](wxDialog& d) {
            ran = true;
            d.Move(40, 40);
            // Simulated clicks go to whatever window is on top at that screen point, so the dialog
            // has to be in front before the driver uses the mouse.
            d.Raise();
            ASSERT_TRUE(uitest::SettleUntil([&] { return d.IsShownOnScreen(); }));
            uitest::Settle(200);
            driver(d);
        });
        // Choose is expected to return only once the dialog has closed: ran and the list of shown
        // dialogs are read straight afterwards, without waiting.
        ASSERT_TRUE(Choose(menu, text)) << menu << " > " << text;
        ASSERT_TRUE(ran) << text;
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].title, title);
        EXPECT_FALSE(dialogs.Shown()[0].timedOut) << text;
    }
};

// The three blocks share one document and run in order. The first is cancelled and the other two
// are undone, so each starts from the sample's own state.
TEST_F(SampleDialogsWalk, PreferencesRoadStylesAndTrackPropertiesFromTheMenus)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_TRUE(view);
    view->Activate(true);
    CKZMDoc& doc = *view->GetKZMDoc();
    Frame().Raise();
    uitest::Settle(200);

    // Preferences: metric units show 100 mph as 161 on the Operation page; Cancel
    // puts the units back.
    {
        ScopedSetting units(SettingNo::Units, "2");
        ScopedSetting speedUnits(SettingNo::SpeedUnits, "0");
        ScopedSetting maxSpeed(SettingNo::MaxMPH, "100");
        // The sheet opens on the remembered page, and the units check box is looked up on the
        // active page, so page 0 has to be set before the menu is used.
        SetPrefsLastPage(0);
        CString shownMax, unitsWhileOpen;
        bool ticked = false;
        RunModalFromMenu("File", "Preferences...", "Preferences", [&](wxDialog& d) {
            // A cast to a reference throws when another kind of dialog has opened, so the driver
            // never goes on with the wrong window.
            auto& sheet = dynamic_cast<CGPrefsSheet&>(d);
            ASSERT_EQ(sheet.GetActiveIndex(), 0);
            auto* metric = dynamic_cast<wxCheckBox*>(sheet.GetActivePage()->FindWindow(kMetricUnits));
            ASSERT_TRUE(metric);
            ASSERT_FALSE(metric->GetValue());
            Click(*sheet.GetActivePage(), kMetricUnits);
            ticked = uitest::SettleUntil([&] { return metric->GetValue(); });
            // Read while the sheet is still open: the tick changes the setting at once, from "2"
            // to "3", and Cancel has to bring back the "2" checked below. The values are kept in
            // locals because the dialog is gone by then.
            unitsWhileOpen = GetSettings()[SettingNo::Units].value;
            sheet.SetActivePage(kOperationPage);
            uitest::Settle(200);
            shownMax = Text(*sheet.GetActivePage(), kShownMaxSpeed);
            uitest::ComparePictureWithFixture(uitest::Shot(d), "sample_walk_preferences");
            Click(d, IDCANCEL);
        });
        EXPECT_TRUE(ticked) << "the click ticks Metric units";
        EXPECT_EQ(unitsWhileOpen, "3");
        // 100 mph times 1.609 is 160.9, shown rounded as 161.
        EXPECT_EQ(shownMax, "161");
        EXPECT_EQ(GetSettings()[SettingNo::Units].value, "2");
        EXPECT_EQ(GetSettings()[SettingNo::SpeedUnits].value, "0");
        // The driver left the sheet on page 1, so the remembered page is set to 0 again for
        // whoever opens it next.
        SetPrefsLastPage(0);
    }

    // Road Styles: "V" > "Create New Style" adds the next style; OK makes one
    // undo step that takes it away again.
    {
        RoadStyleMgr& styles = doc.GetLayout().GetTracks().GetRoadStyles();
        const int before = styles.GetCount();
        CString last;
        // The new style goes to the end and becomes the current one: with 5 styles before, the
        // counter must read "6 of 6".
        last.Format("%d of %d", before + 1, before + 1);
        CString counter;
        bool offered = false;
        RunModalFromMenu("Tools", "Road Styles...", "Layout Road Styles", [&](wxDialog& d) {
            auto& sheet = dynamic_cast<CTrkStyleSheetEx&>(d);
            // Answers for the popup menu with the id to choose, or -1 when the item is missing or
            // greyed. The tracker is global to the dialogs, so the previous one is put back right
            // after the click that needs it.
            const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
                const int id = UiIdForCommand(ID_ROADSTYLE_CREATE);
                offered = menu.FindItem(id) && menu.IsEnabled(id);
                return offered ? id : -1;
            });
            Click(*sheet.GetActivePage(), IDC_TRKSTYLE_OPTIONS);
            SetPopupTracker(previous);
            // The result of the wait is not checked here. The counter is read once more and
            // compared after the dialog closes, so a mismatch reports the text that was really
            // shown.
            uitest::SettleUntil(
                [&] { return Text(*sheet.GetActivePage(), IDC_TRKSTYLE_COUNTER) == last; });
            counter = Text(*sheet.GetActivePage(), IDC_TRKSTYLE_COUNTER);
            uitest::ComparePictureWithFixture(uitest::Shot(d), "sample_walk_road_styles");
            Click(d, IDOK);
        });
        EXPECT_TRUE(offered) << "\"V\" offers Create New Style";
        EXPECT_EQ(counter, last);
        EXPECT_EQ(styles.GetCount(), before + 1);
        EXPECT_EQ(UndoLabel(), "Undo Road Style Change");
        ASSERT_TRUE(Choose("Edit", nullptr, ID_EDIT_UNDO));
        EXPECT_EQ(styles.GetCount(), before);
    }

    // A track's Properties from the view's menu on a right click: "12" is asked
    // about, No applies nothing, Yes renames the track, Undo gives the label back.
    {
        Tool* previousTool = SetCurrentTool(FindTool(ToolKind::Edit));
        CPoint middle;
        // Fills middle with a layout point on the track and returns the track's number, with 0
        // meaning that none was found.
        const int number = FindClearTrack(*view, middle);
        ASSERT_NE(number, 0);
        // This pointer is read again after Apply and after Undo, so both must change the track in
        // place and not replace the object.
        Track* track = doc.GetLayout().GetTracks().FindTrack(number);
        ASSERT_TRUE(track);
        const CString label = track->GetTag();
        bool offered = false;
        const DropMenuChooser previousChooser = SetDropMenuChooser([&](wxWindow&, wxMenu& menu, const wxPoint&) {
            const int id = UiIdForCommand(kViewProperties);
            offered = menu.FindItem(id) && menu.IsEnabled(id);
            return offered ? id : 0;
        });
        wxUIActionSimulator sim;
        ASSERT_TRUE(uitest::WaitUntilPlaced(*view->GetCanvas()));
        // The point is in layout units: the mapping turns it into canvas pixels, and
        // ClientToScreen into the screen position the mouse needs.
        sim.MouseMove(view->GetCanvas()->ClientToScreen(view->GetMapping().ToDevice(middle)));
        uitest::Settle(100);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        TrackPropsExDlg* dialog = nullptr;
        // This window is modeless, so no scripted handler receives it. It is polled for in the
        // view's manager until it is on the screen.
        uitest::SettleUntil([&] {
            dialog = dynamic_cast<TrackPropsExDlg*>(
                view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX));
            return dialog && dialog->IsShownOnScreen();
        });
        // The chooser stays installed through the wait above, since the menu comes up only when
        // the right click is processed. It and the tool are put back before the dialog is
        // asserted, so a missing dialog leaves neither behind.
        SetDropMenuChooser(previousChooser);
        SetCurrentTool(previousTool);
        EXPECT_TRUE(offered) << "the right click offers Properties...";
        ASSERT_TRUE(dialog);
        dialog->Move(40, 40);
        uitest::Settle(200);
        uitest::ComparePictureWithFixture(uitest::Shot(*dialog), "sample_walk_track_props");

        auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(IDC_TRK_LABEL));
        ASSERT_TRUE(edit);
        Click(*dialog, IDC_TRK_LABEL);
        // The click gives the field the focus, and selecting everything makes the typed text
        // replace the old label instead of adding to it.
        edit->SelectAll();
        sim.Text("12");
        EXPECT_TRUE(uitest::SettleUntil([&] { return edit->GetValue() == "12"; }))
            << "typed: " << edit->GetValue();

        // The answer is set before the click, because the question comes up while Apply is being
        // handled.
        boxes.Answer(IDNO);
        Click(*dialog, IDC_TRK_APPLY);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Warning: track label is numeric: 12.  This may lead to errors.  Are you "
                                         "sure?\n\nClick YES to keep the numeric value, NO to go back and change it.");
        EXPECT_EQ(track->GetTag(), label) << "No applies nothing";
        boxes.Answer(IDYES);
        // The field still holds "12" after No, so Apply asks again without retyping. Shown keeps
        // the earlier box too, hence a count of 2.
        Click(*dialog, IDC_TRK_APPLY);
        EXPECT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(track->GetTag(), "12");
        EXPECT_EQ(UndoLabel(), "Undo Track Properties Change");
        ASSERT_TRUE(Choose("Edit", nullptr, ID_EDIT_UNDO));
        EXPECT_EQ(track->GetTag(), label);
        // The dialog stayed open through the undo, so its field has to follow the track back to
        // the old label.
        EXPECT_TRUE(uitest::SettleUntil([&] { return FromWx(edit->GetValue()) == label; }))
            << "the window shows the undone label, not " << edit->GetValue();
        view->GetModelessMgr()->CloseAll();
        doctest::Pump();
    }
}

// Track Properties and the turntable's window keep one place between them.
// Opened after the larger Track Properties was closed, the turntable's
// window takes that place but not its size: it opens fitting its own few
// controls, not mostly empty below its buttons.
TEST_F(SampleDialogsWalk, TheTurntableWindowFitsItsOwnControlsAfterTrackProperties)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_TRUE(view);
    view->Activate(true);
    Frame().Raise();
    uitest::Settle(200);
    Tool* previousTool = SetCurrentTool(FindTool(ToolKind::Edit));
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*view->GetCanvas()));
    // A right click at the layout point that chooses Properties... from the menu.
    bool offered = false;
    const auto rightClickProperties = [&](const CPoint& at) {
        // Cleared on each call, as the lambda serves both the track and the turntable and a true
        // from the first must not count for the second.
        offered = false;
        const DropMenuChooser previous = SetDropMenuChooser([&](wxWindow&, wxMenu& menu, const wxPoint&) {
            const int id = UiIdForCommand(kViewProperties);
            offered = menu.FindItem(id) && menu.IsEnabled(id);
            return offered ? id : 0;
        });
        sim.MouseMove(view->GetCanvas()->ClientToScreen(view->GetMapping().ToDevice(at)));
        uitest::Settle(100);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        uitest::Settle(300);
        SetDropMenuChooser(previous);
    };

    CPoint middle;
    ASSERT_NE(FindClearTrack(*view, middle), 0);
    rightClickProperties(middle);
    TrackPropsExDlg* track = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        track = dynamic_cast<TrackPropsExDlg*>(view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX));
        return track && track->IsShownOnScreen();
    }));
    EXPECT_TRUE(offered);
    track->Move(40, 40);
    uitest::Settle(200);
    // Taken while the window still exists. Its place at (40, 40) and its height are what the
    // turntable's window is measured against.
    const wxRect trackRect = track->GetScreenRect();
    Click(*track, IDOK);
    // The turntable's window must open after this one has really gone, so the test waits until the
    // manager no longer finds it.
    ASSERT_TRUE(uitest::SettleUntil([&] { return !view->GetModelessMgr()->FindDialog(IDD_TRACK_PROPS_EX); }));

    Turntable* table = nullptr;
    // Transfer tables are the same class and are passed over. With several turntables the last one
    // in the list is used.
    for (CObj* obj : view->GetLayout()->GetTracks().GetCtrList().Items())
        if (auto* t = dynamic_cast<Turntable*>(obj); t && !t->IsXfertable())
            table = t;
    ASSERT_TRUE(table) << "the sample has a turntable";
    CRect bounds;
    table->GetBounds(bounds);
    ScriptedDialogs dialogs;
    dialogs.SetTimeout(uitest::kWaitMs);
    bool ran = false;
    wxRect tableRect;
    int belowButtons = 0, buttonHeight = 0;
    std::vector<std::string> faults;
    // Unlike Track Properties this dialog is modal, so it is measured and cancelled from inside
    // the handler, and the results go to locals that are checked after it has closed.
    dialogs.Answer([&](wxDialog& d) {
        ran = true;
        ASSERT_TRUE(uitest::SettleUntil([&] { return d.IsShownOnScreen(); }));
        uitest::Settle(200);
        tableRect = d.GetScreenRect();
        uitest::SaveScreenshot(uitest::Shot(d), "sample_walk_turntable_after_track_props");
        if (wxWindow* ok = d.FindWindow(IDOK)) {
            // GetBottom is the button's last row, hence the extra 1: in a client area 300 high, a
            // button at 256 that is 24 high ends on row 279 and leaves 20 pixels below.
            belowButtons = d.GetClientSize().y - ok->GetRect().GetBottom() - 1;
            buttonHeight = ok->GetSize().y;
        }
        faults = uitest::ReadabilityFaults(d);
        Click(d, IDCANCEL);
    });
    rightClickProperties(bounds.CenterPoint());
    ASSERT_TRUE(uitest::SettleUntil([&] { return !dialogs.Shown().empty(); }));
    SetCurrentTool(previousTool);
    EXPECT_TRUE(offered) << "the turntable's menu offers Properties...";
    ASSERT_TRUE(ran);
    // Makes sure the click at the centre of the bounds reached the turntable and not some other
    // object with a dialog of its own.
    EXPECT_EQ(dialogs.Shown()[0].id, IDD_TURNTABLE_PROPS);
    EXPECT_FALSE(dialogs.Shown()[0].timedOut);
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    // At most one button's height may be empty at the bottom: under a 24 pixel button, 20 pixels
    // pass and 60 fail.
    EXPECT_LE(belowButtons, buttonHeight) << "the window is " << tableRect.height
                                          << " high, with " << belowButtons << " pixels under its buttons";
    EXPECT_LT(tableRect.height, trackRect.height);
    // The place is the one the two windows share.
    EXPECT_NEAR(tableRect.x, trackRect.x, 4);
    // Four pixels either way are allowed: for a track window at 40, anything from 36 to 44 passes.
    EXPECT_NEAR(tableRect.y, trackRect.y, 4);
}

} // namespace sampledialogswalktest
