// The chooser sheet and its local page over the program's favourites: the
// kind from the root name, what OK hands back and to whom, the list's
// columns and order, the preview's texts, pane widths kept with the
// placement, and the pictures kept for layouts and scenery files.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ContentPickers.h"
#include "content/FavItemsList.h"
#include "Profile.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "foundation/StringHelpers.h"
#include "foundation/Settings.h"
#include "kit/ModalRun.h"
#include "kit/WindowPos.h"
#include "scenery/ScnObjList.h"

namespace choosersheettest {

namespace fs = std::filesystem;

// A trailing separator is taken off the data folder before the rest is joined on, so the path has
// exactly one slash there whether or not the folder came with one.
CString SampleLayout()
{
    return RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
}

// Each row's item data is read as a pointer to the FavItem behind it. The name must match exactly,
// case included; a row without an item is passed over, and -1 means that no row has the name.
long RowOf(wxListCtrl& list, const CString& name)
{
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (const auto* item = reinterpret_cast<const FavItem*>(list.GetItemData(row)); item && item->name == name)
            return row;
    return -1;
}

// Catches the chosen paths a sheet sends its parent.
struct PickedCatcher : wxFrame {
    // The frame is never shown: it serves only as the parent that the sheet's event goes to. The
    // client data is an untyped pointer, so the cast must name the very type the sender put in, a
    // vector of CString.
    PickedCatcher() : wxFrame(nullptr, wxID_ANY, "owner")
    {
        Bind(EVT_CHOOSER_PICKED, [this](wxCommandEvent& e) {
            // Counted apart from the paths, so that a test can tell "no message came" from "a
            // message with an empty list came". The paths are copied, to be compared after the
            // sheet has closed.
            ++messages;
            paths = *static_cast<std::vector<CString>*>(e.GetClientData());
        });
    }
    int messages = 0;
    std::vector<CString> paths;
};

TEST(ChooserSheetTest, TheRootNameGivesKindAndExtension)
{
    // "my layouts" shows that case does not matter and that the word may stand anywhere in the
    // name. "Sounds and Scenery" holds two known words and must give 5, the kind of sounds, not
    // the 9 of scenery. A name with no known word gives 0 and an empty extension.
    const struct {
        const char* root;
        int kind;
        const char* ext;
    } cases[] = {
        {"Sounds\\Loco", 5, ".wav"}, {"my layouts", 4, ".kzm"}, {"Sounds and Scenery", 5, ".wav"},
        {"Cartypes", 6, ".xml"},     {"Scenery", 9, ".bmp"},    {"Decals", 12, ".png"},
        {"Other", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CChooserSheet::GetRootKind(c.root), c.kind) << c.root;
        EXPECT_EQ(CChooserSheet::GetDefaultExtension(c.root), c.ext) << c.root;
    }
}

TEST(ChooserSheetTest, TheLayoutListHandsBackThePickedLayout)
{
    PickedCatcher owner;
    ScriptedDialogs dialogs;
    CString caption, browseLabel, okLabel;
    bool browseEnabled = false;
    int rows = -1;
    // The script has to be queued before DoModal, which does not return until the sheet is closed.
    // It copies what it sees into the test's locals, since the sheet's controls are to be read
    // only while it is up.
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = sheet.GetLocalPage();
        wxListCtrl* list = page.GetList();
        rows = list->GetItemCount();
        const long row = RowOf(*list, "Velmorantis Sample");
        ASSERT_GE(row, 0);
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // In this chooser the button with the Apply id carries the "Browse..." label, so it is
        // looked up by that id.
        wxWindow* browse = sheet.FindWindow(ID_APPLY_NOW);
        browseLabel = browse->GetLabel().utf8_string();
        browseEnabled = browse->IsEnabled();
        okLabel = sheet.FindWindow(IDOK)->GetLabel().utf8_string();
        // This closes the sheet with wxID_OK, which is what lets DoModal below return.
        sheet.ChooseSelection();
    });
    CLayoutPicker picker(&owner, 0, SampleLayout());
    ASSERT_EQ(picker.DoModal(), wxID_OK);
    EXPECT_GE(rows, 1);
    EXPECT_EQ(browseLabel, "Browse...");
    EXPECT_TRUE(browseEnabled);
    EXPECT_EQ(okLabel, "OK");
    ASSERT_EQ(picker.chosenPaths.size(), 1u);
    EXPECT_TRUE(StrEndsWith(picker.chosenPaths[0], "Sample.kzm"));
    // One pick sends one message, and the message carries the same list the picker keeps for its
    // caller.
    EXPECT_EQ(owner.messages, 1);
    EXPECT_EQ(owner.paths, picker.chosenPaths);
}

