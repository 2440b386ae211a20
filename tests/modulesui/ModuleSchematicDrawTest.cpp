// The Module Manager's schematic drawn into a bitmap the way the schematic
// control maps it, and the hover test of a drag passing over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "modules/ModMgrSettings.h"
#include "modules/ModuleManager.h"
#include "modules/ModuleSchematicDraw.h"

namespace ModuleSchematicDrawTestHelpers {

// 20 layout units a pixel, as a zoomed-out schematic.
constexpr double kScale = 0.05;

// The header is filled before Reset() and the placement and number after it, so Reset() sees the
// size and cannot undo the other two. Width and height come from the placement, which keeps both
// descriptions of the module's size equal.
CModule SchemModule(int number, const CRect& placement, int kind = MODULE_STRAIGHT)
{
    CModule m;
    m.header.width = placement.Width();
    m.header.height = placement.Height();
    m.header.moduleKind = kind;
    m.Reset();
    m.placement = placement;
    m.number = number;
    return m;
}

// The manager drawn on white at the scale into a bitmap of the size.
wxImage Draw(CModuleManager& mm, const ModMgrSettings& settings, wxSize size, double scale = kScale)
{
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the memory DC's life before the bitmap is converted, because a
        // bitmap should not be read while a DC still has it selected.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        // The client rectangle is in layout units, so the pixel size is divided by the scale: 600
        // pixels at 0.05 become 12000 units.
        const CRect client(0, 0, static_cast<int>(size.x / scale), static_cast<int>(size.y / scale));
        DrawModuleSchematic(mm, dc, client, settings);
    }
    return bitmap.ConvertToImage();
}

bool Is(const wxImage& image, int x, int y, COLORREF c)
{
    return image.GetRed(x, y) == GetRValue(c) && image.GetGreen(x, y) == GetGValue(c) &&
           image.GetBlue(x, y) == GetBValue(c);
}

// Pixels of the rectangle (device units) for which the test holds.
int Count(const wxRect& r, const std::function<bool(int, int)>& test)
{
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            n += test(x, y) ? 1 : 0;
    return n;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Mostly the colour, however a thin line is smoothed into what lies below.
bool IsNear(const wxImage& image, int x, int y, COLORREF c)
{
    // The tolerance of 130 a channel is wide enough for white to pass as near a light colour: 255
    // is only 55 away from 200. White is therefore ruled out separately.
    return std::abs(image.GetRed(x, y) - GetRValue(c)) < 130 &&
           std::abs(image.GetGreen(x, y) - GetGValue(c)) < 130 &&
           std::abs(image.GetBlue(x, y) - GetBValue(c)) < 130 && !IsWhite(image, x, y);
}

bool IsReddish(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

} // namespace ModuleSchematicDrawTestHelpers

using namespace ModuleSchematicDrawTestHelpers;

TEST(ModuleSchematic, EmptyListShowsOnlyTheGreyHintCentredAtAnyZoom)
{
    CModuleManager empty;
    ModMgrSettings settings;
    // The settings carry 255,0,0, whose channels differ, so a hint painted in that colour would
    // fail the grey checks below.
    settings.InitAtStartup("flb=1|mfc=255,0,0");
    int widths[2] = {0, 0};
    int i = 0;
    for (const double scale : {1.0, kScale}) {
        const wxImage image = Draw(empty, settings, wxSize(600, 80), scale);
        // The bounds start inside out. If nothing is drawn, right stays -1 and left 600, and the
        // ASSERT_GE after the scan stops the test before it works with a meaningless centre.
        int left = 600, right = -1, top = 80, bottom = -1;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 600; ++x) {
                if (IsWhite(image, x, y))
                    continue;
                // Grey only, however it is smoothed.
                ASSERT_EQ(image.GetRed(x, y), image.GetGreen(x, y)) << x << "," << y;
                ASSERT_EQ(image.GetRed(x, y), image.GetBlue(x, y)) << x << "," << y;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, left) << scale;
        EXPECT_NEAR((left + right) / 2.0, 300, 4) << scale;
        EXPECT_NEAR((top + bottom) / 2.0, 40, 4) << scale;
        widths[i++] = right - left;
    }
    EXPECT_GT(widths[0], 200);
    // The hint must keep its pixel width when the scale drops from 1.0 to 0.05. The tolerance is a
    // tenth in whole numbers, so a width of 250 allows 25 either way.
    EXPECT_NEAR(widths[1], widths[0], widths[0] / 10);
}

