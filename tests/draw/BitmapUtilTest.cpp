// Picture routines: trimming, scaling with a key colour, rotation bands,
// mirroring, colour replacement and PNG saving with the key transparent.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestUtil.h"
#include "common/TempDir.h"
#include "scenery/BitmapUtil.h"

namespace bitmap_util_test {

namespace {

// Each test builds a small picture in memory, runs one routine over it and checks sizes and single
// pixels against positions worked out by hand. Routines that take a separate target are checked
// through that target, and the in-place forms through the image they change. The file tests save
// pictures to a temporary folder and go through the path-based routines from there. White is the
// key colour and the reddish car colour stands for content, so a wrong crop, blend or alpha shows
// as a wrong colour at a known point.
constexpr COLORREF kKey = RGB(255, 255, 255);
constexpr COLORREF kCar = RGB(200, 30, 30);

// A gradient that tells every pixel apart.
wxImage Gradient(int w, int h)
{
    // The pixels start uninitialised, which is fine because the loops write each one.
    wxImage img(w, h, false);
    // Red and green repeat every 256 pixels, so blue carries the higher parts of x and y: (300,
    // 260) gives red 44, green 4 and blue 1 + 8 = 9. Colours stay unique up to 2048 × 8192 pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetRGB(x, y, x % 256, y % 256, (x / 256 + 8 * (y / 256)) % 256);
    return img;
}

} // namespace

TEST(BitmapUtil, TrimCutsKeyBordersAndKeepsTheKey)
{
    // 10 × 8 white with a car block at (3..6, 2..5): key borders all round.
    const wxImage src = MakePicture(10, 8, kKey, CRect(3, 2, 7, 6), kCar);
    wxImage out;
    ASSERT_TRUE(TrimImageInto(src, out, true, true, true));
    EXPECT_EQ(out.GetWidth(), 4);
    EXPECT_EQ(out.GetHeight(), 4);
    // The key colour survives in the corner for later transparency.
    EXPECT_EQ(PixelAt(out, 0, 0), kKey);
    // The crop is exactly the 4 × 4 block, so its corner pixel was car-coloured in the source and
    // is overwritten with the key; the car itself is first seen at (1, 1).
    EXPECT_EQ(PixelAt(out, 1, 1), kCar);

    wxImage topOnly;
    ASSERT_TRUE(TrimImageInto(src, topOnly, true, false, false));
    // Only the two key rows above the block go, 8 - 2 = 6; the rows below and the side columns
    // stay.
    EXPECT_EQ(topOnly.GetHeight(), 6);
    EXPECT_EQ(topOnly.GetWidth(), 10);

    // Nothing to cut: false, and the target stays as it was.
    const wxImage full = MakePicture(6, 6, kCar, CRect(0, 0, 1, 1), kKey);
    wxImage untouched = MakePicture(2, 2, kKey, CRect(), 0);
    EXPECT_FALSE(TrimImageInto(full, untouched, true, true, true));
    EXPECT_EQ(untouched.GetWidth(), 2);
    // The in-place form must also leave a picture with nothing to cut at its full size.
    wxImage same = full;
    TrimImage(same, true, true, true);
    EXPECT_EQ(same.GetWidth(), 6);

    // A picture wholly of the key colour keeps one pixel.
    wxImage blank;
    ASSERT_TRUE(TrimImageInto(MakePicture(5, 5, kKey, CRect(), 0), blank, true, true, true));
    EXPECT_EQ(blank.GetWidth(), 1);
    EXPECT_EQ(blank.GetHeight(), 1);
}

TEST(BitmapUtil, ScaleRoundsHalvesAwayAndKeepsKeyExact)
{
    // A key border round a car block; halving mixes nothing into the key.
    const wxImage src = MakePicture(101, 51, kKey, CRect(20, 10, 81, 41), kCar);
    wxImage out;
    ScaleImageInto(src, out, 0.5);
    // 101 × 0.5 = 50.5 goes up to 51, and 51 × 0.5 = 25.5 up to 26.
    EXPECT_EQ(out.GetWidth(), 51);
    EXPECT_EQ(out.GetHeight(), 26);
    EXPECT_EQ(PixelAt(out, 0, 0), kKey);
    EXPECT_EQ(PixelAt(out, 2, 2), kKey);
    EXPECT_EQ(PixelAt(out, 25, 13), kCar);
    // An averaged edge pixel would be a pink between key and car, which a later exact match on the
    // key would miss. So each pixel must be the key itself or within 1 of the car colour.
    for (int y = 0; y < out.GetHeight(); ++y)
        for (int x = 0; x < out.GetWidth(); ++x) {
            const COLORREF c = PixelAt(out, x, y);
            ASSERT_TRUE(c == kKey || Near(c, kCar, 1)) << x << "," << y;
        }
    wxImage up;
    ScaleImageInto(src, up, 2.0);
    EXPECT_EQ(up.GetWidth(), 202);
    EXPECT_EQ(PixelAt(up, 100, 50), kCar);
}

TEST(BitmapUtil, RotationBandsStayUnderTheLimitAndCoverEveryColumn)
{
    const auto bands = RotationBands(1001, 7000);
    // Bands are half-open column ranges: the first ends at 500 where the second begins, and the
    // odd column of 1001 falls to the last band.
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0], std::make_pair(0, 500));
    EXPECT_EQ(bands[1], std::make_pair(500, 1001));
    EXPECT_EQ(RotationBands(100, 100).size(), 1u);
    EXPECT_TRUE(RotationBands(0, 10).empty());
}

