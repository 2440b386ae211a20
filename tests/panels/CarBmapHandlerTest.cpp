// The Loco View's car pictures: loaded cars get composed pictures in the
// Loco View's private cache folder, named safely and removed at exit while
// the plain conversions stay; the outline pictures are the program's own;
// hiding shapes cut the hidden parts out of a car's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <cairo.h>
#include <wx/image.h>

#include "Profile.h"
#include "common/ScopedSetting.h"
#include "panels/CarBmapHandler.h"
#include "panels/ControlBarFixture.h"
#include "scenery/CarImage.h"
#include "trains/Car.h"
#include "trains/CarClipShapes.h"
#include "trains/TrainSnapshots.h"

namespace carbmaphandlertest {

namespace fs = std::filesystem;
using controlbarfixture::ControlBarTest;

// Checks the picture files and bitmaps made for cars on two levels. The first fixture writes a
// small landscape bitmap to a temporary folder and passes it with a car of known size to the
// static functions, then looks at the returned paths and at the cache folder. The second takes a
// car from a captured sample train and asks a handler for its bitmaps, counting opaque pixels to
// see what was cut. TearDown removes only the temporary folder, so a test that composes pictures
// must call DeleteComposedCacheFiles itself.
class CarBmapHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = CarBmapHandler::GetCacheFolderPath();
        ASSERT_FALSE(folder.IsEmpty());
        // The process id keeps test processes running at the same time out of each other's folder.
        source = fs::temp_directory_path() / ("carbmap-" + std::to_string(::getpid()));
        fs::create_directories(source);
        wxImage hopper(60, 20);
        hopper.SetRGB(wxRect(0, 0, 60, 20), 255, 255, 255);
        hopper.SetRGB(wxRect(5, 5, 50, 10), 90, 60, 30);
        picture = (source / "hopper.bmp").string();
        ASSERT_TRUE(hopper.SaveFile(wxString::FromUTF8(picture), wxBITMAP_TYPE_BMP));
        car.SetLength(100);
        car.SetWidth(30);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload reports a failed removal instead of throwing out of TearDown.
        fs::remove_all(source, ec);
    }
    bool InFolder(const char* name) const { return fs::exists(fs::path(folder.c_str()) / name); }

    CString folder;
    fs::path source;
    std::string picture;
    Car car;
};