TEST(ModuleSchematic, HiddenFrameOutlinesInTheBackgroundColourWithoutCornerMarks)
{
    // A corner module 220 pixels square, 20 pixels in from the top-left.
    const CRect placement(400, 400, 400 + 4400, 400 + 4400);
    // An empty settings string is expected to draw frame and marks, "mfb=0" neither. At 0.05 the
    // 4400 units make 220 pixels, so the module covers 20 to 240 both ways.
    const struct {
        const char* settings;
        bool frame;
    } cases[] = {{"", true}, {"mfb=0", false}};
    for (const auto& c : cases) {
        CModuleManager mm;
        mm.AddModule(SchemModule(1, placement, MODULE_CORNER));
        ModMgrSettings settings;
        settings.InitAtStartup(c.settings);
        const wxImage image = Draw(mm, settings, wxSize(300, 300));
        const COLORREF mb = settings.GetColour("mb");
        const COLORREF af = settings.GetColour("af");
        // The left edge at mid height.
        const int dark = Count(wxRect(19, 120, 3, 1), [&](int x, int y) {
            return image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100;
        });
        EXPECT_EQ(dark > 0, c.frame) << c.settings;
        if (!c.frame) {
            // Either of two columns may hold the outline, which leaves room for a pixel of
            // rounding at the edge.
            EXPECT_TRUE(Is(image, 20, 120, mb) || Is(image, 21, 120, mb)) << c.settings;
        }
        // Around the middle of the mark from the bottom middle to the right middle.
        const int marks = Count(wxRect(20 + 160, 20 + 160, 8, 8), [&](int x, int y) {
            // The mark runs from about (130, 240) to (240, 130), with its middle at (185, 185),
            // inside the 8 by 8 box. IsNear alone is loose enough to accept other shades, so red
            // must also lie more than 30 below the background's.
            return image.GetRed(x, y) < GetRValue(mb) - 30 && IsNear(image, x, y, af);
        });
        EXPECT_EQ(marks > 0, c.frame) << c.settings;
    }
}

TEST(ModuleSchematic, DraggedAndOverlappingModulesDoNotChangeTheOnesAfterThem)
{
    CModuleManager mm;
    for (int i = 0; i < 3; ++i)
        mm.AddModule(SchemModule(i + 1, CRect(400 + i * 4800, 400, 400 + i * 4800 + 4400, 4400)));
    // The flags go on the first two modules and the third stays plain, so any pen or brush left
    // over from drawing them would show in the third.
    mm.GetModule(0).flags |= MODULE_FLAG_DRAGGED;
    mm.GetModule(1).flags |= MODULE_FLAG_OVERLAPPING;
    const ModMgrSettings settings;
    const wxImage image = Draw(mm, settings, wxSize(760, 240));
    const COLORREF mb = settings.GetColour("mb");
    // Away from the number in the middle: a corner of each module's inside.
    const auto inside = [](int module) { return wxRect(30 + module * 240, 30, 40, 40); };
    // Modules start 240 pixels apart (4800 units), at x = 20, 260 and 500. The sampled squares
    // start 10 pixels inside each, at 30, 270 and 510, clear of the frames.
    EXPECT_GT(Count(inside(0), [&](int x, int y) { return IsReddish(image, x, y); }), 20);
    EXPECT_EQ(Count(inside(1), [&](int x, int y) { return !IsWhite(image, x, y); }), 0);
    EXPECT_EQ(Count(inside(2), [&](int x, int y) { return !Is(image, x, y, mb); }), 0);
    // The third module's frame is solid: every pixel down its left edge.
    EXPECT_EQ(Count(wxRect(20 + 480, 40, 2, 150), [&](int x, int y) {
                  // Two columns of 150 rows are searched but exactly 150 dark pixels are expected:
                  // a frame one pixel wide. A gap or a second dark column changes the count.
                  return image.GetRed(x, y) < 100;
              }),
              150);
}

