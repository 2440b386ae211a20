// The small drawing routines on a device context: where their pixels land,
// that they put back the pen and brush, and the text measures and fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include <cairo.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "RenderTestUtil.h"
#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "scenery/BitmapUtil.h"
#include "scenery/DrawSurface.h"
#include "scenery/DrawUtil.h"
#include "scenery/StrokeBatch.h"

namespace draw_util_test {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Pixels of the colour in row y, as runs of [first, last].
std::vector<std::pair<int, int>> RunsInRow(const wxImage& img, int y, COLORREF c)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < img.GetWidth(); ++x) {
        if (!Near(PixelAt(img, x, y), c, 60))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

} // namespace

TEST(DrawUtil, FillsCoverTheirShapeAndRestoreThePenAndBrush)
{
    wxPen pen;
    wxBrush brush;
    const wxImage img = DrawOnDc(100, 60, [&](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxGREEN_BRUSH);
        FillRectWithColour(dc, CRect(2, 2, 12, 12), kRed);
        FillDiamond(dc, CRect(20, 0, 40, 20), kRed);
        FillTriangle(dc, CRect(50, 20, 70, 50), kRed);
        FillEllipseWithColour(dc, CRect(75, 5, 95, 25), kRed);
        pen = dc.GetPen();
        brush = dc.GetBrush();
    });
    EXPECT_FALSE(pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT);
    EXPECT_EQ(brush.GetColour(), *wxGREEN);

    // The rectangle: right and bottom stay outside.
    EXPECT_TRUE(PixelIs(img, 2, 2, kRed));
    EXPECT_TRUE(PixelIs(img, 11, 11, kRed));
    EXPECT_TRUE(PixelIs(img, 12, 6, kWhite));
    EXPECT_TRUE(PixelIs(img, 6, 12, kWhite));
    // The diamond: its middle filled, the rectangle's corners not.
    EXPECT_TRUE(PixelIs(img, 30, 10, kRed));
    EXPECT_TRUE(PixelIs(img, 21, 1, kWhite));
    EXPECT_TRUE(PixelIs(img, 38, 18, kWhite));
    // The triangle is equilateral on the 20-wide bottom side: its apex is
    // 17 above the bottom (50), so row 40 is filled about the middle only.
    EXPECT_TRUE(PixelIs(img, 60, 40, kRed));
    EXPECT_TRUE(PixelIs(img, 52, 40, kWhite));
    EXPECT_TRUE(PixelIs(img, 60, 35, kRed));
    EXPECT_TRUE(PixelIs(img, 60, 31, kWhite));
    // The ellipse: the middle but not the corners.
    EXPECT_TRUE(PixelIs(img, 85, 15, kRed));
    EXPECT_TRUE(PixelIs(img, 76, 6, kWhite));
}

TEST(DrawUtil, TriangleApexMayRiseAboveTheRectangle)
{
    // A wide, low rectangle: the apex is 0.866 × 40 ≈ 35 above the bottom.
    const wxImage img = DrawOnDc(60, 60, [](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        FillTriangle(dc, CRect(10, 45, 50, 55), kRed);
    });
    EXPECT_TRUE(PixelIs(img, 30, 25, kRed));
    EXPECT_TRUE(PixelIs(img, 30, 18, kWhite));
}

TEST(DrawUtil, DashedLineStepsOnFromEachPiece)
{
    const wxImage img = DrawOnDc(60, 10, [](wxDC& dc) {
        DrawDashedLine(dc, CPoint(0, 5), CPoint(50, 5), 10, 5, kBlack, 1);
    });
    const auto runs = RunsInRow(img, 5, kBlack);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NEAR(runs[0].first, 0, 1);
    EXPECT_NEAR(runs[1].first, 15, 1);
    EXPECT_NEAR(runs[2].first, 30, 1);
    EXPECT_NEAR(runs[3].first, 45, 1);
    EXPECT_LE(runs[3].second, 50); // the last piece is cut at the end
    // Without dashes the line is drawn whole, with the current pen.
    const wxImage solid = DrawOnDc(60, 10, [](wxDC& dc) {
        dc.SetPen(wxPen(*wxRED, 1));
        DrawDashedLine(dc, CPoint(0, 5), CPoint(50, 5), 0, 0);
    });
    EXPECT_EQ(RunsInRow(solid, 5, kRed).size(), 1u);
}

