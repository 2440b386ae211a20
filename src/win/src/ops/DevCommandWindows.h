// The windows' side of the development commands: the busy cursor while a
// command works, the grids' context commands and the small helpers the
// operations pages share. The application adds the schedule bar's echo.
#pragma once

#include "ops/DevCommands.h"

class CManagedGridCtrl;

class CDevCommandWindows : public DevCommandHost {
public:
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
};

// The development command a grid's context command runs; -1 for others.
int GetGridDevCommand(int commandId);
// Run as a grid runs them: mode 0, with confirmation.
CString RunGridDevCommand(int commandId, void* page);
// Enables the context item.
bool IsGridDevCommandReady(int commandId);

// The id of the grid's selected row; 0 when none is selected.
int GetSelectedRowId(CManagedGridCtrl& grid);
// Selects and shows the grid row of the row with that id.
void SelectRowById(CManagedGridCtrl& grid, int id);
