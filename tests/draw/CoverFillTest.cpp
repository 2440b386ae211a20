// Small plain fills of a far view painted straight into the pixels look as
// cairo's own fill does: edges at fractions of a pixel, turned shapes,
// curves and rings, and always within the clip the context has, also after
// the clip changes and inside a translucent layer.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestUtil.h"
#include "scenery/CoverFill.h"
#include "scenery/DrawSurface.h"

namespace {

constexpr double kUnitsPerPixel = 25.0; // a far view
constexpr COLORREF kInk = RGB(40, 120, 200);

// The same drawing with small fills painted directly and through cairo.
void ExpectLikeCairo(const char* what, const std::function<void(DrawSurface&)>& draw,
                     int minInk = 20)
{
    auto picture = [&](bool direct) {
        return DrawOnCanvas(
            80, 60,
            [&](DrawSurface& s) {
                s.SetCoarseSmallShapes(direct);
                draw(s);
            },
            kUnitsPerPixel);
    };
    const wxImage cairo = picture(false);
    const ImageDifference d = CompareImages(cairo, picture(true));
    EXPECT_GE(d.inkPixels, minInk) << what;
    EXPECT_LE(d.worst, 40) << what;
    EXPECT_LT(d.meanPerChannel, 0.5) << what;
}

ShapeOutline Ellipse(const CRect& r)
{
    ShapeOutline o;
    o.AddEllipse(r);
    return o;
}

ShapeOutline Rect(const CRect& r)
{
    ShapeOutline o;
    o.AddRect(r);
    return o;
}

} // namespace

