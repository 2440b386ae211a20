/*
 * Turns what the user does in an operations grid into work on the rows behind it. Menu picks and
 * the Ctrl+A and Ctrl+C keys meet in RunCommand, which offers a command to the concrete grid first
 * and then handles the shared ones. The selection and the title of the clicked column, both
 * settled as the context menu opens, decide what a command acts on. Grid rows carry an id as row
 * data, so a row can be found again after positions have shifted. SetupColumns has to run before a
 * column layout can be restored or saved.
 */
#include "ops/RRDataGridCtrl.h"

#include <algorithm>
#include <set>
#include <vector>

#include <wx/menu.h>

#include "doc/KZMDoc.h"
#include "foundation/Clipboard.h"
#include "foundation/ObjManager.h"
#include "foundation/Settings.h"
#include "kit/CommandIds.h"
#include "kit/GridFieldChooser.h"
#include "kit/GridPrintout.h"
#include "kit/GridRowIds.h"
#include "kit/PopupTracking.h"
#include "kit/WinUtils.h"
#include "ops/OpsGridActions.h"
#include "ops/OpsGridMenu.h"
#include "ops/TrackLocn.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/LoadManager.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

constexpr int kImageRowHeight = 36;
constexpr int kHeaderHeight = 20;

// Every command of the grid's menu, in one list for binding and enabling.
constexpr int kCommands[] = {
    ID_GRID_ADD_ROW,         ID_GRID_DUPLICATE_ROW,      ID_GRID_DELETE_ROW,
    ID_GRID_COPY,            ID_GRID_SELECT_ALL,         ID_GRID_PRINT,
    ID_GRID_REFRESH,         ID_GRID_EXPAND_ALL,         ID_GRID_COLLAPSE_ALL,
    ID_GRID_FIELD_CHOOSER,   ID_GRID_GROUP_BY_BOX,       ID_GRID_AUTO_RESIZE,
    ID_GRID_ZOOM_TO_CAR,     ID_GRID_CAR_PROPERTIES,     ID_GRID_TRAIN_PROPERTIES,
    ID_GRID_ZOOM_TO_TRACK,   ID_GRID_TRACK_PROPERTIES,   ID_GRID_ZOOM_TO_LOCATION,
    ID_GRID_LOCATION_PROPERTIES, ID_GRID_SHOW_WAYBILL,
};

// Tells the shared commands from everything else that arrives as a menu event. An id missing from
// kCommands is neither enabled nor run here, unless the concrete grid claims it as its own.
bool IsGridCommand(int command)
{
    return std::find(std::begin(kCommands), std::end(kCommands), command) != std::end(kCommands);
}

} // namespace

CRRDataGridCtrl::CRRDataGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : CManagedGridCtrl(parent, id, pos, size)
{
    SetColLabelSize(kHeaderHeight);
    Bind(wxEVT_CONTEXT_MENU, &CRRDataGridCtrl::OnContextMenu, this);
    Bind(wxEVT_KEY_DOWN, &CRRDataGridCtrl::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CRRDataGridCtrl::OnKeyUp, this);
    // Bound without an id, so menu events of every command come here; OnMenuCommand skips the ones
    // it does not know, and they travel on.
    Bind(wxEVT_MENU, &CRRDataGridCtrl::OnMenuCommand, this);
    Bind(wxEVT_GRID_SELECT_CELL, &CRRDataGridCtrl::OnSelectionChanging, this);
    Bind(wxEVT_GRID_RANGE_SELECTING, &CRRDataGridCtrl::OnSelectionChanging, this);
}

CRRDataGridCtrl::~CRRDataGridCtrl()
{
    // A parent deletes its child windows without Destroy, and the concrete
    // grid is gone by now: the index comes from the set-up.
    if (m_savedStateIndex >= 0)
        SaveGridState(m_savedStateIndex);
    // The weak reference is already null if the chooser went first, so it is not destroyed twice.
    if (m_fieldChooser)
        m_fieldChooser->Destroy();
}

