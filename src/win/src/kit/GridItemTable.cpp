/*
 * Holds the rows of cell objects and answers wxGrid from them. GetAttr picks a cell's attribute,
 * whose renderer hands the drawing on to the cell and whose editor stores its text through
 * SetValue. Cells carry plain back pointers set by Adopt, and rows an index set by Renumber; code
 * that adds, moves or removes rows or columns must keep both right. A change in the counts is made
 * here first and then announced, as the grid's own counts follow the messages.
 */
#include "kit/GridItemTable.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/dc.h>

namespace {

// Every cell draws itself over the background the toolkit paints.
class CGridItemRenderer : public wxGridCellRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override
    {
        wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        CGridItemTable* table = GetItemTable(grid);
        CGridItem* item = table ? table->GetItem(row, col) : nullptr;
        if (!item)
            return;
        dc.SetBackgroundMode(wxTRANSPARENT);
        dc.SetFont(attr.GetFont());
        dc.SetTextForeground(isSelected && grid.HasFocus() ? grid.GetSelectionForeground()
                                                           : attr.GetTextColour());
        item->Draw(dc, rect, isSelected);
    }
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override
    {
        CGridItemTable* table = GetItemTable(grid);
        CGridItem* item = table ? table->GetItem(row, col) : nullptr;
        dc.SetFont(attr.GetFont());
        return item ? item->GetBestSize(dc) : wxSize(20, 10);
    }
    wxGridCellRenderer* Clone() const override { return new CGridItemRenderer; }
};

// A drop-down list whose choices come from the cell each time editing
// starts; other texts may be typed too.
class COptionCellEditor : public wxGridCellChoiceEditor {
public:
    COptionCellEditor() : wxGridCellChoiceEditor(0, nullptr, true) {}
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override
    {
        wxGridCellChoiceEditor::Create(parent, id, evtHandler);
        Combo()->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
            event.Skip();
            if (CGridItem* item = EditedItem())
                item->OnOptionPicked();
        });
    }
    // The cell's place is noted first, since EditedItem() looks the cell up by it, also later when
    // a pick arrives. The choices go in before the base class runs, which puts the cell's present
    // text into the box.
    void BeginEdit(int row, int col, wxGrid* grid) override
    {
        m_grid = grid;
        m_row = row;
        m_col = col;
        if (CGridItem* item = EditedItem()) {
            wxArrayString choices;
            for (const CString& c : item->GetOptions())
                choices.Add(wxString::FromUTF8(c.c_str()));
            Combo()->Set(choices);
        }
        wxGridCellChoiceEditor::BeginEdit(row, col, grid);
    }
    wxGridCellEditor* Clone() const override { return new COptionCellEditor; }

private:
    CGridItem* EditedItem() const
    {
        CGridItemTable* table = m_grid ? GetItemTable(*m_grid) : nullptr;
        return table ? table->GetItem(m_row, m_col) : nullptr;
    }

    wxGrid* m_grid = nullptr;
    int m_row = -1;
    int m_col = -1;
};

// The attribute takes over the one reference of the renderer and of the editor, and comes back
// with one reference of its own, which the table's destructor drops.
wxGridCellAttr* MakeAttr(wxGridCellEditor* editor, bool readOnly)
{
    auto* attr = new wxGridCellAttr;
    attr->SetRenderer(new CGridItemRenderer);
    attr->SetEditor(editor);
    attr->SetReadOnly(readOnly);
    return attr;
}

} // namespace

CGridItemTable* GetItemTable(wxGrid& grid)
{
    return dynamic_cast<CGridItemTable*>(grid.GetTable());
}

CGridItemTable::CGridItemTable()
{
    m_textAttr = MakeAttr(new wxGridCellTextEditor, false);
    m_readOnlyAttr = MakeAttr(new wxGridCellTextEditor, true);
    m_wrapAttr = MakeAttr(new wxGridCellAutoWrapStringEditor, false);
    m_optionAttr = MakeAttr(new COptionCellEditor, false);
}

CGridItemTable::~CGridItemTable()
{
    for (wxGridCellAttr* a : {m_textAttr, m_readOnlyAttr, m_wrapAttr, m_optionAttr})
        a->DecRef();
}

bool CGridItemTable::IsEmptyCell(int row, int col)
{
    const CGridItem* item = GetItem(row, col);
    return !item || item->GetText().IsEmpty();
}

