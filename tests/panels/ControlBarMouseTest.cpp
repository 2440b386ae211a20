// The sample driven with the mouse and keyboard only, through the window
// system: the local freight picked in the layout, stopped and started on the
// bar's slider, stepped up twice, a typed 30 in the read-out, the horn held,
// the selected car loaded from the load menu, and the panel's dial turned.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/uiaction.h>

#include "app/AppWindowServices.h"
#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "app/SoundMgr.h"
#include "kit/CommandIds.h"
#include "kit/NumberUtils.h"
#include "kit/PopupTracking.h"
#include "panels/ControlBarFixture.h"
#include "panels/CtlPanelDlg.h"
#include "panels/PanelMath.h"
#include "trains/Car.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"

namespace controlbarmousetest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

class ControlBarMouseTest : public ControlBarTest {
protected:
    // Moves the pointer there and waits past the double-click time, so that
    // two clicks at different places are never taken for one double click.
    void MoveTo(const wxPoint& screen, int settle = 150)
    {
        sim.MouseMove(screen);
        uitest::Settle(settle);
    }
    void ClickAt(wxWindow& target, const wxPoint& client)
    {
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        MoveTo(target.ClientToScreen(client), 600);
        sim.MouseClick();
        uitest::Settle(150);
    }
    bool ClickOnEngine()
    {
        view->autoFollow = false;
        view->SetZoom(0.5f);
        const CPoint at = train->GetCar(0)->GetCarOutline().centre;
        view->CenterOnLogicalPoint(at);
        uitest::Settle(100);
        ZoomCanvas* canvas = view->GetCanvas();
        ClickAt(*canvas, view->GetMapping().ToDevice(at));
        const bool picked = uitest::SettleUntil([&] { return doc->GetSelectedTrain() == train; });
        view->autoFollow = true;
        return picked;
    }
    wxUIActionSimulator sim;
};

// Held down, the horn looks pressed on the screen, plainly enough to be
// seen at a glance, and let go it looks as before.
TEST_F(ControlBarMouseTest, TheHornLooksPressedWhileHeld)
{
    uitest::SettleUntil([&] { return GetCtlPanelMgr().GetSelectedTrain() == train; });
    ASSERT_EQ(GetCtlPanelMgr().GetSelectedTrain(), train);
    CTBHornButton* horn = Button<CTBHornButton>("Horn");
    ASSERT_NE(horn, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*horn));
    horn->Refresh();
    uitest::Settle(200);
    const wxImage released = uitest::Shot(*horn);
    MoveTo(horn->ClientToScreen(wxPoint(horn->GetClientSize().x / 2, horn->GetClientSize().y / 2)), 600);
    sim.MouseDown();
    ASSERT_TRUE(uitest::SettleUntil([] { return theSoundMgr.GetSlot(ChannelEffects) >= 0; }));
    uitest::Settle(200);
    const wxImage held = uitest::Shot(*horn);
    sim.MouseUp();
    uitest::SettleUntil([] { return wxWindow::GetCapture() == nullptr; });
    uitest::Settle(200);
    const wxImage after = uitest::Shot(*horn);
    uitest::SaveScreenshot(held, "control_bar_horn_held");

    EXPECT_GT(uitest::DifferentPixelShare(released, held), 0.25);
    EXPECT_LT(uitest::DifferentPixelShare(released, after), 0.01);
}

