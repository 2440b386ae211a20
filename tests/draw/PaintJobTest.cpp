// Paint jobs: the text form read and written back exactly, colour changes
// with tolerance, shading, masks and the key colour, every decal kind drawn
// on a picture, mirroring for a reversed car, the rectangle routines, the
// Paint Shop's palette and census, and the index of painted pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "RenderTestUtil.h"
#include "common/TempDir.h"
#include "common/TestHome.h"
#include "foundation/FileRefs.h"
#include "foundation/StringMatrix.h"
#include "scenery/PaintJob.h"
#include "scenery/PaintJobIndex.h"
#include "scenery/PaintShop.h"
#include "trains/Car.h"

namespace paint_job_test {

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kKey = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// A 40 × 20 white-keyed picture with a red body (4, 4)–(36, 16) and a
// black window (6, 6)–(10, 10).
wxImage RedCar()
{
    wxImage img = MakePicture(40, 20, kKey, CRect(4, 4, 36, 16), kRed);
    img.SetRGB(wxRect(6, 6, 4, 4), 0, 0, 0);
    return img;
}

PaintJob JobOf(const char* text)
{
    return PaintJob(CString(text));
}

} // namespace

// --- the text form

TEST(PaintJobText, WrittenBackAsRead)
{
    const char* texts[] = {
        "c=255.0.0,0.0.255,10,g|c=1.2.3,4.5.6,0,",
        "d=2,1.2.30.40,L/c=0.255.0",
        "d=5,0.0.50.20,U/p=1/t=Hello world/f=120,700,0,255,Arial",
        "d=6,10.10.20.20,L/r=0.0.10.10|d=9,0.0.8.8,L/r=1.1.9.9",
        "c=10.20.30,40.50.60,3,|d=0,0.0.5.5,L/i=sub\\logo.bmp|d=4,0.0.80.80,L|d=7,3.3.6.6,L",
        "d=1,0.0.5.5,L/i=\\abs\\folder\\logo.png/p=3",
        "d=8,0.0.40.34,L/c=200.100.50",
    };
    for (const char* t : texts)
        EXPECT_STREQ(JobOf(t).Format(), t) << t;
}

TEST(PaintJobText, MarkerCasesAndUnknownItems)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Rc=1.2.3,4.5.6,0,", "c=1.2.3,4.5.6,0,"},
        {"rc=1.2.3,4.5.6,0,", "c=1.2.3,4.5.6,0,"},
        // The first letter goes whatever follows it.
        {"red=2,0.0.1.1,L/c=1.1.1", ""},
        {"R|x=junk|C=1.2.3,4.5.6,7,G|D=2,0.0.1.1,u/C=9.9.9/z=skip", "c=1.2.3,4.5.6,7,g|d=2,0.0.1.1,U/c=9.9.9"},
        // Decals are written after every colour entry; missing numbers read 0.
        {"d=2,,L|c=,,,", "c=0.0.0,0.0.0,0,|d=2,0.0.0.0,L/c=241.241.241"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(JobOf(c.in).Format(), c.out) << c.in;

    EXPECT_TRUE(StartsWithPaintJobMarker("rc=1"));
    EXPECT_STREQ(AddPaintJobMarker("Rd=1"), "Rd=1");
    EXPECT_STREQ(AddPaintJobMarker("c=1"), "Rc=1");
    EXPECT_TRUE(HasDecalItems("c=1|D=2"));
    EXPECT_FALSE(HasDecalItems("c=1"));
    CString t;
    AppendPaintJobItem(t, "a");
    AppendPaintJobItem(t, "b");
    EXPECT_STREQ(t, "a|b");
}

