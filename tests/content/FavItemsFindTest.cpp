// Finding in the chooser tree, folder chains made for new files, file kinds,
// saving that fails, car collections with their car types, layout
// information, search and export lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "MessageBox.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "track/LayoutHeader.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"

namespace favitemsfind {

// The temporary string lives until the returned CString has been built, so its c_str() is still
// valid for the conversion.
CString P(const std::filesystem::path& p)
{
    return p.string().c_str();
}

// Each test gets its own empty folder, with the data directory setting pointed at it. Paths such
// as C:/Data or /base in the tests are only text for the list to compare; files that have to exist
// are written through dir.
class FavItemsFindTest : public ::testing::Test {
protected:
    ScopedTempDir dir{"favfind"};
    // Declared after dir because its initialiser reads dir.Path(). Members are destroyed in
    // reverse order, so the setting is given up before the folder object goes.
    ScopedSetting data{SettingNo::DataDirectory6, dir.Path().string().c_str()};
};

// One file is listed twice, first under the special(MRU) folder and then under the disk folder. A
// search that took the first match would return recentCopy, so expecting diskCopy shows that the
// folder's kind decides and not the list order.
TEST_F(FavItemsFindTest, DiskFolderCopyWinsAndPathsCompareAcrossSeparators)
{
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", "C:/Data", nullptr);
    FavItem* group = list.AddFolder("Layouts", CString(), top);
    FavItem* recent = list.AddMaskedFolder("Recent", CString(), group, "special(MRU)");
    FavItem* disk = list.AddMaskedFolder("Layouts", "C:/Data/Layouts", group, "*.kzm");
    FavItem* recentCopy = list.Append(std::make_unique<FavItem>("Yard.kzm", "C:/Data/Layouts/Yard.kzm", FAV_LAYOUT, recent));
    FavItem* diskCopy = list.Append(std::make_unique<FavItem>("Yard.kzm", "C:/Data/Layouts/Yard.kzm", FAV_LAYOUT, disk));
    EXPECT_EQ(list.FindItem("C:\\Data\\Layouts\\Yard.kzm"), diskCopy);
    // Names match whatever their case: yard.KZM finds Yard.kzm, and the choice between the two
    // copies stays the same as in a path search.
    EXPECT_EQ(list.FindNamedItemUnder("yard.KZM", group, false), diskCopy);
    // Folders are found by path only with the third argument set. The group is also called Layouts
    // but has no path, so disk is the match.
    EXPECT_EQ(list.FindItem("c:/data/layouts", false, true), disk);
    EXPECT_EQ(list.FindItem("C:\\Data\\Layouts", false, true), disk);
    // Starting below recent limits the search to that branch, so here the copy that loses
    // elsewhere is the right answer.
    EXPECT_EQ(list.FindPathItemUnder("C:\\Data\\Layouts\\Yard.kzm", recent, false), recentCopy);
    // With the last argument set the end of a path is enough: Layouts\Yard.kzm matches
    // C:/Data/Layouts/Yard.kzm.
    EXPECT_EQ(list.FindItem("Layouts\\Yard.kzm", false, false, false, false, true), diskCopy);
    // An empty path matches nothing, although the Layouts group and Recent both have empty paths
    // themselves.
    EXPECT_EQ(list.FindItem(""), nullptr);
    // Marks are only the search's.
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(list.GetAt(i)->flags & FAVF_MARK, 0u);
}

// The chain starts at the deepest listed folder that contains the path, not at the folder passed
// in. For /d/Content/Cars/Boxcars below top, Content is already listed, so only Cars and Boxcars
// are made and Cars hangs under Content.
TEST_F(FavItemsFindTest, FolderChainsAreMadeFromTheNearestListedAncestor)
{
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", "/d", nullptr);
    FavItem* content = list.AddFolder("Content", "/d/Content", top);
    FavItem* boxcars = list.EnsureFolderPath("/d/Content/Cars/Boxcars", top);
    ASSERT_NE(boxcars, nullptr);
    EXPECT_EQ(boxcars->name, "Boxcars");
    ASSERT_NE(boxcars->parent, nullptr);
    EXPECT_EQ(boxcars->parent->name, "Cars");
    EXPECT_EQ(boxcars->parent->parent, content);
    // Asking for a folder made on the way returns that same item, so repeated calls do not grow
    // the tree.
    EXPECT_EQ(list.EnsureFolderPath("/d/Content/Cars", top), boxcars->parent);
    const int count = list.GetCount();
    // A path outside the given folder gives null. The unchanged count shows that no part of the
    // chain was left behind.
    EXPECT_EQ(list.EnsureFolderPath("/elsewhere/a/b", content), nullptr);
    EXPECT_EQ(list.GetCount(), count);
}

// The same ending can mean two kinds: a.jfif is a decal in Decals and scenery in Pics. An unknown
// ending such as .txt still becomes a plain file item, while .exe is refused.
TEST_F(FavItemsFindTest, FileKindsComeFromTheEndingAndTheFolder)
{
    for (const char* name : {"Decals/a.jfif", "Pics/a.jfif", "Pics/notes.txt", "Pics/tool.exe", "Pics/s.scn"})
        dir.Write(name);
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", P(dir.Path()), nullptr);
    const struct {
        const char* file;
        int kind; // 0: not added
    } cases[] = {
        {"Decals/a.jfif", FAV_DECAL}, {"Pics/a.jfif", FAV_SCENERY}, {"Pics/notes.txt", FAV_FILE},
        {"Pics/tool.exe", 0},         {"Pics/s.scn", FAV_SCENERY},
    };
    for (const auto& c : cases) {
        // A refused file comes back as null and is mapped to 0 to fit the table. This works only
        // while no real kind has the value 0.
        const FavItem* item = list.AddFileItem(P(dir.Path() / c.file), top);
        EXPECT_EQ(item ? item->kind : 0, c.kind) << c.file;
    }
    // Both folders have empty paths, so the kind can come only from the names in the tree: Loco
    // takes it from its parent Sounds. Top, with no such name above it, gets FAV_LAYOUT.
    FavItem* sounds = list.AddFolder("Sounds", CString(), top);
    FavItem* loco = list.AddFolder("Loco", CString(), sounds);
    EXPECT_EQ(FavItemsList::GetCategoryKind(loco), FAV_SOUND);
    EXPECT_EQ(FavItemsList::GetCategoryKind(top), FAV_LAYOUT);
}

// Only Layouts is listed when the file in Layouts/Mine is added. A folder for Mine is put between
// them, and it carries the *.kzm rule, which makes it a disk folder like one set up by hand.
TEST_F(FavItemsFindTest, NewFilesGetAFolderBoundToTheirCategory)
{
    dir.Write("Layouts/Mine/New.kzm");
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", P(dir.Path()), nullptr);
    FavItem* layouts = list.AddFolder("Layouts", P(dir.Path() / "Layouts"), top);
    FavItem* added = list.AddFileUnderFolder("Layouts", P(dir.Path() / "Layouts/Mine/New.kzm"));
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->parent, nullptr);
    EXPECT_EQ(added->parent->parent, layouts);
    EXPECT_EQ(added->parent->rule, "*.kzm");
    EXPECT_TRUE(added->parent->IsDiskFolder());
    // The same file again is the same item, its time brought up to date.
    added->time = 0;
    // Comparing pointers shows that no second item was made. The time was set to 0 just before, so
    // a set time afterwards can come only from this call.
    EXPECT_EQ(list.AddFileUnderFolder("Layouts", P(dir.Path() / "Layouts/Mine/New.kzm")), added);
    EXPECT_FALSE(added->IsTimeUnset());
}