TEST(BitmapUtil, RightAngleRotationMovesEveryPixel)
{
    const wxImage src = Gradient(7, 3);
    for (bool cw : {true, false}) {
        SCOPED_TRACE(cw);
        wxImage out;
        RotateImageRightAngleInto(src, out, cw);
        wxImage slow;
        // Without a progress callback the pixelwise version runs to the end, and must agree with
        // the fast one.
        ASSERT_TRUE(RotateImagePixelwiseInto(src, slow, cw));
        ASSERT_EQ(out.GetWidth(), 3);
        ASSERT_EQ(out.GetHeight(), 7);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                // Clockwise, the top right source pixel (6, 0) lands at (2, 6), the bottom right;
                // counter-clockwise it lands at (0, 0).
                const int tx = cw ? 3 - 1 - y : y, ty = cw ? x : 7 - 1 - x;
                ASSERT_EQ(PixelAt(out, tx, ty), PixelAt(src, x, y));
                ASSERT_EQ(PixelAt(slow, tx, ty), PixelAt(src, x, y));
            }
    }
    // An empty image stays empty.
    wxImage none;
    RotateImageRightAngle(none, true);
    EXPECT_FALSE(none.IsOk());
}

TEST(BitmapUtil, TwoBandRotationBringsEveryColumn)
{
    // 1001 × 7000 goes in two bands; the columns either side of the band
    // edge and the last one all arrive.
    wxImage src(1001, 7000, true);
    // Green is x % 256, giving 0, 243, 244 and 232, so a column that lands in another's place is
    // noticed.
    for (int x : {0, 499, 500, 1000})
        src.SetRGB(wxRect(x, 0, 1, 7000), 10, x % 256, 200);
    RotateImageRightAngle(src, true);
    ASSERT_EQ(src.GetWidth(), 7000);
    ASSERT_EQ(src.GetHeight(), 1001);
    // Clockwise, source column x becomes output row x; checking both ends of the row shows that
    // the whole column height arrived.
    for (int x : {0, 499, 500, 1000}) {
        EXPECT_EQ(PixelAt(src, 0, x), RGB(10, x % 256, 200)) << x;
        EXPECT_EQ(PixelAt(src, 6999, x), RGB(10, x % 256, 200)) << x;
    }
    // Column 1 was never painted, so it keeps the black of the cleared image.
    EXPECT_EQ(PixelAt(src, 10, 1), RGB(0, 0, 0));
}

TEST(BitmapUtil, PixelwiseRotationStopsWhenAsked)
{
    const wxImage src = Gradient(5, 50);
    std::vector<int> rows;
    wxImage out;
    EXPECT_FALSE(RotateImagePixelwiseInto(src, out, true, [&](int row, int total) {
        rows.push_back(row);
        EXPECT_EQ(total, 50);
        return row < 20;
    }));
    // The callback is asked at row 0 and next at row 20, counted in source rows. Its false there
    // ends the work, and the target is left without an image.
    EXPECT_EQ(rows, (std::vector<int>{0, 20}));
    EXPECT_FALSE(out.IsOk());
}

