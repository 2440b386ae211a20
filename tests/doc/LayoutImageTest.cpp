// Pictures of the whole layout without a window: their sizes and retries,
// the plain-picture settings a saved picture uses and gives back, and the
// printed page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "MessageBox.h"
#include "common/TempDir.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "foundation/TraceLog.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"
#include "view/DisplayFlags.h"
#include "view/LayoutImage.h"
#include "view/LayoutPrintout.h"
#include "doc/DocTestFixture.h"

using namespace doctest;

namespace {

// Told apart from everything else drawn here by its green of 140: white has 255, the red
// background 0, and the dark line test wants less than 60.
constexpr COLORREF kGround = RGB(20, 140, 40);

void MakePlainLayout(Layout& layout, int width, int height)
{
    layout.SetWidth(width);
    layout.SetHeight(height);
    layout.SetFillColorValue(kGround);
}

// Exact match in all three channels, with no tolerance, so sample points must lie away from edges
// where colours could blend.
bool IsGround(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) == GetRValue(kGround) && img.GetGreen(x, y) == GetGValue(kGround) &&
           img.GetBlue(x, y) == GetBValue(kGround);
}

bool IsWhite(const wxImage& img, int x, int y)
{
    return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
}

// The export limit for the length of a test.
struct PixelLimit {
    // The setter hands back the limit it replaces, and the destructor puts that one back. This
    // also happens when a failed ASSERT leaves the test early, so a tiny limit can't leak into
    // later tests.
    explicit PixelLimit(int64_t pixels) : old(SetExportPixelLimit(pixels)) {}
    ~PixelLimit() { SetExportPixelLimit(old); }
    int64_t old;
};

} // namespace

TEST(LayoutImage, SizeOfASavedPicture)
{
    // A size is divided by 6 first and then multiplied by percent / 25, so 150 percent is the full
    // six sixths. At 100 percent, 6005 gives 1000 * 4 = 4000 rather than 4003, and 11 gives 1 * 4
    // = 4 rather than 7. Anything below 6 comes out as 0.
    struct Case {
        int width, height, percent;
        CSize expected;
    } cases[] = {
        {6000, 3000, 150, CSize(6000, 3000)},
        {6000, 3000, 100, CSize(4000, 2000)},
        {6005, 11, 100, CSize(4000, 4)}, // the sixths are whole first
        {5, 5, 100, CSize(0, 0)},
    };
    for (const Case& c : cases) {
        const CSize s = LayoutImageSize(c.width, c.height, c.percent);
        EXPECT_EQ(s.cx, c.expected.cx) << c.width << " at " << c.percent;
        EXPECT_EQ(s.cy, c.expected.cy) << c.height << " at " << c.percent;
    }
}

TEST(LayoutImage, RefusedSizesAreRetriedAtThreeQuartersThreeTimes)
{
    ScriptedMessageBoxes boxes;
    Layout layout;
    MakePlainLayout(layout, 4000, 4000);
    wxImage out;
    {
        // 1000 -> 750 -> 562 -> 421: the fourth attempt fits.
        PixelLimit limit(421 * 421);
        // The limit is inclusive: 421 * 421 pixels pass when exactly that many are allowed, while
        // 562 * 562 are still refused. The size is cut down at each step, 562.5 to 562 and 421.5
        // to 421.
        ASSERT_TRUE(RenderLayoutToImage(1000, 1000, layout, nullptr, 0, out));
        EXPECT_EQ(out.GetWidth(), 421);
        EXPECT_EQ(out.GetHeight(), 421);
        EXPECT_TRUE(IsGround(out, 210, 210));
        // Refusals that end in a smaller picture stay silent; the user sees a message only when
        // the last attempt fails too.
        EXPECT_TRUE(boxes.Shown().empty());
    }
    {
        PixelLimit limit(420 * 420);
        // One pixel less per side refuses the fourth attempt as well. A fifth, at 315 x 315, would
        // fit, so the failure shows that the retries stop after three.
        EXPECT_FALSE(RenderLayoutToImage(1000, 1000, layout, nullptr, 0, out));
        // The same recorder served the block above, so a count of one also shows that the message
        // comes once and not per attempt.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), CString("Cannot create export image"));
    }
}

