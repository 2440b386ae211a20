// The grid bases over a row manager: which rows and columns are shown,
// the cell kinds the column flags make, committing edits (relabelling with
// its question, the sound chooser), Enter on the last row, the editing
// keys, numeric sorting, car-type drags and the saved column state.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "GridTestSupport.h"
#include "MessageBox.h"
#include "Profile.h"
#include "foundation/StringHelpers.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/TrackFixtures.h"
#include "track/Tracks.h"
#include "ui/ScreenGrab.h"

namespace managed_grid_test {

using namespace gridtest;

namespace {

// Drives a managed grid over row managers that the tests own, mostly by calling the grid's methods
// directly. The usual path is to declare columns, append rows, make the grid, put a text into a
// cell and commit it, then check both the returned code and the row behind the cell. The service
// stub supplies the layout and the chooser's answers and keeps the tasks the grid pushes. MakeGrid
// deletes the grid made before it, so a reference from an earlier call must not be used after the
// next one.
int g_drawn = 0;
// Stands in for a column's painter and draws nothing; the count shows that the grid called the
// column's own function.
void CountDraw(CGridItem&, int, wxDC&, int, int, int, int)
{
    ++g_drawn;
}

// Replaces the whole list and puts the extra word last, so a test can see whether the grid passed
// the column's word or an empty one.
void AddChoices(ManagedObj*, std::vector<CString>& choices, const CString& extra)
{
    choices = {"One", "Two", extra};
}

} // namespace

TEST_F(GridFixture, RowsWithoutAPositiveIdAndTheIdColumnFollowTheOptions)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    AddTextRow(rows, 0, {{"Name", "zero"}});
    AddTextRow(rows, 7, {{"Name", "seven"}});
    AddTextRow(rows, -3, {{"Name", "minus"}});
    AddTextRow(rows, 9, {{"Name", "nine"}});
    struct Case {
        uint32_t options;
        int columns;
        const char* firstTitle;
    } cases[] = {{0, 2, "ID"}, {GRIDOPT_ROW_NUMBERED, 2, "Row"}, {GRIDOPT_NO_ID_COLUMN, 1, "Name"}};
    for (const Case& c : cases) {
        TestGrid& g = MakeGrid(&rows, c.options);
        ASSERT_EQ(g.GetNumberCols(), c.columns) << c.options;
        EXPECT_EQ(g.GetColumns()[0].name, c.firstTitle);
        // Of the ids 0, 7, -3 and 9 only the positive ones are shown, in the manager's order.
        ASSERT_EQ(g.GetNumberRows(), 2);
        // The "Row" title changes only the heading here: the cell still reads the id 9, not the
        // row's position. Without the leading column, Name moves to column 0.
        EXPECT_EQ(Text(1, 0), c.columns == 2 ? "9" : "nine");
        EXPECT_EQ(g.GetItems().GetRowData(0), 7);
        // Applies only where the first column is the id; without it, column 0 is the name, which
        // may be edited.
        EXPECT_FALSE(g.GetItem(0, 0)->IsEditable() && c.columns == 2);
    }
}

