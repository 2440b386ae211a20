// A data grid bound to a row manager: each grid row shows one manager row
// (found again by its id, kept as the grid row's data word) through the
// column definitions of the manager. Edits are written back through the
// rows' named fields; rows are added and deleted through the manager; car
// types dragged from a chooser can be dropped on car picture cells.
#pragma once

#include <memory>

#include <wx/dnd.h>

#include "CString.h"
#include "foundation/ManagedObj.h"
#include "foundation/ObjManager.h"
#include "kit/DataGridCtrl.h"

class CKZMDoc;
class CTask;
class Car;
class CartypeEx;
class Layout;

// Grid options (GetGridOptions).
enum : uint32_t {
    GRIDOPT_READ_ONLY = 0x1,
    GRIDOPT_CAR_ROWS = 0x2,
    GRIDOPT_ROW_NUMBERED = 0x8,
    GRIDOPT_NO_ID_COLUMN = 0x10,
};

// CommitCellEdit's answers.
enum : int { GRID_COMMIT_NONE = 0, GRID_COMMIT_CHANGED = 1, GRID_COMMIT_REFILL = 2 };

// What the grids need of the document, the view and the choosers; the
// defaults use the active document and its first view, and count the
// sound chooser as cancelled.
class GridServices {
public:
    virtual ~GridServices() = default;
    virtual CKZMDoc* GetCurrentDoc();
    virtual Layout* GetCurrentLayout();
    // The edit goes on the current document's undo stack; the first view
    // refreshes and hears that a location changed.
    virtual void PushLocationTask(std::unique_ptr<CTask> task);
    // The modal sound chooser on the "Layout" sounds starting at the path;
    // false when cancelled, else the chosen path (empty when none was chosen).
    virtual bool ChooseSound(wxWindow* parent, const CString& start, CString& chosen);
    // The layout view's car-swap rules.
    virtual bool CarSwapAllowed(Car* car, const CString& dragText);
    // Asks, then swaps; true when swapped or declined after asking.
    virtual bool ReplaceCarType(CartypeEx* type, Car* car);
    // The view's "Swap Car Popup" for the car at a screen point.
    virtual void ShowSwapCarPopup(Car* car, const CString& dragText, const wxPoint& screenPoint);
    // The operations page holding the grid, as the development commands
    // take it (the page's sheet knows what it is); null here.
    virtual void* FindOwnerOpsPage(wxWindow& /*grid*/) { return nullptr; }
};
GridServices& GetGridServices();
// Answers the services replaced (null for the default).
GridServices* SetGridServices(GridServices* services);

class CManagedGridCtrl : public CDataGridCtrl {
public:
    CManagedGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CManagedGridCtrl() override;

    virtual IObjManager* GetManager() = 0;
    virtual ManagedObj* GetRowById(int id);
    virtual int GetRowId(const ManagedObj& row) const { return row.id; }
    // Columns first, then the rows when there are none or a full refill is asked.
    virtual void Reload(bool fullRefill);
    void RefreshAll() { Reload(true); }
    virtual uint32_t GetGridOptions() const { return 0; }
    virtual void SetupColumns(const ColList& columns);
    // The index of the new manager row: a copy of the model (or a default
    // row), with the smallest free id when asked.
    virtual int AddNewRow(const ManagedObj* model, bool newId);
    virtual void DeleteRow(ManagedObj* row);
    // Every grid row made afresh from the manager, in manager order.
    virtual void RefreshRows();
    virtual bool ShowIdColumn() const { return true; }

    void AddColumn(const ColDef& column);
    void ClearColumns();
    const ColList& GetColumns() const { return m_columns; }
    // Fills the row's cells from the manager row; an empty column name and
    // a mask of 0 fill every column.
    void FillRow(int gridRow, const ManagedObj& row, const CString& column = CString(),
                 uint32_t mask = 0);
    // A grid row with a cell per column, filled, appended without a redraw.
    int CreateRowForObject(const ManagedObj& row);
    // The same, and the row becomes the manager's current row.
    int AddRowForObject(const ManagedObj& row);
    ManagedObj* GetSelectedObject();
    // The grid row of the manager row, selected and scrolled into view;
    // null clears the selection. -1 when none.
    int SelectObjectRow(const ManagedObj* row);
    // -1 when no row is selected.
    int GetSelectedRowIndex() const { return m_selectedRow; }
    ManagedObj* GetRowOfGridRow(int gridRow);

    // --- groups
    // Rows grouped under a header row for each distinct text of the grid
    // column (-1: no groups), groups in the column's order; the rows are
    // made again.
    void SetGroupColumn(int col);
    int GetGroupColumn() const { return m_groupColumn; }
    bool IsGrouped() const { return m_groupColumn >= 0; }
    // A header row: it shows no manager row (its data word is 0).
    bool IsGroupRow(int gridRow) const;
    // The rows showing manager rows, header rows aside.
    int GetDataRowCount() const;
    // Shows or hides the rows under every header.
    void ExpandAllGroups(bool expand);
    // Writes the edited cell to its row: GRID_COMMIT_NONE, _CHANGED, or
    // _REFILL (refused: the row shows its old value again).
    int CommitCellEdit(int gridRow, int col, ::Layout* layout);
    // False when the chooser was cancelled; else the chosen file name (empty when none).
    bool ChooseSoundFile(wxWindow* parent, const CString& current, CString& result);
    // Rebuilds an option cell's choices from its column's callback.
    void RebuildOptionList(CGridItem& cell) override;

    // --- car types dropped on car pictures
    void SetPendingRow(int gridRow);
    void FlushPendingRow();
    int GetPendingRow() const { return m_pendingRow; }
    Car* GetCarOfRow(int gridRow);
    bool HasCarColumn() const;
    bool HasImageOrCheckColumn() const;
    // The drag at a client point of the grid window: true when it may drop there.
    void OnDragEnter();
    void OnDragLeave();
    bool OnDragOver(const wxPoint& point, const CString& text);
    bool OnDrop(const wxPoint& point, const CString& text);

protected:
    // Cell edited (message 0x823D): commits it and refills the row when it
    // changed or was refused.
    virtual void OnGridCellEdited(CGridItem& cell);
    // A real manager row for Enter on the last row; none in a read-only grid.
    int AppendRowOnEnter() override;
    int CompareRows(const CGridRow& a, const CGridRow& b, int col) const override;
    int CompareGroups(const CGridRow& a, const CGridRow& b) const override;

    ColList m_columns;
    int m_pendingRow = -1;
    int m_selectedRow = -1;
    int m_groupColumn = -1;

private:
    // The manager's rows in group order, each group after its header row.
    void AppendGroupedRows(IObjManager& manager);
    // The text of the row's group: its cell in the group column.
    CString GroupKeyOf(const CGridRow& row) const;
    void OnCellEditedEvent(wxCommandEvent& event);
    void OnSelectCell(wxGridEvent& event);
    // The grid row at a point of the grid window, and its column; false when none.
    bool HitTest(const wxPoint& point, int& row, int& col);
};

// The car-report row of the grid row, or null.
class CarReport;
CarReport* CarReportOfRow(CManagedGridCtrl& grid, int gridRow);
