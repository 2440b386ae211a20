/*
 * Fills, reads, searches and selects rows of list controls, does the same for the checks of two
 * kinds of check-list box, and adjusts GTK scroll bars. Text crosses between CString and wxString
 * at this boundary, and each row carries an int as item data. The list functions accept a null
 * list and out-of-range rows, answering with -1, an empty result or no change. Selection queries
 * all rest on GetSelectedListItems, so its rule that a hidden or disabled list has no selection
 * reaches them too. The check-list overloads forward to shared templates.
 */
#include "kit/ListCtrlUtils.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/checklst.h>
#include <wx/listctrl.h>

#include "foundation/StringHelpers.h"
#include "foundation/StringMatrix.h"
#include "kit/StyledCheckListBox.h"
#include "kit/WxText.h"

namespace {

// Reads the bytes as UTF-8; text that isn't valid UTF-8 comes out empty.
wxString Wx(const CString& text)
{
    return wxString::FromUTF8(text.c_str());
}

bool IsPlaceholder(const CString& text)
{
    return StrEqual(text, kListPlaceholder, true);
}

bool IsRow(wxListCtrl* list, int row)
{
    return list && row >= 0 && row < list->GetItemCount();
}

// Visible as Windows counts it: shown, and so is every window it lies in.
bool IsShownWithParents(const wxWindow* window)
{
    for (; window; window = window->GetParent()) {
        if (!window->IsShown())
            return false;
        // The top-level window itself has been tested by now; stopping here keeps a dialog's
        // hidden owner from making the dialog's controls count as hidden.
        if (window->IsTopLevel())
            break;
    }
    return true;
}

// Texts for columns the list doesn't have are dropped, so callers may pass more texts than there
// are columns.
void SetCell(wxListCtrl* list, int row, int column, const CString& text)
{
    if (column < list->GetColumnCount())
        list->SetItem(row, column, Wx(text));
}

// Starts at 1 because the callers set column 0 as the row's label. Cells beyond the last text keep
// what they show.
void SetSubitems(wxListCtrl* list, int row, const std::vector<CString>& texts)
{
    for (size_t i = 1; i < texts.size(); ++i)
        SetCell(list, row, static_cast<int>(i), texts[i]);
}

// A data of -1 stands for the row's own number, so -1 itself can't be stored. The number is taken
// once: inserting or deleting rows above later doesn't renumber it.
void SetData(wxListCtrl* list, int row, int data)
{
    list->SetItemData(row, data == -1 ? row : data);
}

// The control returns an unsigned, pointer-sized value; narrowing it through long to int brings a
// stored -5 back as -5.
int GetData(wxListCtrl* list, int row)
{
    return static_cast<int>(static_cast<long>(list->GetItemData(row)));
}

// Columns 0 and 1 are written whatever they hold; from column 2 on, a placeholder leaves the cell
// as it is. With {a, b, placeholder, d}, columns 0, 1 and 3 change and column 2 keeps its text.
void SetColumnsUnlessPlaceholder(wxListCtrl* list, int row, const std::vector<CString>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (i < 2 || !IsPlaceholder(texts[i]))
            SetCell(list, row, static_cast<int>(i), texts[i]);
}

} // namespace

// --- adding and changing rows

int AddListRow(wxListCtrl* list, const std::vector<CString>& texts, int data, int image)
{
    if (!list)
        return -1;
    return InsertListRow(list, list->GetItemCount(), texts, data, image);
}

int InsertListRow(wxListCtrl* list, int index, const std::vector<CString>& texts, int data,
                  int image)
{
    if (!list)
        return -1;
    // Out-of-range positions move to the nearest end: in a list of 3 rows, 10 becomes 3 (append)
    // and -5 becomes 0.
    index = std::clamp(index, 0, list->GetItemCount());
    const wxString label = texts.empty() ? wxString() : Wx(texts[0]);
    // The control reports where the row really landed, which can differ from index in a sorted
    // list, so the steps below use the returned row.
    const int row = static_cast<int>(list->InsertItem(index, label, image));
    if (row < 0)
        return -1;
    SetSubitems(list, row, texts);
    SetData(list, row, data);
    return row;
}