TEST_F(GridFixture, ColumnFlagsMakeTheirCellKinds)
{
    TextRows rows;
    rows.AddColumn("Check", 30, COLDEF_CHECK, nullptr, CString());
    rows.AddColumn("Colour", 40, COLDEF_COLOUR, nullptr, CString());
    rows.AddColumn("Note", 80, COLDEF_MULTI_LINE, nullptr, CString());
    rows.AddColumn("Picture", 80, COLDEF_IMAGE, nullptr, CString());
    // The painter goes to the column added last, so this has to follow the Picture column
    // directly.
    rows.GetColList().back().drawFunction = &CountDraw;
    rows.AddColumn("Fixed", 40, COLDEF_READ_ONLY, nullptr, CString());
    rows.AddColumn("Spots", 40, COLDEF_EMPTY_READ_ONLY, nullptr, CString());
    rows.AddColumn("Hidden", 40, COLDEF_HIDDEN, nullptr, CString());
    const char* checks[] = {"Y", "yes", "y", "N", "no", ""};
    for (int i = 0; i < 6; ++i)
        AddTextRow(rows, i + 1, {{"Check", checks[i]}, {"Note", "a b"}, {"Spots", i == 0 ? "3" : ""}});
    rows.Row(1).flags = 1; // a read-only row
    // Without the id column the numbers below follow the AddColumn calls, from 0 for Check to 6
    // for Hidden.
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    // "Y", "yes" and "y" give the tick; "N", "no" and an empty text give -1, no image.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(g.GetItem(r, 0)->GetImage(), r < 3 ? kGridCheckImage : -1) << checks[r];
    EXPECT_NE(dynamic_cast<CColorItem*>(g.GetItem(0, 1)), nullptr);
    EXPECT_EQ(g.GetItem(0, 1)->GetColourValue(), 0u);
    EXPECT_NE(dynamic_cast<CMultiLineTextItem*>(g.GetItem(0, 2)), nullptr);
    auto* picture = dynamic_cast<CCallbackImageGridItem*>(g.GetItem(2, 3));
    ASSERT_NE(picture, nullptr);
    // The user word is the row's id, not its index: grid row 2 was added with id 3.
    EXPECT_EQ(picture->GetUserWord(), 3);
    EXPECT_FALSE(picture->IsEditable());
    EXPECT_FALSE(g.GetItem(0, 4)->IsEditable());
    EXPECT_TRUE(g.GetItem(0, 5)->IsEditable());
    EXPECT_FALSE(g.GetItem(2, 5)->IsEditable()) << "empty text in a 0x20 column";
    EXPECT_FALSE(g.GetItem(1, 2)->IsEditable()) << "read-only row";
    EXPECT_TRUE(g.GetItem(0, 2)->IsEditable());
    // A hidden column keeps its number, so the manager's columns and the grid's stay in step.
    EXPECT_FALSE(g.IsColShown(6));
    EXPECT_TRUE(g.HasImageOrCheckColumn());
    EXPECT_FALSE(g.HasCarColumn());
    // Image cells are drawn by their column's function.
    g_drawn = 0;
    // Taking the picture makes the grid paint, which is what calls the function. The count was set
    // to zero just before, so earlier paints do not help the check.
    uitest::Shot(g);
    EXPECT_GT(g_drawn, 0);
    // A refill keeps the picture cell and gives it the row's id again.
    g.GetItems().SetRowData(2, 3);
    g.FillRow(2, rows.GetAt(2));
    // The pointer itself is compared: the refill has to update the cell in place, not put a new
    // one there.
    EXPECT_EQ(g.GetItem(2, 3), picture);
}

