// The chooser's folder tree commands: the context menu by kind of chooser
// and page, which commands a folder allows, New Folder and Remove (by the
// Delete key), Find and F3, Refresh of disk folders, Export Filenames,
// Import from Folder and Properties; the list rows' tips.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/ChooserPage.h"
#include "content/ChooserSheet.h"
#include "content/ContentPickers.h"
#include "content/FaveItemPropsDlg.h"
#include "content/FavItemsList.h"
#include "doc/DocServices.h"
#include "foundation/FileRefs.h"
#include "foundation/FileUtil.h"
#include "trains/CarCollectionEx.h"
#include "trains/CarMgrEx.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/InputDlg.h"
#include "kit/ModalRun.h"
#include "MessageBox.h"
#include "ui/ScreenGrab.h"

namespace choosertreetest {

using Texts = std::vector<std::string>;

// A separator becomes "-", so that the grouping is compared along with the entries. The label text
// comes without mnemonics and accelerators, which is why the tables can hold plain words.
Texts MenuTexts(wxMenu& menu)
{
    Texts texts;
    for (wxMenuItem* entry : menu.GetMenuItems())
        texts.push_back(entry->IsSeparator() ? "-" : entry->GetItemLabelText().utf8_string());
    return texts;
}

TEST(ChooserTreeTest, TheMenuKeepsTheEntriesOfTheChooserAndPage)
{
    // The categories are the kinds CChooserSheet::GetRootKind gives: 4 for layouts, 5 for sounds,
    // 6 for car types. In these cases only the layout chooser has the entries that arrange
    // folders, a web page has downloads in place of export and properties, and clearing the cache
    // is offered at the top folder alone.
    const struct {
        int category;
        bool web;
        bool top;
        Texts texts;
    } cases[] = {
        {4, false, false,
         {"Open", "Refresh", "-", "Find...", "Find Next", "-", "New Folder", "Add File...", "Remove", "Rename",
          "-", "Export Filenames...", "-", "Properties..."}},
        {6, false, true,
         {"Open", "Refresh", "-", "Find...", "Find Next", "-", "Export Filenames...", "Import from Folder...", "-",
          "Properties..."}},
        {6, true, true,
         {"Open", "Refresh", "-", "Find...", "Find Next", "-", "Download All...", "Download Missing Items...",
          "Clear Download Cache..."}},
        {6, true, false, {"Open", "Refresh", "-", "Find...", "Find Next", "-", "Download All...",
                          "Download Missing Items..."}},
        {5, false, false, {"Open", "Refresh", "-", "Find...", "Find Next", "-", "Export Filenames...", "-",
                           "Properties..."}},
    };
    for (const auto& c : cases) {
        // The trace number packs the case into one figure: car types on the web page at the top
        // folder show as 6 * 10 + 2 + 1 = 63.
        SCOPED_TRACE(c.category * 10 + c.web * 2 + c.top);
        std::unique_ptr<wxMenu> menu = MakeChooserTreeMenu(c.category, c.web, c.top);
        EXPECT_EQ(MenuTexts(*menu), c.texts);
    }
}

// Answers the folder and file pickers from a queue; empty when it runs out.
struct QueuedPickers : IFolderBrowser {
    // The pickers are replaced for as long as this object lives, so it must be declared before the
    // chooser is run and outlive it. The destructor puts back the one found here, so nested ones
    // undo themselves in reverse order.
    QueuedPickers() : previous(GetFolderBrowser()) { SetFolderBrowser(this); }
    ~QueuedPickers() override { SetFolderBrowser(previous); }
    CString BrowseForFolder(const char*, const char*) override { return Next(); }
    CString AskFileName(const char*, const char*, const char*, bool) override { return Next(); }
    // Folder and file questions draw on the same queue, so the answers must be lined up in the
    // order the steps will ask, whichever kind of question comes.
    CString Next()
    {
        if (answers.empty())
            return CString();
        CString answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    IFolderBrowser* previous;
    std::vector<CString> answers;
};

// Only the status texts are caught, in the order they come; the other services stay as the base
// class has them.
struct StatusRecorder : DocServices {
    void ShowStatusInformation(const CString& text, bool) override { texts.push_back(text); }
    std::vector<CString> texts;
};

// Types the text into the dialog's edit and presses its OK.
void AnswerEdit(ScriptedDialogs& dialogs, int edit, const char* text)
{
    // The closure runs after this function has returned, so it takes its values by copy. Of the
    // text only the pointer is copied: the characters must still be there when the dialog opens,
    // as they are for the string literals used here.
    dialogs.Answer([edit, text](wxDialog& d) {
        auto* box = dynamic_cast<wxTextCtrl*>(d.FindWindow(edit));
        ASSERT_NE(box, nullptr);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        box->ChangeValue(text);
        // The press is sent straight to the button's handler, so it depends on neither the mouse
        // nor the focus.
        wxCommandEvent ok(wxEVT_BUTTON, IDOK);
        ok.SetEventObject(d.FindWindow(IDOK));
        d.FindWindow(IDOK)->GetEventHandler()->ProcessEvent(ok);
    });
}

void AnswerInput(ScriptedDialogs& dialogs, const char* text)
{
    AnswerEdit(dialogs, IDC_INPUT_EDIT, text);
}

using PageSteps = std::function<void(CChooserSheet&, CChooserPage&)>;

// Runs the steps in the chooser the opener runs modally.
void InChooser(ScriptedDialogs& dialogs, const std::function<void()>& open, const PageSteps& steps)
{
    // Without this flag a chooser that never opened would let the test pass with none of the
    // steps' checks run.
    bool ran = false;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        // An ASSERT that fails in the steps leaves only the steps: control comes back here, and
        // the sheet is still closed below instead of staying up in its modal loop.
        steps(sheet, sheet.GetLocalPage());
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    open();
    EXPECT_TRUE(ran);
}

// ... in a layout picker opened on the sample layout.
void InLayoutPicker(ScriptedDialogs& dialogs, const PageSteps& steps)
{
    InChooser(
        dialogs,
        [] { CLayoutPicker(nullptr, 0, RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm").DoModal(); },
        steps);
}

// The tree event is built by hand with a key event inside and handled before this returns. No
// focus is needed, and the tree control's own key handling is not what is tested.
void PressKey(wxTreeCtrl& tree, int code)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    wxTreeEvent event(wxEVT_TREE_KEY_DOWN, &tree);
    event.SetKeyEvent(key);
    event.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(event);
}

// Opened as binary so that the line ends arrive as written, since the export checks look for
// "\r\n". A file that cannot be opened gives an empty string, which fails such a check.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With several rows selected the first one's name is given, with none an empty string.
CString SelectedListName(CChooserPage& page)
{
    const std::vector<FavItem*> rows = page.GetSelectedListItems();
    return rows.empty() ? CString() : rows.front()->name;
}

// All steps run in one open chooser and build on each other: the Club folder added early is what
// Refresh and Find work on later, and the item counts are compared with one taken midway.
TEST(ChooserTreeTest, AFolderArrangedByHandTakesNewFoldersRemovesThemAndIsSearched)
{
    ScopedTempDir dir("tree");
    dir.Write("Club/Yard.kzm", "<layout/>");
    const CString club = (dir.Path() / "Club").string().c_str();
    StatusRecorder status;
    // The recorder is a local, so the services it replaces are kept here and set again at the end
    // of the test.
    DocServices* previous = SetDocServices(&status);
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    InLayoutPicker(dialogs, [&](CChooserSheet&, CChooserPage& page) {
        wxTreeCtrl& tree = *page.GetTree();
        FavItemsList& list = *page.GetFavItemsList();
        // The chooser's root folder is arranged by hand; the layouts
        // folder below it mirrors its disk folder.
        FavItem* layouts = page.GetRootItem();
        ASSERT_NE(layouts, nullptr);
        // The list selection is cleared so that GetSelectedItem speaks of the tree's folder and
        // not of a row in the list. The check on the parent below relies on it.
        page.GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        const wxTreeItemId diskId = tree.GetSelection();
        ASSERT_TRUE(diskId.IsOk());
        const wxTreeItemId layoutsId = tree.GetItemParent(diskId);
        ASSERT_EQ(page.GetSelectedItem()->parent, layouts);
        const struct {
            // The top folder takes new entries but cannot be removed or renamed itself; the folder
            // that mirrors the disk allows none of the four.
            wxTreeItemId id;
            bool add, remove;
        } rules[] = {{layoutsId, true, false}, {diskId, false, false}};
        for (const auto& r : rules) {
            // The commands are judged for the context item, not for the tree's selection, so it
            // has to be set before they are asked about.
            page.SetContextItem(r.id);
            EXPECT_TRUE(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_OPEN));
            EXPECT_EQ(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_NEW_FOLDER), r.add);
            EXPECT_EQ(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_ADD_FILE), r.add);
            EXPECT_EQ(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_REMOVE), r.remove);
            EXPECT_EQ(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_RENAME), r.remove);
        }

