#include "kit/EasyInputGridCtrl.h"

#include <wx/combobox.h>
#include <wx/generic/grideditors.h>
#include <wx/textentry.h>
#include <wx/weakref.h>

#include "kit/KeyMap.h"

namespace {

constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

// The text part of the open editor, or null.
wxTextEntry* EditorText(wxGrid& grid)
{
    if (!grid.IsCellEditControlShown())
        return nullptr;
    wxGridCellEditor* editor = grid.GetCellEditor(grid.GetGridCursorRow(), grid.GetGridCursorCol());
    wxWindow* control = editor ? editor->GetWindow() : nullptr;
    if (editor)
        editor->DecRef();
    return dynamic_cast<wxTextEntry*>(control);
}

// A caret key in the editor's text: 1 when the grid moves to the next (or
// previous) cell, 0 when the editor moves the caret, -1 when the key only
// collapsed the selection to that end of the text.
int CaretKey(wxTextEntry* text, bool forward)
{
    if (!text)
        return 1;
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    if (from != to) {
        if (forward)
            text->SetInsertionPointEnd();
        else
            text->SetInsertionPoint(0);
        return -1;
    }
    const long at = text->GetInsertionPoint();
    return (forward ? at < text->GetLastPosition() : at > 0) ? 0 : 1;
}

// The toolkit's handler pushed on an editor's control; its class is known
// by name only, as the library keeps its type to itself.
wxGridCellEditorEvtHandler* EditorHandlerOf(wxWindow* control)
{
    wxEvtHandler* handler = control ? control->GetEventHandler() : nullptr;
    const wxClassInfo* info = handler ? handler->GetClassInfo() : nullptr;
    if (!info || wxString(info->GetClassName()) != "wxGridCellEditorEvtHandler")
        return nullptr;
    return static_cast<wxGridCellEditorEvtHandler*>(handler);
}

} // namespace

CEasyInputGridCtrl::CEasyInputGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS), m_table(new CGridItemTable)
{
    SetTable(m_table, true, wxGridSelectCells);
    SetRowLabelSize(0);
    Bind(wxEVT_CHAR_HOOK, &CEasyInputGridCtrl::OnCharHook, this);
    Bind(wxEVT_GRID_EDITOR_SHOWN, &CEasyInputGridCtrl::OnEditorShown, this);
    Bind(wxEVT_GRID_EDITOR_HIDDEN, &CEasyInputGridCtrl::OnEditorHidden, this);
}

CEasyInputGridCtrl::~CEasyInputGridCtrl() = default;

void CEasyInputGridCtrl::OnCharHook(wxKeyEvent& event)
{
    if (!IsCellEditControlShown()) {
        event.Skip();
        return;
    }
    const int vk = WxKeyToVirtualKey(event.GetKeyCode());
    OnEditorKeyDown(vk);
    if (!HandleEditorKey(vk, event.ShiftDown(), event.ControlDown()))
        event.Skip();
}

bool CEasyInputGridCtrl::HandleEditorKey(int vk, bool shift, bool ctrl)
{
    if (!IsCellEditControlEnabled())
        return false;
    const uint32_t mods = (shift ? uint32_t{GRID_END_SHIFT} : 0u) | (ctrl ? uint32_t{GRID_END_CTRL} : 0u);
    wxTextEntry* text = EditorText(*this);
    switch (vk) {
    case VK_RETURN:
        if (shift || ctrl)
            return false;
        EndInplaceEdit(GRID_END_ENTER);
        return true;
    case VK_ESCAPE:
        EndInplaceEdit(GRID_END_ESCAPE);
        return true;
    case VK_TAB:
        EndInplaceEdit(GRID_END_TAB | mods);
        return true;
    case VK_RIGHT:
    case VK_END:
    case VK_LEFT:
    case VK_HOME: {
        if (shift)
            return false;
        const bool forward = vk == VK_RIGHT || vk == VK_END;
        const int caret = CaretKey(text, forward);
        if (caret <= 0)
            return caret < 0;
        const uint32_t reason = vk == VK_RIGHT ? GRID_END_RIGHT
                                : vk == VK_END ? GRID_END_END
                                : vk == VK_LEFT ? GRID_END_LEFT
                                                : GRID_END_HOME;
        EndInplaceEdit(reason | mods);
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        // A drop-down list moves through its choices with these.
        wxGridCellEditor* editor = GetCellEditor(GetGridCursorRow(), GetGridCursorCol());
        const bool list = editor && dynamic_cast<wxComboBox*>(editor->GetWindow());
        if (editor)
            editor->DecRef();
        if (list)
            return false;
        EndInplaceEdit((vk == VK_UP ? GRID_END_UP : GRID_END_DOWN) | mods);
        return true;
    }
    default:
        return false;
    }
}

