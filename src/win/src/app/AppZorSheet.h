// The application's side of the operations sheet: the sheet made for a view
// with the page and row the application remembers, and the page lookups
// the frame's commands ask of the open sheet.
#pragma once

#include "CString.h"

class CKZMView;
class CModelessPropertySheet;
class CPropertySheet;
class wxWindow;

// A new sheet on the view opening on the page (0 outside the eight); it
// remembers into the application's last page and row.
CModelessPropertySheet* NewZorSheetFor(CKZMView& view, int firstPage);
// Both remembered values -1 and the development choice afresh.
void ResetZorSheet(CPropertySheet& sheet);
// The active page selects the row of the id.
void SelectZorSheetRow(CPropertySheet& sheet, int rowId);
// The page index of a tab code; -1 for none.
int ZorSheetPageForCode(CPropertySheet& sheet, const CString& code);
// What the development commands ask of the sheet a page is on.
void MarkZorPagesStale(void* page, const CString& codes);
void ReloadZorSheetOf(void* page);
// The sheet's page the grid is on, as the commands take it; null for none.
void* FindZorPageOfGrid(wxWindow& grid);