        // It takes a disk folder and a new folder.
        page.SetContextItem(layoutsId);
        FavItem* clubItem = page.AddDroppedFiles({club}, layoutsId);
        ASSERT_NE(clubItem, nullptr);
        // AddNewFolder puts the folder below the selected one, so the top folder is selected
        // first.
        tree.SelectItem(layoutsId);
        FavItem* added = page.AddNewFolder();
        ASSERT_NE(added, nullptr);
        // The new folder's label may still be open for editing. It is closed with the edit
        // discarded, so the name stays "New Folder".
        tree.EndEditLabel(tree.GetSelection(), true);
        EXPECT_EQ(added->name, "New Folder");
        EXPECT_EQ(added->parent, layouts);
        EXPECT_EQ(page.GetSelectedItem(), added);
        // A folder below the top one may be arranged, except "Downloads".
        page.SetContextItem(tree.GetSelection());
        // The same item is tried under both names. The lower-case "downloads" shows that the
        // exception does not depend on case.
        for (const char* name : {"New Folder", "downloads"}) {
            SCOPED_TRACE(name);
            added->name = name;
            const bool free = added->name == "New Folder";
            for (int id : {ID_CHOOSER_TREE_NEW_FOLDER, ID_CHOOSER_TREE_ADD_FILE, ID_CHOOSER_TREE_REMOVE,
                           ID_CHOOSER_TREE_RENAME})
                EXPECT_EQ(page.IsTreeCommandEnabled(id), free) << id;
        }
        // The name is set back because the removal is checked by looking for "New Folder".
        added->name = "New Folder";

