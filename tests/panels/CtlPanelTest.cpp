// The control panels over the sample: where they open, the read-out's
// digits, the dial's angles, its end stop and its reverse half in yard mode.
#include <gtest/gtest.h>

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
#include "ui/ScreenGrab.h"

#include <wx/menu.h>

namespace ctlpaneltest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

class CtlPanelTest : public ControlBarTest {
protected:
    void SetUp() override
    {
        ControlBarTest::SetUp();
        if (HasFatalFailure())
            return;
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
    const wxPoint at = CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, 0, 0, false);
    EXPECT_EQ(at.x + 233 - 1, main.GetRight());
    EXPECT_EQ(at.y + 283 - 1, main.GetBottom() + 20);
    // A stored place outside the main window is not taken either.
    EXPECT_EQ(CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, -5000, 5, false), at);
    EXPECT_EQ(CtlPanel2Dlg::PlaceFor(wxRect(0, 0, 233, 283), main, main.x + 5, main.y + 5, false),
              wxPoint(main.x + 5, main.y + 5));
    EXPECT_EQ(panel->GetClientSize(), wxSize(233, 283));
}

TEST_F(CtlPanelTest, DigitsShowTheDisplaySpeed)
{
    using A = std::array<int, 3>;
    train->SetSpeed(MphToRRUPerSec(7));
    EXPECT_EQ(panel->GetDigits(), (A{0, 0, 7}));
    train->SetSpeed(MphToRRUPerSec(120));
    EXPECT_EQ(panel->GetDigits(), (A{1, 2, 0}));
    train->SetSpeed(0);
}

TEST_F(CtlPanelTest, TheDialFollowsTheSetSpeedAndStopsAtItsEnd)
{
    panel->SetDialSpeed(0);
    EXPECT_EQ(panel->GetDialAngle(), 100);
    panel->SetDialSpeed(GetMaxSpeedRRU());
    EXPECT_EQ(panel->GetDialAngle(), 20);
    panel->SetDialAngle(30);
    panel->BeginDialDrag();
    EXPECT_FALSE(panel->TurnDial(20)); // across the end stop
    EXPECT_TRUE(panel->TurnDial(10));
    EXPECT_EQ(panel->GetDialAngle(), 40);
    // Set speeds do not move a dragged knob.
    panel->SetDialSpeed(0);
    EXPECT_EQ(panel->GetDialAngle(), 40);
    panel->EndDialDrag();
    EXPECT_NEAR(train->GetDesiredSpeed(), PositionToSpeed(300, GetMaxSpeedRRU(), 280), 1e-6);
}

TEST_F(CtlPanelTest, YardModeTurnsIntoReverseOnceAndBlinks)
{
    ScopedSetting yardOn(SettingNo::AllowYardMode, "1");
    ASSERT_FALSE(train->IsReversed());
    panel->SetDialAngle(95);
    panel->BeginDialDrag();
    EXPECT_TRUE(panel->TurnDial(-10));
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
    if (const char* out = std::getenv("VM_WRITE_VIEW_PICTURES"))
        shot.SaveFile(wxString::FromUTF8(out) + "/control_panel.png", wxBITMAP_TYPE_PNG);
    train->SetSpeed(0);
}

TEST_F(CtlPanelTest, TheDialRunsNoTickInsideATick)
{
    const int before = GetTickCounter();
    SetTickRunning(true);
    GetCtlPanelServices().RunTick();
    SetTickRunning(false);
    EXPECT_EQ(GetTickCounter(), before);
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
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint&) {
        EXPECT_EQ(&owner, &panel);
        int chosen = wxID_NONE;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            shown += item->GetItemLabelText() + (item->IsCheckable() && item->IsChecked() ? "*" : "") + ";";
            if (item->GetItemLabelText() == text)
                chosen = item->GetId();
        }
        return chosen;
    });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(wxPoint(60, 240));
    panel.GetEventHandler()->ProcessEvent(right);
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
    EXPECT_TRUE(panel->MakePopupMenu()->FindItem(UiIdForCommand(ID_LOCK_PANEL))->IsChecked());
    RightClickAndPick(*panel, "Lock in position");
    EXPECT_TRUE(panel->IsMovable());

    RightClickAndPick(*panel, "Enable yard mode");
    EXPECT_EQ(GetSettings()[SettingNo::AllowYardMode].value, "1");
    EXPECT_TRUE(panel->MakePopupMenu()->FindItem(UiIdForCommand(ID_YARD_MODE))->IsChecked());
    RightClickAndPick(*panel, "Enable yard mode");
    EXPECT_EQ(GetSettings()[SettingNo::AllowYardMode].value, "0");

    HelpRecorder help;
    RightClickAndPick(*panel, "Control Panel help");
    EXPECT_EQ(help.topics, std::vector<int>{30});
    // Dismissed, the menu does nothing.
    RightClickAndPick(*panel, "");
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
    GetCtlPanelMgr().Refresh();
    ASSERT_GT(panel->GetDialSpeed(), 0.0);
    const wxImage running = uitest::Shot(*panel);

    wxCommandEvent stopAll(wxEVT_MENU, UiIdForCommand(ID_STOP_ALL));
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
