// The application's side of Script Central: the sheet made for a view with
// the tab and row the application remembers, and the commands and refreshes
// that reach the open sheet.
#pragma once

#include "CString.h"

class CKZMView;
class CModelessPropertySheet;
class CPropertySheet;
class wxDialog;

// A new sheet on the view opening on the tab; it remembers into the
// application's last tab and row.
CModelessPropertySheet* NewScriptCentralFor(CKZMView& view, int firstPage);
// Command offset 0..12 from 33550 for the active page.
void RunScriptCentralCommand(CPropertySheet& sheet, int offset);
bool CanRunScriptCentralCommand(CPropertySheet& sheet, int offset, bool& checked);
// The active page offers to save its edited script.
void ConfirmScriptCentralSave(CPropertySheet& sheet);
void RefreshScriptCentralSheet(wxDialog& sheet);
// The Variables page, when it is the open sheet's active page and shows
// the variable, updates its row; false when no row took the change.
bool ShowScriptCentralVariable(const CString& name);
