/*
 * Pins the exact integer results of the rectangle and angle arithmetic, mostly through tables of
 * inputs and expected values, because rounding differs from one function to the next. The second
 * half runs the image helpers: finding an encoder, turning raw bitmap memory into an image with
 * alpha, and saving. The saving tests write into a folder made afresh for each test and count its
 * entries to catch files left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <wx/image.h>

#include "common/ImageHandlers.h"
#include "foundation/ImageHelpers.h"
#include "foundation/RectMapping.h"
#include "scenery/GeomUtil.h"

namespace fs = std::filesystem;

// The offset within the source is scaled to the target, the target's origin and 0.5 are added, and
// the sum is cut toward zero. In the fourth row x is -100 + 10 + 0.5 = -89.5, which gives -89;
// rounding down would give -90. A source without extent maps to the target's top left corner.
TEST(RectMapping, MapPointBetween)
{
    const struct {
        CPoint p;
        CRect from, to;
        CPoint expected;
    } cases[] = {
        {{50, 50}, {0, 0, 100, 100}, {0, 0, 200, 50}, {100, 25}},      // centre onto centre
        {{60, 35}, {10, 10, 110, 60}, {0, 0, 1000, 500}, {500, 250}},
        {{10, 10}, {10, 10, 110, 60}, {-40, 7, 60, 107}, {-39, 7}},    // +0.5 then toward zero
        {{1, 1}, {0, 0, 10, 10}, {-100, -100, 0, 0}, {-89, -89}},
        {{7, 9}, {5, 5, 5, 5}, {20, 30, 40, 50}, {20, 30}},            // no extent: onto the edge
    };
    for (const auto& c : cases) {
        const CPoint got = MapPointBetween(c.p, c.from, c.to);
        EXPECT_EQ(got, c.expected) << got.x << "," << got.y;
    }
}

// The edges are mapped one by one and rounded to the nearest integer, unlike the cut in
// MapPointBetween. In the third row left is 1/3 and right is 2/3, so they become 0 and 1. A source
// without extent gives the whole target.
TEST(RectMapping, MapRectBetween)
{
    const struct {
        CRect r, from, to, expected;
    } cases[] = {
        {{10, 20, 30, 40}, {0, 0, 100, 100}, {0, 0, 100, 100}, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, {0, 0, 100, 100}, {0, 0, 200, 200}, {20, 40, 60, 80}},
        {{1, 1, 2, 2}, {0, 0, 3, 3}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {{1, 1, 2, 2}, {0, 0, 2, 2}, {-3, -3, -2, -2}, {-3, -3, -2, -2}}, // -2.5 rounds away from zero
        {{1, 1, 2, 2}, {4, 4, 4, 4}, {0, 0, 10, 10}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        const CRect got = MapRectBetween(c.r, c.from, c.to);
        EXPECT_EQ(got, c.expected) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
    // Only the widths count: 10 * 250 / 100 = 25, without the target's left edge of 50. A source
    // of zero width gives 0.
    EXPECT_DOUBLE_EQ(ScaleXBetween(10.0, {0, 0, 100, 5}, {50, 0, 300, 9}), 25.0);
    EXPECT_DOUBLE_EQ(ScaleXBetween(10.0, {3, 0, 3, 5}, {50, 0, 300, 9}), 0.0);
}

// The shape is scaled to the largest size that fits and then centred: 16 x 9 in 1920 x 1200
// becomes 1920 x 1080, with 60 left above and below. Of an odd remainder the smaller half comes
// first, so a height of 3 in 10 starts at 3. If shape or bounds has no width, left and right stay
// the shape's and only top and bottom come from the bounds; a shape without height is treated the
// other way round.
TEST(RectMapping, FitRectKeepAspect)
{
    const struct {
        CRect shape, bounds, expected;
    } cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 75, 100}},
        {{0, 0, 16, 9}, {0, 0, 1920, 1200}, {0, 60, 1920, 1140}},
        {{0, 0, 3, 1}, {0, 0, 10, 10}, {0, 3, 10, 6}},
        {{0, 0, 1, 3}, {0, 0, 10, 10}, {3, 0, 6, 10}},
        {{0, 0, 2, 3}, {10, 10, 20, 20}, {11, 10, 18, 20}}, // 6.67 rounds to 7
        {{5, 5, 5, 50}, {0, 0, 100, 100}, {5, 0, 5, 100}},   // no width
        {{5, 5, 50, 5}, {0, 0, 100, 100}, {0, 5, 100, 5}},   // no height
        {{0, 0, 10, 10}, {7, 0, 7, 40}, {0, 0, 10, 40}},     // bounds without width
    };
    for (const auto& c : cases) {
        const CRect got = FitRectKeepAspect(c.shape, c.bounds);
        EXPECT_EQ(got, c.expected) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

// Sums are brought into 0 to 360 with both ends kept: 180 + 180 stays 360, 90 - 90 stays 0, and
// 360 + 360 loses one turn.
TEST(RectMapping, AddDegreesInt)
{
    const int cases[][3] = {
        {350, 20, 10}, {10, -20, 350}, {180, 180, 360}, {-359, 0, 1}, {360, 360, 360}, {0, 0, 0}, {90, -90, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddDegreesInt(c[0], c[1]), c[2]) << c[0] << "+" << c[1];
}

TEST(GeomUtil, UnionAndOverlap)
{
    // Starts with a real rectangle, so the next check shows that two null inputs clear the output.
    CRect out(1, 2, 3, 4);
    UnionRects(out, CRect(), CRect());
    EXPECT_TRUE(out.IsRectNull());
    // The null rectangle is left out, or the union would reach back to 0,0; the inverted one is
    // put in order first.
    UnionRects(out, CRect(), CRect(20, 20, 10, 10));
    EXPECT_EQ(out, CRect(10, 10, 20, 20));
    // A line's bounds count, unlike in CRect::UnionRect.
    UnionRects(out, CRect(5, 5, 5, 30), CRect(10, 10, 20, 20));
    EXPECT_EQ(out, CRect(5, 5, 20, 30));
    UnionRects(out, CRect(20, 20, 10, 10), CRect(0, 0, 5, 5));
    EXPECT_EQ(out, CRect(0, 0, 20, 20));

    EXPECT_TRUE(RectsOverlap({0, 0, 10, 10}, {5, 5, 15, 15}));
    // Sharing the edge x = 10 is no overlap, whereas RectInsideRect below accepts equal edges.
    EXPECT_FALSE(RectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}));
    EXPECT_FALSE(RectsOverlap({0, 0, 0, 0}, {-5, -5, 5, 5}));
    EXPECT_TRUE(RectInsideRect({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(RectInsideRect({0, 0, 11, 10}, {0, 0, 10, 10}));
    CRect n(9, 8, 1, 2);
    NormalizeRect(n);
    EXPECT_EQ(n, CRect(1, 2, 9, 8));
}

// Gives each test an empty folder, named by process id so that test processes running at once do
// not share it. The image handlers are set up once, before the first test of the suite.
class ImageHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        EnsureImageHandlers();
    }
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vm-img-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
    static wxImage Gradient(int w, int h)
    {
        wxImage img(w, h);
        // With 64 pixels a side the largest value is 4 * 63 = 252, so each pixel has its own
        // colour; a larger image would wrap round and repeat.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.SetRGB(x, y, static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4), 128);
        return img;
    }
    fs::path dir;
};

TEST_F(ImageHelpers, EncoderByMimeType)
{
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    EXPECT_GE(GetEncoderClsid("image/png", type), 0);
    EXPECT_EQ(type, wxBITMAP_TYPE_PNG);
    EXPECT_GE(GetEncoderClsid(L"image/jpeg", type), 0);
    EXPECT_EQ(type, wxBITMAP_TYPE_JPEG);
    EXPECT_GE(GetEncoderClsid("image/gif", type), 0);
    EXPECT_EQ(type, wxBITMAP_TYPE_GIF);
    EXPECT_GE(GetEncoderClsid("image/bmp", type), 0);
    EXPECT_EQ(type, wxBITMAP_TYPE_BMP);
    // A marker value: the failed look-ups below must leave the caller's variable as it was.
    type = wxBITMAP_TYPE_ICO;
    EXPECT_EQ(GetEncoderClsid("image/unknown", type), -1);
    EXPECT_EQ(GetEncoderClsid("IMAGE/PNG", type), -1); // exact comparison
    EXPECT_EQ(type, wxBITMAP_TYPE_ICO);
}

TEST_F(ImageHelpers, CreateArgbBitmap)
{
    // 2 x 2 bottom-up 24-bit bitmap, rows padded to 8 bytes: memory holds the
    // bottom row first.
    const unsigned char bits24[16] = {
        1, 2, 3, 4, 5, 6, 0, 0,       // bottom row (BGR)
        10, 20, 30, 40, 50, 60, 0, 0, // top row
    };
    // The view starts at the top row, 8 bytes in, and the stride of -8 steps back to the bottom
    // row. Pixel (0, 0) is thus the bytes 10, 20, 30 in BGR order, so its red is 30.
    DibView dib{bits24 + 8, 2, 2, -8, 24};
    auto img = CreateArgbBitmap(dib);
    ASSERT_TRUE(img);
    ASSERT_TRUE(img->HasAlpha());
    EXPECT_EQ(img->GetRed(0, 0), 30);
    EXPECT_EQ(img->GetBlue(0, 0), 10);
    EXPECT_EQ(img->GetGreen(1, 0), 50);
    EXPECT_EQ(img->GetRed(1, 1), 6);
    EXPECT_EQ(img->GetBlue(1, 1), 4);
    EXPECT_EQ(img->GetAlpha(1, 1), 255);

    const unsigned char bits32[8] = {1, 2, 3, 0x80, 4, 5, 6, 0x00};
    auto img32 = CreateArgbBitmap({bits32, 2, 1, 8, 32});
    ASSERT_TRUE(img32);
    EXPECT_EQ(img32->GetRed(0, 0), 3);
    EXPECT_EQ(img32->GetAlpha(0, 0), 0x80);
    EXPECT_EQ(img32->GetAlpha(1, 0), 0);

    const unsigned char bits8[4] = {};
    EXPECT_FALSE(CreateArgbBitmap({bits8, 2, 2, 2, 8}));
    EXPECT_FALSE(CreateArgbBitmap({nullptr, 2, 2, 8, 24}));
    EXPECT_FALSE(CreateArgbBitmap({bits24, 0, 2, 8, 24}));
    EXPECT_FALSE(CreateArgbBitmap({bits24, 100000, 100000, 8, 24})); // too large to have
}

TEST_F(ImageHelpers, SaveThroughEncoder)
{
    const wxImage img = Gradient(64, 64); // 4096 colours
    for (wxBitmapType type : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP}) {
        // The extension is only the type's number, so the format has to come from the type passed
        // along.
        const fs::path file = dir / ("out." + std::to_string(static_cast<int>(type)));
        ASSERT_TRUE(SaveImageWithEncoder(img, file.c_str(), type)) << type;
        wxImage back;
        ASSERT_TRUE(back.LoadFile(file.c_str(), type)) << type;
        EXPECT_EQ(back.GetWidth(), 64);
        EXPECT_EQ(back.GetHeight(), 64);
        if (type == wxBITMAP_TYPE_PNG) {
            EXPECT_EQ(back.GetRed(10, 3), 40);
        } else if (type == wxBITMAP_TYPE_GIF) {
            EXPECT_NEAR(back.GetRed(10, 3), 40, 24); // through a 256-colour palette
        }
    }
    EXPECT_EQ(FileCount(), 4u); // no temporary files left behind
}

TEST_F(ImageHelpers, FailedSaveKeepsTheOldFile)
{
    const fs::path file = dir / "keep.png";
    {
        std::ofstream(file) << "old content";
    }
    // The animated-cursor handler reads but cannot write.
    EXPECT_FALSE(SaveImageWithEncoder(Gradient(8, 8), file.c_str(), wxBITMAP_TYPE_ANI));
    EXPECT_FALSE(SaveImageWithEncoder(wxImage(), file.c_str(), wxBITMAP_TYPE_PNG));
    // The missing folder must not be created either, as the count below would include it.
    EXPECT_FALSE(SaveImageWithEncoder(Gradient(8, 8), (dir / "no/such/folder.png").c_str(), wxBITMAP_TYPE_PNG));
    std::ifstream in(file);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "old content");
    EXPECT_EQ(FileCount(), 1u);
}

TEST(ImageHelpersNoScreen, ScreenDpiDefaults)
{
    EXPECT_DOUBLE_EQ(GetScreenDpi(), 96.0); // no GUI application in this test
}