TEST(DrawUtil, DashedArcRunsCounterClockwiseWithTheCurrentPen)
{
    // From the ray at 0 degrees to the ray at 90 (straight down): drawn
    // counter-clockwise on the screen, the long way over the top.
    const wxImage img = DrawOnDc(100, 100, [](wxDC& dc) {
        dc.SetPen(wxPen(*wxRED, 3));
        DrawDashedArc(dc, CRect(10, 10, 90, 90), CPoint(90, 50), CPoint(50, 90), 1000, 0);
    });
    EXPECT_TRUE(PixelIs(img, 50, 10, kRed, 60)); // top
    EXPECT_TRUE(PixelIs(img, 10, 50, kRed, 60)); // left
    EXPECT_TRUE(PixelIs(img, 78, 78, kWhite));   // the short way is left out
}

TEST(DrawUtil, ArrowDrawsShaftAndHeadOrReportsItsBounds)
{
    const wxImage img = DrawOnDc(100, 40, [](wxDC& dc) {
        dc.SetPen(*wxBLACK_PEN);
        DrawArrow(dc, CPoint(10, 20), CPoint(90, 20), 4, kRed);
    });
    EXPECT_TRUE(PixelIs(img, 30, 20, kRed, 60)); // shaft
    EXPECT_TRUE(PixelIs(img, 30, 25, kWhite));   // thin away from the head
    EXPECT_TRUE(PixelIs(img, 77, 25, kRed, 60)); // head: 16 long, 12 wide
    EXPECT_TRUE(PixelIs(img, 70, 29, kWhite));

    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    CRect bounds(1, 1, 1, 1);
    DrawArrow(dc, CPoint(10, 20), CPoint(90, 20), 4, kRed, 0, 0, &bounds);
    // The head corners lie 6 above and below the base at x 74; squares of
    // half-size 2 around start, tip and corners.
    EXPECT_EQ(bounds, CRect(8, 12, 92, 28));
    DrawArrow(dc, CPoint(10, 20), CPoint(90, 20), 0, kRed, 10, 8, &bounds);
    EXPECT_EQ(bounds, CRect(4, 10, 96, 30)); // width 0: squares of half-size 6
}

TEST(DrawUtil, PenRoutinesDrawInTheirColourAndWidth)
{
    const wxImage img = DrawOnDc(100, 100, [](wxDC& dc) {
        DrawLineWithPen(dc, CPoint(0, 10), CPoint(100, 10), kRed, 5);
        DrawArcWithPen(dc, CRect(20, 20, 80, 80), CPoint(80, 50), CPoint(20, 50), kRed, 3);
    });
    EXPECT_TRUE(PixelIs(img, 50, 8, kRed, 60));
    EXPECT_TRUE(PixelIs(img, 50, 12, kRed, 60));
    EXPECT_TRUE(PixelIs(img, 50, 15, kWhite));
    // Counter-clockwise from the right to the left: the upper half.
    EXPECT_TRUE(PixelIs(img, 50, 20, kRed, 60));
    EXPECT_TRUE(PixelIs(img, 50, 80, kWhite));
    EXPECT_TRUE(PixelIs(img, 50, 50, kWhite)); // not filled
}

TEST(DrawUtil, TextMeasuresUseTheAverageCharacterWidth)
{
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    const int avg = TextWidthForChars(dc, 1);
    ASSERT_GT(avg, 0);
    EXPECT_EQ(TextWidthForChars(dc, 7), 7 * avg);
    EXPECT_EQ(CharsForWidth(dc, 7 * avg), 7);
    EXPECT_EQ(CharsForWidth(dc, 7 * avg + (avg + 1) / 2), 8); // rounds to the nearest
    EXPECT_EQ(CharsForWidth(dc, 7 * avg + avg / 2 - 1), 7);
    EXPECT_EQ(CharsForWidth(dc, 0), 0);
}

TEST(DrawUtil, DeviceLengthFollowsTheScale)
{
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    EXPECT_EQ(DeviceLength(40, dc), 40);
    dc.SetUserScale(0.25, 0.25);
    EXPECT_EQ(DeviceLength(40, dc), 10);
}