// The failing save comes first, while the tree is still marked as changed. After a good save the
// mark is clear, and a failure that wrongly cleared it would not show.
TEST_F(FavItemsFindTest, AFailedSaveKeepsTheTreeChanged)
{
    FavItemsList list;
    list.BuildDefaultTree();
    ASSERT_TRUE(list.IsChanged());
    EXPECT_FALSE(list.SaveToFile(P(dir.Path() / "missing/folder/choosers6.xml"), true));
    EXPECT_TRUE(list.IsChanged());
    EXPECT_TRUE(list.SaveToFile(P(dir.Path() / "choosers6.xml"), true));
    EXPECT_FALSE(list.IsChanged());
}

// The car types differ in their aar value (XM, XMI and T), which the class search below relies on.
// The second collection, closed-car-loads, is there to be left out: the manager must end up with
// one collection, not two.
TEST_F(FavItemsFindTest, CollectionsShowTheirCarTypesOnce)
{
    dir.Write("Cartypes/Box.xml",
              "<carcollection name=\"Boxcars\"><cartype name=\"Box40\" fside=\"Box40.png\" length=\"552\" width=\"138\" aar=\"XM\"/>"
              "<cartype name=\"Box50\" fside=\"Box50.png\" length=\"552\" width=\"138\" aar=\"XMI\"/><cartype name=\"Tank\" fside=\"Tank.png\" length=\"552\" width=\"138\" aar=\"T\"/></carcollection>");
    for (const char* side : {"Box40", "Box50", "Tank"})
        dir.Write(std::string("Cartypes/Box/") + side + ".png");
    dir.Write("Cartypes/Loads/closed-car-loads.xml", "<carcollection name=\"closed-car-loads\"></carcollection>");
    CarMgrEx mgr;
    // The manager in use is remembered because mgr is a local: the last line of the test puts the
    // old one back before mgr is destroyed.
    CarMgrEx* before = GetCarMgr();
    SetCarMgr(&mgr);
    FavItemsList list;
    list.BuildDefaultTree();
    // The order matters: the walk brings the collection files into the tree, and the load then
    // takes the collections from the tree into mgr.
    list.RescanFolders();
    list.LoadCarCollections(mgr);
    EXPECT_EQ(mgr.GetCollectionCount(), 1);
    FavItem* coll = list.FindNamedItemUnder("Boxcars", list.FindFolder("Cartypes"), false);
    ASSERT_NE(coll, nullptr);
    CarCollectionEx* cars = coll->GetCarCollection();
    ASSERT_NE(cars, nullptr);
    list.AddCartypeItems(coll, cars);
    // The second call is deliberate: the children must still number three, not six.
    list.AddCartypeItems(coll, cars);
    ASSERT_EQ(list.GetChildren(coll).size(), 3u);
    EXPECT_EQ(coll->GetDescription(), "Boxcars (3 cars)");
    FavItem* box40 = list.GetChildren(coll)[0];
    EXPECT_EQ(box40->kind, FAV_CARTYPE);
    EXPECT_EQ(box40->GetCartypeText(), " [class XM]");

    std::vector<int> hits;
    // The ending /A makes this a search by car class, matched from its start: XM finds Box40 (XM)
    // and Box50 (XMI) but not Tank (T). The hits are positions in the list, to be read with GetAt.
    list.FindMatching("XM/A", hits, list.GetRoot(), false);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(list.GetAt(hits[0])->name, "Box40");
    EXPECT_EQ(list.GetAt(hits[1])->name, "Box50");
    hits.clear();
    list.FindMatching("box", hits, list.GetRoot(), false);
    EXPECT_EQ(hits.size(), 3u); // the collection and two car types; Tank.png does not hold it
    SetCarMgr(before);
}