        // Delete takes it out of the tree and the favourites; the next
        // folder is opened. A top folder stays whatever the key says.
        page.SetContextItem(tree.GetSelection());
        EXPECT_TRUE(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_REMOVE));
        // Taken after Club and the new folder have been added, so one less means that exactly one
        // item went.
        const int before = list.GetCount();
        PressKey(tree, WXK_DELETE);
        uitest::Settle(50);
        EXPECT_EQ(list.GetCount(), before - 1);
        // Looked up by name and not through the pointer kept in added, which is not to be used
        // once the item has been removed.
        EXPECT_EQ(list.FindChild("New Folder", layouts), nullptr);
        ASSERT_TRUE(tree.GetSelection().IsOk());
        EXPECT_NE(page.GetSelectedItem(), nullptr);
        tree.SelectItem(layoutsId);
        PressKey(tree, WXK_DELETE);
        uitest::Settle(50);
        EXPECT_EQ(list.GetCount(), before - 1);
        EXPECT_EQ(page.GetRootItem(), layouts);

        // Nor does anything a disk folder shows.
        tree.SelectItem(diskId);
        PressKey(tree, WXK_DELETE);
        uitest::Settle(50);
        EXPECT_EQ(list.GetCount(), before - 1);

        // A click on the selected layouts folder reads its disk folder again.
        const CString diskPath = page.GetSelectedItem()->path;
        // This file goes into the folder the chooser shows, outside the temporary one, and is
        // therefore removed by hand below. The unnamed stream closes at the end of the statement,
        // so the file is complete before the click.
        std::ofstream(std::string(diskPath.c_str()) + "/Fresh.kzm") << "<layout/>";
        wxRect label;
        // The last argument asks for the text's rectangle alone, so the click falls on the label
        // and not on the indent or the expander.
        ASSERT_TRUE(tree.GetBoundingRect(diskId, label, true));
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.SetPosition(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
        click.SetEventObject(&tree);
        // The folder is selected already, so no change of selection would come of this; the
        // reading has to follow from the click itself.
        tree.GetEventHandler()->ProcessEvent(click);
        uitest::Settle(50);
        EXPECT_NE(list.FindChild("Fresh.kzm", page.GetSelectedItem()), nullptr);
        std::remove((std::string(diskPath.c_str()) + "/Fresh.kzm").c_str());

        // A file new on disk shows after Refresh of the grouping folder.
        dir.Write("Club/Second.kzm", "<layout/>");
        tree.SelectItem(layoutsId);
        page.SetContextItem(layoutsId);
        ASSERT_TRUE(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_REFRESH));
        page.RunTreeCommand(ID_CHOOSER_TREE_REFRESH);
        // The item is looked up again after the refresh and the old pointer dropped, as reading
        // the folders anew may have replaced it.
        clubItem = list.FindChild("Club", layouts);
        ASSERT_NE(clubItem, nullptr);
        EXPECT_NE(list.FindChild("Second.kzm", clubItem), nullptr);
        EXPECT_NE(list.FindChild("Yard.kzm", clubItem), nullptr);

        // Find below the selected folder shows the first hit; F3 wraps.
        tree.SelectItem(layoutsId);
        // The answer is queued first, because Find asks in a modal box of its own on top of the
        // chooser and does not return before it is closed.
        AnswerInput(dialogs, "yard");
        page.RunTreeCommand(ID_CHOOSER_TREE_FIND);
        EXPECT_EQ(GetSettings()[SettingNo::RecentFindQuery].value, "yard");
        // "yard" finds "Yard.kzm", so case does not matter. It is the one hit, which is why F3
        // below passes the end and comes back to the same row.
        ASSERT_EQ(page.GetSearchHits().size(), 1u);
        EXPECT_EQ(SelectedListName(page), "Yard.kzm");
        status.texts.clear();
        PressKey(tree, WXK_F3);
        EXPECT_EQ(status.texts, (std::vector<CString>{"Passed the end of the tree"}));
        EXPECT_EQ(SelectedListName(page), "Yard.kzm");
        // Showing the hit has moved the selection, and Find searches below the selected folder, so
        // the top folder is selected again.
        tree.SelectItem(layoutsId);
        AnswerInput(dialogs, "nothing like it");
        page.RunTreeCommand(ID_CHOOSER_TREE_FIND);
        EXPECT_EQ(status.texts.back(), "Not found: nothing like it");
        status.texts.clear();
        // The failed search has left no hits to go round, so the message is "No hits" and not the
        // one about the end of the tree.
        page.FindNextInTree();
        EXPECT_EQ(status.texts, (std::vector<CString>{"No hits"}));
    });
    SetDocServices(previous);
}

