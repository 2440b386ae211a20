// The layout view draws the layout and, over it, the trains in their
// pictures, at its zoom around its centre.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "doc/KZMDoc.h"
#include "doc/ViewTestFixture.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/KZMView.h"
#include "view/PlateSys.h"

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