void CRRDataGridCtrl::SetupColumns(const ColList& columns)
{
    // The columns must exist before a layout can be applied to them, and the row heights come last
    // because they depend on whether there is a picture or check column. Storing the index also
    // arms the save in the destructor.
    CManagedGridCtrl::SetupColumns(columns);
    m_savedStateIndex = GetStateIndex();
    LoadGridState(m_savedStateIndex);
    ApplyRowHeights();
}

void CRRDataGridCtrl::ApplyGridSettings()
{
    CManagedGridCtrl::ApplyGridSettings();
    ApplyRowHeights();
}

void CRRDataGridCtrl::ApplyRowHeights()
{
    // The second argument of SetDefaultRowSize resizes the rows already there, not just later
    // ones. Without such a column the default height stays as it is.
    if (HasImageOrCheckColumn())
        SetDefaultRowSize(kImageRowHeight, true);
    SetColLabelSize(kHeaderHeight);
}

// --- rows and objects

int CRRDataGridCtrl::FindRowById(int number, int* managerIndex)
{
    // The search takes two steps: the number is matched as text against the manager's Car_ID
    // field, then the grid is scanned for the row whose data is that manager row's id. For number
    // 42, a match at manager index 3 with id 7 leads to the grid row whose data is 7. The index is
    // preset to -1 so that a failed search leaves no old value behind.
    if (managerIndex)
        *managerIndex = -1;
    IObjManager* manager = GetManager();
    if (!manager)
        return -1;
    CString wanted;
    wanted.Format("%d", number);
    for (int i = 0; i < manager->GetCount(); ++i) {
        const ManagedObj& row = manager->GetAt(i);
        if (row.GetField("Car_ID") != wanted)
            continue;
        if (managerIndex)
            *managerIndex = i;
        for (int r = 0; r < GetNumberRows(); ++r)
            if (GetItems().GetRowData(r) == row.id)
                return r;
        // The manager has the row but the grid does not show it. The caller gets -1 together with
        // a valid index, which is how RefreshObjectRow knows that it has to add a row.
        return -1;
    }
    return -1;
}

bool CRRDataGridCtrl::RefreshObjectRow(CObj* object, uint32_t columnMask)
{
    if (!object)
        return false;
    int index = -1;
    const int row = FindRowById(object->id, &index);
    IObjManager* manager = GetManager();
    if (!manager || index < 0)
        return true; // an object without a manager row has nothing to show
    ManagedObj& managed = manager->GetAt(index);
    if (row >= 0)
        FillRow(row, managed, CString(), columnMask);
    else
        AddRowForObject(managed);
    return true;
}

void CRRDataGridCtrl::PruneVanishedCarRows(Trains& trains)
{
    if (!HasCarColumn())
        return;
    std::set<int32_t> cars;
    trains.CollectCarIds(cars, false);
    // Bottom up, because deleting a row moves up the ones below it: going down, removing row 2
    // would put the old row 3 in its place and the loop would step over it. The row data is
    // compared directly with the car ids.
    for (int row = GetNumberRows() - 1; row >= 0; --row)
        if (!cars.count(static_cast<int32_t>(GetItems().GetRowData(row))))
            DeleteRows(row, 1);
}

void CRRDataGridCtrl::ZoomToLabelledTracks(const CString& label)
{
    CKZMDoc* doc = GetGridServices().GetCurrentDoc();
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    if (doc && layout)
        ::ZoomToLabelledTracks(*doc, *layout, label);
}

ManagedObj* CRRDataGridCtrl::GetRowObject()
{
    return GetSelectedObject();
}

Car* CRRDataGridCtrl::GetRowCar()
{
    ManagedObj* row = GetRowObject();
    // The cast yields null for a row with no model object or with one of another kind, so the car
    // commands simply find no car.
    return row ? dynamic_cast<Car*>(row->GetModelObject()) : nullptr;
}

// --- cell edits

