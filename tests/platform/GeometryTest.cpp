/*
 * Checks the rectangle and colour helpers by value. Rectangles are half-open, so the left and top
 * edges belong to them and the right and bottom edges do not; the hit test, union and intersection
 * checks all rest on that.
 */
#include <gtest/gtest.h>

#include "Geometry.h"

TEST(CRect, NormalizeAndHalfOpenHitTest)
{
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_TRUE(r.PtInRect({0, 5}));
    EXPECT_TRUE(r.PtInRect({9, 19}));
    EXPECT_FALSE(r.PtInRect({10, 10}));
    EXPECT_FALSE(r.PtInRect({5, 20}));
    EXPECT_EQ(r.Width(), 10);
    // Integer division drops the half: (5 + 20) / 2 gives 12.
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
}

TEST(CRect, UnionIgnoresEmptyRectangles)
{
    CRect u;
    EXPECT_TRUE(u.UnionRect(CRect(), CRect(1, 2, 3, 4)));
    EXPECT_EQ(u, CRect(1, 2, 3, 4));
    // A flat rectangle is empty too, however far away it lies.
    EXPECT_TRUE(u.UnionRect(CRect(1, 2, 3, 4), CRect(100, 100, 200, 100)));
    EXPECT_EQ(u, CRect(1, 2, 3, 4));
    // With both inputs empty the union fails and also clears u, which still held the last result.
    EXPECT_FALSE(u.UnionRect(CRect(), CRect(5, 5, 5, 9)));
    EXPECT_TRUE(u.IsRectNull());
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 2, 2), CRect(5, 5, 6, 8)));
    EXPECT_EQ(u, CRect(0, 0, 6, 8));
}

TEST(CRect, IntersectInflateOffset)
{
    CRect i;
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 15, 15)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // Touching edges do not overlap in a half-open rectangle.
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());
    CRect r(0, 0, 4, 4);
    // Each side moves outward, so the width grows by twice the argument: 4 + 2 * 1 = 6, and the
    // height 4 + 2 * 2 = 8.
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(-1, -2, 5, 6));
    r.OffsetRect(1, 2);
    EXPECT_EQ(r, CRect(0, 0, 6, 8));
    EXPECT_TRUE(CRect(3, 3, 3, 9).IsRectEmpty());
    // Null means all four values are zero; empty needs only a zero width or height.
    EXPECT_FALSE(CRect(3, 3, 3, 9).IsRectNull());
}

TEST(Colour, ByteOrderIsBlueGreenRedFromTheTop)
{
    constexpr COLORREF c = RGB(0x12, 0x34, 0x56);
    EXPECT_EQ(c, 0x563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
}
