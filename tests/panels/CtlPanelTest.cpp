// The control panels over the sample: where they open, the read-out's
// digits, the dial's angles, its end stop and its reverse half in yard mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "common/HelpPageRecorder.h"
#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "panels/ControlBarFixture.h"
#include "panels/CtlPanelDlg.h"
#include "doc/Heartbeat.h"
#include "kit/CommandIds.h"
#include "kit/NumberUtils.h"
#include "kit/PopupTracking.h"
#include "panels/PanelMath.h"
#include "track/TrackFixtures.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

#include <wx/menu.h>

namespace ctlpaneltest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

// Adds an open panel showing the base fixture's train. The panel is made directly through the
// window services, so a test here works on its own panel and not on one opened by ShowCtlPanel.
class CtlPanelTest : public ControlBarTest {
protected:
    void SetUp() override
    {
        ControlBarTest::SetUp();
        // A failed assertion in the base SetUp only leaves that function. Without this check the
        // code below would run on a half-built fixture; returning leaves panel null, which
        // TearDown allows for.
        if (HasFatalFailure())
            return;
        // Both settings last until SetUp returns, so they cover the making and the first showing
        // of the panel.
        ScopedSetting x(SettingNo::CtlPanelX, "0");
        ScopedSetting y(SettingNo::CtlPanelY, "0");
        panel = dynamic_cast<CtlPanel2Dlg*>(
            GetAppWindowServices().NewCtlPanel(false, GetKZMApp()->MainFrame()));
        ASSERT_NE(panel, nullptr);
        panel->Show();
        panel->SetTrain(train);
        uitest::Settle(100);
    }
    void TearDown() override
    {
        // wxWidgets deletes a destroyed top-level window later, from the event loop. The Pump
        // below gives it that chance before the base fixture takes down what the panel uses.
        if (panel)
            panel->Destroy();
        Pump();
        ControlBarTest::TearDown();
    }
    CtlPanel2Dlg* panel = nullptr;
};

TEST_F(CtlPanelTest, OpensBelowTheMainWindowsRightCorner)
{
    const wxRect main = GetKZMApp()->MainFrame()->GetScreenRect();
    // A stored place of 0, 0 leads to the default corner. A wxRect's right edge is x + width - 1,
    // so the panel's last column is x + 232 and lines up with the main window's, while its bottom
    // edge hangs 20 pixels lower.
    const wxPoint at = CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, 0, 0, false);
    EXPECT_EQ(at.x + 233 - 1, main.GetRight());
    EXPECT_EQ(at.y + 283 - 1, main.GetBottom() + 20);
    // A stored place outside the main window is not taken either.
    EXPECT_EQ(CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, -5000, 5, false), at);
    // Five pixels inside the main window is a usable place, so it comes back unchanged.
    EXPECT_EQ(CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, main.x + 5, main.y + 5, false),
              wxPoint(main.x + 5, main.y + 5));
    EXPECT_EQ(panel->GetClientSize(), wxSize(233, 283));
}

TEST_F(CtlPanelTest, DigitsShowTheDisplaySpeed)
{
    using A = std::array<int, 3>;
    train->SetSpeed(MphToRRUPerSec(7));
    // There are always three digits, filled with leading zeros: 7 becomes 0, 0, 7 and 120 becomes
    // 1, 2, 0.
    EXPECT_EQ(panel->GetDigits(), (A{0, 0, 7}));
    train->SetSpeed(MphToRRUPerSec(120));
    EXPECT_EQ(panel->GetDigits(), (A{1, 2, 0}));
    train->SetSpeed(0);
}