void CRRDataGridCtrl::OnGridCellEdited(CGridItem& edited)
{
    CGridItem* cell = &edited;
    const int row = cell->GetRowIndex();
    if (row < 0)
        return;
    const int column = cell->GetColumn();
    const int result = CommitCellEdit(row, column, GetGridServices().GetCurrentLayout());
    // A refill result redraws the row but stops there; only a real change goes on to the recent
    // loads and the modified mark. Other results leave the row alone.
    if (result != GRID_COMMIT_CHANGED && result != GRID_COMMIT_REFILL)
        return;
    if (ManagedObj* managed = GetRowOfGridRow(row))
        FillRow(row, *managed);
    if (result != GRID_COMMIT_CHANGED)
        return;
    const ColList& columns = GetColumns();
    const CString text = cell->GetText();
    if (column >= 0 && column < static_cast<int>(columns.size()) &&
        (columns[column].flags & COLDEF_LOAD_NAME) && !text.IsEmpty())
        if (LoadManager* loads = GetLoadManager())
            loads->Recent().Add(text);
    MarkParentPageModified();
}

// --- the context menu

void CRRDataGridCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    // The in-place editor keeps its own menu.
    const wxObject* from = event.GetEventObject();
    if (from && from != this && from != GetGridWindow() && from != GetGridColLabelWindow() &&
        from != GetGridRowLabelWindow() && from != GetGridCornerLabelWindow()) {
        event.Skip();
        return;
    }
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        // From the keyboard: below the selected row's left end.
        at = wxPoint(0, 0);
        const int row = GetSelectedRowIndex();
        if (row >= 0) {
            const wxRect r = CellToRect(row, 0);
            // The cell rectangle is in unscrolled coordinates, while ShowContextMenu expects
            // window pixels and converts them back. The bottom edge still lies in the row, so the
            // menu finds that same row again. Without a selected row the point stays at the top
            // left corner.
            at = CalcScrolledPosition(wxPoint(r.GetLeft(), r.GetBottom()));
        }
    } else {
        at = GetGridWindow()->ScreenToClient(at);
    }
    ShowContextMenu(at);
}

void CRRDataGridCtrl::ShowContextMenu(const wxPoint& cellWindowPoint)
{
    // YToRow and XToCol work on the whole grid, not on its visible part, hence the conversion.
    // Both return a negative number beyond the last row or column; the menu still opens then, just
    // without the details of a row or column.
    const wxPoint logical = CalcUnscrolledPosition(cellWindowPoint);
    const int row = YToRow(logical.y);
    const int column = XToCol(logical.x);
    const ColList& columns = GetColumns();
    const bool columnValid = column >= 0 && column < static_cast<int>(columns.size());
    if (row >= 0) {
        // Kept until the next right click on a row and column, since the track commands read this
        // field when they run, not when the menu is built.
        if (columnValid)
            m_clickedColumn = columns[column].name;
        // The commands act on the selected row: the clicked one joins it.
        if (!IsInSelection(row, columnValid ? column : 0)) {
            // A click inside the selection leaves it untouched, so the menu can still delete or
            // copy several rows. Column 0 stands in for a click to the right of the last column.
            SetGridCursor(row, columnValid ? column : 0);
            SelectRow(row);
        }
        IObjManager* manager = GetManager();
        if (ManagedObj* managed = GetRowOfGridRow(row))
            if (manager)
                manager->SetCurRow(managed);
    }
    OpsGridMenuSpec spec;
    spec.gridOptions = GetGridOptions();
    spec.stateIndex = GetStateIndex();
    if (columnValid)
        spec.columnFlags = static_cast<uint32_t>(columns[column].flags);
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    spec.hasAdvOps = layout && layout->HasAdvOps();
    spec.rowHasGroup = row >= 0 && IsGrouped();
    std::unique_ptr<wxMenu> menu = BuildOpsGridMenu(spec);
    menu->AppendSeparator();
    AppendContextMenu(*menu);
    // The concrete grid may add no items, and the separator put before them would then end the
    // menu.
    TidyMenuSeparators(menu.get());
    for (wxMenuItem* item : menu->GetMenuItems()) {
        const int command = CommandForUiId(item->GetId());
        // Items that belong to neither set of commands keep the state they were built with.
        if (item->IsSeparator() || !(IsGridCommand(command) || IsOwnCommand(command)))
            continue;
        item->Enable(IsCommandEnabled(command));
        if (item->IsCheckable())
            item->Check(IsCommandChecked(command));
    }
    const wxPoint screen = GetGridWindow()->ClientToScreen(cellWindowPoint);
    TrackPopupAndSend(*menu, screen.x, screen.y, this);
}

