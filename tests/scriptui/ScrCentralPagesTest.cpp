// The list pages of Script Central driven as a user drives them: rows
// clicked, headers clicked, the row menu answered, texts typed and rows
// left, on the Scripts and Junction Actions pages of a small layout.
#include <cstring>

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "MessageBox.h"
#include "Profile.h"
#include "app/KZMApp.h"
#include "doc/TrackDialogs.h"
#include "doc/ViewTestFixture.h"
#include "foundation/Clipboard.h"
#include "kit/BrowseStack.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/ModalRun.h"
#include "kit/PopupTracking.h"
#include "script/JxnActionList.h"
#include "script/ScrCentralSheet.h"
#include "script/ScriptDlg.h"
#include "script/ScriptTextEdit.h"
#include "script/TScriptMgr.h"
#include "ScrCentralTestFixture.h"
#include "track/Jxn.h"
#include "ui/ControlInput.h"

namespace scr_central_pages_test {

using namespace doctest;

TEST(ScrCentralSortModel, NamesWithNumbersSortByNumberOthersByText)
{
    // Each order holds indices into texts, first shown row first. {"T10", "T2", "T1"} sorted up in
    // column 0 gives {2, 1, 0}: T1, T2, T10.
    struct Case {
        std::vector<CString> texts;
        int column;
        bool descending;
        std::vector<int> order;
    };
    // The column 1 rows show plain text order with case ignored: "beta", "Alpha", "ALPHA2" gives
    // {1, 2, 0}. With case counted, ALPHA2 would come before Alpha, because 'L' sorts before 'l'.
    // "T10" stays before "T2" there, since '1' is less than '2'.
    const Case cases[] = {
        {{"T10", "T2", "T1"}, 0, false, {2, 1, 0}},
        {{"T10", "T2", "T1"}, 0, true, {0, 1, 2}},
        // No name before the digits: compared as text.
        {{"9", "10", "2"}, 0, false, {1, 2, 0}},
        // Only column 0 reads numbers.
        {{"T10", "T2"}, 1, false, {0, 1}},
        {{"beta", "Alpha", "ALPHA2"}, 1, false, {1, 2, 0}},
        {{"b", "a"}, 2, true, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrCentralSortOrder(c.texts, c.column, c.descending), c.order) << c.texts[0];
}

// Fixture for driving the real sheet with simulated mouse and keys. A test sets m_view from
// OpenView, fills the layout, and then calls OpenSheet. The helpers take list rows and client
// coordinates and turn them into screen positions. Menus and junction picks are answered through
// hooks that outlast a single call, so TearDown removes them.
class ScrCentralPagesTest : public ScrCentralTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. The stored page layouts are then overwritten, because
        // closing a sheet writes its layout back, and a sort or splitter from an earlier test
        // would shift the rows and edges checked here.
        ScrCentralTest::SetUp();
        for (const char* key : {"SCP_Scripts", "SCP_Junctions"})
            WriteProfileString("WindowPos", key, "");
    }
    void TearDown() override
    {
        // The installed hooks are lambdas that refer to locals of a test body. They are taken out
        // here so that none survives its test, even when a failed ASSERT leaves the body early.
        SetPopupTracker(nullptr);
        SetJxnPicker(nullptr);
        ScrCentralTest::TearDown();
    }
    // Needs m_view, which is null until the test has assigned it. That is why the tests assert the
    // view before they add scripts.
    TScriptMgr& Scripts() { return m_view->GetKZMDoc()->GetLayout().GetScripts(); }
    // Gives the script a fixed number, so that a test can look it up with FindById and predict its
    // ID cell. The number and flags are set before AddScript sees the script.
    int AddNumbered(int number, const CString& text, uint32_t flags = 0)
    {
        TScript script(&Scripts(), text);
        script.number = number;
        script.flags = flags;
        return Scripts().AddScript(script);
    }
    // Opens Script Central as the menu would and returns its sheet, or null if none came up, so
    // callers assert the result. The command has to come first: ShowScriptCentral hands back the
    // open sheet and gives null when there is none, as the layout test checks after destroying
    // one.
    CScrCentralSheet* OpenSheet(int tab = 0)
    {
        FrameCommand(ID_SCRIPT_CENTRAL);
        auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
        if (sheet) {
            // A fixed place and size make the pixel positions in the tests repeatable. The scroll
            // bar test opens the sheet without this function because it needs the sheet's own,
            // smaller size.
            sheet->SetPosition(wxPoint(10, 10));
            sheet->SetSize(900, 600);
            if (tab != sheet->GetActiveIndex())
                sheet->SetActivePage(tab);
            uitest::Settle(300);
        }
        return sheet;
    }
    static void ClickAt(wxWindow& target, const wxPoint& client, int button = wxMOUSE_BTN_LEFT)
    {
        // This check does not stop the test: the click is still sent, and the message tells why
        // later checks may fail.
        EXPECT_TRUE(uitest::WaitUntilPlaced(target)) << "the window never settled on the screen";
        wxUIActionSimulator sim;
        // The simulator works in screen coordinates, so the client point is converted. The pause
        // before the button lets the window see the move first.
        sim.MouseMove(target.ClientToScreen(client));
        uitest::Settle(80);
        sim.MouseClick(button);
        uitest::Settle(200);
    }
    static wxPoint RowPoint(wxListCtrl& list, int row)
    {
        wxRect r;
        list.GetItemRect(row, r);
        // Ten pixels in from the row's left edge, at half its height: a row at y 20 that is 18
        // high is hit at y 29. The row must exist for its rectangle to mean anything.
        return wxPoint(r.x + 10, r.y + r.height / 2);
    }
    static void ClickRow(wxListCtrl& list, int row, int button = wxMOUSE_BTN_LEFT)
    {
        ClickAt(list, RowPoint(list, row), button);
    }
    // The header sits above the first row.
    static void ClickHeader(wxListCtrl& list, int column)
    {
        // Adds up the widths left of the column to find where it starts, then aims at its middle.
        // With widths 40, 120 and 300, column 1 is clicked at x = 40 + 60 = 100. This holds while
        // the list is not scrolled sideways.
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += list.GetColumnWidth(c);
        wxRect first;
        list.GetItemRect(0, first);
        ClickAt(list, wxPoint(x + list.GetColumnWidth(column) / 2, first.y / 2 > 4 ? 6 : 6));
    }
    static std::vector<CString> Column(wxListCtrl& list, int column)
    {
        // Reads the cells in the order shown, so one comparison checks both the contents and the
        // sort order.
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(GetListItemText(&list, row, column));
        return texts;
    }
    static void TypeText(const char* text)
    {
        // The keys go to whatever window has the focus, so callers first focus the editor and put
        // the insertion point where the text should land.
        wxUIActionSimulator sim;
        sim.Text(text);
        uitest::Settle(200);
    }
    // Right-clicks the row (-1: below the rows) and answers the menu with the
    // command; the menu's entries as shown are kept.
    struct MenuEntry {
        // The program's command id, mapped back from the wx id, so that it compares directly with
        // the ID_SCP_ constants.
        int id;
        CString label;
        bool enabled;
        // Stays false for entries that cannot be ticked.
        bool checked;
    };
    // Sends a real right click but answers the menu through a tracker, so no popup opens and
    // blocks the test. A negative choose closes the menu without a command. The result is empty if
    // no menu came, which is why callers check Find for null before reading an entry.
    std::vector<MenuEntry> RightClick(wxListCtrl& list, int row, int choose = -1)
    {
        std::vector<MenuEntry> shown;
        bool asked = false;
        // Lets events of earlier clicks run out before the new tracker is installed, so that it
        // does not take them for its own.
        uitest::Settle(450);
        SetPopupTracker([&](wxMenu& menu, wxWindow& owner, const wxPoint& at) {
            // A later menu event of the same click chooses nothing. Otherwise the command would
            // run twice, and a Delete could take a second row with it.
            if (asked)
                return -1;
            asked = true;
            // The tracker is given a point in the owner's client coordinates, while the mouse
            // position is on the screen. Converting the first makes the two comparable.
            m_menuAt = owner.ClientToScreen(at);
            m_mouseAt = wxGetMousePosition();
            // Separators are left out. Ids and labels are copied now because the menu belongs to
            // the caller and may be gone when the test looks.
            for (wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator())
                    shown.push_back({CommandForUiId(item->GetId()), FromWxLabel(item->GetItemLabel()), item->IsEnabled(),
                                     item->IsCheckable() && item->IsChecked()});
            // The id goes back the other way here, from command to wx id. A negative choice is
            // passed on unmapped.
            return choose < 0 ? choose : UiIdForCommand(choose);
        });
        if (row >= 0) {
            ClickRow(list, row, wxMOUSE_BTN_RIGHT);
        } else {
            // Midway between the last row and the bottom: the edge itself
            // may hold an overlay scroll bar that shows on hover.
            const wxSize size = list.GetClientSize();
            // With no rows this stays an empty rectangle whose bottom is -1, so the click lands in
            // the middle of the list. With the last row ending at 60 in a list 300 high, it lands
            // at y 180.
            wxRect last;
            if (list.GetItemCount() > 0)
                list.GetItemRect(list.GetItemCount() - 1, last);
            ClickAt(list, wxPoint(size.x / 2, (last.GetBottom() + size.y) / 2), wxMOUSE_BTN_RIGHT);
        }
        // A loaded machine may take a while to deliver the click, and the
        // click's second menu event comes later still: the tracker stays
        // until it has been and gone, or it would open a real menu.
        uitest::SettleUntil([&] { return asked; });
        uitest::Settle(450);
        // The tracker refers to shown, asked and choose, which end with this call, so it must be
        // gone before returning.
        SetPopupTracker(nullptr);
        return shown;
    }
    static CString FromWxLabel(const wxString& s) { return CString(s.utf8_str().data()); }
    // The pointer leads into the vector passed in and is good only as long as that vector lives.
    // Null means that the menu had no such entry, which some tests expect.
    static const MenuEntry* Find(const std::vector<MenuEntry>& menu, int id)
    {
        for (const MenuEntry& e : menu)
            if (e.id == id)
                return &e;
        return nullptr;
    }