TEST(ChooserSheetTest, OkWithNothingSelectedSendsNothing)
{
    PickedCatcher owner;
    ScriptedDialogs dialogs;
    dialogs.Answer([](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        // Row -1 stands for all rows; the state 0 under the selected mask clears the selection,
        // whatever row the sheet opened on.
        sheet.GetLocalPage().GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        sheet.ChooseSelection();
    });
    CLayoutPicker picker(&owner, 0, SampleLayout());
    // OK without a selection still returns wxID_OK. A caller must therefore look at chosenPaths
    // and not take the return value as proof that something was picked.
    EXPECT_EQ(picker.DoModal(), wxID_OK);
    EXPECT_TRUE(picker.chosenPaths.empty());
    EXPECT_EQ(owner.messages, 0);
}

TEST(ChooserSheetTest, PaneWidthsAreKeptWithThePlacement)
{
    ScriptedDialogs dialogs;
    int tree = 0, list = 0, preview = 0;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        // The sheet is cancelled after the widths are set: they are kept although nothing was
        // chosen.
        sheet.GetLocalPage().SetPaneWidths(150, 300, 200);
        sheet.GetLocalPage().GetPaneWidths(tree, list, preview);
        sheet.CancelChooser();
    });
    {
        // The scope ends the first picker before the stored text is read, so what is found there
        // has outlived the sheet.
        CLayoutPicker picker(nullptr, 0, SampleLayout());
        picker.DoModal();
    }
    EXPECT_EQ(tree, 150);
    EXPECT_EQ(list, 300);
    const CString stored = GetProfileString(kWindowPosSection, "Chooser_Layout", "");
    // The space before and the comma after belong to the search: they keep 150 from matching the
    // end of 1150 and 300 from matching the start of 3000.
    EXPECT_GE(stored.Find(" 150,300,"), 0) << stored.c_str();

    // Reopened, the page takes the widths again.
    int again = 0, againList = 0, againPreview = 0;
    dialogs.Answer([&](wxDialog& d) {
        dynamic_cast<CChooserSheet&>(d).GetLocalPage().GetPaneWidths(again, againList, againPreview);
        dynamic_cast<CChooserSheet&>(d).CancelChooser();
    });
    CLayoutPicker picker(nullptr, 0, SampleLayout());
    picker.DoModal();
    EXPECT_EQ(again, 150);
    EXPECT_EQ(againList, 300);
}

TEST(ChooserSheetTest, TheCarChooserNamesItsButtonByTheSelection)
{
    ScriptedDialogs dialogs;
    CString emptyText, withCollection;
    // The script selects nothing, so both texts are the ones the sheet opens with.
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        emptyText = sheet.GetLocalPage().GetPreview()->GetNoPreviewText();
        withCollection = sheet.FindWindow(IDOK)->GetLabel().utf8_string();
        sheet.CancelChooser();
    });
    CCarCollPicker picker(nullptr, 0, true, RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes");
    picker.DoModal();
    EXPECT_EQ(emptyText, "Click a car to see preview");
    EXPECT_EQ(withCollection, "Choose"); // modal: never "Add Car"
}

