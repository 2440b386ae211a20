// Large car images: enlargement by image size, mirroring of reversed end
// cars, paint jobs read at the enlarged scale, load placement on side and
// top views, the cache of painted images (keyed on everything that changes
// the picture, and never growing with repeated loads), train drawing and
// thumbnail cells, and the one-bit masks of car drawing.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "RenderTestUtil.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/Settings.h"
#include "scenery/Decal.h"
#include "scenery/DrawSurface.h"
#include "scenery/LargeCarImage.h"
#include "scenery/LargeImgMgr.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeEx.h"
#include "trains/Train.h"

namespace large_car_image_test {

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kKey = RGB(255, 255, 255);
constexpr COLORREF kBody = RGB(200, 0, 0);
constexpr COLORREF kNose = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class LargeCarImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedData = GetSettings()[SettingNo::DataDirectory6].value;
        GetSettings()[SettingNo::DataDirectory6].value = (m_tmp.Path() / "data").string();
    }
    void TearDown() override { GetSettings()[SettingNo::DataDirectory6].value = m_savedData; }

    // A collection "<name>.xml" of image size `size` with a boxcar "Box",
    // an engine "Loco" and a caboose "Cab": 25 × 10 pictures, white key, a
    // red body with a blue nose at the right end.
    CarCollectionEx* Collection(const std::string& name, int size, const char* extra = "")
    {
        const fs::path folder = m_tmp.Path() / name;
        fs::create_directories(folder);
        wxImage pic = MakePicture(25, 10, kKey, CRect(1, 2, 24, 10), kBody);
        pic.SetRGB(wxRect(20, 2, 4, 8), 0, 0, 200);
        EXPECT_TRUE(pic.SaveFile((folder / "car.png").string(), wxBITMAP_TYPE_PNG));
        wxImage top = MakePicture(10, 40, kKey, CRect(1, 1, 9, 39), kBody);
        EXPECT_TRUE(top.SaveFile((folder / "car_t.png").string(), wxBITMAP_TYPE_PNG));
        CString xml;
        xml.Format("<carcollection name=\"%s\" imagesize=\"%d\" %s>"
                   "<cartype name=\"Box\" aar=\"XM\" fside=\"car.png\" ftop=\"car_t.png\" length=\"700\" width=\"175\"/>"
                   "<cartype name=\"Loco\" aar=\"ED\" fside=\"car.png\" ftop=\"car_t.png\" length=\"700\" width=\"175\"/>"
                   "<cartype name=\"Cab\" aar=\"CA\" fside=\"car.png\" ftop=\"car_t.png\" length=\"700\" width=\"175\"/>"
                   "</carcollection>",
                   name.c_str(), size, extra);
        m_tmp.Write(name + ".xml", xml.c_str());
        m_colls.emplace_back();
        EXPECT_TRUE(m_colls.back().ReadFile((m_tmp.Path() / (name + ".xml")).string().c_str(), nullptr));
        return &m_colls.back();
    }
    static Car CarOf(CarCollectionEx* coll, const char* type, int number)
    {
        Car car;
        car.id = number;
        car.SetCollectionAndType(coll, coll->FindCartypeIndex(type));
        return car;
    }

    // Box number 1, 700 long and 175 wide: its top picture is fitted to 1 : 4.
    static Car BoxOfShape(CarCollectionEx* coll)
    {
        Car car = CarOf(coll, "Box", 1);
        car.SetLength(700);
        car.SetWidth(175);
        return car;
    }

    ScopedTestHome m_home;
    ScopedTempDir m_tmp{"large"};
    CString m_savedData;
    std::deque<CarCollectionEx> m_colls;
};

} // namespace