    CKZMView* m_view = nullptr;
    // Where the last answered menu was to open and where the mouse was
    // then, on the screen.
    wxPoint m_menuAt;
    wxPoint m_mouseAt;
};

TEST_F(ScrCentralPagesTest, ScriptsPageListsScriptsAndRowsFindTheirScriptsPastNumber999)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    // This is the new script's number, not its index: the ID column is expected to show it.
    const int master = Scripts().AddMasterScript();
    // 5, 1005 and 2005 end in the same three digits. A row that kept just the last three digits of
    // its script's number would find the wrong script.
    AddNumbered(5, "; five\r\nWAIT 1\r\n");
    AddNumbered(1005, "; one thousand and five\r\n");
    // The flag alone should keep this script out of the list, so the page has three rows for four
    // scripts.
    AddNumbered(2005, "; one-off\r\n", TSCRF_ONE_OFF);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CSCScriptsPage& page = sheet->m_scriptsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetColumnCount(), 3);
    wxListItem heading;
    const char* const headings[] = {"ID", "Script", "First Line"};
    for (int c = 0; c < 3; ++c) {
        list.GetColumn(c, heading);
        EXPECT_EQ(heading.GetText(), headings[c]);
    }
    CString masterId;
    masterId.Format("%d", master);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{masterId, "5", "1005"})) << "one-off scripts never show";
    EXPECT_EQ(GetListItemText(&list, 0, 1), "master script");
    EXPECT_EQ(page.GetInfoText(), "Click to view a script, double-click to edit");

    // Each row shows its own script, 5 and 1005 apart.
    ClickRow(list, 2);
    EXPECT_EQ(page.shownNumber, 1005);
    // The editor holds bare \n line ends although the script is stored with \r\n.
    EXPECT_EQ(page.GetScriptEditor()->GetValue(), "; one thousand and five\n");
    ClickRow(list, 1);
    EXPECT_EQ(page.shownNumber, 5);
    // The page has two editors, of which one shows at a time. A train script takes the script
    // editor; the double-click test sees the notes take the other.
    EXPECT_TRUE(page.GetScriptEditor()->IsShown());
    EXPECT_FALSE(page.GetTextEditor()->IsShown());

    // Delete 1005 through its menu: the question names it.
    ScriptedMessageBoxes boxes;
    // The answer is queued before the menu is used, because the question appears while the command
    // runs.
    boxes.Answer(IDYES);
    // Row 1 is still selected here and row 2 is right-clicked, so the deletion must follow the
    // clicked row.
    const std::vector<MenuEntry> menu = RightClick(list, 2, ID_SCP_DELETE);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_NE(boxes.LastText().Find("Are you sure you want to delete "), -1) << boxes.LastText();
    EXPECT_EQ(Scripts().FindById(1005), nullptr);
    EXPECT_NE(Scripts().FindById(5), nullptr);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(m_view->GetKZMDoc()->IsModified());
    ASSERT_NE(Find(menu, ID_SCP_EDIT), nullptr);
    EXPECT_EQ(Find(menu, ID_SCP_EDIT)->label, "Edit in Script Editor...");
}

