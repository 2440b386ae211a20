// The layout view draws the layout and, over it, the trains in their
// pictures, at its zoom around its centre, through its tile cache, and
// shows a wheel zoom at once before it draws the tiles of the new zoom.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>

#include "app/AppViewServices.h"
#include "app/StatBar.h"
#include "doc/KZMDoc.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Settings.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"
#include "view/ViewServices.h"
#include "ui/ReadableCheck.h"
#include "ui/UiTestSupport.h"

using namespace doctest;

namespace {

// What the view shows in its client area.
wxImage DrawView(CKZMView& view)
{
    const wxSize size = view.GetClientPixels();
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        view.PaintClient(dc);
    }
    return bmp.ConvertToImage();
}

} // namespace

// The sample on the screen, readable, with the wheel set to zoom and the view
// drawn once; the wheel is given back to scrolling whatever the test ends in.
class ViewWheelTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = OpenSampleOnScreen();
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> faults = uitest::ReadabilityFaults(*wxTheApp->GetTopWindow());
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        GetSettings().SetBool(SettingNo::MouseWheelZoom, true);
        DrawView(*view);
    }
    void TearDown() override
    {
        GetSettings().SetBool(SettingNo::MouseWheelZoom, false);
        ViewTest::TearDown();
    }

    CKZMView* view = nullptr;
};

TEST_F(ViewTest, ViewDrawsTheSampleWithItsTrains)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    CKZMDoc* doc = view->GetKZMDoc();
    // The lead diesel in the middle of the window, a pixel per 10 units.
    Car& lead = doc->GetLayout().GetTrains().GetTrainAt(0)->GetCars()[0];
    lead.UpdateBounds();
    const CPoint centre = lead.GetCarOutline().centre;
    view->SetZoom(0.1f);
    view->ZoomBy(&centre, 1.0f);
    const wxPoint at = view->GetMapping().ToDevice(centre);
    ASSERT_GE(at.x, 0);
    ASSERT_GE(at.y, 0);

    view->displayFlags |= VF_TRAINS;
    wxImage img = DrawView(*view);
    ASSERT_LT(at.x, img.GetWidth());
    ASSERT_LT(at.y, img.GetHeight());
    // The diesel's dark blue; without the trains the track or the ground.
    EXPECT_GT(img.GetBlue(at.x, at.y), 100);
    EXPECT_LT(img.GetRed(at.x, at.y), 60);

    view->displayFlags &= ~VF_TRAINS;
    img = DrawView(*view);
    EXPECT_GT(img.GetRed(at.x, at.y), 60);
}

// Paints draw through the tile cache: tiles drawn once are reused at the same
// zoom, a new zoom builds the cache again, and an edit's refresh draws only
// the tiles it meets.
TEST_F(ViewTest, PaintsReuseTheTileCacheUntilTheZoomChanges)
{
    CKZMView* view = OpenSample();
    ASSERT_NE(view, nullptr);
    DrawView(*view);
    CPlateSys* cache = view->GetPlateSys();
    ASSERT_NE(cache, nullptr);
    const int drawn = cache->stats.tilesRendered;
    EXPECT_GT(drawn, 0);
    DrawView(*view);
    EXPECT_EQ(view->GetPlateSys(), cache);
    EXPECT_EQ(cache->stats.tilesRendered, drawn);

    const CRect visible = view->GetVisibleRect();
    view->RefreshLayoutRect(CRect(visible.left, visible.top, visible.left + 10, visible.top + 10),
                            false);
    EXPECT_EQ(cache->stats.tilesRendered, drawn + 1);

    view->ZoomIn();
    DrawView(*view);
    ASSERT_NE(view->GetPlateSys(), nullptr);
    EXPECT_EQ(view->GetPlateSys()->stats.tilesRendered, drawn);
}

namespace {

void TurnWheel(CKZMView& view, const wxPoint& at, bool in)
{
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_wheelRotation = in ? 120 : -120;
    e.m_wheelDelta = 120;
    e.m_linesPerAction = 3;
    e.SetEventObject(view.GetCanvas());
    view.GetCanvas()->GetEventHandler()->ProcessEvent(e);
}

// Every tile the visible area meets is drawn at the view's zoom.
bool ShowsDrawnTiles(CKZMView& view)
{
    CPlateSys* sys = view.GetPlateSys();
    if (view.IsShowingKeptPicture() || !sys || sys->GetScale().scaleX != view.GetMapping().scaleX)
        return false;
    const CRect v = sys->GetVisibleArea();
    const TileGeometry& g = sys->GetGeometry();
    for (int c = g.ColumnOf(v.left); c <= g.ColumnOf(v.right - 1); ++c)
        for (int r = g.RowOf(v.top); r <= g.RowOf(v.bottom - 1); ++r) {
            const CTilePlate* p = sys->GetTiles().GetPlate(r, c);
            if (!p || !p->IsRendered())
                return false;
        }
    return true;
}

// How many tiles the visible area meets.
int VisibleTiles(CKZMView& view)
{
    CPlateSys* sys = view.GetPlateSys();
    if (!sys)
        return 0;
    const CRect v = sys->GetVisibleArea();
    const TileGeometry& g = sys->GetGeometry();
    return (g.ColumnOf(v.right - 1) - g.ColumnOf(v.left) + 1) *
           (g.RowOf(v.bottom - 1) - g.RowOf(v.top) + 1);
}

} // namespace

