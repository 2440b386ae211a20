/*
 * Paints a red square on a white bitmap, then samples one pixel outside and one inside.
 */
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

// The toolkit draws into an off-screen picture at all.
TEST(DrawSurface, MemoryBitmapTakesPixels)
{
    wxBitmap bmp(32, 32, 24);
    {
        // Scoped so the bitmap is deselected before ConvertToImage reads it.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(8, 8, 16, 16);
    }
    const wxImage img = bmp.ConvertToImage();
    EXPECT_EQ(img.GetRed(2, 2), 255);
    EXPECT_EQ(img.GetGreen(2, 2), 255);
    EXPECT_EQ(img.GetRed(16, 16), 255);
    // White also has red 255, so green shows the fill.
    EXPECT_EQ(img.GetGreen(16, 16), 0);
}