TEST_F(LargeCarImageTest, SidePicturesScaleByImageSize)
{
    const struct {
        int size;
        uint32_t flags;
        int width, height;
    } cases[] = {{0, 0, 200, 80}, {1, 0, 100, 40}, {2, 0, 25, 10},
                 {0, LCI_SMALL, 50, 20}, {1, LCI_SMALL, 25, 10}, {2, LCI_SMALL, 6, 3}};
    for (const auto& c : cases) {
        CarCollectionEx* coll = Collection("size" + std::to_string(c.size) + "_" +
                                           std::to_string(c.flags), c.size);
        Car car = CarOf(coll, "Box", 1);
        LargeCarImage img(&car);
        img.Load(c.flags);
        EXPECT_EQ(img.GetImageRect(), CRect(0, 0, c.width, c.height)) << c.size << " " << c.flags;
        EXPECT_EQ(img.keyColour, kKey);
    }
    LargeCarImage none;
    none.Load(0);
    EXPECT_TRUE(none.GetImageRect().IsRectEmpty());
}

TEST_F(LargeCarImageTest, OnlyReversedEndCarsAreMirrored)
{
    CarCollectionEx* coll = Collection("mirror", 2);
    for (const char* type : {"Box", "Loco", "Cab"}) {
        Car car = CarOf(coll, type, 1);
        car.AddFlags(CARF_BACKWARDS);
        LargeCarImage img(&car);
        img.Load(0);
        const bool endCar = !(CString(type) == "Box"); // engine and caboose ("CA")
        EXPECT_EQ(img.mirrored, endCar) << type;
        EXPECT_TRUE(PixelIs(img.image, endCar ? 2 : 22, 5, kNose, 0)) << type;
        LargeCarImage kept(&car);
        kept.Load(LCI_NO_MIRROR);
        EXPECT_FALSE(kept.mirrored);
    }
}

TEST_F(LargeCarImageTest, PaintJobMasksAndDecalsAreReadAtTheEnlargedScale)
{
    CarCollectionEx* coll = Collection("paint", 0);
    Car car = CarOf(coll, "Box", 1);
    // Masks and decals are given for the picture 8 times enlarged (200 × 80):
    // the mask keeps the nose's left half blue, a decal paints green.
    car.SetPaintJob("c=200.0.0,0.0.0,0,|c=0.0.200,0.255.0,0,|d=4,160.16.176.80,L|d=2,8.16.40.40,L/c=0.255.0",
                    false);
    LargeCarImage img(&car);
    img.Load(0);
    ASSERT_EQ(img.GetImageRect(), CRect(0, 0, 200, 80));
    EXPECT_TRUE(PixelIs(img.image, 165, 40, kNose, 0));
    EXPECT_TRUE(PixelIs(img.image, 180, 40, kGreen, 0));
    EXPECT_TRUE(PixelIs(img.image, 100, 60, RGB(0, 0, 0), 0));
    EXPECT_TRUE(PixelIs(img.image, 20, 30, kGreen, 0));
    EXPECT_TRUE(PixelIs(img.image, 0, 0, kKey, 0));

    LargeCarImage plain(&car);
    plain.Load(LCI_NO_DECALS | LCI_NO_COLOURS);
    EXPECT_TRUE(PixelIs(plain.image, 20, 30, kBody, 0));
}

TEST_F(LargeCarImageTest, EditBackgroundCollectionsLoseTheirKeyUnlessAsked)
{
    CarCollectionEx* coll = Collection("editbg", 2, "edit_bg=\"1\"");
    ASSERT_TRUE(coll->edit_bg);
    Car car = CarOf(coll, "Box", 1);
    LargeCarImage img(&car);
    img.Load(0);
    EXPECT_EQ(img.keyColour, kNoColour);
    LargeCarImage kept(&car);
    kept.Load(LCI_KEEP_KEY);
    EXPECT_EQ(kept.keyColour, kKey);
}

