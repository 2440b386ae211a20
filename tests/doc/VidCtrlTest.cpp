// The video control over GStreamer: a tiny clip made by
// scripts/make-test-video.sh plays to its end and the parent is told, a
// file that cannot be opened never runs, frame sizes, and clicks that pass
// through to the window below. The clip has no sound track, so no sound
// card is needed; where GStreamer lacks the plugins to read or show it the
// tests say so and skip.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "kit/VidCtrl.h"
#include "common/TempDir.h"
#include "doc/DocTestFixture.h"
#include "doc/FrameTestSupport.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace doctest {

namespace {

const CString kClip = VM_FIXTURES_DIR "/video/pattern32x24.ogv";

} // namespace

class VidCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GetVideoFrameSize(nullptr, kClip) == CSize())
            GTEST_SKIP() << "GStreamer cannot read the test clip (gstreamer1.0-plugins-base missing?)";
        frame = new wxFrame(nullptr, wxID_ANY, "Video test", wxPoint(40, 40), wxSize(300, 240));
        below = new wxPanel(frame);
        below->Bind(VM_EVT_VIDEO_NOTIFY, [this](wxCommandEvent& e) { ended.push_back(e.GetInt()); });
        below->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { clicks.push_back(e.GetPosition()); });
        frame->Show();
        video = new CVidCtrl;
        ASSERT_TRUE(video->Create(below, wxRect(20, 30, 120, 90)));
        uitest::Pump();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        uitest::Pump();
    }
    // Plays the clip; false (and the test skipped) when GStreamer cannot show it.
    bool PlayToEnd()
    {
        video->PlayFile(kClip);
        EXPECT_TRUE(video->IsPlaying());
        // The player reports through the toolkit's main loop, which the
        // tests do not run: the wait runs a loop of its own.
        uitest::SettleUntil([this] { return !ended.empty() || !video->IsPlaying(); });
        // The end is told after the player has stopped; only a player that
        // failed stops without telling it.
        return uitest::SettleUntil([this] { return !ended.empty(); });
    }

    wxFrame* frame = nullptr;
    wxPanel* below = nullptr;
    CVidCtrl* video = nullptr;
    std::vector<int> ended;
    std::vector<wxPoint> clicks;
};

TEST_F(VidCtrlTest, PlaysToItsEndAndTellsTheParent)
{
    EXPECT_FALSE(video->HasPlayer());
    EXPECT_EQ(video->Stop(), 0);
    EXPECT_EQ(video->GetId(), CVidCtrl::kControlId);
    EXPECT_EQ(video->GetName(), "Video");

    if (!PlayToEnd())
        GTEST_SKIP() << "GStreamer could not show the clip (gstreamer1.0-plugins-good or -x missing?)";
    EXPECT_EQ(ended, std::vector<int>{VideoComplete});
    EXPECT_TRUE(video->HasPlayer());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(video->Stop(), VFW_E_WRONG_STATE);

    // Playing again replaces the player; a missing file then leaves none.
    video->PlayFile(kClip);
    EXPECT_TRUE(video->IsPlaying());
    video->PlayFile(kClip + ".missing");
    EXPECT_FALSE(video->HasPlayer());
    EXPECT_EQ(video->Stop(), 0);
    uitest::Settle(300);         // a short while for a report that must not come
    EXPECT_EQ(ended.size(), 1u); // the replaced video never reports an end
}

TEST_F(VidCtrlTest, AFileThatCannotBeOpenedNeverRuns)
{
    ScopedTempDir dir("video");
    const fs::path bad = dir.Path() / "broken.ogv";
    WriteAll(bad, "this is not a video");
    const CString badText(bad.string().c_str());

    video->PlayFile(badText);
    EXPECT_TRUE(video->HasPlayer());
    EXPECT_FALSE(video->IsPlaying());
    EXPECT_EQ(video->Stop(), VFW_E_WRONG_STATE);
    uitest::Settle(300); // a short while for a report that must not come
    EXPECT_TRUE(ended.empty());

    const struct {
        CString path;
        CSize size;
    } sizes[] = {{kClip, CSize(32, 24)}, {badText, CSize()}, {kClip + ".missing", CSize()}, {"", CSize()}};
    for (const auto& c : sizes) {
        const CSize size = GetVideoFrameSize(video, c.path);
        EXPECT_EQ(size.cx, c.size.cx) << c.path;
        EXPECT_EQ(size.cy, c.size.cy) << c.path;
    }
}

TEST_F(VidCtrlTest, ClicksReachTheWindowBelow)
{
    frame->Raise();
    uitest::Pump();
    ASSERT_TRUE(ClickAt(*video, wxPoint(5, 6)));
    uitest::PumpUntil([this] { return !clicks.empty(); });
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], wxPoint(25, 36));

    // Over a playing video too.
    video->PlayFile(kClip);
    uitest::Settle(200);
    ASSERT_TRUE(ClickAt(*video, wxPoint(50, 40)));
    uitest::PumpUntil([this] { return clicks.size() > 1; });
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], wxPoint(70, 70));
}

} // namespace doctest
