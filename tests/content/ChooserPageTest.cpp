// The chooser page around its panes: the list's context menu by kind of
// chooser, the help topic the Help button opens, and the gaps between the
// panes dragged with the mouse.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>

#include <wx/dnd.h>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "common/TempDir.h"
#include "content/FavItemsList.h"
#include "content/ChooserPage.h"
#include "content/ChooserPreview.h"
#include "content/ContentPickers.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "kit/PropertySheet.h"
#include "view/ViewServices.h"
#include "view/tools/Tool.h"
#include "kit/PopupTracking.h"
#include "kit/WindowPos.h"
#include "Profile.h"
#include "ui/ScreenGrab.h"
#include "ui/ReadableCheck.h"

#include <wx/uiaction.h>

namespace chooserpagetest {

// Flattens a menu into one string per entry in menu order, with "-" standing for a separator.
// GetItemLabelText strips mnemonics and accelerators, so the tests can compare whole menus with
// plain lists.
std::vector<std::string> MenuTexts(wxMenu& menu)
{
    std::vector<std::string> texts;
    for (wxMenuItem* entry : menu.GetMenuItems())
        texts.push_back(entry->IsSeparator() ? "-" : entry->GetItemLabelText().utf8_string());
    return texts;
}

// The menu is built straight from the chooser type and its two flags, with no dialog open. Whole
// lists are compared, so an entry that is added, lost or moved fails its case.
TEST(ChooserPageTest, TheListMenuKeepsTheEntriesOfTheChooser)
{
    using Texts = std::vector<std::string>;
    // The three rows of type 6 show each flag by itself: web takes away Properties... and the
    // separator before it, load takes away Open and the separator after it. For type 4 web leaves
    // nothing but Open.
    const struct {
        int type;
        bool web;
        bool load;
        Texts texts;
    } cases[] = {
        {12, false, false, {"Icon View", "List View"}},
        {6, true, false, {"Open", "-", "Side Views", "Top Views", "List View"}},
        {6, false, false, {"Open", "-", "Side Views", "Top Views", "List View", "-", "Properties..."}},
        {6, false, true, {"Side Views", "Top Views", "List View", "-", "Properties..."}},
        {4, false, false, {"Open", "-", "Refresh Thumbnail"}},
        {4, true, false, {"Open"}},
        {9, false, false, {"Open", "-", "Icon View", "List View"}},
    };
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: type 6 with web is 62, type 6 with
        // load is 61, type 12 with neither is 120.
        SCOPED_TRACE(c.type * 10 + c.web * 2 + c.load);
        std::unique_ptr<wxMenu> menu = MakeChooserListMenu(c.type, c.web, c.load);
        EXPECT_EQ(MenuTexts(*menu), c.texts);
    }
}

// Stands in for the view services and keeps the topic numbers asked for, in order, instead of
// opening any help.
struct HelpRecorder : ViewServices {
    void ShowHelpTopic(int topic) override { topics.push_back(topic); }
    std::vector<int> topics;
};

// Runs three choosers one after the other and presses Help once in each. The two vectors are
// filled in step, so type 4 belongs to topic 12, type 9 to 37 and type 6 to 40.
TEST(ChooserPageTest, HelpOpensTheTopicOfTheChooser)
{
    HelpRecorder recorder;
    // The recorder lives in this function, so the previous services must be put back before it
    // ends; otherwise a later help request would reach a destroyed object.
    ViewServices* previous = SetViewServices(&recorder);
    const CString sample = RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
    std::vector<int> types;
    auto pressHelp = [&types](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        types.push_back(sheet.GetLocalPage().GetChooserType());
        wxWindow* help = sheet.FindWindow(ID_SHEET_HELP);
        ASSERT_NE(help, nullptr);
        // The click is a hand-made command event sent through the button's own handler. Command
        // events travel up to the parents, so the sheet or page can handle it just as it would a
        // real press.
        wxCommandEvent click(wxEVT_BUTTON, help->GetId());
        click.SetEventObject(help);
        help->GetEventHandler()->ProcessEvent(click);
        // DoModal blocks the test until the dialog is ended, so each script has to close its
        // sheet.
        sheet.EndDialog(wxID_CANCEL);
    };
    {
        // Each chooser has its script in a scope of its own, so one script is gone before the next
        // is set up.
        ScriptedDialogs dialogs;
        dialogs.Answer(pressHelp);
        CLayoutPicker(nullptr, 0, sample).DoModal();
    }
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(pressHelp);
        CSceneryPicker(nullptr, 0, false, CString(), true, false).DoModal();
    }
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(pressHelp);
        CLoadChooser(nullptr, CString(), false, 2).DoModal();
    }
    SetViewServices(previous);
    EXPECT_EQ(types, (std::vector<int>{4, 9, 6}));
    EXPECT_EQ(recorder.topics, (std::vector<int>{12, 37, 40}));
}