TEST_F(GridFixture, EditsCommitThroughTheRowFields)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    rows.AddColumn("Sound", 80, COLDEF_OPTIONS | COLDEF_SOUND, &AddChoices, "x");
    // The reference reaches into the manager's rows, so it serves to check the commits only until
    // the row is removed below.
    OpsTextRow& row = AddTextRow(rows, 1, {{"Name", "Mill"}, {"Sound", "old.wav"}});
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);

    // The text is trimmed before it is compared and stored: "  Mill " equals "Mill" and changes
    // nothing, while " Sawmill" is stored as "Sawmill".
    g.GetItem(0, 0)->SetText("  Mill ");
    EXPECT_EQ(g.CommitCellEdit(0, 0, nullptr), GRID_COMMIT_NONE) << "the same text, trimmed";
    g.GetItem(0, 0)->SetText(" Sawmill");
    EXPECT_EQ(g.CommitCellEdit(0, 0, nullptr), GRID_COMMIT_CHANGED);
    EXPECT_EQ(row.GetField("Name"), "Sawmill");

    // The chooser cancelled keeps the old sound; the row is shown again.
    g.GetItem(0, 1)->SetText("Sound Chooser...");
    services.soundOk = false;
    // Not GRID_COMMIT_NONE, because the cell holds the chooser entry's text and has to be filled
    // from the row again.
    EXPECT_EQ(g.CommitCellEdit(0, 1, nullptr), GRID_COMMIT_REFILL);
    EXPECT_EQ(row.GetField("Sound"), "old.wav");
    ASSERT_EQ(services.soundStarts.size(), 1u);
    // The row stores a bare file name; the chooser is started with the full path built from it.
    EXPECT_TRUE(StrEndsWith(services.soundStarts[0], "/Sounds/Layout/old.wav"));
    // Confirmed with nothing chosen stores an empty name; a chosen path its file name.
    services.soundOk = true;
    for (const char* chosen : {"", "/data/Sounds/Layout/bell.wav"}) {
        // Written in lower case here: the chooser entry is recognised whatever its case.
        g.GetItem(0, 1)->SetText("sound chooser...");
        services.soundChosen = chosen;
        EXPECT_EQ(g.CommitCellEdit(0, 1, nullptr), GRID_COMMIT_CHANGED);
        EXPECT_EQ(row.GetField("Sound"), *chosen ? "bell.wav" : "");
    }
    // A row gone from the manager commits nothing.
    rows.RemoveAt(0);
    // The grid was not refilled, so its cell is still there; the commit has to notice that the
    // manager no longer has the row.
    EXPECT_EQ(g.CommitCellEdit(0, 0, nullptr), GRID_COMMIT_NONE);
}

TEST_F(GridFixture, OptionListsComeFromTheColumnCallback)
{
    TextRows rows;
    rows.AddColumn("Plain", 60, COLDEF_OPTIONS, &AddChoices, "kinds");
    rows.AddColumn("Extra", 60, COLDEF_OPTIONS | COLDEF_OPTIONS_EXTRA, &AddChoices, "kinds");
    AddTextRow(rows, 1, {});
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    ASSERT_TRUE(g.GetItem(0, 0)->IsOptionCell());
    g.RebuildOptionList(*g.GetItem(0, 0));
    g.RebuildOptionList(*g.GetItem(0, 1));
    // Both columns were declared with "kinds", but only the one with COLDEF_OPTIONS_EXTRA passes
    // it to the callback. The other passes an empty text, which AddChoices puts last all the same.
    EXPECT_EQ(g.GetItem(0, 0)->GetOptions(), (std::vector<CString>{"One", "Two", ""}));
    EXPECT_EQ(g.GetItem(0, 1)->GetOptions(), (std::vector<CString>{"One", "Two", "kinds"}));
}

namespace {

// A location row whose label three tracks carry, one track labelled otherwise.
class RelabelFixture : public GridFixture {
protected:
    // Lays a chain of four tracks over five junctions, the first three tracks labelled "Mill" and
    // the last "Yard". Of the two location rows one names "Mill" and the other a label that no
    // track carries. The base comes first, because MakeGrid needs its frame.
    void SetUp() override
    {
        GridFixture::SetUp();
        Tracks& t = layout.GetTracks();
        int j[5];
        for (int i = 0; i < 5; ++i)
            j[i] = AddJxn(t, i * 1000, 0);
        // Track i runs from junction i to junction i + 1, so neighbours share a junction.
        for (int i = 0; i < 4; ++i)
            tracks.push_back(AddTrack(t, j[i], j[i + 1]));
        t.RebuildAllJxnLinks();
        for (int i = 0; i < 3; ++i)
            t.FindTrack(tracks[i])->SetTag("Mill");
        t.FindTrack(tracks[3])->SetTag("Yard");
        locations().AddOrUpdate(TrackLocn::MakeFromValues("Town", "Mill", 4));
        locations().AddOrUpdate(TrackLocn::MakeFromValues("Town", "Nowhere", 5));
        // The ids are entered as taken, as AddTextRow does for its rows, so that a search for a
        // free id passes over 4 and 5.
        locations().GetIdSet().Add(4);
        locations().GetIdSet().Add(5);
        // The grid gets the current layout through the services, so it is set before the grid is
        // made.
        services.layout = &layout;
        MakeGrid(&locations(), GRIDOPT_NO_ID_COLUMN);
        // The column is looked up by name, since the location manager decides its own columns and
        // their order.
        trackCol = -1;
        for (int c = 0; c < static_cast<int>(grid->GetColumns().size()); ++c)
            if (grid->GetColumns()[c].name == "Track")
                trackCol = c;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use trackCol
        // as an index without checking it.
        ASSERT_GE(trackCol, 0);
    }
    TrackLocnMgr& locations() { return *layout.GetTrackLocnMgr(); }
    CString Tag(int i) { return layout.GetTracks().FindTrack(tracks[i])->GetTag(); }

