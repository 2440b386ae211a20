// The Reference page (the script language's vocabulary with the current
// values of the variables) and the Variables page (the user variables,
// their values edited in place or through the details text).
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "foundation/ResourceStrings.h"
#include "kit/CommandIds.h"
#include "kit/InplaceEdit.h"
#include "kit/KitEvents.h"
#include "kit/ListCtrlUtils.h"
#include "kit/PopupTracking.h"
#include "kit/WxText.h"
#include "script/ScrCentralPages.h"
#include "script/ScrHelpEntry.h"
#include "script/ScrHelpTable.h"
#include "script/ScrVariableMgr.h"
#include "script/ScriptTextEdit.h"

namespace {

constexpr int kVarValueEditId = 309;
// Must agree with SetupColumns of the Variables page and with the position of the value in its row
// texts, which BeginValueEdit reads as texts[1].
constexpr int kVarValueColumn = 1;

void RemoveItemCommands(wxMenu& menu)
{
    // The rows here are vocabulary entries or variables, not scripts, so these commands have
    // nothing to act on. Each is looked up first because wxMenu::Destroy expects an id the menu
    // contains.
    for (int id : {ID_SCP_EDIT, ID_SCP_DELETE, ID_SCP_ENABLED})
        if (menu.FindItem(UiIdForCommand(id)))
            menu.Destroy(UiIdForCommand(id));
}

// Shows the row's listing in the details; the text editor takes edits only
// for user variables.
void ShowReferenceDetails(CScrCentralPage& page, ScrHelpEntry* entry)
{
    // Without an entry the text is emptied and the number set to 0, which FindEntryByListNumber
    // treats as nothing shown.
    page.detailsText = entry ? entry->FormatListing() : CString();
    page.shownNumber = entry ? entry->listNumber : 0;
    page.shownKind = kScrCentralRefKind;
    page.textModified = false;
    if (CScriptTextEdit* edit = page.GetTextEditor())
        edit->SetEditable(entry && entry->description.CompareNoCase("user variable") == 0);
    page.WriteControls();
}

// Both pages key their rows as reference rows.
void FillReferenceList(CScrCentralPage& page)
{
    // The old rows go first, because collecting renews the entries that their items refer to.
    page.DeleteAllRows();
    page.CollectItems();
    for (const ScrCentralItem& item : page.GetItems())
        page.InsertRow(page.GetRowTexts(item), item, kScrCentralRefKind);
}

// List numbers start at 1, so 0 and below mean none. The returned item points into the vector and
// is good only until the vector is changed.
ScrCentralItem FindEntryByListNumber(std::vector<ScrHelpEntry>& entries, int number)
{
    if (number <= 0)
        return {};
    for (ScrHelpEntry& entry : entries)
        if (entry.listNumber == number)
            return ScrCentralItem(&entry);
    return {};
}

} // namespace

// --- Reference

CSCCommandsPage::CSCCommandsPage() : CScrCentralPage(LoadResString(879, "Reference"), "SCP_Commands")
{
    infoLine = "Click a row to see details";
}

bool CSCCommandsPage::OnInitDialog()
{
    CScrCentralPage::OnInitDialog();
    // Read again when next needed.
    GetScrHelpTable().DiscardDocNotes();
    return true;
}

void CSCCommandsPage::SetupColumns()
{
    wxListCtrl* list = GetList();
    list->InsertColumn(0, "Type", wxLIST_FORMAT_LEFT, 120);
    list->InsertColumn(1, "Name", wxLIST_FORMAT_LEFT, 120);
    list->InsertColumn(2, "Description", wxLIST_FORMAT_LEFT, 200);
    list->InsertColumn(3, "Value", wxLIST_FORMAT_LEFT, 120);
}

void CSCCommandsPage::CollectItems()
{
    m_items.clear();
    // Values come from the program's own table, not a script's locals.
    GetScriptVariables().SetCurrentScript(nullptr);
    ScrHelpTable& table = GetScrHelpTable();
    // The table is built on the first visit and reused after that; later calls only number its
    // entries again.
    if (table.GetEntries().empty())
        table.Rebuild();
    // Numbers run from 1 in table order. GetShownItem finds the entry on display by this number.
    int number = 0;
    for (ScrHelpEntry& entry : table.entries) {
        entry.listNumber = ++number;
        m_items.emplace_back(&entry);
    }
}

void CSCCommandsPage::FillList()
{
    FillReferenceList(*this);
}

std::vector<CString> CSCCommandsPage::GetRowTexts(ScrCentralItem item)
{
    if (!item.entry)
        return CScrCentralPage::GetRowTexts(item);
    const ScrHelpEntry& entry = *item.entry;
    CString type = GetElementKindName(entry.kind);
    const CString category = GetCategoryName(entry.category);
    // An entry with a category reads as kind, " - " and category; without one the kind stands
    // alone, with no dangling dash.
    if (!category.IsEmpty())
        type += " - " + category;
    return {type, entry.syntax, entry.description, entry.GetCurrentValue()};
}

