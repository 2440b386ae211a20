// The operations grid base: its context menu as the grid's options and the
// clicked column shape it, the row commands with the row numbers they keep,
// Ctrl+A and Ctrl+C, the row and header heights, the saved column layout,
// and the commit of a load-name edit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>

#include "app/KZMAppServices.h"
#include "foundation/Clipboard.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "ops/GridTestSupport.h"
#include "ops/OpsGridMenu.h"
#include "ops/OpsGridTestSupport.h"
#include "track/TrackFixtures.h"
#include "trains/LoadManager.h"
#include "ui/UiTestSupport.h"

namespace ops_grid_test {

using uitest::Pump;

namespace {

using opsgridtest::ColumnOf;
using TestGrid = opsgridtest::RowsGrid;

using opsgridtest::Labels;
using opsgridtest::PopupAnswer;

// Drives a grid over plain text rows by popup menus, commands and hand-made events, then compares
// the manager's rows with what the grid shows. The fixture owns the rows and columns, while the
// frame owns the grid, so a grid goes with its frame or by its own Destroy. A test first calls
// MakeGrid; Col, RightClick and SelectRows then work through m_grid, the latest grid built. Grid
// rows count from 0 but ids from 1, so in a new grid row 1 shows id 2, "r2".
class OpsGridTest : public ::testing::Test {
protected:
    // The id column takes grid column 0, so "Name", the first added here, is column 1. The flag
    // given with a column is what the menu goes by when it picks the zoom and properties pair;
    // "Name" has none.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(20, 20), wxSize(600, 360));
        m_rows.AddColumn("Name", 80, 0, nullptr, CString());
        m_rows.AddColumn("Train", 80, COLDEF_TRAIN, nullptr, CString());
        m_rows.AddColumn("Track", 80, COLDEF_TRACK_LABEL, nullptr, CString());
        m_rows.AddColumn("Where", 80, COLDEF_LOCATION, nullptr, CString());
        m_rows.AddColumn("Car", 80, COLDEF_CAR, nullptr, CString());
        m_rows.AddColumn("Load", 80, COLDEF_LOAD_NAME, nullptr, CString());
    }
    // Destroying a top-level window only queues its deletion, so events are pumped to let the
    // frame and its grid go while m_rows, a member, still exists. The pointer is checked because a
    // test can destroy the frame itself.
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        Pump(5);
    }

    // A grid over n rows numbered 1..n named "r1".."rn".
    TestGrid& MakeGrid(int n, uint32_t options, int stateIndex = 3)
    {
        // Ids start at 1 on each call and the rows are added to whatever m_rows holds, so a test
        // that builds a second grid clears the rows first; otherwise ids would repeat.
        for (int i = 1; i <= n; ++i) {
            const std::string name = "r" + std::to_string(i);
            gridtest::AddTextRow(m_rows, i, {{"Name", name.c_str()}});
        }
        m_grid = new TestGrid(m_frame, &m_rows, options, stateIndex);
        m_frame->Show();
        m_grid->Reload(true);
        Pump(5);
        return *m_grid;
    }
    int Col(const char* title) { return ColumnOf(*m_grid, title); }
    void RightClick(int row, int col)
    {
        m_grid->ShowContextMenu(opsgridtest::CellWindowPoint(*m_grid, row, col));
    }
    void SelectRows(std::initializer_list<int> rows)
    {
        m_grid->ClearSelection();
        for (int r : rows)
            m_grid->SelectRow(r, true);
    }
    // Ids and names of the manager's rows, ordered by id.
    std::map<int, std::string> RowsById()
    {
        std::map<int, std::string> out;
        for (int i = 0; i < m_rows.GetCount(); ++i)
            out[m_rows.GetAt(i).id] = m_rows.GetAt(i).GetField("Name").GetString();
        return out;
    }

    wxFrame* m_frame = nullptr;
    gridtest::TextRows m_rows;
    gridtest::StubServices m_services;
    TestGrid* m_grid = nullptr;
};

} // namespace