TEST(LayoutImage, BackgroundTooLargeToStretchIsHalvedUntilItFits)
{
    ScriptedMessageBoxes boxes;
    Layout layout;
    MakePlainLayout(layout, 1000, 500);
    wxImage red(10, 10);
    red.SetRGB(wxRect(0, 0, 10, 10), 230, 0, 0);
    // Placed four times the layout's size: 400 x 200 pixels onto a 100 x 50
    // picture; with the limit at the picture's own area only the second
    // halving (100 x 50 at the corner) can be stretched.
    layout.SetBackgroundOrigin(CPoint(-1500, -750));
    // In pixels, at a tenth of the layout's size, this is 400 x 200 placed at (-150, -75), so the
    // picture is filled completely and its centre must be red. Halving goes from 80000 pixels to
    // 20000 and then to the 5000 allowed.
    layout.SetBackgroundSize(CSize(4000, 2000));
    PixelLimit limit(100 * 50);
    wxImage out;
    ASSERT_TRUE(RenderLayoutToImage(100, 50, layout, &red, VF_BACKGROUND, out));
    EXPECT_EQ(out.GetRed(50, 25), 230);
    EXPECT_EQ(out.GetGreen(50, 25), 0);
    // Without flag 0x4 the picture stays out.
    ASSERT_TRUE(RenderLayoutToImage(100, 50, layout, &red, 0, out));
    EXPECT_TRUE(IsGround(out, 50, 25));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(LayoutImage, SavedPictureUsesThePlainSettingsAndGivesThemBack)
{
    ScriptedMessageBoxes boxes;
    ScopedTempDir dir("layoutimage");
    Layout layout;
    MakePlainLayout(layout, 600, 300);
    // A reference into the layout, as labels below is into the settings, so expectRestored reads
    // the live values after each save and not copies taken before it.
    RoadStyle& style = layout.GetTracks().GetRoadStyles().GetStyle(0);
    style.trkcol = RGB(1, 2, 3);
    style.trkwid = 7;
    Tracks& t = layout.GetTracks();
    // A horizontal line at y 150 from x 60 to 540. At 150 percent the picture has one pixel per
    // layout unit, so column 300 crosses the middle of the line.
    t.NewTrack(t.GetJxnList().GetAt(t.NewJxn(60, 150, 0))->id,
               t.GetJxnList().GetAt(t.NewJxn(540, 150, 0))->id, false);
    CString& labels = GetSettings()[SettingNo::TrackLabelParams].value;
    const CString oldLabels = labels;
    labels = "1,2";
    uint32_t viewFlags = 0x53;
    layout.SetDisplayFlags(0x53);

    // Run after a plain save, a save with the view's own style and a failed save, since each of
    // these paths must leave the settings as they were.
    const auto expectRestored = [&] {
        EXPECT_EQ(viewFlags, 0x53u);
        EXPECT_EQ(style.trkcol, RGB(1, 2, 3));
        EXPECT_EQ(style.trkwid, 7);
        EXPECT_EQ(labels, CString("1,2"));
        EXPECT_EQ(layout.GetDisplayFlags(), 0x53u);
    };

    const std::string path = (dir.Path() / "plain.png").string();
    ASSERT_TRUE(SaveLayoutImage(path.c_str(), 150, layout, nullptr, viewFlags));
    expectRestored();
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path)));
    EXPECT_EQ(back.GetWidth(), 600);
    EXPECT_EQ(back.GetHeight(), 300);
    // The track line is drawn black and thin, as in every plain picture.
    const auto lineRows = [](const wxImage& img) {
        int rows = 0;
        for (int y = 0; y < img.GetHeight(); ++y)
            if (img.GetRed(300, y) < 60 && img.GetGreen(300, y) < 60)
                ++rows;
        return rows;
    };
    // Counts dark rows in one column. The ground doesn't count, as its green is 140, but both
    // black and the style's own (1, 2, 3) do, so it is the thickness that tells the two saves
    // apart.
    EXPECT_GE(lineRows(back), 1);
    EXPECT_LE(lineRows(back), 2);
    // The view's own flags and style: the wide line.
    ASSERT_TRUE(SaveLayoutImage(path.c_str(), 150, layout, nullptr, viewFlags, false));
    ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(path)));
    EXPECT_GE(lineRows(back), 4);
    expectRestored();

    // A name no encoder takes fails with the message, and gives them back too.
    EXPECT_FALSE(SaveLayoutImage((dir.Path() / "plain.xyz").string().c_str(), 100, layout,
                                 nullptr, viewFlags));
    EXPECT_EQ(boxes.LastText(), CString("Failed to save export image file"));
    expectRestored();
    // The settings are not part of this layout and outlast it, so the old text goes back for the
    // tests that follow.
    labels = oldLabels;
}

