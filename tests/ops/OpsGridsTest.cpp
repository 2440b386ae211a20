// The grids of the operations pages: the manager, options and layout key
// of each, their own menu items enabled by the readiness of their
// development commands, the Sequence grid's row moves, the refill steps of
// the Switchlist and XO Cars grids, the one-time grouping and the grouped
// rows, and the Variables grid over the built-in table.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>

#include "MessageBox.h"
#include "common/TestHome.h"
#include "foundation/ModelServices.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "ops/AdvOpsMgr.h"
#include "ops/GridTestSupport.h"
#include "ops/OpsGridMenu.h"
#include "ops/OpsGridTestSupport.h"
#include "ops/OpsGrids.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "ui/ScreenGrab.h"
#include "ui/UiTestSupport.h"

namespace ops_grids_test {

using opsgridtest::PopupAnswer;
using uitest::Pump;

namespace {

// Runs the concrete operations grids against one layout and checks what they show, offer and
// change. The fixture puts its layout both in the stub services and in place as the current
// layout, and the grids take their manager from there instead of being handed one. A test fills
// the managers, calls Make, which builds and loads the grid, and then acts on it. Main commands
// that are sent or posted land in one list, so a test can see that nothing ran. Two tests use a
// plain grid over rows of their own instead.
struct QuietModel : ModelServices {
    void SendMainCommand(int id) override { sent.push_back(id); }
    void PostMainCommand(int id) override { sent.push_back(id); }
    std::vector<int> sent;
};

class OpsGridsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Grids", wxPoint(20, 20), wxSize(640, 360));
        frame->Show();
        services.layout = &layout;
        SetCurrentLayout(&layout);
        Pump(3);
    }
    void TearDown() override
    {
        // The current layout is cleared before the frame goes; pumping then lets the queued
        // deletion of the frame and its grids happen while layout, a member, still exists.
        SetCurrentLayout(nullptr);
        frame->Destroy();
        Pump(5);
    }
    AdvOpsMgr& Ops() { return *layout.GetAdvOpsMgr(); }
    // Builds and loads a grid that the frame owns. The load sees the rows as they are now, so a
    // test puts them in their manager first. Earlier grids are hidden, not destroyed.
    template <class Grid> Grid& Make()
    {
        // One grid shows at a time: each fills the frame.
        for (wxWindow* other : frame->GetChildren())
            other->Hide();
        auto* grid = new Grid(frame, 1242, wxPoint(0, 0), wxSize(600, 300));
        grid->Reload(true);
        Pump(2);
        return *grid;
    }
    // The labels after the last separator of the grid's menu for a click
    // on its first cell.
    std::vector<std::string> OwnItems(CRRDataGridCtrl& grid, PopupAnswer& popup)
    {
        grid.ShowContextMenu(wxPoint(4, 4));
        std::vector<std::string> tail;
        // Each separator empties the list and any other label is added to it, so what is left is
        // the part behind the last separator: Refresh, -, A, B gives A, B.
        for (const std::string& label : popup.labels)
            tail = label == "-" ? std::vector<std::string>{} : (tail.push_back(label), tail);
        return tail;
    }
    void AddSequence(int id, const char* train)
    {
        TrainSeq row;
        row.id = id;
        row.SetField("TrainName", train);
        Ops().GetTrainSeqMgr().Append(row);
        Ops().GetTrainSeqMgr().RebuildIdSet();
    }
    // Keyed by id, so the order of the rows in the manager plays no part: a move shows as two
    // names that changed places.
    std::map<int, std::string> SequenceIds()
    {
        std::map<int, std::string> out;
        TrainSeqMgr& rows = Ops().GetTrainSeqMgr();
        for (int i = 0; i < rows.GetCount(); ++i)
            out[rows.GetAt(i).id] = rows.GetAt(i).GetField("TrainName").GetString();
        return out;
    }