TEST(CoverFill, SmallFillsLookAsCairoFillsThem)
{
    struct Case {
        const char* what;
        ShapeOutline outline;
    };
    ShapeOutline turned = Rect(CRect(410, 330, 1290, 790));
    turned.Transform(Affine::Rotation(33, 850, 560));
    ShapeOutline ring = Ellipse(CRect(300, 200, 1400, 1200));
    ring.rule = ShapeOutline::Rule::EvenOdd;
    for (const ShapeOutline::Cmd& c : Ellipse(CRect(500, 400, 1200, 1000)).Commands()) {
        if (c.op == ShapeOutline::Op::Move)
            ring.MoveTo(c.x[0], c.y[0]);
        else if (c.op == ShapeOutline::Op::Curve)
            ring.CurveTo(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
        else if (c.op == ShapeOutline::Op::Close)
            ring.Close();
    }
    const Case cases[] = {
        {"rectangle on whole pixels", Rect(CRect(250, 250, 1000, 750))},
        {"rectangle between pixels", Rect(CRect(262, 239, 1013, 771))},
        {"turned rectangle", turned},
        {"ellipse", Ellipse(CRect(233, 207, 1388, 966))},
        {"thin ellipse", Ellipse(CRect(200, 600, 1100, 640))},
        {"ring", ring},
    };
    for (const Case& c : cases)
        ExpectLikeCairo(c.what, [&](DrawSurface& s) { s.Fill(c.outline, AreaPaint::Solid(kInk)); });
}

// Over another colour, as a frame's inside goes over the frame: one fill
// after the other, or both in one pass.
TEST(CoverFill, FillOverAnotherFillBlendsItsEdges)
{
    const ShapeOutline frame = Ellipse(CRect(300, 300, 1500, 1100));
    const ShapeOutline inside = Ellipse(CRect(325, 325, 1475, 1075));
    ExpectLikeCairo("inside over frame", [&](DrawSurface& s) {
        s.Fill(frame, AreaPaint::Solid(RGB(60, 60, 60)));
        s.Fill(inside, AreaPaint::Solid(kInk));
    });
    ExpectLikeCairo("framed in one pass", [&](DrawSurface& s) {
        s.FillFramed(frame, RGB(60, 60, 60), inside, AreaPaint::Solid(kInk));
    });
    ShapeOutline turned = Rect(CRect(400, 300, 1300, 900));
    ShapeOutline turnedInside = Rect(CRect(440, 340, 1260, 860));
    turned.Transform(Affine::Rotation(-20, 850, 600));
    turnedInside.Transform(Affine::Rotation(-20, 850, 600));
    ExpectLikeCairo("turned and framed", [&](DrawSurface& s) {
        s.FillFramed(turned, RGB(60, 60, 60), turnedInside, AreaPaint::Solid(kInk));
    });
}

TEST(CoverFill, StaysInsideTheClipAndFollowsItsChanges)
{
    const wxImage img = DrawOnCanvas(
        80, 60,
        [](DrawSurface& s) {
            s.SetCoarseSmallShapes(true);
            s.Save();
            s.ClipTo(CRect(0, 0, 500, 1500)); // 20 pixels wide
            s.Fill(Rect(CRect(250, 250, 1000, 750)), AreaPaint::Solid(kInk));
            s.Restore();
            // The clip is gone again for the next shape.
            s.Fill(Rect(CRect(1250, 250, 1750, 750)), AreaPaint::Solid(kInk));
        },
        kUnitsPerPixel);
    EXPECT_TRUE(PixelIs(img, 15, 20, kInk, 0));
    EXPECT_TRUE(PixelIs(img, 25, 20, RGB(255, 255, 255), 0)); // clipped off
    EXPECT_TRUE(PixelIs(img, 60, 20, kInk, 0));

    // A clip that is no set of whole pixels is cairo's to shade.
    ExpectLikeCairo("clipped by an ellipse", [](DrawSurface& s) {
        s.ClipTo(Ellipse(CRect(250, 250, 1100, 950)));
        s.Fill(Rect(CRect(200, 200, 1000, 750)), AreaPaint::Solid(kInk));
    });
}

// A translucent layer is a surface of its own, offset to the shape's place.
TEST(CoverFill, InsideATranslucentLayer)
{
    ExpectLikeCairo("layer", [](DrawSurface& s) {
        s.Fill(Rect(CRect(100, 100, 1900, 1400)), AreaPaint::Solid(RGB(200, 40, 40)));
        s.Save();
        s.ClipTo(CRect(600, 500, 1500, 1300));
        s.BeginLayer();
        s.Fill(Ellipse(CRect(700, 560, 1400, 1150)), AreaPaint::Solid(kInk));
        s.EndLayer(0.5);
        s.Restore();
    });
}

// Cover is exact: half a pixel is half the colour, and nothing is painted
// outside the target or the clip.
TEST(CoverFill, PaintsTheShareOfEachPixel)
{
    std::vector<uint32_t> pixels(8 * 4, 0xFFFFFFFFu);
    CoverTarget target{reinterpret_cast<unsigned char*>(pixels.data()), 8, 4, 8 * 4};
    CoverFill fill;
    fill.AddFigure({{-3.0, 1.0}, {2.5, 1.0}, {2.5, 2.0}, {-3.0, 2.0}});
    fill.Paint(target, 0x000000, {CRect(0, 0, 8, 3)}, false);
    EXPECT_EQ(pixels[8 * 1 + 0], 0xFF000000u);
    EXPECT_EQ(pixels[8 * 1 + 1], 0xFF000000u);
    EXPECT_NEAR(int(pixels[8 * 1 + 2] & 0xFF), 127, 1); // half covered
    EXPECT_EQ(pixels[8 * 1 + 3], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[8 * 0 + 0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[8 * 2 + 0], 0xFFFFFFFFu);

    fill.Clear();
    fill.AddFigure({{0.0, 0.0}, {8.0, 0.0}, {8.0, 4.0}, {0.0, 4.0}});
    fill.Paint(target, 0x00FF00, {CRect(2, 0, 4, 3)}, false);
    EXPECT_EQ(pixels[8 * 3 + 2], 0xFFFFFFFFu); // below the clip
    EXPECT_EQ(pixels[8 * 0 + 1], 0xFFFFFFFFu); // left of it
    EXPECT_EQ(pixels[8 * 0 + 2], 0xFF00FF00u);
}
