/*
 * Exercises car collections end to end on real files: each file test lays out pictures and XML in
 * the fixture's folder, reads them into a CarCollectionEx, and checks the object or the text it
 * writes back. Pictures have to exist before the read, because a type whose picture is missing
 * makes the read fail. Several tests read the written file into a second collection, so that a
 * value lost on the way shows as a difference. The remaining tests build collections in memory and
 * check index clamping, menu numbers, gaps and picture name lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "foundation/FileUtil.h"
#include "foundation/QXElement.h"
#include "foundation/StringMatrix.h"
#include "trains/Car.h"
#include "trains/CarCollectionEx.h"
#include "trains/CartypeFixtures.h"

namespace fs = std::filesystem;

namespace {

// Adds reading back of written files to the fixture, whose In gives the path handed to a
// collection and whose Cartypes gives the same folder for direct file access.
class CarCollectionTest : public CartypeDataTest {
protected:
    // Returns the whole file unchanged. A file that can't be opened gives an empty string, so a
    // check that some text is absent needs another one beside it that proves the file was read.
    std::string Read(const std::string& rel) const
    {
        // Binary mode keeps the line ends as stored; the tests look for "\r\n" after the XML
        // header.
        std::ifstream in(Cartypes() / rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// Box stands before Loco so that the reordering on reading can be seen, and the Loco picture is
// spelled with a backslash and in other letter case than the file on disk, Pics/Loco.png.
const char kTwoTypes[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<carcollection name="Yard" comments="two cars">
<cartype name="Box" aar="XM" fside="Box.png" ftop="box_t.png"/>
<cartype name="Loco" aar="ES" fside="pics\LOCO.PNG"/>
</carcollection>
)";

// Reads the two types, writes them over the same file, checks the text, then reads that text
// again. The second read proves that the stored Windows paths resolve to the same pictures.
TEST_F(CarCollectionTest, AFileRoundTripsWithItsPicturesBesideIt)
{
    Picture("Yard/Box.png");
    Picture("Yard/box_t.png");
    Picture("Yard/Pics/Loco.png");
    Text("Yard.xml", kTwoTypes);
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Yard.xml"), nullptr));
    EXPECT_EQ(coll.GetLoadState(), 1);
    EXPECT_EQ(coll.GetImagesFolder(), In("Yard"));
    ASSERT_EQ(coll.GetCount(), 2);
    EXPECT_EQ(coll.GetCartype(0)->name, "Loco"); // car order: the engine first
    // The source has no "sorted" attribute; reading put the types in car order and set the flag,
    // which is why sorted="1" turns up in the written text below.
    EXPECT_TRUE(coll.sorted);
    EXPECT_EQ(coll.GetCartype(0)->GetSideImage().path, In("Yard/Pics/Loco.png"));

    ASSERT_TRUE(coll.WriteFile(In("Yard.xml")));
    const std::string text = Read("Yard.xml");
    // rfind with position 0 can only match at the very start, so this is a "begins with" test. It
    // also fails on an empty text, which the absence checks after it would let through.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<carcollection", 0), 0u)
        << text;
    // Yard.xml leads a reader to the folder Yard by its own name, so the folder is left out. The
    // image size is left out too, as neither the file nor its types gave one.
    EXPECT_EQ(text.find("filesdir"), std::string::npos) << text;
    EXPECT_EQ(text.find("imagesize"), std::string::npos) << text;
    EXPECT_NE(text.find("sorted=\"1\""), std::string::npos) << text;
    // Stored in the Windows form, spelled as on disk.
    EXPECT_NE(text.find("fside=\"Pics\\Loco.png\""), std::string::npos) << text;

    CarCollectionEx again;
    ASSERT_TRUE(again.ReadFile(In("Yard.xml"), nullptr));
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetCartype(1)->GetTopImage().path, In("Yard/box_t.png"));
    EXPECT_EQ(again.comments, "two cars");
}

// RebuildImageFileNames shortens the picture names held in memory before the write. WriteFile
// still has to store them relative to the pictures folder, subfolder included, or the next read
// would not find Pics/Loco.png.
TEST_F(CarCollectionTest, PicturesCutToTheirNamesAreSavedBesideTheCollection)
{
    Picture("Yard/Box.png");
    Picture("Yard/box_t.png");
    Picture("Yard/Pics/Loco.png");
    Text("Yard.xml", kTwoTypes);
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Yard.xml"), nullptr));
    coll.RebuildImageFileNames();
    ASSERT_TRUE(coll.WriteFile(In("Yard.xml")));
    const std::string text = Read("Yard.xml");
    // Names under the pictures folder, not paths from the working folder.
    EXPECT_NE(text.find("fside=\"Box.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("fside=\"Pics\\Loco.png\""), std::string::npos) << text;
    EXPECT_NE(text.find("ftop=\"box_t.png\""), std::string::npos) << text;
    // A ".." would mean that a shortened name had been taken as relative to the working folder and
    // then turned into a path climbing out of the pictures folder.
    EXPECT_EQ(text.find(".."), std::string::npos) << text;
    CarCollectionEx again;
    ASSERT_TRUE(again.ReadFile(In("Yard.xml"), nullptr));
    ASSERT_EQ(again.GetCount(), 2);
    EXPECT_EQ(again.GetCartype(0)->GetSideImage().path, In("Yard/Pics/Loco.png"));
}

// By default Mine.xml would look for its pictures in the folder Mine. Here they are in Shared, so
// "filesdir" must survive the write. The folder keeps the spelling from the file, "shared", while
// the picture is found in "Shared".
TEST_F(CarCollectionTest, ThePicturesFolderIsWrittenWhenReadingWouldNotFindItAgain)
{
    Picture("Shared/a.png");
    Text("Mine.xml", R"(<carcollection name="Mine" filesdir="shared"><cartype name="a" fside="a.png"/></carcollection>)");
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Mine.xml"), nullptr));
    EXPECT_EQ(coll.GetImagesFolder(), In("shared"));
    ASSERT_TRUE(coll.WriteFile(In("Mine.xml")));
    EXPECT_NE(Read("Mine.xml").find("filesdir=\"shared\""), std::string::npos);

    // Named like the pictures' folder, but not like its file: the folder
    // must be written, since reading rebuilds it from the file's name.
    coll.name = "Shared";
    // Without "filesdir", Other.xml would send the reader to a folder Other that does not exist,
    // and the read below would fail on a.png.
    coll.SetImagesFolder(In("Shared"));
    ASSERT_TRUE(coll.WriteFile(In("Other.xml")));
    CarCollectionEx other;
    ASSERT_TRUE(other.ReadFile(In("Other.xml"), nullptr));
    EXPECT_EQ(other.GetCount(), 1);
}

// Pairs each path with the size expected from it: "50px" and "50 PX" in a folder name give 1,
// "MorVaskel" gives 2, a plain path gives 0. An imagesize in the file is used where the path says
// nothing.
TEST_F(CarCollectionTest, TheImageSizeComesFromThePathWhenTheFileGivesNone)
{
    const std::pair<const char*, int> cases[] = {
        {"Big 50px/c.xml", 1}, {"my 50 PX/c.xml", 1}, {"MorVaskel/c.xml", 2},
        {"plain/c.xml", 0},    {"plain/sized.xml", 2}};
    for (const auto& [rel, size] : cases) {
        // The picture goes into a folder named after the file, beside it: for "Big 50px/c.xml"
        // that is "Big 50px/c/a_f.png". Without it the read would fail before the size could be
        // checked.
        Picture(fs::path(rel).parent_path().string() + "/" + fs::path(rel).stem().string() + "/a_f.png");
        Text(rel, std::string("<carcollection name=\"c\"") +
                      (std::string(rel) == "plain/sized.xml" ? " imagesize=\"2\"" : "") +
                      "><cartype name=\"a\" fside=\"a_f.png\"/></carcollection>");
        CarCollectionEx coll;
        ASSERT_TRUE(coll.ReadFile(In(rel), nullptr)) << rel;
        EXPECT_EQ(coll.imagesize, size) << rel;
    }
}

// For a file under Defaults5 the file's name wins over its contents: the name "Steam" becomes
// "Steam5", and the "filesdir" pointing elsewhere is passed over in favour of the folder Steam5.
TEST_F(CarCollectionTest, ADefaults5FileKeepsItsPicturesBesideIt)
{
    Picture("Defaults5/Steam5/a.png");
    Text("Defaults5/Steam5.xml", R"(<carcollection name="Steam" filesdir="..\elsewhere"><cartype name="a" fside="a.png"/></carcollection>)");
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Defaults5/Steam5.xml"), nullptr));
    EXPECT_EQ(coll.name, "Steam5");
    EXPECT_EQ(coll.GetImagesFolder(), In("Defaults5/Steam5"));
    EXPECT_TRUE(coll.IsDefaultsCollection());
}

// One message table serves all the reads here, so the row numbers also check how many messages
// came before. A failed read leaves the load state at 0, where a good one sets 1.
TEST_F(CarCollectionTest, AFailedReadIsReportedOnceAndNotRetried)
{
    Text("Broken.xml", R"(<carcollection><cartype name="a" fside="nowhere.png"/></carcollection>)");
    CStringMatrix messages(3);
    CarCollectionEx coll("Broken", In("Broken.xml"));
    EXPECT_FALSE(coll.EnsureLoaded(&messages));
    EXPECT_EQ(coll.GetLoadState(), 0);
    EXPECT_EQ(messages.FindRowPair("Side image not found", "nowhere.png"), 0);
    // With the picture now in place a new read would succeed, so the false below shows that
    // EnsureLoaded remembers the failure and does not open the file again.
    Picture("Broken/nowhere.png");
    EXPECT_FALSE(coll.EnsureLoaded(&messages));

    CarCollectionEx empty("Empty", In("Missing.xml"));
    EXPECT_FALSE(empty.EnsureLoaded(&messages));
    // Row 2 leaves room for just rows 0 and 1 from the Broken collection; a message repeated by
    // the second EnsureLoaded would push this one further down.
    EXPECT_EQ(messages.FindRowPair("Empty collection file", In("Missing.xml")), 2);
    Text("Garbage.xml", "not xml at all");
    CarCollectionEx garbage;
    EXPECT_FALSE(garbage.ReadFile(In("Garbage.xml"), &messages));
    EXPECT_EQ(messages.FindRowPair("Not a car collection file", In("Garbage.xml")), 3);
    EXPECT_EQ(garbage.GetLoadState(), 0);
}

// Six files give two types. Import Hopper.png becomes "Hopper", losing the folder's name in front
// and taking the _t file as its top picture; Tank.gif becomes "Tank". The files _hidden.png,
// front_f.png and the unreadable broken.png give no type.
TEST_F(CarCollectionTest, AFolderOfPicturesBecomesACollection)
{
    Picture("Import/Import Hopper.png");
    Picture("Import/Import Hopper_t.bmp");
    Picture("Import/_hidden.png");
    Picture("Import/front_f.png");
    Picture("Import/Tank.gif");
    Text("Import/broken.png", "not a picture");
    CarCollectionEx coll;
    // The trailing slash must not end up as an empty last path part: the collection is still named
    // "Import".
    ASSERT_TRUE(coll.ImportFromFolder(In("Import") + "/"));
    EXPECT_EQ(coll.name, "Import");
    EXPECT_EQ(coll.imagesize, 1);
    ASSERT_EQ(coll.GetCount(), 2);
    const CartypeEx* hopper = coll.GetCartype(coll.FindCartypeIndex("Hopper"));
    ASSERT_NE(hopper, nullptr);
    EXPECT_EQ(hopper->GetTopImage().path, In("Import/Import Hopper_t.bmp"));
    EXPECT_EQ(hopper->width, 140);
    EXPECT_GE(coll.FindCartypeIndex("Tank"), 0);

    CarCollectionEx none;
    EXPECT_FALSE(none.ImportFromFolder(In("NoSuchFolder")));
    // The name is set from the folder even when the import fails.
    EXPECT_EQ(none.name, "NoSuchFolder");
}

// A picture is deleted with its type only if it lies in the pictures folder and no remaining type
// shows it. Types a and b share one file under two spellings, shared.png and Shared.png, so the
// comparison has to ignore letter case.
TEST_F(CarCollectionTest, DeletingATypesFilesTouchesOnlyItsOwnUnsharedPictures)
{
    Picture("Own/a.png");
    Picture("Own/shared.png");
    Picture("Own/b.png");
    Picture("Outside.png");
    Text("Own.xml", R"(<carcollection name="Own" sorted="1">
<cartype name="a" fside="a.png" ftop="shared.png"/>
<cartype name="b" fside="b.png" ftop="Shared.png"/>
<cartype name="c" fside="..\Outside.png"/>
</carcollection>)");
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Own.xml"), nullptr));
    ASSERT_EQ(coll.GetCount(), 3);
    ASSERT_TRUE(coll.RemoveCartype(0, true));
    EXPECT_FALSE(fs::exists(Cartypes() / "Own/a.png"));
    EXPECT_TRUE(fs::exists(Cartypes() / "Own/shared.png")); // type b still shows it
    ASSERT_TRUE(coll.RemoveCartype(coll.FindCartypeIndex("c"), true));
    EXPECT_TRUE(fs::exists(Cartypes() / "Outside.png")); // not in the pictures folder
    // Type b is at index 0 now that a and c are gone. It was the last to use the shared picture,
    // so this time the file goes too, and the next removal finds an empty collection and returns
    // false.
    ASSERT_TRUE(coll.RemoveCartype(0, true));
    EXPECT_FALSE(fs::exists(Cartypes() / "Own/shared.png"));
    EXPECT_FALSE(coll.RemoveCartype(0, true));
}

TEST_F(CarCollectionTest, DeletingATypesFilesNeverReachesAFolderItsFileNames)
{
    // "filesdir" may name any folder: absolute, or up and out of the
    // collection's own. Its pictures show, but deleting a type leaves them.
    Picture("Elsewhere/a.png");
    Picture("Elsewhere/b.png");
    const std::string absolute = (Cartypes() / "Elsewhere").string();
    const struct {
        const char* file;
        std::string filesdir;
    } cases[] = {{"Abs.xml", absolute}, {"Sub/Up.xml", "..\\Elsewhere"}};
    // The second path starts at the collection's own folder: from Sub, "..\Elsewhere" leads to the
    // same Elsewhere as the absolute one. In both cases the type itself is removed and only the
    // files stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Text(c.file, "<carcollection name=\"X\" filesdir=\"" + c.filesdir +
                         "\"><cartype name=\"a\" fside=\"a.png\" ftop=\"b.png\"/></carcollection>");
        CarCollectionEx coll;
        ASSERT_TRUE(coll.ReadFile(In(c.file), nullptr));
        ASSERT_EQ(coll.GetCount(), 1);
        ASSERT_TRUE(coll.RemoveCartype(0, true));
        EXPECT_EQ(coll.GetCount(), 0);
        EXPECT_TRUE(fs::exists(Cartypes() / "Elsewhere/a.png"));
        EXPECT_TRUE(fs::exists(Cartypes() / "Elsewhere/b.png"));
    }
}

// Feeds the same text to every numeric attribute, including values beyond int and a word that is
// no number. It fixes no exact result except the 0 to 2 range of the collection's image size; the
// rule is that whatever the first read settles on survives a write and a second read.
TEST_F(CarCollectionTest, EveryNumberReadIsWrittenAndReadBackAndFitsACar)
{
    Picture("Edge/a.png");
    const char* values[] = {"-2147483648", "-1",        "0",          "1",           "2", "3",
                            "700",         "200000000", "200000001", "2147483647", "99999999999",
                            "junk"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        // The quotes are part of the string, so it can be placed straight after each "=" in the
        // XML.
        const std::string n = std::string("\"") + v + "\"";
        Text("Edge.xml", "<carcollection name=\"Edge\" gapsize=" + n + " imagesize=" + n +
                             "><cartype name=\"a\" fside=\"a.png\" length=" + n + " width=" + n +
                             " loadlen=" + n + " imagesize=" + n + "/></carcollection>");
        CarCollectionEx first;
        ASSERT_TRUE(first.ReadFile(In("Edge.xml"), nullptr));
        ASSERT_TRUE(first.WriteFile(In("Edge.xml")));
        CarCollectionEx second;
        ASSERT_TRUE(second.ReadFile(In("Edge.xml"), nullptr));
        EXPECT_EQ(second.gapsize, first.gapsize);
        EXPECT_EQ(second.imagesize, first.imagesize);
        EXPECT_GE(first.imagesize, 0);
        EXPECT_LE(first.imagesize, 2);
        const CartypeEx& a = *first.GetCartype(0);
        const CartypeEx& b = *second.GetCartype(0);
        EXPECT_EQ(b.length, a.length);
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.loadlen, a.loadlen);
        EXPECT_EQ(b.imagesize, a.imagesize);
        EXPECT_EQ(b.GetImageSize(), a.GetImageSize());

        // A car without a size of its own takes the type's, and a layout
        // written with it reads back.
        Car car;
        car.SetCollectionAndType(&second, 0);
        EXPECT_EQ(car.GetLength(), b.length);
        QXElement out("car", "");
        car.ExchangeXml(out, false);
        Car back;
        // Reading a car back must accept any length or width that a collection can hand to it;
        // otherwise a layout could be saved and then refused on opening.
        EXPECT_NO_THROW(back.ExchangeXml(out, true));
        EXPECT_EQ(back.GetLength(), car.GetLength());
        EXPECT_EQ(back.GetWidth(), car.GetWidth());
    }
}

TEST_F(CarCollectionTest, AWriteThatFailsSaysSoAndKeepsTheOldFile)
{
    Picture("Keep/a.png");
    Text("Keep.xml", R"(<carcollection name="Keep"><cartype name="a" fside="a.png"/></carcollection>)");
    CarCollectionEx coll;
    ASSERT_TRUE(coll.ReadFile(In("Keep.xml"), nullptr));
    const std::string before = Read("Keep.xml");
    ::chmod((Cartypes() / "Keep.xml").c_str(), 0444);
    // Root may write to a read-only file, so the refusal can only be tested as another user. The
    // two writes below fail for anyone: one names a folder that doesn't exist, the other names a
    // folder instead of a file.
    if (::geteuid() != 0) {
        EXPECT_FALSE(coll.WriteFile(In("Keep.xml")));
        EXPECT_EQ(Read("Keep.xml"), before);
    }
    EXPECT_FALSE(coll.WriteFile(In("NoFolder/x.xml")));
    EXPECT_FALSE(coll.WriteFile(In("Keep")));
}

// Positions outside the list are pulled to its nearest end: 7 in an empty list gives 0, -4 gives
// 0, and 99 with two types present gives 2. The resulting order is front, first, back.
TEST_F(CarCollectionTest, InsertingClampsAndLookUpsFallBack)
{
    CarCollectionEx coll("C", In("C.xml"));
    EXPECT_EQ(coll.GetCartype(3)->name, ""); // the shared empty type
    CartypeEx t(&coll);
    t.name = "first";
    EXPECT_EQ(coll.InsertCartype(t, 7), 0);
    t.name = "front";
    EXPECT_EQ(coll.InsertCartype(t, -4), 0);
    t.name = "back";
    EXPECT_EQ(coll.InsertCartype(t, 99), 2);
    EXPECT_EQ(coll.GetCartype(-1)->name, "front");
    EXPECT_EQ(coll.FindCartypeIndex("BACK"), 2);
    EXPECT_EQ(coll.FindCartypeIndex("nothing"), -1);

    // A menu index already set is kept and the others are numbered from 12 upwards in list order,
    // giving 12, 20 and 13.
    coll.GetCartype(1)->menuindex = 20;
    coll.AssignMenuIndexes();
    EXPECT_EQ(coll.GetCartype(0)->menuindex, 12);
    EXPECT_EQ(coll.GetCartype(1)->menuindex, 20);
    EXPECT_EQ(coll.GetCartype(2)->menuindex, 13);
    EXPECT_EQ(coll.FindCartypeIndexById(13), 2);
}

// A gapsize other than 0 is used as it stands. With 0 the gap comes from the image size and
// zerogap together: size 1 gives 20, but -20 when zerogap is set.
TEST_F(CarCollectionTest, TheCarGapFollowsTheCollectionsSettings)
{
    struct Case {
        int gapsize, imagesize;
        bool zerogap;
        int gap;
    } cases[] = {{30, 2, true, 30}, {0, 2, false, -10}, {0, 1, true, -20},
                 {0, 0, true, 0},   {0, 1, false, 20}};
    for (const Case& c : cases) {
        CarCollectionEx coll;
        coll.gapsize = c.gapsize;
        coll.imagesize = c.imagesize;
        coll.zerogap = c.zerogap;
        EXPECT_EQ(coll.GetCarGap(), c.gap) << c.gapsize << "/" << c.imagesize << "/" << c.zerogap;
    }
}

// Names that differ only in letter case count as one and the first spelling stays, so a.PNG adds
// nothing after A.png. Elements other than cartype are skipped, here the load with x.png.
TEST_F(CarCollectionTest, ImageNamesForDownloadAreCollectedOnce)
{
    QXElement a = Parse(R"(<cartype fside="A.png" ftop="a_t.png"/>)");
    QXElement b = Parse(R"(<cartype fside="a.PNG" ftop="b_t.png"/>)");
    QXElement other = Parse(R"(<load fside="x.png"/>)");
    std::vector<CString> names;
    CollectCartypeImageNames({&a, &b, &other}, names, false);
    EXPECT_EQ(names, (std::vector<CString>{"A.png", "a_t.png", "b_t.png"}));
    names.clear();
    CollectCartypeImageNames({&a}, names, true);
    // With the flag set, the fside name A.png is not listed; next to the top picture a_t.png comes
    // the same name with _f in place of _t.
    EXPECT_EQ(names, (std::vector<CString>{"a_t.png", "a_f.png"}));
}

// The shipped collection: every built-in kind, each with both pictures,
// whose corner pixel is the key colour.
TEST_F(CarCollectionTest, TheShippedStandardCollectionHoldsEveryKind)
{
    const CString file = CString(VM_SOURCE_DIR) + "/data/Cartypes/Defaults/Standard.xml";
    CarCollectionEx coll;
    CStringMatrix messages(3);
    ASSERT_TRUE(coll.ReadFile(file, &messages));
    // An empty message table means that no picture or attribute was complained about, a stricter
    // test than the read's result alone.
    EXPECT_EQ(messages.GetRowCount(), 0) << messages.FormatRows("\n").c_str();
    ASSERT_EQ(coll.GetCount(), 12);
    for (int kind = 0; kind < 12; ++kind) {
        const int i = coll.FindCartypeIndexByAarResource(kind);
        ASSERT_GE(i, 0) << kind;
        CartypeEx& t = *coll.GetCartype(i);
        for (CarImage* image : {&t.GetSideImage(), &t.GetTopImage()}) {
            ASSERT_TRUE(image->Reload()) << t.name << " " << image->path;
            EXPECT_EQ(image->keyColour, RGB(255, 255, 255)) << t.name;
            EXPECT_GT(image->width, image->height) << t.name;
        }
    }
    EXPECT_EQ(coll.GetCartype(0)->name, "Steam"); // car order
    EXPECT_EQ(coll.GetCartype(1)->name, "Tender");

    // Read and written again in a copy, it comes out as shipped.
    fs::copy(fs::path(VM_SOURCE_DIR) / "data/Cartypes/Defaults/Standard", Cartypes() / "Standard");
    fs::copy_file(file.c_str(), Cartypes() / "Standard.xml");
    // Taken before WriteFile replaces the same file. The comparison is byte for byte, so an edit
    // to the shipped Standard.xml must keep the exact form WriteFile produces, attribute order and
    // line ends included.
    const std::string shipped = Read("Standard.xml");
    CarCollectionEx copy;
    ASSERT_TRUE(copy.ReadFile(In("Standard.xml"), nullptr));
    ASSERT_TRUE(copy.WriteFile(In("Standard.xml")));
    EXPECT_EQ(Read("Standard.xml"), shipped);
}

} // namespace