TEST_F(OpsGridTest, MenuFollowsTheGridOptionsAndTheClickedColumn)
{
    // Must exist before the first right click: it takes over the popup tracker and, with choose
    // left at 0, answers -1, so the labels are recorded and no command is chosen.
    PopupAnswer popup;
    TestGrid& grid = MakeGrid(3, 0);
    RightClick(0, Col("Name"));
    EXPECT_EQ(popup.labels,
              (std::vector<std::string>{"Add New Row", "Duplicate Row", "Delete Row", "-", "Copy",
                                        "Select All", "-", "Print Grid...", "Refresh", "-",
                                        "&Field Chooser", "\"&Group By\" Box",
                                        "Column &Auto-Resize", "-", "Own Item"}));
    EXPECT_EQ(grid.GetClickedColumnTitle(), "Name");
    // The clicked row becomes the manager's current row.
    RightClick(2, Col("Train"));
    EXPECT_EQ(m_rows.GetCurIndex(), 2);
    EXPECT_EQ(grid.GetClickedColumnTitle(), "Train");

    // Which zoom and properties pair each kind of column offers; above state
    // index 2 a plain column offers none, in the car list grid every one the car's.
    struct Case {
        const char* column;
        int stateIndex;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"Train", 3, {"Zoom to Train", "Train Properties..."}},
        {"Track", 3, {"Zoom to Track", "Track Properties..."}},
        {"Where", 3, {"Zoom to Location", "Location Properties..."}},
        {"Car", 3, {"Zoom to Car", "Car Properties..."}},
        {"Name", 3, {}},
        {"Name", 2, {"Zoom to Car", "Car Properties..."}},
    };
    for (const Case& c : cases) {
        // The menu is built straight from a spec here, without a click, so a state index can be
        // tried that differs from the grid's own 3.
        OpsGridMenuSpec spec;
        spec.stateIndex = c.stateIndex;
        spec.columnFlags = static_cast<uint32_t>(m_grid->GetColumns()[Col(c.column)].flags);
        std::vector<std::string> zoom;
        for (const std::string& label : Labels(*BuildOpsGridMenu(spec)))
            if (label.find("Zoom") == 0 || label.find("Properties") != std::string::npos)
                zoom.push_back(label);
        EXPECT_EQ(zoom, c.items) << c.column << " " << c.stateIndex;
    }
}

TEST_F(OpsGridTest, ReadOnlyAndRowNumberedGridsChangeTheMenu)
{
    PopupAnswer popup;
    // Read-only takes out the add, duplicate and delete entries, and row numbering brings in the
    // two row moves.
    MakeGrid(2, GRIDOPT_READ_ONLY | GRIDOPT_ROW_NUMBERED | GRIDOPT_CAR_ROWS);
    RightClick(1, Col("Track"));
    const std::vector<std::string> expected{"Copy", "Select All", "-", "Print Grid...", "Refresh",
                                            "-", "&Field Chooser", "\"&Group By\" Box",
                                            "Column &Auto-Resize", "-", "Move Row Down",
                                            "Move Row Up", "-", "Zoom to Track",
                                            "Track Properties...", "-", "Own Item"};
    EXPECT_EQ(popup.labels, expected); // no waybill without a layout with operations data
    EXPECT_EQ(m_grid->GetColumns()[0].name, "Row");
    // Without a layout nothing that needs one is enabled.
    EXPECT_FALSE(popup.enabled["Zoom to Track"]);
    EXPECT_TRUE(popup.enabled["Track Properties..."]);
}

TEST_F(OpsGridTest, ChosenCommandReachesTheGrid)
{
    PopupAnswer popup;
    TestGrid& grid = MakeGrid(3, 0);
    popup.choose = ID_GRID_SELECT_ALL;
    RightClick(1, Col("Name"));
    EXPECT_EQ(popup.shown, 1);
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(grid.IsInSelection(r, 1)) << r;

    // The context-menu key opens it below the selected row.
    popup.choose = 0;
    // wxWidgets marks a context-menu event that comes from the keyboard by the default position,
    // which leaves the place of the menu to the grid.
    wxContextMenuEvent key(wxEVT_CONTEXT_MENU, grid.GetId(), wxDefaultPosition);
    key.SetEventObject(&grid);
    grid.GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(popup.shown, 2);
}

TEST_F(OpsGridTest, DuplicateInARowNumberedGridKeepsTheNumbersConsecutive)
{
    TestGrid& grid = MakeGrid(6, GRIDOPT_ROW_NUMBERED);
    // Grid rows 1 and 4 hold r2 and r5. Each copy takes the number after its source and the rows
    // behind move on: r2's copy gets 3, r3 and r4 become 4 and 5, r5 becomes 6 with its copy at 7,
    // and r6 ends at 8.
    SelectRows({1, 4});
    ASSERT_TRUE(grid.RunCommand(ID_GRID_DUPLICATE_ROW));
    EXPECT_EQ(RowsById(), (std::map<int, std::string>{{1, "r1"}, {2, "r2"}, {3, "r2"}, {4, "r3"},
                                                        {5, "r4"}, {6, "r5"}, {7, "r5"}, {8, "r6"}}));
    EXPECT_EQ(grid.GetNumberRows(), 8);
    EXPECT_EQ(m_rows.GetIdSet().NextFreeId(true), 9);
}