TEST(ModuleSchematic, TrackLineNeedsTrackAtBothEnds)
{
    const ModMgrSettings settings;
    const COLORREF tl = settings.GetColour("tl");
    for (const bool both : {true, false}) {
        CModuleManager mm;
        CModule m = SchemModule(1, CRect(400, 400, 400 + 8800, 400 + 4400));
        // The position counts from the module's corner: 100 and 3000 units are 5 and 150 pixels,
        // which added to the corner at 20 give (25, 170).
        m.ends[0].trackEnds.push_back({1, 100, 3000});
        if (both)
            m.ends[1].trackEnds.push_back({2, 8700, 3000});
        mm.AddModule(m);
        const wxImage image = Draw(mm, settings, wxSize(480, 260));
        // The dot at end 0, 5 pixels in at y = 170.
        EXPECT_GT(Count(wxRect(22, 167, 6, 6), [&](int x, int y) { return Is(image, x, y, tl); }), 0)
            << both;
        // Halfway along, only the line.
        EXPECT_EQ(Count(wxRect(150, 166, 60, 8), [&](int x, int y) {
                      // The blue limit narrows IsNear's wide tolerance, so that darker pixels in
                      // the strip are not taken for the line.
                      return image.GetBlue(x, y) > 180 && IsNear(image, x, y, tl);
                  }) > 0,
                  both);
    }
}

// The steps run in order on one manager, which remembers the last hover. Each change must hand
// back the previous highlight as the old rectangle and the present one as the new, and a repeated
// position reports no change and two empty rectangles.
TEST(ModuleSchematic, HoverMarksTheEndAndTheTargetAndNamesWhatToRepaint)
{
    CModuleManager mm;
    mm.AddModule(SchemModule(1, CRect(2000, 0, 10828, 4414)));
    mm.AddModule(SchemModule(2, CRect(10828, 0, 19656, 4414)));
    const CModule& a = mm.GetModule(0);
    const CModule& b = mm.GetModule(1);
    // No pixel is read back here, so the bitmap can be smaller than the points tested, such as x =
    // 1010 for B's end. The DC is there to carry the scale.
    wxBitmap bitmap(100, 100, 24);
    wxMemoryDC dc(bitmap);
    dc.SetUserScale(kScale, kScale);
    // The hover test takes device pixels: 1500 units become 75. That point lies 500 units left of
    // A's edge at 2000, so an end is hit from outside the module.
    const auto device = [](int x, int y) {
        return wxPoint(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
    };
    const struct {
        const char* step;
        CPoint at; // layout units
        int dragged;
        bool changed;
        CRect oldRect, newRect;
        int target;
    } steps[] = {
        {"onto A's end 0", {1500, 2200}, -1, true, CRect(), a.GetBand(0), -1},
        {"again", {1500, 2200}, -1, false, CRect(), CRect(), -1},
        {"onto B's end 1", {20200, 2200}, -1, true, a.GetBand(0), b.GetBand(1), -1},
        {"onto A's centre", {6400, 2200}, -1, true, b.GetBand(1), a.placement, 0},
        {"A is dragged", {6400, 2200}, 0, true, a.placement, CRect(), -1},
    };
    for (const auto& s : steps) {
        if (s.dragged >= 0)
            mm.GetModule(s.dragged).flags |= MODULE_FLAG_DRAGGED;
        // Both rectangles start non-empty, so an expected empty one proves that the call cleared
        // it.
        CRect oldRect(1, 1, 2, 2), newRect(1, 1, 2, 2);
        EXPECT_EQ(ModuleHoverTest(mm, dc, device(s.at.x, s.at.y), oldRect, newRect), s.changed) << s.step;
        EXPECT_EQ(oldRect, s.oldRect) << s.step;
        EXPECT_EQ(newRect, s.newRect) << s.step;
        EXPECT_EQ(mm.FindFlagged(MODULE_FLAG_DROP_TARGET), s.target) << s.step;
    }
    int side = -1;
    // The drag over A itself must leave no end marked either, not just no drop target.
    EXPECT_EQ(mm.FindHotEnd(side), -1);
}
