// The Subroutines, Reference and Variables pages of Script Central driven
// by clicks and typing: the library files and procedures with their ids and
// subfolders, saving to the file (and a failed save kept), opening in the
// desktop's editor, deleting; the reference rows with read-only details;
// variable values edited in place and through the details, and a script's
// change shown at once.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "Profile.h"
#include "app/KZMApp.h"
#include "common/ScopedSetting.h"
#include "common/TempDir.h"
#include "doc/ViewTestFixture.h"
#include "foundation/FileUtil.h"
#include "foundation/Settings.h"
#include "kit/BrowseStack.h"
#include "kit/CommandIds.h"
#include "kit/InplaceEdit.h"
#include "kit/ListCtrlUtils.h"
#include "kit/PopupTracking.h"
#include "script/ScrCentralSheet.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptTextEdit.h"
#include "script/SubroutineManager.h"

namespace scr_central_library_pages_test {

using namespace doctest;
namespace fs = std::filesystem;

// Runs the real Script Central sheet with simulated mouse and keyboard input. The library, the
// procedures and the variables are program-wide, so SetUp empties them before a test and TearDown
// does so again after it.
class ScrCentralLibraryPagesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The last page, the browse stack and the window positions outlive a single test. They are
        // reset so that the sheet does not open in a state left by an earlier one.
        GetKZMApp()->ScriptCentralLastPage = -1;
        TheBrowseStack().Clear();
        for (const char* key : {"Script_Central", "SCP_Subroutines", "SCP_Commands", "SCP_Variables"})
            WriteProfileString("WindowPos", key, "");
        // Creates the library folder and its subfolder in one call. The data directory setting
        // already points there, because the fixture's members are initialised before SetUp runs.
        fs::create_directories(library / "Trains");
        theProcManager.Clear();
        GetScriptVariables().Clear();
        m_view = OpenView();
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override
    {
        // A test may have installed an opener that captures its own locals by reference. Those are
        // gone by now, so it is replaced before anything could call it again.
        SubroutineFileOpener() = [](const CString&) { return false; };
        SetPopupTracker(nullptr);
        // Destroy only queues a top-level window for deletion. The Pump that follows lets it
        // really go, so the sheet is not still displaying the procedures and variables while they
        // are being cleared.
        if (wxDialog* open = GetKZMApp()->ShowScriptCentral())
            open->Destroy();
        Pump();
        theProcManager.Clear();
        theSubroutineManager.LoadFolder(CString());
        GetScriptVariables().Clear();
        ViewTest::TearDown();
    }
    CScrCentralSheet* OpenSheet(int tab)
    {
        // The menu command opens the sheet, and the application is then asked for it. The result
        // is null if no such sheet came up, so callers assert on it before they touch a page.
        FrameCommand(ID_SCRIPT_CENTRAL);
        auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
        if (sheet) {
            // A fixed place and size keep the rows and columns on the screen, where the simulated
            // pointer can reach them.
            sheet->SetPosition(wxPoint(10, 10));
            sheet->SetSize(900, 600);
            sheet->SetActivePage(tab);
            uitest::Settle(300);
        }
        return sheet;
    }
    static void ClickAt(wxWindow& target, const wxPoint& client, int button = wxMOUSE_BTN_LEFT,
                        bool twice = false)
    {
        // The pointer works in screen coordinates, so the window must have reached its final place
        // before the client point is converted. A window still moving would make the click land
        // elsewhere.
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        wxUIActionSimulator sim;
        sim.MouseMove(target.ClientToScreen(client));
        uitest::Settle(80);
        if (twice)
            sim.MouseDblClick(button);
        else
            sim.MouseClick(button);
        uitest::Settle(250);
    }
    // A point in the cell of the row and column.
    static wxPoint CellPoint(wxListCtrl& list, int row, int column)
    {
        // Ten pixels in from the cell's left edge and half way down: a cell at x 100, y 40 with
        // height 20 gives the point (110, 50). The row has to be scrolled into view for a click
        // there to hit it.
        wxRect r;
        list.GetSubItemRect(row, column, r);
        return wxPoint(r.x + 10, r.y + r.height / 2);
    }
    static void ClickCell(wxListCtrl& list, int row, int column = 0)
    {
        ClickAt(list, CellPoint(list, row, column));
    }
    static void Key(int code)
    {
        // The key goes to whichever window has the focus, as does the text from TypeText. Callers
        // set the focus first, or rely on a click having moved it.
        wxUIActionSimulator sim;
        sim.Char(code);
        uitest::Settle(200);
    }
    static void TypeText(const char* text)
    {
        wxUIActionSimulator sim;
        sim.Text(text);
        uitest::Settle(200);
    }
    // Compares the whole cell text exactly and returns the first matching row, or -1 when there is
    // none. Tests look rows up this way so as not to depend on the list's sort order.
    static int RowNamed(wxListCtrl& list, int column, const char* text)
    {
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (GetListItemText(&list, row, column) == text)
                return row;
        return -1;
    }
    static CString Cell(wxListCtrl& list, int row, int column) { return GetListItemText(&list, row, column); }
    void WriteSub(const fs::path& path, const char* text)
    {
        ASSERT_TRUE(WriteTextFile(path.c_str(), text, true));
    }
    static CString Var(const char* name)
    {
        CString value;
        GetScriptVariables().GetValue(name, value);
        return value;
    }
    // The labels of the row's menu as it would show.
    static std::vector<CString> MenuLabels(CScrCentralPage& page, int row)
    {
        // The menu is built for the context row, so that has to be set first. Separators are left
        // out, and GetItemLabelText drops mnemonics and shortcut keys, which leaves labels that
        // can be compared as plain text.
        page.SetContextRow(row);
        std::vector<CString> labels;
        const std::unique_ptr<wxMenu> menu = page.BuildContextMenu();
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                labels.push_back(CString(item->GetItemLabelText().utf8_str().data()));
        return labels;
    }