    // The grid works on this layout's location manager. TearDown deletes the grid before the
    // fixture's members are destroyed, so the layout outlives it.
    Layout layout;
    std::vector<int> tracks;
    int trackCol = -1;
    ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(RelabelFixture, RenamingALabelAsksAndIsUndoable)
{
    // No track carries the label: nothing is asked, and the row shows its label again.
    grid->GetItem(1, trackCol)->SetText("Elsewhere");
    EXPECT_EQ(grid->CommitCellEdit(1, trackCol, &layout), GRID_COMMIT_REFILL);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(locations().Row(1).label, "Nowhere");

    boxes.Answer(IDNO);
    grid->GetItem(0, trackCol)->SetText("Sawmill");
    EXPECT_EQ(grid->CommitCellEdit(0, trackCol, &layout), GRID_COMMIT_REFILL);
    // Three is the number of tracks labelled "Mill"; the "Yard" track is not counted.
    EXPECT_EQ(boxes.LastText(), "Change label from Mill to Sawmill on 3 tracks?");
    EXPECT_EQ(Tag(0), "Mill");
    // After a No there must be nothing to undo, just as the label itself is unchanged.
    EXPECT_TRUE(services.tasks.empty());

    boxes.Answer(IDYES);
    // The text is not set again: GRID_COMMIT_REFILL leaves the refilling to the caller, so the
    // cell still holds the "Sawmill" of the refused try.
    EXPECT_EQ(grid->CommitCellEdit(0, trackCol, &layout), GRID_COMMIT_CHANGED);
    ASSERT_EQ(services.tasks.size(), 1u);
    EXPECT_EQ(services.tasks[0]->GetName(), "Modify Location");
    // The stub only stores the task, so the new labels show that the change was made within the
    // commit and not left for the task to do later.
    EXPECT_EQ(Tag(0), "Sawmill");
    EXPECT_EQ(Tag(2), "Sawmill");
    EXPECT_EQ(Tag(3), "Yard");
    EXPECT_EQ(locations().Row(0).label, "Sawmill");
    // One undo takes back both sides, the track labels and the location row.
    services.tasks[0]->Undo();
    EXPECT_EQ(Tag(1), "Mill");
    EXPECT_EQ(locations().Row(0).label, "Mill");
}

TEST_F(RelabelFixture, IndustryOnlyColumnsAreEditableOnIndustryRows)
{
    int via = -1;
    for (int c = 0; c < static_cast<int>(grid->GetColumns().size()); ++c)
        if (grid->GetColumns()[c].name == "ViaClassYard")
            via = c;
    ASSERT_GE(via, 0);
    // Only row 1 becomes a class yard; row 0 keeps the kind it was made with. The refresh then
    // sets the cells by the new kind.
    locations().Row(1).kind = TLK_CLASS_YARD;
    grid->RefreshAll();
    EXPECT_TRUE(grid->GetItem(0, via)->IsEditable());
    EXPECT_FALSE(grid->GetItem(1, via)->IsEditable());
}

TEST(GridSort, NumbersCompareByValueAndOtherTextsAsText)
{
    // "10a" is no number, so it compares as text and comes before "9". "7 " still counts as 7 in
    // spite of the blank; as text it would come after "10". "10" and "10.0" are equal by value,
    // and "abc" comes before "ABD" only because case is ignored.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"9", "10", -1}, {"2.5", "9", -1}, {"10", "10.0", 0}, {"-3", "2", -1},
                 {"10a", "9", -1}, {"7 ", "10", -1}, {"", "1", -1}, {"abc", "ABD", -1}};
    for (const Case& c : cases) {
        const int d = CDataGridCtrl::CompareCellTexts(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(GridFixture, SortingByAColumnOrdersTheRowsNumerically)
{
    TextRows rows;
    rows.AddColumn("Length", 60, 0, nullptr, CString());
    for (const char* v : {"9", "10", "2.5"})
        AddTextRow(rows, rows.GetCount() + 1, {{"Length", v}});
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    g.SortByColumn(0, true, false);
    EXPECT_EQ(Text(0, 0), "2.5");
    EXPECT_EQ(Text(1, 0), "9");
    EXPECT_EQ(Text(2, 0), "10");
    // The rows keep their ids with them.
    EXPECT_EQ(g.GetItems().GetRowData(0), 3);
    g.SortByColumn(0, false, false);
    EXPECT_EQ(Text(0, 0), "10");
    // A refill shows the manager's order again.
    g.RefreshRows();
    // "9" was added first: sorting reorders the grid's rows and leaves the manager's alone.
    EXPECT_EQ(Text(0, 0), "9");
}

TEST_F(GridFixture, EnterOnTheLastRowAddsAManagerRowOnlyWhereRowsMayBeAdded)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    rows.AddColumn("Town", 80, 0, nullptr, CString());
    AddTextRow(rows, 1, {{"Name", "a"}});
    AddTextRow(rows, 2, {{"Name", "b"}});
    for (const bool readOnly : {false, true}) {
        TestGrid& g = MakeGrid(&rows, readOnly ? GRIDOPT_READ_ONLY : 0);
        // Both passes share the manager, so the read-only one starts with the three rows the first
        // one left. The count is therefore taken anew.
        const int before = rows.GetCount();
        // Column 2 is Town, since the id column takes 0 in both passes.
        g.SetGridCursor(g.GetNumberRows() - 1, 2);
        g.StartEditing();
        // Holds for the read-only grid as well: the option refuses the new row, not the start of
        // editing.
        ASSERT_TRUE(g.IsCellEditControlEnabled());
        g.EndInplaceEdit(GRID_END_ENTER);
        if (readOnly) {
            EXPECT_EQ(rows.GetCount(), before);
            EXPECT_EQ(g.GetNumberRows(), before);
            EXPECT_FALSE(g.IsCellEditControlEnabled());
            continue;
        }
        ASSERT_EQ(rows.GetCount(), before + 1);
        ASSERT_EQ(g.GetNumberRows(), before + 1);
        EXPECT_EQ(g.GetGridCursorRow(), 2);
        EXPECT_EQ(g.GetGridCursorCol(), 2);
        EXPECT_TRUE(g.IsCellEditControlEnabled());
        // The new row has the next free id and takes what is typed into it.
        const int id = static_cast<int>(g.GetItems().GetRowData(2));
        EXPECT_EQ(id, 3);
        // The new row also becomes the manager's current one.
        EXPECT_EQ(rows.GetCurIndex(), 2);
        // Closes the editor opened on this cell before the text is set by hand, so that it does
        // not hold a text of its own.
        g.DisableCellEditControl();
        g.GetItem(2, 2)->SetText("Harbour");
        EXPECT_EQ(g.CommitCellEdit(2, 2, nullptr), GRID_COMMIT_CHANGED);
        EXPECT_EQ(rows.FindById(id)->GetField("Town"), "Harbour");
    }
}

TEST_F(GridFixture, EnterMovesDownAndArrowsLeaveTheCellOnlyAtTheTextEnds)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    rows.AddColumn("Town", 80, 0, nullptr, CString());
    AddTextRow(rows, 1, {{"Name", "abcd"}, {"Town", "x"}});
    AddTextRow(rows, 2, {{"Name", "efgh"}});
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    g.SetGridCursor(0, 0);
    g.StartEditing();
    uitest::Pump(3);
    wxGridCellEditor* editor = g.GetCellEditor(0, 0);
    auto* text = dynamic_cast<wxTextEntry*>(editor->GetWindow());
    // GetCellEditor hands out a counted reference, which is given back as soon as the window is
    // known; the grid holds its own.
    editor->DecRef();
    ASSERT_NE(text, nullptr);
    constexpr int kRight = 0x27, kLeft = 0x25, kEnter = 0x0D;
    text->SetSelection(1, 3);
    EXPECT_TRUE(g.HandleEditorKey(kRight, false, false)) << "collapses the selection";
    EXPECT_EQ(g.GetGridCursorCol(), 0);
    // The caret goes to 4, the end of "abcd", and not to 3, where the selection ended.
    EXPECT_EQ(text->GetInsertionPoint(), 4);
    text->SetInsertionPoint(2);
    // False leaves the key to the editor: at position 2 of 4 there is text on both sides, so
    // neither arrow leaves the cell.
    EXPECT_FALSE(g.HandleEditorKey(kRight, false, false)) << "the editor moves the caret";
    EXPECT_FALSE(g.HandleEditorKey(kLeft, false, false));
    EXPECT_FALSE(g.HandleEditorKey(kRight, true, false)) << "Shift selects in the editor";
    text->SetInsertionPointEnd();
    EXPECT_TRUE(g.HandleEditorKey(kRight, false, false));
    EXPECT_EQ(g.GetGridCursorCol(), 1);
    EXPECT_EQ(g.GetEndEditRecord().reason, static_cast<uint32_t>(GRID_END_RIGHT));
    EXPECT_TRUE(g.IsCellEditControlEnabled()) << "editing goes on in the next cell";
    EXPECT_TRUE(g.HandleEditorKey(kEnter, false, false));
    EXPECT_EQ(g.GetGridCursorRow(), 1);
    EXPECT_EQ(g.GetGridCursorCol(), 1);
    // The record names the cell that was left, not the one entered: the cursor is now in row 1,
    // the record says row 0.
    EXPECT_EQ(g.GetEndEditRecord().row, 0);
    EXPECT_EQ(g.GetEndEditRecord().column, 1);
    // The rows are local and go before TearDown deletes the grid, so the edit is ended while they
    // still exist.
    g.DisableCellEditControl();
}

TEST_F(GridFixture, CarTypesAreRefusedOverTextAndMarkCarPictureRows)
{
    TextRows rows;
    rows.AddColumn("Picture", 80, COLDEF_IMAGE, nullptr, CString());
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    AddTextRow(rows, 1, {});
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    uitest::Pump(5);
    const wxRect picture = g.CellToRect(0, 0), name = g.CellToRect(0, 1);
    // With swapping allowed, the refusals below have to come from the text column and from the row
    // having no car; the stub also answers no for a null car.
    services.allowSwap = true;
    g.OnDragEnter();
    EXPECT_FALSE(g.OnDragOver(name.GetPosition() + wxPoint(3, 3), "CB$Coll|Boxcar"));
    // Rows of no car are refused by the swap rules.
    EXPECT_FALSE(g.OnDragOver(picture.GetPosition() + wxPoint(3, 3), "CB$Coll|Boxcar"));
    EXPECT_EQ(g.GetPendingRow(), -1);
    // Set by hand, since no drag is accepted in this test; leaving must clear the mark.
    g.SetPendingRow(0);
    EXPECT_EQ(g.GetPendingRow(), 0);
    g.OnDragLeave();
    EXPECT_EQ(g.GetPendingRow(), -1);
    // No document: the drop fails.
    EXPECT_FALSE(g.OnDrop(picture.GetPosition(), "CB$Coll|Boxcar"));
}

TEST_F(GridFixture, AutoSizeIsKeptInTheGridStateByIndex)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    rows.AddColumn("Town", 90, 0, nullptr, CString());
    TestGrid& g = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    // Narrow columns in a wide window stretch to it.
    EXPECT_TRUE(g.IsColumnAutoSize());
    // Switched off first, so that the size event below does not stretch the columns again and lose
    // the 140.
    g.SetColumnAutoSize(false);
    g.SetColSize(1, 140);
    g.SendSizeEvent();
    // SetColSize raises no event, so the one a user's drag would cause is sent by hand.
    wxGridSizeEvent sized(g.GetId(), wxEVT_GRID_COL_SIZE, &g, 1);
    g.GetEventHandler()->ProcessEvent(sized);
    g.SaveGridState(7);
    // The default of -1 keeps a value that was never written from passing as 0.
    EXPECT_EQ(GetProfileInt(CDataGridCtrl::GridStateSection(7), "IsAutoSize", -1), 0);