TEST(PaintJobText, SlashOrBarInADecalTextIsRefusedWhereItIsEntered)
{
    // A stored file keeps what it holds: the text is cut where it was cut.
    EXPECT_STREQ(JobOf("d=5,0.0.9.9,L/t=A/B/f=120,700,0,0,Arial").decals[0].text, "A");
    EXPECT_STREQ(JobOf("d=5,0.0.9.9,L/t=A/f=1,1,0,0,x|junk").Format(), "d=5,0.0.9.9,L/t=A/f=1,1,0,0,x");

    Decal d;
    d.kind = DecalText;
    CString message;
    ASSERT_TRUE(d.SetText("Santa Fe", message));
    for (const char* bad : {"A/B", "x|y"}) {
        EXPECT_FALSE(d.SetText(bad, message)) << bad;
        EXPECT_NE(message.Find("\"/\""), -1) << message;
        EXPECT_STREQ(d.text, "Santa Fe");
    }
}

TEST(PaintJobText, ColourEntriesRefuseTheUnsetColour)
{
    PaintJob job;
    EXPECT_FALSE(job.SetColourEntry(0, UnsetColour, kBlue, 0, false));
    EXPECT_FALSE(job.SetColourEntry(0, kRed, UnsetColour, 0, false));
    EXPECT_TRUE(job.IsEmpty());
    EXPECT_TRUE(job.SetColourEntry(5, kRed, kBlue, 4, true)); // past the end appends
    EXPECT_TRUE(job.SetColourEntry(0, kGreen, kBlue, 1, false));
    COLORREF from = 0, to = 0;
    int tol = 0;
    bool shade = true;
    ASSERT_TRUE(job.GetColourEntry(0, from, to, tol, shade));
    EXPECT_EQ(from, kGreen);
    EXPECT_FALSE(shade);
    EXPECT_FALSE(job.GetColourEntry(1, from, to, tol, shade));
    EXPECT_EQ(from, UnsetColour);
    EXPECT_EQ(to, UnsetColour);
}

// --- colour changes

TEST(PaintJobColours, ToleranceShadeAndInactiveEntries)
{
    const struct {
        const char* job;
        COLORREF pixel;
        COLORREF want;
    } cases[] = {
        {"c=255.0.0,0.0.255,0,", kRed, kBlue},
        {"c=255.0.0,0.0.255,0,", RGB(254, 0, 0), RGB(254, 0, 0)},
        {"c=255.0.0,0.0.255,10,", RGB(246, 9, 9), kBlue},
        {"c=255.0.0,0.0.255,10,", RGB(245, 0, 0), RGB(245, 0, 0)},
        {"c=255.0.0,0.0.255,10,g", RGB(250, 5, 5), RGB(0, 5, 255)},
        {"c=255.0.0,255.0.0,0,", kRed, kRed},
        {"c=255.0.0,241.241.241,0,", kRed, kRed},
        // Every entry is tested against the original colour; the last that
        // changes it decides.
        {"c=255.0.0,0.255.0,0,|c=255.0.0,0.0.255,0,", kRed, kBlue},
        {"c=255.0.0,0.255.0,0,|c=0.255.0,0.0.255,0,", kRed, kGreen},
    };
    for (const auto& c : cases) {
        wxImage img = MakePicture(4, 4, kKey, CRect(1, 1, 3, 3), c.pixel);
        JobOf(c.job).Apply(img, true, false, false, nullptr, false);
        EXPECT_TRUE(PixelIs(img, 1, 1, c.want, 0)) << c.job;
    }
}

TEST(PaintJobColours, KeyColourAndMasksAreNeverRecoloured)
{
    // An entry from the key colour itself leaves the background alone.
    wxImage img = RedCar();
    JobOf("c=255.255.255,0.0.0,0,|c=255.0.0,0.0.255,0,").Apply(img, true, true, false, nullptr, false);
    EXPECT_TRUE(PixelIs(img, 0, 0, kKey, 0));
    EXPECT_TRUE(PixelIs(img, 5, 5, kBlue, 0));

    // A mask at the picture's own scale, and one given for the picture
    // eight times enlarged (scale kind 1): both keep their area red.
    for (int kind : {0, 1}) {
        wxImage pic = RedCar();
        PaintJob job = JobOf(kind == 0 ? "c=255.0.0,0.0.255,0,|d=4,10.4.20.16,L"
                                       : "c=255.0.0,0.0.255,0,|d=4,80.32.160.128,L");
        job.scaleKind = kind;
        EXPECT_TRUE(job.Apply(pic, true, true, false, nullptr, false));
        EXPECT_TRUE(PixelIs(pic, 12, 8, kRed, 0)) << kind;
        EXPECT_TRUE(PixelIs(pic, 19, 15, kRed, 0)) << kind;
        EXPECT_TRUE(PixelIs(pic, 20, 8, kBlue, 0)) << kind;
        EXPECT_TRUE(PixelIs(pic, 25, 8, kBlue, 0)) << kind;
    }
}