    ScopedTestHome home;
    // Declared before scopedModel, which is built from it, so it is also destroyed after it;
    // layout comes later still and lives wholly within the scoped services.
    QuietModel model;
    ScopedModelServices scopedModel{model};
    Layout layout;
    gridtest::StubServices services;
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(OpsGridsTest, EachGridShowsItsManagerUnderItsOwnKey)
{
    PopupAnswer popup;
    // make is a function so that each grid is built only when its turn comes; the manager pointers
    // are taken beforehand, while the layout is current.
    struct Case {
        const char* name;
        std::function<CRRDataGridCtrl&()> make;
        IObjManager* manager;
        uint32_t options;
        int stateIndex;
        std::vector<std::string> ownItems;
    };
    const Case cases[] = {
        {"Locations", [&]() -> CRRDataGridCtrl& { return Make<CTrkLocnsGridCtrl>(); },
         &Ops().GetTrackLocnMgr(), GRIDOPT_READ_ONLY, 5, {}},
        {"Industries", [&]() -> CRRDataGridCtrl& { return Make<CSRDefGridCtrl>(); },
         &Ops().GetSRDefMgr(), 0, 4, {"Build Industries Grid from Cars"}},
        {"Sequence", [&]() -> CRRDataGridCtrl& { return Make<CTrnSeqGridCtrl>(); },
         &Ops().GetTrainSeqMgr(), GRIDOPT_ROW_NUMBERED, 6, {"Add Basic Train Sequence"}},
        {"XO Cars", [&]() -> CRRDataGridCtrl& { return Make<CXOCarsGridCtrl>(); },
         &Ops().GetXoCarMgr(), 19, 9, {"Flag XO Cars"}},
        {"Switchlist", [&]() -> CRRDataGridCtrl& { return Make<CSwitchlistGridCtrl>(); },
         &Ops().GetSwRowMgr(), 19, 7,
         {"Generate First Switchlist", "Generate New Switchlist", "Complete Current Switchlist"}},
        {"Cars", [&]() -> CRRDataGridCtrl& { return Make<CAdvCarsGridCtrl>(); },
         layout.GetCarReportMgr(), 19, 3, {}},
    };
    for (const Case& c : cases) {
        CRRDataGridCtrl& grid = c.make();
        EXPECT_EQ(grid.GetManager(), c.manager) << c.name;
        EXPECT_EQ(grid.GetGridOptions(), c.options) << c.name;
        EXPECT_EQ(grid.GetStateIndex(), c.stateIndex) << c.name;
        // For a grid without items of its own the labels behind the last separator are shared
        // ones, so there is nothing to compare.
        if (!c.ownItems.empty())
            EXPECT_EQ(OwnItems(grid, popup), c.ownItems) << c.name;
        // Without a layout: no manager, no rows, and no command can run.
        services.layout = nullptr;
        SetCurrentLayout(nullptr);
        grid.Reload(true);
        EXPECT_EQ(grid.GetManager(), nullptr) << c.name;
        EXPECT_EQ(grid.GetNumberRows(), 0) << c.name;
        for (int command : {ID_DEV_BUILD_INDUSTRIES, ID_DEV_ADD_SEQUENCE, ID_DEV_FIRST_SWITCHLIST,
                            ID_DEV_NEXT_SWITCHLIST, ID_DEV_COMPLETE_SWITCHLIST, ID_DEV_FLAG_XO})
            EXPECT_FALSE(grid.IsCommandEnabled(command)) << c.name << " " << command;
        // Put back before the next case, whose grid needs the layout when it is built and loaded.
        services.layout = &layout;
        SetCurrentLayout(&layout);
        grid.Destroy();
    }
}

TEST_F(OpsGridsTest, OwnItemsFollowReadinessAndRunTheirCommandWithConfirmation)
{
    PopupAnswer popup;
    ClearRememberedMessageAnswers();
    ScriptedMessageBoxes boxes;
    CSRDefGridCtrl& industries = Make<CSRDefGridCtrl>();
    industries.ShowContextMenu(wxPoint(4, 4));
    ASSERT_GE(popup.labels.size(), 2u);
    EXPECT_EQ(popup.labels[popup.labels.size() - 2], "-");
    EXPECT_FALSE(popup.enabled["Build Industries Grid from Cars"]) << "no car stands at an industry";

    CXOCarsGridCtrl& xo = Make<CXOCarsGridCtrl>();
    // Choice and answer are both set before the menu is shown, since all of it runs inside
    // ShowContextMenu. The popup helper returns the chosen command whether or not its item is
    // enabled, which is why that is checked by itself.
    popup.choose = ID_DEV_FLAG_XO;
    boxes.Answer(IDNO);
    xo.ShowContextMenu(wxPoint(4, 4));
    EXPECT_TRUE(popup.enabled["Flag XO Cars"]);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "asked before it runs";
    EXPECT_TRUE(model.sent.empty()) << "declined: nothing ran";
    ClearRememberedMessageAnswers();
}

TEST_F(OpsGridsTest, MoveRowUpPassesOverAGapAndMoveRowDownStopsAtTheCount)
{
    AddSequence(1, "A");
    AddSequence(2, "B");
    AddSequence(4, "D");
    CTrnSeqGridCtrl& grid = Make<CTrnSeqGridCtrl>();
    ASSERT_EQ(grid.GetNumberRows(), 3);
    TrainSeqMgr& rows = Ops().GetTrainSeqMgr();

    grid.SelectObjectRow(rows.FindById(4));
    EXPECT_TRUE(grid.IsCommandEnabled(ID_GRID_MOVE_ROW_UP));
    EXPECT_FALSE(grid.IsCommandEnabled(ID_GRID_MOVE_ROW_DOWN)) << "id 4 is not below 3 rows";
    // Moving up trades ids with the next lower id in use, whatever the gap: D goes from 4 to 2 and
    // B from 2 to 4, while 3 stays unused.
    EXPECT_TRUE(grid.RunCommand(ID_GRID_MOVE_ROW_UP));
    EXPECT_EQ(SequenceIds(), (std::map<int, std::string>{{1, "A"}, {2, "D"}, {4, "B"}}));
    EXPECT_EQ(grid.GetItem(1, 0)->GetText(), "2");
    EXPECT_TRUE(rows.GetIdSet().Contains(2) && rows.GetIdSet().Contains(4));

    grid.SelectObjectRow(rows.FindById(1));
    EXPECT_FALSE(grid.IsCommandEnabled(ID_GRID_MOVE_ROW_UP));
    EXPECT_TRUE(grid.RunCommand(ID_GRID_MOVE_ROW_DOWN));
    EXPECT_EQ(SequenceIds(), (std::map<int, std::string>{{1, "D"}, {2, "A"}, {4, "B"}}));
    // From id 2 the next id within the count is missing: nothing moves.
    grid.SelectObjectRow(rows.FindById(2));
    // Id 2 is below the count of 3, so the count does not stop the move; it wants id 3 exactly
    // and, unlike the move up, does not go on to 4.
    EXPECT_FALSE(grid.MoveSelectedRowDown());
    EXPECT_EQ(SequenceIds(), (std::map<int, std::string>{{1, "D"}, {2, "A"}, {4, "B"}}));

    // Grouped, a selected header row deletes nothing and closes up no number.
    grid.SetGroupColumn(0);
    ASSERT_TRUE(grid.IsGroupRow(0));
    grid.ClearSelection();
    grid.SelectRow(0);
    // Row 0 is a header with no data row behind it. The command still returns true: it was
    // handled, though no row was deleted.
    EXPECT_TRUE(grid.RunCommand(ID_GRID_DELETE_ROW));
    EXPECT_EQ(SequenceIds(), (std::map<int, std::string>{{1, "D"}, {2, "A"}, {4, "B"}}));
}

TEST_F(OpsGridsTest, SwitchlistWithoutLocationsShowsItsStoredRowsInOrder)
{
    AOSwRowMgr& rows = Ops().GetSwRowMgr();
    // Stored as 3, 1, 2, so the ids 1, 2, 3 that the row data must give below cannot come from the
    // order of storage.
    for (int id : {3, 1, 2}) {
        AOSwRow row(0, 0);
        row.id = id;
        rows.Append(row);
    }
    rows.RebuildIdSet();
    CSwitchlistGridCtrl& grid = Make<CSwitchlistGridCtrl>();
    ASSERT_EQ(grid.GetNumberRows(), 3) << "not rebuilt from the (empty) trains";
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.GetItems().GetRowData(r), r + 1);
}

