// The keyboard side of in-place editing in the data grids: arrow keys that
// move the caret until it reaches the end of the text, Enter that moves
// down (and appends a row on the last one), Tab that moves on, and a record
// of how each edit ended. The grid keeps its cells in a CGridItemTable.
#pragma once

#include <cstdint>

#include <wx/grid.h>

#include "kit/GridItemTable.h"

// How an edit ended: bits combined as the keys were pressed.
enum : uint32_t {
    GRID_END_ENTER = 0x10,
    GRID_END_TAB = 0x20,
    GRID_END_LEFT = 0x40,
    GRID_END_RIGHT = 0x80,
    GRID_END_UP = 0x100,
    GRID_END_DOWN = 0x200,
    GRID_END_ESCAPE = 0x400,
    GRID_END_SHIFT = 0x1000,
    GRID_END_CTRL = 0x2000,
    GRID_END_HOME = 0x4000,
    GRID_END_END = 0x8000,
};

struct GridEndEditRecord {
    CGridItem* item = nullptr;
    int row = -1;
    int column = -1;
    uint32_t reason = 0;
};

class CEasyInputGridCtrl : public wxGrid {
public:
    CEasyInputGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~CEasyInputGridCtrl() override;

    CGridItemTable& GetItems() const { return *m_table; }
    CGridItem* GetItem(int row, int col) const { return m_table->GetItem(row, col); }
    // The record of the last edit that ended.
    const GridEndEditRecord& GetEndEditRecord() const { return m_lastEnd; }

    // A key (virtual-key number) pressed while a cell is edited; true when
    // the grid used it, false when the editor is to have it.
    bool HandleEditorKey(int virtualKey, bool shift, bool ctrl);
    // Ends the editing of the current cell: the value is stored (not for
    // Escape), the cell hears of it, then the grid moves as the reason says.
    void EndInplaceEdit(uint32_t reason);
    // Starts editing the current cell unless an editor is open already.
    void StartEditing();

protected:
    // What follows an ended edit; by default the moves for the reason.
    virtual void OnEndInplaceEdit(const GridEndEditRecord& record);
    // Enter on the last row: a new row, whose index is answered (-1 for
    // none). Here a row of empty cells.
    virtual int AppendRowOnEnter();
    // Every key pressed in the editor, before it is handled.
    virtual void OnEditorKeyDown(int /*virtualKey*/) {}
    // The cell the reason moves to from (row, col); false when there is none.
    bool NextCellFor(uint32_t reason, int row, int col, int& toRow, int& toCol);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnEditorHidden(wxGridEvent& event);
    bool IsVisibleColumn(int col) { return col >= 0 && col < GetNumberCols() && IsColShown(col); }

    CGridItemTable* m_table;
    GridEndEditRecord m_lastEnd;
    bool m_ending = false;
};