// Notch after notch of the wheel, the view shows its last picture scaled at
// once and draws no tile; once the wheel rests, it shows the zoom at full
// detail: the very picture a fresh paint at that zoom makes.
TEST_F(ViewWheelTest, WheelBurstShowsTheLastPictureThenTheFreshOne)
{
    ASSERT_TRUE(ShowsDrawnTiles(*view));
    const float before = view->GetZoom();
    const wxSize client = view->GetClientPixels();
    const wxPoint mouse(client.x / 3, client.y / 2);

    for (const bool in : {true, true, false, true}) {
        TurnWheel(*view, mouse, in);
        view->GetCanvas()->Update();
        EXPECT_TRUE(view->IsShowingKeptPicture());
        if (CPlateSys* sys = view->GetPlateSys())
            EXPECT_EQ(sys->stats.tilesRendered, 0);
    }
    EXPECT_FLOAT_EQ(view->GetZoom(), before * kZoomStep * kZoomStep);

    // The wheel's rest is timed: the display's events run as in the program.
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsDrawnTiles(*view); }));
    }
    const wxImage settled = DrawView(*view);
    view->DiscardPlateSys();
    const wxImage fresh = DrawView(*view);
    ASSERT_EQ(settled.GetSize(), fresh.GetSize());
    EXPECT_EQ(std::memcmp(settled.GetData(), fresh.GetData(),
                          static_cast<size_t>(fresh.GetWidth()) * fresh.GetHeight() * 3),
              0);
}

// Once the wheel rests the tiles of the new zoom are drawn once: a paint
// that comes at once after the rest finds them drawn, and nothing draws
// them again.
TEST_F(ViewWheelTest, WheelAtRestDrawsTheNewZoomOnce)
{
    const wxSize client = view->GetClientPixels();
    const wxPoint mouse(client.x / 2, client.y / 3);
    for (const bool in : {true, true}) {
        TurnWheel(*view, mouse, in);
        view->GetCanvas()->Update();
    }
    ASSERT_TRUE(view->IsShowingKeptPicture());
    const int drawsBefore = view->GetLayerDraws();
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        // The display's events one at a time, so that a paint can come
        // between any two of them, as it does in the program.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(uitest::kWaitMs);
        while (view->IsShowingKeptPicture() && std::chrono::steady_clock::now() < until) {
            if (loop.Pending())
                loop.Dispatch();
            else
                wxMilliSleep(1);
        }
        ASSERT_FALSE(view->IsShowingKeptPicture());
        view->GetCanvas()->Update();
        uitest::Pump();
        EXPECT_TRUE(ShowsDrawnTiles(*view));
    }
    EXPECT_EQ(view->GetLayerDraws() - drawsBefore, VisibleTiles(*view));
}

// A notch that takes longer than the wheel's rest to show (a slow status
// bar, a loaded machine) is no rest of the wheel: once it is shown, the
// next notch still finds the last picture standing in.
TEST_F(ViewWheelTest, ASlowNotchIsNoRestOfTheWheel)
{
    // The status bar follows the zoom, slowly.
    struct SlowZoomBar : CAppViewServices {
        void OnZoomChanged(CKZMView& v) override
        {
            CAppViewServices::OnZoomChanged(v);
            wxMilliSleep(3 * CKZMView::kZoomSettleMs);
        }
    } slow;
    ViewServices* before = SetViewServices(&slow);
    const wxSize client = view->GetClientPixels();
    TurnWheel(*view, wxPoint(client.x / 2, client.y / 2), true);
    const auto shown = std::chrono::steady_clock::now();
    auto lastRun = shown;
    bool resting = false;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        // What is queued once the notch is shown runs: its paint, and a
        // rest already over.
        while (loop.Pending() && view->IsShowingKeptPicture()) {
            lastRun = std::chrono::steady_clock::now();
            loop.Dispatch();
        }
        resting = !view->IsShowingKeptPicture();
    }
    SetViewServices(before);
    // Only a machine too slow to run them within the rest cannot tell.
    if (lastRun - shown < std::chrono::milliseconds(CKZMView::kZoomSettleMs))
        EXPECT_FALSE(resting);
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsDrawnTiles(*view); }));
    }
}

// The status bar follows each notch of the wheel once the notch is shown:
// its zoom label is the label of the zoom the wheel turned to.
TEST_F(ViewWheelTest, StatusBarFollowsTheWheel)
{
    ASSERT_NE(theStatBar, nullptr);
    const wxString before = theStatBar->GetStatusText(CStatBar::kZoomLabelField);
    const wxSize client = view->GetClientPixels();
    for (int i = 0; i < 3; ++i) {
        TurnWheel(*view, wxPoint(client.x / 2, client.y / 2), false);
        view->GetCanvas()->Update();
    }
    wxTheApp->ProcessPendingEvents();
    const wxString shown = theStatBar->GetStatusText(CStatBar::kZoomLabelField);
    EXPECT_NE(shown, before);
    theStatBar->UpdateZoomSlider(view);
    EXPECT_EQ(shown, theStatBar->GetStatusText(CStatBar::kZoomLabelField));
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        ASSERT_TRUE(uitest::PumpUntil([&] { return ShowsDrawnTiles(*view); }));
    }
}