TEST_F(LargeCarImageTest, SideLoadPlacement)
{
    CartypeEx type;
    type.aar = "HT";
    type.length = 400;
    LargeCarImage img(&type, "Coal");
    img.image = MakePicture(100, 40, kKey, CRect(0, 10, 100, 40), kBody);
    img.topMargin = 10;
    img.overlay = MakePicture(60, 8, kKey, CRect(), 0);
    // 4 layout units a pixel: 48 units is 12 pixels, the body 30 high.
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(20, 20, 80, 28));
    // A low body without a floor height: the load sits at the body's top.
    img.topMargin = 32;
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(20, 24, 80, 32));
    // A given floor height sets it.
    type.floor_height = 80;
    img.topMargin = 10;
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(20, 12, 80, 20));
    // Wider than the car: cut to the car less its insets (20 units = 5 px).
    img.overlay = MakePicture(140, 8, kKey, CRect(), 0);
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(5, 12, 95, 20));
    img.overlay = wxImage();
    img.PlaceLoadOverlay(false);
    EXPECT_TRUE(img.overlayRect.IsRectEmpty());
}

TEST_F(LargeCarImageTest, AClosedCarShowsTheLoadNameAboveAndNoLoadPicture)
{
    CartypeEx type;
    type.aar = "XM";
    type.length = 400;
    ASSERT_TRUE(type.IsClosedLoadable());
    LargeCarImage img(&type, "Lumber");
    img.image = MakePicture(100, 40, kKey, CRect(0, 10, 100, 40), kBody);
    img.topMargin = 10;
    img.overlay = MakePicture(60, 8, kGreen, CRect(1, 1, 59, 7), RGB(0, 200, 200));
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(0, -TextLoadFontHeight(), 100, 0));
    wxImage out;
    img.RenderToImage(out, true, 0, 0, true);
    ASSERT_EQ(out.GetHeight(), 40 + TextLoadFontHeight());
    EXPECT_TRUE(BoxOfColour(out, RGB(0, 200, 200), 10).IsRectEmpty());
    const CRect text = BoxOfColour(out, RGB(0, 0, 255), 80);
    ASSERT_FALSE(text.IsRectEmpty());
    EXPECT_LE(text.bottom, TextLoadFontHeight());
}

TEST_F(LargeCarImageTest, TopLoadIsFittedIntoTheInsetBox)
{
    CartypeEx type;
    type.aar = "GB";
    type.length = 400;
    type.width = 100;
    type.loadinset = CPoint(10, 20);
    LargeCarTopImage img(&type, "Coal");
    img.image = MakePicture(20, 80, kKey, CRect(), 0);
    img.overlay = MakePicture(10, 10, kKey, CRect(), 0);
    // 5 units a pixel: insets 2 across, 4 along; box 16 × 72; a square
    // load is as high as the box allows but no wider than it.
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(2, 32, 18, 48));
    img.overlay = wxImage();
    img.PlaceLoadOverlay(false);
    EXPECT_EQ(img.overlayRect, CRect(2, 4, 18, 76));
}

TEST_F(LargeCarImageTest, TopPictureForCarDrawing)
{
    Car car = BoxOfShape(Collection("tops", 0));
    LargeCarTopImage img(&car);
    img.Load(0);
    // Stretched to the car's proportions (10 × 40), then doubled by the
    // setting; its rectangle doubles again.
    ASSERT_TRUE(img.image.IsOk());
    EXPECT_EQ(img.image.GetWidth(), 20);
    EXPECT_EQ(img.image.GetHeight(), 80);
    EXPECT_EQ(img.GetImageRect(), CRect(0, 0, 40, 160));
    img.PlaceLoadOverlay(false);
    wxImage out;
    img.RenderToImage(out, true, 0, 0, true);
    EXPECT_EQ(out.GetWidth(), 40);
    EXPECT_EQ(out.GetHeight(), 160);
    EXPECT_TRUE(PixelIs(out, 20, 80, kBody, 0));
    EXPECT_TRUE(PixelIs(out, 0, 0, kKey, 0));
    const ImageMask mask = CreateMaskBitmap(0, 0, out.GetWidth(), out, true);
    ASSERT_TRUE(mask.IsOk());
    EXPECT_TRUE(mask.At(0, 0));
    EXPECT_FALSE(mask.At(20, 80));
}

