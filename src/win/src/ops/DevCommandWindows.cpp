/*
 * Connects the grids' context commands and the busy cursor to the development commands. A menu id
 * is first translated by GetGridDevCommand, and both running and enabling an item go through that
 * translation, so they accept the same ids.
 */
#include "ops/DevCommandWindows.h"

#include <wx/utils.h>

#include "foundation/ObjManager.h"
#include "kit/CommandIds.h"
#include "ops/ManagedGridCtrl.h"

void CDevCommandWindows::BeginWaitCursor()
{
    // Busy cursors nest by count in wxWidgets, so each begin needs its own end.
    wxBeginBusyCursor();
}

void CDevCommandWindows::EndWaitCursor()
{
    // Balanced with the begin, also when the command was left early.
    if (wxIsBusy())
        wxEndBusyCursor();
}

int GetGridDevCommand(int commandId)
{
    switch (commandId) {
    case ID_DEV_FLAG_XO: return DEV_FLAG_XO;
    case ID_DEV_BUILD_INDUSTRIES: return DEV_BUILD_INDUSTRIES;
    case ID_DEV_ADD_SEQUENCE: return DEV_ADD_SEQUENCE;
    case ID_DEV_FIRST_SWITCHLIST: return DEV_FIRST_SWITCHLIST;
    case ID_DEV_NEXT_SWITCHLIST: return DEV_NEXT_SWITCHLIST;
    case ID_DEV_COMPLETE_SWITCHLIST: return DEV_COMPLETE_SWITCHLIST;
    default: return -1;
    }
}

CString RunGridDevCommand(int commandId, void* page)
{
    const int index = GetGridDevCommand(commandId);
    // An id outside the table runs nothing and gives an empty text.
    return index < 0 ? CString() : RunDevCommand(index, page, DEV_MODE_GRID, true);
}

bool IsGridDevCommandReady(int commandId)
{
    const int index = GetGridDevCommand(commandId);
    return index >= 0 && IsDevCommandReady(index);
}

int GetSelectedRowId(CManagedGridCtrl& grid)
{
    const ManagedObj* row = grid.GetSelectedObject();
    // 0 stands for no selection, so callers must test for it before using the id.
    return row ? grid.GetRowId(*row) : 0;
}

void SelectRowById(CManagedGridCtrl& grid, int id)
{
    grid.SelectObjectRow(grid.GetRowById(id));
}