wxString CGridItemTable::GetValue(int row, int col)
{
    const CGridItem* item = GetItem(row, col);
    return item ? wxString::FromUTF8(item->GetText().c_str()) : wxString();
}

// An integer cell stays an integer, read by atoi: "12 cars" stores 12, and text without a leading
// number stores 0. Any other kind, None included, turns into text.
void CGridItemTable::SetValue(int row, int col, const wxString& value)
{
    if (CGridItem* item = GetItem(row, col)) {
        const CString text(value.utf8_str().data());
        if (item->GetValueKind() == GridValueKind::Integer)
            item->SetInteger(atoi(text));
        else
            item->SetText(text);
    }
}

bool CGridItemTable::InsertRows(size_t pos, size_t numRows)
{
    // A position past the end is pulled back to it: with 10 rows, inserting 2 at 12 puts them at
    // 10 and 11. Renumbering starts at the first new row, as later rows have moved.
    pos = std::min(pos, m_rows.size());
    for (size_t i = 0; i < numRows; ++i) {
        auto row = std::make_unique<CGridRow>();
        for (int c = 0; c < GetNumberCols(); ++c) {
            row->cells.push_back(std::make_unique<CGridItem>());
            Adopt(*row, c, *row->cells.back());
        }
        m_rows.insert(m_rows.begin() + static_cast<long>(pos + i), std::move(row));
    }
    Renumber(pos);
    Notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(numRows));
    return true;
}

bool CGridItemTable::AppendRows(size_t numRows)
{
    for (size_t i = 0; i < numRows; ++i)
        AppendRow({});
    return true;
}

bool CGridItemTable::DeleteRows(size_t pos, size_t numRows)
{
    if (pos >= m_rows.size())
        return false;
    numRows = std::min(numRows, m_rows.size() - pos);
    m_rows.erase(m_rows.begin() + static_cast<long>(pos),
                 m_rows.begin() + static_cast<long>(pos + numRows));
    Renumber(pos);
    Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(numRows));
    return true;
}

bool CGridItemTable::AppendCols(size_t numCols)
{
    for (size_t i = 0; i < numCols; ++i) {
        m_labels.emplace_back();
        for (auto& row : m_rows) {
            row->cells.push_back(std::make_unique<CGridItem>());
            Adopt(*row, GetNumberCols() - 1, *row->cells.back());
        }
    }
    Notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(numCols), 0);
    return true;
}

bool CGridItemTable::DeleteCols(size_t pos, size_t numCols)
{
    if (pos >= m_labels.size())
        return false;
    numCols = std::min(numCols, m_labels.size() - pos);
    m_labels.erase(m_labels.begin() + static_cast<long>(pos),
                   m_labels.begin() + static_cast<long>(pos + numCols));
    for (auto& row : m_rows) {
        if (pos < row->cells.size())
            row->cells.erase(row->cells.begin() + static_cast<long>(pos),
                             row->cells.begin() +
                                 static_cast<long>(std::min(pos + numCols, row->cells.size())));
        // The cells that moved left need their new column: deleting 2 columns at 1 makes the cell
        // of column 3 the cell of column 1.
        for (size_t c = pos; c < row->cells.size(); ++c)
            row->cells[c]->m_column = static_cast<int>(c);
    }
    Notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos), static_cast<int>(numCols));
    return true;
}

void CGridItemTable::Clear()
{
    const int n = GetNumberRows();
    m_rows.clear();
    if (n > 0)
        Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, n);
}

wxString CGridItemTable::GetColLabelValue(int col)
{
    return col >= 0 && col < GetNumberCols() ? m_labels[col] : wxString();
}

void CGridItemTable::SetColLabelValue(int col, const wxString& label)
{
    if (col >= 0 && col < GetNumberCols())
        m_labels[col] = label;
}

void CGridItemTable::SetColumnLabel(int col, const CString& label)
{
    SetColLabelValue(col, wxString::FromUTF8(label.c_str()));
}

// The order decides: a read-only cell gets no drop-down list even if it is an option cell, and an
// option cell that is also multi-line gets the list.
wxGridCellAttr* CGridItemTable::AttrFor(const CGridItem& item)
{
    if (!item.IsEditable())
        return m_readOnlyAttr;
    if (item.IsOptionCell())
        return m_optionAttr;
    return item.IsMultiLine() ? m_wrapAttr : m_textAttr;
}

