/*
 * Checks scenery files and pictures from disk to layout and back: loading and saving .scn files,
 * placing a file or a picture with undo, measuring pictures, and turning a scenery rectangle into
 * a transfer table. The fixture gives each test its own temporary data folder and points a setting
 * at it, so that relative picture names resolve to a copied barn picture. Much of it runs on
 * barn-yard.scn, which holds two objects and a group with one member. Loading fills a separate
 * ScnObjList, whereas AddSceneryItemAt puts the objects into the layout itself and gives them new
 * numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <wx/image.h>

#include "track/TrackFixtures.h"
#include "common/TempDir.h"
#include "scenery/GroupObj.h"
#include "scenery/PolyObj.h"
#include "scenery/ScnItemInfo.h"
#include "scenery/ScnObj.h"
#include "scenery/ScnObjList.h"
#include "track/Xfertable.h"
#include "foundation/QXElement.h"
#include "undo/RRTaskUndoer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(VM_FIXTURES_DIR) / "scenery";
const CString kYard = (kFixtures / "barn-yard.scn").string();

// A data folder whose "Scenery" folder holds Barns/red barn.png (500 × 200).
class SceneryFileTest : public ::testing::Test {
protected:
    // wxImage keeps its handlers for the whole process, so they are registered only if the PNG
    // handler is not there yet.
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }
    void SetUp() override
    {
        // copy_file creates no folders, so Barns has to exist before the picture is copied.
        fs::create_directories(Barns());
        fs::copy_file(kFixtures / "Barns" / "red barn.png", Barns() / "red barn.png");
        GetSettings()[SettingNo::DataDirectory6].value = dir.Path().string();
        // The last file name is static and outlives a test; without this reset a name left by an
        // earlier test would break the checks that expect it to be empty.
        ScnObjList::SetLastScnFile("");
    }
    fs::path Barns() const { return dir.Path() / "Scenery" / "Barns"; }
    CString Barn() const { return (Barns() / "red barn.png").string(); }
    // Gives null if the object at the index is not a ScnObj.
    ScnObj* ScnAt(int index) { return dynamic_cast<ScnObj*>(t.GetScenery().GetAt(index)); }

    ScopedTempDir dir{"scenery"};
    // Members are built before SetUp runs and destroyed after the test body, so both guards span
    // every change a test makes to their settings.
    SettingGuard dataGuard{SettingNo::DataDirectory6};
    SettingGuard gridGuard{SettingNo::SceneryGridSize};
    // Must stay declared before t, which is bound to its tracks during construction.
    Layout layout;
    Tracks& t = layout.GetTracks();
};

TEST_F(SceneryFileTest, LoadReadsEveryClassAndResolvesPicturesUnderTheDataFolder)
{
    // Ids 1 and 3 are taken in the layout; reading must not reserve others.
    t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT);
    ScnAt(0)->id = 3;
    // Writing id directly goes past the list's index, so the index has to be rebuilt. From here 3
    // is the number in use and 1 is free again.
    t.GetScenery().RebuildIndex();

    ScnObjList list;
    ASSERT_TRUE(list.LoadScnFile(&layout, kYard));
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetObjAt(0)->type, RRT_SCN);
    EXPECT_EQ(list.GetObjAt(1)->type, RRT_PLY);
    auto* group = dynamic_cast<GroupObj*>(list.GetAt(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMembers().GetCount(), 1);
    EXPECT_EQ(list.GetMinId(), 1);
    EXPECT_EQ(list.GetMaxId(), 4);
    EXPECT_EQ(list.FindById(2), list.GetObjAt(1));
    // The file names the picture relative to the Scenery folder; loading turns that into the full
    // path.
    EXPECT_EQ(dynamic_cast<ScnObj*>(list.GetAt(0))->GetFillBitmap(), Barn());
    EXPECT_EQ(dynamic_cast<ScnObj*>(list.GetAt(0))->GetTracks(), &t);

    // The loaded objects carry numbers from 1 to 4, yet the layout still offers 1 and then 2, so
    // loading has reserved nothing there. Two calls give two numbers although no object was added
    // in between.
    EXPECT_EQ(t.GetScenery().NextFreeId(), 1);
    EXPECT_EQ(t.GetScenery().NextFreeId(), 2);
    list.DeleteAll();
}

TEST_F(SceneryFileTest, BadFilesGiveFalseAndLeaveTheListAsItWas)
{
    dir.Write("empty.scn", "");
    dir.Write("text.scn", "a barn, not xml");
    dir.Write("other.scn", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<layout><scn t=\"16\" id=\"1\"/></layout>");
    // Groups nested far beyond any real file.
    std::string deep = "<scenery>";
    // Each level adds two elements, so the text nests more than 100000 deep. The reader has to
    // refuse it with false and must not run out of stack.
    for (int i = 0; i < 50000; ++i)
        deep += "<grp t=\"19\" id=\"" + std::to_string(i + 1) + "\"><group>";
    for (int i = 0; i < 50000; ++i)
        deep += "</group></grp>";
    dir.Write("deep.scn", deep + "</scenery>");
    // other.scn is well-formed XML, but its root is "layout" and not "scenery"; the sixth path is
    // a folder.
    const CString cases[] = {
        (dir.Path() / "missing.scn").string(), (dir.Path() / "empty.scn").string(),
        (dir.Path() / "text.scn").string(),    (dir.Path() / "other.scn").string(),
        (kFixtures / "truncated.scn").string(), dir.Path().string(),
        (dir.Path() / "deep.scn").string(),
    };
    for (const CString& path : cases) {
        SCOPED_TRACE(path.c_str());
        ScnObjList list;
        // One object is put in first, so that a failed load which clears the list or appends to it
        // changes the count.
        list.Add(new ScnObj(nullptr));
        EXPECT_FALSE(list.LoadScnFile(&layout, path));
        EXPECT_EQ(list.GetCount(), 1);
        // Placing the same file must fail as cleanly: -1 as the index, nothing added to the
        // layout, and the last file name not set.
        EXPECT_EQ(t.AddSceneryItemAt(path, CPoint(500, 500), false), -1);
        EXPECT_EQ(t.GetScenery().GetCount(), 0);
        EXPECT_TRUE(ScnObjList::GetLastScnFile().IsEmpty());
        list.DeleteAll();
    }
}

TEST_F(SceneryFileTest, SaveWritesTheObjectsNumberedForTheFileAndDropsTheThumbnail)
{
    t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT); // not exported
    // The result is the index of the last object added: the rectangle has index 0 and the file's
    // three objects follow at 1 to 3.
    ASSERT_EQ(t.AddSceneryItemAt(kYard, CPoint(1000, 1000), false), 3);
    for (int i = 1; i <= 3; ++i)
        ScnAt(i)->Select();
    // Three objects are selected, but the flat list also holds the group's member, which makes
    // four numbers.
    ScnObjList picked;
    ASSERT_TRUE(t.GetScenery().CollectSelected(picked));
    std::vector<int> before;
    for (ScnObj* s : picked.GetFlatList())
        before.push_back(s->id);
    ASSERT_EQ(before, (std::vector<int>{2, 3, 4, 5}));

    const CString out = (dir.Path() / "yard.scn").string();
    // Saving twice over the same file removes the old thumbnail both times.
    for (int round = 0; round < 2; ++round) {
        dir.Write("_yard_tn.png", "old thumbnail");
        CString error;
        ASSERT_TRUE(picked.SaveScnFile(&layout, out, &error)) << error.c_str();
        EXPECT_FALSE(fs::exists(dir.Path() / "_yard_tn.png"));
    }
    // The file is numbered from 1, but the objects are still in the layout under 2 to 5, so saving
    // has to leave their own numbers as they were.
    std::vector<int> after;
    for (ScnObj* s : picked.GetFlatList())
        after.push_back(s->id);
    EXPECT_EQ(after, before);

    // Binary mode keeps the "\r\n" line ends as written, so they can be compared on every
    // platform.
    std::ifstream in((dir.Path() / "yard.scn").string(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<scenery>\r\n<scn ", 0), 0u)
        << text;
    // The fill picture is named relative to the Scenery folder, as the
    // original file names it, not by the full path it was found at.
    EXPECT_NE(text.find("bmap=\"Barns\\red barn.png\""), std::string::npos) << text;
    EXPECT_EQ(text.find(dir.Path().string()), std::string::npos) << text;

    ScnObjList back;
    ASSERT_TRUE(back.LoadScnFile(&layout, out));
    const std::vector<ScnObj*> flat = back.GetFlatList();
    ASSERT_EQ(flat.size(), 4u);
    // In the file the numbers run from 1 without gaps in flat order, the group's member included.
    for (size_t i = 0; i < flat.size(); ++i)
        EXPECT_EQ(flat[i]->id, static_cast<int>(i) + 1);
    EXPECT_EQ(flat[0]->rect, ScnAt(1)->rect);
    EXPECT_EQ(flat[0]->GetFillBitmap(), Barn());
    back.DeleteAll();
    // These objects belong to the layout's scenery list too, so the pointers are dropped here and
    // not deleted as with the loaded list.
    picked.ClearPointers();
}

TEST_F(SceneryFileTest, AFailedSaveIsReportedAndKeepsTheOldFileAndThumbnail)
{
    t.NewScnObj(CRect(0, 0, 10, 10), SCN_RECT);
    dir.Write("folder.scn/inside", "a folder, not a file");
    dir.Write("_folder_tn.png", "thumbnail");
    dir.Write("plain", "a file, not a folder");
    // Neither target can be written: the first name is taken by a folder, the second lies below a
    // regular file.
    for (const char* name : {"folder.scn", "plain/under.scn"}) {
        SCOPED_TRACE(name);
        CString error;
        EXPECT_FALSE(t.GetScenery().SaveScnFile(&layout, (dir.Path() / name).string(), &error));
        EXPECT_FALSE(error.IsEmpty());
    }
    // The thumbnail may go only once the new file is in place, so a failed save leaves it there.
    EXPECT_TRUE(fs::exists(dir.Path() / "_folder_tn.png"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder.scn"));
    EXPECT_EQ(t.GetScenery().GetFlatList()[0]->id, 1);
}

TEST_F(SceneryFileTest, PlacedPicturesAreStoredInTheLayoutByTheirRelativeName)
{
    ASSERT_EQ(t.AddSceneryItemAt(Barn(), CPoint(0, 0), false), 0);
    ASSERT_EQ(t.AddSceneryItemAt(kYard, CPoint(1000, 1000), false), 3);
    QXElement elem("scenery", "");
    t.GetScenery().ExchangeXml(&layout, elem, false, nullptr);
    ASSERT_GE(elem.m_children.size(), 2u);
    // Element 0 is the picture placed by its full path, element 1 the first object of the scenery
    // file. Both must be stored under the same relative name with a backslash.
    for (int i : {0, 1})
        EXPECT_EQ(elem.m_children[i]->GetAttr("bmap"), "Barns\\red barn.png") << i;
}

TEST(SceneryThumbnail, NamesFollowTheSceneryFileName)
{
    // The name without its extension gets "_" in front and "_tn.png" behind. Backslashes come out
    // as slashes, and the extension is recognised in upper case too.
    struct Case {
        const char* path;
        const char* thumbnail;
    } const files[] = {
        {"/data/Scenery/Barns/red barn.scn", "/data/Scenery/Barns/_red barn_tn.png"},
        {"C:\\Scenery\\Barns\\red barn.scn", "C:/Scenery/Barns/_red barn_tn.png"},
        {"shed.SCN", "_shed_tn.png"},
    };
    for (const Case& c : files)
        EXPECT_EQ(ScnThumbnailPath(c.path), c.thumbnail) << c.path;
    const Case urls[] = {
        {"http://host/scn/barn.scn", "http://host/scn/_barn_tn.png"},
        // Every occurrence of the file name is replaced.
        {"http://host/barn.scn/barn.scn", "http://host/_barn_tn.png/_barn_tn.png"},
    };
    for (const Case& c : urls)
        EXPECT_EQ(ScnThumbnailUrl(c.path), c.thumbnail) << c.path;
}

TEST_F(SceneryFileTest, ItemInfoMeasuresScenePicturesAndSizeLines)
{
    const ScnItemInfo scene(kYard);
    EXPECT_TRUE(scene.sizeKnown);
    // The objects' bounds: their rectangles (100,100)-(500,300) grown by
    // half their line widths (the group and its member have none).
    EXPECT_EQ(scene.GetLayoutSize(), CSize(407, 207));

    // The picture has 500 × 200 pixels. A line with its name sets the width, and the height
    // follows: 250 gives 100. A line with the folder's name scales the pixel size: 0.5 gives the
    // same 250 × 100. Lines starting with "*" and blank lines are passed over, and the first match
    // wins, so the 40 in the fourth case has no effect. Without a usable line the picture is
    // fitted to 1000, giving 1000 × 400; a width of 0 counts as no line.
    struct Case {
        const char* lines;
        bool inParent;
        CSize expected;
    } const cases[] = {
        {"red barn.png,250\n", false, {250, 100}},
        {"RED BARN.PNG,250\n", true, {250, 100}},
        {"Barns,0.5\n", false, {250, 100}},
        {"* red barn.png,999\n\nBarns,0.5\nred barn.png,40\n", false, {250, 100}},
        {"other.png,250\n", false, {1000, 400}},
        {"red barn.png,0\n", false, {1000, 400}},
        {"", false, {1000, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Either folder may hold a sizes.txt, so both are removed before each case. The last case
        // then runs without any such file.
        fs::remove(Barns() / "sizes.txt");
        fs::remove(Barns().parent_path() / "sizes.txt");
        if (*c.lines)
            std::ofstream(c.inParent ? Barns().parent_path() / "sizes.txt" : Barns() / "sizes.txt")
                << c.lines;
        const ScnItemInfo info(Barn());
        // Stays false for a picture even when a size line has decided its layout size.
        EXPECT_FALSE(info.sizeKnown);
        EXPECT_EQ(info.width, 500);
        EXPECT_EQ(info.height, 200);
        EXPECT_EQ(info.GetLayoutSize(), c.expected);
    }
    const ScnItemInfo info(Barn());
    EXPECT_EQ(info.key, "Barns/red barn.png");
    EXPECT_EQ(info.parentFolder, (dir.Path() / "Scenery").string());

    // An animation measures its first frame; a picture that cannot be
    // opened measures 0 × 0 and is placed 0 wide.
    dir.Write("Scenery/Barns/smoke.anm", "red barn.png,puff2.png,puff3.png\r\n");
    EXPECT_EQ(ScnItemInfo((Barns() / "smoke.anm").string()).width, 500);
    dir.Write("Scenery/Barns/broken.png", "not a picture");
    // A size line for a picture without width has no proportion to keep:
    // it falls back to the fit instead of dividing by zero.
    dir.Write("Scenery/Barns/sizes.txt", "broken.png,250\nmissing.png,250\n");
    for (const char* name : {"broken.png", "missing.png"}) {
        const ScnItemInfo bad((Barns() / name).string());
        EXPECT_EQ(bad.width, 0);
        EXPECT_EQ(bad.GetLayoutSize(), CSize(0, 1000));
    }
}

TEST_F(SceneryFileTest, PlacedFileIsNumberedAboveTheLayoutCentredAndUndoable)
{
    // The layout's only scenery object has number 10.
    t.NewScnObj(CRect(0, 0, 50, 50), SCN_RECT);
    ScnAt(0)->id = 10;
    t.GetScenery().RebuildIndex();
    // An unrelated table of the layout with the number the file's object
    // carries as its table.
    auto* table = new Xfertable(CRect(0, 0, 100, 400), &t, 0.0, 0);
    table->id = 7;
    t.GetCtrList().Add(table);

    CRRTaskUndoer undo(&layout);
    const int last = t.AddSceneryItemAt(kYard, CPoint(1000, 1000), false, &undo);
    ASSERT_EQ(last, 3);
    ASSERT_EQ(t.GetScenery().GetCount(), 4);
    // Numbering goes on from 10, the highest in use: the three objects get 11 to 13 before the
    // group's member gets 14.
    for (int n : {11, 12, 13})
        EXPECT_EQ(t.FindScnObj(n), ScnAt(n - 10)) << n;
    EXPECT_EQ(t.FindScnObj(1), nullptr);
    EXPECT_EQ(dynamic_cast<GroupObj*>(ScnAt(3))->GetMembers().GetObjAt(0)->id, 14);
    EXPECT_EQ(t.GetHighestNumber(true), 14);

    // The file's extent, the objects' bounds (95,95)-(502,302), is centred
    // on the point: every object moves by (702, 802).
    EXPECT_EQ(ScnAt(1)->rect, CRect(802, 902, 1002, 1002));
    EXPECT_EQ(ScnAt(2)->rect, CRect(1002, 902, 1202, 1102));
    // The vertices are stored apart from the rectangle and have to move with it; the same holds
    // for the group's member below.
    EXPECT_EQ(dynamic_cast<PolyObj*>(ScnAt(2))->GetVertices().front(), CPoint(1002, 902));
    EXPECT_EQ(ScnAt(3)->rect, CRect(802, 1002, 1002, 1102));
    EXPECT_EQ(dynamic_cast<GroupObj*>(ScnAt(3))->GetMembers().GetObjAt(0)->rect,
              CRect(802, 1002, 1002, 1102));
    EXPECT_EQ(ScnAt(1)->GetTracks(), &t);
    // The number in the file would match the unrelated table, so placing clears it and no link
    // arises.
    EXPECT_EQ(ScnAt(1)->GetTableNumber(), 0);
    EXPECT_EQ(ScnAt(1)->GetAttachedTable(), nullptr);
    EXPECT_EQ(ScnObjList::GetLastScnFile(), kYard);

    // One entry for each object at the top level, none for the group's member. A single Undo takes
    // back all three.
    ASSERT_EQ(undo.GetEntries().size(), 3u);
    undo.Undo();
    EXPECT_EQ(t.GetScenery().GetCount(), 1);
    undo.Redo();
    EXPECT_EQ(t.GetScenery().GetCount(), 4);
}

TEST_F(SceneryFileTest, SnapPutsEachTopLeftOnTheGrid)
{
    GetSettings()[SettingNo::SceneryGridSize].value = "100";
    // Centring alone would move everything by (732, 822), so the first object's bounds would start
    // at (827, 917); they go to (800, 900). Each object snaps by itself, so distances can change:
    // the first two left edges were 200 apart and are now 197.
    ASSERT_EQ(t.AddSceneryItemAt(kYard, CPoint(1030, 1020), true), 2);
    // Snapped, the objects' bounds start at (800, 900), (1000, 900) and
    // (800, 1000); the rectangles lie half a line width inside them (the
    // group has no line).
    EXPECT_EQ(ScnAt(0)->rect, CRect(805, 905, 1005, 1005));
    EXPECT_EQ(ScnAt(1)->rect, CRect(1002, 902, 1202, 1102));
    EXPECT_EQ(ScnAt(2)->rect, CRect(800, 1000, 1000, 1100));
}

TEST_F(SceneryFileTest, PictureIsFittedAtThePointAndAMissingOneAddsNothing)
{
    GetSettings()[SettingNo::SceneryGridSize].value = "100";
    CRRTaskUndoer undo(&layout);
    const int index = t.AddSceneryItemAt(Barn(), CPoint(2030, 2030), false, &undo);
    ASSERT_EQ(index, 0);
    ScnObj* pic = ScnAt(0);
    EXPECT_EQ(pic->GetKind(), SCN_RECT);
    EXPECT_TRUE(pic->HasBitmapFill());
    EXPECT_EQ(pic->GetFillBitmap(), Barn());
    EXPECT_FALSE(pic->GetStyle().fill.tiled);
    // Fitted to 1000 × 400 and centred: 2030 - 500 = 1530 and 2030 - 200 = 1830. The grid of 100
    // is set but not applied, as the snap argument is false.
    EXPECT_EQ(pic->rect, CRect(1530, 1830, 2530, 2230));
    ASSERT_NE(pic->LoadFillImage(), nullptr);
    EXPECT_EQ(pic->LoadFillImage()->GetWidth(), 500);
    EXPECT_EQ(undo.GetEntries().size(), 1u);

    EXPECT_EQ(t.AddSceneryItemAt(Barn(), CPoint(2030, 2030), true), 1);
    EXPECT_EQ(ScnAt(1)->rect, CRect(1500, 1800, 2500, 2200));
    // A clone loads its own picture.
    std::unique_ptr<CObj> copy(ScnAt(1)->Clone());
    EXPECT_NE(dynamic_cast<ScnObj*>(copy.get())->LoadFillImage(), ScnAt(1)->LoadFillImage());

    EXPECT_EQ(t.AddSceneryItemAt((Barns() / "missing.png").string(), CPoint(0, 0), false), -1);
    EXPECT_EQ(t.GetScenery().GetCount(), 2);
}

TEST_F(SceneryFileTest, ConvertToXfertableLinksTheTableAndRecordsItsBridge)
{
    const int index = t.NewScnObj(CRect(1000, 1000, 1200, 1600), SCN_RECT);
    ScnObj* scn = ScnAt(index);
    scn->SetRotation(30);
    CRRTaskUndoer undo(&layout);
    Xfertable* table = scn->ConvertToXfertable(&undo);
    ASSERT_NE(table, nullptr);
    // The link is kept on both sides by number: the scenery names its table, and the table names
    // its scenery.
    EXPECT_EQ(scn->GetTableNumber(), table->id);
    EXPECT_EQ(scn->GetAttachedTable(), table);
    EXPECT_EQ(table->GetSceneryNumber(), scn->id);
    EXPECT_EQ(table->flags & (RRF_CONCEALED | RRF_SCENERY_TABLE), RRF_CONCEALED | RRF_SCENERY_TABLE);
    ASSERT_NE(table->GetTableTrack(), nullptr);
    EXPECT_TRUE(table->GetTableTrack()->flags & RRF_SCENERY_TABLE);
    // The bridge and its two junctions.
    EXPECT_EQ(undo.GetEntries().size(), 3u);

    // An object made without tracks has no layout that could take a table, so the conversion gives
    // null and leaves the table number at 0.
    ScnObj loose(nullptr);
    loose.SetRect(CRect(0, 0, 100, 100));
    EXPECT_EQ(loose.ConvertToXfertable(&undo), nullptr);
    EXPECT_EQ(loose.GetTableNumber(), 0);
}

} // namespace