// --- decals

TEST(PaintJobDecals, EveryKindDrawsWhatItShows)
{
    ScopedTempDir dir("decal");
    // A green decal file with a magenta corner as its key colour.
    wxImage file = MakePicture(10, 10, RGB(255, 0, 255), CRect(2, 2, 10, 10), kGreen);
    const fs::path decalFile = dir.Path() / "logo.png";
    ASSERT_TRUE(file.SaveFile(decalFile.string(), wxBITMAP_TYPE_PNG));
    const CString f = ToStoredPath(CString(decalFile.string()));

    struct Case {
        CString job;
        int x, y;
        COLORREF want;
    };
    const Case cases[] = {
        {"d=2,5.5.15.15,L/c=0.255.0", 10, 10, kGreen},
        {"d=3,5.5.15.15,L", 10, 10, kRed},  // bogus: nothing
        {"d=12,5.5.15.15,L", 10, 10, kRed}, // unknown kind: nothing
        {"d=4,5.5.15.15,L", 10, 10, kRed},  // mask: nothing drawn
        {"d=7,5.5.15.15,L", 10, 10, kKey},  // see-through: the key colour
        {"d=0,20.4.30.14,L/i=" + f, 20, 4, RGB(255, 0, 255)},
        {"d=1,20.4.30.14,L/i=" + f, 20, 4, kRed},
        {"d=1,20.4.30.14,L/i=" + f, 27, 11, kGreen},
        // A clone copies the key-coloured corner over the body.
        {"d=6,10.10.14.14,L/r=0.0.4.4", 11, 11, kKey},
        // A wireframe copies the window's near-black pixels only.
        {"d=9,20.5.30.15,L/r=5.5.15.15", 22, 7, RGB(0, 0, 0)},
        {"d=9,20.5.30.15,L/r=5.5.15.15", 26, 7, kRed},
        {"d=9,20.5.30.15,L/r=0.0.10.10", 22, 7, kRed},
        {"d=1,0.0.5.5,L/i=/no/such/file.bmp", 4, 4, kRed},
    };
    for (const Case& c : cases) {
        wxImage img = RedCar();
        JobOf(c.job).Apply(img, true, true, false, nullptr, false);
        EXPECT_TRUE(PixelIs(img, c.x, c.y, c.want, 0)) << c.job;
    }
}

TEST(PaintJobDecals, TextAndCylinderAreDrawnInTheirColours)
{
    wxImage img = MakePicture(200, 60, kKey, CRect(0, 10, 200, 60), kRed);
    PaintJob job = JobOf("d=5,10.10.190.50,L/t=WWWW/f=200,700,0,16711680,Arial");
    EXPECT_TRUE(job.Apply(img, false, true, false, nullptr, false));
    const CRect box = BoxOfColour(img, kBlue, 60);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 50);

    wxImage cyl = MakePicture(40, 68, kKey, CRect(0, 0, 40, 68), kRed);
    cyl.SetRGB(0, 0, 255, 255, 255);
    JobOf("d=8,0.0.40.68,L/c=0.0.160").Apply(cyl, false, true, false, nullptr, false);
    // Lighter towards the middle, darker towards the edges.
    const int middle = GetBValue(PixelAt(cyl, 20, 34)) + GetRValue(PixelAt(cyl, 20, 34));
    const int quarter = GetBValue(PixelAt(cyl, 20, 17)) + GetRValue(PixelAt(cyl, 20, 17));
    const int edge = GetBValue(PixelAt(cyl, 20, 10)) + GetRValue(PixelAt(cyl, 20, 10));
    EXPECT_GT(middle, quarter);
    EXPECT_LT(edge, quarter);
}