TEST_F(CtlPanelTest, TheDialFollowsTheSetSpeedAndStopsAtItsEnd)
{
    panel->SetDialSpeed(0);
    // Rest is at 100 degrees and full speed at 20. The dial runs upwards through 360, so its
    // length is 20 + 360 - 100 = 280 degrees.
    EXPECT_EQ(panel->GetDialAngle(), 100);
    panel->SetDialSpeed(GetMaxSpeedRRU());
    EXPECT_EQ(panel->GetDialAngle(), 20);
    panel->SetDialAngle(30);
    panel->BeginDialDrag();
    // From 30 this would reach 50. A refused turn leaves the knob where it was, which is why the
    // next turn of 10 ends at 40.
    EXPECT_FALSE(panel->TurnDial(20)); // across the end stop
    EXPECT_TRUE(panel->TurnDial(10));
    EXPECT_EQ(panel->GetDialAngle(), 40);
    // Set speeds do not move a dragged knob.
    panel->SetDialSpeed(0);
    EXPECT_EQ(panel->GetDialAngle(), 40);
    panel->EndDialDrag();
    // The angle 40 lies 40 + 360 - 100 = 300 degrees past rest, on a dial 280 long; these are the
    // two numbers passed in. The train's desired speed has to match once the drag is over.
    EXPECT_NEAR(train->GetDesiredSpeed(), PositionToSpeed(300, GetMaxSpeedRRU(), 280), 1e-6);
}

TEST_F(CtlPanelTest, YardModeTurnsIntoReverseOnceAndBlinks)
{
    ScopedSetting yardOn(SettingNo::AllowYardMode, "1");
    ASSERT_FALSE(train->IsReversed());
    // Five degrees short of rest at 100, so the turn of -10 goes to 85, into the half that yard
    // mode uses for reverse.
    panel->SetDialAngle(95);
    panel->BeginDialDrag();
    EXPECT_TRUE(panel->TurnDial(-10));
    // Queued events are handled first, so the checks see the train after any reversal that was
    // still waiting.
    Pump();
    EXPECT_TRUE(train->IsReversed());
    EXPECT_TRUE(panel->IsReverseHalf());
    EXPECT_TRUE(panel->IsBlinking());
    // Further turns in the reverse half reverse nothing.
    EXPECT_TRUE(panel->TurnDial(-10));
    Pump();
    EXPECT_TRUE(train->IsReversed());
    panel->EndDialDrag();
    FrameCommand(32774);
}

TEST_F(CtlPanelTest, LooksLikeAControlPanel)
{
    train->SetSpeed(MphToRRUPerSec(42));
    panel->Refresh();
    uitest::Settle(200);
    const wxImage shot = uitest::Shot(*panel);
    ASSERT_TRUE(shot.IsOk());
    // The picture is written only when the variable names a folder. The test itself asks no more
    // than that the panel can be captured.
    if (const char* out = std::getenv("VM_WRITE_VIEW_PICTURES"))
        shot.SaveFile(wxString::FromUTF8(out) + "/control_panel.png", wxBITMAP_TYPE_PNG);
    train->SetSpeed(0);
}

TEST_F(CtlPanelTest, TheDialRunsNoTickInsideATick)
{
    const int before = GetTickCounter();
    // Stands for a dial moved while a tick is being worked on. RunTick must then return without
    // counting, since a tick started inside another would advance the trains twice.
    SetTickRunning(true);
    GetCtlPanelServices().RunTick();
    SetTickRunning(false);
    EXPECT_EQ(GetTickCounter(), before);
    // The same call with the flag cleared raises the counter by exactly one, so the earlier
    // standstill was due to the flag.
    GetCtlPanelServices().RunTick();
    EXPECT_EQ(GetTickCounter(), before + 1);
}

} // namespace ctlpaneltest

namespace ctlpaneltest {

using HelpRecorder = HelpPageRecorder;

// The menu the user's right click shows on the panel in use, answered with
// the item of that text; the answer's command has been handled on return.
void RightClickAndPick(CtlPanel2Dlg& panel, const wxString& text)
{
    wxString shown;
    // The tracker takes the place of the real popup, which would wait for the user. It gets the
    // finished menu and returns the chosen id, so the whole right click runs through in one call.
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint&) {
        EXPECT_EQ(&owner, &panel);
        // Stays wxID_NONE when no label matches, the same answer as for a menu closed without a
        // choice.
        int chosen = wxID_NONE;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            // Gathers the labels in menu order, each ended by a semicolon and a ticked one marked
            // with a star, as in "Lock in position*;". The checks below therefore compare starts
            // and ends, not the whole string.
            shown += item->GetItemLabelText() + (item->IsCheckable() && item->IsChecked() ? "*" : "") + ";";
            if (item->GetItemLabelText() == text)
                chosen = item->GetId();
        }
        return chosen;
    });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(60, 240));
    panel.GetEventHandler()->ProcessEvent(right);
    // The tracker holds references to this function's locals, so it must not stay installed after
    // the return.
    SetPopupTracker(previous);
    Pump();
    EXPECT_TRUE(shown.StartsWith("Lock in position")) << shown;
    EXPECT_TRUE(shown.Contains("Enable yard mode")) << shown;
    EXPECT_TRUE(shown.EndsWith("Control Panel help;")) << shown;
}

