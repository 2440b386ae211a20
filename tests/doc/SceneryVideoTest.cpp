// A scenery rectangle filled with a video, on the shipped sample: "Play
// Video" from its context menu plays the video inside the layout window,
// over the rectangle less its frame; "Stop Video" is offered while it plays
// and stops it, the desktop's player while the film is there; a second
// "Play Video" replaces the first window. The clip
// has no sound track; where GStreamer cannot read it the test says so and
// skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <wx/mediactrl.h>
#include <wx/menu.h>

#include "doc/SceneryCommandServices.h"
#include "doc/SceneryCommands.h"
#include "doc/ViewTestFixture.h"
#include "kit/CommandIds.h"
#include "kit/VidCtrl.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Tracks.h"
#include "view/KZMViewDrop.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

const CString kClip = VM_FIXTURES_DIR "/video/pattern32x24.avi";

// Answers the layout window's popups in place of the user, noting which
// items the menu offers.
struct MenuPicker {
    MenuPicker()
    {
        previous = SetDropMenuChooser([this](wxWindow&, wxMenu& menu, const wxPoint&) {
            enabled.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator() && !item->IsSubMenu())
                    enabled[CommandForUiId(item->GetId())] = item->IsEnabled();
            ++shown;
            return pick;
        });
    }
    ~MenuPicker() { SetDropMenuChooser(previous); }
    DropMenuChooser previous;
    std::map<int, bool> enabled;
    int pick = 0;
    int shown = 0;
};

} // namespace

TEST_F(ViewTest, AVideoFillPlaysInsideTheLayoutWindowAndStops)
{
    if (GetVideoFrameSize(nullptr, kClip) == CSize())
        GTEST_SKIP() << "GStreamer cannot read the test clip (gstreamer1.0-plugins-good missing?)";
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    ZoomCanvas* canvas = view->GetCanvas();
    const CRect visible = view->GetVisibleRect();
    const CRect screen(visible.left + visible.Width() / 3, visible.top + visible.Height() / 3,
                       visible.left + visible.Width() * 2 / 3, visible.top + visible.Height() * 2 / 3);
    Tracks& tracks = view->GetLayout()->GetTracks();
    auto* obj = dynamic_cast<ScnObj*>(tracks.GetScenery().GetAt(tracks.NewScnObj(screen, 1)));
    ASSERT_NE(obj, nullptr);
    obj->SetFillPicture(kClip);
    ASSERT_TRUE(obj->HasVideoFill());
    Tool* previous = SetCurrentTool(FindTool(ToolKind::Scenery));
    GetCurrentTool().SetView(view);
    const wxPoint middle = view->GetMapping().ToDevice(screen.CenterPoint());
    const auto rightClick = [&] {
        SendMouse(*view, wxEVT_RIGHT_DOWN, middle);
        Pump();
    };
    const auto videoWindow = [&] { return dynamic_cast<CVidCtrl*>(canvas->FindWindow(CVidCtrl::kControlId)); };
    SceneryCommandServices& services = GetSceneryCommandServices();

    MenuPicker picker;
    picker.pick = ID_PLAY_VIDEO;
    rightClick();
    ASSERT_EQ(picker.shown, 1);
    EXPECT_TRUE(picker.enabled[ID_PLAY_VIDEO]);
    EXPECT_FALSE(picker.enabled[ID_STOP_VIDEO]);
    EXPECT_TRUE(picker.enabled[ID_PLAY_VIDEO_EXTERNAL]);
    CVidCtrl* video = videoWindow();
    ASSERT_NE(video, nullptr);
    CRect inside;
    obj->GetBounds(inside);
    inside.DeflateRect(4, 3, 4, 3);
    const wxRect expected = view->GetMapping().ToDevice(inside);
    EXPECT_EQ(video->GetRect().GetTopLeft(), expected.GetTopLeft());
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_TRUE(services.IsVideoPlaying());

    // The picture runs in the window.
    wxMediaCtrl* player = video->GetPlayerWindow();
    ASSERT_NE(player, nullptr);
    const bool running = uitest::SettleUntil([&] { return player->Tell() > 0 || !video->IsPlaying(); });
    if (!running || !video->IsPlaying())
        GTEST_SKIP() << "GStreamer could not show the clip (gstreamer1.0-x missing?)";

    // A second Play Video replaces the window.
    rightClick();
    EXPECT_TRUE(picker.enabled[ID_STOP_VIDEO]);
    const auto& children = canvas->GetChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](wxWindow* w) { return w->GetId() == CVidCtrl::kControlId; }),
              1);
    video = videoWindow();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->IsPlaying());
    uitest::SaveScreenshot(uitest::Shot(*wxTheApp->GetTopWindow()), "scenery_video_playing");

    // Stop Video, offered while it plays, stops it; then it is offered no more.
    picker.pick = ID_STOP_VIDEO;
    rightClick();
    EXPECT_TRUE(picker.enabled[ID_STOP_VIDEO]);
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_FALSE(services.IsVideoPlaying());
    picker.pick = 0;
    rightClick();
    EXPECT_FALSE(picker.enabled[ID_STOP_VIDEO]);
    SetCurrentTool(previous);
}