// At the sheet's own size the lists are narrower than their columns: the
// columns past the edge are reached by a bar that shows.
TEST_F(ScrCentralPagesTest, ListsWiderThanTheirPaneShowTheirScrollBar)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(1, "; a first line long enough to run past the edge of the list\r\n");
    // Opened by hand instead of through OpenSheet, which would enlarge the sheet until the columns
    // might fit.
    FrameCommand(ID_SCRIPT_CENTRAL);
    auto* sheet = dynamic_cast<CScrCentralSheet*>(GetKZMApp()->ShowScriptCentral());
    ASSERT_NE(sheet, nullptr);
    for (int tab = 0; tab < 3; ++tab) {
        sheet->SetActivePage(tab);
        wxListCtrl& list = *dynamic_cast<CScrCentralPage&>(*sheet->GetPage(tab)).GetList();
        SCOPED_TRACE(tab);
        // The widths and the client size mean little until the page is on the screen, so the test
        // waits for that before measuring.
        ASSERT_TRUE(uitest::SettleUntil([&] { return list.IsShownOnScreen(); }));
        uitest::Settle(100);
        int columns = 0;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            columns += list.GetColumnWidth(c);
        // The premise of the test: if the columns fitted, there would be no need for a scroll bar
        // and the next check would prove nothing.
        ASSERT_GT(columns, list.GetClientSize().x);
        EXPECT_TRUE(HasRoomyHorizontalScrollBar(&list));
    }
    sheet->Destroy();
    Pump();
}

TEST_F(ScrCentralPagesTest, HeaderClicksSortUpThenDownAndClearSortRestoresOrder)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    // Added as 9, 10, 2, an order that differs from the upward text order 10, 2, 9 and from the
    // number order 2, 9, 10. Whichever order the list is in can therefore be told from its first
    // column.
    AddNumbered(9, "; b\r\n");
    AddNumbered(10, "; a\r\n");
    AddNumbered(2, "; c\r\n");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CSCScriptsPage& page = sheet->m_scriptsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(Column(list, 0), (std::vector<CString>{"9", "10", "2"}));
    // The first click on a header sorts up, a second click on the same one turns the order round,
    // and a click on another header starts upwards again.
    ClickHeader(list, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"10", "2", "9"})) << "numbers alone sort as text";
    ClickHeader(list, 0);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"9", "2", "10"}));
    // Column 1 reads "script 10 ...", "script 2 ...": text order.
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"10", "2", "9"}));
    EXPECT_EQ(page.GetSortColumn(), 1);
    EXPECT_FALSE(page.IsSortDescending());
    // The rows keep their scripts when sorted.
    ClickRow(list, 0);
    // Unsorted, row 0 would be script 9. Getting 10 shows that the lookup goes through the sorted
    // row and not through the position in the script list.
    EXPECT_EQ(page.shownNumber, 10);

    const std::vector<MenuEntry> menu = RightClick(list, 0, ID_SCP_CLEAR_SORT);
    ASSERT_NE(Find(menu, ID_SCP_CLEAR_SORT), nullptr);
    EXPECT_TRUE(Find(menu, ID_SCP_CLEAR_SORT)->enabled);
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"9", "10", "2"}));
    // -1 stands for no sort column, and the rows are back in the order in which the scripts were
    // added.
    EXPECT_EQ(page.GetSortColumn(), -1);
    // No command is chosen this time; the menu is opened just to see that Clear Sort is off once
    // nothing is sorted.
    const std::vector<MenuEntry> after = RightClick(list, 0);
    EXPECT_FALSE(Find(after, ID_SCP_CLEAR_SORT)->enabled);
}