TEST_F(ControlBarTest, ThePanelsRightClickMenuLocksSwitchesYardModeAndShowsHelp)
{
    GetKZMApp()->ShowCtlPanel();
    auto* panel = dynamic_cast<CtlPanel2Dlg*>(GetKZMApp()->GetCtlPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsMovable());
    const std::unique_ptr<wxMenu> menu = panel->MakePopupMenu();
    EXPECT_FALSE(menu->FindItem(UiIdForCommand(ID_LOCK_PANEL))->IsChecked());
    EXPECT_FALSE(menu->FindItem(UiIdForCommand(ID_YARD_MODE))->IsChecked());

    RightClickAndPick(*panel, "Lock in position");
    EXPECT_FALSE(panel->IsMovable());
    // A new menu is built for each look, as the one made at the start keeps the ticks it was made
    // with. The temporary menu lives until the end of the statement, long enough to read the item.
    EXPECT_TRUE(panel->MakePopupMenu()->FindItem(UiIdForCommand(ID_LOCK_PANEL))->IsChecked());
    RightClickAndPick(*panel, "Lock in position");
    EXPECT_TRUE(panel->IsMovable());

    RightClickAndPick(*panel, "Enable yard mode");
    EXPECT_EQ(GetSettings()[SettingNo::AllowYardMode].value, "1");
    EXPECT_TRUE(panel->MakePopupMenu()->FindItem(UiIdForCommand(ID_YARD_MODE))->IsChecked());
    // The second pick switches the mode off again, which also shows that the command toggles and
    // does not only switch on.
    RightClickAndPick(*panel, "Enable yard mode");
    EXPECT_EQ(GetSettings()[SettingNo::AllowYardMode].value, "0");

    HelpRecorder help;
    RightClickAndPick(*panel, "Control Panel help");
    EXPECT_EQ(help.topics, std::vector<int>{30});
    // Dismissed, the menu does nothing.
    RightClickAndPick(*panel, "");
    // Still the one topic from the pick before, so nothing further was opened.
    EXPECT_EQ(help.topics.size(), 1u);
    EXPECT_TRUE(panel->IsMovable());
}

// Stop All stops every train at once: the panel's dial shows it at once
// too, without waiting for anything else to redraw the panel.
TEST_F(ControlBarTest, StopAllBringsThePanelsDialToRestAtOnce)
{
    SettingGuard accel{SettingNo::AccelFactor};
    ScopedHandTick handTick;
    GetKZMApp()->ShowCtlPanel();
    auto* panel = dynamic_cast<CtlPanel2Dlg*>(GetKZMApp()->GetCtlPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return panel->IsShownOnScreen(); }));
    GetCtlPanelMgr().SetCurrentTrain(train);
    ASSERT_TRUE(doc->SetSelectedTrainSpeed(MphToRRUPerSec(30), true));
    // Brings the new speed to the panel. The assertion below makes sure that the dial has left
    // rest, or finding it at 0 later would prove nothing.
    GetCtlPanelMgr().Refresh();
    ASSERT_GT(panel->GetDialSpeed(), 0.0);
    const wxImage running = uitest::Shot(*panel);

    wxCommandEvent stopAll(wxEVT_MENU, UiIdForCommand(ID_STOP_ALL));
    // The handler runs inside this call. No Pump or Refresh may be added before the dial is read,
    // or the test would pass even if the panel waited for a later update.
    GetKZMApp()->MainFrame()->ProcessWindowEvent(stopAll);
    EXPECT_EQ(train->GetDesiredSpeed(), 0.0);
    EXPECT_EQ(panel->GetDialSpeed(), 0.0);
    const wxImage stopped = uitest::Shot(*panel);
    uitest::SaveScreenshot(stopped, "ctl_panel_stop_all");
    // The dial's needle moved back on the screen as well.
    EXPECT_GT(uitest::DifferentPixelShare(running, stopped), 0.0);
    panel->Hide();
}

} // namespace ctlpaneltest