TEST(PaintJobDecals, AReversedCarMirrorsItsDecals)
{
    Car car;
    car.AddFlags(CARF_BACKWARDS);
    wxImage img = RedCar();
    PaintJob job = JobOf("d=2,4.4.10.16,L/c=0.255.0");
    job.Apply(img, false, true, false, &car, true);
    EXPECT_TRUE(PixelIs(img, 33, 8, kGreen, 0));
    EXPECT_TRUE(PixelIs(img, 5, 8, kRed, 0));
    EXPECT_STREQ(job.Format(), "d=2,4.4.10.16,L/c=0.255.0");

    wxImage kept = RedCar();
    JobOf("d=2,4.4.10.16,L/c=0.255.0").Apply(kept, false, true, false, &car, false);
    EXPECT_TRUE(PixelIs(kept, 5, 8, kGreen, 0));
}

TEST(PaintJobDecals, NamesDescriptionsAndEquality)
{
    EXPECT_STREQ(DecalKindName(3), "-- bogus --");
    EXPECT_STREQ(DecalKindName(7), "See-Through");
    EXPECT_STREQ(DecalKindName(10), "");
    PaintJob job = JobOf("d=2,0.0.20.10,L/c=255.0.0|d=0,0.0.5.5,L/i=\\x\\logo.bmp|d=4,0.0.3.3,L");
    EXPECT_STREQ(job.decals[0].Describe(1, 3), "Decal 1/3 (top): type Solid, size [20 x 10], color=255.  0.  0");
    EXPECT_STREQ(job.decals[1].Describe(2, 3), "Decal 2/3: type Opaque, size [5 x 5], file=logo.bmp");
    EXPECT_STREQ(job.decals[2].Describe(3, 3), "Decal 3/3 (bottom): type Mask, size [3 x 3]");
    EXPECT_STREQ(job.decals[0].Describe(1, 1), "Decal 1/1: type Solid, size [20 x 10], color=255.  0.  0");

    Decal a = JobOf("d=0,0.0.5.5,L/i=\\x\\LOGO.bmp").decals[0];
    EXPECT_TRUE(a.Equals(job.decals[1]));
    a.flip = 1;
    EXPECT_FALSE(a.Equals(job.decals[1]));

    Decal t;
    t.SetTextDefaults();
    EXPECT_STREQ(t.text, "text");
    EXPECT_EQ(t.colour, COLORREF(8388608));
    Decal coloured;
    coloured.colour = kGreen;
    coloured.SetTextDefaults();
    EXPECT_STREQ(coloured.font, "120,700,0,65280,Arial");
}

TEST(PaintJobDecals, FlipOnATurnedPictureTurnsItUpsideDown)
{
    // Top-left quarter green; flip 1 mirrors left-right, turned it flips
    // top-bottom; the key pixel keeps its colour.
    const wxImage base = MakePicture(4, 4, kRed, CRect(0, 0, 2, 2), kGreen);
    wxImage side = base.Copy();
    FlipDecalImage(side, 1, false);
    EXPECT_TRUE(PixelIs(side, 3, 0, kGreen, 0));
    EXPECT_TRUE(PixelIs(side, 0, 0, kGreen, 0));
    EXPECT_TRUE(PixelIs(side, 1, 0, kRed, 0));
    wxImage top = base.Copy();
    FlipDecalImage(top, 1, true);
    EXPECT_TRUE(PixelIs(top, 0, 3, kGreen, 0));
    EXPECT_TRUE(PixelIs(top, 0, 1, kRed, 0));
    EXPECT_EQ(MirroredFlip(0), 1);
    EXPECT_EQ(MirroredFlip(3), 2);
}