TEST_F(ScrCentralPagesTest, ListLayoutIsSavedAndRestoredWithTheSplitterKeptInside)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(1, "; a\r\n");
    AddNumbered(2, "; b\r\n");
    CKZMApp& app = *GetKZMApp();
    struct Case {
        const char* stored;
        int splitter; // -1: the client width - 80
        int sortColumn;
        bool descending;
    };
    // The stored text is the splitter place, a semicolon, and the column widths. An S after a
    // width means sorted up by that column, an R sorted down: "200;40,120R,300" puts the splitter
    // at 200 and sorts column 1 downwards. A place of 10 is raised to 80, and 5000 is pulled back
    // inside the page.
    const Case cases[] = {{"290;40,120S,300", 290, 1, false},
                          {"200;40,120R,300", 200, 1, true},
                          {"10;50,60,70", 80, -1, false},
                          {"5000;40,120,300", -1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written before the sheet opens, since the pages take their layout from the profile while
        // being set up.
        WriteProfileString("WindowPos", "SCP_Scripts", c.stored);
        CScrCentralSheet* sheet = OpenSheet();
        ASSERT_NE(sheet, nullptr);
        CSCScriptsPage& page = sheet->m_scriptsPage;
        const int width = page.GetClientSize().x;
        // The restore runs before the page takes its final size.
        EXPECT_EQ(page.GetSortColumn(), c.sortColumn);
        EXPECT_EQ(page.IsSortDescending(), c.descending);
        // Of the four texts, "10;50,60,70" alone gives column 1 a width of 60; the others give it
        // 120.
        EXPECT_EQ(page.GetList()->GetColumnWidth(1), c.sortColumn < 0 && c.stored[0] == '1' ? 60 : 120);
        // The list's right edge goes to the stored place, kept 80 from either side.
        // (The page had its first, smaller size then.)
        if (c.splitter < 0)
            EXPECT_LE(page.GetList()->GetRect().GetRight() + 1, width - 80);
        else
            EXPECT_EQ(page.GetList()->GetRect().GetRight() + 1, c.splitter);
        // Column 1 holds texts that begin "script 1" and "script 2", so sorting down brings script
        // 2 to the top.
        if (c.sortColumn >= 0)
            EXPECT_EQ(Column(*page.GetList(), 0)[0], c.descending ? "2" : "1");
        // Destroying the sheet takes effect once events are pumped. The null below proves that it
        // is gone, so the next round builds a new sheet that reads the next stored text.
        sheet->Destroy();
        Pump();
        ASSERT_EQ(app.ShowScriptCentral(), nullptr);
    }
    // The splitter moved by hand is what is saved.
    WriteProfileString("WindowPos", "SCP_Scripts", "");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CSCScriptsPage& page = sheet->m_scriptsPage;
    // Measured again on the new sheet, now at its final size, because the right-hand limit of the
    // splitter depends on it.
    const int width = page.GetClientSize().x;
    // Dragged across the gap: the list follows the mouse, kept 80 from the edges.
    const wxRect gap(page.GetList()->GetRect().GetRight() + 1, page.GetList()->GetRect().y + 20, 4, 4);
    // The gap begins just past the list's right edge. The drag takes hold two pixels inside it,
    // clear of the list itself.
    const int grab = gap.x + 2;
    wxUIActionSimulator sim;
    ASSERT_TRUE(uitest::WaitUntilPlaced(page));
    // Move, press, move and release are sent with pauses between them, so that the page sees a
    // drag and not one jump.
    sim.MouseMove(page.ClientToScreen(wxPoint(grab, gap.y)));
    uitest::Settle(80);
    sim.MouseDown();
    uitest::Settle(80);
    sim.MouseMove(page.ClientToScreen(wxPoint(300, gap.y)));
    uitest::Settle(80);
    sim.MouseUp();
    // The list ends two pixels before the splitter's place, so a drag to 300 leaves its right edge
    // at 298.
    uitest::SettleUntil([&] { return page.GetList()->GetRect().GetRight() + 1 == 300 - 2; });
    EXPECT_EQ(page.GetList()->GetRect().GetRight() + 1, 300 - 2);
    // The limits apply to the splitter's place and the two pixels come off afterwards: 20 is
    // raised to 80 and the list ends at 78, while width is lowered to width - 80 and the list ends
    // at width - 82.
    for (const auto& [to, expected] : std::vector<std::pair<int, int>>{{20, 80}, {width, width - 80}}) {
        page.MoveSplitter(to);
        EXPECT_EQ(page.GetList()->GetRect().GetRight() + 1, expected - 2) << to;
    }
    // Sorts up by column 1, which puts the S into the saved text.
    ClickHeader(*page.GetList(), 1);
    // Taken while the page still exists; the sheet's end takes the page with it.
    const CString saved = page.MakeListLayoutText();
    sheet->Destroy();
    Pump();
    const CString stored = GetProfileString("WindowPos", "SCP_Scripts", "");
    EXPECT_EQ(stored, saved);
    // Compared from the semicolon on, because the splitter place in front depends on the page's
    // width. The comparison above has already covered it.
    EXPECT_EQ(stored.Mid(stored.Find(';')), ";40,120S,300");
}

TEST_F(ScrCentralPagesTest, MenuEnablingFollowsTheClickedRow)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    const int notes = Scripts().AddNotesScript();
    AddNumbered(7, "; train\r\n");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    wxListCtrl& list = *sheet->m_scriptsPage.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    struct Case {
        int row;
        bool edit, remove, enabled, copy;
    };
    // Row 0 notes, row 1 a train script, -1 empty space; the clicked row is
    // selected, so Copy is on for rows.
    const Case cases[] = {{0, false, true, false, true}, {1, true, true, false, true},
                          {-1, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The case before left its row selected, and Copy goes by the selection, so it would still
        // be on.
        if (c.row < 0)
            ClearListSelection(&list);
        const std::vector<MenuEntry> menu = RightClick(list, c.row);
        ASSERT_NE(Find(menu, ID_SCP_EDIT), nullptr);
        EXPECT_EQ(Find(menu, ID_SCP_EDIT)->enabled, c.edit);
        EXPECT_EQ(Find(menu, ID_SCP_DELETE)->enabled, c.remove);
        EXPECT_EQ(Find(menu, ID_SCP_ENABLED)->enabled, c.enabled);
        EXPECT_TRUE(Find(menu, ID_SCP_REFRESH)->enabled);
        EXPECT_TRUE(Find(menu, ID_SCP_SELECT_ALL)->enabled);
        EXPECT_TRUE(Find(menu, ID_SCP_ADD_MASTER)->enabled);
        EXPECT_FALSE(Find(menu, ID_SCP_ADD_NOTE) == nullptr);
        // Restart is missing altogether while there is no master script, not just greyed out.
        EXPECT_EQ(Find(menu, ID_SCP_RESTART_MASTER), nullptr);
        EXPECT_EQ(Find(menu, ID_SCP_COPY)->enabled, c.copy);
    }
    // Adding a master script selects its row; then the menu offers a
    // restart and no second master script.
    RightClick(list, 1, ID_SCP_ADD_MASTER);
    // An index into the script list, negative if there is no master script; GetAt needs it in this
    // form.
    const int master = Scripts().FindDefaultScript();
    ASSERT_GE(master, 0);
    EXPECT_EQ(sheet->m_scriptsPage.SelectedItem().script, Scripts().GetAt(master));
    // The row is searched for by its script, so the test does not depend on where a new script is
    // placed in the list.
    int masterRow = -1;
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (sheet->m_scriptsPage.ItemAtRow(r).script == Scripts().GetAt(master))
            masterRow = r;
    ASSERT_GE(masterRow, 0);
    const std::vector<MenuEntry> menu = RightClick(list, masterRow);
    EXPECT_FALSE(Find(menu, ID_SCP_ADD_MASTER)->enabled);
    EXPECT_NE(Find(menu, ID_SCP_RESTART_MASTER), nullptr);
    // The master script's Enabled is ticked while its disabled bit is clear.
    ASSERT_TRUE(Find(menu, ID_SCP_ENABLED)->enabled);
    EXPECT_TRUE(Find(menu, ID_SCP_ENABLED)->checked);
    // Choosing the ticked entry sets the disabled bit, and the next menu shows it unticked: the
    // tick is the reverse of the bit.
    RightClick(list, masterRow, ID_SCP_ENABLED);
    EXPECT_TRUE(Scripts().GetAt(master)->flags & TSCRF_DISABLED);
    // The menu returned here lives until the end of the statement, just long enough for the
    // pointer from Find.
    EXPECT_FALSE(Find(RightClick(list, masterRow), ID_SCP_ENABLED)->checked);
    (void)notes;
}