// A leading number moves from the name to lnum, right-aligned in three places: 12 becomes a blank
// and 12, and 2.5 keeps only its 2. A size such as 4 x 8 is not taken for a number, nor is one at
// the end. Without a number lnum is three blanks.
TEST_F(FavItemsFindTest, LayoutNumbersComeOffTheName)
{
    const struct {
        const char* header;
        const char* name;
        const char* lnum;
    } cases[] = {
        {"12 Yard Puzzle", "Yard Puzzle", " 12"},
        {"4 x 8 Yard", "4 x 8 Yard", "   "},
        {"2.5 Loops", "Loops", "  2"},
        {"Yard 12", "Yard 12", "   "},
    };
    for (const auto& c : cases) {
        LayoutFileInfo header;
        header.name = c.header;
        // Whole-number arithmetic from left to right: 57600 / 87 gives 662, and the 12 / 12 leaves
        // it there. The height below comes to 1324 in the same way.
        header.width = 48 * 1200 / 87 * 12 / 12;
        header.height = 96 * 1200 / 87;
        header.scale = 3;
        FavItem item("x", "/x.kzm", FAV_LAYOUT, nullptr);
        item.SetLayoutInfo(header);
        EXPECT_EQ(item.name, c.name) << c.header;
        EXPECT_EQ(item.lnum, c.lnum) << c.header;
        EXPECT_FALSE(item.lsize.IsEmpty());
    }
}

