// The chooser tree over a data folder: the default tree as stored and read
// back, disk folders walked by their rules, the content drive's folders
// added and taken away, and the car collections of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"

namespace {

namespace fs = std::filesystem;

// Lists direct children only, in the order GetChildren gives them. Callers that cannot count on
// that order sort the result before comparing.
std::vector<CString> NamesBelow(const FavItemsList& list, const FavItem* folder)
{
    std::vector<CString> names;
    for (const FavItem* item : list.GetChildren(folder))
        names.push_back(item->name);
    return names;
}

// Every parent an item names is in the list.
bool ParentsAreInTheList(const FavItemsList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        // A null parent is allowed, as the root has none. Any other parent must be found by
        // IndexOf, which catches items still pointing at a folder that was taken out of the list.
        const FavItem* parent = list.GetAt(i)->parent;
        if (parent && list.IndexOf(parent) < 0)
            return false;
    }
    return true;
}

// The data directory setting points at the test's own folder, so the folders of a default tree
// resolve below it and Path gives the full paths to expect.
class FavItemsListTest : public ::testing::Test {
protected:
    CString Path(const std::string& relative) const
    {
        // The empty case is separate because joining an empty name to a path would add a separator
        // at its end, and the result would no longer equal the folder's own path.
        return relative.empty() ? dir.Path().string().c_str() : (dir.Path() / relative).string().c_str();
    }
    // Writes a collection with a single car type. The name inside the file is chosen apart from
    // the file name, so several files can claim the same collection name.
    void Collection(const std::string& relative, const std::string& name) const
    {
        dir.Write(relative, "<carcoll name=\"" + name + "\" ver=\"5\"><cartype name=\"a\"/></carcoll>");
    }

    ScopedTempDir dir{"favs"};
    ScopedSetting data{SettingNo::DataDirectory6, dir.Path().string().c_str()};
};

