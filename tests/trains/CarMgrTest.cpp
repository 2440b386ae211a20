// The collection manager: look-ups by name and file, the default
// collection and its fallbacks, lists of names, filling from a folder tree
// and the collection of a layout's own cars.
#include <gtest/gtest.h>

#include "foundation/Settings.h"
#include "foundation/StringMatrix.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/CarMgrEx.h"
#include "trains/CartypeFixtures.h"
#include "trains/TrainFixtures.h"

namespace {

// Gives each test an empty manager of its own. The scope member installs mgr for the free
// functions that take no manager, such as GetCarCollection and ListCarCollectionNames. Since mgr
// is declared before scope, it is destroyed after it and outlives the pointer that scope was
// given.
class CarMgrTest : public CartypeDataTest {
protected:
    // A collection file of types named after the pictures they show.
    CString Collection(const std::string& rel, const std::string& name,
                       std::initializer_list<const char*> types)
    {
        // Cuts off the four characters of ".xml", so rel must end in an extension of that length.
        // For "Defaults/rio.xml" the stem is "Defaults/rio" and the picture for Boxcar goes to
        // "Defaults/rio/Boxcar.png", in a folder beside the file and named after it.
        const std::string stem = rel.substr(0, rel.size() - 4);
        std::string xml = "<carcollection name=\"" + name + "\" sorted=\"1\">\n";
        for (const char* t : types) {
            Picture(stem + "/" + t + ".png");
            xml += std::string("<cartype name=\"") + t + "\" length=\"500\" width=\"100\" fside=\"" + t +
                   ".png\"/>\n";
        }
        Text(rel, xml + "</carcollection>\n");
        return In(rel);
    }
    CarCollectionEx* Register(const CString& name, const CString& path)
    {
        // The name given here may differ from the one inside the file. Registering does not read
        // the file, so a path to a missing file is accepted too.
        return mgr.AddCollection(CarCollectionEx(name, path));
    }