TEST_F(OpsGridsTest, ACarNoLongerXOLeavesTheXOCarsGrid)
{
    Tracks& t = layout.GetTracks();
    const int track = AddTrack(t, AddJxn(t, 0, 0), AddJxn(t, 2000, 0));
    Train* train = AddTrainOfCars(layout, 1, {1, 2}, track, 1500);
    // This flag is what makes a car XO for the grid, and it has to be set before Make, whose load
    // picks up the cars.
    for (Car& car : train->GetCars())
        car.AddFlags(CARF_NO_OPS);
    CXOCarsGridCtrl& grid = Make<CXOCarsGridCtrl>();
    ASSERT_EQ(grid.GetNumberRows(), 2);
    Car& first = train->GetCars()[0];
    EXPECT_TRUE(grid.RefreshObjectRow(&first, 0));
    EXPECT_EQ(grid.GetNumberRows(), 2) << "still XO: only its row is refilled";
    first.flags &= ~CARF_NO_OPS;
    // True again, though this time the row is taken out: the result tells that the car was dealt
    // with, not that it still has a row.
    EXPECT_TRUE(grid.RefreshObjectRow(&first, 0));
    EXPECT_EQ(grid.GetNumberRows(), 1);
}

TEST_F(OpsGridsTest, GroupingHappensOncePerGridKindWithABitOfItsOwn)
{
    // before and after are the setting's value around the call, one bit a grid kind. Locations
    // with 5 (1 + 4) lacks bit 2, so it is grouped and the setting becomes 7; Sequence with 4 has
    // its bit already, so nothing changes. Switchlist has no bit here and stays ungrouped even at
    // 0.
    struct Case {
        const char* name;
        int before;
        bool grouped;
        int after;
    };
    // Industries 1, Locations 2, Sequence 4: a grid shown first marks no other.
    const Case cases[] = {
        {"Industries", 0, true, 1},  {"Industries", 4, true, 5},  {"Industries", 1, false, 1},
        {"Locations", 0, true, 2},   {"Locations", 5, true, 7},   {"Sequence", 0, true, 4},
        {"Sequence", 3, true, 7},    {"Sequence", 4, false, 4},   {"Switchlist", 0, false, 0},
    };
    for (const Case& c : cases) {
        GetSettings().SetInt(SettingNo::OCGridsInited, c.before);
        const std::string name = c.name;
        CRRDataGridCtrl* grid = nullptr;
        // The template argument must be known at compile time, hence a branch for each kind. A
        // name that matches none gets the Switchlist grid, so a new kind needs its own branch.
        if (name == "Industries")
            grid = &Make<CSRDefGridCtrl>();
        else if (name == "Locations")
            grid = &Make<CTrkLocnsGridCtrl>();
        else if (name == "Sequence")
            grid = &Make<CTrnSeqGridCtrl>();
        else
            grid = &Make<CSwitchlistGridCtrl>();
        EXPECT_EQ(grid->GroupGridOnce(), c.grouped) << c.name << " " << c.before;
        EXPECT_EQ(GetSettings().GetInt(SettingNo::OCGridsInited), c.after) << c.name;
        EXPECT_EQ(grid->GetGroupColumn(), c.grouped ? grid->GetManager()->GetGroupColumn() : -1)
            << c.name;
        grid->Destroy();
    }
}

