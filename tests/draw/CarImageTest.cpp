// Car and scenery pictures: decoding every format with its key colour,
// masks, keyed drawing, rendering into a size, and the private cache of
// PNG copies for scenery pictures without alpha.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "RenderTestUtil.h"
#include "common/TestHome.h"
#include "foundation/ImageHelpers.h"
#include "scenery/CarImage.h"

namespace car_image_test {

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCar = RGB(0, 0, 200);

// A 20 × 10 car: red background (the key), a blue body with a red window.
wxImage CarPicture()
{
    wxImage img = MakePicture(20, 10, kRed, CRect(4, 2, 16, 8), kCar);
    img.SetRGB(wxRect(9, 4, 2, 2), 255, 0, 0);
    return img;
}

CString Save(const wxImage& img, const fs::path& file, wxBitmapType type)
{
    // GIF needs a palette first, which the program's encoder makes.
    EXPECT_TRUE(SaveImageWithEncoder(img, CString(file.string()), type)) << file;
    return CString(file.string());
}

// A holder whose decoder gives a picture that cannot be copied.
class NoCopyImage : public CarImage {
protected:
    bool Decode(wxImage& decoded) override
    {
        decoded = wxImage();
        return true;
    }
};

} // namespace

TEST(CarImage, EveryFormatLoadsWithItsKeyColour)
{
    ScopedTestHome home;
    const struct {
        const char* name;
        wxBitmapType type;
    } formats[] = {{"car.bmp", wxBITMAP_TYPE_BMP},
                   {"car.png", wxBITMAP_TYPE_PNG},
                   {"car.jpg", wxBITMAP_TYPE_JPEG},
                   {"car.gif", wxBITMAP_TYPE_GIF}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const CString file = Save(CarPicture(), home.Dir() / f.name, f.type);
        CarImage img;
        ASSERT_TRUE(img.Load(file, true, true));
        EXPECT_FALSE(img.missing);
        EXPECT_EQ(img.width, 20);
        EXPECT_EQ(img.height, 10);
        EXPECT_TRUE(img.GetBitmap().HasAlpha());
        // Lossy formats and GIF's palette move colours a little; the key is
        // whatever the corner pixel became.
        const int tol = f.type == wxBITMAP_TYPE_JPEG ? 40 : f.type == wxBITMAP_TYPE_GIF ? 8 : 0;
        EXPECT_TRUE(Near(img.keyColour, kRed, tol)) << std::hex << img.keyColour;
        EXPECT_EQ(img.keyColour, RGB(img.GetBitmap().GetRed(0, 0), img.GetBitmap().GetGreen(0, 0),
                                     img.GetBitmap().GetBlue(0, 0)));
    }
}

TEST(CarImage, MissingBrokenAndUncopyablePicturesAnswerFalse)
{
    ScopedTestHome home;
    CarImage img;
    EXPECT_FALSE(img.Load(CString((home.Dir() / "none.png").string()), true, false));
    EXPECT_TRUE(img.missing);
    EXPECT_TRUE(img.path.IsEmpty()); // a missing file leaves the path

    const fs::path broken = home.Dir() / "broken.png";
    {
        std::ofstream out(broken);
        out << "not a picture";
    }
    CarImage bad;
    EXPECT_FALSE(bad.Load(CString(broken.string()), true, true));
    EXPECT_TRUE(bad.missing);
    EXPECT_FALSE(bad.HasBitmap());

    // A picture that decodes but cannot be copied to 32 bits must not count
    // as loaded: nothing could be drawn from it.
    const CString good = Save(CarPicture(), home.Dir() / "good.png", wxBITMAP_TYPE_PNG);
    NoCopyImage nocopy;
    EXPECT_FALSE(nocopy.Load(good, true, true));
    EXPECT_TRUE(nocopy.missing);
    EXPECT_FALSE(nocopy.HasBitmap());
}

TEST(CarImage, MasksFollowTheViewAndCopiesLoadTheirOwn)
{
    ScopedTestHome home;
    const CString file = Save(CarPicture(), home.Dir() / "car.png", wxBITMAP_TYPE_PNG);
    CarImage side, top;
    ASSERT_TRUE(side.Load(file, true, true));
    ASSERT_TRUE(top.Load(file, false, true));
    ASSERT_TRUE(side.GetMask().IsOk());
    // Side views mark the key pixels, top views the car's.
    EXPECT_TRUE(side.GetMask().At(0, 0));
    EXPECT_FALSE(side.GetMask().At(5, 5));
    EXPECT_FALSE(top.GetMask().At(0, 0));
    EXPECT_TRUE(top.GetMask().At(5, 5));
    EXPECT_FALSE(top.GetMask().At(9, 4)); // the red window is key colour too

    CarImage copy;
    copy.CopyFrom(side);
    EXPECT_EQ(copy.path, side.path);
    EXPECT_EQ(copy.width, 20);
    EXPECT_FALSE(copy.HasBitmap());
    copy.EnsureLoaded();
    EXPECT_TRUE(copy.HasBitmap());
}

TEST(CarImage, DrawLeavesEveryKeyPixelTransparent)
{
    ScopedTestHome home;
    CarImage img;
    ASSERT_TRUE(
        img.Load(Save(CarPicture(), home.Dir() / "car.bmp", wxBITMAP_TYPE_BMP), true, true));
    const wxImage out = DrawOnCanvas(40, 30, [&](DrawSurface& s) { img.Draw(s, 10, 10); });
    EXPECT_TRUE(PixelIs(out, 11, 11, RGB(255, 255, 255), 0)); // key corner
    EXPECT_TRUE(PixelIs(out, 20, 15, RGB(255, 255, 255), 0)); // red window inside the car
    EXPECT_TRUE(PixelIs(out, 15, 13, kCar, 0));
}

