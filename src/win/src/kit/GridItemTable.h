// The table behind the program's data grids: rows of cell objects
// (CGridItem), each row with one data word, and the attributes through
// which wxGrid draws and edits them. One renderer draws every cell by
// asking the cell; the editor follows the cell (text, wrapping text, or a
// drop-down list for option cells).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/grid.h>

#include "kit/GridItems.h"

struct CGridRow {
    intptr_t data = 0;
    int index = -1; // position in the table, kept by the table
    std::vector<std::unique_ptr<CGridItem>> cells;
};

class CGridItemTable : public wxGridTableBase {
public:
    CGridItemTable();
    ~CGridItemTable() override;

    // --- wxGridTableBase
    int GetNumberRows() override { return static_cast<int>(m_rows.size()); }
    int GetNumberCols() override { return static_cast<int>(m_labels.size()); }
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool InsertRows(size_t pos, size_t numRows) override;
    bool AppendRows(size_t numRows) override;
    bool DeleteRows(size_t pos, size_t numRows) override;
    bool AppendCols(size_t numCols) override;
    bool DeleteCols(size_t pos, size_t numCols) override;
    void Clear() override;
    wxString GetColLabelValue(int col) override;
    void SetColLabelValue(int col, const wxString& label) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // --- rows of cells
    // Appends a row of the given cells (one per column, filled up with
    // plain cells); the grid hears of it at once unless appends are held.
    CGridRow& AppendRow(std::vector<std::unique_ptr<CGridItem>> cells);
    // While held, appended rows are announced to the grid in one message
    // when the hold ends (a refill of thousands of rows).
    void HoldAppends(bool hold);
    CGridRow* GetRow(int row) const;
    CGridItem* GetItem(int row, int col) const;
    // Puts the cell in place of the old one, which is deleted; answers the new cell.
    CGridItem* ReplaceItem(int row, int col, std::unique_ptr<CGridItem> item);
    intptr_t GetRowData(int row) const;
    void SetRowData(int row, intptr_t data);
    // Orders the rows by the comparison (negative: a before b); equal
    // rows keep their order.
    void SortRows(const std::function<int(const CGridRow& a, const CGridRow& b)>& compare);
    void SetColumnLabel(int col, const CString& label);

private:
    void Adopt(CGridRow& row, int col, CGridItem& item);
    void Renumber(size_t from);
    void Notify(int message, int a, int b);
    wxGridCellAttr* AttrFor(const CGridItem& item);

    std::vector<std::unique_ptr<CGridRow>> m_rows;
    std::vector<wxString> m_labels;
    bool m_holding = false;
    int m_heldRows = 0;
    // Shared attributes by cell kind: the renderer and editor come from the cell.
    wxGridCellAttr* m_textAttr = nullptr;
    wxGridCellAttr* m_readOnlyAttr = nullptr;
    wxGridCellAttr* m_wrapAttr = nullptr;
    wxGridCellAttr* m_optionAttr = nullptr;
};

// The table of a grid, or null when it has another.
CGridItemTable* GetItemTable(wxGrid& grid);
