/*
 * Converts points and rectangles between layout units and window pixels, using unequal scales and
 * an origin off zero so that mixed-up axes would show.
 */
#include <gtest/gtest.h>

#include "view/ViewMapping.h"

TEST(ViewMapping, RectanglesConvertBothWaysAndCoverTheirPixels)
{
    const ViewMapping m{.scaleX = 0.5, .scaleY = 0.25, .origin = wxPoint(-100, 20)};
    // Scale first, then origin: 400 * 0.5 - 100 = 100 and 80 * 0.25 + 20 = 40.
    EXPECT_EQ(m.ToDevice(CPoint(400, 80)), wxPoint(100, 40));
    EXPECT_EQ(m.ToLogical(wxPoint(100, 40)), CPoint(400, 80));
    const wxRect px = m.ToDevice(CRect(400, 80, 600, 160));
    EXPECT_EQ(px, wxRect(100, 40, 100, 20));
    EXPECT_EQ(m.ToLogical(px), CRect(400, 80, 600, 160));
    // A pixel left of the origin lies at a negative layout point.
    EXPECT_EQ(m.ToLogical(wxPoint(-101, 19)), CPoint(-2, -4));
    // At keeps the scales and moves the origin so that the given point falls on pixel (0, 0).
    const ViewMapping tile = m.At(CPoint(400, 80));
    EXPECT_EQ(tile.ToDevice(CPoint(400, 80)), wxPoint(0, 0));
    EXPECT_EQ(tile.ToDevice(CPoint(402, 84)), wxPoint(1, 1));
}