TEST_F(ScrCentralPagesTest, LeavingAnEditedRowAsksToSaveExceptForTheCommandBox)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(1, "; one\r\n");
    AddNumbered(2, "; two\r\n");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CSCScriptsPage& page = sheet->m_scriptsPage;
    wxListCtrl& list = *page.GetList();
    ScriptedMessageBoxes boxes;
    struct Case {
        int answer;
        const char* kept;
    };
    // No comes first and must throw the typed text away. Yes then starts from the untouched
    // script, so its result holds "; typed" once. If No had kept the text, the second case would
    // show it twice.
    const Case cases[] = {{IDNO, "; one\r\n"}, {IDYES, "; one\r\n; typed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ClickRow(list, 0);
        ASSERT_EQ(page.shownNumber, 1);
        page.GetScriptEditor()->SetFocus();
        page.GetScriptEditor()->SetInsertionPointEnd();
        TypeText("; typed");
        EXPECT_TRUE(page.textModified);
        // Forgets the box from the round before, so that the count below is exactly the questions
        // of this round.
        boxes.Clear();
        boxes.Answer(c.answer);
        // Clicking another row is what brings up the question. The page moves on to script 2 with
        // either answer.
        ClickRow(list, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.LastText(), "Save changes?");
        EXPECT_EQ(Scripts().FindById(1)->text, c.kept);
        EXPECT_EQ(page.shownNumber, 2);
    }
    // Apply saves without asking.
    ClickRow(list, 1);
    page.GetScriptEditor()->SetInsertionPointEnd();
    page.GetScriptEditor()->SetFocus();
    TypeText("; applied");
    boxes.Clear();
    wxWindow* button = sheet->FindWindow(12321);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << "typing enables Apply";
    // The middle of the button in its own client coordinates, as ClickAt expects.
    ClickAt(*button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(Scripts().FindById(2)->text, "; two\r\n; applied");

    // The command box saves unasked and runs each line at once.
    RightClick(list, 0, ID_SCP_ADD_COMMAND_BOX);
    const int box = Scripts().FindCommandBox();
    ASSERT_GE(box, 0);
    // The number is kept for finding the script later; box is just its index in the list.
    const int boxNumber = Scripts().GetAt(box)->number;
    ASSERT_EQ(page.SelectedItem().script, Scripts().GetAt(box));
    // The editor may switch to command box mode some time after the row is selected, so the test
    // waits for it before typing.
    uitest::SettleUntil([&] { return page.GetScriptEditor()->commandBoxMode == 1; });
    EXPECT_EQ(page.GetScriptEditor()->commandBoxMode, 1);
    // Counted before the line is entered. Running a line uses a one-off script, and the same count
    // afterwards shows that none is left behind.
    const int before = Scripts().GetCount();
    page.GetScriptEditor()->SetFocus();
    page.GetScriptEditor()->SetInsertionPointEnd();
    TypeText("; hello");
    wxUIActionSimulator sim;
    // Return ends the line and so runs it; the text alone would just sit in the editor.
    sim.Char(WXK_RETURN);
    uitest::SettleUntil([&] { return page.GetScriptEditor()->lastCommandLine == "; hello"; });
    EXPECT_EQ(page.GetScriptEditor()->lastCommandLine, "; hello");
    EXPECT_EQ(Scripts().GetCount(), before) << "the one-off line ran and went";
    boxes.Clear();
    ClickRow(list, 0);
    // No answer was queued: the edited command box must be left without a question, where an
    // ordinary script would ask.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(Scripts().FindById(boxNumber)->text.Find("; hello"), -1);
}

TEST_F(ScrCentralPagesTest, CopyJoinsCellsWithTabsAndRowsWithCrLf)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(1, "; one\r\n");
    AddNumbered(2, "; two\r\n");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    wxListCtrl& list = *sheet->m_scriptsPage.GetList();
    ClickRow(list, 0);
    // The key shortcuts go to the focused window, so the list needs the focus. The pause after
    // Ctrl+A lets the selection take effect before the copy reads it.
    list.SetFocus();
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    uitest::Settle(100);
    sim.Char('c', wxMOD_CONTROL);
    uitest::Settle(200);
    // The middle column is read from the list, so this test checks how the cells are joined and
    // not how that column is worded.
    const CString row1 = GetListItemText(&list, 0, 1);
    const CString row2 = GetListItemText(&list, 1, 1);
    // CrLf stands between rows and not after the last one, and the First Line cells carry no line
    // end of their own.
    EXPECT_EQ(GetClipboardText(), "1\t" + row1 + "\t; one\r\n2\t" + row2 + "\t; two");
}

