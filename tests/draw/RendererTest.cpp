// The shape renderers on a memory DC: fills, hatches, picture fills
// (stretched, flipped, masked, tiled), frames, rotations and translucency,
// checked at known pixels.
#include <gtest/gtest.h>

#include <set>

#include "RenderTestUtil.h"
#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "scenery/CarImage.h"
#include "scenery/Renderer.h"

namespace renderer_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

ObjStyle Style(int fillKind, COLORREF fill, int lineKind = 0, COLORREF line = 0, int width = 0)
{
    ObjStyle s;
    s.fill.kind = fillKind;
    s.fill.color = fill;
    s.line.kind = lineKind;
    s.line.color = line;
    s.lineWidth = width;
    return s;
}

void DrawRect(DrawSurface& s, Renderer& r, const CRect& rect, const ObjStyle& style,
              const RotationList* rot = nullptr, CarImage* image = nullptr, bool mask = false)
{
    r.Setup(rect, RotatedCorners(rect, rot), style, rot);
    r.SetImage(image, mask);
    r.Render(s, rot, nullptr);
}

// A picture file: left half red, right half blue, top-left pixel white (the key).
CString WritePicture(const std::filesystem::path& dir, const char* name)
{
    wxImage img = MakePicture(20, 10, kRed, CRect(10, 0, 20, 10), kBlue);
    img.SetRGB(0, 0, 255, 255, 255);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(img.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    return CString(path);
}

} // namespace

TEST(Renderer, EmptyStyleDrawsNothing)
{
    RectRenderer rect;
    EllipseRenderer ellipse;
    const wxImage img = DrawOnCanvas(60, 60, [&](DrawSurface& s) {
        DrawRect(s, rect, CRect(10, 10, 50, 50), ObjStyle());
        DrawRect(s, ellipse, CRect(10, 10, 50, 50), Style(0, 0, 1, kRed, 0));
    });
    for (int y = 0; y < 60; y += 5)
        for (int x = 0; x < 60; x += 5)
            ASSERT_TRUE(PixelIs(img, x, y, kWhite));
}

TEST(Renderer, SolidFillAndCentredFrame)
{
    RectRenderer rect;
    // Line 6 wide: the band covers 3 units either side of the outline.
    const wxImage img = DrawOnCanvas(80, 80, [&](DrawSurface& s) {
        DrawRect(s, rect, CRect(20, 20, 60, 60), Style(1, kGreen, 1, kBlue, 6));
    });
    EXPECT_TRUE(PixelIs(img, 40, 40, kGreen));
    EXPECT_TRUE(PixelIs(img, 18, 40, kBlue));
    EXPECT_TRUE(PixelIs(img, 21, 40, kBlue));
    EXPECT_TRUE(PixelIs(img, 24, 40, kGreen));
    EXPECT_TRUE(PixelIs(img, 15, 40, kWhite));
}

TEST(Renderer, EllipseFillsItsInsideOnly)
{
    EllipseRenderer ellipse;
    const wxImage img = DrawOnCanvas(80, 80, [&](DrawSurface& s) {
        DrawRect(s, ellipse, CRect(10, 10, 70, 70), Style(1, kRed));
    });
    EXPECT_TRUE(PixelIs(img, 40, 40, kRed));
    EXPECT_TRUE(PixelIs(img, 12, 12, kWhite)); // corner of the box
    EXPECT_TRUE(PixelIs(img, 12, 40, kRed));
}

TEST(Renderer, HatchShowsHatchColourOnFillColour)
{
    RectRenderer rect;
    ObjStyle style = Style(2, kGreen);
    style.fill.hatch = kBlack;
    style.fill.hatchType = 4; // cross: one line every 8 pixels each way
    const wxImage img = DrawOnCanvas(64, 64, [&](DrawSurface& s) {
        s.SetAntialias(false);
        DrawRect(s, rect, CRect(0, 0, 64, 64), style);
    });
    int black = 0, green = 0;
    for (int x = 8; x < 56; ++x) {
        const COLORREF c = PixelAt(img, x, 20);
        black += Near(c, kBlack);
        green += Near(c, kGreen);
    }
    EXPECT_EQ(black, 6); // one vertical line per 8 pixels
    EXPECT_EQ(black + green, 48);
}