    // The order of these members matters: the setting and the library path are both built from
    // data. Destruction runs backwards, so the setting is released before the temporary folder is.
    ScopedTempDir data{"scrlib"};
    ScopedSetting dataFolder{SettingNo::DataDirectory6, data.Path().c_str()};
    fs::path library = data.Path() / "Subroutines";
    CKZMView* m_view = nullptr;
};

TEST_F(ScrCentralLibraryPagesTest, SubroutinesListFilesThenProceduresReadOnly)
{
    WriteSub(library / "Main.txt", "; main\r\nWAIT 1\r\n");
    WriteSub(library / "Trains" / "Yard.txt", "; yard\r\n");
    theProcManager.AddProc("PROC Bump\r\n; bump\r\nENDPROC");
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabSubroutines);
    ASSERT_NE(sheet, nullptr);
    CSCSubroutinesPage& page = sheet->m_subroutinesPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    const char* const headings[] = {"ID", "Name", "Subfolder", "First Line"};
    for (int c = 0; c < 4; ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, column);
        EXPECT_EQ(column.GetText(), headings[c]);
    }
    const struct {
        const char *id, *name, *subfolder, *first;
    } rows[] = {{"S1", "Main", "", "; main"}, {"S2", "Yard", "Trains", "; yard"}, {"P1", "Bump", "in script 1", "; bump"}};
    // Files come first, numbered S1 and S2, then the procedure as P1. A procedure has no folder,
    // so its Subfolder cell names the script it belongs to, and its First Line is the line after
    // the PROC header: "; bump".
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(list, r, 0), rows[r].id);
        EXPECT_EQ(Cell(list, r, 1), rows[r].name);
        EXPECT_EQ(Cell(list, r, 2), rows[r].subfolder);
        EXPECT_EQ(Cell(list, r, 3), rows[r].first);
    }

    // Row 2 is the procedure. It can be read here but not changed, so the editor is locked and the
    // page says where to edit it instead.
    ClickCell(list, 2);
    EXPECT_EQ(page.shownKind, SCR_KIND_PROC);
    EXPECT_EQ(page.GetInfoText(), "PROC cannot be modified here.  To edit, go to parent script.");
    EXPECT_FALSE(page.GetShownEditor()->IsEditable());
    bool tick = false;
    // UpdateCommand answers for the context row, not for the clicked one, so the row is set
    // separately. The tick is only there because the call needs a place to write it.
    page.SetContextRow(2);
    EXPECT_FALSE(page.UpdateCommand(SCC_EDIT, tick));
    EXPECT_FALSE(page.UpdateCommand(SCC_DELETE, tick));

    // Going back to a file must undo what showing the procedure did: the editor accepts input
    // again and the usual hint returns.
    ClickCell(list, 0);
    EXPECT_TRUE(page.GetShownEditor()->IsEditable());
    EXPECT_EQ(page.GetInfoText(), "Click to view a subroutine, double-click to edit in a text editor");
    const std::vector<CString> menu = MenuLabels(page, 0);
    EXPECT_EQ(menu.front(), "Edit in Text Editor...");
    EXPECT_EQ(std::find(menu.begin(), menu.end(), CString("Enabled")), menu.end());

    // A file added meanwhile shows after Refresh.
    WriteSub(library / "Added.txt", "; added\r\n");
    // The new row is then looked up by name, since its place among the others is not what is being
    // tested.
    page.DoCommand(SCC_REFRESH);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_GE(RowNamed(list, 1, "Added"), 0);
}