TEST(BitmapUtil, MirrorFlipAndReplaceColour)
{
    const wxImage src = Gradient(6, 4);
    wxImage a, b, c;
    MirrorImagePixelwiseInto(src, a);
    // True swaps left and right, as the pixelwise mirror does; false swaps top and bottom, so (0,
    // 0) goes to (0, 3).
    FlipImageInto(src, b, true);
    FlipImageInto(src, c, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            ASSERT_EQ(PixelAt(a, 5 - x, y), PixelAt(src, x, y));
            ASSERT_EQ(PixelAt(b, 5 - x, y), PixelAt(src, x, y));
            ASSERT_EQ(PixelAt(c, x, 3 - y), PixelAt(src, x, y));
        }

    const wxImage car = MakePicture(8, 8, kKey, CRect(2, 2, 6, 6), kCar);
    // The old colour from a point, or given.
    const wxImage fromPoint = ReplaceColour(car, 8, 8, RGB(0, 0, 255), CPoint(3, 3), std::nullopt);
    EXPECT_EQ(PixelAt(fromPoint, 3, 3), RGB(0, 0, 255));
    EXPECT_EQ(PixelAt(fromPoint, 0, 0), kKey);
    const wxImage given = ReplaceColour(car, 8, 8, RGB(0, 0, 0), std::nullopt, kKey);
    EXPECT_EQ(PixelAt(given, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(given, 3, 3), kCar);
    EXPECT_TRUE(given.HasAlpha());

    // A duplicate owns its pixels: changing it leaves the source alone.
    wxImage dup = DuplicateBitmap(given);
    // Plain wxImage copies share their pixel data, so this write would show in the source if the
    // duplicate were only another reference.
    PixelWriter(dup).SetPixel(3, 3, RGB(1, 2, 3));
    EXPECT_EQ(PixelAt(given, 3, 3), kCar);
    EXPECT_FALSE(DuplicateBitmap(wxImage()).IsOk());

    int low = 0, high = 100;
    // The size is a percentage about the middle: 0..100 has its centre at 50, and half the length
    // leaves 25 on either side.
    ScaleSpanAboutCentre(low, high, 50);
    EXPECT_EQ(low, 25);
    EXPECT_EQ(high, 75);
    // Zero per cent leaves the span alone instead of collapsing it onto its centre.
    ScaleSpanAboutCentre(low, high, 0);
    EXPECT_EQ(low, 25);
}

TEST(BitmapUtil, PngWithKeyTransparentClearsEveryKeyPixel)
{
    ScopedTempDir dir("png");
    // White key; white pixels inside the car go clear too.
    wxImage car = MakePicture(10, 10, kKey, CRect(2, 2, 8, 8), kCar);
    // This white pixel is cut off from the border, so clearing by a fill from the edge alone would
    // miss it.
    car.SetRGB(5, 5, 255, 255, 255);
    const std::string bmp = (dir.Path() / "car.bmp").string();
    ASSERT_TRUE(car.SaveFile(wxString::FromUTF8(bmp), wxBITMAP_TYPE_BMP));
    const std::string png = (dir.Path() / "car.png").string();
    ASSERT_TRUE(SaveImageAsPng(bmp.c_str(), png.c_str(), true));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(wxString::FromUTF8(png)));
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(0, 0), 0);
    EXPECT_EQ(back.GetAlpha(5, 5), 0);
    EXPECT_EQ(back.GetAlpha(3, 3), 255);
    EXPECT_EQ(PixelAt(back, 3, 3), kCar);
    // No file to read: nothing written.
    const std::string none = (dir.Path() / "none.png").string();
    EXPECT_FALSE(SaveImageAsPng((dir.Path() / "missing.bmp").string().c_str(), none.c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(none));

    // Near-white becomes white in a "_w" copy.
    wxImage pale = MakePicture(4, 4, RGB(210, 220, 201), CRect(0, 0, 1, 1), RGB(200, 255, 255));
    const std::string palePath = (dir.Path() / "pale.bmp").string();
    ASSERT_TRUE(pale.SaveFile(wxString::FromUTF8(palePath), wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(WhitenNearWhite(palePath.c_str()));
    wxImage white;
    ASSERT_TRUE(white.LoadFile(wxString::FromUTF8((dir.Path() / "pale_w.bmp").string())));
    // The two colours sit on either side of the limit: a lowest channel of 201 turns white, while
    // a single channel of 200 keeps the pixel as it is.
    EXPECT_EQ(PixelAt(white, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(white, 0, 0), RGB(200, 255, 255));
}

TEST(BitmapUtil, PictureSizesAreReadFromTheHeaderAndCapLoading)
{
    ScopedTempDir dir("picsize");
    const wxImage wide = MakePicture(300, 7, RGB(255, 255, 255), CRect(0, 0, 3, 3), RGB(0, 0, 0));
    const struct {
        const char* name;
        wxBitmapType type;
    } kinds[] = {{"a.png", wxBITMAP_TYPE_PNG},
                 {"a.bmp", wxBITMAP_TYPE_BMP},
                 {"a.jpg", wxBITMAP_TYPE_JPEG}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string path = (dir.Path() / k.name).string();
        wxImage copy = wide.Copy();
        ASSERT_TRUE(copy.SaveFile(path, k.type));
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPictureFileSize(path.c_str(), w, h));
        // 300 does not fit in one byte, so a reader that drops the high byte or swaps the order
        // gets a wrong width.
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 7);
        wxImage loaded;
        // The cap is inclusive: a side of 300 passes at 300 and is refused at 299.
        EXPECT_TRUE(LoadPictureFileCapped(path.c_str(), loaded, 300));
        EXPECT_EQ(loaded.GetWidth(), 300);
        EXPECT_FALSE(LoadPictureFileCapped(path.c_str(), loaded, 299));
        // The image still held the picture from the call before, so a refusal has to clear it.
        EXPECT_FALSE(loaded.IsOk());
    }
    // A GIF states its size in its first ten bytes.
    dir.Write("a.gif", std::string("GIF89a\x2c\x01\x07\x00\x80\x00", 12));
    int w = 0, h = 0;
    // Width and height are little-endian 16-bit values after the six-byte signature: 2c 01 is
    // 0x012c = 300, and 07 00 is 7. The explicit length of 12 keeps the zero bytes in the string.
    ASSERT_TRUE(ReadPictureFileSize((dir.Path() / "a.gif").c_str(), w, h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 7);
    // Only the eight-byte PNG signature is written, with no header chunk to give a size.
    dir.Write("broken.png", "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(ReadPictureFileSize((dir.Path() / "broken.png").c_str(), w, h));
    EXPECT_FALSE(ReadPictureFileSize((dir.Path() / "none.png").c_str(), w, h));
}

} // namespace bitmap_util_test