    // The first grid is deleted here, so the width of 140 found below can come only from the saved
    // state.
    TestGrid& other = MakeGrid(&rows, GRIDOPT_NO_ID_COLUMN);
    EXPECT_FALSE(other.LoadGridState(8)) << "nothing saved there";
    ASSERT_TRUE(other.LoadGridState(7));
    EXPECT_FALSE(other.IsColumnAutoSize());
    EXPECT_EQ(other.GetColSize(1), 140);
    other.SetColumnAutoSize(true);
    other.SaveGridState(7);
    // Saving again under the same number replaces the 0 written by the first grid.
    EXPECT_EQ(GetProfileInt(CDataGridCtrl::GridStateSection(7), "IsAutoSize", -1), 1);
}

TEST_F(GridFixture, WithoutAManagerTheGridIsEmpty)
{
    TestGrid& g = MakeGrid(nullptr);
    EXPECT_EQ(g.GetNumberRows(), 0);
    EXPECT_EQ(g.GetNumberCols(), 0);
    EXPECT_EQ(g.GetSelectedObject(), nullptr);
    // With nothing to add to, the answer is -1, the same "no row" that SelectObjectRow gives for
    // null.
    EXPECT_EQ(g.AddNewRow(nullptr, true), -1);
}

TEST_F(GridFixture, SelectingAndDeletingGoThroughTheManager)
{
    TextRows rows;
    rows.AddColumn("Name", 80, 0, nullptr, CString());
    for (int id : {1, 2, 3})
        AddTextRow(rows, id, {{"Name", "r"}});
    // Set before the grid is made, because filling the grid takes over the manager's current row
    // as its selection.
    rows.SetCurRow(&rows.GetAt(2));
    TestGrid& g = MakeGrid(&rows);
    EXPECT_EQ(g.GetSelectedRowIndex(), 2) << "the manager's current row is selected";
    EXPECT_EQ(g.GetSelectedObject(), &rows.GetAt(2));
    EXPECT_EQ(g.SelectObjectRow(nullptr), -1);
    EXPECT_EQ(g.GetSelectedObject(), nullptr);
    g.DeleteRow(rows.FindById(2));
    EXPECT_EQ(rows.GetCount(), 2);
    // The id has to be given back with the row; otherwise the row added next would get 4 and not
    // 2.
    EXPECT_FALSE(rows.GetIdSet().Contains(2));
    // The row passed in serves as the pattern, whose "r" the new row takes. Ids 1 and 3 remain at
    // indexes 0 and 1, so the new row lands at 2.
    EXPECT_EQ(g.AddNewRow(&rows.GetAt(0), true), 2);
    EXPECT_EQ(rows.GetAt(2).id, 2) << "the smallest free id";
    EXPECT_EQ(rows.GetAt(2).GetField("Name"), "r");
}

} // namespace managed_grid_test