TEST_F(CarBmapHandlerTest, CacheFolderIsPrivate)
{
    const fs::path f(folder.c_str());
    EXPECT_EQ(f.parent_path(), fs::path(GetCacheFolder().c_str()));
    EXPECT_TRUE(fs::is_directory(f));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The mask drops the file type bits; 0700 leaves the owner full access and group and others
    // none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(CarBmapHandlerTest, LoadedPicturesAreComposedAndGoAtExit)
{
    car.SetLoad(true, "coal");
    // Made before the composed picture, so that there is a plain conversion for the deletion below
    // to spare.
    const CString plain = ConvertToCartopPng(picture.c_str());
    ASSERT_FALSE(plain.IsEmpty());
    const CString composed = CarBmapHandler::MakeLoadedTopImage(car, picture.c_str(), folder);
    // The name joins the picture's stem and the load: hopper.bmp carrying "coal" gives
    // hopper_coal.png.
    EXPECT_EQ(fs::path(composed.c_str()), fs::path(folder.c_str()) / "hopper_coal.png");
    EXPECT_TRUE(InFolder("hopper_coal.bmp"));
    EXPECT_TRUE(InFolder("hopper_coal.png"));
    // Upright: the car's width across, its length down.
    wxImage made;
    ASSERT_TRUE(made.LoadFile(wxString::FromUTF8(composed.c_str())));
    EXPECT_EQ(made.GetWidth(), 30);
    EXPECT_EQ(made.GetHeight(), 100);
    EXPECT_TRUE(made.HasAlpha());

    CarBmapHandler::DeleteComposedCacheFiles();
    EXPECT_FALSE(InFolder("hopper_coal.bmp"));
    EXPECT_FALSE(InFolder("hopper_coal.png"));
    EXPECT_TRUE(fs::exists(plain.c_str())) << "the plain conversion stays";
}

TEST_F(CarBmapHandlerTest, LoadNamesStayInsideTheCacheFolder)
{
    struct Case {
        const char* load;
        bool made;
    };
    // The load text becomes part of a file name, so separators and dots in it must not lead
    // elsewhere. A load of ".." alone gives an empty path and no picture.
    for (const Case c : {Case{"../x", true}, Case{"a/../../b", true}, Case{"..", false},
                         Case{"/etc/passwd", true}}) {
        car.SetLoad(true, c.load);
        const CString path = CarBmapHandler::MakeLoadedTopImage(car, picture.c_str(), folder);
        EXPECT_EQ(!path.IsEmpty(), c.made) << c.load;
        if (!path.IsEmpty())
            EXPECT_EQ(fs::path(path.c_str()).parent_path(), fs::path(folder.c_str())) << c.load;
    }
    // The loop checks only the returned paths; this looks for a file actually written one level
    // up.
    EXPECT_FALSE(fs::exists(fs::path(folder.c_str()).parent_path() / "x.png"));
    CarBmapHandler::DeleteComposedCacheFiles();
}

class CarPicturesOnTheSampleTest : public ControlBarTest {
protected:
    // As a member it is set during construction, before any SetUp runs.
    ScopedSetting dataFolder{SettingNo::DataDirectory6, VM_SOURCE_DIR "/data"};
};

TEST_F(CarPicturesOnTheSampleTest, OutlinesAndHiddenParts)
{
    EXPECT_EQ(fs::path(CarBmapHandler::GetOutlineImagePath(false).c_str()).filename(),
              "top_outline.png");
    EXPECT_EQ(fs::path(CarBmapHandler::GetOutlineImagePath(true).c_str()).filename(),
              "top_outline_eng.png");

    CarBmapHandler handler;
    handler.Init(&doc->GetLayout());
    LocoViewTrain snapshot;
    snapshot.Capture(train);
    ASSERT_GE(snapshot.cars.size(), 2u);
    const LocoViewCar& e = snapshot.cars[1];
    const SurfacePicture* plain = handler.GetBitmap(e, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(handler.GetBitmap(e, false), plain) << "one picture per file";
    EXPECT_GT(plain->Height(), plain->Width()) << "upright";

    // A shape over the whole car hides all of it; one far away nothing.
    auto opaquePixels = [](const SurfacePicture& p) {
        // Cairo may still hold pending drawing, so it is flushed before the pixels are read
        // directly.
        cairo_surface_flush(p.Get());
        int n = 0;
        for (int y = 0; y < p.Height(); ++y) {
            // The stride counts bytes and can exceed four per pixel, so the row offset is added
            // before the cast.
            auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(p.Get()) +
                                                          y * cairo_image_surface_get_stride(p.Get()));
            // The top byte of each 32-bit pixel is its alpha; any value but zero counts.
            for (int x = 0; x < p.Width(); ++x)
                n += (row[x] >> 24) != 0;
        }
        return n;
    };
    const CString path = handler.GetImagePath(e, false);
    ClipDataList& shapes = GetCarClipShapes();
    shapes.ClearClipShapes();
    const CPoint c = e.centre;
    const CPoint far[4] = {{c.x + 5000, c.y + 5000}, {c.x + 5100, c.y + 5000},
                           {c.x + 5100, c.y + 5100}, {c.x + 5000, c.y + 5100}};
    // The far shape is needed: with no shapes at all, MakeClippedCarBitmap returns no picture, as
    // the check after the last clearing shows.
    shapes.AddPolygon(far, 4, e.number);
    SurfacePicture shown = handler.MakeClippedCarBitmap(path, e, false, false);
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.Width(), e.width);
    EXPECT_EQ(shown.Height(), e.length);
    // More than half the car's area must remain; a car 30 by 100 would need over 1500 opaque
    // pixels.
    EXPECT_GT(opaquePixels(shown), e.width * e.length / 2);
    const CPoint all[4] = {{c.x - 500, c.y - 500}, {c.x + 500, c.y - 500},
                           {c.x + 500, c.y + 500}, {c.x - 500, c.y + 500}};
    // Added beside the far shape, not in place of it; this square reaches 500 units from the
    // centre on each side.
    shapes.AddPolygon(all, 4, e.number);
    SurfacePicture hidden = handler.MakeClippedCarBitmap(path, e, false, false);
    ASSERT_TRUE(hidden.IsOk());
    EXPECT_EQ(opaquePixels(hidden), 0);
    shapes.ClearClipShapes();
    EXPECT_FALSE(handler.MakeClippedCarBitmap(path, e, false, false).IsOk());

    // A car crossing into a linked layout is not drawn.
    LocoViewCar crossing = e;
    // The flag is set on a copy, so the unchanged car can show below that the flag alone makes the
    // difference.
    crossing.flags |= CARF_CROSSING_LINK;
    SurfacePicture temporary;
    EXPECT_EQ(handler.PictureFor(crossing, false, false, temporary), nullptr);
    EXPECT_NE(handler.PictureFor(e, false, false, temporary), nullptr);
}

} // namespace carbmaphandlertest
