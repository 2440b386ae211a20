// A right click on a track of the shipped sample layout in the real view on
// the display opens the toolkit's own menu; "Hide Track" is picked from it
// with the keyboard, and the track is hidden in the model and drawn so in
// the window.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include "doc/ViewTestFixture.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"
#include "undo/TaskMgr.h"
#include "view/tools/Tool.h"

using namespace doctest;

namespace {

int DifferingPixels(const wxImage& a, const wxImage& b, const wxPoint& at, int half)
{
    int n = 0;
    for (int y = at.y - half; y <= at.y + half; ++y)
        for (int x = at.x - half; x <= at.x + half; ++x) {
            if (x < 0 || y < 0 || x >= a.GetWidth() || y >= a.GetHeight() || x >= b.GetWidth() ||
                y >= b.GetHeight())
                continue;
            const int d = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                          std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                          std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
            if (d > 30)
                ++n;
        }
    return n;
}

} // namespace

TEST_F(ViewTest, RightClickOnATrackPicksHideTrackFromTheRealMenu)
{
    CKZMView* view = OpenSampleOnScreen();
    ASSERT_NE(view, nullptr);
    ZoomCanvas* canvas = view->GetCanvas();

    Tool* previous = SetCurrentTool(FindTool(ToolKind::Edit));
    CPoint middle;
    const int trackNumber = FindClearTrack(*view, middle);
    ASSERT_NE(trackNumber, 0);
    const wxPoint pixel = view->GetMapping().ToDevice(middle);
    const wxImage before = uitest::Shot(*canvas);

    // The menu opens under the pointer with nothing chosen: the first Down
    // goes to "Delete Track", then "Snap", then "Hide Track".
    wxUIActionSimulator sim;
    wxTimer keys;
    int step = 0;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (step < 3)
            sim.Char(WXK_DOWN);
        else if (step == 3)
            sim.Char(WXK_RETURN);
        if (++step > 3)
            keys.Stop();
    });
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    sim.MouseMove(canvas->ClientToScreen(pixel));
    uitest::Settle(100);
    keys.Start(250);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool hidden = uitest::SettleUntil([&] {
        const Track* t = view->GetLayout()->GetTracks().FindTrack(trackNumber);
        return t && t->IsHidden();
    });
    keys.Stop();
    SetCurrentTool(previous);
    ASSERT_TRUE(hidden);
    EXPECT_EQ(view->contextPoint.x, view->GetMapping().ToLogical(pixel).x);
    EXPECT_TRUE(view->GetKZMDoc()->GetTaskMgr().CanUndo());

    // The track is drawn differently where it was clicked.
    const wxImage after = uitest::Shot(*canvas);
    EXPECT_GT(DifferingPixels(before, after, pixel, 6), 0);
}