TEST(PaintJobDecals, MissingDecalFilesAreListedOnce)
{
    PaintJob job = JobOf("d=0,0.0.5.5,L/i=gone.bmp|d=1,0.0.5.5,L/i=gone.bmp|d=2,0.0.1.1,L/i=x.bmp");
    CStringMatrix rows(3);
    job.CheckDecalFiles(rows);
    ASSERT_EQ(rows.GetRowCount(), 1);
    EXPECT_STREQ(rows.GetAt(0, 0), "Missing decal");
    EXPECT_STREQ(rows.GetAt(0, 1), "gone.bmp");
}

TEST(PaintJobDecals, HugeDecalsAreClippedToThePictureOrSkippedAndListed)
{
    ScopedTempDir dir("hugedecal");
    // A picture decal wider than any decal can be: its header says so.
    const fs::path wideFile = dir.Path() / "wide.png";
    ASSERT_TRUE(MakePicture(kMaxDecalSide + 1, 2, kGreen, CRect(), kGreen)
                    .SaveFile(wideFile.string(), wxBITMAP_TYPE_PNG));
    const CString wide = ToStoredPath(CString(wideFile.string()));
    const CString tooLarge[] = {
        "d=6,0.0.100000.100000,L",
        "d=9,0.0.10.10,L/r=0.0.5000.10",
        "d=0,0.0.40.20,L/i=" + wide,
        "d=5,0.0.40.20,L/t=Big/f=99999999,700,0,16711680,Arial",
    };
    for (const CString& text : tooLarge) {
        SCOPED_TRACE(text.c_str());
        CStringMatrix rows(3);
        JobOf(text).CheckDecalFiles(rows);
        ASSERT_EQ(rows.GetRowCount(), 1);
        EXPECT_STREQ(rows.GetAt(0, 0), "Missing decal");
        const Decal d = JobOf(text).decals[0];
        EXPECT_STREQ(rows.GetAt(0, 1), d.kind == DecalOpaque ? wide : d.Format());
        // Not drawn, on the side or on the top picture.
        for (bool turned : {false, true}) {
            wxImage img = RedCar();
            JobOf(text).Apply(img, true, true, turned, nullptr, false);
            EXPECT_TRUE(PixelIs(img, 20, 10, kRed, 0));
        }
    }

    // A region reaching past the picture copies the part on it; the rest
    // shows the key colour, as before. Drawn at 20..30 from 30..50: the
    // body's end, then the key.
    wxImage img = RedCar();
    JobOf("d=6,20.0.30.20,L/r=30.0.50.20").Apply(img, true, true, false, nullptr, false);
    EXPECT_TRUE(PixelIs(img, 22, 10, kRed, 0));
    EXPECT_TRUE(PixelIs(img, 24, 10, kKey, 0));
    EXPECT_TRUE(PixelIs(img, 28, 10, kKey, 0));
    EXPECT_TRUE(PixelIs(img, 31, 10, kRed, 0)); // past the decal
    // Wholly off the picture: all key colour.
    wxImage off = RedCar();
    JobOf("d=6,10.5.20.15,L/r=-3000.-3000.-2990.-2990").Apply(off, true, true, false, nullptr, false);
    EXPECT_TRUE(PixelIs(off, 15, 10, kKey, 0));
}

// --- rectangles

TEST(PaintJobRects, RectangleRoutines)
{
    EXPECT_EQ(MirrorRectAcross(CRect(0, 0, 10, 4), CRect(0, 0, 40, 20)), CRect(30, 0, 40, 4));
    EXPECT_EQ(TurnRectAboutCentre(CRect(0, 0, 10, 4)), CRect(3, -3, 7, 7));
    const struct {
        int value;
        CRect want;
    } scales[] = {{4, CRect(8, 8, 40, 40)}, {1, CRect(2, 2, 10, 10)}, {0, CRect(2, 2, 10, 10)},
                  {2, CRect(4, 4, 20, 20)}, {8, CRect(4, 4, 20, 20)}};
    for (const auto& s : scales)
        EXPECT_EQ(ScaleRectForTopEnlargement(CRect(8, 8, 40, 40), s.value), s.want) << s.value;
    EXPECT_EQ(MapMaskRect(CRect(12, 12, 24, 24), 4, 10, 10), CRect(10, 10, 20, 20));
    EXPECT_EQ(MapMaskRect(CRect(12, 12, 24, 24), 3, 10, 10), CRect(12, 12, 24, 24));
    // A car twice as long as wide on a 20 × 40 top picture: the side's
    // full height maps to the car's full width, its length along the top.
    EXPECT_EQ(SideToTopRect(CRect(0, 0, 40, 20), 100, 50, 20, 40), CRect(0, 0, 20, 40));
    EXPECT_EQ(SideToTopRect(CRect(0, 0, 20, 20), 100, 50, 20, 40), CRect(0, 20, 20, 40));
    EXPECT_TRUE(PointInAnyRect({CRect(0, 0, 2, 2), CRect(5, 5, 6, 6)}, 5, 5));
    EXPECT_FALSE(PointInAnyRect({CRect(0, 0, 2, 2)}, 2, 2));
}

