// The chooser's folder tree: tips from the model, renaming a folder in
// place, Delete and double-click sent on as the tree's commands, and the
// "Folder Properties" dialog.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/KZMApp.h"
#include "content/ChooserPage.h"
#include "content/ContentPickers.h"
#include "content/FaveItemPropsDlg.h"
#include "content/FavItemsList.h"
#include "foundation/FileUtil.h"
#include "foundation/Filename.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "MessageBox.h"
#include "ui/ScreenGrab.h"

namespace favestreetest {

// Two tests drive real dialogs without a user: each registers an answer with ScriptedDialogs, then
// calls DoModal, and the answer does its checks and closes the dialog. The first opens the layout
// picker on a sample layout and feeds hand-made tree, key and mouse events to its folder tree. The
// second opens the properties dialog on folders built in the test, leaves it by Cancel or OK, and
// then compares the folder's fields. Answers write to locals captured by reference, which the test
// reads once DoModal has returned.
CString SampleLayoutPath()
{
    return RemoveTrailingBackslash(GetAppDataFolder()) + "/Layouts/Sample.kzm";
}

// ProcessEvent runs the handlers before it returns, so a caller can read at once what they wrote
// into the event, such as the tooltip or a veto.
void SendTreeEvent(wxTreeCtrl& tree, wxTreeEvent& event)
{
    event.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(event);
}

TEST(FavesTreeTest, TheTreeRenamesItsFoldersAndSendsItsCommands)
{
    ScriptedDialogs dialogs;
    bool ran = false;
    dialogs.Answer([&ran](wxDialog& d) {
        auto& sheet = dynamic_cast<CChooserSheet&>(d);
        CChooserPage& page = sheet.GetLocalPage();
        wxTreeCtrl& tree = *page.GetTree();
        const wxTreeItemId id = tree.GetSelection();
        ASSERT_TRUE(id.IsOk());
        // With the list's selection cleared, the page's selected item has to be the folder
        // selected in the tree; the IsFolder check below confirms it.
        page.GetList()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        FavItem* item = page.GetSelectedItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->IsFolder());
        const CString oldName = item->name;

        wxTreeEvent tip(wxEVT_TREE_ITEM_GETTOOLTIP, &tree, id);
        SendTreeEvent(tree, tip);
        EXPECT_EQ(CString(tip.GetToolTip().utf8_string()), item->GetTipText(false));
        EXPECT_FALSE(item->GetTipText(false).IsEmpty());

        // Escape leaves the name; a new text becomes the folder's name.
        wxTreeEvent cancelled(wxEVT_TREE_END_LABEL_EDIT, &tree, id);
        // The event carries a text although it is cancelled, so a handler that overlooked the
        // cancel flag would rename the folder and fail the check.
        cancelled.SetLabel("Ignored");
        cancelled.SetEditCanceled(true);
        SendTreeEvent(tree, cancelled);
        EXPECT_EQ(item->name, oldName);
        wxTreeEvent renamed(wxEVT_TREE_END_LABEL_EDIT, &tree, id);
        renamed.SetLabel("My Layouts");
        SendTreeEvent(tree, renamed);
        EXPECT_TRUE(renamed.IsAllowed());
        EXPECT_EQ(item->name, "My Layouts");
        EXPECT_TRUE(page.GetFavItemsList()->IsChanged());
        item->name = oldName;

        // Delete and a double-click on the label come back to the tree as
        // its Remove and Open commands; a double-click beside the label
        // opens nothing.
        std::vector<int> commands;
        // The handler does not call Skip, so the commands are recorded here and travel no further.
        tree.Bind(wxEVT_MENU, [&commands](wxCommandEvent& e) { commands.push_back(e.GetId()); });
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_DELETE;
        wxTreeEvent del(wxEVT_TREE_KEY_DOWN, &tree);
        del.SetKeyEvent(key);
        SendTreeEvent(tree, del);
        wxRect label;
        ASSERT_TRUE(tree.GetBoundingRect(id, label, true));
        // The first point lies 60 pixels right of the label, the second in its middle. Only the
        // second may open, so a single Open command is expected after the Remove.
        for (const wxPoint& at : {wxPoint(label.GetRight() + 60, label.y + label.height / 2),
                                  wxPoint(label.x + label.width / 2, label.y + label.height / 2)}) {
            wxMouseEvent click(wxEVT_LEFT_DCLICK);
            click.SetPosition(at);
            click.SetEventObject(&tree);
            tree.GetEventHandler()->ProcessEvent(click);
        }
        uitest::Settle(50);
        EXPECT_EQ(commands, (std::vector<int>{ID_CHOOSER_TREE_REMOVE, ID_CHOOSER_TREE_OPEN}));
        // A failed ASSERT above returns from this lambda alone; ran then stays false and the check
        // after DoModal reports it too.
        ran = true;
        sheet.EndDialog(wxID_CANCEL);
    });
    CLayoutPicker picker(nullptr, 0, SampleLayoutPath());
    picker.DoModal();
    EXPECT_TRUE(ran);
}