bool CRRDataGridCtrl::IsCommandEnabled(int command)
{
    // ShowContextMenu greys items by this answer, but RunCommand asks only about the concrete
    // grid's own commands and lets its shared cases test their pointers again. A new shared
    // command that needs a row or car therefore needs its guard in both places.
    if (IsOwnCommand(command))
        return IsOwnCommandEnabled(command);
    ManagedObj* row = GetRowObject();
    const bool layout = GetGridServices().GetCurrentLayout() != nullptr;
    switch (command) {
    case ID_GRID_DUPLICATE_ROW:
    case ID_GRID_DELETE_ROW:
    case ID_GRID_TRACK_PROPERTIES: return row != nullptr;
    case ID_GRID_COPY:
    case ID_GRID_PRINT: return GetNumberRows() > 0;
    case ID_GRID_ZOOM_TO_CAR:
    case ID_GRID_CAR_PROPERTIES:
    case ID_GRID_TRAIN_PROPERTIES: return GetRowCar() != nullptr;
    case ID_GRID_ZOOM_TO_TRACK:
    case ID_GRID_ZOOM_TO_LOCATION: return row && layout;
    case ID_GRID_LOCATION_PROPERTIES: return dynamic_cast<TrackLocn*>(row) && layout;
    // Commands without a condition, such as adding a row or selecting all, are enabled by being in
    // the list; an unknown id is disabled.
    default: return IsGridCommand(command);
    }
}

bool CRRDataGridCtrl::IsCommandChecked(int command)
{
    switch (command) {
    case ID_GRID_FIELD_CHOOSER: return IsFieldChooserShown();
    case ID_GRID_GROUP_BY_BOX: return m_groupByBoxShown;
    case ID_GRID_AUTO_RESIZE: return IsColumnAutoSize();
    default: return false;
    }
}

void CRRDataGridCtrl::OnMenuCommand(wxCommandEvent& event)
{
    if (!RunCommand(event.GetId()))
        event.Skip();
}

bool CRRDataGridCtrl::RunCommand(int command)
{
    // Own commands come first, so a concrete grid can take over a shared id by claiming it. A
    // disabled one still returns true: it counts as handled, and OnMenuCommand does not pass the
    // event on.
    if (IsOwnCommand(command)) {
        if (IsOwnCommandEnabled(command))
            RunOwnCommand(command);
        return true;
    }
    if (!IsGridCommand(command))
        return false;
    ManagedObj* row = GetRowObject();
    Car* car = GetRowCar();
    CKZMDoc* doc = GetGridServices().GetCurrentDoc();
    ::Layout* layout = GetGridServices().GetCurrentLayout();
    switch (command) {
    case ID_GRID_ADD_ROW: AddRow(); break;
    case ID_GRID_DUPLICATE_ROW: DuplicateSelectedRows(); break;
    case ID_GRID_DELETE_ROW: DeleteSelectedRows(); break;
    case ID_GRID_COPY: CopySelection(); break;
    case ID_GRID_SELECT_ALL: SelectAll(); break;
    case ID_GRID_PRINT: PrintGrid(*this); break;
    case ID_GRID_REFRESH: Reload(true); break;
    case ID_GRID_EXPAND_ALL: ExpandAllGroups(true); break;
    case ID_GRID_COLLAPSE_ALL: ExpandAllGroups(false); break;
    case ID_GRID_FIELD_CHOOSER: ToggleFieldChooser(); break;
    case ID_GRID_GROUP_BY_BOX: m_groupByBoxShown = !m_groupByBoxShown; break;
    case ID_GRID_AUTO_RESIZE: SetColumnAutoSize(!IsColumnAutoSize()); break;
    case ID_GRID_ZOOM_TO_CAR:
        if (car && doc)
            doc->ShowCar(*car);
        break;
    case ID_GRID_CAR_PROPERTIES:
        if (car && doc)
            doc->OpenCarProperties(*car);
        break;
    case ID_GRID_TRAIN_PROPERTIES:
        // A car need not belong to a train; nothing opens then.
        if (car && doc && car->GetTrain())
            doc->OpenTrainProperties(*car->GetTrain());
        break;
    case ID_GRID_ZOOM_TO_TRACK:
        // The label comes from the column last right clicked, whereas the location command below
        // reads the Track field whichever column was clicked.
        if (row)
            ZoomToLabelledTracks(row->GetField(m_clickedColumn));
        break;
    case ID_GRID_TRACK_PROPERTIES:
        if (row && doc && layout)
            OpenLabelledTrackProperties(*doc, *layout, row->GetField(m_clickedColumn));
        break;
    case ID_GRID_ZOOM_TO_LOCATION:
        if (row) {
            const CString track = row->GetField("Track");
            if (!track.IsEmpty())
                ZoomToLabelledTracks(track);
        }
        break;
    case ID_GRID_LOCATION_PROPERTIES:
        if (auto* location = dynamic_cast<TrackLocn*>(row); location && doc && layout)
            OpenLocationProperties(*doc, *location);
        break;
    case ID_GRID_SHOW_WAYBILL:
        if (car && layout)
            ShowCarWaybill(*layout, *car);
        break;
    default: return false;
    }
    return true;
}