TEST_F(ScrCentralLibraryPagesTest, SubroutineSavesToItsFileFoundIgnoringCaseAndAFailedSaveIsKept)
{
    WriteSub(library / "Main.txt", "; main\r\n");
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabSubroutines);
    ASSERT_NE(sheet, nullptr);
    CSCSubroutinesPage& page = sheet->m_subroutinesPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 1);
    ClickCell(list, 0);
    // Renamed on disk in another case, as a case-blind system would leave it.
    fs::rename(library / "Main.txt", library / "MAIN.TXT");
    // The page loaded the subroutine as "Main.txt" before the rename, so the save has to find
    // "MAIN.TXT" by itself. The test needs a file system that tells the two names apart; otherwise
    // the check for a second file could not hold.
    CScriptTextEdit& editor = *page.GetShownEditor();
    editor.SetFocus();
    editor.SetInsertionPointEnd();
    TypeText("; more\n");
    ASSERT_TRUE(page.textModified);
    page.ConfirmSaveChanges(false);
    // Kept as a copy for two uses: it must equal what is now in the file, and after the refused
    // save below the manager must still hold exactly this text. The typed newline appears in it as
    // "\r\n".
    const CString saved = page.detailsText;
    EXPECT_NE(saved.Find("; main\r\n; more"), -1);
    EXPECT_EQ(CString(ReadTextFile((library / "MAIN.TXT").c_str(), true, true)).str(), saved.str());
    EXPECT_FALSE(fs::exists(library / "Main.txt")) << "no second file";
    EXPECT_EQ(theSubroutineManager.FindByBaseName("main")->text, saved);
    EXPECT_FALSE(page.textModified);

    // A file that refuses the write: reported on the page, the edit kept.
    fs::permissions(library / "MAIN.TXT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The file now has read permission only, which stops an ordinary user. Run as root, the write
    // would go through and the checks below would fail.
    editor.SetInsertionPointEnd();
    TypeText("; refused\n");
    page.ConfirmSaveChanges(false);
    // The edit survives in the page and stays marked as modified, while the manager keeps the last
    // text that reached the disk. The two differ on purpose until a save succeeds.
    EXPECT_TRUE(page.textModified);
    EXPECT_EQ(page.GetInfoText().Find("Unable to save file "), 0);
    EXPECT_NE(page.detailsText.Find("; refused"), -1);
    EXPECT_EQ(theSubroutineManager.FindByBaseName("main")->text, saved);
    // Gives the write permission back, so the file is left as an ordinary one for the clean-up of
    // the temporary folder.
    fs::permissions(library / "MAIN.TXT", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ScrCentralLibraryPagesTest, SubroutineOpensInTheDesktopEditorAndDeletesItsFile)
{
    WriteSub(library / "Main.txt", "; main\r\n");
    WriteSub(library / "Other.txt", "; other\r\n");
    std::vector<CString> opened;
    // Stands in for the desktop's editor: it records the path and reports success, so no outside
    // program starts. It refers to the local vector, which is why TearDown installs another
    // opener.
    SubroutineFileOpener() = [&](const CString& path) {
        opened.push_back(path);
        return true;
    };
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabSubroutines);
    ASSERT_NE(sheet, nullptr);
    CSCSubroutinesPage& page = sheet->m_subroutinesPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    ClickAt(list, CellPoint(list, 0, 0), wxMOUSE_BTN_LEFT, true);
    // A double click also contains a single click, which only shows the subroutine. The file must
    // be opened once, not twice.
    ASSERT_EQ(opened.size(), 1u);
    // Asks whether both paths lead to the same file, so a different spelling of the path does not
    // matter. Both have to exist for this.
    EXPECT_TRUE(fs::equivalent(opened[0].str(), library / "Main.txt"));

    ScriptedMessageBoxes boxes;
    // Answered No first, to show that refusing keeps the file, then Yes for the same row. The
    // context row is set anew before each command.
    boxes.Answer(IDNO);
    page.SetContextRow(0);
    page.DoCommand(SCC_DELETE);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText().Find("Script is stored in a file.  Do you wish to delete the file '"), 0);
    EXPECT_TRUE(fs::exists(library / "Main.txt"));
    boxes.Answer(IDYES);
    page.SetContextRow(0);
    page.DoCommand(SCC_DELETE);
    EXPECT_FALSE(fs::exists(library / "Main.txt"));
    // With "Main" gone, "Other" moves up from row 1 to row 0.
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 1), "Other");
}

