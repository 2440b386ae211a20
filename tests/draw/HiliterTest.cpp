// Highlights: their bounds, the pen margin, redrawing after a repaint and
// the pixels of a few shapes.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "scenery/Hiliter.h"

namespace hiliter_test {

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

} // namespace

// One Hiliter serves the whole test: each Show call replaces the shape before it, and GetBounds
// returns false while nothing is shown. Only bounds are checked here, so a 10 × 10 bitmap is
// enough.
TEST(Hiliter, BoundsByKindAndScale)
{
    ScopedTestHome home;
    Hiliter h;
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    CRect r;
    EXPECT_FALSE(h.GetBounds(r));

    h.ShowPointMark(dc, CPoint(100, 100), true);
    ASSERT_TRUE(h.GetBounds(r));
    EXPECT_EQ(r, CRect(96, 96, 104, 104)); // 8 × 8 at scale 1
    // Nothing is shown again after the change, so the bounds must follow the scale at the time of
    // asking: 4 × 2.5 = 10 to each side of 100.
    h.scale = 2.5;
    h.GetBounds(r);
    EXPECT_EQ(r, CRect(90, 90, 110, 110)); // half-size 10
    h.scale = 1.0;

    // The line runs from right to left, yet its bounds come out ordered, x from 10 to 50, with no
    // pen margin added.
    h.ShowLine(dc, CPoint(50, 40), CPoint(10, 80));
    h.GetBounds(r);
    EXPECT_EQ(r, CRect(10, 40, 50, 80));

    // An arc repaints its whole circle's square.
    CArc arc;
    arc.SetFromPoints(CPoint(0, 0), 100, CPoint(100, 0), CPoint(0, 100), 0);
    h.ShowArc(dc, arc);
    h.GetBounds(r);
    EXPECT_EQ(r, CRect(-100, -100, 100, 100));

    Circle c(CPoint(10, 10), 0);
    // A fractional radius must not be cut short: 4.6 counts as 5, giving 10 - 5 and 10 + 5, where
    // 4 would give 6 to 14.
    c.radius = 4.6;
    h.ShowCircle(dc, c);
    h.GetBounds(r);
    EXPECT_EQ(r, CRect(5, 5, 15, 15));

    // Clear tells whether there was a highlight to remove, so a second call returns false.
    EXPECT_TRUE(h.Clear());
    EXPECT_FALSE(h.Clear());
    EXPECT_FALSE(h.GetBounds(r));
}

TEST(Hiliter, SetWithEmptyRectShowsOnlyLinesAndArcs)
{
    ScopedTestHome home;
    Hiliter h;
    HiliteSet set;
    set.AddLine(CPoint(10, 10), CPoint(30, 10));
    set.showRect = true; // but the rectangle is empty
    const wxImage img = DrawOnDc(60, 60, [&](wxDC& dc) { h.ShowSet(dc, set); });
    EXPECT_EQ(h.GetKind(), HiliteKind::Set);
    CRect r;
    h.GetBounds(r);
    EXPECT_EQ(r, CRect(8, 8, 32, 12)); // the line's span grown by 2 scaled pixels
    EXPECT_TRUE(PixelIs(img, 20, 10, kBlue, 60));
    EXPECT_TRUE(PixelIs(img, 0, 0, kWhite));

    HiliteSet sides;
    sides.AddRectSides(CRect(0, 0, 10, 20));
    ASSERT_EQ(sides.lines.size(), 4u);
    // The sides have a fixed order: the second is the right one, from top to bottom.
    EXPECT_EQ(sides.lines[1], std::make_pair(CPoint(10, 0), CPoint(10, 20)));
}

TEST(Hiliter, ThinHilitesAndRedraw)
{
    ScopedTestHome home;
    GetSettings()[SettingNo::DoThickHilites].value = "0";
    Hiliter h;
    h.scale = 2.0;
    CRect r(10, 10, 20, 20);
    // The margin grows with the scale and with the setting, read at each call: 1 × 2 when thin, 3
    // × 2 when thick.
    h.GrowByPenMargin(r);
    EXPECT_EQ(r, CRect(8, 8, 22, 22));
    GetSettings()[SettingNo::DoThickHilites].value = "1";
    r = CRect(10, 10, 20, 20);
    h.GrowByPenMargin(r);
    EXPECT_EQ(r, CRect(4, 4, 26, 26));

    // Redraw shows the remembered rectangle again on a fresh canvas.
    h.scale = 1.0;
    GetSettings()[SettingNo::DoThickHilites].value = "0";
    wxBitmap scratch(10, 10, 24);
    wxMemoryDC sdc(scratch);
    // The rectangle starts just beyond the scratch bitmap's pixels (0 to 9), so what appears on
    // the next canvas comes from the remembered shape alone.
    h.ShowRect(sdc, CRect(10, 10, 40, 40));
    const wxImage img = DrawOnDc(60, 60, [&](wxDC& dc) { h.Redraw(dc); });
    EXPECT_EQ(h.GetKind(), HiliteKind::Rect);
    EXPECT_TRUE(PixelIs(img, 25, 10, kBlue, 60));
    EXPECT_TRUE(PixelIs(img, 25, 25, kWhite));

    // After Clear, Redraw draws nothing.
    h.Clear();
    const wxImage none = DrawOnDc(60, 60, [&](wxDC& dc) { h.Redraw(dc); });
    EXPECT_TRUE(PixelIs(none, 25, 10, kWhite));
    GetSettings()[SettingNo::DoThickHilites].value = "1";
}

TEST(Hiliter, FilledPointAndSelectionFrame)
{
    ScopedTestHome home;
    Hiliter h;
    const wxImage img = DrawOnDc(40, 40, [&](wxDC& dc) {
        h.ShowPointMark(dc, CPoint(20, 20), true);
        DrawSelectionFrame(dc, CRect(5, 5, 35, 35));
    });
    EXPECT_TRUE(PixelIs(img, 20, 20, kBlue));
    // Three pixels out both ways is about 4.2 from the centre, so a disc of radius 4 would miss
    // it: the mark is a filled square.
    EXPECT_TRUE(PixelIs(img, 17, 17, kBlue));
    EXPECT_TRUE(PixelIs(img, 26, 20, kWhite));
    EXPECT_TRUE(PixelIs(img, 20, 5, RGB(0, 255, 0), 60));
    EXPECT_TRUE(PixelIs(img, 20, 4, RGB(230, 230, 230), 30));
}

} // namespace hiliter_test
