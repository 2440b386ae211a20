// Free functions over report-view list controls and check-list boxes that
// add, read, find and select rows, used by most of the program's dialogs.
//
// Row texts travel as vectors: element 0 is the item text (column 0),
// element i the text of column i; texts past the last column are dropped.
// A row's data value is an integer the callers use as an object number;
// where a function takes one, -1 stands for the row's own index. The
// column text "DUM" (any case) is a placeholder: the column-wise setters
// leave such a column as it is.
#pragma once

#include <vector>

#include "CString.h"

class CStringMatrix;
class CStyledCheckListBox;
class wxCheckListBox;
class wxListCtrl;
class wxWindow;

inline constexpr const char* kListPlaceholder = "DUM";

// --- adding and changing rows

// Appends a row; image -1 means none. Answers the new row's index.
int AddListRow(wxListCtrl* list, const std::vector<CString>& texts, int data = -1, int image = -1);
// The same at an index (clamped to the rows there are); the texts and data
// go to the index the control gave the row.
int InsertListRow(wxListCtrl* list, int index, const std::vector<CString>& texts, int data = -1,
                  int image = -1);
// Appends a row of up to seven texts: columns 0 and 1 always, 2 to 6 unless
// the placeholder. No image.
int AddListRowColumns(wxListCtrl* list, const CString& c0, const CString& c1,
                      const CString& c2 = kListPlaceholder, const CString& c3 = kListPlaceholder,
                      const CString& c4 = kListPlaceholder, const CString& c5 = kListPlaceholder,
                      const CString& c6 = kListPlaceholder, int data = -1);
// Replaces the row's texts and data value; nothing for a row not there.
void SetListRowTexts(wxListCtrl* list, int row, const std::vector<CString>& texts, int data = -1);
// Sets columns 0 and 1, and 2 to 4 unless the placeholder.
void SetListRowColumns(wxListCtrl* list, int row, const CString& c0, const CString& c1,
                       const CString& c2 = kListPlaceholder, const CString& c3 = kListPlaceholder,
                       const CString& c4 = kListPlaceholder);
// Nothing for an index outside the list.
void DeleteListItem(wxListCtrl* list, int index);

// --- reading

inline constexpr int kListTextMax = 255;
// The cell's text, at most kListTextMax characters; with data also the
// row's data value (0 when the row is not there).
CString GetListItemText(wxListCtrl* list, int row, int column, int* data = nullptr);
// One text per column.
std::vector<CString> GetListRowTexts(wxListCtrl* list, int row);
// The column's text of every selected row, top to bottom.
std::vector<CString> GetSelectedListTexts(wxListCtrl* list, int column);
int GetListColumnCount(wxListCtrl* list);
std::vector<int> GetListColumnWidths(wxListCtrl* list);
// Row i of the table becomes row i of the list, one cell per column.
// Answers the rows copied.
int ListToTextTable(CStringMatrix& table, wxListCtrl* list);

// --- finding and selecting

// First row with the data value, or -1.
int FindListItemByData(wxListCtrl* list, int data);
// The selected rows, ascending; none when the list is disabled or hidden
// (itself or a window it lies in).
std::vector<int> GetSelectedListItems(wxListCtrl* list);
// -1 when none.
int GetFirstSelectedListItem(wxListCtrl* list);
bool ListHasItems(wxListCtrl* list);
// Enabled, visible and at least one row selected.
bool ListHasSelection(wxListCtrl* list);
// Scrolls the row into view and selects it; rows already selected stay so
// (in a multiple-selection list). Nothing for an index outside the list.
void SelectListItem(wxListCtrl* list, int index);
// Selects the first row whose item text equals the text ignoring case.
void SelectListItemByText(wxListCtrl* list, const CString& text);
// Answers the row count.
int SelectAllListItems(wxListCtrl* list);
void ClearListSelection(wxListCtrl* list);

// --- scroll bars

// GTK's overlay scroll bars show only under the mouse, so a list wider than
// its window looks cut at the edge; this keeps the window's bars in place,
// shown whenever its contents do not fit.
void KeepScrollBarsShown(wxWindow* window);
// True when the window's horizontal bar is shown and takes room of its own.
bool HasRoomyHorizontalScrollBar(wxWindow* window);

// --- check boxes of a list control (wxListCtrl::EnableCheckBoxes)

std::vector<int> GetCheckedListItems(wxListCtrl* list);
// Every selected row gets the check state of the given row.
void CopyCheckToSelected(wxListCtrl* list, int row);

// --- check-list boxes

// Appends the texts of the checked entries to out.
void GetCheckedBoxTexts(wxCheckListBox* box, std::vector<CString>& out);
// Appends the texts of the selected entries to out.
void GetSelectedBoxTexts(wxCheckListBox* box, std::vector<CString>& out);
// Entry i takes bit i, as far as both reach.
void SetBoxChecksFromBits(wxCheckListBox* box, const std::vector<bool>& bits);
// Bit i takes entry i's check, as far as both reach; the caller sizes bits.
void GetBoxChecksAsBits(wxCheckListBox* box, std::vector<bool>& bits);
void CheckSelectedBoxEntries(wxCheckListBox* box, bool check);
// Unchecks every entry, then checks those whose text equals one of the
// texts exactly.
void CheckBoxEntriesByText(wxCheckListBox* box, const std::vector<CString>& texts);
// The same over the styled box, whose headings take no check.
void GetCheckedBoxTexts(CStyledCheckListBox* box, std::vector<CString>& out);
void GetSelectedBoxTexts(CStyledCheckListBox* box, std::vector<CString>& out);
void SetBoxChecksFromBits(CStyledCheckListBox* box, const std::vector<bool>& bits);
void GetBoxChecksAsBits(CStyledCheckListBox* box, std::vector<bool>& bits);
void CheckSelectedBoxEntries(CStyledCheckListBox* box, bool check);
void CheckBoxEntriesByText(CStyledCheckListBox* box, const std::vector<CString>& texts);
