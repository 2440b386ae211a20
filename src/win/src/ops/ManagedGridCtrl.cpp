/*
 * Shows the objects of a manager as grid rows and carries cell edits back to them. A data row
 * holds its object's id as row data, by which the object is found again after sorting or grouping;
 * a group's header row holds 0. Reload and RefreshRows build the rows, FillRow writes the fields
 * into the cells, and CommitCellEdit takes a changed cell back into the object or into a location
 * task. The document, its view and the sound chooser are reached through GridServices, which can
 * be exchanged. For a dragged car type, the drag-over step settles a pending row and the drop then
 * works on that row.
 */
#include "ops/ManagedGridCtrl.h"

#include <algorithm>
#include <set>

#include <wx/dc.h>
#include <wx/weakref.h>

#include "MessageBox.h"
#include "doc/DocOps.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Filename.h"
#include "foundation/Settings.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "ops/CarReportMgr.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "track/Tracks.h"
#include "trains/Car.h"
#include "trains/CartypeEx.h"
#include "undo/LocationTasks.h"
#include "view/KZMView.h"
#include "view/KZMViewDrop.h"
#include "view/ViewCommandServices.h"

namespace {

constexpr int kLocationChangedMessage = 0x802F;

GridServices& DefaultServices()
{
    static GridServices services;
    return services;
}

GridServices* g_services = nullptr;

// Columns with these titles show the row's id; FillRow and AppendGroupedRows ask here before they
// read a field by the title.
bool IsIdTitle(const CString& title)
{
    return title.CompareNoCase("ID") == 0 || title.CompareNoCase("Row") == 0;
}

// Car types and loads dragged from a chooser onto the grid's window.
class GridDropTarget : public wxDropTarget {
public:
    // The base class takes ownership of the data object.
    explicit GridDropTarget(CManagedGridCtrl* grid) : wxDropTarget(new wxTextDataObject), m_grid(grid) {}
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override
    {
        // A new drag may carry other data, so the text of the last one is dropped.
        m_text.Empty();
        if (m_grid)
            m_grid->OnDragEnter();
        return OnDragOver(x, y, def);
    }
    void OnLeave() override
    {
        if (m_grid)
            m_grid->OnDragLeave();
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        if (!m_grid)
            return wxDragNone;
        // The text is read once and kept for the rest of the drag, as this is called for each move
        // of the mouse.
        if (m_text.IsEmpty() && GetData())
            m_text = CKZMView::GetDataObjectText(*GetDataObject());
        // The data cannot be read yet: the proposed result is answered so that a drop stays
        // possible, and OnData decides with the text in hand.
        if (m_text.IsEmpty())
            return def;
        return m_grid->OnDragOver(wxPoint(x, y), m_text) ? wxDragCopy : wxDragNone;
    }
    // Only after a true answer does wxWidgets go on to OnData, where the drop is carried out.
    bool OnDrop(wxCoord, wxCoord) override { return m_grid != nullptr; }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        if (!m_grid || !GetData())
            return wxDragNone;
        const CString text = CKZMView::GetDataObjectText(*GetDataObject());
        m_text.Empty();
        return m_grid->OnDrop(wxPoint(x, y), text) ? def : wxDragNone;
    }

private:
    // Becomes null when the grid is destroyed, which is why each handler tests it first.
    wxWeakRef<CManagedGridCtrl> m_grid;
    CString m_text;
};

// A cell of a group's header row: shaded; the first spans the row and shows
// the group column's title and the group's text in bold. The group column's
// cell holds the group's text, by which the rows keep to their group.
class GroupHeaderCell : public CGridItem {
public:
    GroupHeaderCell(const CString& key, const CString& label, bool first) : m_label(label), m_first(first)
    {
        SetText(key);
        SetEditable(false);
    }
    bool SpansRow() const override { return m_first; }
    void Draw(wxDC& dc, const wxRect& rect, bool selected) override
    {
        if (!selected) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(226, 226, 226)));
            dc.DrawRectangle(rect);
        }
        if (!m_first)
            return;
        wxFont font = dc.GetFont();
        font.MakeBold();
        // The font changer and the clipper restore the DC when they go out of scope, so cells
        // drawn later do not turn bold or stay clipped.
        wxDCFontChanger bold(dc, font);
        wxRect inner = rect;
        inner.Deflate(2, 1);
        wxDCClipper clip(dc, rect);
        dc.DrawLabel(wxString::FromUTF8(m_label.c_str()), inner, wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
    }