// Follows one tree through its life: built, saved, read back, walked, saved again and loaded into
// a car manager. The files include ones the walk must leave out: a layout starting with an
// underscore, a folder without layouts, an empty collection file and the closed-car loads.
TEST_F(FavItemsListTest, DefaultTreeIsStoredRelativeAndWalkedAfterReading)
{
    dir.Write("Layouts/Yard.kzm");
    dir.Write("Layouts/_draft.kzm");
    dir.Write("Layouts/Branch/Spur.kzm");
    dir.Write("Layouts/Empty/notes.txt");
    Collection("Cartypes/Boxcars.xml", "Boxcars");
    Collection("Cartypes/More/Other.xml", "Boxcars");
    Collection("Cartypes/Yet/Third.xml", "Boxcars");
    Collection("Cartypes/closed-car loads.xml", "closed-car loads");
    Collection("Cartypes/z_closed_car_loads/Hidden.xml", "Hidden");
    dir.Write("Cartypes/Broken.xml", "");

    FavItemsList defaults;
    defaults.BuildDefaultTree();
    const CString file = Path("choosers6.xml");
    ASSERT_TRUE(defaults.SaveToFile(file));
    EXPECT_FALSE(defaults.IsChanged());
    // Opened as binary so that the line ends checked below arrive just as they were written.
    std::ifstream raw(file.c_str(), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function called text.
    const CString text(std::string((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>()));
    EXPECT_EQ(text.Find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<folder name=\"Velmorantis\">"), 0)
        << text.c_str();
    EXPECT_GE(text.Find("</folder>\r\n"), 0);
    EXPECT_GE(text.Find("<folder name=\"Layouts\" rule=\"*.kzm\" flags=\"4\">"), 0);
    EXPECT_GE(text.Find("rule=\"special(MRU)\""), 0);
    EXPECT_GE(text.Find(">Layouts<"), 0) << text.c_str(); // relative to its parent
    // The full path must not appear anywhere, so the stored tree does not depend on where the data
    // folder lies.
    EXPECT_EQ(text.Find(dir.Path().string().c_str() + CString("/Layouts")), -1);

    FavItemsList list;
    list.LoadFromFile(file);
    // Neither list has been walked yet, so the counts compare the stored folders alone.
    ASSERT_EQ(list.GetCount(), defaults.GetCount());
    // Two folders are called Layouts: FindFolder gives the outer grouping, and its child of the
    // same name is the one bound to the disk.
    FavItem* layouts = list.FindChild("Layouts", list.FindFolder("Layouts"));
    ASSERT_NE(layouts, nullptr);
    // The path stored as a relative one is a full path again after reading.
    EXPECT_EQ(layouts->path, Path("Layouts"));
    EXPECT_TRUE(layouts->IsDiskFolder());
    EXPECT_EQ(list.FindFolder("Recent")->path, "");
    EXPECT_FALSE(list.FolderHasItems("Layouts"));

    EXPECT_TRUE(list.RescanFolders());
    list.RescanFolders(); // walked folders are not walked again
    // Spur.kzm is missing here because it belongs to Branch, a level further down. If the second
    // walk had added anything, the names would appear twice.
    EXPECT_EQ(NamesBelow(list, layouts), (std::vector<CString>{"Yard.kzm", "Branch"}));
    EXPECT_TRUE(list.FolderHasItems("Layouts"));
    EXPECT_TRUE(list.FolderHasItems("Cartypes"));
    // Walked items are found again from the disk, never stored.
    FavItemsList stored;
    // The list now holds the walked files as well and is saved over the same file. Reading it back
    // must still give the count of the default tree.
    list.SaveToFile(file);
    stored.LoadFromFile(file);
    EXPECT_EQ(stored.GetCount(), defaults.GetCount());

    CarMgrEx mgr;
    list.LoadCarCollections(mgr);
    std::vector<CString> names;
    for (int i = 0; i < mgr.GetCollectionCount(); ++i)
        names.push_back(mgr.GetCollection(i)->name);
    // Sorted so that the check does not depend on the order in which the files were read.
    std::sort(names.begin(), names.end());
    // Three files claim the name Boxcars; all are kept, the later ones with 1 and 2 added. The
    // closed-car loads, the Hidden collection in their folder and the empty Broken.xml add
    // nothing.
    EXPECT_EQ(names, (std::vector<CString>{"Boxcars", "Boxcars1", "Boxcars2"}));
}

// Parts of a rule are separated by semicolons, and EXCL takes files away from what the rest picks.
// *.kzm picks all three files, and EXCL *_old.kzm then drops Yard_old.kzm. SPECIAL(101) picks only
// L01 Yard.kzm, so excluding it leaves the other two.
TEST_F(FavItemsListTest, RulesExcludeAndPickLayouts)
{
    dir.Write("L/L01 Yard.kzm");
    dir.Write("L/Yard.kzm");
    dir.Write("L/Yard_old.kzm");
    struct Case {
        const char* rule;
        std::vector<CString> names;
    } cases[] = {
        {"*.kzm;EXCL *_old.kzm", {"L01 Yard.kzm", "Yard.kzm"}},
        {"SPECIAL(101)", {"L01 Yard.kzm"}},
        {"*.kzm;EXCL SPECIAL(101)", {"Yard.kzm", "Yard_old.kzm"}},
    };
    for (const Case& c : cases) {
        // Each rule needs a new list, since a folder that has been walked is not walked again.
        FavItemsList list;
        FavItem* top = list.AddFolder("Top", Path(""), nullptr);
        FavItem* folder = list.AddMaskedFolder("L", Path("L"), top, c.rule);
        EXPECT_TRUE(list.RescanFolders());
        EXPECT_FALSE(list.RescanFolders()) << c.rule; // a walked folder is not walked again
        std::vector<CString> names = NamesBelow(list, folder);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << c.rule;
    }
}

// With a drive, the single Cartypes folder turns into a group holding the data folder's Cartypes
// and the drive's Cartypes_VD. Without one, the group must fold back into a plain disk folder.
TEST_F(FavItemsListTest, DriveFoldersComeAndGoWithoutLooseItems)
{
    // A second temporary folder plays the drive, so its paths can be told from those of the data
    // folder.
    ScopedTempDir drive("drive");
    const CString root = drive.Path().string().c_str();
    FavItemsList list;
    list.BuildDefaultTree();
    for (int pass = 0; pass < 2; ++pass) {
        // A second start with the drive finds the grouping of the first.
        list.AddDefaultFolders(true, root, true);
        FavItem* group = list.FindFolder("Cartypes");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->parent, list.GetRoot());
        // On the second pass this also shows that the group was neither nested in another one nor
        // given its two folders twice.
        EXPECT_EQ(NamesBelow(list, group), (std::vector<CString>{"Cartypes", "Cartypes_VD"}));
        EXPECT_EQ(list.FindChild("Cartypes_VD", group)->path, root + "/Cartypes");
        EXPECT_EQ(list.FindChild("Cartypes", group)->path, Path("Cartypes"));
        CString vd;
        EXPECT_TRUE(list.GetLayoutsFolder(&vd));
        EXPECT_EQ(vd, root + "/Layouts");
        EXPECT_TRUE(ParentsAreInTheList(list));
    }
    // No drive this time: the folders added in the loop have to go, along with the grouping made
    // for them.
    list.AddDefaultFolders(false, CString(), true);
    EXPECT_FALSE(list.GetLayoutsFolder());
    FavItem* cartypes = list.FindFolder("Cartypes");
    ASSERT_NE(cartypes, nullptr);
    EXPECT_TRUE(cartypes->IsDiskFolder());
    EXPECT_EQ(cartypes->path, Path("Cartypes"));
    // The group and its child share a name, so an empty Cartypes with the data folder's path shows
    // that a single folder is left.
    EXPECT_TRUE(list.HasNoChildren(cartypes));
    // Taking folders out is where a child could be left with a parent that is no longer listed.
    EXPECT_TRUE(ParentsAreInTheList(list));
}