void CEasyInputGridCtrl::EndInplaceEdit(uint32_t reason)
{
    const int row = GetGridCursorRow();
    const int col = GetGridCursorCol();
    if (IsCellEditControlEnabled()) {
        m_ending = true;
        if (reason & GRID_END_ESCAPE) {
            // The old value goes back into the editor, so nothing is stored.
            if (wxGridCellEditor* editor = GetCellEditor(row, col)) {
                editor->Reset();
                editor->DecRef();
            }
        }
        // The editor loses the focus as it closes and would then ask the grid
        // to close whatever is edited by the time that request is handled:
        // the next cell's editor when the reason moves on.
        wxGridCellEditor* editor = GetCellEditor(row, col);
        wxWindow* control = editor ? editor->GetWindow() : nullptr;
        wxGridCellEditorEvtHandler* handler = EditorHandlerOf(control);
        if (handler)
            handler->SetInSetFocus(true);
        DisableCellEditControl();
        if (handler)
            handler->SetInSetFocus(false);
        if (editor)
            editor->DecRef();
        m_ending = false;
    }
    wxWeakRef<wxWindow> alive(this);
    if (CGridItem* item = GetItem(row, col))
        item->OnEndEdit();
    if (!alive)
        return;
    // The cell may have been replaced while the row was refilled.
    m_lastEnd = GridEndEditRecord{GetItem(row, col), row, col, reason};
    OnEndInplaceEdit(m_lastEnd);
}

void CEasyInputGridCtrl::OnEndInplaceEdit(const GridEndEditRecord& record)
{
    if (record.reason == 0 || (record.reason & GRID_END_ESCAPE))
        return;
    int toRow = -1, toCol = -1;
    if (record.reason & GRID_END_ENTER) {
        toCol = record.column;
        if (record.row + 1 < GetNumberRows())
            toRow = record.row + 1;
        else
            toRow = AppendRowOnEnter();
        if (toRow < 0)
            return;
    } else if (!NextCellFor(record.reason, record.row, record.column, toRow, toCol)) {
        return;
    }
    SetGridCursor(toRow, toCol);
    MakeCellVisible(toRow, toCol);
    StartEditing();
}

bool CEasyInputGridCtrl::NextCellFor(uint32_t reason, int row, int col, int& toRow, int& toCol)
{
    const int rows = GetNumberRows(), cols = GetNumberCols();
    if (rows <= 0 || cols <= 0 || row < 0)
        return false;
    if (reason & GRID_END_TAB) {
        // The next (Shift: previous) editable cell, row by row.
        const int step = (reason & GRID_END_SHIFT) ? -1 : 1;
        for (int i = row * cols + col + step; i >= 0 && i < rows * cols; i += step) {
            const int r = i / cols, c = i % cols;
            if (IsVisibleColumn(c) && !IsReadOnly(r, c)) {
                toRow = r;
                toCol = c;
                return true;
            }
        }
        return false;
    }
    toRow = row;
    toCol = col;
    if (reason & (GRID_END_RIGHT | GRID_END_END)) {
        do
            ++toCol;
        while (toCol < cols && !IsVisibleColumn(toCol));
        return toCol < cols;
    }
    if (reason & (GRID_END_LEFT | GRID_END_HOME)) {
        do
            --toCol;
        while (toCol >= 0 && !IsVisibleColumn(toCol));
        return toCol >= 0;
    }
    if (reason & GRID_END_UP)
        return --toRow >= 0;
    if (reason & GRID_END_DOWN)
        return ++toRow < rows;
    return false;
}

int CEasyInputGridCtrl::AppendRowOnEnter()
{
    std::vector<std::unique_ptr<CGridItem>> cells;
    for (int c = 0; c < 2 && c < GetNumberCols(); ++c) {
        cells.push_back(std::make_unique<CGridItem>());
        cells.back()->SetText(CString());
    }
    return m_table->AppendRow(std::move(cells)).index;
}

void CEasyInputGridCtrl::StartEditing()
{

    if (IsCellEditControlEnabled() || !CanEnableCellControl())
        return;
    EnableCellEditControl();
}

void CEasyInputGridCtrl::OnEditorShown(wxGridEvent& event)
{
    event.Skip();
    CGridItem* item = GetItem(event.GetRow(), event.GetCol());
    if (!item)
        return;
    // A cell without any value edits from an empty one (0 in the third column).
    if (!item->HasValue()) {
        if (event.GetCol() == 2)
            item->SetInteger(0);
        else
            item->SetText(CString());
    }
    item->OnBeginEdit();
}

void CEasyInputGridCtrl::OnEditorHidden(wxGridEvent& event)
{
    event.Skip();

    if (m_ending)
        return;
    // Ended by the toolkit (a click elsewhere, the focus gone): the value is
    // stored after this event, so the cell hears of it afterwards.
    const int row = event.GetRow(), col = event.GetCol();
    wxWeakRef<CEasyInputGridCtrl> alive(this);
    CallAfter([alive, row, col] {
        if (!alive || alive->IsBeingDeleted())
            return;
        if (CGridItem* item = alive->GetItem(row, col))
            item->OnEndEdit();
        if (alive)
            alive->m_lastEnd = GridEndEditRecord{alive->GetItem(row, col), row, col, 0};
    });
}