private:
    CString m_label;
    bool m_first;
};

} // namespace

// --- services

CKZMDoc* GridServices::GetCurrentDoc()
{
    return GetShellServices().GetActiveDoc();
}

Layout* GridServices::GetCurrentLayout()
{
    CKZMDoc* doc = GetCurrentDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

// Takes over the task. With no document the task is destroyed and nothing is told; a document
// without a view still gets it.
void GridServices::PushLocationTask(std::unique_ptr<CTask> task)
{
    CKZMDoc* doc = GetCurrentDoc();
    if (!doc)
        return;
    doc->PushTask(std::move(task));
    if (CKZMView* view = doc->GetFirstView()) {
        SendToView(*view, ID_REFRESH);
        SendToView(*view, kLocationChangedMessage);
    }
}

bool GridServices::ChooseSound(wxWindow* /*parent*/, const CString& start, CString& chosen)
{
    return GetViewCommandServices().ChooseSound("Layout", start, chosen);
}

// Without a document or a view the answer is no; ReplaceCarType below keeps to the same rule.
bool GridServices::CarSwapAllowed(Car* car, const CString& dragText)
{
    CKZMDoc* doc = GetCurrentDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    return view && view->CarSwapAllowed(car, dragText);
}

bool GridServices::ReplaceCarType(CartypeEx* type, Car* car)
{
    CKZMDoc* doc = GetCurrentDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    return view && view->ReplaceCarType(type, car);
}

void GridServices::ShowSwapCarPopup(Car* car, const CString& dragText, const wxPoint& screenPoint)
{
    CKZMDoc* doc = GetCurrentDoc();
    CKZMView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view || !car || !view->GetCanvas())
        return;
    // The popup is given only a point, so the view must know the car and the dragged text before
    // it opens. The point comes in screen coordinates and is turned into those of the view's
    // canvas.
    view->SetSwapDropTarget(*car, dragText);
    view->ShowSwapCarPopup(view->GetCanvas()->ScreenToClient(screenPoint));
}

GridServices& GetGridServices()
{
    return g_services ? *g_services : DefaultServices();
}

// Answers the services set before, null when the default ones were in use, so a caller can put
// them back by passing that value in again. The pointer is not owned: the object must live as long
// as it is set.
GridServices* SetGridServices(GridServices* services)
{
    GridServices* old = g_services;
    g_services = services;
    return old;
}

// --- the grid

CManagedGridCtrl::CManagedGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size)
    : CDataGridCtrl(parent, id, pos, size)
{
    Bind(VM_EVT_GRID_CELL_EDITED, &CManagedGridCtrl::OnCellEditedEvent, this);
    Bind(wxEVT_GRID_SELECT_CELL, &CManagedGridCtrl::OnSelectCell, this);
    // The window owns the target. It is set on the cell area, so drag points are relative to that
    // area and not to the whole grid.
    GetGridWindow()->SetDropTarget(new GridDropTarget(this));
}

CManagedGridCtrl::~CManagedGridCtrl() = default;

ManagedObj* CManagedGridCtrl::GetRowById(int id)
{
    IObjManager* manager = GetManager();
    return manager ? manager->FindById(id) : nullptr;
}

ManagedObj* CManagedGridCtrl::GetRowOfGridRow(int gridRow)
{
    const CGridRow* row = GetItems().GetRow(gridRow);
    return row ? GetRowById(static_cast<int>(row->data)) : nullptr;
}

// With no manager the grid is emptied. Otherwise the columns are made once, the rows are filled
// when there are none or a full refill is asked for, and the selection follows the manager's
// current row. Changed fields in existing rows are therefore not picked up without fullRefill.
void CManagedGridCtrl::Reload(bool fullRefill)
{
    IObjManager* manager = GetManager();
    if (!manager) {
        if (GetNumberRows() > 0)
            DeleteRows(0, GetNumberRows());
        m_selectedRow = -1;
        m_pendingRow = -1;
        Refresh();
        return;
    }
    if (GetNumberCols() == 0) {
        ApplyGridSettings();
        SetupColumns(manager->GetColList());
    }
    if (GetNumberRows() == 0 || fullRefill) {
        RefreshRows();
        int total = 0;
        for (int c = 0; c < GetNumberCols(); ++c)
            total += GetColSize(c);
        // Columns that fill less than three quarters of the width are sized automatically: in a
        // client area 1000 wide the limit is 750, so a total of 600 turns it on and 800 does not.
        if (total < GetClientSize().x * 3 / 4)
            SetColumnAutoSize(true);
    }
    if (GetSelectedRowIndex() != manager->GetCurIndex())
        SelectObjectRow(manager->GetCurRow());
}