bool CRRDataGridCtrl::GroupGridOnce()
{
    Settings& settings = GetSettings();
    const int flags = settings.GetInt(SettingNo::OCGridsInited);
    const int bit = GetGroupingBit();
    // The setting holds one bit for each kind of grid. With flags 5 and bit 2 the test fails, the
    // grid is grouped and 7 is stored; at the next call 7 & 2 equals 2 and nothing happens. A bit
    // of 0 leaves at once.
    if (bit < 1 || (flags & bit) == bit)
        return false;
    IObjManager* manager = GetManager();
    if (!manager)
        return false;
    SetGroupColumn(manager->GetGroupColumn());
    ForceRefresh();
    // Stored only after the grouping, so a grid that had no manager yet gets another chance at a
    // later call.
    settings.SetInt(SettingNo::OCGridsInited, flags | bit);
    return true;
}

// --- rows through the manager

void CRRDataGridCtrl::AddRow()
{
    IObjManager* manager = GetManager();
    if (!manager)
        return;
    // The manager gets the row first and the grid shows it afterwards. A negative index or row
    // means that step gave nothing, and the selection stays as it was.
    const int index = AddNewRow(nullptr, true);
    if (index < 0)
        return;
    const int row = AddRowForObject(manager->GetAt(index));
    if (row < 0)
        return;
    SelectRow(row);
    // The cursor column is negative while the grid has no current cell, and column 0 is used then.
    SetGridCursor(row, GetGridCursorCol() < 0 ? 0 : GetGridCursorCol());
    MakeCellVisible(row, 0);
}

std::vector<int> CRRDataGridCtrl::CollectSelectedRows()
{
    // A set, because blocks can overlap and a command must meet each row once: blocks of rows 2 to
    // 4 and 3 to 5 give 2, 3, 4, 5. A block of a few cells brings in its whole rows.
    std::set<int> rows;
    for (const wxGridBlockCoords& block : GetSelectedBlocks())
        for (int r = block.GetTopRow(); r <= block.GetBottomRow(); ++r)
            rows.insert(r);
    if (rows.empty() && GetGridCursorRow() >= 0)
        rows.insert(GetGridCursorRow());
    return {rows.begin(), rows.end()};
}