ScrCentralItem CSCCommandsPage::GetShownItem()
{
    return FindEntryByListNumber(GetScrHelpTable().entries, shownNumber);
}

void CSCCommandsPage::ShowDetails(ScrCentralItem item)
{
    ShowReferenceDetails(*this, item.entry);
}

void CSCCommandsPage::CustomizeMenu(wxMenu& menu)
{
    RemoveItemCommands(menu);
}

// --- Variables

CSCVarsPage::CSCVarsPage() : CScrCentralPage(LoadResString(1526, "Variables"), "SCP_Variables")
{
    infoLine = "Click a row to see and edit details";
}

bool CSCVarsPage::OnInitDialog()
{
    CScrCentralPage::OnInitDialog();
    wxListCtrl* list = GetList();
    // Without a list there is nothing to click or edit, so the handlers below are not bound.
    if (!list)
        return true;
    list->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        const wxPoint at = event.GetPosition();
        // After the list has moved its selection.
        CallAfter([this, at] { OnListClick(at); });
    });
    // The hook sees a key on its way up from the focused window, before the list handles it, so
    // Tab and the arrows can open the value editor.
    Bind(wxEVT_CHAR_HOOK, &CSCVarsPage::OnCharHook, this);
    Bind(VM_EVT_INPLACE_EDIT_TEXT, [this](wxCommandEvent& event) { OnValueEdited(FromWx(event.GetString())); });
    return true;
}

void CSCVarsPage::SetupColumns()
{
    wxListCtrl* list = GetList();
    list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 100);
    list->InsertColumn(1, "Value", wxLIST_FORMAT_LEFT, 300);
}

void CSCVarsPage::CollectItems()
{
    m_items.clear();
    // Destroys the entries that earlier items pointed to, which is why the items are emptied just
    // before and the rows must be built anew after each collection.
    entries.clear();
    ScrVariableMgr& vars = GetScriptVariables();
    vars.SetCurrentScript(nullptr);
    entries.reserve(static_cast<size_t>(vars.GetCount()));
    for (int i = 0; i < vars.GetCount(); ++i) {
        ScrHelpEntry entry;
        entry.kind = SCR_ENTRY_USER_VARIABLE;
        entry.syntax = vars.GetAt(i).name;
        entry.description = "user variable";
        entry.listNumber = i + 1;
        entries.push_back(entry);
    }
    // Pointers are taken in a second loop, once the vector has its final size. Taken while entries
    // were still being added, they could be left dangling when the vector grows.
    for (ScrHelpEntry& entry : entries)
        m_items.emplace_back(&entry);
}

void CSCVarsPage::FillList()
{
    FillReferenceList(*this);
}

std::vector<CString> CSCVarsPage::GetRowTexts(ScrCentralItem item)
{
    if (!item.entry)
        return CScrCentralPage::GetRowTexts(item);
    // The value is asked for anew on each call and not kept in the entry, so redrawing a row is
    // enough to show a changed variable.
    return {item.entry->syntax, item.entry->GetCurrentValue(), CString(), CString()};
}

ScrCentralItem CSCVarsPage::GetShownItem()
{
    return FindEntryByListNumber(entries, shownNumber);
}

void CSCVarsPage::ShowDetails(ScrCentralItem item)
{
    ShowReferenceDetails(*this, item.entry);
}

bool CSCVarsPage::SaveItem(ScrCentralItem item)
{
    if (!item.entry)
        return false;
    WriteControls();
    const CString value = ExtractEditableValue(detailsText);
    const CString name = item.entry->syntax;
    // An unchanged value is not written, and false tells the caller that nothing was saved.
    if (value == item.entry->GetCurrentValue())
        return false;
    GetScriptVariables().SetValue(name, value);
    RefreshVariableRow(name);
    return true;
}

void CSCVarsPage::CustomizeMenu(wxMenu& menu)
{
    RemoveItemCommands(menu);
}

int CSCVarsPage::FindVariableRow(const CString& name)
{
    wxListCtrl* list = GetList();
    if (!list)
        return -1;
    // Names are compared without case. The row is found by its item key, which must be built with
    // the same kind that FillReferenceList uses. The cast to wxUIntPtr selects the FindItem
    // overload that searches item data. The result is -1 for an unknown name and for an entry
    // without a row.
    for (ScrHelpEntry& entry : entries)
        if (entry.syntax.CompareNoCase(name) == 0)
            return static_cast<int>(list->FindItem(-1, static_cast<wxUIntPtr>(
                                                           MakeItemKey(ScrCentralItem(&entry), kScrCentralRefKind))));
    return -1;
}