void CManagedGridCtrl::RefreshRows()
{
    BeginBatch();
    if (GetNumberRows() > 0)
        DeleteRows(0, GetNumberRows());
    // Both are row numbers of the rows just deleted and would point at other objects after the
    // refill.
    m_selectedRow = -1;
    m_pendingRow = -1;
    ForgetSort();
    if (IObjManager* manager = GetManager()) {
        manager->ClearChoiceCache();
        // Car rows read their car for every field: looked up by number at once.
        CarLookupScope cars;
        GetItems().HoldAppends(true);
        // The bound check also guards AppendGroupedRows, which indexes m_columns with the group
        // column; a column past the end gives a plain list.
        if (IsGrouped() && m_groupColumn < static_cast<int>(m_columns.size())) {
            AppendGroupedRows(*manager);
        } else {
            for (int i = 0; i < manager->GetCount(); ++i) {
                const ManagedObj& row = manager->GetAt(i);
                // Objects with an id of zero or less get no row. Zero is also the mark of a group
                // header.
                if (row.id > 0)
                    CreateRowForObject(row);
            }
        }
        GetItems().HoldAppends(false);
    }
    EndBatch();
}

void CManagedGridCtrl::SetupColumns(const ColList& columns)
{
    ClearColumns();
    const uint32_t options = GetGridOptions();
    // The number column goes in first, so the manager's columns move up by one: its column 0
    // becomes grid column 1.
    if (ShowIdColumn() && !(options & GRIDOPT_NO_ID_COLUMN))
        AddColumn(ColDef((options & GRIDOPT_ROW_NUMBERED) ? "Row" : "ID", 30,
                         COLDEF_READ_ONLY | COLDEF_NO_XML, nullptr, CString(), CString()));
    for (const ColDef& c : columns)
        AddColumn(c);
}

void CManagedGridCtrl::AddColumn(const ColDef& column)
{
    // m_columns and the grid's columns grow together, so one index serves both. A hidden column
    // keeps its place for the same reason.
    m_columns.push_back(column);
    const int col = InsertColumnAtEnd(column.name, column.width,
                                      (column.flags & COLDEF_CHECK) ? kGridHeaderCheckImage : -1);
    if (column.flags & COLDEF_HIDDEN)
        HideCol(col);
}

void CManagedGridCtrl::ClearColumns()
{
    ClearGridColumns();
    m_columns.clear();
}

namespace {

// The cell class a column's flags ask for, made afresh.
std::unique_ptr<CGridItem> MakeCellFor(const ColDef& column, const ManagedObj& row,
                                       const CString& text)
{
    // The flags are tested in the order FillRow uses, image first, so a column with both the image
    // and the check flag gets an image cell in both places. FillRow's cast of a replaced cell
    // relies on this; keep the two in step.
    if (column.flags & COLDEF_IMAGE)
        return std::make_unique<CCallbackImageGridItem>(row.id, column.drawFunction);
    if (column.flags & COLDEF_COLOUR)
        return std::make_unique<CColorItem>(row.GetColor());
    if (column.flags & COLDEF_MULTI_LINE)
        return std::make_unique<CMultiLineTextItem>(text, GRID_VALIGN_BOTTOM);
    if (column.flags & COLDEF_CHECK)
        return std::make_unique<CGridItem>();
    return std::make_unique<CVertTextGridItem>(text, GRID_VALIGN_BOTTOM);
}

} // namespace