// A top picture drawn lying along the car, its front end at the right,
// stands up with the front at the top before it takes the car's shape.
TEST_F(LargeCarImageTest, ATopPictureLyingAlongTheCarStandsUp)
{
    CarCollectionEx* coll = Collection("lying", 0);
    wxImage lying = MakePicture(40, 10, kKey, CRect(1, 1, 39, 9), kBody);
    lying.SetRGB(wxRect(32, 1, 7, 8), 0, 0, 200);
    ASSERT_TRUE(lying.SaveFile((m_tmp.Path() / "lying" / "car_t.png").string(), wxBITMAP_TYPE_PNG));
    Car car = BoxOfShape(coll);
    LargeCarTopImage img(&car);
    img.Load(0);
    ASSERT_TRUE(img.image.IsOk());
    EXPECT_EQ(img.image.GetWidth(), 20);
    EXPECT_EQ(img.image.GetHeight(), 80);
    EXPECT_TRUE(PixelIs(img.image, 10, 6, kNose, 0));
    EXPECT_TRUE(PixelIs(img.image, 10, 70, kBody, 0));
}

TEST(LargeCarMask, StripsAndInversion)
{
    wxImage pic = MakePicture(6, 2, kKey, CRect(2, 0, 4, 2), kBody);
    const ImageMask normal = CreateMaskBitmap(1, 1, 4, pic, true); // columns 2..5
    ASSERT_EQ(normal.width, 4);
    ASSERT_EQ(normal.height, 2);
    EXPECT_FALSE(normal.At(0, 0));
    EXPECT_FALSE(normal.At(1, 1));
    EXPECT_TRUE(normal.At(2, 0));
    const ImageMask inverted = CreateMaskBitmap(4, 0, 4, pic, false); // columns 4..7
    EXPECT_FALSE(inverted.At(0, 0));
    EXPECT_FALSE(inverted.At(3, 1)); // past the picture: background
}

TEST_F(LargeCarImageTest, PaintedImagesAreReusedWhileTheCarLooksTheSame)
{
    CarCollectionEx* coll = Collection("cache", 2);
    Train train(nullptr);
    train.GetCars().push_back(CarOf(coll, "Box", 1));
    train.GetCars().push_back(CarOf(coll, "Box", 2));
    train.GetCars().push_back(CarOf(coll, "Loco", 3));
    train.GetCars()[0].SetPaintJob("c=200.0.0,0.255.0,0,", false);
    train.GetCars()[2].SetPaintJob("c=200.0.0,0.0.0,0,", false);
    train.GetCars()[2].SetPaintJob("c=200.0.0,0.0.0,0,", true);

    CLargeImgMgrEx side;
    side.LoadTrain(train, 0);
    ASSERT_EQ(side.GetCount(), 3);
    LargeCarImage* painted = side.GetImage(0);
    EXPECT_TRUE(PixelIs(painted->image, 5, 5, kGreen, 0));
    for (int i = 0; i < 5; ++i)
        side.LoadTrain(train, 0);
    EXPECT_EQ(side.GetImage(0), painted);
    EXPECT_EQ(side.GetCache().GetCount(), 2);

    // Anything that changes the picture makes a new one.
    const std::function<void(Car&)> changes[] = {
        [](Car& c) { c.SetPaintJob("c=200.0.0,0.0.255,0,", false); },
        [](Car& c) { c.AddFlags(CARF_BACKWARDS); },
        [](Car& c) { c.SetLoad(true, "Coal"); },
        [&](Car& c) { c.SetCollectionAndType(coll, coll->FindCartypeIndex("Cab")); },
    };
    int count = 2;
    for (const auto& change : changes) {
        change(train.GetCars()[0]);
        side.LoadTrain(train, 0);
        EXPECT_NE(side.GetImage(0), painted);
        painted = side.GetImage(0);
        EXPECT_EQ(side.GetCache().GetCount(), ++count);
        side.LoadTrain(train, 0);
        EXPECT_EQ(side.GetImage(0), painted);
    }

    // Top pictures are looked up as well: loading again adds nothing.
    CLargeTopImgMgrEx top;
    for (int i = 0; i < 4; ++i)
        top.LoadTrain(train, 0);
    EXPECT_EQ(top.GetCache().GetCount(), 1);
    EXPECT_TRUE(top.GetImage(2)->IsTopView());
    top.ClearCache();
    EXPECT_EQ(top.GetCache().GetCount(), 0);
    top.ReleaseImages();
}