// The order of the fields matters, because the case table fills them by position.
struct PropsSeen {
    bool radios = false, path = false, filter = false, browse = false;
    bool operator==(const PropsSeen&) const = default;
};

// The two radio buttons count as one answer, true only when both are enabled.
PropsSeen SeeProps(wxDialog& d)
{
    PropsSeen seen;
    seen.radios = d.FindWindow(IDC_FAVE_MANUAL)->IsEnabled() && d.FindWindow(IDC_FAVE_AUTOMATIC)->IsEnabled();
    seen.path = d.FindWindow(IDC_FAVE_PATH)->IsEnabled();
    seen.filter = d.FindWindow(IDC_FAVE_FILTER)->IsEnabled();
    seen.browse = d.FindWindow(IDC_FAVE_BROWSE)->IsEnabled();
    return seen;
}

TEST(FavesTreeTest, FolderPropertiesEnableByModeAndApplyOnlyOnOk)
{
    // A fixed mode locks the radio buttons, while path, filter and browse depend on automatic
    // alone: automatic and fixed gives false, true, true, true.
    const struct {
        bool automatic;
        bool fixed;
        PropsSeen seen;
    } cases[] = {
        {false, true, {false, false, false, false}}, // a car chooser's manual folder
        {true, true, {false, true, true, true}},     // ... and its automatic one
        {false, false, {true, false, false, false}},
        {true, false, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        // The trace number tells the rows apart: automatic without fixed is 1 * 2 + 0 = 2.
        SCOPED_TRACE(c.automatic * 2 + c.fixed);
        FavItem folder("Yards", "/data/yards", FAV_FOLDER, nullptr);
        folder.flags = c.automatic ? FAVF_DISK : 0;
        ScriptedDialogs dialogs;
        PropsSeen seen;
        CString title;
        dialogs.Answer([&](wxDialog& d) {
            seen = SeeProps(d);
            title = d.GetTitle().utf8_string();
            dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_FAVE_NAME))->ChangeValue("Changed");
            d.EndModal(IDCANCEL);
        });
        CFaveItemPropsDlg dialog(folder, nullptr, c.fixed);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(title, "Folder Properties");
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(folder.name, "Yards"); // Cancel changes nothing
    }

    // OK with Automatic chosen makes any folder a disk folder.
    FavItem folder("Yards", "", FAV_FOLDER, nullptr);
    ScriptedDialogs dialogs;
    PropsSeen seen;
    dialogs.Answer([&seen](wxDialog& d) {
        dynamic_cast<wxRadioButton*>(d.FindWindow(IDC_FAVE_AUTOMATIC))->SetValue(true);
        // Setting a radio button from code sends no event, so the change is sent by hand for the
        // dialog to enable its fields.
        wxCommandEvent change(wxEVT_RADIOBUTTON, IDC_FAVE_AUTOMATIC);
        change.SetEventObject(d.FindWindow(IDC_FAVE_AUTOMATIC));
        d.GetEventHandler()->ProcessEvent(change);
        seen = SeeProps(d);
        dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_FAVE_PATH))->ChangeValue("/data/yards");
        dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_FAVE_FILTER))->ChangeValue("*.kzm");
        dynamic_cast<wxTextCtrl*>(d.FindWindow(IDC_FAVE_NAME))->ChangeValue("Yard Files");
        wxWindow* okButton = d.FindWindow(IDOK);
        ASSERT_NE(okButton, nullptr);
        // The press goes through the button's own handler and, being a command event, passes up to
        // the dialog, so its OK handling runs.
        wxCommandEvent ok(wxEVT_BUTTON, IDOK);
        ok.SetEventObject(okButton);
        okButton->GetEventHandler()->ProcessEvent(ok);
    });
    CFaveItemPropsDlg dialog(folder, nullptr, false);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(seen, (PropsSeen{true, true, true, true}));
    EXPECT_EQ(folder.name, "Yard Files");
    EXPECT_EQ(folder.path, "/data/yards");
    EXPECT_EQ(folder.rule, "*.kzm");
    EXPECT_TRUE(folder.flags & FAVF_DISK);
    EXPECT_EQ(folder.image, 6);
}

} // namespace favestreetest