// Writes the object's fields into the cells of one row. An empty column name and a mask of 0 mean
// no limit; otherwise only the column of that name, or the columns with at least one flag of the
// mask, are written. The row's id is stored in either case.
void CManagedGridCtrl::FillRow(int gridRow, const ManagedObj& row, const CString& column,
                               uint32_t mask)
{
    CGridItemTable& table = GetItems();
    if (!table.GetRow(gridRow))
        return;
    const int id = GetRowId(row);
    table.SetRowData(gridRow, id);
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const ColDef& def = m_columns[c];
        const uint32_t flags = static_cast<uint32_t>(def.flags);
        if (!column.IsEmpty() && column.CompareNoCase(def.name) != 0)
            continue;
        if (mask != 0 && !(flags & mask))
            continue;
        const CString text = IsIdTitle(def.name) ? IntToStr(id) : row.GetField(def.name);
        CGridItem* cell = table.GetItem(gridRow, c);
        if (flags & COLDEF_IMAGE) {
            // A cell already of the right class is kept and updated; only a missing or different
            // one is replaced. The colour and text branches do the same.
            auto* image = dynamic_cast<CCallbackImageGridItem*>(cell);
            if (image)
                image->SetUserWord(id);
            else
                image = static_cast<CCallbackImageGridItem*>(
                    cell = table.ReplaceItem(gridRow, c, MakeCellFor(def, row, text)));
            FillCarPictureCell(*image, row);
        } else if (flags & COLDEF_COLOUR) {
            if (!dynamic_cast<CColorItem*>(cell))
                cell = table.ReplaceItem(gridRow, c, MakeCellFor(def, row, text));
            cell->SetColourValue(row.GetColor());
        } else if (flags & COLDEF_MULTI_LINE) {
            if (!dynamic_cast<CVertTextGridItem*>(cell))
                cell = table.ReplaceItem(gridRow, c, MakeCellFor(def, row, text));
            cell->SetText(text);
        } else if (flags & COLDEF_CHECK) {
            if (!cell)
                cell = table.ReplaceItem(gridRow, c, MakeCellFor(def, row, text));
            // Only the first letter counts: "Yes" and "y" show the check, "No" and an empty field
            // clear it.
            cell->SetImage(!text.IsEmpty() && (text[0] == 'Y' || text[0] == 'y') ? kGridCheckImage : -1);
        } else {
            if (!dynamic_cast<CVertTextGridItem*>(cell))
                cell = table.ReplaceItem(gridRow, c, MakeCellFor(def, row, text));
            cell->SetText(text);
        }
        if (!cell)
            continue;
        cell->SetOptionCell((flags & COLDEF_OPTIONS) != 0);
        const auto* location = dynamic_cast<const TrackLocn*>(&row);
        // The first rule that fits decides: a read-only column, a row with flag bit 0x1, an
        // industry-only column on a location of another kind, an empty field in a column that is
        // read-only when empty. Rows that are no TrackLocn pass the industry rule. Boolean cells
        // keep their own setting.
        bool editable = true;
        if (flags & COLDEF_READ_ONLY)
            editable = false;
        else if (row.flags & 0x1)
            editable = false;
        else if ((flags & COLDEF_INDUSTRY_ONLY) && location && location->kind != TLK_INDUSTRY)
            editable = false;
        else if ((flags & COLDEF_EMPTY_READ_ONLY) && text.IsEmpty())
            editable = false;
        else if (cell->GetValueKind() == GridValueKind::Boolean)
            editable = cell->IsEditable();
        // Picture cells are left with the setting they were made with.
        if (!dynamic_cast<CCallbackImageGridItem*>(cell))
            cell->SetEditable(editable);
    }
    // Inside a batch the repaint is left to EndBatch, so a full refill does not ask for one per
    // row.
    if (!GetBatchCount() && GetNumberCols() > 0)
        RefreshBlock(gridRow, 0, gridRow, GetNumberCols() - 1);
}

void CManagedGridCtrl::FillCarPictureCell(CCallbackImageGridItem& cell, const ManagedObj& row)
{
    cell.SetObjectNumber(StrToInt(row.GetField("Car_ID")));
    // The next paint looks at the car again: one that changed is drawn anew.
    cell.ForgetPicture();
}

// Makes one cell of the fitting class per column, still without text, and lets FillRow write the
// values. The order matters, as FillRow does nothing for a row that is not in the table yet.
// Answers the new grid row.
int CManagedGridCtrl::CreateRowForObject(const ManagedObj& row)
{
    std::vector<std::unique_ptr<CGridItem>> cells;
    cells.reserve(m_columns.size());
    for (const ColDef& def : m_columns)
        cells.push_back(MakeCellFor(def, row, CString()));
    const int index = GetItems().AppendRow(std::move(cells)).index;
    FillRow(index, row);
    return index;
}