TEST_F(LargeCarImageTest, TrainDrawingSizesAndThumbnails)
{
    CarCollectionEx* coll = Collection("train", 0);
    Train train(nullptr);
    // Engines: no loads, so no room for a load's name either.
    for (int i = 1; i <= 3; ++i)
        train.GetCars().push_back(CarOf(coll, "Loco", i));
    CLargeImgMgrEx mgr;
    mgr.LoadTrain(train, 0);
    EXPECT_EQ(mgr.GetTrainWidth(false), 600);
    EXPECT_EQ(mgr.GetMaxWidth(), 200);
    EXPECT_EQ(mgr.GetMaxHeight(false), 80);
    mgr.SetScaleToFit(50, 10);
    EXPECT_DOUBLE_EQ(mgr.scale, 0.5);
    EXPECT_EQ(mgr.GetImageSize(1), CSize(100, 40));
    EXPECT_EQ(mgr.GetImageSize(3), CSize(0, 0));
    EXPECT_EQ(mgr.GetTrainWidth(true), 300);

    std::vector<int> widths;
    const wxImage drawn = DrawOnCanvas(320, 50, [&](DrawSurface& s) {
        mgr.DrawTrain(s, CRect(0, 0, 320, 50), &widths);
    });
    EXPECT_EQ(widths, (std::vector<int>{100, 100, 100}));
    EXPECT_TRUE(PixelIs(drawn, 5, 49, RGB(128, 128, 128)));
    EXPECT_TRUE(PixelIs(drawn, 240, 40, kBody, 20));
    EXPECT_TRUE(PixelIs(drawn, 10, 40, RGB(255, 255, 255)));

    // A decal given on the enlarged picture lands where the car was drawn.
    Decal decal;
    decal.Parse("d=2,40.20.80.60,L/c=0.255.0");
    const wxImage decalled = DrawOnCanvas(320, 50, [&](DrawSurface& s) {
        mgr.DrawTrain(s, CRect(0, 0, 320, 50), nullptr);
        DrawDecalOnLargeImage(decal, s, *mgr.GetImage(2));
    });
    EXPECT_EQ(MapDecalRectToDisplay(decal.rect, *mgr.GetImage(2)), CRect(40, 20, 60, 40));
    EXPECT_TRUE(PixelIs(decalled, 50, 30, kGreen, 0));
    EXPECT_TRUE(PixelIs(decalled, 70, 30, kBody, 20));

    LargeImageList list;
    mgr.BuildImageList(list, true, true);
    EXPECT_EQ(list.cellWidth, 25);
    EXPECT_EQ(list.cellHeight, 10);
    ASSERT_EQ(list.images.size(), 3u);
    EXPECT_EQ(list.images[0].GetWidth(), 25);
    EXPECT_EQ(coll->GetCartype(coll->FindCartypeIndex("Loco"))->thumbIndex, 2);
    LargeImageList full;
    mgr.BuildImageList(full, true, false);
    EXPECT_EQ(full.cellWidth, 200);
    EXPECT_EQ(full.cellHeight, 80);
}

} // namespace large_car_image_test