void CRRDataGridCtrl::DuplicateSelectedRows()
{
    IObjManager* manager = GetManager();
    if (!manager)
        return;
    const bool renumber = (GetGridOptions() & GRIDOPT_ROW_NUMBERED) != 0;
    std::set<int32_t> copied;
    // New rows go to the manager inside the loop but to the grid only after it, so the selected
    // row numbers stay valid while they are still being read.
    std::vector<int> newIndexes;
    for (const int row : CollectSelectedRows()) {
        ManagedObj* source = GetRowOfGridRow(row);
        if (!source)
            continue;
        // The source may move once the manager holds one more row.
        const int32_t sourceId = source->id;
        const int index = AddNewRow(source, !renumber);
        if (index < 0)
            continue;
        if (renumber) {
            // The negative id marks the row as the copy of that source until RenumberAfterCopies
            // has run: the copy of row 7 is -7 for the time being.
            manager->GetAt(index).id = -sourceId;
            copied.insert(sourceId);
        }
        newIndexes.push_back(index);
    }
    int last = -1;
    for (const int index : newIndexes)
        last = AddRowForObject(manager->GetAt(index));
    if (renumber)
        RenumberAfterCopies(*manager, copied);
    if (last >= 0)
        MakeCellVisible(last, 0);
    // Comes last, so that the grid is filled from the final ids and not from the negative ones.
    Reload(true);
}

void CRRDataGridCtrl::DeleteSelectedRows()
{
    IObjManager* manager = GetManager();
    if (!manager)
        return;
    // Ids are gathered before anything is removed, because positions shift with each deletion;
    // every row is then looked up afresh by its id.
    std::set<int32_t> ids;
    for (const int row : CollectSelectedRows())
        ids.insert(static_cast<int32_t>(GetItems().GetRowData(row)));
    for (const int32_t id : ids)
        DeleteRow(GetRowById(id));
    // Only after the last deletion, since renumbering earlier would change ids that still wait in
    // the set.
    if (GetGridOptions() & GRIDOPT_ROW_NUMBERED)
        RenumberAfterDelete(*manager, ids);
    MarkParentPageModified();
    Reload(true);
}

void CRRDataGridCtrl::CopySelection()
{
    CString text;
    for (const int row : CollectSelectedRows()) {
        CString line;
        bool first = true;
        for (int col = 0; col < GetNumberCols(); ++col) {
            // Hidden columns are left out. The cursor's cell counts even when it is not selected,
            // so copying works with no selection at all.
            if (!IsColShown(col) || (!IsInSelection(row, col) && !(row == GetGridCursorRow() &&
                                                                   col == GetGridCursorCol())))
                continue;
            if (!first)
                line += "\t";
            first = false;
            CGridItem* item = GetItem(row, col);
            // A cell without an item adds empty text but keeps its tab, so later cells stay in
            // their columns.
            line += item ? item->GetText() : CString();
        }
        if (!text.IsEmpty())
            text += "\n";
        text += line;
    }
    CopyTextToClipboard(text);
}

// --- keys and selection

void CRRDataGridCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_CONTROL)
        m_ctrlDown = true;
    event.Skip();
}

void CRRDataGridCtrl::OnKeyUp(wxKeyEvent& event)
{
    // The shortcut fires when the letter is released, using the flag OnKeyDown set. Letting go of
    // Ctrl first clears the flag, so nothing runs.
    if (m_ctrlDown) {
        if (event.GetKeyCode() == 'A')
            RunCommand(ID_GRID_SELECT_ALL);
        else if (event.GetKeyCode() == 'C')
            RunCommand(ID_GRID_COPY);
    }
    m_ctrlDown = false;
    event.Skip();
}

void CRRDataGridCtrl::OnSelectionChanging(wxEvent& event)
{
    // An open menu had its items enabled for the selection as it was. Skipping the event lets the
    // change itself go ahead.
    CloseActivePopupMenu();
    event.Skip();
}

void CRRDataGridCtrl::ToggleFieldChooser()
{
    if (m_fieldChooser) {
        m_fieldChooser->Destroy();
        // Cleared at once, because Destroy can put off the deletion of a top-level window, and a
        // toggle in between would find the old chooser.
        m_fieldChooser = nullptr;
        return;
    }
    m_fieldChooser = new CGridFieldChooser(*this);
    m_fieldChooser->Show();
}