// Unlike CreateRowForObject, also makes the object the manager's current row.
int CManagedGridCtrl::AddRowForObject(const ManagedObj& row)
{
    const int index = CreateRowForObject(row);
    GetItems().SetRowData(index, GetRowId(row));
    if (IObjManager* manager = GetManager())
        manager->SetCurRow(&row);
    return index;
}

// Adds an object to the manager, not to the grid, and answers the manager's index or -1. With
// newId false the id that NewRow gave stays.
int CManagedGridCtrl::AddNewRow(const ManagedObj* model, bool newId)
{
    IObjManager* manager = GetManager();
    if (!manager)
        return -1;
    std::unique_ptr<ManagedObj> row(manager->NewRow(model));
    if (!row)
        return -1;
    if (newId)
        row->id = manager->GetIdSet().NextFreeId();
    row->manager = manager;
    // Append is given a reference, and the object made here is destroyed on return. Callers must
    // therefore go on with the manager's row at the index, as AppendRowOnEnter does.
    return manager->Append(*row);
}

void CManagedGridCtrl::DeleteRow(ManagedObj* row)
{
    IObjManager* manager = GetManager();
    if (!row || !manager)
        return;
    // The index is looked up while the row still has its id, since the id is set to 0 before the
    // removal. No grid row is deleted in this method.
    const int index = manager->FindIndexById(row->id);
    if (index < 0)
        return;
    const int oldId = row->id;
    row->id = 0;
    manager->GetIdSet().Remove(oldId);
    manager->RemoveAt(index);
}

int CManagedGridCtrl::AppendRowOnEnter()
{
    IObjManager* manager = GetManager();
    if (!manager || (GetGridOptions() & GRIDOPT_READ_ONLY))
        return -1;
    const int index = AddNewRow(nullptr, true);
    if (index < 0)
        return -1;
    // Turns the manager's index into a grid row. The two can differ: with three objects under two
    // headers the new object has index 3, while five grid rows stand before it.
    return AddRowForObject(manager->GetAt(index));
}

ManagedObj* CManagedGridCtrl::GetSelectedObject()
{
    return m_selectedRow >= 0 ? GetRowOfGridRow(m_selectedRow) : nullptr;
}

// Searches by id, since sorting and group headers move rows away from the manager's order. Answers
// the grid row, or -1 when the object is null or has no row; in the latter case the old selection
// stays.
int CManagedGridCtrl::SelectObjectRow(const ManagedObj* row)
{
    if (!row) {
        ClearSelection();
        m_selectedRow = -1;
        return -1;
    }
    const int id = GetRowId(*row);
    int found = -1;
    for (int r = 0; r < GetNumberRows() && found < 0; ++r)
        if (GetItems().GetRowData(r) == id)
            found = r;
    // A row that is already selected is left alone, so the cursor and the scroll position do not
    // move.
    if (found < 0 || found == m_selectedRow)
        return found;
    // Until a cell has had the cursor its column is -1; column 0 is used then.
    SetGridCursor(found, std::max(0, GetGridCursorCol()));
    SelectRow(found);
    MakeCellVisible(found, std::max(0, GetGridCursorCol()));
    m_selectedRow = found;
    return found;
}

// Follows each move of the grid cursor, by the user or by SetGridCursor. Skip lets the grid carry
// out the move itself.
void CManagedGridCtrl::OnSelectCell(wxGridEvent& event)
{
    event.Skip();
    m_selectedRow = event.GetRow();
}

// --- groups

void CManagedGridCtrl::SetGroupColumn(int col)
{
    // Every negative column means no grouping and is kept as -1. Headers are rows of the table, so
    // a change needs a refill; a grid without columns only remembers the value.
    m_groupColumn = col < 0 ? -1 : col;
    if (GetManager() && GetNumberCols() > 0)
        RefreshRows();
}

// Row data 0 marks a header, so a data row must never hold 0. In a grid that is not grouped no row
// counts as a header.
bool CManagedGridCtrl::IsGroupRow(int gridRow) const
{
    const CGridRow* row = GetItems().GetRow(gridRow);
    return IsGrouped() && row && row->data == 0;
}