bool CSCVarsPage::RefreshVariableRow(const CString& name)
{
    const int row = FindVariableRow(name);
    if (row >= 0)
        UpdateRow(row);
    return row >= 0;
}

// Opens a text box over the value cell of the row, filled with the current value and fully
// selected. The new text comes back later through OnValueEdited, which stores it for the row kept
// in editingRow. False means that no editor was opened.
bool CSCVarsPage::BeginValueEdit(int row)
{
    wxListCtrl* list = GetList();
    if (!list || row < 0 || row >= list->GetItemCount())
        return false;
    wxRect cell;
    if (!list->GetSubItemRect(row, kVarValueColumn, cell, wxLIST_RECT_LABEL))
        return false;
    cell.x += 4;
    // The box starts 4 pixels into the cell and is 4 narrower, so its right edge stays on the
    // cell's. A cell 300 wide gives 296, and one 10 wide gives 8, the least allowed.
    cell.width = std::max(8, cell.width - 4);
    auto* edit = new CInplaceEdit;
    if (!edit->Create(wxBORDER_SIMPLE | wxTE_PROCESS_ENTER, cell, list, kVarValueEditId, this)) {
        // A window that was not created has no parent to destroy it, so it is deleted here. After
        // a successful Create the list owns it.
        delete edit;
        return false;
    }
    edit->SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    const ScrCentralItem item = ItemAtRow(row);
    if (item) {
        const std::vector<CString> texts = GetRowTexts(item);
        if (texts.size() >= 2) {
            edit->ChangeValue(ToWx(texts[1]));
            edit->SetFocus();
            // Scrolled to the end first: moving the caret there would drop
            // the selection.
            edit->ShowPosition(edit->GetLastPosition());
            edit->SelectAll();
            editingRow = row;
        }
    }
    valueEdit = edit;
    return true;
}

bool CSCVarsPage::IsValueEditOpen() const
{
    wxListCtrl* list = GetList();
    // The editor is looked up among the list's children and not through valueEdit, which still
    // holds the old pointer after the editor has closed without sending a text. One that is just
    // closing counts as closed.
    auto* edit = list ? dynamic_cast<CInplaceEdit*>(list->FindWindow(kVarValueEditId)) : nullptr;
    return edit && !edit->IsClosing();
}

void CSCVarsPage::OnListClick(const wxPoint& at)
{
    // A new click ends the claim of any earlier edit; BeginValueEdit sets the row again if the
    // click is on a value.
    editingRow = -1;
    wxListCtrl* list = GetList();
    if (!list)
        return;
    int flags = 0;
    const long row = list->HitTest(at, flags);
    wxRect cell;
    // The hit test has settled the row, so only the horizontal position is left to check. The
    // right edge is outside: a cell at 100 with width 300 takes 100 to 399.
    if (row < 0 || !list->GetSubItemRect(row, kVarValueColumn, cell) || at.x < cell.x ||
        at.x >= cell.x + cell.width)
        return;
    if (BeginValueEdit(static_cast<int>(row)))
        CloseActivePopupMenu();
}

void CSCVarsPage::OnCharHook(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool startKey = code == WXK_TAB || code == WXK_UP || code == WXK_DOWN;
    wxListCtrl* list = GetList();
    const bool inScriptText = dynamic_cast<CScriptTextEdit*>(wxWindow::FindFocus()) != nullptr;
    const int selected = list ? GetFirstSelectedListItem(list) : -1;
    // Escape closes the editor without a word: the row is no longer edited.
    if (editingRow >= 0 && !IsValueEditOpen())
        editingRow = -1;
    // Other keys, keys typed in the script text, and keys pressed while an editor is open go on to
    // their usual handling.
    if (!startKey || inScriptText || selected < 0 || editingRow >= 0 || IsValueEditOpen()) {
        event.Skip();
        return;
    }
    // The event is not skipped, so the arrow or Tab that opens the editor does not also move the
    // selection or the focus.
    BeginValueEdit(selected);
}

void CSCVarsPage::OnValueEdited(const CString& text)
{
    // The row is copied before the state is reset; from here on the page counts as not editing,
    // also when the text is turned down below.
    const int row = editingRow;
    editingRow = -1;
    valueEdit = nullptr;
    const ScrCentralItem item = ItemAtRow(row);
    // An empty text leaves the variable as it was, so a value cannot be cleared this way.
    if (text.IsEmpty() || !item)
        return;
    const std::vector<CString> texts = GetRowTexts(item);
    if (texts.size() < 2)
        return;
    GetScriptVariables().SetValue(item.entry->syntax, text);
    UpdateRow(row);
    // The details also show the value, so they are written again when they belong to the edited
    // row. Another selected row keeps its details.
    if (wxListCtrl* list = GetList(); list && GetFirstSelectedListItem(list) == row)
        ShowDetails(item);
}