// Items added by hand to a folder without a rule are stored in the file, unlike those found by a
// walk. Their paths are kept relative to the folder, while a folder outside its parent's path is
// stored in full, with backslashes.
TEST_F(FavItemsListTest, FileItemsOfPlainFoldersKeepTheirFile)
{
    dir.Write("Mine/My Yard.kzm");
    dir.Write("Mine/Old Yard.kzm");
    FavItemsList list;
    FavItem* top = list.AddFolder("Top", Path(""), nullptr);
    FavItem* mine = list.AddFolder("Mine", Path("Mine"), top);
    list.AddFolder("Elsewhere", "/other/place", top);
    list.AddFileItem(Path("Mine/My Yard.kzm"), mine);
    const CString file = Path("favs.xml");
    list.SaveToFile(file);
    const CString text = ReadTextFile(file, false, false);
    // Names keep their case: a case-minding file system finds them again.
    EXPECT_GE(text.Find(">My Yard.kzm<"), 0) << text.c_str();
    EXPECT_GE(text.Find(">\\other\\place<"), 0) << text.c_str();

    // Files of older versions hold lower-cased names; they still resolve.
    CString old = ReadTextFile(file, false, false);
    // Slips a second item in behind the first. The new text closes the first kzm element and opens
    // another, which the closing tag already in the file then ends.
    old.Replace(">My Yard.kzm<", ">My Yard.kzm</kzm><kzm name=\"Old Yard.kzm\">old yard.kzm<");
    ASSERT_TRUE(WriteTextFile(file, old, false));
    FavItemsList back;
    back.LoadFromFile(file);
    const FavItem* oldYard = back.FindNamedItemUnder("Old Yard.kzm", back.GetRoot(), false);
    ASSERT_NE(oldYard, nullptr);
    // The stored name is old yard.kzm, but the path must carry the spelling on disk, Old Yard.kzm,
    // as written at the start of the test.
    EXPECT_EQ(oldYard->path, Path("Mine/Old Yard.kzm"));
    EXPECT_EQ(oldYard->scale, 3);
    // Saved back, an item read without a scale carries scale 3.
    back.SaveToFile(file);
    EXPECT_GE(ReadTextFile(file, false, false).Find("name=\"Old Yard.kzm\" scale=\"3\""), 0);
    const FavItem* yard = back.FindNamedItemUnder("My Yard.kzm", back.GetRoot(), false);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(yard->kind, FAV_LAYOUT);
    EXPECT_EQ(yard->path, Path("Mine/My Yard.kzm")); // found again as it is on disk
    EXPECT_EQ(yard->scale, 3);
    // The backslashes written to the file are turned back into slashes on reading.
    EXPECT_EQ(back.FindFolder("Elsewhere")->path, "/other/place");
}