int CManagedGridCtrl::GetDataRowCount() const
{
    if (!IsGrouped())
        return GetNumberRows();
    int n = 0;
    // Each row that is no header adds 1: seven rows with two headers give 5.
    for (int r = 0; r < GetNumberRows(); ++r)
        n += !IsGroupRow(r);
    return n;
}

void CManagedGridCtrl::ExpandAllGroups(bool expand)
{
    if (!IsGrouped())
        return;
    BeginBatch();
    for (int r = 0; r < GetNumberRows(); ++r) {
        // Headers are never hidden, so a collapsed grid still shows one line for each group.
        if (IsGroupRow(r))
            continue;
        if (expand)
            ShowRow(r);
        else
            HideRow(r);
    }
    EndBatch();
}

CString CManagedGridCtrl::GroupKeyOf(const CGridRow& row) const
{
    // A group column of -1 becomes the largest size_t here, fails the bound check and gives the
    // empty key.
    const auto col = static_cast<size_t>(m_groupColumn);
    return col < row.cells.size() && row.cells[col] ? row.cells[col]->GetText() : CString();
}

// Collects the key and manager index of each shown object, sorts by key and appends a header
// wherever the key changes. Objects with the keys B, A, B give header A, one row, header B, two
// rows.
void CManagedGridCtrl::AppendGroupedRows(IObjManager& manager)
{
    const ColDef& def = m_columns[m_groupColumn];
    struct Keyed {
        CString key;
        int index;
    };
    std::vector<Keyed> rows;
    rows.reserve(manager.GetCount());
    for (int i = 0; i < manager.GetCount(); ++i) {
        const ManagedObj& row = manager.GetAt(i);
        if (row.id > 0)
            rows.push_back({IsIdTitle(def.name) ? IntToStr(GetRowId(row)) : row.GetField(def.name), i});
    }
    // The stable sort keeps the manager's order among rows of the same group.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        return CDataGridCtrl::CompareCellTexts(a.key, b.key) < 0;
    });
    const CString* previous = nullptr;
    for (const Keyed& row : rows) {
        // Uses the comparison of the sort, so keys that compare equal share one header, which
        // shows the text of the first.
        if (!previous || CDataGridCtrl::CompareCellTexts(*previous, row.key) != 0) {
            std::vector<std::unique_ptr<CGridItem>> cells;
            for (size_t c = 0; c < m_columns.size(); ++c) {
                // The group column keeps the key the sort reads; the first
                // cell, spanning the row, shows it.
                const bool keyCell = static_cast<int>(c) == m_groupColumn;
                cells.push_back(std::make_unique<GroupHeaderCell>(keyCell ? row.key : CString(),
                                                                  def.name + ": " + row.key, c == 0));
            }
            GetItems().AppendRow(std::move(cells)).data = 0;
        }
        // Points into rows, which is not changed during the loop, so the pointer stays valid.
        previous = &row.key;
        CreateRowForObject(manager.GetAt(row.index));
    }
}

// Orders two rows by group alone, and 0 means the group does not decide. In one group a header
// compared with a data row gives 0 - 1 = -1 and so comes first.
int CManagedGridCtrl::CompareGroups(const CGridRow& a, const CGridRow& b) const
{
    if (!IsGrouped())
        return 0;
    if (const int d = CompareCellTexts(GroupKeyOf(a), GroupKeyOf(b)))
        return d;
    // The header leads its group.
    return (b.data == 0) - (a.data == 0);
}

int CManagedGridCtrl::CompareRows(const CGridRow& a, const CGridRow& b, int col) const
{
    return CDataGridCtrl::CompareRows(a, b, col);
}

// The field holds a file name without its folder: "Horn.wav" starts the chooser at
// Sounds/Layout/Horn.wav in the application data folder, and FileNameOf shortens the choice again.
// On cancel the result is empty and the answer false.
bool CManagedGridCtrl::ChooseSoundFile(wxWindow* parent, const CString& current, CString& result)
{
    result.Empty();
    CString start;
    if (!current.IsEmpty())
        start = GetAppDataFolder() + "/Sounds/Layout/" + current;
    CString chosen;
    if (!GetGridServices().ChooseSound(parent, start, chosen))
        return false;
    result = FileNameOf(chosen);
    return true;
}