namespace ctlpaneltest {

// A left click of the user at a point of the panel.
void ClickPanelAt(wxWindow& panel, const wxPoint& at)
{
    // Press and release both go to the panel itself, not to the key's window, so the point is in
    // panel coordinates, the same ones KeyRect returns.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(&panel);
        panel.GetEventHandler()->ProcessEvent(e);
    }
    Pump();
}

// Pixels of more than one colour inside the key's face: a symbol or glyph.
bool KeyShowsSomething(const wxImage& shot, const wxRect& key)
{
    // Four pixels come off each side so that the key's border does not count as a second colour.
    // An empty rectangle has no pixels to visit, so a key that was not found counts as blank.
    const wxRect face = wxRect(key).Deflate(4);
    std::set<unsigned long> colours;
    for (int y = face.y; y <= face.GetBottom(); ++y)
        for (int x = face.x; x <= face.GetRight(); ++x)
            colours.insert((unsigned long)shot.GetRed(x, y) << 16 | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y));
    return colours.size() > 1;
}

// The key's place within the panel, or an empty rectangle when the panel has no child with that
// id.
wxRect KeyRect(wxWindow& panel, int id)
{
    wxWindow* key = panel.FindWindow(id);
    return key ? key->GetRect() : wxRect();
}

// Every key of the panel shows what it is, and the switch and close keys
// the help names do what it says.
TEST_F(ControlBarTest, ThePanelsKeysAreDrawnAndSwitchAndCloseWork)
{
    GetKZMApp()->ShowCtlPanel();
    // Kept for the whole test, because GetCtlPanel returns the panel in use and answers with the
    // minimal one after the switch.
    wxWindow* full = GetKZMApp()->GetCtlPanel();
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return full->IsShownOnScreen(); }));
    uitest::Settle(100);
    const wxImage shot = uitest::Shot(*full);
    ASSERT_TRUE(shot.IsOk());
    uitest::SaveScreenshot(shot, "ctl_panel_keys");
    for (int id : {1129, 1128, 1132, 1061})
        EXPECT_TRUE(KeyShowsSomething(shot, KeyRect(*full, id))) << "key " << id << " is blank";
    EXPECT_THAT(uitest::ReadabilityFaults(*full), testing::IsEmpty());

    // Nine pixels in from the key's top left corner, so that the click lands on the key and not on
    // its edge.
    ClickPanelAt(*full, KeyRect(*full, 1132).GetPosition() + wxPoint(9, 9));
    wxWindow* minimal = GetKZMApp()->GetMinCtlPanel();
    ASSERT_NE(minimal, nullptr);
    ASSERT_TRUE(uitest::SettleUntil([&] { return minimal->IsShownOnScreen(); }));
    EXPECT_FALSE(full->IsShown());
    EXPECT_EQ(GetKZMApp()->GetCtlPanel(), minimal);
    uitest::Settle(100);
    const wxImage small = uitest::Shot(*minimal);
    uitest::SaveScreenshot(small, "ctl_panel_minimal_keys");
    for (int id : {1132, 1061})
        EXPECT_TRUE(KeyShowsSomething(small, KeyRect(*minimal, id))) << "minimal key " << id << " is blank";

    ClickPanelAt(*minimal, KeyRect(*minimal, 1061).GetPosition() + wxPoint(9, 9));
    // Closing hides the minimal panel without falling back to the full one, so both are hidden.
    EXPECT_FALSE(minimal->IsShown());
    EXPECT_FALSE(full->IsShown());
    // View > Control Panel brings the full panel back.
    FrameCommand(ID_CONTROL_PANEL);
    EXPECT_TRUE(uitest::SettleUntil([&] { return full->IsShownOnScreen(); }));
    EXPECT_FALSE(minimal->IsShown());
    full->Hide();
}