TEST_F(ScrCentralLibraryPagesTest, ReferenceListsTheWholeTableWithReadOnlyDetails)
{
    // Emptied on purpose: opening the page has to fill the table again, and the list must then
    // have one row for each of its entries.
    GetScrHelpTable().entries.clear();
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabReference);
    ASSERT_NE(sheet, nullptr);
    CSCCommandsPage& page = sheet->m_commandsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 185) << "rebuilt when empty";
    ASSERT_EQ(static_cast<int>(GetScrHelpTable().entries.size()), 185);
    // The first table entry need not be in the first row, so its row is found through the syntax
    // text in column 1.
    const int row = RowNamed(list, 1, GetScrHelpTable().entries[0].syntax.c_str());
    ASSERT_GE(row, 0);
    ClickCell(list, row);
    EXPECT_EQ(page.detailsText, GetScrHelpTable().entries[0].FormatListing());
    EXPECT_EQ(page.shownKind, kScrCentralRefKind);
    EXPECT_FALSE(page.GetShownEditor()->IsEditable());
    const std::vector<CString> menu = MenuLabels(page, row);
    for (const char* gone : {"Edit...", "Delete", "Enabled"})
        EXPECT_EQ(std::find(menu.begin(), menu.end(), CString(gone)), menu.end()) << gone;
}