TEST(CarImage, RenderScaledPlacesSideAndTopViews)
{
    ScopedTestHome home;
    // 40 × 20 side view centred in 100 × 50.
    CarImage side;
    ASSERT_TRUE(side.Load(Save(MakePicture(40, 20, kRed, CRect(1, 1, 40, 20), kCar),
                               home.Dir() / "s.png", wxBITMAP_TYPE_PNG),
                          true, true));
    wxImage out = side.RenderScaled(100, 50, false, true);
    EXPECT_EQ(PixelAt(out, 31, 16), kCar);
    EXPECT_EQ(PixelAt(out, 30, 15), kRed); // the picture's key corner lands at (30, 15)
    EXPECT_EQ(PixelAt(out, 29, 16), kRed); // outside: filled with the key
    EXPECT_FALSE(side.HasBitmap());        // rendered away

    // 200 × 20, a gradient: its columns 50 … 149 show, bottom-aligned.
    wxImage wide(200, 20, false);
    for (int x = 0; x < 200; ++x)
        wide.SetRGB(wxRect(x, 0, 1, 20), x, 100, 100);
    wide.SetRGB(0, 0, 7, 7, 7); // the key
    CarImage cropped;
    ASSERT_TRUE(cropped.Load(Save(wide, home.Dir() / "w.png", wxBITMAP_TYPE_PNG), true, true));
    out = cropped.RenderScaled(100, 50, false, true);
    EXPECT_EQ(PixelAt(out, 0, 30), RGB(50, 100, 100));
    EXPECT_EQ(PixelAt(out, 99, 49), RGB(149, 100, 100));
    EXPECT_EQ(PixelAt(out, 10, 29), RGB(7, 7, 7));

    // A top view is fitted keeping its proportions.
    CarImage top;
    ASSERT_TRUE(top.Load(Save(MakePicture(40, 20, kRed, CRect(1, 1, 40, 20), kCar),
                              home.Dir() / "t.png", wxBITMAP_TYPE_PNG),
                         false, true));
    out = top.RenderScaled(80, 80, false, false);
    EXPECT_EQ(PixelAt(out, 40, 40), kCar);
    EXPECT_EQ(PixelAt(out, 40, 10), kRed);
}

TEST(ScnImage, PictureWithoutAlphaUsesOnePrivateCachedPngCopy)
{
    ScopedTestHome home;
    const fs::path a = home.Dir() / "a";
    const fs::path b = home.Dir() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    const CString first = Save(CarPicture(), a / "barn.bmp", wxBITMAP_TYPE_BMP);
    // Same name, other folder, other picture.
    const CString second = Save(MakePicture(8, 8, RGB(0, 255, 0), CRect(2, 2, 6, 6), kCar),
                                b / "barn.bmp", wxBITMAP_TYPE_BMP);

    ScnImage one;
    ASSERT_TRUE(one.Load(first, true));
    EXPECT_TRUE(one.IsLoaded());
    const CString copy = one.path;
    EXPECT_NE(copy, first);
    // In the private cache folder, never in the shared temporary folder.
    const fs::path cacheDir = fs::path(copy.c_str()).parent_path();
    EXPECT_EQ(cacheDir.parent_path(), home.Dir() / "cache");
    struct stat st {};
    ASSERT_EQ(::stat((home.Dir() / "cache").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700);
    EXPECT_EQ(one.image.GetAlpha(0, 0), 0); // the key is clear
    EXPECT_EQ(one.image.GetAlpha(5, 5), 255);

    ScnImage other;
    ASSERT_TRUE(other.Load(second, true));
    EXPECT_NE(other.path, copy); // keyed by the full path, not the name
    EXPECT_EQ(other.width, 8);

    // A second load reuses the copy; the copy outlives its source.
    const auto made = fs::last_write_time(copy.c_str());
    ScnImage again;
    ASSERT_TRUE(again.Load(first, true));
    EXPECT_EQ(again.path, copy);
    EXPECT_EQ(fs::last_write_time(copy.c_str()), made);
    fs::remove(first.c_str());
    EXPECT_TRUE(one.Reload());

    // A newer source makes a new copy.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Save(MakePicture(30, 10, kRed, CRect(), 0), first.c_str(), wxBITMAP_TYPE_BMP);
    fs::last_write_time(first.c_str(), made + std::chrono::seconds(5));
    ScnImage fresh;
    ASSERT_TRUE(fresh.Load(first, true));
    EXPECT_EQ(fresh.path, copy);
    EXPECT_EQ(fresh.width, 30);
}

TEST(CarImage, SmallRoutines)
{
    EXPECT_EQ(KeyColourOrWhite(static_cast<COLORREF>(-1)), RGB(255, 255, 255));
    EXPECT_EQ(KeyColourOrWhite(kRed), kRed);
    EXPECT_EQ(GenericTopImageName(true), "bars_red.bmp");
    EXPECT_EQ(GenericTopImageName(false), "bars_red_t.bmp");
    const wxImage src = CarPicture();
    wxImage strip;
    ASSERT_TRUE(CopyStripToDib32(src, 4, 6, 0, strip));
    EXPECT_EQ(strip.GetWidth(), 6);
    EXPECT_EQ(strip.GetHeight(), 10);
    EXPECT_EQ(PixelAt(strip, 0, 2), kCar);
    wxImage stretched;
    StretchRectInto(CRect(4, 2, 16, 8), CRect(0, 0, 24, 12), src, stretched);
    EXPECT_EQ(stretched.GetWidth(), 24);
    EXPECT_EQ(PixelAt(stretched, 1, 1), kCar);
}

} // namespace car_image_test
