// The Control Bar as a user drives it over the sample, and its picture:
// stop, go at 5 mph, two steps up to 15, a typed 30, the horn held, the
// selected car loaded from the load menu; then the bar is compared with
// the committed picture (the train stopped, so the read-out is steady).
#include <gtest/gtest.h>

#include "app/SoundMgr.h"
#include "kit/CommandIds.h"
#include "kit/PopupTracking.h"
#include "panels/ControlBarFixture.h"
#include "panels/TrainBarCtrl.h"
#include "trains/Car.h"
#include "ui/PictureCompare.h"
#include "ui/ScreenGrab.h"

namespace controlbarscreentest {

using namespace doctest;
using controlbarfixture::ControlBarTest;

TEST_F(ControlBarTest, DrivingTheLocalFreightFromTheBar)
{
    const auto [slider, mph, horn, load] = FindDrivingButtons();
    ASSERT_NE(slider, nullptr);
    const wxRect control = slider->GetControlRect();
    slider->PressAt(wxPoint(control.x + 22, control.y + 20)); // red
    slider->Release();
    EXPECT_EQ(train->GetDesiredSpeed(), 0);
    slider->PressAt(wxPoint(control.GetRight() - 22, control.y + 20)); // green
    slider->Release();
    EXPECT_NEAR(Mph(), 5, 1e-6);
    for (int i = 0; i < 2; ++i) {
        slider->PressAt(wxPoint(control.GetRight() - 55, control.y + 20));
        slider->Release();
    }
    EXPECT_NEAR(Mph(), 15, 1e-6);
    ASSERT_TRUE(mph->BeginSpeedEdit());
    TypeSpeed(*mph, "30");
    EXPECT_NEAR(Mph(), 30, 1e-6);

    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    horn->GetEventHandler()->ProcessEvent(down);
    EXPECT_GE(theSoundMgr.GetSlot(ChannelEffects), 0);
    horn->GetEventHandler()->ProcessEvent(up);

    train->SetSelectedCar(1, true);
    Car* car = train->GetSelectedCar();
    ASSERT_TRUE(car && car->IsLoadable());
    car->SetLoad(false, CString());
    const PopupTracker previous =
        SetPopupTracker([](wxMenu&, wxWindow&, const wxPoint&) { return UiIdForCommand(33222); });
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    load->GetEventHandler()->ProcessEvent(right);
    SetPopupTracker(previous);
    Pump();
    EXPECT_TRUE(car->IsLoaded());

    // Stopped at once, so that the picture does not depend on the clock.
    train->Stop(true);
    train->SetSpeed(0);
    train->SetSelectedCar(-1, false);
    train->DeselectAllCars();
    GetCtlPanelMgr().SetCurrentTrain(train);
    bar->LayoutBar();
    // Where the strip shows a train handed to it: earlier tests scroll it.
    bar->GetTrainStrip()->ScrollToTrainEnd();
    bar->Refresh(0);
    bar->GetTrainStrip()->Refresh(false);
    uitest::Settle(300);
    uitest::ComparePictureWithFixture(uitest::Shot(*bar), "control_bar_driven");
}

} // namespace controlbarscreentest