TEST(Renderer, TranslucencyBlendsAndOutOfRangeIsOpaque)
{
    struct Case {
        int transparency;
        int expectedRed; // red channel of a red shape over white
    };
    const Case cases[] = {{0, 0}, {255, 0}, {300, 0}, {-5, 0}, {128, 128}, {254, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparency);
        RectRenderer rect;
        ObjStyle style = Style(1, RGB(0, 0, 0));
        style.fill.transparency = c.transparency;
        const wxImage img = DrawOnCanvas(
            40, 40, [&](DrawSurface& s) { DrawRect(s, rect, CRect(0, 0, 40, 40), style); });
        // Black over white at opacity (255 - t) / 255 leaves t of the white.
        EXPECT_NEAR(img.GetRed(20, 20), c.expectedRed, 2);
    }
}

TEST(Renderer, RotationTurnsTheShapeClockwiseOnScreen)
{
    RectRenderer rect;
    // A long bar along x, turned by 90 degrees about its centre, stands upright.
    const RotationList rot{{90, CPoint(50, 50)}};
    const wxImage img = DrawOnCanvas(100, 100, [&](DrawSurface& s) {
        DrawRect(s, rect, CRect(10, 45, 90, 55), Style(1, kRed), &rot);
    });
    EXPECT_TRUE(PixelIs(img, 50, 15, kRed));
    EXPECT_TRUE(PixelIs(img, 50, 85, kRed));
    EXPECT_TRUE(PixelIs(img, 15, 50, kWhite));
    // Two entries apply in order: 30 then 60 degrees is the same quarter turn.
    const RotationList two{{30, CPoint(50, 50)}, {60, CPoint(50, 50)}};
    const wxImage img2 = DrawOnCanvas(100, 100, [&](DrawSurface& s) {
        DrawRect(s, rect, CRect(10, 45, 90, 55), Style(1, kRed), &two);
    });
    EXPECT_TRUE(PixelIs(img2, 50, 15, kRed));
    EXPECT_TRUE(PixelIs(img2, 15, 50, kWhite));
}