// Slowness is played by a scripted clock, so the test does not wait. With 0 the clock stands still
// and no progress may open; with 100 each reading of it is 100 ms later than the one before.
TEST_F(FavItemsFindTest, ABulkReadShowsItsProgressOnlyWhenSlow)
{
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", P(dir.Path()), nullptr);
    for (int i = 0; i < 40; ++i)
        list.Append(std::make_unique<FavItem>("L", "/none.kzm", FAV_LAYOUT, top));
    for (const uint32_t msPerItem : {0u, 100u}) {
        // The index belongs to the class and not to the list, so it would carry over from the
        // first pass into the second.
        FavItemsList::ClearLayoutNameIndex();
        uint32_t clock = 0;
        int opened = 0, steps = 0, closed = 0;
        FavItemsList::LoadingProgress progress;
        progress.clock = [&clock, msPerItem] { return clock += msPerItem; };
        progress.open = [&opened](int) { ++opened; };
        progress.step = [&steps](int position) {
            // Progress is reported only at multiples of ten, not for each of the forty items.
            EXPECT_EQ(position % 10, 0);
            ++steps;
            return true;
        };
        progress.close = [&closed] { ++closed; };
        list.ReadAllLayoutInfo(nullptr, &progress);
        EXPECT_EQ(opened, msPerItem ? 1 : 0);
        // Open and close come in pairs: a fast read that opened nothing must not close anything
        // either.
        EXPECT_EQ(closed, opened);
        EXPECT_EQ(steps > 0, msPerItem > 0);
    }
}

// The fields are name, file name, folder and size. Only the comma form needs quotes around a name
// with a comma; the tab form leaves it bare. The folder is cut by the base: /base/Sub less /base
// gives Sub.
TEST_F(FavItemsFindTest, ExportLinesQuoteCommasAndCutTheBaseFolder)
{
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", "/base", nullptr);
    FavItem* sub = list.AddFolder("Sub", "/base/Sub", top);
    FavItem* yard = list.Append(std::make_unique<FavItem>("Smith, Jones", "/base/Sub/Yard.kzm", FAV_LAYOUT, sub));
    yard->lsize = "4 x 8";
    EXPECT_EQ(yard->GetExportLine(true, "/base"), "\"Smith, Jones\",Yard.kzm,Sub,4 x 8");
    EXPECT_EQ(yard->GetExportLine(false, "/base"), "Smith, Jones\tYard.kzm\tSub\t4 x 8");
    // The quotes go into the exported line only, and the item keeps its name.
    EXPECT_EQ(yard->name, "Smith, Jones");
    // The export goes down through Sub to the layout. The folders write no lines of their own, and
    // the line ends in a carriage return and line feed.
    EXPECT_EQ(list.ExportChildren(false, top, "/base"), "Smith, Jones\tYard.kzm\tSub\t4 x 8\r\n");
    EXPECT_EQ(GetExportHeader(true), "Layout Name,Filename,Folder,Size");
}

// The result is 1 when the second item is newer, 2 when the first is, and 0 within the grace.
// Against 1000000, a local time of 740800 is three days older and gives 1, 913600 is one day older
// and gives 0, and 1259200 gives 2.
TEST_F(FavItemsFindTest, ItemTimesCompareWithTwoDaysGrace)
{
    FavItem web("w", "http://x/a.xml", FAV_CARCOLL, nullptr);
    FavItem local("l", "/a.xml", FAV_CARCOLL, nullptr);
    web.time = 1000000;
    local.time = web.time - 3 * 86400;
    EXPECT_EQ(CompareItemTimes(local, web), 1);
    local.time = web.time - 86400;
    EXPECT_EQ(CompareItemTimes(local, web), 0);
    local.time = web.time + 3 * 86400;
    EXPECT_EQ(CompareItemTimes(local, web), 2);
}

} // namespace favitemsfind

namespace favitemsfind {

TEST_F(FavItemsFindTest, AFailedFavouritesSaveIsReported)
{
    ScriptedMessageBoxes boxes;
    FavItemsList list;
    list.BuildDefaultTree();
    const std::filesystem::path blocked = dir.Path() / "choosers6.xml";
    // A folder that is not empty takes the place of the file, so the save cannot write a file
    // under that name.
    std::filesystem::create_directories(blocked / "in-the-way");
    EXPECT_FALSE(SaveFavouritesFile(list, P(blocked), false));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // Find gives a negative number when the text is absent, so 0 or more means the message holds
    // it.
    EXPECT_GE(boxes.LastText().Find("could not be saved"), 0);
    // The tree stays marked as changed, so the unsaved edits are not taken for stored ones.
    EXPECT_TRUE(list.IsChanged());
}

} // namespace favitemsfind