TEST_F(ScrCentralPagesTest, JunctionActionsShowTheirJunctionAndMoveToAnother)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    Layout& layout = m_view->GetKZMDoc()->GetLayout();
    RRObjList& jxns = layout.GetTracks().GetJxnList();
    ASSERT_GE(jxns.GetCount(), 2);
    const int first = jxns.GetObjAt(0)->GetId();
    const int second = jxns.GetObjAt(1)->GetId();
    JxnActionList& actions = layout.GetJxnActions();
    JxnAction onFirst(first, "; first\r\n", JAV_ANY_TRAIN, CString(), 1);
    // A number above 999, to check that junction actions too are found by their full number.
    onFirst.number = 1200;
    actions.Add(onFirst);
    // No junction has this number, so the page has to show "(none)" in place of it.
    JxnAction nowhere(9999, "; nowhere\r\n", JAV_ANY_TRAIN, CString(), 0);
    nowhere.number = 3;
    actions.Add(nowhere);

    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabJunctions);
    ASSERT_NE(sheet, nullptr);
    CSCJxnActionsPage& page = sheet->m_jxnActionsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    CString firstText;
    firstText.Format("%d", first);
    EXPECT_EQ(Column(list, 1), (std::vector<CString>{firstText, "(none)"}));
    EXPECT_EQ(Column(list, 0), (std::vector<CString>{"JA1200", "JA3"}));

    // The selected action's junction is highlighted until the tab is left.
    ClickRow(list, 0);
    EXPECT_EQ(page.shownNumber, 1200);
    EXPECT_EQ(page.GetScriptEditor()->GetValue(), "; first\n");
    // The highlight is a flag on the junction object itself, so the same pointer serves for the
    // check after the tab is left.
    RRObj* jxn = jxns.GetObjAt(0);
    EXPECT_TRUE(jxn->HasFlags(RRF_HILITE));

    // Attached elsewhere, direction 1 becomes 2 where the names differ, and
    // back again.
    const CString before = JxnDirectionText(1, first, &layout.GetTracks());
    const CString there = JxnDirectionText(1, second, &layout.GetTracks());
    int pickedFor = 0;
    for (int target : {second, first}) {
        // Takes the place of the picker dialog. The junction comes in as the action's present one
        // and goes out as the choice; returning true accepts it.
        SetJxnPicker([&](wxWindow*, Layout&, int& junction) {
            pickedFor = junction;
            junction = target;
            return true;
        });
        // Read before the menu runs, since attaching replaces it. It is what the picker should
        // have been offered.
        const int from = actions.GetAt(actions.FindIndexById(1200))->jxn;
        const std::vector<MenuEntry> menu = RightClick(list, 0, ID_SCP_ATTACH);
        ASSERT_NE(Find(menu, ID_SCP_ATTACH), nullptr);
        EXPECT_EQ(Find(menu, ID_SCP_ATTACH)->label, "Attach To Junction...");
        EXPECT_EQ(Find(menu, ID_SCP_EDIT)->label, "Edit in Junction Action Editor...");
        EXPECT_EQ(pickedFor, from);
        const JxnAction* moved = actions.GetAt(actions.FindIndexById(1200));
        EXPECT_EQ(moved->jxn, target);
        const bool differ = before.CompareNoCase(there) != 0;
        // Where the texts differ, vehDir goes 1, 2, 1 over the two moves; where they match apart
        // from case, it stays 1 throughout.
        EXPECT_EQ(moved->vehDir, target == second ? (differ ? 2 : 1) : 1) << before << " / " << there;
    }
    // The action without a direction keeps 0.
    SetJxnPicker([&](wxWindow*, Layout&, int& junction) {
        junction = second;
        return true;
    });
    const int nowhereRow = FindListItemByData(&list, static_cast<int>(list.GetItemData(1)));
    RightClick(list, nowhereRow, ID_SCP_ATTACH);
    EXPECT_EQ(actions.GetAt(actions.FindIndexById(3))->vehDir, 0);

    // Leaving the tab offers to save the typed text and clears the highlight.
    ClickRow(list, 0);
    const int row = GetFirstSelectedListItem(&list);
    ASSERT_GE(row, 0);
    // The number is taken from the page, so the saved text is looked up in whichever action was
    // shown.
    const int number = page.shownNumber;
    page.GetScriptEditor()->SetFocus();
    page.GetScriptEditor()->SetInsertionPointEnd();
    TypeText("; more\n");
    ScriptedMessageBoxes boxes;
    // The answer must be waiting before the tab changes, because the change itself asks the
    // question.
    boxes.Answer(IDYES);
    sheet->SetActivePage(CScrCentralSheet::TabScripts);
    uitest::SettleUntil([&] { return boxes.LastText() == "Save changes?"; });
    EXPECT_EQ(boxes.LastText(), "Save changes?");
    EXPECT_NE(actions.GetAt(actions.FindIndexById(number))->text.Find("; more"), -1);
    EXPECT_FALSE(jxn->HasFlags(RRF_HILITE)) << "leaving the tab clears the highlight";
}