// Carries the text of an edited cell to its object. GRID_COMMIT_NONE means there was nothing to
// write, GRID_COMMIT_CHANGED that the value was handed on, and GRID_COMMIT_REFILL that the user
// declined, so the cell must be filled from the object again.
int CManagedGridCtrl::CommitCellEdit(int gridRow, int col, ::Layout* layout)
{
    ManagedObj* row = GetRowOfGridRow(gridRow);
    CGridItem* cell = GetItem(gridRow, col);
    if (!row || !cell || col < 0 || col >= static_cast<int>(m_columns.size()))
        return GRID_COMMIT_NONE;
    const ColDef& def = m_columns[col];
    const uint32_t flags = static_cast<uint32_t>(def.flags);
    CString text = cell->GetText();
    text.Trim();
    const CString old = row->GetField(def.name);
    if (text == old)
        return GRID_COMMIT_NONE;
    auto* location = dynamic_cast<TrackLocn*>(row);
    // Renaming a track label touches more than this row, so it is confirmed with the number of
    // tracks that carry the old label and pushed as a task instead of a plain SetField. Lacking a
    // flag, a layout or a TrackLocn, the edit takes the plain way below.
    if ((flags & COLDEF_TRACK_LABEL) && (flags & COLDEF_RENAME_LABEL) && layout && location) {
        const int tracks = static_cast<int>(layout->GetTracks().FindTracksByLabel(old).size());
        if (!ConfirmLabelChange(old, text, tracks))
            return GRID_COMMIT_REFILL;
        GetGridServices().PushLocationTask(
            std::make_unique<CModLocTask>(layout, *location, def.name, text, true));
        return GRID_COMMIT_CHANGED;
    }
    // A text with this beginning is the list entry that opens the chooser and must not be stored;
    // the chosen file's name takes its place.
    if ((flags & COLDEF_SOUND) && StrStartsWith(text, "Sound Chooser", true)) {
        CString chosen;
        // Cancelled: the row keeps its sound and the cell shows it again.
        if (!ChooseSoundFile(this, old, chosen))
            return GRID_COMMIT_REFILL;
        text = chosen;
    }
    row->SetField(def.name, text);
    return GRID_COMMIT_CHANGED;
}

void CManagedGridCtrl::OnCellEditedEvent(wxCommandEvent& event)
{
    if (auto* cell = static_cast<CGridItem*>(event.GetClientData()))
        OnGridCellEdited(*cell);
}

void CManagedGridCtrl::OnGridCellEdited(CGridItem& cell)
{
    const int gridRow = cell.GetRowIndex();
    if (gridRow < 0)
        return;
    const int result = CommitCellEdit(gridRow, cell.GetColumn(), GetGridServices().GetCurrentLayout());
    if (result == GRID_COMMIT_NONE)
        return;
    // The object is looked up again after the commit and the whole row is filled, so other cells
    // that depend on the edited field are brought up to date. After a declined edit this restores
    // the old text.
    if (const ManagedObj* row = GetRowOfGridRow(gridRow))
        FillRow(gridRow, *row);
}

void CManagedGridCtrl::RebuildOptionList(CGridItem& cell)
{
    IObjManager* manager = GetManager();
    const int col = cell.GetColumn();
    if (!manager || col < 0 || col >= static_cast<int>(m_columns.size()))
        return;
    // Emptied first, so that the column's function does not answer from choices cached before.
    manager->ClearChoiceCache();
    const ColDef& def = m_columns[col];
    ManagedObj* row = GetRowOfGridRow(cell.GetRowIndex());
    if (!def.cellFunction)
        return;
    std::vector<CString> choices;
    // Only columns with one of these flags hand their textC to the function; for the others it
    // gets an empty text.
    const bool extra = (def.flags & (COLDEF_TRACK_LABEL | COLDEF_OPTIONS_EXTRA)) != 0;
    def.cellFunction(row, choices, extra ? def.textC : CString());
    cell.SetOptions(std::move(choices));
}

// --- car types dropped on car pictures