namespace {

wxImage PrintPage(Layout& layout, uint32_t flags, int width, int height,
                  const wxImage* background = nullptr)
{
    wxBitmap bmp(width, height, 24);
    {
        // The inner block ends the DC's life before the bitmap is converted: a bitmap should not
        // be read while it is still selected into a DC.
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CLayoutPrintout printout(layout, background, flags);
        printout.SetDC(&dc);
        printout.SetPageSizePixels(width, height);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns an image.
        EXPECT_TRUE(printout.OnPrintPage(1));
    }
    return bmp.ConvertToImage();
}

std::string ReadText(const std::filesystem::path& p)
{
    // A file that can't be opened yields an empty string, so a search in the result then fails the
    // test.
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(LayoutPrint, PageOfAnotherAspectIsCentredWithTheLayoutsAspect)
{
    Layout layout;
    MakePlainLayout(layout, 2000, 1000);
    // A square page: the layout takes the full width, half the height,
    // centred; its border shows where it lies.
    const wxImage page = PrintPage(layout, 0, 300, 300);
    // Starts inside out, so the first pixel that isn't white sets all four sides. A blank page
    // leaves it at 300 and -1, which fails the checks below. Right and bottom hold the last drawn
    // pixel, not one past it.
    CRect drawn(300, 300, -1, -1);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (!IsWhite(page, x, y)) {
                drawn.left = std::min<int>(drawn.left, x);
                drawn.top = std::min<int>(drawn.top, y);
                drawn.right = std::max<int>(drawn.right, x);
                drawn.bottom = std::max<int>(drawn.bottom, y);
            }
    EXPECT_LE(drawn.left, 2);
    EXPECT_GE(drawn.right, 297);
    // The scale is 300 / 2000 = 0.15, so the layout is 150 pixels high with (300 - 150) / 2 = 75
    // above it, and its last row is 75 + 150 - 1 = 224.
    EXPECT_NEAR(drawn.top, 75, 2);
    EXPECT_NEAR(drawn.bottom, 224, 2);

    // A tall background placed over the right half shows there only.
    wxImage red(10, 10);
    red.SetRGB(wxRect(0, 0, 10, 10), 230, 0, 0);
    layout.SetBackgroundOrigin(CPoint(1000, 0));
    layout.SetBackgroundSize(CSize(1000, 1000));
    // On the page the background covers x 150 to 300 and y 75 to 225, so (225, 150) is its centre
    // and (225, 60) lies just above it.
    const wxImage withPicture = PrintPage(layout, VF_BACKGROUND, 300, 300, &red);
    EXPECT_EQ(withPicture.GetRed(225, 150), 230);
    EXPECT_EQ(withPicture.GetRed(225, 60), 255); // outside the printed area
    // White although the layout has a green fill colour: the page leaves the ground unprinted.
    EXPECT_TRUE(IsWhite(withPicture, 75, 150));
}

TEST_F(DocTest, PrintedPageShowsEveryTrainOnlyWithTheTrainsFlag)
{
    const fs::path p = dir.Path() / "Sample.kzm";
    fs::copy_file(fs::path(VM_SOURCE_DIR) / "data/Layouts/Sample.kzm", p);
    CKZMDoc* doc = Open(p);
    ASSERT_NE(doc, nullptr);
    Layout& layout = doc->GetLayout();
    ASSERT_GT(layout.GetTrains().GetCount(), 0);
    Car& lead = layout.GetTrains().GetTrainAt(0)->GetCars()[0];
    // Brings the rectangle up to date before it is copied; the area compared below depends on it.
    lead.UpdateBounds();
    CRect car = lead.rect;
    // Only the copy is normalized. With left and right or top and bottom swapped, the loops in
    // changedPixels would not run and would report no change.
    car.NormalizeRect();

    // The page has the layout's aspect; the car's rectangle mapped onto it.
    const int width = 1600;
    const int height = static_cast<int>(int64_t(width) * layout.GetHeight() / layout.GetWidth());
    // One factor serves both axes without an offset, because a page of the layout's own aspect
    // needs no centring.
    const double f = double(width) / layout.GetWidth();
    const auto changedPixels = [&](const wxImage& a, const wxImage& b) {
        int n = 0;
        for (int y = int(car.top * f); y <= int(car.bottom * f) && y < height; ++y)
            for (int x = int(car.left * f); x <= int(car.right * f) && x < width; ++x)
                if (x >= 0 && y >= 0 &&
                    (a.GetRed(x, y) != b.GetRed(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y)))
                    ++n;
        return n;
    };
    const uint32_t flags = VF_TRACK_LINES | VF_SCENERY_FG;
    const fs::path trace = dir.Path() / "trace.txt";
    TraceOpen(trace.string().c_str(), false);
    const wxImage without = PrintPage(layout, flags, width, height);
    // Closed before the file is read and before the page with trains is printed, so the text found
    // comes from the print without them.
    TraceClose();
    EXPECT_NE(ReadText(trace).find("NOT DRAWING TRAINS"), std::string::npos);
    const wxImage with = PrintPage(layout, flags | VF_TRAINS, width, height);
    // Compares only the area of the first train's leading car. The repeat below, printed after the
    // page with trains, shows that the difference comes from the flag and not from something the
    // earlier prints left behind.
    EXPECT_GT(changedPixels(with, without), 0);
    // Drawn twice without trains, the page is the same.
    EXPECT_EQ(changedPixels(PrintPage(layout, flags, width, height), without), 0);
}