int AddListRowColumns(wxListCtrl* list, const CString& c0, const CString& c1, const CString& c2,
                      const CString& c3, const CString& c4, const CString& c5, const CString& c6,
                      int data)
{
    if (!list)
        return -1;
    const int row = static_cast<int>(list->InsertItem(list->GetItemCount(), Wx(c0)));
    if (row < 0)
        return -1;
    // The row is new, so a skipped placeholder leaves its cell blank here, whereas in
    // SetListRowColumns the old text stays.
    SetColumnsUnlessPlaceholder(list, row, {c0, c1, c2, c3, c4, c5, c6});
    SetData(list, row, data);
    return row;
}

// Replaces the label, and the data as well: leaving data at -1 resets it to the row number. Empty
// texts blank the label but leave the other cells alone.
void SetListRowTexts(wxListCtrl* list, int row, const std::vector<CString>& texts, int data)
{
    if (!IsRow(list, row))
        return;
    list->SetItemText(row, texts.empty() ? wxString() : Wx(texts[0]));
    SetData(list, row, data);
    SetSubitems(list, row, texts);
}

// Unlike SetListRowTexts, this leaves the row's item data untouched.
void SetListRowColumns(wxListCtrl* list, int row, const CString& c0, const CString& c1,
                       const CString& c2, const CString& c3, const CString& c4)
{
    if (IsRow(list, row))
        SetColumnsUnlessPlaceholder(list, row, {c0, c1, c2, c3, c4});
}

void DeleteListItem(wxListCtrl* list, int index)
{
    if (IsRow(list, index))
        list->DeleteItem(index);
}

// --- reading

CString GetListItemText(wxListCtrl* list, int row, int column, int* data)
{
    // Set before the checks, so a bad row or column yields 0 rather than the caller's old value.
    if (data)
        *data = 0;
    // The max with 1 lets column 0 be read even when the list has no columns, as in the icon
    // views.
    if (!IsRow(list, row) || column < 0 || column >= std::max(1, list->GetColumnCount()))
        return CString();
    if (data)
        *data = GetData(list, row);
    // Counted in characters, so that a character is never cut in two.
    return FromWx(list->GetItemText(row, column).Left(kListTextMax));
}

// Gives one text per column, so a row out of range yields that many empty strings rather than an
// empty vector.
std::vector<CString> GetListRowTexts(wxListCtrl* list, int row)
{
    std::vector<CString> texts;
    const int columns = GetListColumnCount(list);
    for (int c = 0; c < columns; ++c)
        texts.push_back(GetListItemText(list, row, c));
    return texts;
}

std::vector<CString> GetSelectedListTexts(wxListCtrl* list, int column)
{
    std::vector<CString> texts;
    for (int row : GetSelectedListItems(list))
        texts.push_back(GetListItemText(list, row, column));
    return texts;
}

int GetListColumnCount(wxListCtrl* list)
{
    return list ? list->GetColumnCount() : 0;
}

std::vector<int> GetListColumnWidths(wxListCtrl* list)
{
    std::vector<int> widths;
    const int columns = GetListColumnCount(list);
    for (int c = 0; c < columns; ++c)
        widths.push_back(list->GetColumnWidth(c));
    return widths;
}

// Writes table rows 0 to count - 1 and returns the count; the table isn't cleared first.
int ListToTextTable(CStringMatrix& table, wxListCtrl* list)
{
    const int rows = list ? list->GetItemCount() : 0;
    for (int r = 0; r < rows; ++r)
        table.SetRow(r, GetListRowTexts(list, r));
    return rows;
}

// --- finding and selecting

int FindListItemByData(wxListCtrl* list, int data)
{
    const int rows = list ? list->GetItemCount() : 0;
    for (int r = 0; r < rows; ++r)
        if (GetData(list, r) == data)
            return r;
    return -1;
}