TEST_F(ScrCentralLibraryPagesTest, VariableValuesEditInPlaceAndThroughTheDetails)
{
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetValue("alpha", "1");
    vars.SetValue("beta", "2");
    vars.SetValue("gamma", "3");
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabVariables);
    ASSERT_NE(sheet, nullptr);
    CSCVarsPage& page = sheet->m_varsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    const int alpha = RowNamed(list, 0, "alpha");
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(Cell(list, alpha, 1), "1");

    // The Name column selects only.
    ClickCell(list, alpha, 0);
    EXPECT_EQ(page.editingRow, -1);
    EXPECT_TRUE(page.GetShownEditor()->IsEditable());
    // The details hold the name, an empty line, and the label followed by the value, so for alpha
    // the last line ends in "1". The label marks where the editable part begins.
    EXPECT_EQ(page.detailsText, CString("alpha\r\n\r\n") + EditableValueLabel + "1");

    // The Value column opens the editor; leaving it sets the value.
    ClickCell(list, alpha, 1);
    ASSERT_EQ(page.editingRow, alpha);
    auto* edit = dynamic_cast<CInplaceEdit*>(wxWindow::FindFocus());
    ASSERT_NE(edit, nullptr);
    // The editor opens with the old value selected: typing "42" over "1" has to give "42", not
    // "142".
    EXPECT_EQ(edit->GetValue(), "1");
    TypeText("42");
    // Clicking another row takes the focus from the editor, and that is what stores the value. It
    // also leaves beta selected, which the key rounds below start from.
    ClickCell(list, RowNamed(list, 0, "beta"), 0);
    EXPECT_EQ(Var("alpha"), "42");
    EXPECT_EQ(Cell(list, alpha, 1), "42");
    EXPECT_EQ(page.editingRow, -1);

    // Tab, Up and Down open it on the selected row.
    const struct {
        int key;
        const char* typed;
    } keys[] = {{WXK_TAB, "7"}, {WXK_DOWN, "8"}, {WXK_UP, "9"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        // No round changes the selection, since the closing click lands on the same row. All three
        // therefore edit beta, whose value goes from 2 to "7", "8" and finally "9".
        const int selected = GetFirstSelectedListItem(&list);
        ASSERT_GE(selected, 0);
        // The editor closed by the previous round had the focus; the key must reach the list
        // itself to open it again.
        list.SetFocus();
        uitest::Settle(100);
        Key(k.key);
        ASSERT_EQ(page.editingRow, selected);
        ASSERT_TRUE(page.IsValueEditOpen());
        EXPECT_EQ(GetFirstSelectedListItem(&list), selected) << "the key moved no selection";
        TypeText(k.typed);
        ClickCell(list, selected, 0);
        EXPECT_EQ(Var(Cell(list, selected, 0).c_str()), k.typed);
    }
    // Emptied and left, the editor hands nothing on.
    const int beta = RowNamed(list, 0, "beta");
    const CString betaBefore = Var("beta");
    ClickCell(list, beta, 1);
    ASSERT_EQ(page.editingRow, beta);
    // Delete removes the selected text and leaves the editor empty. Moving away then must not
    // store an empty value: beta keeps the "9" from the last round.
    Key(WXK_DELETE);
    ClickCell(list, alpha, 0);
    EXPECT_EQ(Var("beta"), betaBefore);
    EXPECT_EQ(Cell(list, beta, 1), betaBefore);

    // Through the details text: the text after "Value (editable): ".
    const int gamma = RowNamed(list, 0, "gamma");
    ClickCell(list, gamma, 0);
    // Makes sure the details belong to gamma before typing, as the edit would otherwise go to
    // another variable.
    ASSERT_EQ(page.shownNumber, page.ItemAtRow(gamma).GetNumber());
    CScriptTextEdit& details = *page.GetShownEditor();
    details.SetFocus();
    details.SetInsertionPointEnd();
    // Typed at the very end of the details, so it is added to the value there: "3" becomes "39".
    TypeText("9");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    // Choosing another row while the details are modified brings up the question. The scripted Yes
    // has to be ready before this click, and it is what stores the new value in gamma.
    ClickCell(list, RowNamed(list, 0, "beta"), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Save changes?");
    EXPECT_EQ(Var("gamma"), "39");
    EXPECT_EQ(Cell(list, gamma, 1), "39");
}

TEST_F(ScrCentralLibraryPagesTest, ARunningScriptsChangeShowsAtOnce)
{
    GetScriptVariables().SetValue("speed", "10");
    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabVariables);
    ASSERT_NE(sheet, nullptr);
    wxListCtrl& list = *sheet->m_varsPage.GetList();
    const int row = RowNamed(list, 0, "speed");
    ASSERT_GE(row, 0);
    // The line runs to its end inside this call, and nothing is pumped before the next check. The
    // list must therefore be updated by the assignment itself, not by a later event or timer.
    m_view->GetKZMDoc()->GetLayout().GetScripts().RunImmediateNow("LET speed = 25", ExecuteStatement);
    EXPECT_EQ(Cell(list, row, 1), "25") << "before any event runs";
}

} // namespace scr_central_library_pages_test
