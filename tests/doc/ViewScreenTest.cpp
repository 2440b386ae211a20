// The shipped sample layout in the real view on the display: fitted, then
// zoomed by the mouse wheel about the pointer, then scrolled by arrow
// keys, each step compared with a stored picture of the window.
// VM_WRITE_VIEW_PICTURES=<folder> writes the pictures anew.
#include <gtest/gtest.h>

#include <cmath>

#include <wx/log.h>
#include <wx/mdi.h>
#include <wx/uiaction.h>

#include "common/WheelNotch.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Jxn.h"
#include "track/Tracks.h"
#include "ui/PictureCompare.h"
#include "ui/ScreenGrab.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"

using namespace doctest;

namespace {

const char* const kViewScreenPictures[] = {"view_fitted", "view_wheel_zoomed", "view_key_scrolled"};

} // namespace

TEST_F(ViewTest, SampleInTheViewZoomsByWheelAndScrollsByKeys)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    ZoomCanvas* canvas = view->GetCanvas();
    // A child frame takes its size from the main window it sits in.
    ASSERT_NE(wxTheApp->GetTopWindow(), nullptr);
    PlaceOnScreen(*view);
    ASSERT_GT(canvas->GetClientSize().x, 300);
    ASSERT_GT(canvas->GetClientSize().y, 200);

    view->FitToWindow();
    ASSERT_TRUE(view->fit);
    const float fitted = view->GetZoom();
    uitest::ComparePictureWithFixture(uitest::Shot(*canvas), kViewScreenPictures[0]);

    // Two notches up about a point left of the middle: that point stays.
    GetSettings().SetBool(SettingNo::MouseWheelZoom, true);
    const wxPoint mouse(200, 220);
    const CPoint under = view->GetMapping().ToLogical(mouse);
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(*canvas));
    sim.MouseMove(canvas->ClientToScreen(mouse));
    uitest::Settle(100);
    // The toolkit may drop the first wheel event of the test device: a
    // notch that changed nothing is turned again.
    bool zoomed = true;
    for (int notch = 1; notch <= 2 && zoomed; ++notch) {
        const float target = fitted * std::pow(kZoomStep, static_cast<float>(notch));
        zoomed = false;
        for (int attempt = 0; attempt < 3 && !zoomed; ++attempt) {
            uitest::WheelNotch(true);
            zoomed = uitest::SettleUntil([&] { return view->GetZoom() > target * 0.99f; });
        }
    }
    GetSettings().SetBool(SettingNo::MouseWheelZoom, false);
    ASSERT_TRUE(zoomed);
    EXPECT_FLOAT_EQ(view->GetZoom(), fitted * kZoomStep * kZoomStep);
    EXPECT_FALSE(view->fit);
    const wxPoint back = view->GetMapping().ToDevice(under);
    EXPECT_NEAR(back.x, mouse.x, 2);
    EXPECT_NEAR(back.y, mouse.y, 2);
    // Until the wheel rests the last picture stands in, scaled.
    ASSERT_TRUE(uitest::SettleUntil([&] { return !view->IsShowingKeptPicture(); }));
    uitest::ComparePictureWithFixture(uitest::Shot(*canvas), kViewScreenPictures[1]);

    // Three right arrows with the run tool: the layout moves right.
    canvas->SetFocus();
    uitest::SettleUntil([&] { return wxWindow::FindFocus() == canvas; });
    const wxPoint before = view->GetScrollPixels();
    for (int i = 0; i < 3; ++i)
        sim.Char(WXK_RIGHT);
    ASSERT_TRUE(uitest::SettleUntil([&] {
        return view->GetScrollPixels().x == before.x - 3 * view->GetLineSize().cx;
    })) << view->GetScrollPixels().x
        << " from " << before.x;
    uitest::ComparePictureWithFixture(uitest::Shot(*canvas), kViewScreenPictures[2]);
}

// Two damaged places, a running train's old and new bounds say, are composed
// from the cached tiles one by one: no tile is drawn again.
TEST_F(ViewTest, DamagedPlacesAreComposedFromTheTiles)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    view->GetFrame()->SetClientSize(640, 400);
    view->GetCanvas()->Refresh();
    ASSERT_TRUE(uitest::SettleUntil([&] { return view->GetPlateSys() != nullptr; }));
    uitest::Settle(200);
    CPlateSys* cache = view->GetPlateSys();
    const int drawn = cache->stats.tilesRendered;
    const int blitted = cache->stats.tilesBlitted;
    const CRect v = view->GetVisibleRect();
    view->InvalidateLayoutRect(CRect(v.left, v.top, v.left + 20, v.top + 20));
    view->InvalidateLayoutRect(CRect(v.right - 20, v.bottom - 20, v.right, v.bottom));
    ASSERT_TRUE(uitest::SettleUntil([&] { return cache->stats.tilesBlitted > blitted; }));
    EXPECT_EQ(view->GetPlateSys(), cache);
    EXPECT_EQ(cache->stats.tilesRendered, drawn);
}

// A switch thrown outside the view's own input (the random switch thrower,
// the track tool) repaints around itself in the window of its layout that
// shows, here the second window on it.
TEST_F(ViewTest, AJunctionThrownByTheModelRepaintsInItsLayoutsWindow)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    FrameCommand(ID_WINDOW_NEW);
    CKZMDoc* doc = view->GetKZMDoc();
    ASSERT_EQ(doc->GetViewsVector().size(), 2u);
    auto* shown = dynamic_cast<CKZMView*>(doc->GetViewsVector()[1]);
    ASSERT_NE(shown, nullptr);
    shown->GetCanvas()->Refresh();
    ASSERT_TRUE(uitest::SettleUntil([&] { return shown->GetPlateSys() != nullptr; }));
    uitest::Settle(200);
    CPlateSys* cache = shown->GetPlateSys();
    const CRect visible = shown->GetVisibleRect();
    Tracks& tracks = doc->GetLayout().GetTracks();
    Jxn* sw = nullptr;
    for (int number : tracks.GetSwitchNumbers())
        if (Jxn* j = tracks.FindJxn(number); j && visible.PtInRect(j->GetPoint()))
            sw = j;
    ASSERT_NE(sw, nullptr);
    // Nothing else repaints meanwhile.
    const int blitted = cache->stats.tilesBlitted;
    uitest::Settle(300);
    ASSERT_EQ(cache->stats.tilesBlitted, blitted);

    sw->ThrowSwitch();
    sw->InvalidateInView();
    EXPECT_TRUE(uitest::SettleUntil([&] { return cache->stats.tilesBlitted > blitted; }));
}
