// Customize as the user meets it: opened from the Tools menu and from a
// tool bar's customise button, a change made on each page shows at once
// on the frame's own bars, menus and keys, outlives a restart of the
// program, and goes again with a reset. Help from the pages, with the
// keyboard map on every second request from the Keyboard page.
#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/CommandImages.h"
#include "app/CustomizeDlg.h"
#include "app/HelpCommands.h"
#include "app/MainFrame.h"
#include "app/VLToolBar.h"
#include "kit/CommandIds.h"
#include "kit/ModalRun.h"
#include "ui/AppStartupFixture.h"
#include "ui/ScreenGrab.h"

namespace customize_test {

using uitest::PumpUntil;

// Runs the whole program for each test, changes it through the Customize dialog and checks the
// live frame, not the dialog's own data. The helpers reach the dialog in two ways: they set a
// control and send the event a user's choice would send, or, for buttons and keys, go through
// uitest and wxUIActionSimulator. Tests open the dialog, show a page, pick from its lists in order
// (category, then command, then target) and press a button. Between steps the helpers run the
// event loop until the effect can be seen. One test also stops and starts the program within its
// body, so nothing taken from the first run may be used in the second.
class Customize : public AppStartup {
protected:
    void SetUp() override
    {
        // The base goes first, and the settings are stored before Start(), so the run that begins
        // there already finds them. With all three at 0, a test is meant to begin at the plain
        // main window.
        AppStartup::SetUp();
        StoreInt("ShowSplashScreen", 0);
        StoreInt("ShowOpenDlg", 0);
        StoreInt("ShowLastLayout", 0);
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        // This also has to clear up after a test that an ASSERT ended half way, with the help
        // viewer or the dialog still open.
        CloseHelpViewer();
        if (CCustomizeDlg* d = CCustomizeDlg::Current())
            d->Destroy();
        // Destroy() on a top-level window only marks it for deletion; the event loop does the
        // deleting. It must therefore run before the base class ends the program.
        uitest::Pump();
        AppStartup::TearDown();
    }
    // Asks the app each time instead of keeping a reference, so that this and the helpers built on
    // it also work after Stop() and Start() have made a new frame.
    static CMainFrame& Frame() { return *GetKZMApp()->MainFrame(); }
    static CVLToolBar& Bar(int id) { return *Frame().GetToolBarById(id); }
    static bool Shown(int bar) { return Frame().IsPaneShown(&Bar(bar)); }
    static bool HasTool(int bar, int command) { return Bar(bar).FindTool(UiIdForCommand(command)) != nullptr; }
    // Menu entries are looked up with UiIdForStockCommand, tool bar buttons with UiIdForCommand.
    // FindItem gives null for an id that no menu holds, so pass only commands that are in the menu
    // bar.
    static wxMenuItem* MenuItem(int command)
    {
        return Frame().GetMenuBar()->FindItem(UiIdForStockCommand(command));
    }
    // Chooses the entry of a menu of the menu bar as a click on it does.
    static bool ChooseMenu(const wxString& menu, const wxString& item)
    {
        // FindMenuItem ignores mnemonics, so callers write the plain text: "Adjust Bars..." finds
        // an entry made as "Adjust &Bars...".
        const int id = Frame().GetMenuBar()->FindMenuItem(menu, item);
        if (id == wxNOT_FOUND)
            return false;
        wxCommandEvent choose(wxEVT_MENU, id);
        choose.SetEventObject(&Frame());
        Frame().GetEventHandler()->ProcessEvent(choose);
        // True says that the entry exists and its event was sent, not that a handler took it.
        // Callers have to check the effect.
        return true;
    }
    // The dialog is not modal: ProcessEvent returns while it is open, and the test goes on working
    // with both the dialog and the frame.
    static CCustomizeDlg* OpenFromMenu()
    {
        if (!ChooseMenu("Tools", "Customize..."))
            return nullptr;
        return WaitForDialog();
    }
    static CCustomizeDlg* WaitForDialog()
    {
        PumpUntil([] { return CCustomizeDlg::Current() && CCustomizeDlg::Current()->IsShownOnScreen(); });
        // Null if no dialog has come up, so callers check the pointer before they use it.
        return CCustomizeDlg::Current();
    }
    static void ShowPage(CCustomizeDlg& d, int page)
    {
        // Unlike ChangeSelection, SetSelection sends the page change events, so the dialog hears
        // of the new page as it would from a click on the tab.
        d.GetPages().SetSelection(static_cast<size_t>(page));
        uitest::Pump(2);
    }
    template <class T>
    static T& Control(CCustomizeDlg& d, int id)
    {
        // FindWindow searches all descendants, so a control is found on whichever page holds it.
        // The cast makes a wrong control type fail here, under its id.
        auto* control = dynamic_cast<T*>(d.FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // Picks the row of a list or choice as a click on it does.
    template <class T>
    static void Pick(CCustomizeDlg& d, int id, const wxString& text, wxEventType type)
    {
        T& control = Control<T>(d, id);
        const int row = control.FindString(text);
        // A missing text ends the pick here. Going on with wxNOT_FOUND, which is -1, would clear
        // the selection and send the page a row that does not exist.
        ASSERT_NE(row, wxNOT_FOUND) << text;
        // SetSelection sends no event by itself, so the page would not learn of the choice. The
        // event follows the selection, so a handler may read the row from either the control or
        // the event.
        control.SetSelection(row);
        wxCommandEvent picked(type, id);
        picked.SetInt(row);
        picked.SetEventObject(&control);
        control.GetEventHandler()->ProcessEvent(picked);
    }
    static void PickInList(CCustomizeDlg& d, int id, const wxString& text)
    {
        Pick<wxListBox>(d, id, text, wxEVT_LISTBOX);
    }
    static void PickInChoice(CCustomizeDlg& d, int id, const wxString& text)
    {
        Pick<wxChoice>(d, id, text, wxEVT_CHOICE);
    }
    static void Press(CCustomizeDlg& d, int id) { ASSERT_TRUE(uitest::ClickButton(d, id)) << id; }
    static void Tick(CCustomizeDlg& d, int id, bool on)
    {
        auto& box = Control<wxCheckBox>(d, id);
        // SetValue is silent too. The box is set first, so that its state and the event's number
        // agree when the handler runs.
        box.SetValue(on);
        wxCommandEvent ticked(wxEVT_CHECKBOX, id);
        ticked.SetInt(on);
        ticked.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(ticked);
    }
    // A key pressed for real in the Keyboard page's field.
    static void PressKeyInField(CCustomizeDlg& d, int key, int modifiers)
    {
        auto& field = Control<wxTextCtrl>(d, IDC_KEY_NEW);
        d.Raise();
        field.SetFocus();
        wxUIActionSimulator keys;
        // Without a window manager the keys go to the window under the pointer.
        keys.MouseMove(field.GetScreenRect().GetLeftTop() + wxPoint(10, field.GetSize().y / 2));
        uitest::Settle(100);
        keys.Char(key, modifiers);
        // The key arrives through the event loop, so the dialog is polled until it has recorded
        // it. The field must then show the key as wxWidgets writes it, for example "Ctrl+Shift+J"
        // for 'J' with both modifiers.
        EXPECT_TRUE(uitest::SettleUntil([&] { return d.GetPressedKey().code == key; })) << d.GetPressedKey().code;
        EXPECT_EQ(field.GetValue(), wxAcceleratorEntry(d.GetPressedKey().flags, key).ToString());
    }
    static wxString OwnerText(CCustomizeDlg& d) { return Control<wxStaticText>(d, IDC_KEY_ASSIGNED_TO).GetLabel(); }
    static void SetText(CCustomizeDlg& d, int id, const wxString& text)
    {
        // ChangeValue sends no text event, unlike SetValue, so the new text takes effect with the
        // button pressed afterwards.
        Control<wxTextCtrl>(d, id).ChangeValue(text);
    }

    ScriptedDialogs dialogs;
};

TEST_F(Customize, OpensFromTheToolsMenuAndFromEveryToolBarsCustomiseButton)
{
    CCustomizeDlg* d = OpenFromMenu();
    ASSERT_NE(d, nullptr);
    const wxString pages[] = {"Commands", "Toolbars", "Keyboard", "Menu", "Options"};
    ASSERT_EQ(d->GetPages().GetPageCount(), std::size(pages));
    for (size_t i = 0; i < std::size(pages); ++i)
        EXPECT_EQ(d->GetPages().GetPageText(i), pages[i]);
    // The menus, the tool bars, the named popups, then all commands.
    auto& categories = Control<wxListBox>(*d, IDC_CUST_CATEGORIES);
    for (const char* name : {"File", "Tools", "Main", "Build", "Script", "Ops", "Car Popup",
                             "Loco View Popup", "All Commands"})
        EXPECT_NE(categories.FindString(name), wxNOT_FOUND) << name;
    // FindString compares whole entries, so "Car Popup" does not match here. Only a popup without
    // a name would give the bare " Popup".
    EXPECT_EQ(categories.FindString(" Popup"), wxNOT_FOUND);
    EXPECT_EQ(categories.GetString(categories.GetCount() - 1), "All Commands");
    d->Close();
    // Close() does not remove the dialog at once. Waiting until Current() is null makes sure the
    // next WaitForDialog() returns a new dialog and not the one going away.
    PumpUntil([] { return CCustomizeDlg::Current() == nullptr; });
    ASSERT_EQ(CCustomizeDlg::Current(), nullptr);

    // The customise entry at the end of a tool bar, as the bar sends it.
    for (int bar : {ID_TB_MAIN, ID_TB_SCENERY}) {
        // Both bars use the same command id, so the event is sent to each bar's own handler.
        wxCommandEvent choose(wxEVT_MENU, UiIdForCommand(ID_TB_CUSTOMIZE));
        choose.SetEventObject(&Bar(bar));
        Bar(bar).GetEventHandler()->ProcessEvent(choose);
        d = WaitForDialog();
        ASSERT_NE(d, nullptr) << bar;
        d->Close();
        PumpUntil([] { return CCustomizeDlg::Current() == nullptr; });
    }
}

TEST_F(Customize, ChangesOnEveryPageShowOnTheFrameOutliveARestartAndGoWithTheReset)
{
    CCustomizeDlg* d = OpenFromMenu();
    ASSERT_NE(d, nullptr);
    // The button must be missing at first, or finding it later would prove nothing.
    ASSERT_FALSE(HasTool(ID_TB_MAIN, ID_SAVE_ALL));

    // Commands: "Save All" of the File menu put on Main Tools.
    PickInList(*d, IDC_CUST_CATEGORIES, "File");
    PickInList(*d, IDC_CUST_COMMANDS, "Save All");
    PickInChoice(*d, IDC_CUST_TARGET_BAR, "Main Tools");
    Press(*d, IDC_CUST_ADD_TO_BAR);
    EXPECT_TRUE(HasTool(ID_TB_MAIN, ID_SAVE_ALL));

    // Toolbars: Build Tools renamed, its Run button removed, the bar hidden.
    ShowPage(*d, CCustomizeDlg::kToolbars);
    auto& bars = Control<wxCheckListBox>(*d, IDC_CUST_BARS);
    bars.SetSelection(bars.FindString("Build Tools"));
    // This event carries no row. The selection made in the list before it tells which bar is
    // meant, and so the same event can be sent again below for other bars.
    wxCommandEvent pickBar(wxEVT_LISTBOX, IDC_CUST_BARS);
    bars.GetEventHandler()->ProcessEvent(pickBar);
    SetText(*d, IDC_CUST_BAR_NAME, "My Build");
    Press(*d, IDC_CUST_RENAME_BAR);
    PickInList(*d, IDC_CUST_BAR_BUTTONS, "Run");
    Press(*d, IDC_CUST_REMOVE_BUTTON);
    EXPECT_FALSE(HasTool(ID_TB_BUILD, ID_TOOL_RUN));
    // Another command of the same bar is still there, so only the picked button was removed.
    EXPECT_TRUE(HasTool(ID_TB_BUILD, 32778));
    // The row is looked up again under the new name, which also shows that the list took the
    // rename.
    const int build = bars.FindString("My Build");
    ASSERT_NE(build, wxNOT_FOUND);
    ASSERT_TRUE(bars.IsChecked(build));
    // Check() sends no event, so the tick is reported by hand, this time with its row.
    bars.Check(build, false);
    wxCommandEvent tick(wxEVT_CHECKLISTBOX, IDC_CUST_BARS);
    tick.SetInt(build);
    bars.GetEventHandler()->ProcessEvent(tick);
    EXPECT_FALSE(Shown(ID_TB_BUILD));

    // A renamed Arrange Options still opens below the control bar, and the
    // record button is found wherever the user moved it.
    const auto& arrange = dynamic_cast<const CVLSubToolBar&>(Bar(ID_TB_ARRANGE));
    // Taken before the rename as the value to compare with: the anchor must not depend on the
    // bar's caption.
    const wxPoint arrangeAt = Frame().GetSubToolBarAnchor(arrange);
    bars.SetSelection(bars.FindString("Arrange Options"));
    bars.GetEventHandler()->ProcessEvent(pickBar);
    SetText(*d, IDC_CUST_BAR_NAME, "Tidy");
    Press(*d, IDC_CUST_RENAME_BAR);
    EXPECT_EQ(Frame().GetSubToolBarAnchor(arrange), arrangeAt);
    bars.SetSelection(bars.FindString("Script Tools"));
    bars.GetEventHandler()->ProcessEvent(pickBar);
    PickInList(*d, IDC_CUST_BAR_BUTTONS, "Rewind All");
    Press(*d, IDC_CUST_REMOVE_BUTTON);
    // With a button gone, others may have changed position. An update that went by position could
    // write its text on a neighbour, so both labels are checked.
    Frame().UpdateRecordButton();
    EXPECT_EQ(Bar(ID_TB_SCRIPT).GetToolLabel(UiIdForCommand(33025)), "Set Rewind Point");
    EXPECT_EQ(Bar(ID_TB_SCRIPT).GetToolLabel(UiIdForCommand(33022)), "Record");

    // Keyboard: Ctrl+Shift+J shows and hides Main Tools.
    ShowPage(*d, CCustomizeDlg::kKeyboard);
    PickInChoice(*d, IDC_KEY_CATEGORY, "View");
    PickInList(*d, IDC_KEY_COMMANDS, "Main Tools");
    PressKeyInField(*d, 'J', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(OwnerText(*d), "Unassigned");
    Press(*d, IDC_KEY_ASSIGN);
    ASSERT_EQ(Control<wxListBox>(*d, IDC_KEY_CURRENT).GetCount(), 1u);
    EXPECT_EQ(Control<wxListBox>(*d, IDC_KEY_CURRENT).GetString(0), "Ctrl+Shift+J");

    // Menu: the Customize entry renamed.
    ShowPage(*d, CCustomizeDlg::kMenu);
    PickInChoice(*d, IDC_MENU_MENUS, "Tools");
    PickInList(*d, IDC_MENU_ITEMS, "Customize...");
    SetText(*d, IDC_MENU_TEXT, "Adjust &Bars...");
    Press(*d, IDC_MENU_RENAME);

    // Options: no text under the images.
    ShowPage(*d, CCustomizeDlg::kOptions);
    Tick(*d, IDC_OPT_TEXT_LABELS, false);

    // Used before and after the restart. It captures nothing and fetches frame, bars and menu
    // entries anew on each call, so it never touches the windows of the ended run.
    auto expectCustomized = [] {
        EXPECT_TRUE(HasTool(ID_TB_MAIN, ID_SAVE_ALL));
        EXPECT_FALSE(HasTool(ID_TB_BUILD, ID_TOOL_RUN));
        EXPECT_EQ(Bar(ID_TB_BUILD).GetLabel(), "My Build");
        EXPECT_EQ(Frame().GetAuiManager().GetPane(&Bar(ID_TB_BUILD)).caption, "My Build");
        EXPECT_EQ(MenuItem(ID_TB_BUILD)->GetItemLabelText(), "My Build");
        EXPECT_FALSE(Shown(ID_TB_BUILD));
        // GetItemLabel keeps the tab and the key after it, which is what is tested here;
        // GetItemLabelText would strip them.
        EXPECT_EQ(MenuItem(ID_TB_MAIN)->GetItemLabel(), "Main Tools\tCtrl+Shift+J");
        EXPECT_NE(Frame().GetMenuBar()->FindMenuItem("Tools", "Adjust Bars..."), wxNOT_FOUND);
        EXPECT_EQ(Frame().GetMenuBar()->FindMenuItem("Tools", "Customize..."), wxNOT_FOUND);
        EXPECT_EQ(Bar(ID_TB_MAIN).GetWindowStyleFlag() & wxAUI_TB_TEXT, 0);
    };
    expectCustomized();
    d->Close();
    PumpUntil([] { return CCustomizeDlg::Current() == nullptr; });

    Stop();
    ASSERT_TRUE(Start());
    expectCustomized();

    // The key pressed for real over the main window (of the new run: no
    // closed dialog has taken the keyboard away from it).
    CMainFrame& frame = Frame();
    frame.Raise();
    uitest::Settle(200);
    ASSERT_TRUE(Shown(ID_TB_MAIN));
    wxUIActionSimulator keys;
    keys.MouseMove(frame.GetScreenRect().GetLeftTop() + wxPoint(frame.GetSize().x / 2, frame.GetSize().y / 2));
    uitest::Settle(100);
    keys.Char('J', wxMOD_CONTROL | wxMOD_SHIFT);
    // The first press hides the bar and the second brings it back. Each waits for its effect, so
    // the presses cannot run together, and the bar is visible again for the steps below.
    EXPECT_TRUE(uitest::SettleUntil([] { return !Shown(ID_TB_MAIN); }));
    keys.Char('J', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(uitest::SettleUntil([] { return Shown(ID_TB_MAIN); }));

    // Reset from the Options page, opened with a tool bar's own button.
    wxCommandEvent choose(wxEVT_MENU, UiIdForCommand(ID_TB_CUSTOMIZE));
    Bar(ID_TB_MAIN).GetEventHandler()->ProcessEvent(choose);
    d = WaitForDialog();
    ASSERT_NE(d, nullptr);
    ShowPage(*d, CCustomizeDlg::kOptions);
    Press(*d, IDC_OPT_RESET_ALL);
    // The reset must also reach the page that is open, not just the frame.
    EXPECT_TRUE(Control<wxCheckBox>(*d, IDC_OPT_TEXT_LABELS).GetValue());
    auto expectAsMade = [] {
        EXPECT_FALSE(HasTool(ID_TB_MAIN, ID_SAVE_ALL));
        EXPECT_TRUE(HasTool(ID_TB_BUILD, ID_TOOL_RUN));
        EXPECT_EQ(Bar(ID_TB_BUILD).GetLabel(), "Build Tools");
        EXPECT_EQ(Frame().GetAuiManager().GetPane(&Bar(ID_TB_BUILD)).caption, "Build Tools");
        EXPECT_EQ(MenuItem(ID_TB_BUILD)->GetItemLabelText(), "Build Tools");
        EXPECT_EQ(MenuItem(ID_TB_MAIN)->GetItemLabel(), "Main Tools");
        EXPECT_NE(Frame().GetMenuBar()->FindMenuItem("Tools", "Customize..."), wxNOT_FOUND);
        EXPECT_NE(Bar(ID_TB_MAIN).GetWindowStyleFlag() & wxAUI_TB_TEXT, 0);
        // The buttons a reset of the bars hides and shapes are so again.
        EXPECT_FALSE(HasTool(ID_TB_MAIN, ID_REFRESH));
        EXPECT_TRUE(Bar(ID_TB_BUILD).IsSubToolbarButton(UiIdForCommand(ID_TOOL_GROUP_SCENERY)));
    };
    expectAsMade();
    d->Close();
    PumpUntil([] { return CCustomizeDlg::Current() == nullptr; });
    Stop();
    // Looked at between the two runs: whatever the ending program writes is already in the
    // profile, and the next run has not touched it. A reset must leave no stored keys behind.
    EXPECT_FALSE(ProfileHasEntry(CustomizeState::kSection, "Keys"));
    ASSERT_TRUE(Start());
    expectAsMade();
}

TEST_F(Customize, AKeyHasOneCommandAndPlainKeysAreRefused)
{
    CCustomizeDlg* d = OpenFromMenu();
    ASSERT_NE(d, nullptr);
    ShowPage(*d, CCustomizeDlg::kKeyboard);
    PickInChoice(*d, IDC_KEY_CATEGORY, "File");
    PickInList(*d, IDC_KEY_COMMANDS, "Save All");
    // Save All starts without a key, so a key found on it later comes from this test.
    EXPECT_TRUE(Control<wxListBox>(*d, IDC_KEY_CURRENT).IsEmpty());

    PressKeyInField(*d, 'K', 0);
    EXPECT_EQ(OwnerText(*d), "Use Ctrl or Alt with this key.");
    EXPECT_FALSE(d->FindWindow(IDC_KEY_ASSIGN)->IsEnabled());

    // Ctrl+N moves from New to Save All, in the menus too.
    PressKeyInField(*d, 'N', wxMOD_CONTROL);
    EXPECT_EQ(OwnerText(*d), "Assigned to: New");
    Press(*d, IDC_KEY_ASSIGN);
    // The key is added behind a tab and the mnemonic stays, while New loses its key part and keeps
    // its name.
    EXPECT_EQ(MenuItem(ID_SAVE_ALL)->GetItemLabel(), "Save A&ll\tCtrl+N");
    EXPECT_EQ(MenuItem(57600)->GetItemLabel(), "&New");
    EXPECT_EQ(Frame().FindKeyCommand(CustomKey{wxACCEL_CTRL, 'N'}), ID_SAVE_ALL);

    // Taking it away leaves the entry as it was made.
    Press(*d, IDC_KEY_REMOVE);
    EXPECT_EQ(MenuItem(ID_SAVE_ALL)->GetItemLabel(), "Save A&ll");
    // 0 means that no command has the key. Removing it from Save All does not give it back to New;
    // only the reset below does that.
    EXPECT_EQ(Frame().FindKeyCommand(CustomKey{wxACCEL_CTRL, 'N'}), 0);
    Press(*d, IDC_KEY_RESET_ALL);
    EXPECT_EQ(MenuItem(57600)->GetItemLabel(), "&New\tCtrl+N");
}

TEST_F(Customize, HelpOpensThePagesTopicAndEverySecondRequestFromKeyboardTheMap)
{
    CCustomizeDlg* d = OpenFromMenu();
    ASSERT_NE(d, nullptr);
    // Gives an empty title while there is no viewer or help window, so it can be polled from
    // before the viewer opens.
    auto helpTitle = [] {
        wxHtmlHelpController* viewer = GetHelpViewer();
        return viewer && viewer->GetHelpWindow() ? viewer->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle()
                                                 : wxString();
    };
    Press(*d, wxID_HELP);
    EXPECT_TRUE(PumpUntil([&] { return helpTitle() == "Customize: Commands"; })) << helpTitle();

    ShowPage(*d, CCustomizeDlg::kKeyboard);
    wxString newKeys;
    // Set up before the presses because the map is modal: the press that opens it cannot return
    // until this answer has ended the dialog. It first copies the key shown beside "New".
    dialogs.Answer([&](wxDialog& map) {
        auto* list = dynamic_cast<wxListCtrl*>(map.FindWindow(IDC_MAP_LIST));
        ASSERT_NE(list, nullptr);
        for (long row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "New")
                newKeys = list->GetItemText(row, 1);
        map.EndModal(wxID_CANCEL);
    });
    // Requests 1 and 3 open the topic and request 2 the map, so exactly one dialog is shown. The
    // earlier request from the Commands page must not count: these would then be requests 2, 3 and
    // 4, and the map would come up twice.
    for (int i = 0; i < 3; ++i)
        Press(*d, wxID_HELP);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].title, "Keyboard Map");
    EXPECT_EQ(newKeys, "Ctrl+N");
    EXPECT_TRUE(PumpUntil([&] { return helpTitle() == "Customize: Keyboard"; })) << helpTitle();
}

} // namespace customize_test
