// Windows met while writing the user's guide on the sample: the print
// preview and the help viewer opened from their menus.
#include <gtest/gtest.h>

#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/prntbase.h>

#include "app/HelpCommands.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ui/ReadableCheck.h"
#include "ui/UiTestSupport.h"

using namespace doctest;

namespace guidewindowstest {

namespace fs = std::filesystem;

// The one preview frame open, or null.
wxPreviewFrame* OpenPreviewFrame()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(top); frame && frame->IsShown())
            return frame;
    return nullptr;
}

class GuideWindowsTest : public ViewTest {
protected:
    // File > Print Preview over the sample: its page shows the layout, not
    // a blank sheet.
    static void PreviewThePage(const char* shotName)
    {
        FrameCommand(wxID_PREVIEW);
        wxPreviewFrame* frame = nullptr;
        ASSERT_TRUE(uitest::SettleUntil([&] { return (frame = OpenPreviewFrame()) != nullptr; }));
        wxPreviewCanvas* canvas = nullptr;
        for (wxWindow* child : frame->GetChildren())
            if (auto* c = dynamic_cast<wxPreviewCanvas*>(child))
                canvas = c;
        ASSERT_NE(canvas, nullptr);
        // The page as the canvas shows it: the layout's colours, where the
        // paper, the grey around it and its shadow have none.
        wxImage shot;
        auto coloured = [&] {
            shot = uitest::Snapshot(*canvas);
            int n = 0;
            for (int y = 0; shot.IsOk() && y < shot.GetHeight(); y += 2)
                for (int x = 0; x < shot.GetWidth(); x += 2) {
                    const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
                    if (std::abs(r - g) > 30 || std::abs(g - b) > 30)
                        ++n;
                }
            return n;
        };
        EXPECT_TRUE(uitest::SettleUntil([&] { return coloured() > 200; })) << coloured();
        uitest::SaveScreenshot(shot, shotName);
        const auto faults = uitest::ReadabilityFaults(*frame);
        EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
        frame->Close(true);
        ASSERT_TRUE(uitest::SettleUntil([] { return OpenPreviewFrame() == nullptr; }));
    }
};

// File > Print Preview and Help > Contents, one after the other as a user
// opens them: each window shows its page, and none of them makes GTK
// complain of a control given less room than it needs (a window opened
// after another one had been on the screen was first laid out at a size
// of a few pixels).
TEST_F(GuideWindowsTest, PrintPreviewAndHelpContentsOpenOneAfterTheOther)
{
    ScopedSetting install(SettingNo::InstallDirectory6,
                          (fs::path(VM_SOURCE_DIR) / "src/win/src/res").string().c_str());
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    PreviewThePage("guide_print_preview");

    FrameCommand(ID_HELP_CONTENTS);
    wxHtmlHelpController* viewer = nullptr;
    ASSERT_TRUE(uitest::SettleUntil([&] {
        viewer = GetHelpViewer();
        return viewer && viewer->GetFrame() && viewer->GetFrame()->IsShownOnScreen();
    }));
    uitest::Settle(300);
    EXPECT_EQ(viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle(), "Velmorantis Help");
    const auto faults = uitest::ReadabilityFaults(*viewer->GetFrame());
    EXPECT_TRUE(faults.empty()) << uitest::JoinFaults(faults);
    CloseHelpViewer();
    uitest::Settle(100);

    PreviewThePage("guide_print_preview_again");
}

} // namespace guidewindowstest