TEST(ChooserSheetTest, LayoutRowsShowTheirSizeAndSortByArea)
{
    ScriptedDialogs dialogs;
    CString sizeTitle;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        wxListCtrl* list = sheet.GetLocalPage().GetList();
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        // Columns count from zero, so this is the heading of the third one.
        list->GetColumn(2, column);
        sizeTitle = column.GetText().utf8_string();
        sheet.CancelChooser();
    });
    CLayoutPicker picker(nullptr, 0, SampleLayout());
    picker.DoModal();
    EXPECT_EQ(sizeTitle, "Size (HO)");

    // The comparison needs only the items' fields, so two made by hand do, without a chooser.
    FavItem small("a", "/a.kzm", FAV_LAYOUT, nullptr), large("b", "/b.kzm", FAV_LAYOUT, nullptr);
    small.lsize = "9 x 2";  // 18
    large.lsize = "5 x 5";  // 25
    small.time = 2000;
    large.time = 1000;
    // A negative result puts the first item ahead. As text "9 x 2" would come after "5 x 5", but
    // here the row of area 18 goes before the one of 25. With 4 the order turns round, as the
    // first item has the later time, 2000 against 1000; with 0 the names decide, "a" before "b".
    EXPECT_LT(CompareChooserItems(small, large, 3), 0);
    EXPECT_GT(CompareChooserItems(small, large, 4), 0);
    EXPECT_LT(CompareChooserItems(small, large, 0), 0);

    FavItem hq("HQ Trees", "", FAV_FOLDER, nullptr), hq2("hq Rocks", "", FAV_FOLDER, nullptr);
    FavItem aa("aardvark", "", FAV_FOLDER, nullptr);
    // Plain alphabetical order would put "aardvark" first; the folder beginning with HQ goes ahead
    // of it. The prefix counts in either case, as "hq Rocks" below shows, and among such folders
    // the rest of the name decides.
    EXPECT_TRUE(SceneryFolderOrder(hq, aa));
    EXPECT_FALSE(SceneryFolderOrder(aa, hq));
    EXPECT_TRUE(SceneryFolderOrder(hq2, hq)); // ROCKS before TREES
}

TEST(ChooserSheetTest, ScenerySnapshotsAreDrawnOnceAndReused)
{
    ScopedTempDir dir("scn");
    const CString scn = (dir.Path() / "Trees.scn").string().c_str();
    dir.Write("Trees.scn", "<scenery/>");
    int drawn = 0;
    ScnThumbnailRenderer previous = SetScnThumbnailRenderer([&drawn](const CString&, int w, int h) {
        ++drawn;
        wxImage picture(w, h);
        picture.SetRGB(wxRect(0, 0, w, h), 10, 200, 10);
        return picture;
    });
    EXPECT_TRUE(RenderScnThumbnail(scn, 100, 100, true).IsOk());
    EXPECT_TRUE(fs::exists(dir.Path() / "_Trees_tn.png"));
    // Nothing half-written stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    // The second call finds the picture file made by the first, so the counter stays at 1.
    EXPECT_TRUE(RenderScnThumbnail(scn, 100, 100, true).IsOk());
    EXPECT_EQ(drawn, 1);
    SetScnThumbnailRenderer(previous);
}