TEST_F(OpsGridsTest, GroupedRowsStayUnderTheirHeaderWhateverTheSort)
{
    PopupAnswer popup;
    gridtest::TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    rows.AddColumn("Yard", 80, 0, nullptr, CString());
    const std::pair<const char*, const char*> named[] = {
        {"a", "West"}, {"b", "East"}, {"c", "West"}, {"d", "East"}};
    int id = 1;
    for (const auto& [name, yard] : named)
        gridtest::AddTextRow(rows, id++, {{"Name", name}, {"Yard", yard}});
    auto* grid = new opsgridtest::RowsGrid(frame, &rows, 0, 3);
    grid->Reload(true);
    grid->SetGroupColumn(2);
    const auto shown = [grid]() {
        std::vector<std::string> out;
        for (int r = 0; r < grid->GetNumberRows(); ++r)
            out.push_back(grid->IsGroupRow(r) ? std::string("[") + grid->GetItem(r, 2)->GetText().GetString() + "]"
                                              : std::string(grid->GetItem(r, 1)->GetText().GetString()));
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"[East]", "b", "d", "[West]", "a", "c"}));
    EXPECT_EQ(grid->GetDataRowCount(), 4);
    // A header has no manager row, so callers must expect null. Grid row 1 is b, the manager's
    // second row, index 1.
    EXPECT_EQ(grid->GetRowOfGridRow(0), nullptr);
    EXPECT_EQ(grid->GetRowOfGridRow(1), &rows.GetAt(1));
    // The names turn round within each yard while the headers stay as they were: b, d becomes d, b
    // and a, c becomes c, a.
    grid->SortByColumn(1, false, false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"[East]", "d", "b", "[West]", "c", "a"}));
    // The header rows are drawn shaded, the data rows plain.
    grid->SetSize(0, 0, 400, 200);
    Pump(3);
    const wxImage shot = uitest::Shot(*grid->GetGridWindow());
    uitest::SaveScreenshot(shot, "ops_grid_groups");
    const wxRect header = grid->CellToRect(0, 1), data = grid->CellToRect(1, 1);
    // CellToRect gives unscrolled coordinates but the shot shows the window, so the point is
    // converted; it lies 3 pixels in from the cell's top right corner.
    const wxPoint at = grid->CalcScrolledPosition(header.GetTopRight()) + wxPoint(-3, 3);
    const wxPoint plain = grid->CalcScrolledPosition(data.GetTopRight()) + wxPoint(-3, 3);
    EXPECT_EQ(shot.GetRed(at.x, at.y), 226);
    EXPECT_EQ(shot.GetRed(plain.x, plain.y), 255);
    // A grouped grid offers to fold its groups.
    grid->ShowContextMenu(opsgridtest::CellWindowPoint(*grid, 1, 1));
    // count looks without adding; operator[] would insert a label that is not there.
    EXPECT_TRUE(popup.enabled.count("&Collapse All Items"));
    grid->RunCommand(ID_GRID_COLLAPSE_ALL);
    EXPECT_FALSE(grid->IsRowShown(1));
    EXPECT_TRUE(grid->IsRowShown(0));
    grid->RunCommand(ID_GRID_EXPAND_ALL);
    EXPECT_TRUE(grid->IsRowShown(1));
    // Destroyed here because rows is a local: left to TearDown, the grid would outlive the manager
    // it points to.
    grid->Destroy();
}