// Moves the gaps twice over, first by calling DragSplitter and then by mouse events sent to the
// page, and measures the panes after each move.
TEST(ChooserPageTest, AGapDraggedStaysTwentyPixelsInsideThePanes)
{
    const CString sample = RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
    ScriptedDialogs dialogs;
    // A failed ASSERT inside the lambda leaves only the lambda. This flag is set at its very end,
    // so the check after DoModal also catches a script that stopped early or never ran.
    bool ran = false;
    dialogs.Answer([&ran](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = sheet.GetLocalPage();
        wxWindow* tree = page.GetTree();
        wxWindow* list = page.GetList();
        wxWindow* preview = page.GetPreview();
        // GetRight is the last pixel inside a rectangle, hence the extra -1. With a tree from 0 to
        // 99 and a list starting at 106, the gap is 106 - 99 - 1 = 6 pixels wide.
        const int gap1 = list->GetRect().x - tree->GetRect().GetRight() - 1;
        const int gap2 = preview->GetRect().x - list->GetRect().GetRight() - 1;
        ASSERT_GT(gap1, 1);
        const wxPoint inGap1(tree->GetRect().GetRight() + 1 + gap1 / 2, tree->GetRect().y + 10);
        const wxPoint inGap2(list->GetRect().GetRight() + 1 + gap2 / 2, tree->GetRect().y + 10);
        // The hit test numbers the gaps from the left: 1 between tree and list, 2 between list and
        // preview, and 0 for a point in neither.
        EXPECT_EQ(page.HitTestSplitter(inGap1), 1);
        EXPECT_EQ(page.HitTestSplitter(inGap2), 2);
        EXPECT_EQ(page.HitTestSplitter(wxPoint(tree->GetRect().x + 5, inGap1.y)), 0);
        // The local page shows no web legend.
        for (int legend : {1329, 1330, 1323, 1326, 1324, 1327})
            EXPECT_FALSE(page.FindWindow(legend)->IsShown()) << legend;

        // The first gap to x 5 is centred at 20; the second beyond the
        // preview stops 20 before its right edge. The gaps keep their widths.
        page.DragSplitter(1, 5);
        // A gap's position is measured at its middle. With a gap of 6 the tree's last pixel has to
        // be 16, as 16 + 1 + 3 = 20.
        EXPECT_EQ(tree->GetRect().GetRight() + 1 + gap1 / 2, 20);
        EXPECT_EQ(list->GetRect().x - tree->GetRect().GetRight() - 1, gap1);
        // Taken before the drag, because moving the second gap may resize the preview but must
        // leave its right edge where it was.
        const int previewRight = preview->GetRect().GetRight();
        page.DragSplitter(2, previewRight + 100);
        EXPECT_EQ(list->GetRect().GetRight() + 1 + gap2 / 2, previewRight - 20);
        EXPECT_EQ(preview->GetRect().x - list->GetRect().GetRight() - 1, gap2);
        EXPECT_EQ(preview->GetRect().GetRight(), previewRight);

        // The mouse does the same: press in the gap, move, release.
        page.DragSplitter(1, 150);
        // The middle of the gap is worked out again, since the drags above have moved it and the x
        // of inGap1 is out of date. Starting from 150 leaves room to move 30 pixels without
        // meeting the limit at 20.
        const wxPoint start(tree->GetRect().GetRight() + 1 + gap1 / 2, inGap1.y);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(start);
        // A hand-made mouse event has no button state of its own, so the held button is set here
        // and again for the motion.
        down.m_leftDown = true;
        page.GetEventHandler()->ProcessEvent(down);
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(wxPoint(start.x + 30, start.y));
        move.m_leftDown = true;
        page.GetEventHandler()->ProcessEvent(move);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(start.x + 30, start.y));
        page.GetEventHandler()->ProcessEvent(up);
        // The press was in the middle of the gap, so that middle should end exactly where the
        // pointer was let go.
        EXPECT_EQ(tree->GetRect().GetRight() + 1 + gap1 / 2, start.x + 30);
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    CLayoutPicker(nullptr, 0, sample).DoModal();
    EXPECT_TRUE(ran);
}

// Drops a folder and a loose file together on a tree folder, then drops the file again through the
// tree's drop target, on empty space.
TEST(ChooserPageTest, AFolderDroppedOnADiskFolderUnbindsItAndComesBoundToItsOwn)
{
    ScopedTempDir dir("drop");
    dir.Write("Club/Yard.kzm", "<layout/>");
    // A file that the rule *.kzm must leave out, so that the Club folder ends up with one child
    // and not two.
    dir.Write("Club/notes.txt", "x");
    dir.Write("Loose.kzm", "<layout/>");
    const CString club = (dir.Path() / "Club").string().c_str();
    const CString loose = (dir.Path() / "Loose.kzm").string().c_str();
    const CString sample = RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
    ScriptedDialogs dialogs;
    bool ran = false;
    dialogs.Answer([&](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = sheet.GetLocalPage();
        wxTreeCtrl& tree = *page.GetTree();
        const wxTreeItemId target = tree.GetSelection();
        ASSERT_TRUE(target.IsOk());
        // Row -1 stands for all rows. With nothing selected in the list, the selected item is
        // taken to be the tree's folder, which is the one the files are dropped on.
        page.GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        FavItem* folder = page.GetSelectedItem();
        ASSERT_NE(folder, nullptr);
        // The flag is set by hand so that its absence after the drop shows that the drop cleared
        // it, whatever state the folder started in.
        folder->flags |= FAVF_DISK;
        FavItem* added = page.AddDroppedFiles({club, loose}, target);
        ASSERT_NE(added, nullptr);
        EXPECT_FALSE(folder->flags & FAVF_DISK);
        FavItemsList& list = *page.GetFavItemsList();
        FavItem* sub = list.FindChild("Club", folder);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->flags & FAVF_DISK);
        EXPECT_EQ(sub->rule, "*.kzm");
        std::vector<CString> names;
        for (FavItem* child : list.GetChildren(sub))
            names.push_back(child->name);
        EXPECT_EQ(names.size(), 1u); // the layout only
        // The item handed back is a layout, so it is not the one made for the Club folder.
        EXPECT_EQ(added->kind, FAV_LAYOUT);
        EXPECT_TRUE(tree.ItemHasChildren(target));

        // Files let go on empty space below the folders join the top folder.
        auto* drop = dynamic_cast<wxFileDropTarget*>(tree.GetDropTarget());
        // The handler is called directly, without a real drag, so the test needs the tree to
        // accept files through a wxFileDropTarget.
        ASSERT_NE(drop, nullptr);
        const wxSize room = tree.GetClientSize();
        int where = 0;
        // The point 3 pixels above the bottom edge must hit no tree item; on an item, the drop
        // would no longer test the empty space.
        ASSERT_FALSE(tree.HitTest(wxPoint(room.x / 2, room.y - 3), where).IsOk());
        wxArrayString dropped;
        dropped.Add(wxString::FromUTF8(loose.c_str()));
        EXPECT_TRUE(drop->OnDropFiles(room.x / 2, room.y - 3, dropped));
        EXPECT_NE(list.FindChild("Loose.kzm", page.GetRootItem()), nullptr);
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    CLayoutPicker(nullptr, 0, sample).DoModal();
    EXPECT_TRUE(ran);
}

// Needs no dialog: it takes a ToolState through capture, apply and reset against the current tool.
TEST(ChooserPageTest, APickerKeepsTheToolStateUntilItWritesItBack)
{
    Tool& tool = GetCurrentTool();
    // The current tool is shared with the rest of the program, so its two values are kept here and
    // put back at the end.
    const int number = tool.hoverNumber, kind = tool.hoverKind;
    tool.hoverNumber = 42;
    tool.hoverKind = 3;
    ToolState state;
    EXPECT_EQ(state.value, -1);
    EXPECT_EQ(state.flags, 0);
    state.Capture();
    // The tool is changed after the capture, so 42 and 3 can only come back through Apply.
    tool.hoverNumber = -1;
    tool.hoverKind = 0;
    state.Apply();
    EXPECT_EQ(tool.hoverNumber, 42);
    EXPECT_EQ(tool.hoverKind, 3);
    state.Reset();
    EXPECT_EQ(state.value, -1);
    EXPECT_EQ(state.flags, 0);
    tool.hoverNumber = number;
    tool.hoverKind = kind;
}

} // namespace chooserpagetest

namespace chooserpagetest {

// The menus a chooser's list opens while a test answers them: the row
// selected when each came and the entries then enabled.
struct ListMenus {
    // Installs the tracker on construction and puts the previous one back on destruction. The
    // tracker keeps this object's address and is installed before the two vectors are constructed,
    // so no menu may open until the constructor is done, and the object must not be copied or
    // moved.
    explicit ListMenus(wxListCtrl& list)
        : previous(SetPopupTracker([this, &list](wxMenu& menu, wxWindow&, const wxPoint&) {
              // The search from -1 gives the first selected row, or -1 if no row is selected.
              selected.push_back(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
              std::vector<std::string> on;
              for (const wxMenuItem* item : menu.GetMenuItems())
                  if (!item->IsSeparator() && item->IsEnabled())
                      on.push_back(item->GetItemLabelText().utf8_string());
              enabled.push_back(on);
              // Answers that no command was chosen, so opening a menu sets off nothing else in the
              // chooser.
              return int(wxID_NONE);
          }))
    {
    }
    ~ListMenus() { SetPopupTracker(previous); }
    PopupTracker previous;
    // Both vectors grow by one for each menu, so the same index in each describes the same menu.
    std::vector<long> selected;
    std::vector<std::vector<std::string>> enabled;
};

// The window inside the list that holds its rows (the other is its header).
wxWindow& ListRows(wxListCtrl& list)
{
    // The list itself marks that no child has been taken yet. The first child then replaces it
    // whatever its height, later ones only if taller, and a list without children is returned as
    // its own rows window.
    wxWindow* rows = &list;
    for (wxWindow* child : list.GetChildren())
        if (rows == &list || child->GetSize().y > rows->GetSize().y)
            rows = child;
    return *rows;
}

// A right click of the real pointer at the screen point in the rows;
// true once the rows have had the button's release (its press and the
// menus it opened came before).
bool RightClickAt(wxWindow& rows, const wxPoint& client)
{
    int releases = 0;
    const auto count = [&releases](wxMouseEvent& e) {
        ++releases;
        // Skipping passes the release on, so the list's own handling still takes place.
        e.Skip();
    };
    rows.Bind(wxEVT_RIGHT_UP, count);
    wxUIActionSimulator sim;
    const wxPoint screen = rows.ClientToScreen(client);
    sim.MouseMove(screen);
    // The pointer may arrive some time after the move is asked for. Clicking earlier could press
    // at the old place, so without arrival there is no click and the result is false.
    bool done = uitest::SettleUntil([&] { return wxGetMousePosition() == screen; });
    if (done) {
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        done = uitest::SettleUntil([&] { return releases > 0; });
    }
    // Unbind finds the handler by the functor object itself, so both calls must be given the same
    // variable. It has to go before returning, as it refers to the local counter.
    rows.Unbind(wxEVT_RIGHT_UP, count);
    return done;
}

// A right click on a picture or row of every kind of chooser selects what
// is under the pointer before its one menu opens, so the menu's commands
// are offered for it at once; a right click beside the rows keeps the
// selection.
TEST(ChooserPageTest, ARightClickWithThePointerSelectsWhatIsUnderItForItsMenu)
{
    ScopedTempDir dir("rclick");
    const CString sample = RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
    wxImage picture(40, 20);
    picture.SetRGB(wxRect(0, 0, 40, 20), 200, 20, 20);
    for (const char* name : {"Shed.png", "Barn.png"})
        ASSERT_TRUE(picture.SaveFile((dir.Path() / name).string(), wxBITMAP_TYPE_PNG));
    const std::filesystem::path sound =
        std::filesystem::path(GetAppDataFolder().c_str()) / "Sounds" / "Chuff" / "Diesel_0_10.wav";
    // Each entry holds a function that makes its chooser, not the chooser itself, so a sheet
    // exists only during its own turn of the loop.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CChooserSheet>()> make;
        int kind; // of the items the test adds; 0 for the chooser's own
        const char* command;
    } choosers[] = {
        {"cars",
         [] {
             return std::make_unique<CCarCollPicker>(
                 nullptr, 0, false, RemoveTrailingBackslash(GetAppDataFolder()) + "/Cartypes/Defaults/Standard.xml");
         },
         0, "Properties..."},
        {"scenery", [] { return std::make_unique<CSceneryPicker>(nullptr, 0, false, CString(), false, false); },
         FAV_SCENERY, "Open"},
        {"layouts", [&] { return std::make_unique<CLayoutPicker>(nullptr, 0, sample); }, FAV_LAYOUT,
         "Refresh Thumbnail"},
        {"sounds", [] { return std::make_unique<CSoundPickerEx>(nullptr, 0, CString(), CString()); }, FAV_SOUND,
         "Open"},
        // The decals' menu has no entry that needs a selection.
        {"decals", [] { return std::make_unique<CDecalPicker>(nullptr, 0, false, CString(), false); }, FAV_DECAL,
         nullptr},
    };
    for (const auto& chooser : choosers) {
        SCOPED_TRACE(chooser.name);
        std::unique_ptr<CChooserSheet> sheet = chooser.make();
        // The place the chooser keeps when it closes is put back for the
        // tests that open it after this one.
        const CString placeKey = sheet->GetPositionKey();
        const CString place = GetProfileString(kWindowPosSection, placeKey.c_str(), "");
        ScriptedDialogs dialogs;
        bool ran = false;
        std::vector<std::string> faults;
        // The favourites list owns these items; the pointers are kept only to remove the items
        // again at the end.
        std::vector<FavItem*> added;
        dialogs.Answer([&](wxDialog&) {
            CChooserPage& page = sheet->GetLocalPage();
            wxListCtrl* list = page.GetList();
            if (chooser.kind) {
                FavItem* root = page.GetRootItem();
                ASSERT_NE(root, nullptr);
                for (const char* name : {"Shed.png", "Barn.png"}) {
                    // Layouts and sounds use one existing file for both names, while scenery and
                    // decals each get their own picture.
                    const CString path = chooser.kind == FAV_LAYOUT  ? sample
                                         : chooser.kind == FAV_SOUND ? CString(sound.string())
                                                                     : CString((dir.Path() / name).string());
                    added.push_back(
                        page.GetFavItemsList()->Append(std::make_unique<FavItem>(name, path, chooser.kind, root)));
                }
                page.ForgetFolder();
                page.ShowItem(added.back());
            }
            ASSERT_TRUE(uitest::WaitUntilPlaced(*list));
            // Row 1 is the one clicked, so two rows are needed. Using the second row also tells a
            // real selection from one that merely falls on the first row.
            ASSERT_GT(list->GetItemCount(), 1);
            // As the chooser first opens: no row selected, none current.
            for (long row = 0; row < list->GetItemCount(); ++row)
                list->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            faults = uitest::ReadabilityFaults(*sheet);
            // Created only after the rows are deselected, and gone when the script returns, so it
            // records just the menus of the two clicks below.
            ListMenus menus(*list);

            wxRect picture;
            ASSERT_TRUE(list->GetItemRect(1, picture, wxLIST_RECT_ICON));
            // A row shown without a picture has an empty icon rectangle, so its label is clicked
            // instead.
            if (picture.IsEmpty())
                ASSERT_TRUE(list->GetItemRect(1, picture, wxLIST_RECT_LABEL));
            wxWindow& rows = ListRows(*list);
            const wxPoint centre = picture.GetPosition() + picture.GetSize() / 2;
            // The rectangle is in the list's coordinates but the click is given in those of the
            // rows window, which may start lower because of the header. Going through the screen
            // converts one to the other.
            ASSERT_TRUE(RightClickAt(rows, rows.ScreenToClient(list->ClientToScreen(centre))));
            // The release and the menu are waited for separately, so the check does not depend on
            // which of them is noticed first.
            ASSERT_TRUE(uitest::SettleUntil([&] { return !menus.selected.empty(); }));
            EXPECT_EQ(menus.selected.size(), 1u) << "one menu for one click";
            EXPECT_EQ(menus.selected[0], 1);
            if (chooser.command)
                EXPECT_THAT(menus.enabled[0], testing::Contains(chooser.command));

            // Beside the rows the selection stays.
            const wxPoint beside(rows.GetClientSize().x - 12, rows.GetClientSize().y - 12);
            int flags = 0;
            // Makes sure that the point near the bottom right corner is on no row, or the click
            // would change the selection it is meant to keep.
            ASSERT_EQ(list->HitTest(beside, flags), -1);
            ASSERT_TRUE(RightClickAt(rows, beside));
            EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
            // A click beside the rows may open a menu or none, so one or two in all are accepted.
            EXPECT_LE(menus.selected.size(), 2u);
            ran = true;
            // The favourites are the program's: the test's items go again.
            list->DeleteAllItems();
            page.ForgetFolder();
            // Rows carry pointers to their items as item data, so the rows are deleted above
            // before the items they point to are removed.
            for (FavItem* item : added)
                page.GetFavItemsList()->RemoveItem(item);
            sheet->CancelChooser();
        });
        sheet->DoModal();
        WriteProfileString(kWindowPosSection, placeKey.c_str(), place.c_str());
        EXPECT_TRUE(ran);
        // The faults were gathered while the sheet was on screen and are checked only here, so a
        // readability fault does not cut the click test short.
        EXPECT_THAT(faults, testing::IsEmpty());
    }
}

} // namespace chooserpagetest