TEST(Renderer, PictureFillStretchesFlipsAndMasks)
{
    ScopedTestHome home;
    CarImage image;
    ASSERT_TRUE(image.Load(WritePicture(home.Dir(), "pic.png"), false, true));
    struct Case {
        int flip;
        COLORREF left, right, top;
    };
    // The picture: red left half, blue right half; flips 1 and 3 swap them.
    const Case cases[] = {{0, kRed, kBlue, kRed},
                          {1, kBlue, kRed, kBlue},
                          {2, kRed, kBlue, kRed},
                          {3, kBlue, kRed, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        RectRenderer rect;
        ObjStyle style = Style(3, kGreen);
        style.fill.flip = c.flip;
        const wxImage img = DrawOnCanvas(100, 60, [&](DrawSurface& s) {
            DrawRect(s, rect, CRect(0, 0, 100, 50), style, nullptr, &image, false);
        });
        EXPECT_TRUE(PixelIs(img, 25, 25, c.left, 12));
        EXPECT_TRUE(PixelIs(img, 75, 25, c.right, 12));
        EXPECT_TRUE(PixelIs(img, 50, 55, kWhite)); // below the object
    }
    // Without a mask the key colour shows; with it, the key pixel's corner is clear.
    RectRenderer rect;
    const wxImage opaque = DrawOnCanvas(100, 60, [&](DrawSurface& s) {
        s.SetAntialias(false);
        DrawRect(s, rect, CRect(0, 0, 100, 50), Style(3, kGreen), nullptr, &image, false);
    });
    const wxImage masked = DrawOnCanvas(100, 60, [&](DrawSurface& s) {
        s.SetAntialias(false);
        DrawRect(s, rect, CRect(0, 0, 100, 50), Style(3, kGreen), nullptr, &image, true);
    });
    EXPECT_TRUE(PixelIs(opaque, 1, 1, kWhite, 40));
    EXPECT_TRUE(PixelIs(masked, 1, 1, kWhite, 40));
    EXPECT_TRUE(PixelIs(masked, 25, 25, kRed, 12));
}

TEST(Renderer, TilesRepeatOnMultiplesOfTheTileSize)
{
    ScopedTestHome home;
    CarImage image;
    ASSERT_TRUE(image.Load(WritePicture(home.Dir(), "tile.png"), false, true));
    RectRenderer rect;
    ObjStyle style = Style(3, kGreen);
    style.fill.tiled = true;
    // Tiles of 20 × 10 pixels from the origin, whatever the object's corner.
    const wxImage img = DrawOnCanvas(100, 60, [&](DrawSurface& s) {
        DrawRect(s, rect, CRect(5, 5, 95, 55), style, nullptr, &image, false);
    });
    EXPECT_TRUE(PixelIs(img, 45, 15, kRed, 20));  // x 40..49 is a left half
    EXPECT_TRUE(PixelIs(img, 55, 15, kBlue, 20)); // x 50..59 a right half
    EXPECT_TRUE(PixelIs(img, 85, 35, kRed, 20));
    EXPECT_TRUE(PixelIs(img, 2, 2, kWhite));
}

TEST(Renderer, TileSizeNeverZeroWhenZoomedOut)
{
    // The tile is the picture's pixel size in logical units; where that
    // falls below one unit the tile is one unit, so tiling still advances.
    DrawOnCanvas(
        50, 50,
        [&](DrawSurface& s) {
            const CSize tile = TileSizeFor(s, 20, 10);
            EXPECT_EQ(tile.cx, 20000);
            EXPECT_EQ(tile.cy, 10000);
        },
        1000.0);
    DrawOnCanvas(
        50, 50,
        [&](DrawSurface& s) {
            const CSize tile = TileSizeFor(s, 20, 10);
            EXPECT_EQ(tile.cx, 1);
            EXPECT_EQ(tile.cy, 1);
        },
        0.001);
}

TEST(Renderer, PolygonOutlineAndPolylineStroke)
{
    ScopedTestHome home;
    PolyRenderer poly;
    const std::vector<CPoint> tri{{10, 10}, {90, 10}, {50, 90}};
    const ObjStyle style = Style(1, kGreen, 1, kBlue, 4);
    const wxImage img = DrawOnCanvas(100, 100, [&](DrawSurface& s) {
        poly.Setup(CRect(10, 10, 90, 90), RotatedCorners(CRect(10, 10, 90, 90), nullptr), style,
                   nullptr);
        poly.SetPoints(tri, true, nullptr, false, nullptr);
        poly.Render(s, nullptr, nullptr);
    });
    EXPECT_TRUE(PixelIs(img, 50, 40, kGreen));
    EXPECT_TRUE(PixelIs(img, 50, 10, kBlue)); // top edge
    EXPECT_TRUE(PixelIs(img, 10, 80, kWhite));

    // An open polyline with width 0 and no fill is still stroked, and its
    // closing edge is not drawn.
    const ObjStyle thin = Style(1, kGreen, 1, kRed, 0);
    const wxImage open = DrawOnCanvas(100, 100, [&](DrawSurface& s) {
        s.SetAntialias(false);
        poly.Setup(CRect(10, 10, 90, 90), {}, thin, nullptr);
        poly.SetPoints(tri, false, nullptr, false, nullptr);
        poly.Render(s, nullptr, nullptr);
    });
    // One pixel wide, on one of the two rows that meet at y 10.
    EXPECT_TRUE(PixelIs(open, 50, 9, kRed, 10) || PixelIs(open, 50, 10, kRed, 10));
    EXPECT_TRUE(PixelIs(open, 50, 40, kWhite)); // no fill
    EXPECT_TRUE(PixelIs(open, 30, 50, kWhite)); // no closing edge from (50,90) to (10,10)
}

TEST(Renderer, SmoothVertexRoundsOnlyItsCorner)
{
    PolyRenderer poly;
    const std::vector<CPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::set<int> smooth{1};
    poly.Setup(CRect(0, 0, 100, 100), {}, Style(1, kRed), nullptr);
    poly.SetPoints(square, true, &smooth, false, nullptr);
    const ShapeOutline o = poly.SmoothOutline(square);
    // Starts at the middle of the last edge; the smooth corner is one curve
    // from (50, 0) to (100, 50) with both control points on the vertex.
    ASSERT_FALSE(o.Commands().empty());
    EXPECT_EQ(o.Commands()[0].x[0], 0);
    EXPECT_EQ(o.Commands()[0].y[0], 50);
    int curves = 0;
    for (const auto& c : o.Commands())
        if (c.op == ShapeOutline::Op::Curve) {
            ++curves;
            EXPECT_EQ(c.x[0], 100);
            EXPECT_EQ(c.y[0], 0);
            EXPECT_EQ(c.x[2], 100);
            EXPECT_EQ(c.y[2], 50);
        }
    EXPECT_EQ(curves, 1);
    const ShapeRegion region =
        poly.BuildRegion(DrawSurface(static_cast<cairo_surface_t*>(nullptr)), false, false);
    EXPECT_FALSE(region.Contains(98, 2)); // cut off by the curve
    EXPECT_TRUE(region.Contains(2, 2));   // a sharp corner
    EXPECT_TRUE(region.Contains(98, 98));
}

TEST(Renderer, PolylineRegionOnlyAboveMinLineClipWidth)
{
    ScopedTestHome home;
    PolyRenderer poly;
    const std::vector<CPoint> line{{0, 50}, {100, 50}};
    DrawSurface none(static_cast<cairo_surface_t*>(nullptr));
    for (int width : {10, 20, 30}) {
        SCOPED_TRACE(width);
        poly.Setup(CRect(0, 50, 100, 50), {}, Style(0, 0, 1, kRed, width), nullptr);
        poly.SetPoints(line, false, nullptr, false, nullptr);
        const ShapeRegion r = poly.BuildRegion(none, false, true);
        // The default threshold is 20 units.
        EXPECT_EQ(r.IsEmpty(), width <= 20);
        if (!r.IsEmpty()) {
            EXPECT_TRUE(r.Contains(50, 50 + width / 2 - 1));
            EXPECT_FALSE(r.Contains(50, 50 + width / 2 + 1));
        }
    }
}

TEST(Renderer, LinePaintsByKind)
{
    ScopedTestHome home;
    const CString pic = WritePicture(home.Dir(), "line.png");
    struct Case {
        int kind;
        CString file;
        AreaPaint::Kind expected;
    };
    const Case cases[] = {{0, "", AreaPaint::Kind::None},
                          {1, "", AreaPaint::Kind::Solid},
                          {2, "", AreaPaint::Kind::Hatch},
                          {3, pic, AreaPaint::Kind::Picture},
                          {3, CString((home.Dir() / "gone.png").string()), AreaPaint::Kind::None},
                          {7, "", AreaPaint::Kind::None}};
    for (const Case& c : cases) {
        PaintSpec line;
        line.kind = c.kind;
        line.bitmap = c.file;
        std::shared_ptr<const SurfacePicture> held;
        EXPECT_EQ(MakeLinePaint(line, held).kind, c.expected) << c.kind << " " << c.file.c_str();
    }
    PaintSpec odd;
    odd.kind = 9;
    odd.color = kRed;
    EXPECT_EQ(MakeFillPaint(odd).kind, AreaPaint::Kind::Solid);
}

} // namespace renderer_test