TEST_F(OpsGridTest, DuplicateElsewhereGivesTheCopiesNewNumbers)
{
    TestGrid& grid = MakeGrid(3, 0);
    SelectRows({0});
    grid.RunCommand(ID_GRID_DUPLICATE_ROW);
    EXPECT_EQ(RowsById(),
              (std::map<int, std::string>{{1, "r1"}, {2, "r2"}, {3, "r3"}, {4, "r1"}}));
    EXPECT_EQ(grid.GetNumberRows(), 4);
}

TEST_F(OpsGridTest, DeleteRenumbersOnlyRowNumberedGrids)
{
    struct Case {
        uint32_t options;
        std::map<int, std::string> left;
    };
    const Case cases[] = {
        {GRIDOPT_ROW_NUMBERED, {{1, "r1"}, {2, "r3"}, {3, "r5"}}},
        {0, {{1, "r1"}, {3, "r3"}, {5, "r5"}}},
    };
    for (const Case& c : cases) {
        // Both cases share one fixture, so the rows and the grid of the first are removed;
        // MakeGrid would otherwise add a second set of ids 1 to 5.
        m_rows.Clear();
        if (m_grid)
            m_grid->Destroy();
        TestGrid& grid = MakeGrid(5, c.options);
        // This picks r2 and r4. With row numbers the rest closes up to 1, 2, 3; without them r1,
        // r3 and r5 keep the ids 1, 3 and 5.
        SelectRows({1, 3});
        grid.RunCommand(ID_GRID_DELETE_ROW);
        EXPECT_EQ(RowsById(), c.left) << c.options;
        EXPECT_EQ(grid.GetNumberRows(), 3);
    }
}

TEST_F(OpsGridTest, AddNewRowAppendsASelectedRow)
{
    TestGrid& grid = MakeGrid(2, 0);
    grid.RunCommand(ID_GRID_ADD_ROW);
    ASSERT_EQ(m_rows.GetCount(), 3);
    EXPECT_EQ(m_rows.GetAt(2).id, 3);
    ASSERT_EQ(grid.GetNumberRows(), 3);
    EXPECT_EQ(grid.GetSelectedObject(), &m_rows.GetAt(2));
}

TEST_F(OpsGridTest, CtrlAAndCtrlCActOnReleaseWhileCtrlIsHeld)
{
    MemoryClipboard clipboard;
    SetClipboardService(&clipboard);
    TestGrid& grid = MakeGrid(3, 0);
    // The events carry no modifier state; what says that Ctrl is held is the WXK_CONTROL key-down
    // sent before them.
    auto key = [&grid](wxEventType type, int code) {
        wxKeyEvent e(type);
        e.m_keyCode = code;
        e.SetEventObject(&grid);
        grid.GetEventHandler()->ProcessEvent(e);
    };
    // A alone does nothing.
    key(wxEVT_KEY_DOWN, 'A');
    key(wxEVT_KEY_UP, 'A');
    EXPECT_FALSE(grid.IsInSelection(2, 1));
    key(wxEVT_KEY_DOWN, WXK_CONTROL);
    key(wxEVT_KEY_DOWN, 'A');
    key(wxEVT_KEY_UP, 'A');
    EXPECT_TRUE(grid.IsInSelection(2, 1));
    // The release of A cleared the flag: C alone copies nothing.
    key(wxEVT_KEY_UP, 'C');
    EXPECT_EQ(GetClipboardText(), "");
    SelectRows({1});
    key(wxEVT_KEY_DOWN, WXK_CONTROL);
    key(wxEVT_KEY_UP, 'C');
    // Grid row 1 has id 2 and tabs part the cells, so the text begins with five characters: 2,
    // tab, r, 2, tab. The rest is not compared.
    EXPECT_EQ(GetClipboardText().Left(5), "2\tr2\t");
    // The clipboard is a local, so the service pointer has to be reset before it goes out of
    // scope.
    SetClipboardService(nullptr);
}