TEST_F(ScrCentralPagesTest, RowMenuOpensAtTheMouseOnEveryListPage)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(5, "; five\r\n");
    Layout& layout = m_view->GetKZMDoc()->GetLayout();
    ASSERT_GE(layout.GetTracks().GetJxnList().GetCount(), 1);
    JxnAction action(layout.GetTracks().GetJxnList().GetObjAt(0)->GetId(), "; act\r\n", JAV_ANY_TRAIN,
                     CString(), 1);
    // Gives the junction page a row, so that its menu is opened on a row and not on empty space.
    action.number = 7;
    layout.GetJxnActions().Add(action);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet away from the screen's corner, so that page, sheet and
    // screen coordinates all differ.
    sheet->SetPosition(wxPoint(160, 120));
    uitest::Settle(200);
    for (int tab : {CScrCentralSheet::TabScripts, CScrCentralSheet::TabJunctions, CScrCentralSheet::TabSubroutines,
                    CScrCentralSheet::TabReference, CScrCentralSheet::TabVariables}) {
        sheet->SetActivePage(tab);
        uitest::Settle(200);
        CScrCentralPage* page = sheet->GetActiveListPage();
        ASSERT_NE(page, nullptr) << tab;
        wxListCtrl& list = *page->GetList();
        ASSERT_TRUE(uitest::PumpUntil([&] { return list.IsShownOnScreen(); })) << tab;
        // Cleared for each tab. Without this, a tab whose menu never came would pass on the
        // positions left by the tab before.
        m_menuAt = m_mouseAt = wxDefaultPosition;
        // A page without rows gets the click on its empty area instead.
        RightClick(list, list.GetItemCount() > 0 ? 0 : -1);
        ASSERT_NE(m_mouseAt, wxDefaultPosition) << "no menu on tab " << tab;
        // A few pixels of slack. A menu placed in the wrong window's coordinates would be off by
        // far more, given where the sheet stands.
        EXPECT_LE(std::abs(m_menuAt.x - m_mouseAt.x), 3) << tab;
        EXPECT_LE(std::abs(m_menuAt.y - m_mouseAt.y), 3) << tab;
    }
}

TEST_F(ScrCentralPagesTest, AttachToJunctionPicksInTheJunctionPickerWhichHighlightsEachPick)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    WriteProfileString("WindowPos", "JxnPicker_Dialog", "");
    CKZMDoc& doc = *m_view->GetKZMDoc();
    Tracks& tracks = doc.GetLayout().GetTracks();
    ASSERT_EQ(tracks.GetJxnList().GetCount(), 3);
    // Its digits begin with the action's junction number's.
    RRObjList& jxns = tracks.GetJxnList();
    // NewJxn gives an index, which GetObjAt turns into the junction to renumber. The layout then
    // has junctions 1, 2, 3 and 1000.
    ASSERT_TRUE(jxns.Renumber(jxns.GetObjAt(tracks.NewJxn(4000, 2000, 0)), 1000));
    JxnActionList& actions = doc.GetLayout().GetJxnActions();
    JxnAction action(1, "; here\r\n", JAV_ANY_TRAIN, CString(), 0);
    action.number = 5;
    actions.Add(action);
    // Looks the action up afresh at each call, so it reports the junction as it is at that moment.
    auto attached = [&] { return actions.GetAt(actions.FindIndexById(5))->jxn; };

    CScrCentralSheet* sheet = OpenSheet(CScrCentralSheet::TabJunctions);
    ASSERT_NE(sheet, nullptr);
    wxListCtrl& list = *sheet->m_jxnActionsPage.GetList();
    ASSERT_EQ(list.GetItemCount(), 1);

    ScriptedDialogs script;
    script.SetTimeout(uitest::kWaitMs);
    // Registered before the menu is used: the dialog is modal, and this function has to drive it
    // while it is open.
    script.Answer([&](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Choose Junction");
        EXPECT_EQ(d.FindWindow(IDC_HILITE_SWITCHABLES), nullptr);
        auto& combo = *dynamic_cast<wxComboBox*>(d.FindWindow(IDC_HILITE_COMBO));
        std::vector<wxString> entries;
        for (unsigned i = 0; i < combo.GetCount(); ++i)
            entries.push_back(combo.GetString(i));
        // Numbers are padded to four characters, so comparisons with the combo's text must include
        // the leading spaces.
        EXPECT_EQ(entries, (std::vector<wxString>{"   1", "   2", "   3", "1000"}));
        EXPECT_EQ(combo.GetSelection(), 0) << "the action's junction";
        // Each pick shows its junction at once.
        for (int pick : {1, 2}) {
            uitest::PickEntry(combo, pick);
            // Entry 1 is junction 2 and entry 2 is junction 3, hence pick + 1. The other two must
            // be off, so the earlier highlight goes as the new one comes.
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(tracks.FindJxn(j)->HasFlags(RRF_HILITE), j == pick + 1) << pick << " " << j;
        }
        // Moved to a known place so that its return there can be checked later. The wait makes
        // sure the move has happened before OK closes the dialog.
        d.Move(170, 150);
        uitest::SettleUntil([&] { return d.GetScreenPosition() == wxPoint(170, 150); });
        ASSERT_TRUE(uitest::ClickButton(d, IDOK));
    });
    RightClick(list, 0, ID_SCP_ATTACH);
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.Shown().size() == 1; }));
    // The last entry picked was 2, which is junction 3.
    EXPECT_EQ(attached(), 3);
    EXPECT_EQ(GetListItemText(&list, 0, 1), "3");
    EXPECT_FALSE(GetProfileString("WindowPos", "JxnPicker_Dialog", "").IsEmpty());

    // The track highlight starts from the junction picked.
    wxString shown;
    bool junctions = false;
    script.Answer([&](wxDialog& d) {
        // The values are copied out here because the dialog's controls are not there to ask once
        // it has closed.
        shown = dynamic_cast<wxComboBox*>(d.FindWindow(IDC_HILITE_COMBO))->GetValue();
        junctions = dynamic_cast<wxRadioButton*>(d.FindWindow(IDC_HILITE_JXN))->GetValue();
        uitest::ClickButton(d, IDCANCEL);
    });
    FrameCommand(32908);
    EXPECT_TRUE(junctions);
    EXPECT_EQ(shown, "   3");

    // Back where it was left; a text with no number names no junction.
    wxPoint where;
    script.Answer([&](wxDialog& d) {
        where = d.GetScreenPosition();
        auto& combo = *dynamic_cast<wxComboBox*>(d.FindWindow(IDC_HILITE_COMBO));
        EXPECT_EQ(combo.GetValue(), "   3");
        ASSERT_TRUE(uitest::TypeInto(combo, "east"));
        ASSERT_TRUE(uitest::ClickButton(d, IDOK));
    });
    RightClick(list, 0, ID_SCP_ATTACH);
    // Shown counts the dialogs of the whole test: the first picker, the track highlight, and now
    // the second picker.
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.Shown().size() == 3; }));
    EXPECT_EQ(where, wxPoint(170, 150));
    // A text without a number gives junction 0, which the list shows as "(none)".
    EXPECT_EQ(attached(), 0);
    EXPECT_EQ(GetListItemText(&list, 0, 1), "(none)");

    // Cancelled, it changes nothing.
    RightClick(list, 0, ID_SCP_ATTACH);
    // Nothing was queued for this dialog, and it ends with IDCANCEL. The action was already on 0,
    // so it must still be there.
    ASSERT_TRUE(uitest::SettleUntil([&] { return script.Shown().size() == 4; }));
    EXPECT_EQ(script.Shown().back().result, IDCANCEL);
    EXPECT_EQ(attached(), 0);
}