TEST(ChooserSheetTest, ThumbnailsOfReadOnlyFoldersGoToThePrivateCache)
{
    ScopedTempDir dir("thumbs");
    dir.Write("Mine/Yard.kzm", "<layout/>");
    const CString mine = (dir.Path() / "Mine/Yard.kzm").string().c_str();
    // In a folder that can be written the picture lies beside the layout: Yard.kzm gives
    // Yard_t.jpg.
    EXPECT_EQ(LayoutThumbnailPath(mine), (dir.Path() / "Mine/Yard_t.jpg").string().c_str());

    // A folder nobody can write, root included: one below a plain file.
    dir.Write("Shared", "not a folder");
    const CString shared = (dir.Path() / "Shared/Yard.kzm").string().c_str();
    const CString inCache = LayoutThumbnailPath(shared);
    const CString cache = GetCacheFolder();
    ASSERT_FALSE(cache.IsEmpty());
    EXPECT_TRUE(StrStartsWith(inCache, cache)) << inCache.c_str();
    EXPECT_TRUE(StrEndsWith(inCache, "Yard_t.jpg"));
    // The mask drops all but the ordinary permission bits. What is left must be read, write and
    // search for the owner and nothing for group or others, which is 0700.
    EXPECT_EQ(fs::status(cache.c_str()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Another folder's layout of the same name keeps its own picture.
    dir.Write("Other", "not a folder");
    EXPECT_NE(LayoutThumbnailPath((dir.Path() / "Other/Yard.kzm").string().c_str()), inCache);
}

} // namespace choosersheettest

namespace choosersheettest {

TEST(ChooserSheetTest, AModalSceneryPickerStartsWithItsHint)
{
    ScriptedDialogs dialogs;
    CString empty;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        empty = sheet.GetLocalPage().GetPreview()->GetNoPreviewText();
        sheet.CancelChooser();
    });
    // The empty start path leaves the picker without a folder, which is the state the hint speaks
    // of.
    CSceneryPicker picker(GetKZMApp()->MainFrame(), 0, false, CString(), true, true);
    EXPECT_EQ(picker.DoModal(), wxID_CANCEL);
    EXPECT_EQ(empty, "No folder selected");
    EXPECT_TRUE(picker.chosenPaths.empty());
}

} // namespace choosersheettest

namespace choosersheettest {

TEST(ChooserSheetTest, ALayoutThumbnailIsMadeOnceBesideTheLayout)
{
    ScopedTempDir dir("thumbmade");
    // The real maker runs in this test, so it needs a real layout; a copy keeps the new picture
    // out of the source folder.
    fs::copy_file(VM_SOURCE_DIR "/data/Layouts/Sample.kzm", dir.Path() / "Yard.kzm");
    const CString layout = (dir.Path() / "Yard.kzm").string().c_str();
    int made = 0;
    // The setter hands back the maker it replaces. Setting null first is how the real one is got
    // hold of before the counting wrapper, which calls it, goes in.
    LayoutThumbnailMaker real = SetLayoutThumbnailMaker(nullptr);
    SetLayoutThumbnailMaker([&](const CString& from, const CString& to) {
        ++made;
        return real(from, to);
    });
    wxFrame frame(nullptr, wxID_ANY, "preview");
    // Made with new because the frame, as its parent window, deletes it.
    auto* preview = new CChooserPreviewCtrl;
    ASSERT_TRUE(preview->Create(&frame, wxID_ANY, wxDefaultPosition, wxSize(200, 150)));
    preview->SetLayoutPreview(layout, false);
    EXPECT_TRUE(preview->HasPicture());
    EXPECT_TRUE(fs::exists(dir.Path() / "Yard_t.jpg"));
    // Yard_t.jpg exists by now and no refresh is asked for, so the maker is not called again.
    preview->SetLayoutPreview(layout, false);
    EXPECT_EQ(made, 1);
    preview->SetLayoutPreview(layout, true); // "Refresh Thumbnail"
    EXPECT_EQ(made, 2);
    // The longer side decides: 600 of 9600 is 6.25 percent and gives 6. For 100000 it would be 0.6
    // percent, but the result does not go below 2; for 300 it would be 200 percent, but it does
    // not go above 100.
    EXPECT_EQ(GetFitZoomPercent(9600, 4800, 600), 6);
    EXPECT_EQ(GetFitZoomPercent(100000, 10, 600), 2);
    EXPECT_EQ(GetFitZoomPercent(300, 200, 600), 100);
    SetLayoutThumbnailMaker(real);
}

} // namespace choosersheettest
