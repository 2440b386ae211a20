// The layout view draws the layout and, over it, the trains in their
// pictures, at its zoom around its centre.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "doc/KZMDoc.h"
#include "doc/KZMView.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "doc/DocTestFixture.h"

using namespace doctest;

namespace {

// What the view draws into a picture of its canvas's size.
wxImage DrawView(CKZMView& view, const wxSize& size)
{
    wxBitmap bmp(size.x, size.y, 24);
    {
        wxMemoryDC dc(bmp);
        view.DrawLayout(dc);
    }
    return bmp.ConvertToImage();
}

} // namespace

TEST_F(DocTest, ViewDrawsTheSampleWithItsTrains)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    CKZMView* view = doc->GetFirstView();
    ASSERT_NE(view, nullptr);
    const wxSize size(200, 200);
    // The lead diesel at the middle of the canvas, a pixel per 10 units.
    Car& lead = doc->GetLayout().GetTrains().GetTrainAt(0)->GetCars()[0];
    lead.UpdateBounds();
    const CPoint centre = lead.GetCarOutline().centre;
    view->SetZoom(0.1f);
    view->ZoomBy(&centre, 1.0f);

    view->displayFlags |= VF_TRAINS;
    wxImage img = DrawView(*view, size);
    const int cx = size.x / 2, cy = size.y / 2;
    // The diesel's dark blue; without the trains the track or the ground.
    EXPECT_GT(img.GetBlue(cx, cy), 100);
    EXPECT_LT(img.GetRed(cx, cy), 60);

    view->displayFlags &= ~VF_TRAINS;
    img = DrawView(*view, size);
    EXPECT_GT(img.GetRed(cx, cy), 60);
}