// A group's header row spans the whole row, so its title and text are not
// cut at the edge of the narrow column they group by.
TEST_F(OpsGridsTest, AGroupHeaderSpansItsRow)
{
    gridtest::TextRows rows;
    rows.AddColumn("Name", 60, 0, nullptr, CString());
    rows.AddColumn("Location", 50, 0, nullptr, CString());
    gridtest::AddTextRow(rows, 1, {{"Name", "a"}, {"Location", "Yard 3"}});
    auto* grid = new opsgridtest::RowsGrid(frame, &rows, 0, 3);
    grid->Reload(true);
    grid->SetGroupColumn(2);
    grid->SetSize(0, 0, 400, 200);
    Pump(3);
    ASSERT_TRUE(grid->IsGroupRow(0));
    int spanRows = 0, spanCols = 0;
    grid->GetCellSize(0, 0, &spanRows, &spanCols);
    EXPECT_EQ(spanRows, 1);
    EXPECT_EQ(spanCols, grid->GetNumberCols());
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetDefaultCellFont().Bold());
    // The merged cell at column 0 has to hold title and value together, measured in bold with 4
    // pixels to spare.
    EXPECT_GT(grid->CellToRect(0, 0).width, dc.GetTextExtent("Location: Yard 3").x + 4);
    EXPECT_FALSE(grid->IsGroupRow(1));
    grid->GetCellSize(1, 0, &spanRows, &spanCols);
    EXPECT_EQ(spanCols, 1) << "data rows keep one cell a column";
    grid->Destroy();
}

TEST_F(OpsGridsTest, VariablesGridShowsTheBuiltInTableWithKinds)
{
    Ops().GetVarMgr().ResetToDefaults();
    CAOVarsGridCtrl& grid = Make<CAOVarsGridCtrl>();
    ASSERT_EQ(grid.GetNumberRows(), 43);
    const int type = opsgridtest::ColumnOf(grid, "Type");
    const int name = opsgridtest::ColumnOf(grid, "Name");
    ASSERT_GE(type, 0);
    std::map<std::string, std::string> kinds;
    for (int r = 0; r < grid.GetNumberRows(); ++r)
        kinds[grid.GetItem(r, name)->GetText().GetString()] = grid.GetItem(r, type)->GetText().GetString();
    EXPECT_EQ(kinds["stStartfrom"], "String");
    // Just the first 9 characters, the length of "Car Queue", are compared, so more text may
    // follow the kind.
    EXPECT_EQ(kinds["cAvailable"].substr(0, 9), "Car Queue");
    EXPECT_EQ(grid.GetItem(0, name)->GetText(), "AARlist");
    EXPECT_EQ(grid.GetItem(42, name)->GetText(), "tYards");
    uitest::SaveScreenshot(uitest::Shot(grid), "ops_grid_variables");
    // Only the editable variables take a value.
    const int value = opsgridtest::ColumnOf(grid, "Value");
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        const CString n = grid.GetItem(r, name)->GetText();
        const bool editable = n == "nCarstopull" || n == "nMaxbridge" || n == "nMinbridge" ||
                              n == "tSpotsvacant";
        // Equality checks both ways: the four names must be editable and every other row must not,
        // so a variable made editable has to be added to the list above.
        EXPECT_EQ(grid.GetItem(r, value)->IsEditable(), editable) << n.GetString();
    }
}

} // namespace ops_grids_test