TEST(FavItemsWebTest, AnHttpEntryReadsAsHttpsWhateverTheServerAddress)
{
    for (const char* server : {"", "http://127.0.0.1:8080", "https://example.org"}) {
        // Set before the list is loaded, because the rewriting takes place while the text is read.
        ScopedSetting address(SettingNo::WebServerAddress, server);
        FavItemsList list;
        list.LoadFromXmlText("<root name=\"Top\"><url name=\"Site\">http://trains.example/a.html</url>"
                             "<url name=\"Upper\">HTTP://trains.example/b.html</url>"
                             "<url name=\"Mirror\">http://127.0.0.1:8080/WebDL2/c.xml</url></root>");
        // The root counts as an item too: it stands at position 0 and the three url entries follow
        // at 1 to 3.
        ASSERT_EQ(list.GetCount(), 4) << server;
        EXPECT_EQ(list.GetAt(1)->path, "https://trains.example/a.html") << server;
        EXPECT_EQ(list.GetAt(1)->webPath, "https://trains.example/a.html") << server;
        // The replacement minds case, as stored catalogues rely on.
        EXPECT_EQ(list.GetAt(2)->webPath, "HTTP://trains.example/b.html") << server;
        // Only the server the settings name on plain http is reached as set.
        const bool mirror = CString(server).Find("http://") == 0;
        EXPECT_EQ(list.GetAt(3)->webPath, mirror ? "http://127.0.0.1:8080/WebDL2/c.xml"
                                                 : "https://127.0.0.1:8080/WebDL2/c.xml")
            << server;
    }
}

// The drive given is compared with the place of the listed Layouts_VD folder. Case, the kind of
// slash and a slash at the end make no difference, so /MEDIA/vl/ still fits /media/VL/Layouts,
// while /media/Other does not.
TEST(FavItemsDriveTest, TheDriveCountsAsChangedWhenItsLayoutsLieElsewhere)
{
    FavItemsList plain;
    FavItem* top = plain.AddFolder("Velmorantis", CString(), nullptr);
    plain.AddFolder("Layouts", CString(), top);
    // Without a drive folder in the tree, having no drive is no change. The last case below has
    // such a folder, and there the same empty drive counts as one.
    EXPECT_FALSE(plain.HasDriveChanged(CString())); // no drive folder at all

    FavItemsList list;
    FavItem* root = list.AddFolder("Velmorantis", CString(), nullptr);
    FavItem* layouts = list.AddFolder("Layouts", CString(), root);
    list.AddFolder("Layouts_VD", "/media/VL/Layouts", layouts);
    const struct {
        const char* drive;
        bool changed;
    } cases[] = {{"/media/VL", false}, {"/MEDIA/vl/", false}, {"\\media\\VL", false},
                 {"/media/Other", true}, {"", true}};
    for (const auto& c : cases)
        EXPECT_EQ(list.HasDriveChanged(c.drive), c.changed) << c.drive;
}

} // namespace