    CarMgrEx mgr;
    ScopedCarMgr scope{&mgr};
    SettingGuard defaultColl{SettingNo::DefaultCarColl};
};

TEST_F(CarMgrTest, NamesFindCollectionsByFileTitleOrOwnNameAndDefaultWords)
{
    // The registered name "Rio Grande" and the file title "rio" differ, so the cases below can
    // tell a match by name from a match by file title.
    CarCollectionEx* rio = Register("Rio Grande", Collection("Defaults/rio.xml", "Rio Grande", {"Boxcar"}));
    CarCollectionEx* std = Register("Standard", Collection("Defaults/Standard.xml", "Standard", {"Diesel"}));
    ActiveDefaultCollName = "rio";

    // With allowDefault the word "standard" means the active default and gives rio, although a
    // collection of that name is registered; without it the same word finds that collection. An
    // empty or unknown name gives null and does not fall back to the default.
    struct Case {
        const char* name;
        bool allowDefault;
        CarCollectionEx* expected;
    } cases[] = {
        {"RIO", false, rio},         {"rio grande", false, rio}, {"Standard", false, std},
        {"standard", true, rio},     {"Default", true, rio},     {"Default", false, nullptr},
        {"", true, nullptr},         {"Santa Fe", true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mgr.FindCollectionByName(c.name, c.allowDefault), c.expected) << c.name;
    // Only the default words read a collection.
    EXPECT_EQ(std->GetLoadState(), -1);
    // The look-ups through a default word made rio load, which moved its state from -1 to 1.
    EXPECT_EQ(rio->GetLoadState(), 1);

    int index = -1;
    EXPECT_EQ(mgr.FindCollectionByFile(In("defaults/RIO.XML"), &index), rio);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(mgr.FindCollectionByFile(In("Defaults/none.xml")), nullptr);
    EXPECT_EQ(GetCollectionDisplayName("STANDARD"), "Standard");
    EXPECT_EQ(GetCollectionDisplayName("unknown"), "unknown");
    EXPECT_TRUE(IsDefaultCollectionName("DEFAULT"));
    EXPECT_TRUE(IsDefaultCollectionName("rio grande"));
    // "Standard" is not the active default, so it does not count here, though FindCollectionByName
    // with allowDefault treats it as a default word.
    EXPECT_FALSE(IsDefaultCollectionName("Standard"));
}

TEST_F(CarMgrTest, ALocalCollectionWinsOverOneOnTheContentDrive)
{
    const std::string drive = (m_tmp.Path() / "drive").string();
    m_tmp.Write("drive/Layouts/x.kzm");
    // None of the three Freight files exists; the matching works on names and paths alone. The
    // order of registration fixes the indexes: 0 and 2 lie on the drive, 1 is the local one.
    Register("Freight", (drive + "/Cartypes/Freight.xml").c_str());
    CarCollectionEx* local = Register("Freight", In("Freight.xml"));
    Register("Freight", (drive + "/Cartypes/More/Freight.xml").c_str());

    std::vector<int> indexes;
    EXPECT_EQ(mgr.FindCollectionsMatching("freight", indexes, false, drive.c_str()), local);
    EXPECT_EQ(indexes, std::vector<int>{1});
    // Without the prefix the last match answers; with every match on the
    // drive the last one stays the answer and the list is empty.
    EXPECT_NE(mgr.FindCollectionsMatching("Freight", indexes, false, ""), local);
    EXPECT_EQ(indexes.size(), 3u);
    // The local pointer must not be used after this call. The two collections on the drive remain,
    // and the one that had index 2 is now at index 1.
    mgr.RemoveCollection(*local);
    EXPECT_EQ(mgr.GetCollectionCount(), 2);
    EXPECT_EQ(mgr.FindCollectionsMatching("Freight", indexes, false, drive.c_str()),
              mgr.GetCollection(1));
    EXPECT_TRUE(indexes.empty());
}

TEST_F(CarMgrTest, TheDefaultCollectionFallsBackToTheFirstShippedOne)
{
    // No registered collection has this name, so the setting cannot settle the default and the
    // fallbacks come into play.
    GetSettings()[SettingNo::DefaultCarColl].value = "Default Steam";
    Register("gone", In("Defaults/gone.xml")); // registered, file missing
    Register("Other", Collection("Other.xml", "Other", {"Boxcar"}));
    // This is the first collection that is in the Defaults folder and also has a file: "gone" has
    // no file and "Other" lies outside the folder.
    CarCollectionEx* shipped = Register("Shipped", Collection("Defaults/Shipped.xml", "Shipped Cars", {"Boxcar", "Caboose"}));

    CString name;
    // The look-up fails, but it still fills the empty name with the text of the setting.
    EXPECT_EQ(GetCarCollection(name), nullptr);
    EXPECT_EQ(name, "Default Steam");

    Layout layout;
    CStringMatrix messages(3);
    CString active;
    ResolveLayoutDefaultCollection(active, layout, &messages, false);
    EXPECT_EQ(layout.GetDefCars(), "Shipped");
    EXPECT_EQ(active, "Shipped");
    EXPECT_EQ(shipped->GetLoadState(), 1);
    // Caboose stands at index 1 but gets menu number 11, the number of the built-in kind of that
    // name. FindDefaultCartype searches by this number further down.
    EXPECT_EQ(shipped->GetTypes()[1].menuindex, 11); // menu numbers assigned
    EXPECT_EQ(messages.GetRowCount(), 0);

    // A layout naming an unknown collection is told so and gets the default.
    layout.SetDefCarsText("Lost Line");
    ResolveLayoutDefaultCollection(active, layout, &messages, false);
    // The first call replaced "Lost Line" with "Shipped" in the layout, so the second call finds a
    // known name and adds no further message.
    ResolveLayoutDefaultCollection(active, layout, &messages, false);
    ASSERT_EQ(messages.GetRowCount(), 1);
    EXPECT_EQ(messages.GetRow(0), (std::vector<CString>{"Missing default coll", "Lost Line", ""}));
    EXPECT_EQ(layout.GetDefCars(), "Shipped");

    // The setting, when it names a known collection, comes before the shipped ones.
    GetSettings()[SettingNo::DefaultCarColl].value = "Other";
    // The layout's own choice has to be emptied first, as a known name there would be kept and the
    // setting would not be asked.
    layout.SetDefCarsText("");
    ResolveLayoutDefaultCollection(active, layout, nullptr, false);
    EXPECT_EQ(active, "Other");

    int index = -1;
    CartypeEx* caboose = FindDefaultCartype("Shipped", 11, index);
    ASSERT_NE(caboose, nullptr);
    EXPECT_EQ(caboose->name, "Caboose");
    EXPECT_EQ(index, 1);
    // Number 0 is the Diesel, and Shipped holds only Boxcar and Caboose.
    EXPECT_EQ(FindDefaultCartype("Shipped", 0, index), nullptr);
}

TEST_F(CarMgrTest, NameListsOfferTheShippedCollections)
{
    // Registered under the names the chooser gives, not yet read.
    Register("Standard Cars", Collection("Defaults/Std.xml", "Standard Cars", {"Boxcar"}));
    Register("Big Cars", Collection("Defaults/Cars 200 px.xml", "Big Cars", {"Boxcar"}));
    Register("Old", Collection("Defaults/Classic.xml", "Old", {"Boxcar"}));
    Register("Std5", Collection("Defaults5/Std5.xml", "Std5", {"Boxcar"}));
    Register("Mine", Collection("Mine.xml", "Mine", {"Boxcar"}));
    Register("Gone", In("Defaults/Gone.xml"));

    // With titles set the list holds file titles, and classic, five and large each let in one more
    // collection. With registered names "Big Cars" and "Old" appear even when classic and large
    // are off, while "Std5" still needs five. "Mine", outside the shipped folders, and "Gone",
    // without a file, appear in neither form.
    struct Case {
        bool titles, classic, five, large;
        std::vector<CString> expected;
    } cases[] = {
        {true, false, false, false, {"Std"}},
        {false, false, false, false, {"Standard Cars", "Big Cars", "Old"}},
        {true, true, true, true, {"Std", "Cars 200 px", "Classic", "Std5"}},
        {false, false, true, true, {"Standard Cars", "Big Cars", "Old", "Std5"}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the function replaces the contents of the list instead of
        // appending to them.
        std::vector<CString> names{"stale"};
        ListCarCollectionNames(names, c.titles, c.classic, c.five, c.large);
        EXPECT_EQ(names, c.expected) << c.titles << c.classic << c.five << c.large;
    }
}

TEST_F(CarMgrTest, FilesAreAddedOnlyWhenTheyRead)
{
    CStringMatrix messages(3);
    EXPECT_FALSE(mgr.AddCollectionFromFile(In("missing.xml"), &messages));
    EXPECT_EQ(mgr.GetCollectionCount(), 0);
    EXPECT_EQ(messages.GetAt(0, 0), "Empty collection file");

    ASSERT_TRUE(mgr.AddCollectionFromFile(Collection("Yard.xml", "Yard", {"Boxcar", "Hopper"}), nullptr));
    // The types must point back to the very object the manager holds; a pointer to some other
    // instance used while reading would fail here.
    CarCollectionEx* added = mgr.GetCollection(0);
    for (const CartypeEx& t : added->GetTypes())
        EXPECT_EQ(t.GetCollection(), added);
}

TEST_F(CarMgrTest, TheTreeRegistersEveryCollectionUnderAUniqueName)
{
    Text("Freight.xml", "<carcollection/>");
    Text("More/Freight.xml", "<carcollection/>");
    Text("More/Deep/Freight2.xml", "<carcollection/>");
    Text("z/Freight.xml", "<carcollection/>");
    Text("Defaults/Std.xml", "<carcollection/>");
    Text("Defaults5/Std.xml", "<carcollection/>");
    Text("closed-cars.xml", "<carcollection/>");
    Text("Freight/readme.txt", "not a collection");

    // Eight files are written but six count: closed-cars.xml and the text file are left out. A
    // repeated name gets a number, so the last file, z/Freight.xml, finds Freight, Freight1 and
    // Freight2 taken and becomes Freight3.
    EXPECT_EQ(LoadCollectionsFromDataFolder(mgr), 6);
    std::vector<CString> names;
    for (int i = 0; i < mgr.GetCollectionCount(); ++i)
        names.push_back(mgr.GetCollection(i)->name);
    EXPECT_EQ(names, (std::vector<CString>{"Std", "Std5", "Freight", "Freight2", "Freight1",
                                           "Freight3"}));
    EXPECT_EQ(mgr.GetCollection(0)->GetLoadState(), -1); // not read yet

    // Asked to replace, a known name gives way to the later file.
    CarMgrEx other;
    // The result counts files, not collections. The three files titled Freight end as one entry,
    // which with Std, Std5 and Freight2 makes four.
    EXPECT_EQ(RegisterCollectionFiles(other, In(""), true), 6);
    ASSERT_EQ(other.GetCollectionCount(), 4);
    EXPECT_EQ(other.FindCollectionByName("Freight", false)->GetFilePath(), In("z/Freight.xml"));
}

TEST_F(CarMgrTest, TheLayoutsOwnCarsMakeACollection)
{
    Register("Yard", Collection("Defaults/Yard.xml", "Yard", {"Boxcar", "Diesel"}));
    ActiveDefaultCollName = "Yard";
    Layout layout;
    EXPECT_EQ(mgr.LoadLayoutCarsCollection(layout), nullptr);

    Train* train = AddTrainOfKinds(layout.GetTrains(), {0, 8, 8});
    // The cars are linked because the active default collection has types for both kinds, Diesel
    // and Boxcar.
    ASSERT_TRUE(train->GetCars()[0].IsLinked());
    CarCollectionEx* cars = mgr.LoadLayoutCarsCollection(layout);
    ASSERT_NE(cars, nullptr);
    // Each car gives a type of its own; the two boxcars are not merged into one.
    ASSERT_EQ(cars->GetCount(), 3);
    EXPECT_EQ(cars->GetTypes()[2].name, "Boxcar");
    EXPECT_TRUE(cars->IsBuiltFromLayout());
    EXPECT_EQ(cars->GetTypes()[0].GetCollection(), cars);

    // A layout without cars keeps the collection made before.
    Layout empty;
    // Null only says that this layout gave no cars. The three types from the earlier call are
    // still in the manager.
    EXPECT_EQ(mgr.LoadLayoutCarsCollection(empty), nullptr);
    EXPECT_EQ(mgr.GetLayoutCarsCollection().GetCount(), 3);
}

} // namespace