// --- Paint Shop support

TEST(PaintShop, SlotsAndCensus)
{
    ColourSlots slots;
    EXPECT_EQ(slots.Add(kRed, 1, 10), 0);
    EXPECT_EQ(slots.Add(RGB(250, 4, 4), 2, 10), 0);
    EXPECT_EQ(slots.Add(kBlue, 3, 0), 1);
    EXPECT_EQ(slots.Find(RGB(0, 0, 254)), -1);
    PaintJob job;
    slots.ToPaintJob(job);
    EXPECT_STREQ(job.Format(), "c=255.0.0,255.0.0,10,g|c=0.0.255,0.0.255,0,g");
    ColourSlots back;
    back.FromPaintJob(job);
    ASSERT_EQ(back.slots.size(), 2u);
    EXPECT_EQ(back.slots[1].from, kBlue);

    wxImage img = MakePicture(40, 20, kKey, CRect(4, 4, 36, 16), kRed);
    img.SetRGB(wxRect(4, 4, 4, 2), 0, 0, 250);
    img.SetRGB(wxRect(8, 4, 4, 2), 0, 0, 240);
    ColourCensus census;
    census.Build(img, 20);
    ASSERT_EQ(census.clusters.size(), 2u);
    EXPECT_EQ(census.DominantColour(), kRed);
    EXPECT_EQ(census.clusters[1].count, 16u);
    EXPECT_EQ(census.clusters[1].Mean(), RGB(0, 0, 245));
    ColourCensus none;
    none.Build(MakePicture(3, 3, kKey, CRect(), 0), 5);
    EXPECT_EQ(none.DominantColour(), UnsetColour);
}

TEST(PaintJobIndex, NumbersColourPartsInAPrivateFolder)
{
    ScopedTestHome home;
    EXPECT_STREQ(PaintJobIndexKey("c=1.1.1,2.2.2,0,|d=2,0.0.1.1,L"), "c=1.1.1,2.2.2,0,");
    EXPECT_STREQ(PaintJobIndexKey("d=2,0.0.1.1,L"), "d=2,0.0.1.1,L");
    EXPECT_EQ(PaintJobIndexFind("c=1.1.1,2.2.2,0,", false), -1);
    const int first = PaintJobIndexFind("c=1.1.1,2.2.2,0,|d=2,0.0.1.1,L", true);
    const int second = PaintJobIndexFind("c=3.3.3,2.2.2,0,", true);
    EXPECT_NE(first, second);
    EXPECT_EQ(PaintJobIndexFind("C=1.1.1,2.2.2,0,|d=4,0.0.1.1,L", false), first);
    struct stat st{};
    ASSERT_EQ(::stat(PaintJobFolder(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
    EXPECT_EQ(std::string(PaintJobFolder()).rfind(home.Dir().string(), 0), 0u);

    Car car;
    car.SetPaintJob("c=3.3.3,2.2.2,0,", true);
    EXPECT_TRUE(CachedPaintJobImagePath(car, false).IsEmpty());
    const CString top = CachedPaintJobImagePath(car, true);
    EXPECT_NE(top.Find("_t.bmp"), -1) << top;
}

} // namespace paint_job_test
