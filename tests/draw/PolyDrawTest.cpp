// Polyline scenery objects drawn into off-screen pictures: a polygon fills
// its outline only, an open polyline strokes its segments and fills
// nothing, a turned polygon is drawn turned, and a selected polygon in
// point-edit mode marks its vertices. One layout unit is one pixel.
#include <gtest/gtest.h>

#include "common/TestHome.h"
#include "draw/RenderTestUtil.h"
#include "scenery/PolyObj.h"

namespace poly_draw_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(0, 160, 0);
constexpr COLORREF kLine = RGB(0, 0, 200);

std::unique_ptr<PolyObj> Styled(const std::vector<CPoint>& pts, bool closed)
{
    auto p = std::make_unique<PolyObj>(nullptr);
    p->SetClosed(closed);
    p->SetFromPoints(pts);
    p->RecalcBounds();
    ScnObjStyle& st = p->GetStyle();
    st.fill.kind = PAINT_SOLID;
    st.fill.color = kFill;
    st.line.kind = PAINT_SOLID;
    st.line.color = kLine;
    st.lineWidth = 6;
    p->ResolveLinks();
    return p;
}

wxImage Draw(PolyObj& p)
{
    return DrawOnDc(300, 300, [&](wxDC& dc) { p.Draw(dc); });
}

} // namespace

TEST(PolyDraw, ClosedFillsItsOutlineOpenOnlyStrokes)
{
    ScopedTestHome home;
    const std::vector<CPoint> tri{{50, 50}, {250, 50}, {250, 250}};
    auto closed = Styled(tri, true);
    wxImage img = Draw(*closed);
    EXPECT_TRUE(PixelIs(img, 200, 100, kFill));
    EXPECT_TRUE(PixelIs(img, 100, 200, kWhite)); // inside the box, outside the triangle
    EXPECT_TRUE(PixelIs(img, 150, 50, kLine));
    EXPECT_TRUE(PixelIs(img, 150, 150, kLine)); // the closing edge

    auto open = Styled(tri, false);
    img = Draw(*open);
    EXPECT_TRUE(PixelIs(img, 200, 100, kWhite));
    EXPECT_TRUE(PixelIs(img, 150, 50, kLine));
    EXPECT_TRUE(PixelIs(img, 250, 150, kLine));
    EXPECT_TRUE(PixelIs(img, 150, 150, kWhite)); // no closing edge

    // Turned a quarter about the centre (150, 150): the triangle's right
    // angle moves from the top right to the bottom right.
    closed->SetRotation(90);
    closed->ResolveLinks();
    img = Draw(*closed);
    EXPECT_TRUE(PixelIs(img, 200, 200, kFill));
    EXPECT_TRUE(PixelIs(img, 100, 100, kWhite));
    EXPECT_TRUE(PixelIs(img, 240, 100, kFill));
    EXPECT_TRUE(PixelIs(img, 100, 240, kFill));
}

TEST(PolyDraw, PointEditModeMarksTheVertices)
{
    ScopedTestHome home;
    auto p = Styled({{50, 50}, {250, 50}, {150, 250}}, true);
    p->GetStyle().fill.kind = PAINT_NONE;
    p->Select();
    // Without point-edit mode the marks sit on the rectangle's handles.
    EXPECT_FALSE(PixelIs(Draw(*p), 50, 250, kWhite, 60));
    p->SetEditPoints(true);
    const wxImage marked = Draw(*p);
    EXPECT_TRUE(PixelIs(marked, 50, 250, kWhite));
    EXPECT_FALSE(PixelIs(marked, 150, 250, kWhite, 60));
}

} // namespace poly_draw_test