TEST_F(ControlBarMouseTest, DrivingTheLocalFreightWithTheMouse)
{
    // Another train first, so that the click is what picks the freight.
    Trains& trains = doc->GetLayout().GetTrains();
    for (int i = 0; i < trains.GetCount(); ++i)
        if (trains.GetTrainAt(i) != train) {
            doc->SelectTrain(i);
            break;
        }
    ASSERT_TRUE(ClickOnEngine());
    uitest::SettleUntil([&] { return GetCtlPanelMgr().GetSelectedTrain() == train; });
    ASSERT_EQ(GetCtlPanelMgr().GetSelectedTrain(), train);

    const auto [slider, mph, horn, load] = FindDrivingButtons();
    ASSERT_NE(slider, nullptr);
    const wxRect control = slider->GetControlRect();
    const auto onSlider = [&](int x) { return wxPoint(x, control.y + 20); };

    ClickAt(*slider, onSlider(control.x + 22)); // red
    EXPECT_TRUE(uitest::SettleUntil([&] { return train->GetDesiredSpeed() == 0; }));
    ClickAt(*slider, onSlider(control.GetRight() - 22)); // green
    EXPECT_TRUE(uitest::SettleUntil([&] { return std::fabs(Mph() - 5) < 1e-6; })) << Mph();
    for (int i = 0; i < 2; ++i) {
        const double before = Mph();
        ClickAt(*slider, onSlider(control.GetRight() - 55)); // plus
        uitest::SettleUntil([&] { return Mph() > before; });
    }
    EXPECT_NEAR(Mph(), 15, 1e-6);

    // A double click on the read-out opens its entry; "30" and Enter.
    ASSERT_TRUE(uitest::WaitUntilPlaced(*mph));
    MoveTo(mph->ClientToScreen(wxPoint(mph->GetClientSize().x / 2, mph->GetClientSize().y / 2)), 600);
    sim.MouseDblClick();
    ASSERT_TRUE(
        uitest::SettleUntil([&] { return mph->GetSpeedEdit() && mph->GetSpeedEdit()->IsShown(); }));
    wxWindow* edit = mph->GetSpeedEdit();
    edit->SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == edit; });
    if (auto* text = dynamic_cast<wxTextCtrl*>(edit))
        text->SelectAll();
    sim.Text("30");
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(uitest::SettleUntil([&] { return std::fabs(Mph() - 30) < 1e-6; })) << Mph();

    // The horn sounds while the button is held.
    ASSERT_TRUE(uitest::WaitUntilPlaced(*horn));
    MoveTo(horn->ClientToScreen(wxPoint(horn->GetClientSize().x / 2, horn->GetClientSize().y / 2)), 600);
    sim.MouseDown();
    EXPECT_TRUE(uitest::SettleUntil([] { return theSoundMgr.GetSlot(ChannelEffects) >= 0; }));
    sim.MouseUp();
    uitest::SettleUntil([] { return wxWindow::GetCapture() == nullptr; });
    uitest::Settle(150);

    // A right click on Load: the menu's "Loaded" is picked.
    train->SetSelectedCar(1, true);
    Car* car = train->GetSelectedCar();
    ASSERT_TRUE(car && car->IsLoadable());
    car->SetLoad(false, CString());
    wxString picked;
    const PopupTracker previous = SetPopupTracker([&](wxMenu& menu, wxWindow&, const wxPoint&) {
        for (const wxMenuItem* item : menu.GetMenuItems())
            if (item->GetItemLabelText() == "Loaded") {
                picked = item->GetItemLabelText();
                return item->GetId();
            }
        return int(wxID_NONE);
    });
    ASSERT_TRUE(uitest::WaitUntilPlaced(*load));
    MoveTo(load->ClientToScreen(wxPoint(load->GetClientSize().x / 2, load->GetClientSize().y / 2)), 600);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    uitest::SettleUntil([&] { return car->IsLoaded(); });
    SetPopupTracker(previous);
    EXPECT_EQ(picked, "Loaded");
    EXPECT_TRUE(car->IsLoaded());

    train->Stop(true);
    train->SetSpeed(0);
}

TEST_F(ControlBarMouseTest, TurningThePanelsDialWithTheMouse)
{
    ScopedSetting x(SettingNo::CtlPanelX, "0");
    ScopedSetting y(SettingNo::CtlPanelY, "0");
    auto* panel =
        dynamic_cast<CtlPanel2Dlg*>(GetAppWindowServices().NewCtlPanel(false, GetKZMApp()->MainFrame()));
    ASSERT_NE(panel, nullptr);
    // Fully on the screen, wherever the main window lies.
    panel->Move(200, 200);
    panel->Show();
    panel->SetTrain(train);
    FrameCommand(32773);
    panel->SetDialSpeed(0);
    uitest::Settle(300);
    ASSERT_EQ(panel->GetDialAngle(), 100);

    const wxWindow* dial = panel->FindWindow(1135);
    ASSERT_NE(dial, nullptr);
    const wxRect r = dial->GetRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    const double radius = std::min(r.width, r.height) * 0.4;
    const auto at = [&](int degrees) {
        const double a = degrees * M_PI / 180.0;
        return panel->ClientToScreen(wxPoint(centre.x + int(std::lround(radius * std::cos(a))),
                                             centre.y + int(std::lround(radius * std::sin(a)))));
    };
    // From the zero mark clockwise, over the top, to the right side.
    ASSERT_TRUE(uitest::WaitUntilPlaced(*panel));
    MoveTo(at(100));
    sim.MouseDown();
    uitest::Settle(100);
    for (int a = 110; a <= 350; a += 10)
        MoveTo(at(a), 40);
    sim.MouseUp();
    // The release is handled before the panel goes: it holds the mouse until then.
    EXPECT_TRUE(uitest::SettleUntil([] { return wxWindow::GetCapture() == nullptr; }));
    EXPECT_NEAR(panel->GetDialAngle(), 350, 6);
    const double expected = PositionToSpeed(DialAngleToPosition(panel->GetDialAngle(), false),
                                            GetMaxSpeedRRU(), 280);
    EXPECT_GT(train->GetDesiredSpeed(), 0);
    EXPECT_NEAR(train->GetDesiredSpeed(), expected, 1e-6);
    // The panel stayed where it was: the drag turned the dial, not the window.
    EXPECT_EQ(panel->GetPosition(), wxPoint(200, 200));

    FrameCommand(32773);
    panel->Destroy();
    Pump();
}

} // namespace controlbarmousetest