TEST(ChooserTreeTest, TheFolderExportsInTheFormatOfTheNameRenamesByPropertiesAndItsRowsShowTips)
{
    ScopedTempDir dir("export");
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    // The format follows the extension in any case of letters: "CSV" gives commas, "Xml" gives
    // XML, and a name without an extension gives text split by tabs.
    std::vector<std::filesystem::path> targets = {dir.Path() / "names.CSV", dir.Path() / "names.Xml",
                                                  dir.Path() / "names"};
    QueuedPickers pickers;
    for (const auto& target : targets)
        pickers.answers.push_back(target.string().c_str());
    InLayoutPicker(dialogs, [&](CChooserSheet&, CChooserPage& page) {
        wxTreeCtrl& tree = *page.GetTree();
        const wxTreeItemId layoutsId = tree.GetSelection();
        page.SetContextItem(layoutsId);
        // Each run takes the next name from the queue, so targets[i] holds what run i wrote.
        for (size_t i = 0; i < targets.size(); ++i)
            page.RunTreeCommand(ID_CHOOSER_TREE_EXPORT);
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // file begins.
        EXPECT_EQ(ReadWhole(targets[0]).rfind("Layout Name,Filename,Folder,Size\r\n", 0), 0u);
        EXPECT_NE(ReadWhole(targets[0]).find("Sample.kzm"), std::string::npos);
        const std::string xml = ReadWhole(targets[1]);
        EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n", 0), 0u);
        EXPECT_NE(xml.find("Sample.kzm"), std::string::npos); // the disk folder's files go too
        EXPECT_EQ(ReadWhole(targets[2]).rfind("Layout Name\tFilename\tFolder\tSize\r\n", 0), 0u);
        EXPECT_NE(boxes.LastText().Find("Folder 'Layouts' exported to "), -1);
        // A file that cannot be written is reported, never as exported.
        const std::filesystem::path unwritable = dir.Path() / "missing" / "list.CSV";
        pickers.answers.push_back(unwritable.string().c_str());
        page.RunTreeCommand(ID_CHOOSER_TREE_EXPORT);
        EXPECT_FALSE(std::filesystem::exists(unwritable));
        EXPECT_NE(boxes.LastText().Find("Could not write"), -1);
        EXPECT_EQ(boxes.LastText().Find("exported"), -1);

        // A list row shows its item's path as its tip.
        wxListCtrl& rows = *page.GetList();
        ASSERT_GT(rows.GetItemCount(), 0);
        wxRect rect;
        ASSERT_TRUE(rows.GetItemRect(0, rect, wxLIST_RECT_LABEL));
        // Where the list control is made of child windows, the mouse moves go to the child under
        // the pointer, and the tip is set there. The loop finds the one that covers the first row;
        // a control without children is used itself.
        wxWindow* inner = rows.GetChildren().empty() ? &rows : rows.GetChildren().back();
        for (wxWindow* child : rows.GetChildren())
            if (child->GetScreenRect().Contains(rows.ClientToScreen(rect.GetPosition() + wxPoint(2, 2))))
                inner = child;
        wxMouseEvent move(wxEVT_MOTION);
        // The point is reckoned in the list's coordinates and goes by way of the screen into those
        // of the child, whose corner may lie elsewhere, below the column headings for one.
        move.SetPosition(inner->ScreenToClient(rows.ClientToScreen(rect.GetPosition() + wxPoint(2, 2))));
        move.SetEventObject(inner);
        inner->GetEventHandler()->ProcessEvent(move);
        const auto* row = reinterpret_cast<const FavItem*>(rows.GetItemData(0));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(inner->GetToolTip(), nullptr);
        EXPECT_EQ(CString(inner->GetToolTip()->GetTip().utf8_string()), row->GetTipText(false));

        // Properties opens the folder's dialog; its new name shows in the tree.
        AnswerEdit(dialogs, IDC_FAVE_NAME, "My Layouts");
        page.RunTreeCommand(ID_CHOOSER_TREE_PROPERTIES);
        // Shown also counts the chooser the steps run in, so the properties dialog is the last
        // entry.
        EXPECT_EQ(dialogs.Shown().back().id, IDD_FAVE_ITEM_PROPS);
        EXPECT_EQ(tree.GetItemText(layoutsId), "My Layouts");
        EXPECT_TRUE(page.GetFavItemsList()->IsChanged());
    });
}