// Rows come in ascending order. A disabled list, or one hidden itself or through a parent, reports
// none even if rows are highlighted in it.
std::vector<int> GetSelectedListItems(wxListCtrl* list)
{
    std::vector<int> rows;
    if (!list || !list->IsEnabled() || !IsShownWithParents(list))
        return rows;
    // Starting from -1 makes the search include row 0; each later call continues after the row
    // just found.
    for (long r = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
         r = list->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(r));
    return rows;
}

int GetFirstSelectedListItem(wxListCtrl* list)
{
    const std::vector<int> rows = GetSelectedListItems(list);
    return rows.empty() ? -1 : rows.front();
}

bool ListHasItems(wxListCtrl* list)
{
    return list && list->GetItemCount() > 0;
}

bool ListHasSelection(wxListCtrl* list)
{
    return !GetSelectedListItems(list).empty();
}

// Adds to the selection in a multiple-selection list; call ClearListSelection first if only this
// row should be selected.
void SelectListItem(wxListCtrl* list, int index)
{
    if (!IsRow(list, index))
        return;
    list->EnsureVisible(index);
    list->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

// Compares the label column, ignoring case, and takes the first match. Without a match the
// selection and scroll position stay as they were.
void SelectListItemByText(wxListCtrl* list, const CString& text)
{
    const int rows = list ? list->GetItemCount() : 0;
    const wxString wanted = Wx(text);
    for (int r = 0; r < rows; ++r)
        if (list->GetItemText(r).IsSameAs(wanted, false)) {
            SelectListItem(list, r);
            return;
        }
}

int SelectAllListItems(wxListCtrl* list)
{
    const int rows = list ? list->GetItemCount() : 0;
    for (int r = 0; r < rows; ++r)
        list->SetItemState(r, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    return rows;
}

void ClearListSelection(wxListCtrl* list)
{
    const int rows = list ? list->GetItemCount() : 0;
    // The mask limits the change to the selected bit, so the focused row keeps its focus.
    for (int r = 0; r < rows; ++r)
        list->SetItemState(r, 0, wxLIST_STATE_SELECTED);
}

// --- check boxes of a list control

std::vector<int> GetCheckedListItems(wxListCtrl* list)
{
    std::vector<int> rows;
    if (!list || !list->HasCheckBoxes())
        return rows;
    // Needs check boxes switched on in the control; the test above returns an empty result
    // otherwise.
    for (int r = 0; r < list->GetItemCount(); ++r)
        if (list->IsItemChecked(r))
            rows.push_back(r);
    return rows;
}

// Spreads the check of one row over the selection. The selection is walked directly here, so it
// also works on a disabled or hidden list, where GetSelectedListItems would give nothing.
void CopyCheckToSelected(wxListCtrl* list, int row)
{
    if (!IsRow(list, row) || !list->HasCheckBoxes())
        return;
    const bool checked = list->IsItemChecked(row);
    for (long r = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); r != -1;
         r = list->GetNextItem(r, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        list->CheckItem(r, checked);
}

// --- check-list boxes (the toolkit's and the styled one share these members)

namespace {

// A template because it needs only the member names the two box classes share. Texts are appended;
// out isn't cleared.
template <class Box>
void CheckedTexts(Box* box, std::vector<CString>& out)
{
    const unsigned count = box ? box->GetCount() : 0;
    for (unsigned i = 0; i < count; ++i)
        if (box->IsChecked(i))
            out.push_back(FromWx(box->GetString(i)));
}

template <class Box>
void SelectedTexts(Box* box, std::vector<CString>& out)
{
    if (!box)
        return;
    wxArrayInt selections;
    box->GetSelections(selections);
    // The toolkit doesn't promise an order for the selections, so sorting gives the texts in box
    // order.
    std::sort(selections.begin(), selections.end());
    for (int i : selections)
        out.push_back(FromWx(box->GetString(i)));
}

template <class Box>
void ChecksFromBits(Box* box, const std::vector<bool>& bits)
{
    // Covers only the entries both sides have: with 5 entries and 3 bits, entries 0 to 2 are set
    // and 3 and 4 keep their checks.
    const unsigned count = box ? std::min<unsigned>(box->GetCount(), bits.size()) : 0;
    for (unsigned i = 0; i < count; ++i)
        box->Check(i, bits[i]);
}

// The caller sizes bits beforehand; an empty vector receives nothing, and bits past the last entry
// keep their values.
template <class Box>
void ChecksAsBits(Box* box, std::vector<bool>& bits)
{
    const unsigned count = box ? std::min<unsigned>(box->GetCount(), bits.size()) : 0;
    for (unsigned i = 0; i < count; ++i)
        bits[i] = box->IsChecked(i);
}

template <class Box>
void CheckSelected(Box* box, bool check)
{
    if (!box)
        return;
    wxArrayInt selections;
    box->GetSelections(selections);
    for (int i : selections)
        box->Check(i, check);
}

// Sets every entry's check, so entries not named in texts are unchecked and duplicates of a named
// one are all checked.
template <class Box>
void ChecksByText(Box* box, const std::vector<CString>& texts)
{
    const unsigned count = box ? box->GetCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        const CString entry = FromWx(box->GetString(i));
        box->Check(i, std::find(texts.begin(), texts.end(), entry) != texts.end());
    }
}

} // namespace

void GetCheckedBoxTexts(wxCheckListBox* box, std::vector<CString>& out)
{
    CheckedTexts(box, out);
}

void GetSelectedBoxTexts(wxCheckListBox* box, std::vector<CString>& out)
{
    SelectedTexts(box, out);
}

void SetBoxChecksFromBits(wxCheckListBox* box, const std::vector<bool>& bits)
{
    ChecksFromBits(box, bits);
}

void GetBoxChecksAsBits(wxCheckListBox* box, std::vector<bool>& bits)
{
    ChecksAsBits(box, bits);
}

void CheckSelectedBoxEntries(wxCheckListBox* box, bool check)
{
    CheckSelected(box, check);
}

void CheckBoxEntriesByText(wxCheckListBox* box, const std::vector<CString>& texts)
{
    ChecksByText(box, texts);
}

void GetCheckedBoxTexts(CStyledCheckListBox* box, std::vector<CString>& out)
{
    CheckedTexts(box, out);
}

void GetSelectedBoxTexts(CStyledCheckListBox* box, std::vector<CString>& out)
{
    SelectedTexts(box, out);
}

void SetBoxChecksFromBits(CStyledCheckListBox* box, const std::vector<bool>& bits)
{
    ChecksFromBits(box, bits);
}

void GetBoxChecksAsBits(CStyledCheckListBox* box, std::vector<bool>& bits)
{
    ChecksAsBits(box, bits);
}

void CheckSelectedBoxEntries(CStyledCheckListBox* box, bool check)
{
    CheckSelected(box, check);
}

void CheckBoxEntriesByText(CStyledCheckListBox* box, const std::vector<CString>& texts)
{
    ChecksByText(box, texts);
}

void KeepScrollBarsShown(wxWindow* window)
{
    if (!window || !GTK_IS_SCROLLED_WINDOW(window->GetHandle()))
        return;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(window->GetHandle());
    // Overlay bars float over the content and fade out; with overlay off they take up room of
    // their own.
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    // Makes the window lay itself out again for the area left beside the bars.
    window->SendSizeEvent();
}

bool HasRoomyHorizontalScrollBar(wxWindow* window)
{
    if (!window || !GTK_IS_SCROLLED_WINDOW(window->GetHandle()))
        return false;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(window->GetHandle());
    GtkWidget* bar = gtk_scrolled_window_get_hscrollbar(scrolled);
    // GTK hides an unneeded automatic bar through its child-visible flag while the widget still
    // counts as visible, so both flags are tested. An overlay bar takes no room and doesn't count.
    return bar && gtk_widget_get_visible(bar) && gtk_widget_get_child_visible(bar) &&
           !gtk_scrolled_window_get_overlay_scrolling(scrolled);
}