// The caller gets one reference and drops it when done, so a shared attribute is counted up. A
// spanning row needs a copy, as a size set on the shared attribute would spread to every cell
// using it. With 5 columns, column 0 gets size 1 by 5, and column 3 gets 0 by -3, which leads
// three columns back to the first.
wxGridCellAttr* CGridItemTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind /*kind*/)
{
    if (const CGridItem* first = GetItem(row, 0); first && first->SpansRow() && GetNumberCols() > 1) {
        wxGridCellAttr* spanned = m_readOnlyAttr->Clone();
        // The covered cells point back to the first.
        if (col == 0)
            spanned->SetSize(1, GetNumberCols());
        else
            spanned->SetSize(0, -col);
        return spanned;
    }
    const CGridItem* item = GetItem(row, col);
    wxGridCellAttr* attr = item ? AttrFor(*item) : m_readOnlyAttr;
    attr->IncRef();
    return attr;
}

// The row pointer stays good while the vector grows or is sorted, because each row is held by a
// unique_ptr. GetView() is null until the table is set on a grid, and a cell adopted before then
// keeps a null grid.
void CGridItemTable::Adopt(CGridRow& row, int col, CGridItem& item)
{
    item.m_grid = GetView();
    item.m_row = &row;
    item.m_column = col;
}

void CGridItemTable::Renumber(size_t from)
{
    for (size_t i = from; i < m_rows.size(); ++i)
        m_rows[i]->index = static_cast<int>(i);
}

// The meaning of a and b follows the message: position and count for inserted or deleted, count
// alone for appended. Without a view there is nobody to tell.
void CGridItemTable::Notify(int message, int a, int b)
{
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage msg(this, message, a, b);
        grid->ProcessTableMessage(msg);
    }
}

CGridRow& CGridItemTable::AppendRow(std::vector<std::unique_ptr<CGridItem>> cells)
{
    auto row = std::make_unique<CGridRow>();
    row->cells = std::move(cells);
    // Cells beyond the column count are kept; missing ones come in as null pointers and become
    // plain cells below. 2 cells under 5 labels are joined by 3 plain ones.
    row->cells.resize(std::max<size_t>(row->cells.size(), m_labels.size()));
    for (size_t c = 0; c < row->cells.size(); ++c) {
        if (!row->cells[c])
            row->cells[c] = std::make_unique<CGridItem>();
        Adopt(*row, static_cast<int>(c), *row->cells[c]);
    }
    row->index = GetNumberRows();
    m_rows.push_back(std::move(row));
    if (m_holding)
        ++m_heldRows;
    else
        Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 1, 0);
    return *m_rows.back();
}

// Holds do not nest: a second start is ignored and one end releases. Until then the grid's row
// count lags behind the table's; 3000 held appends reach the grid as one message of 3000.
void CGridItemTable::HoldAppends(bool hold)
{
    if (hold == m_holding)
        return;
    m_holding = hold;
    if (!hold && m_heldRows > 0) {
        const int n = m_heldRows;
        m_heldRows = 0;
        Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, n, 0);
    }
}

CGridRow* CGridItemTable::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row].get() : nullptr;
}

CGridItem* CGridItemTable::GetItem(int row, int col) const
{
    const CGridRow* r = GetRow(row);
    if (!r || col < 0 || col >= static_cast<int>(r->cells.size()))
        return nullptr;
    return r->cells[col].get();
}

// The old cell dies with the assignment, so pointers to it go stale. On a bad position or a null
// cell the table stays as it was and the answer is null.
CGridItem* CGridItemTable::ReplaceItem(int row, int col, std::unique_ptr<CGridItem> item)
{
    CGridRow* r = GetRow(row);
    if (!r || !item || col < 0 || col >= static_cast<int>(r->cells.size()))
        return nullptr;
    Adopt(*r, col, *item);
    r->cells[col] = std::move(item);
    return r->cells[col].get();
}

intptr_t CGridItemTable::GetRowData(int row) const
{
    const CGridRow* r = GetRow(row);
    return r ? r->data : 0;
}

void CGridItemTable::SetRowData(int row, intptr_t data)
{
    if (CGridRow* r = GetRow(row))
        r->data = data;
}

// Cells and data word travel with their row, so only the indexes are set anew. The grid gets no
// message, as its counts stay the same, and no repaint is asked for here.
void CGridItemTable::SortRows(const std::function<int(const CGridRow& a, const CGridRow& b)>& compare)
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const std::unique_ptr<CGridRow>& a, const std::unique_ptr<CGridRow>& b) {
                         return compare(*a, *b) < 0;
                     });
    Renumber(0);
}
