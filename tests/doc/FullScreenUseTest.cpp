// Full Screen as a user goes in and out of it, with the real keys and mouse:
// in through the View menu, out through the floating "Close Full Screen"
// button or with Escape. The Control Bar comes back as it was: the same
// buttons, the same splitter, the same picture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include "app/MainFrame.h"
#include "doc/FrameTestSupport.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "panels/BarButtons.h"
#include "panels/PanelBar.h"
#include "ui/ReadableCheck.h"
#include "ui/ScreenGrab.h"

namespace doctest {

namespace {

class FullScreenUse : public ViewTest {
protected:
    void TearDown() override
    {
        if (Frame().IsFullScreen())
            Frame().OnFullScreen();
        Pump();
        ViewTest::TearDown();
    }
    // View > Full Screen from the keyboard, with the layout window focused.
    static bool EnterFromTheMenu(CKZMView& view)
    {
        view.GetCanvas()->SetFocus();
        uitest::SettleUntil([&] { return wxWindow::FindFocus() == view.GetCanvas(); });
        PressKeys({XK_Alt_L, XK_v});
        uitest::Settle(200);
        PressKeys({XK_u});
        return uitest::SettleUntil([] { return Frame().IsFullScreen(); });
    }
    // The slider's stop lamp, minus key, track and plus key need its wide form.
    static int SliderWidth(CPanelBar& bar)
    {
        CTBButton* slider = bar.GetStrip()->FindButtonNamed("Slider");
        return slider && slider->IsShown() ? slider->GetPlacedRect().width : 0;
    }
};

} // namespace

TEST_F(FullScreenUse, LeavesTheControlBarAsItFoundItAndEscapeLeavesIt)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    // Shown whole, then out of Fit to Window mode, as after the user's own zoom.
    view->FitToWindow();
    CMainFrame& frame = Frame();
    frame.Raise();
    CPanelBar* bar = GetPanelBarWindow();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(uitest::WaitUntilPlaced(*bar->GetStrip()));
    const Settings& s = GetSettings();
    const CString opts = s[SettingNo::ControlBarOpts].value;
    const CString width = s[SettingNo::ControlBarWidth].value;
    const int sliderWidth = SliderWidth(*bar);
    ASSERT_GT(sliderWidth, 100) << "the slider starts in its wide form";
    const wxImage before = uitest::Shot(*bar->GetStrip());
    uitest::SaveScreenshot(before, "fullscreen-bar-before");

    struct Way {
        const char* name;
        bool escape;
    };
    for (const Way way : {Way{"the Close Full Screen button", false}, Way{"Escape", true}}) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(EnterFromTheMenu(*view));
        ASSERT_TRUE(uitest::WaitUntilPlaced(*bar->GetStrip()));
        if (wxWindow* floating = frame.GetAuiManager().GetPane(frame.GetControlBar()).frame) {
            EXPECT_THAT(uitest::ReadabilityFaults(*floating), ::testing::IsEmpty())
                << uitest::JoinFaults(uitest::ReadabilityFaults(*floating));
        }
        if (way.escape) {
            view->GetCanvas()->SetFocus();
            PressKeys({XK_Escape});
        } else {
            wxAuiToolBar* box = frame.GetFullScreenBar();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(uitest::WaitUntilPlaced(*box));
            const wxRect tool = box->GetToolRect(UiIdForCommand(ID_FULL_SCREEN));
            ASSERT_FALSE(tool.IsEmpty());
            ASSERT_TRUE(ClickAt(*box, tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2)));
        }
        ASSERT_TRUE(uitest::SettleUntil([&] { return !frame.IsFullScreen(); }));
        ASSERT_TRUE(uitest::WaitUntilPlaced(*bar->GetStrip()));

        EXPECT_EQ(s[SettingNo::ControlBarOpts].value, opts);
        EXPECT_EQ(s[SettingNo::ControlBarWidth].value, width);
        EXPECT_EQ(SliderWidth(*bar), sliderWidth);
        const wxImage after = uitest::Shot(*bar->GetStrip());
        uitest::SaveScreenshot(after, way.escape ? "fullscreen-bar-after-escape" : "fullscreen-bar-after-button");
        EXPECT_LT(uitest::DifferentPixelShare(before, after, 48, 0), 0.01);
    }
}

} // namespace doctest