void CManagedGridCtrl::SetPendingRow(int gridRow)
{
    // Drag-over calls come in quick succession for one row; nothing is repainted until the row
    // changes. A row outside the grid ends with no row pending.
    if (gridRow == m_pendingRow)
        return;
    FlushPendingRow();
    if (gridRow < 0 || gridRow >= GetNumberRows())
        return;
    m_pendingRow = gridRow;
    if (GetNumberCols() > 0)
        RefreshBlock(gridRow, 0, gridRow, GetNumberCols() - 1);
}

void CManagedGridCtrl::FlushPendingRow()
{
    if (m_pendingRow < 0)
        return;
    const int row = m_pendingRow;
    // Cleared before the repaint is asked for, so the row is painted as no longer pending. The
    // bound check below covers rows deleted in the meantime.
    m_pendingRow = -1;
    if (row < GetNumberRows() && GetNumberCols() > 0)
        RefreshBlock(row, 0, row, GetNumberCols() - 1);
}

CarReport* CarReportOfRow(CManagedGridCtrl& grid, int gridRow)
{
    return dynamic_cast<CarReport*>(grid.GetRowOfGridRow(gridRow));
}

// Null when the row's object is no CarReport or its model object is no Car.
Car* CManagedGridCtrl::GetCarOfRow(int gridRow)
{
    CarReport* report = CarReportOfRow(*this, gridRow);
    return report ? dynamic_cast<Car*>(report->GetModelObject()) : nullptr;
}

bool CManagedGridCtrl::HasCarColumn() const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [](const ColDef& c) { return (c.flags & COLDEF_CAR) != 0; });
}

bool CManagedGridCtrl::HasImageOrCheckColumn() const
{
    return std::any_of(m_columns.begin(), m_columns.end(), [](const ColDef& c) {
        // Hidden columns do not count here, whereas HasCarColumn counts them too.
        return !(c.flags & COLDEF_HIDDEN) && (c.flags & (COLDEF_IMAGE | COLDEF_CHECK));
    });
}

bool CManagedGridCtrl::HitTest(const wxPoint& point, int& row, int& col)
{
    // XYToCell expects coordinates of the whole scrolled area, so the window point is converted
    // first. Outside the cells row or col is -1 and the answer false.
    const wxGridCellCoords cell = XYToCell(CalcUnscrolledPosition(point));
    row = cell.GetRow();
    col = cell.GetCol();
    return row >= 0 && col >= 0;
}

void CManagedGridCtrl::OnDragEnter()
{
    m_pendingRow = -1;
}

void CManagedGridCtrl::OnDragLeave()
{
    FlushPendingRow();
}

bool CManagedGridCtrl::OnDragOver(const wxPoint& point, const CString& text)
{
    int row = -1, col = -1;
    // Only picture columns take a drop; the column's bound is checked before its flags are read.
    if (!HitTest(point, row, col) || col >= static_cast<int>(m_columns.size()) ||
        !(m_columns[col].flags & COLDEF_IMAGE))
        return false;
    if (!GetGridServices().CarSwapAllowed(GetCarOfRow(row), text))
        return false;
    // Set only once the swap is allowed, because OnDrop takes its car from the pending row and not
    // from the drop point.
    SetPendingRow(row);
    return true;
}

bool CManagedGridCtrl::OnDrop(const wxPoint& point, const CString& text)
{
    GridServices& services = GetGridServices();
    CKZMDoc* doc = services.GetCurrentDoc();
    if (!doc || !doc->GetFirstView() || text.IsEmpty())
        return false;
    Car* car = GetCarOfRow(m_pendingRow);
    // Texts with this prefix lead to the popup, and the grid itself changes nothing. Others must
    // name a car type, which replaces the car's type at once.
    if (StrStartsWith(text, kCarSwapDragPrefix, true)) {
        if (!car)
            return false;
        // Handed over in screen coordinates, because the popup opens on the view's canvas and not
        // on this grid.
        services.ShowSwapCarPopup(car, text, GetGridWindow()->ClientToScreen(point));
        return true;
    }
    int index = -1;
    CartypeEx* type = ParseCartypeDragText(text, FindDragCollection, index);
    if (!type || !car || !services.ReplaceCarType(type, car))
        return false;
    // Must come before FlushPendingRow, which sets the row number to -1. The refill makes the cell
    // forget its old picture.
    if (const ManagedObj* row = GetRowOfGridRow(m_pendingRow))
        FillRow(m_pendingRow, *row);
    FlushPendingRow();
    return true;
}