// The lit reverse key stays the key: lit within its own plate, its name kept.
TEST_F(CtlPanelTest, TheLitReverseKeyKeepsItsPlaceAndItsName)
{
    // Taken before the click, as the reference for every pixel compared below.
    const wxImage unlit = uitest::Shot(*panel);
    ClickPanelAt(*panel, KeyRect(*panel, 1130).GetPosition() + wxPoint(20, 15));
    ASSERT_TRUE(panel->IsReverseLampOn());
    panel->Refresh();
    uitest::Settle(100);
    const wxImage lit = uitest::Shot(*panel);
    // The loops read both pictures at the same coordinates, bounded by the size of the lit one, so
    // both must be valid before any pixel is read.
    ASSERT_TRUE(unlit.IsOk() && lit.IsOk());
    uitest::SaveScreenshot(lit, "ctl_panel_reverse_lit");
    // One pixel of margin lets the key's own edge change as well; any changed pixel beyond it
    // counts as outside.
    const wxRect key = KeyRect(*panel, 1130).Inflate(1);
    int changed = 0, outside = 0;
    for (int y = 0; y < lit.GetHeight(); ++y)
        for (int x = 0; x < lit.GetWidth(); ++x) {
            // The read-out and the pointer may change with the train.
            if (y >= 170 && x >= 100)
                continue;
            if (lit.GetRed(x, y) == unlit.GetRed(x, y) && lit.GetGreen(x, y) == unlit.GetGreen(x, y) &&
                lit.GetBlue(x, y) == unlit.GetBlue(x, y))
                continue;
            ++changed;
            if (!key.Contains(x, y))
                ++outside;
        }
    // The lower limit keeps the next check honest: with no change at all, none would be outside
    // the key either.
    EXPECT_GT(changed, 200);
    EXPECT_EQ(outside, 0);
    // The name: dark ink on the lit face.
    const wxRect face = KeyRect(*panel, 1130).Deflate(8);
    // Counts pixels whose red and green are both below 120. Blue is left out, so a face bright in
    // red or green is not taken for ink.
    int ink = 0;
    for (int y = face.y; y <= face.GetBottom(); ++y)
        for (int x = face.x; x <= face.GetRight(); ++x)
            if (lit.GetRed(x, y) < 120 && lit.GetGreen(x, y) < 120)
                ++ink;
    EXPECT_GT(ink, 15);
    ClickPanelAt(*panel, KeyRect(*panel, 1130).GetPosition() + wxPoint(20, 15));
    Pump();
}

// View > Control Panel is ticked exactly while the panel in use is shown.
TEST_F(ControlBarTest, TheViewMenuTicksTheControlPanel)
{
    wxMenuBar* bar = GetKZMApp()->MainFrame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenuItem* item = bar->FindItem(UiIdForCommand(ID_CONTROL_PANEL));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsCheckable());
    // wxWidgets sets menu ticks through update events, normally when idle or when a menu opens.
    // Asking for them here keeps IsChecked from returning an outdated tick.
    auto ticked = [&] {
        GetKZMApp()->MainFrame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        item->GetMenu()->UpdateUI();
        return item->IsChecked();
    };
    FrameCommand(ID_CONTROL_PANEL);
    wxWindow* panel = GetKZMApp()->GetCtlPanel();
    ASSERT_NE(panel, nullptr);
    // The command toggles, so the first one may have hidden a panel that was already open. A
    // second one then gives the same start in both cases: the panel shown.
    if (!panel->IsShown())
        FrameCommand(ID_CONTROL_PANEL);
    ASSERT_TRUE(uitest::SettleUntil([&] { return panel->IsShownOnScreen(); }));
    EXPECT_TRUE(ticked());
    FrameCommand(ID_CONTROL_PANEL);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(ticked());
}

} // namespace ctlpaneltest