TEST(ChooserTreeTest, ImportFromFolderMakesACollectionOfThePicturesBesideTheFolder)
{
    ScopedTempDir dir("import");
    std::filesystem::create_directories(dir.Path() / "Hoppers");
    wxImage picture(40, 12);
    picture.SetRGB(wxRect(0, 0, 40, 12), 200, 40, 40);
    ASSERT_TRUE(picture.SaveFile((dir.Path() / "Hoppers" / "Hoppers Red.png").string(), wxBITMAP_TYPE_PNG));
    QueuedPickers pickers;
    // The answers are only paths until the command uses them, so "Empty" can be created on the
    // next line. It comes first: the failing import is tried before the one that works.
    pickers.answers = {(dir.Path() / "Empty").string().c_str(), (dir.Path() / "Hoppers").string().c_str()};
    std::filesystem::create_directories(dir.Path() / "Empty");
    ScriptedMessageBoxes boxes;
    ScriptedDialogs dialogs;
    InChooser(dialogs, [] { CCarCollPicker(nullptr, 0, false, CString()).DoModal(); },
              [&](CChooserSheet&, CChooserPage& page) {
        wxTreeCtrl& tree = *page.GetTree();
        FavItem* cars = page.GetRootItem();
        ASSERT_NE(cars, nullptr);
        wxTreeItemId carsId = tree.GetSelection();
        // The picker may open on a folder further down, so this climbs by parents until the root
        // folder is the selected item. The list selection is cleared at each step, so that
        // GetSelectedItem answers for the tree.
        while (carsId.IsOk() && page.GetSelectedItem() != cars) {
            carsId = tree.GetItemParent(carsId);
            tree.SelectItem(carsId);
            page.GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        }
        ASSERT_TRUE(carsId.IsOk());
        page.SetContextItem(carsId);
        ASSERT_TRUE(page.IsTreeCommandEnabled(ID_CHOOSER_TREE_IMPORT));
        // A folder without pictures makes nothing and says so.
        page.RunTreeCommand(ID_CHOOSER_TREE_IMPORT);
        EXPECT_NE(boxes.LastText().Find("Unable to load images from directory "), -1);
        page.RunTreeCommand(ID_CHOOSER_TREE_IMPORT);
        // The collection takes its name from the imported folder: "Hoppers" gives Hoppers.xml in
        // the car folder, with the picture in a folder Hoppers beside it.
        const CString file = RemoveTrailingBackslash(cars->path) + "/Hoppers.xml";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string((file).c_str())));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string((RemoveTrailingBackslash(cars->path) + "/Hoppers/Hoppers Red.png").c_str())));
        // The car manager must know the new collection at once, with one car type for the one
        // picture.
        CarCollectionEx* coll = GetCarMgr()->FindCollectionByFile(file);
        ASSERT_NE(coll, nullptr);
        EXPECT_EQ(coll->GetCount(), 1);
        FavItem* item = page.GetFavItemsList()->FindChild("Hoppers", cars);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->kind, FAV_CARCOLL);
        // One row in the list shows that the chooser has gone on to the new collection, whose
        // single car type it is.
        EXPECT_EQ(page.GetList()->GetItemCount(), 1);
    });
}

} // namespace choosertreetest