TEST_F(OpsGridTest, ImageColumnsMakeRowsTallAndTheHeaderStaysLow)
{
    TestGrid& plain = MakeGrid(2, 0);
    EXPECT_EQ(plain.GetColLabelSize(), 20);
    const int plainHeight = plain.GetRowSize(0);
    EXPECT_LT(plainHeight, 36);
    m_grid->Destroy();
    m_rows.Clear();
    m_rows.AddColumn("Pic", 60, COLDEF_CHECK, nullptr, CString());
    TestGrid& tall = MakeGrid(2, 0);
    EXPECT_EQ(tall.GetRowSize(1), 36);
    EXPECT_EQ(tall.GetColLabelSize(), 20);
}

TEST_F(OpsGridTest, ColumnLayoutIsSavedWhenTheGridGoesAndRestored)
{
    TestGrid& grid = MakeGrid(2, 0, 6);
    grid.SetColumnAutoSize(false);
    // As a drag of the column's edge ends.
    grid.SetColSize(Col("Name"), 140);
    // SetColSize by itself sends no event, so the one a drag would send is made by hand.
    wxGridSizeEvent sized(grid.GetId(), wxEVT_GRID_COL_SIZE, &grid, Col("Name"));
    grid.GetEventHandler()->ProcessEvent(sized);
    m_frame->Destroy(); // the grid goes with its frame
    m_frame = nullptr;
    // The deletion is queued until events are pumped, and the layout is saved as the grid goes, so
    // this must come before the second grid is built with the same state index 6.
    Pump(5);
    m_frame = new wxFrame(nullptr, wxID_ANY, "Grid", wxPoint(20, 20), wxSize(600, 360));
    m_rows.Clear();
    TestGrid& again = MakeGrid(2, 0, 6);
    EXPECT_EQ(again.GetColSize(Col("Name")), 140);
}

TEST_F(OpsGridTest, EditedLoadNameJoinsTheRecentLoads)
{
    // Not passed to the grid, which has to find it by itself; it must therefore exist before the
    // edit and outlive the checks.
    LoadManager loads;
    TestGrid& grid = MakeGrid(2, 0);
    const int col = Col("Load");
    grid.SetCellValue(0, col, "Coal");
    CGridItem* cell = grid.GetItem(0, col);
    ASSERT_NE(cell, nullptr);
    wxCommandEvent edited(VM_EVT_GRID_CELL_EDITED);
    edited.SetClientData(cell);
    grid.GetEventHandler()->ProcessEvent(edited);
    EXPECT_EQ(m_rows.GetAt(0).GetField("Load"), "Coal");
    ASSERT_FALSE(loads.Recent().IsEmpty());
    EXPECT_EQ(loads.Recent().Names().front(), "Coal");
}

TEST_F(OpsGridTest, CarRowsFollowTheTrains)
{
    m_rows.AddColumn("Car_ID", 60, COLDEF_CAR, nullptr, CString());
    Layout layout;
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 2000, 0));
    // The train has cars 1 and 3 but no 2, so the row given car id 2 below has no car behind it.
    Train* train = AddTrainOfCars(layout, 1, {1, 3}, track, 1500);
    TestGrid& grid = MakeGrid(3, 0);
    for (int i = 0; i < 3; ++i)
        m_rows.GetAt(i).SetField("Car_ID", IntToStr(i + 1));
    grid.Reload(true);
    const int carCol = Col("Car_ID");

    // A car whose row changed is refilled; a manager row the grid does not
    // show yet gets its grid row.
    m_rows.GetAt(2).SetField("Name", "changed");
    // The second car has id 3, which Car_ID holds in grid row 2; the match goes by car id, not by
    // position in the train.
    EXPECT_TRUE(grid.RefreshObjectRow(&train->GetCars()[1], 0));
    EXPECT_EQ(grid.GetItem(2, Col("Name"))->GetText(), "changed");
    gridtest::AddTextRow(m_rows, 4, {{"Name", "r4"}, {"Car_ID", "7"}});
    Car later;
    later.id = 7;
    EXPECT_TRUE(grid.RefreshObjectRow(&later, 0));
    ASSERT_EQ(grid.GetNumberRows(), 4);
    EXPECT_EQ(grid.GetItem(3, carCol)->GetText(), "7");
    EXPECT_FALSE(grid.RefreshObjectRow(nullptr, 0));

    // Rows whose id is no car of the trains go.
    grid.PruneVanishedCarRows(layout.GetTrains());
    ASSERT_EQ(grid.GetNumberRows(), 2);
    EXPECT_EQ(grid.GetItem(0, carCol)->GetText(), "1");
    EXPECT_EQ(grid.GetItem(1, carCol)->GetText(), "3");
}

} // namespace ops_grid_test