TEST(DrawUtil, CarLoadFontComesFromTheSettingOnce)
{
    ScopedTestHome home;
    wxBitmap bmp(10, 10, 24);
    wxMemoryDC dc(bmp);
    wxFont font;
    CreateCarLoadFont(dc, font, true, true);
    ASSERT_TRUE(font.IsOk());
    EXPECT_NEAR(font.GetFractionalPointSize(), 7.0, 0.01); // "-70,..." in tenths of a point
    EXPECT_EQ(font.GetNumericWeight(), 700);
    EXPECT_TRUE(font.GetUnderlined());

    // A font already made stays.
    CreateCarLoadFont(dc, font, false, false);
    EXPECT_TRUE(font.GetUnderlined());

    // The point size holds on the device: a view zoomed out four times
    // gets a font four times as large in its units.
    GetSettings()[SettingNo::CarLoadFont].value = "120,0,1,0,Arial";
    dc.SetUserScale(0.25, 0.25);
    wxFont zoomed;
    CreateCarLoadFont(dc, zoomed, false, false);
    EXPECT_NEAR(zoomed.GetFractionalPointSize(), 48.0, 0.01);
    EXPECT_EQ(zoomed.GetNumericWeight(), 400);
    EXPECT_NE(zoomed.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_FALSE(zoomed.GetUnderlined());
}

// Gathered strokes keep the order of their colours where one crosses
// another; looks of one colour go together, also one seen earlier.
TEST(DrawUtil, StrokeBatchKeepsTheOrderOfColoursAcrossLooks)
{
    const wxImage img = DrawOnDc(60, 60, [](wxDC& dc) {
        StrokeBatch batch(dc);
        const StrokeLook red{.colour = kRed, .width = 6, .flatCaps = true};
        StrokeLook redRound = red;
        redRound.flatCaps = false;
        const StrokeLook black{.colour = kBlack, .width = 6, .flatCaps = true};
        batch.AddLine(red, CPoint(5, 10), CPoint(55, 10));
        batch.AddLine(redRound, CPoint(5, 20), CPoint(55, 20));
        batch.AddLine(black, CPoint(30, 0), CPoint(30, 60));
        batch.AddLine(redRound, CPoint(5, 40), CPoint(55, 40));
        batch.AddLine(red, CPoint(5, 50), CPoint(55, 50));
    });
    EXPECT_TRUE(PixelIs(img, 30, 10, kBlack));
    EXPECT_TRUE(PixelIs(img, 30, 20, kBlack));
    EXPECT_TRUE(PixelIs(img, 30, 40, kRed));
    EXPECT_TRUE(PixelIs(img, 30, 50, kRed));
    for (const int y : {10, 20, 40, 50})
        EXPECT_TRUE(PixelIs(img, 12, y, kRed)) << y;
}

// Lines of a batch are stroked as the context strokes a path of the same
// lines with the same pen, to the byte: ties apart, a run with a corner,
// pens of odd and even widths, a shade, near and far (where a far view's
// edges are shaded in fewer steps).
TEST(DrawUtil, StrokeBatchLinesAreStrokedAsThroughAPath)
{
    struct Case {
        double scale;
        StrokeLook look;
    };
    const Case cases[] = {
        {0.5, {.colour = RGB(0, 51, 102), .width = 10, .flatCaps = true}},
        {0.5, {.colour = kRed, .width = 3}},
        {0.5, {.colour = kBlack, .alpha = 128, .width = 24}},
        {0.0842, {.colour = RGB(0, 51, 102), .width = 10, .flatCaps = true}},
        {0.0842, {.colour = kBlack, .width = 240}},
    };
    const std::vector<std::pair<CPoint, CPoint>> ties = {
        {CPoint(100, 40), CPoint(100, 140)}, {CPoint(124, 40), CPoint(124, 140)},
        {CPoint(150, 30), CPoint(170, 150)}, {CPoint(210, 35), CPoint(190, 145)}};
    const std::vector<CPoint> run = {CPoint(40, 300), CPoint(400, 300), CPoint(700, 520)};
    for (const Case& c : cases) {
        const bool far = c.scale < 0.1;
        const wxImage batched = DrawOnDc(400, 300, [&](wxDC& dc) {
            dc.SetUserScale(c.scale, c.scale);
            StrokeBatch batch(dc, true);
            for (const auto& [a, b] : ties)
                batch.AddLine(c.look, a, b);
            for (size_t i = 1; i < run.size(); ++i)
                batch.AddLine(c.look, run[i - 1], run[i]);
        });
        const wxImage pathed = DrawOnDc(400, 300, [&](wxDC& dc) {
            dc.SetUserScale(c.scale, c.scale);
            wxGraphicsContext* gc = dc.GetGraphicsContext();
            ASSERT_NE(gc, nullptr);
            const wxColour rgb = ToWxColour(c.look.colour);
            wxGraphicsPenInfo info(wxColour(rgb.Red(), rgb.Green(), rgb.Blue(), c.look.alpha),
                                   c.look.width);
            info.Cap(c.look.flatCaps ? wxCAP_BUTT : wxCAP_ROUND).Join(wxJOIN_ROUND);
            gc->SetPen(gc->CreatePen(info));
            wxGraphicsPath path = gc->CreatePath();
            for (const auto& [a, b] : ties) {
                path.MoveToPoint(a.x, a.y);
                path.AddLineToPoint(b.x, b.y);
            }
            path.MoveToPoint(run[0].x, run[0].y);
            for (size_t i = 1; i < run.size(); ++i)
                path.AddLineToPoint(run[i].x, run[i].y);
            auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
            if (far) {
                cairo_save(cr);
                cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
                cairo_set_tolerance(cr, DrawSurface::kCoarseTolerancePixels);
            }
            gc->StrokePath(path);
            if (far)
                cairo_restore(cr);
        });
        ASSERT_EQ(batched.GetSize(), pathed.GetSize());
        EXPECT_EQ(std::memcmp(batched.GetData(), pathed.GetData(), size_t(400) * 300 * 3), 0)
            << "scale " << c.scale << ", width " << c.look.width;
    }
}

// Chains that grow in turn keep their own points: two rails laid piece by
// piece, one of them reached from its far end, a tie between them and a
// run whose middle points fall on its line. Drawn twice, as the second
// drawing takes over the first one's tables, both are stroked as the
// context strokes the same polylines.
TEST(DrawUtil, StrokeBatchChainsGrowInTurnAsTheirOwnPolylines)
{
    const StrokeLook look{.colour = RGB(80, 80, 80), .width = 6};
    auto batched = [&] {
        return DrawOnDc(200, 120, [&](wxDC& dc) {
            dc.SetUserScale(0.5, 0.5);
            StrokeBatch batch(dc);
            batch.AddLine(look, CPoint(0, 20), CPoint(100, 20));
            batch.AddLine(look, CPoint(0, 80), CPoint(100, 80));
            batch.AddLine(look, CPoint(100, 20), CPoint(200, 40));
            batch.AddLine(look, CPoint(100, 80), CPoint(200, 100));
            batch.AddLine(look, CPoint(150, 120), CPoint(150, 200));
            batch.AddLine(look, CPoint(300, 40), CPoint(200, 40)); // onto the first rail's end
            batch.AddLine(look, CPoint(200, 100), CPoint(260, 160));
            for (int x = 0; x < 360; x += 60)
                batch.AddLine(look, CPoint(x, 220), CPoint(x + 60, 220));
        });
    };
    const std::vector<std::vector<CPoint>> lines = {
        {CPoint(0, 20), CPoint(100, 20), CPoint(200, 40), CPoint(300, 40)},
        {CPoint(0, 80), CPoint(100, 80), CPoint(200, 100), CPoint(260, 160)},
        {CPoint(150, 120), CPoint(150, 200)},
        {CPoint(0, 220), CPoint(360, 220)}};
    const wxImage pathed = DrawOnDc(200, 120, [&](wxDC& dc) {
        dc.SetUserScale(0.5, 0.5);
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        ASSERT_NE(gc, nullptr);
        wxGraphicsPenInfo info(ToWxColour(look.colour), look.width);
        info.Cap(wxCAP_ROUND).Join(wxJOIN_ROUND);
        gc->SetPen(gc->CreatePen(info));
        wxGraphicsPath path = gc->CreatePath();
        for (const std::vector<CPoint>& line : lines) {
            path.MoveToPoint(line[0].x, line[0].y);
            for (size_t i = 1; i < line.size(); ++i)
                path.AddLineToPoint(line[i].x, line[i].y);
        }
        gc->StrokePath(path);
    });
    for (int drawing = 0; drawing < 2; ++drawing) {
        const wxImage img = batched();
        ASSERT_EQ(img.GetSize(), pathed.GetSize());
        EXPECT_EQ(std::memcmp(img.GetData(), pathed.GetData(), size_t(200) * 120 * 3), 0)
            << "drawing " << drawing;
    }
}

} // namespace draw_util_test