TEST_F(ScrCentralPagesTest, DoubleClickOpensOneEditorAndARunningScriptTakesItsNewText)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    Scripts().AddNotesScript();
    AddNumbered(1001, "; train\r\nWAIT 30\r\n");
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    CSCScriptsPage& page = sheet->m_scriptsPage;
    wxListCtrl& list = *page.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // Held by reference to the end of the test. No script is added or deleted after this point,
    // which could make it refer to something else.
    TScript& train = *Scripts().FindById(1001);
    wxUIActionSimulator sim;
    // Notes open nothing; a script's editor opens once and is shown again.
    ASSERT_TRUE(uitest::WaitUntilPlaced(list));
    sim.MouseMove(list.ClientToScreen(RowPoint(list, 0)));
    uitest::Settle(80);
    sim.MouseDblClick();
    EXPECT_TRUE(uitest::SettleUntil([&] { return page.GetTextEditor()->IsShown(); }))
        << "notes show in the text editor";
    // The double click on the notes must not have created an editor window for them.
    EXPECT_EQ(Scripts().GetAt(Scripts().FindIndexById(page.shownNumber))->editor, nullptr);
    wxWindow* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        ClickRow(list, 1);
        // The mouse is still over the row from ClickRow, so the double click needs no move of its
        // own.
        sim.MouseDblClick();
        ASSERT_TRUE(uitest::SettleUntil([&] { return train.editor && train.editor->IsShown(); }))
            << round;
        if (!first)
            first = train.editor;
        EXPECT_EQ(train.editor, first);
        // Hidden and not destroyed, so the second round can tell a window shown again from a newly
        // made one.
        train.editor->Hide();
    }

    // Saved while running: compiled from the new text.
    train.running = 1;
    ClickRow(list, 1);
    page.GetScriptEditor()->SetFocus();
    page.GetScriptEditor()->SetInsertionPointEnd();
    TypeText("; more");
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    // Leaving the row asks to save, and the queued Yes stores the typed text in the script.
    ClickRow(list, 0);
    EXPECT_EQ(boxes.LastText(), "Save changes?");
    EXPECT_EQ(train.text, "; train\r\nWAIT 30\r\n; more");
    // The open editor shows the saved text.
    auto* editor = dynamic_cast<CScriptDlg*>(train.editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetScriptText(), train.text);
}

TEST_F(ScrCentralPagesTest, APageFirstShownInAGrownSheetFillsIt)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    // OpenSheet has already enlarged the sheet, so this page is shown for the first time at the
    // larger size.
    sheet->SetActivePage(CScrCentralSheet::TabJunctions);
    uitest::Settle(300);
    for (CScrCentralPage* page : {static_cast<CScrCentralPage*>(&sheet->m_scriptsPage),
                                  static_cast<CScrCentralPage*>(&sheet->m_jxnActionsPage)}) {
        const wxSize size = page->GetClientSize();
        const wxRect editor = page->GetScriptEditor()->GetRect();
        // The editor must end within 40 pixels of the page's right and bottom edges. An editor
        // still laid out for the smaller first size would stop well short of them.
        EXPECT_GT(editor.GetRight(), size.x - 40) << page->GetPageKey();
        EXPECT_GT(editor.GetBottom(), size.y - 40) << page->GetPageKey();
    }
}

TEST_F(ScrCentralPagesTest, DeleteAsksAboutTheFileOrTheScriptAndNoKeepsIt)
{
    m_view = OpenView();
    ASSERT_NE(m_view, nullptr);
    AddNumbered(4, "; in the layout\r\n");
    AddNumbered(6, "; in a file\r\n");
    // A script with a file name counts as stored in a file, which changes the question that Delete
    // asks.
    Scripts().FindById(6)->name = "Scripts/Yard.txt";
    CScrCentralSheet* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    wxListCtrl& list = *sheet->m_scriptsPage.GetList();
    struct Case {
        int row;
        int number;
        const char* question;
    };
    const Case cases[] = {
        {0, 4, "Are you sure you want to delete "},
        {1, 6, "Script is stored in a file.  Do you wish to delete the file 'Scripts/Yard.txt'?"},
    };
    ScriptedMessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        boxes.Clear();
        boxes.Answer(IDNO);
        RightClick(list, c.row, ID_SCP_DELETE);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // Compared over the length of the expected text, because the question for a script in the
        // layout goes on after these words.
        EXPECT_EQ(boxes.LastText().Left(static_cast<int>(strlen(c.question))), c.question);
        // The mask leaves just the button set, so the icon and other style bits do not matter
        // here.
        EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
        EXPECT_NE(Scripts().FindById(c.number), nullptr) << "No deletes nothing";
    }
    EXPECT_EQ(list.GetItemCount(), 2);
    // Yes on the selected row's script: the first row left is selected.
    ClickRow(list, 1);
    boxes.Clear();
    boxes.Answer(IDYES);
    RightClick(list, 1, ID_SCP_DELETE);
    EXPECT_EQ(Scripts().FindById(6), nullptr);
    EXPECT_EQ(list.GetItemCount(), 1);
    // Row 1 was the selected one and is gone, so the selection must have moved to the row that is
    // left.
    EXPECT_EQ(GetFirstSelectedListItem(&list), 0);
}

} // namespace scr_central_pages_test
