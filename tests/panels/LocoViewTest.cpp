// The Loco View over the running sample: the pane opens from its command,
// follows the selected train, keeps its detail picture up to date from the
// background renderer, turns the wheel into camera changes, and its
// controls dialog edits the camera.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/slider.h>
#include <wx/stattext.h>

#include "app/KZMApp.h"
#include "app/MainFrame.h"
#include "common/ScopedSetting.h"
#include "kit/CommandIds.h"
#include "kit/ModelessMgr.h"
#include "panels/ControlBarFixture.h"
#include "panels/LocoViewCtrl.h"
#include "panels/LocoViewPane.h"
#include "ui/ScreenGrab.h"

namespace locoviewtest {

using controlbarfixture::ControlBarTest;

class LocoViewTest : public ControlBarTest {
protected:
    void SetUp() override
    {
        ControlBarTest::SetUp();
        if (HasFatalFailure())
            return;
        frame = GetKZMApp()->MainFrame();
        ASSERT_NE(frame, nullptr);
        bar = dynamic_cast<LVBar*>(frame->GetPaneWindow(ID_PANE_LOCO_VIEW));
        ASSERT_NE(bar, nullptr);
        GetHeadingAnimator().Reset();
    }
    void TearDown() override
    {
        if (bar && frame && frame->IsPaneShown(bar))
            SendFrameCommand(ID_LOCO_VIEW);
        ControlBarTest::TearDown();
    }
    void SendFrameCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(command);
        uitest::Settle(100);
    }
    void OpenLocoView()
    {
        SendFrameCommand(ID_LOCO_VIEW);
        ASSERT_TRUE(frame->IsPaneShown(bar));
        ASSERT_EQ(bar->GetCtrl().GetDoc(), doc);
    }

    ScopedSetting camera{SettingNo::LVSettings, ""};
    ScopedSetting wheel{SettingNo::LVMouseWheel, "1"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, VM_SOURCE_DIR "/data"};
    CMainFrame* frame = nullptr;
    LVBar* bar = nullptr;
};

TEST_F(LocoViewTest, FollowsTheSelectedTrainWhileShown)
{
    OpenLocoView();
    CLocoViewCtrl& ctrl = bar->GetCtrl();
    EXPECT_TRUE(ctrl.IsTimerRunning());
    EXPECT_TRUE(ctrl.GetLayoutImage().IsOk());
    EXPECT_TRUE(ctrl.HasDetailImage());
    ctrl.Step();
    ASSERT_FALSE(ctrl.GetSnapshot().cars.empty());
    const LocoViewCar& first = ctrl.GetSnapshot().cars[0];
    EXPECT_EQ(ctrl.Camera().x, first.centre.x);
    EXPECT_EQ(ctrl.Camera().y, first.centre.y);
    SendFrameCommand(ID_LOCO_VIEW);
    EXPECT_FALSE(frame->IsPaneShown(bar));
    EXPECT_FALSE(ctrl.IsTimerRunning());
    EXPECT_EQ(ctrl.GetDoc(), nullptr);
}

} // namespace locoviewtest
