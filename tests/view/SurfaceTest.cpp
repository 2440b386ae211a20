// Off-screen surfaces: their failures carry the sizes, drawing at the
// area's corner lands on the first pixel at any zoom, and copies go to the
// right place.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <wx/frame.h>

#include "view/PlateTestSupport.h"
#include "view/Surface.h"

namespace {

class SurfaceTest : public ::testing::Test {
protected:
    // The toolkit deletes a destroyed frame later, not at once. Surfaces are locals of the test
    // body, so they are gone before their frame is.
    void TearDown() override { frame->Destroy(); }
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "surface");
};

// Runs the callable and returns the message of the runtime_error it throws, or an empty text if it
// throws nothing, which then fails the comparison. Exceptions of other types pass through to the
// test framework.
std::string FailureOf(const std::function<void()>& make)
{
    try {
        make();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(SurfaceTest, EmptyAreasFailWithTheirSize)
{
    const auto mapping = [] { return ViewMapping{2.0, 2.0, wxPoint(0, 0)}; };
    // One empty side is enough to fail. The message gives pixels, not units: the height of 30
    // units at zoom 2 is reported as 60.
    EXPECT_EQ(FailureOf([&] { Surface s(frame, mapping, CRect(10, 10, 10, 40)); }),
              "Unable to create compatible bitmap of size 0, 60");
    EXPECT_EQ(FailureOf([&] { WndSurface s(frame, wxRect(0, 0, 0, 0)); }),
              "Unable to create compatible wnd bitmap of size 0, 0");
}

TEST_F(SurfaceTest, TheAreasCornerLandsOnTheFirstPixelAtAnyZoom)
{
    for (const double zoom : {0.25, 1.0, 3.0}) {
        // The view's origin is deliberately not zero: the surface has to place its own corner,
        // (400, 200), at pixel (0, 0) wherever the view is scrolled.
        const ViewMapping view{zoom, zoom, wxPoint(-37, 12)};
        Surface s(frame, [&] { return view; }, CRect(400, 200, 800, 600));
        wxDC& dc = s.GetDrawDC();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The 20-unit square still covers 5 pixels at zoom 0.25, and at each zoom it stays clear
        // of the last pixel, which must remain white.
        FillLogical(dc, CRect(400, 200, 420, 220), wxColour(255, 0, 0));
        // Drawing ends before the bitmap is read, because a bitmap should not be converted while a
        // memory context has it selected.
        s.ReleaseDrawDC();
        const wxImage img = s.GetBitmap().ConvertToImage();
        EXPECT_EQ(img.GetSize(), wxSize(static_cast<int>(400 * zoom), static_cast<int>(400 * zoom)));
        EXPECT_EQ(PixelOf(img, 0, 0), (Rgb{255, 0, 0})) << zoom;
        EXPECT_EQ(PixelOf(img, img.GetWidth() - 1, img.GetHeight() - 1), (Rgb{255, 255, 255}));
    }
}

TEST_F(SurfaceTest, SecondDrawContextReplacesTheFirstAndCopiesLandInPlace)
{
    WndSurface background(frame, wxRect(10, 20, 40, 30));
    wxDC& first = background.GetWndDrawDC();
    first.SetBackground(*wxBLUE_BRUSH);
    first.Clear();
    wxDC& second = background.GetDrawDC(); // the first is released
    EXPECT_TRUE(background.IsDrawing());
    // Coordinates are those of the window, so the red square fills the first 5 by 5 pixels of an
    // area that starts at (10, 20). The blue drawn through the first context must survive around
    // it.
    FillLogical(second, CRect(10, 20, 15, 25), wxColour(255, 0, 0));

    WndScratchPad pad(frame, background, wxRect(10, 20, 40, 30));
    pad.CopyFromSource();
    pad.ReleaseDrawDC();
    wxBitmap screen(80, 80, 24);
    {
        // The inner block ends this context, and so frees the bitmap, before it is converted
        // below.
        wxMemoryDC dc(screen);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        pad.PaintTo(dc);
    }
    const wxImage img = screen.ConvertToImage();
    EXPECT_EQ(PixelOf(img, 10, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelOf(img, 30, 40), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(img, 5, 5), (Rgb{255, 255, 255}));
    // The area covers x from 10 to 49, so 50 is the first column to its right and must be
    // untouched.
    EXPECT_EQ(PixelOf(img, 50, 40), (Rgb{255, 255, 255}));
}
