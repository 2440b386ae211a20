/*
 * Runs pages that pair a list with an editor: filling, sorting, showing, saving, menus and the
 * splitter, with calls to each page for its own columns and items. Refill asks FillList for rows,
 * sorts them and stores a key with each; ItemAtRow turns that key back into an item of m_items.
 * Choosing a row copies the script's text to detailsText and on to both editors, and
 * ConfirmSaveChanges reads it back and calls SaveItem. The flags m_filling, m_writing and
 * m_sorting mark changes the page makes itself, so that they are not taken for the user's.
 */
#include "script/ScrCentralPages.h"

#include "foundation/ResourceStrings.h"
#include "script/ScrCentralSheet.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include "Profile.h"
#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Clipboard.h"
#include "foundation/StringHelpers.h"
#include "kit/CommandIds.h"
#include "kit/ListCtrlUtils.h"
#include "kit/PopupTracking.h"
#include "kit/ScriptFont.h"
#include "kit/WinUtils.h"
#include "kit/WxText.h"
#include "MessageBox.h"
#include "script/CScriptBase.h"
#include "script/JxnAction.h"
#include "script/ScrHelpTable.h"
#include "script/ScriptDlg.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptTextEdit.h"
#include "script/TScriptMgr.h"
#include "track/Layout.h"

void RecordScrCentralVisit(CPropertyPage& page, int row)
{
    if (auto* sheet = dynamic_cast<CScrCentralSheet*>(page.GetSheet()))
        sheet->RecordVisit(sheet->GetPageIndex(&page), row);
}

namespace {

// The splitter never brings the list or the editors closer than this to
// the page's edge.
constexpr int kScrSplitterMargin = 80;

// The sort key of a name-and-number text: its digits, when it has a name
// before them and digits at all.
bool ScrCentralNameNumber(const CString& text, int& number)
{
    CString name, digits, rest;
    SplitNameAndNumber(text, name, digits, rest);
    if (name.IsEmpty() || digits.IsEmpty())
        return false;
    number = StrToInt(digits);
    return true;
}

// Only the letters a to z change; other bytes, such as those of accented letters in UTF-8, stay as
// they are, so the result does not depend on the locale.
CString ScrCentralUpper(const CString& text)
{
    std::string upper = text.str();
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return CString(upper);
}

} // namespace

JxnActionSavedOnPageListener& JxnActionSavedOnPageHook()
{
    static JxnActionSavedOnPageListener listener;
    return listener;
}

void SetJxnActionSavedOnPageListener(JxnActionSavedOnPageListener listener)
{
    JxnActionSavedOnPageHook() = std::move(listener);
}

// Gives for each new place the index of the text that goes there: order[0] is the old index of the
// first row. Column 0 is compared by number when its first text has a name and digits, so 9 comes
// before 10, where text comparison would put "10" first. Otherwise upper-case copies are compared,
// which makes the order blind to the case of a to z.
std::vector<int> ScrCentralSortOrder(const std::vector<CString>& texts, int column, bool descending)
{
    std::vector<int> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    int probe = 0;
    const bool numbered = column == 0 && !texts.empty() && ScrCentralNameNumber(texts[0], probe);
    if (numbered) {
        std::vector<int> numbers(texts.size(), 0);
        for (size_t i = 0; i < texts.size(); ++i) {
            CString name, digits, rest;
            SplitNameAndNumber(texts[i], name, digits, rest);
            numbers[i] = StrToInt(digits);
        }
        // Swapping the operands, instead of reversing the result, keeps rows with equal numbers in
        // their former order when descending too.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return descending ? numbers[b] < numbers[a] : numbers[a] < numbers[b];
        });
        return order;
    }
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        keys[i] = ScrCentralUpper(texts[i]).str();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? keys[b] < keys[a] : keys[a] < keys[b];
    });
    return order;
}

// 0 stands for an empty item, and the lookups treat numbers up to 0 as nothing to find.
int ScrCentralItem::GetNumber() const
{
    if (script)
        return script->number;
    return entry ? entry->listNumber : 0;
}

int ScrCentralItem::GetKind() const
{
    if (script)
        return script->GetKind();
    return entry ? kScrCentralRefKind : -1;
}

CScrCentralPage::CScrCentralPage(const CString& caption, const char* pageKey)
    : CResizablePropertyPage(kScrCentralPageTemplate), m_pageKey(pageKey)
{
    SetCaption(caption);
}

// The page's controls are still there: they go with the window after this.
CScrCentralPage::~CScrCentralPage()
{
    SaveListLayout();
}

CKZMDoc* CScrCentralPage::GetDoc()
{
    return GetShellServices().GetActiveDoc();
}

::Layout* CScrCentralPage::GetLayout()
{
    CKZMDoc* doc = GetDoc();
    return doc ? &doc->GetLayout() : nullptr;
}

// --- creating the page

bool CScrCentralPage::OnInitDialog()
{
    CResizablePropertyPage::OnInitDialog();
    m_itemList = GetDlgItemAs<wxListCtrl>(IDC_SCP_LIST);
    m_textEditor = GetDlgItemAs<CScriptTextEdit>(IDC_SCP_TEXT_EDIT);
    m_scriptEditor = GetDlgItemAs<CScriptTextEdit>(IDC_SCP_SCRIPT_EDIT);
    m_infoControl = GetDlgItemAs<wxStaticText>(IDC_SCP_INFO);
    // Without these three controls nothing is bound or filled, so the handlers below can count on
    // them; the info line may be absent.
    if (!m_itemList || !m_textEditor || !m_scriptEditor)
        return true;
    // The anchors are measured against the template's size: a page first
    // shown in a sheet already made larger starts from its controls' places.
    const wxSize actual = GetSize();
    const bool grown = GetTemplateSize().x > 0 && actual != GetTemplateSize();
    if (grown)
        SetSize(GetTemplateSize());
    m_resizer.AddItem(m_itemList, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(m_textEditor, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    m_resizer.AddItem(m_scriptEditor, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
    if (m_infoControl)
        m_resizer.AddItem(m_infoControl, ANCHOR_LEFT | ANCHOR_BOTTOM);
    if (grown) {
        SetSize(actual);
        m_resizer.Resize(this);
    }

    m_itemList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnItemSelected(e.GetIndex()); });
    m_itemList->Bind(wxEVT_LIST_ITEM_DESELECTED,
                     [this](wxListEvent& e) { OnItemDeselected(e.GetIndex()); });
    m_itemList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (ScrCentralItem item = ItemAtRow(e.GetIndex()))
            EditItem(item);
    });
    // A right click gives the list's row event and the toolkit's context
    // menu event, in either order and sometimes twice: the first shows the
    // menu of the row under the mouse, the others within a moment nothing.
    auto rowMenu = [this](const wxPoint& screen) {
        if (wxGetUTCTimeMillis().GetValue() - m_lastMenuTime < 400)
            return;
        const wxPoint at = m_itemList->ScreenToClient(screen);
        int row = -1;
        const int top = std::max(0L, m_itemList->GetTopItem());
        // One row beyond a full page is tested as well, for a row cut off at the bottom: with top
        // 10 and 20 rows to a page the loop looks at rows 10 to 30, or fewer if the list ends
        // earlier. When none is hit, row stays -1 and the menu has no item.
        const int last = std::min(m_itemList->GetItemCount(), top + m_itemList->GetCountPerPage() + 1);
        for (int r = top; r < last && row < 0; ++r) {
            wxRect rect;
            if (m_itemList->GetItemRect(r, rect) && rect.Contains(at))
                row = r;
        }
        ShowContextMenu(row, at);
    };
    m_itemList->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [rowMenu](wxListEvent&) { rowMenu(wxGetMousePosition()); });
    m_itemList->Bind(wxEVT_CONTEXT_MENU, [rowMenu](wxContextMenuEvent& e) {
        // A context menu asked for from the keyboard has no position, so the mouse position stands
        // in.
        rowMenu(e.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : e.GetPosition());
    });
    m_itemList->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { SortByColumn(e.GetColumn()); });
    // Ctrl+C and Ctrl+A in the list; Ctrl+A in an editor selects its text.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        wxWindow* focus = FindFocus();
        const int code = e.GetKeyCode();
        if (e.ControlDown() && focus && (focus == m_itemList || focus->GetParent() == m_itemList)) {
            if (code == 'C' || code == 'A') {
                DoCommand(code == 'C' ? SCC_COPY : SCC_SELECT_ALL);
                return;
            }
        } else if (e.ControlDown() && code == 'A' && (focus == m_textEditor || focus == m_scriptEditor)) {
            static_cast<wxTextCtrl*>(focus)->SelectAll();
            return;
        }
        e.Skip();
    });
    m_itemList->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
        e.Skip();
        // Put off until the list has dealt with the click itself, so the selected row read here is
        // the new one.
        CallAfter([this] {
            if (m_itemList) {
                const int row = GetFirstSelectedListItem(m_itemList);
                if (row >= 0)
                    UpdateRow(row);
            }
            CloseActivePopupMenu();
        });
    });
    for (CScriptTextEdit* edit : {m_textEditor, m_scriptEditor}) {
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEditorChange(); });
        edit->Bind(wxEVT_SET_FOCUS, [](wxFocusEvent& e) {
            e.Skip();
            CloseActivePopupMenu();
        });
    }
    Bind(EVT_SCRIPT_COMMAND_LINE, [this](wxCommandEvent& e) { RunCommandLine(FromWx(e.GetString())); });
    // The ids from ID_SCP_EDIT to ID_SCP_CLEAR_SORT run in step with the SCC_ indexes, so
    // subtracting the first id gives the index that DoCommand and UpdateCommand switch on. A
    // command added to one series needs the same place in the other.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { DoCommand(e.GetId() - ID_SCP_EDIT); }, ID_SCP_EDIT,
         ID_SCP_CLEAR_SORT);
    Bind(wxEVT_LEFT_DOWN, &CScrCentralPage::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CScrCentralPage::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CScrCentralPage::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { OnCaptureLost(); });
    Bind(wxEVT_SET_CURSOR, &CScrCentralPage::OnSetCursor, this);

    // Several rows can be selected at once, which Select All and CopySelection rely on.
    m_itemList->SetSingleStyle(wxLC_SINGLE_SEL, false);
    SetupColumns();
    // The columns run past the list's pane: its bar must show.
    KeepScrollBarsShown(m_itemList);
    Refill();
    // Measured before RestoreListLayout, because MoveSplitter places the editors by this gap. With
    // the list's right edge at 199 and the editor at 206 it is 206 - 199 - 1 = 6.
    m_editorGap = m_textEditor->GetPosition().x - m_itemList->GetRect().GetRight() - 1;
    RestoreListLayout();
    // One of the two editors is hidden from the start. The Scripts page begins with the text
    // editor, and OnItemSelected changes to the script editor for items other than notes.
    const bool textPage =
        IsReferencePage() || IsVariablesPage() || m_pageKey.CompareNoCase("SCP_Scripts") == 0;
    (textPage ? m_scriptEditor : m_textEditor)->Hide();
    WriteControls();
    return true;
}

bool CScrCentralPage::OnSetActive()
{
    const bool result = CResizablePropertyPage::OnSetActive();
    // Unless the page skips refreshes, this also brings a sort order read by RestoreListLayout
    // into effect, since that method sorts no rows itself.
    Refresh(false);
    CloseActivePopupMenu();
    const wxFont font = GetScriptFont();
    if (font.IsOk())
        for (CScriptTextEdit* edit : {m_textEditor, m_scriptEditor})
            if (edit)
                edit->SetFont(font);
    RecordScrCentralVisit(*this, -1);
    return result;
}

bool CScrCentralPage::OnKillActive()
{
    const bool result = CResizablePropertyPage::OnKillActive();
    // The user is asked about an unsaved edit on leaving the page, but the answer does not hold
    // the page: the base class has already settled the result.
    ConfirmSaveChanges(GetShownItem(), true);
    return result;
}

// --- controls and members

CScriptTextEdit* CScrCentralPage::GetShownEditor() const
{
    if (m_textEditor && m_textEditor->IsShown())
        return m_textEditor;
    if (m_scriptEditor && m_scriptEditor->IsShown())
        return m_scriptEditor;
    return nullptr;
}

void CScrCentralPage::ReadControls()
{
    if (CScriptTextEdit* edit = GetShownEditor()) {
        // An untouched editor keeps the stored line breaks.
        const CString shown = FromWx(edit->GetValue());
        if (shown != ScriptTextMap(detailsText).GetControlText())
            detailsText = ScriptTextMap::ToModelText(shown);
    }
}

void CScrCentralPage::WriteControls()
{
    // m_writing makes OnEditorChange ignore what is written here, so loading a text does not count
    // as an edit. Editors that already hold the text are left alone, which keeps their caret where
    // it is.
    m_writing = true;
    const wxString text = ToWx(ScriptTextMap(detailsText).GetControlText());
    for (CScriptTextEdit* edit : {m_textEditor, m_scriptEditor})
        if (edit && edit->GetValue() != text)
            edit->ChangeValue(text);
    if (m_infoControl && m_infoText != infoLine) {
        m_infoText = infoLine;
        WrapInfoLine();
    }
    m_writing = false;
}

void CScrCentralPage::WrapInfoLine()
{
    // The hint keeps its place below the list and breaks into lines there;
    // below a list made too narrow for it, it is left out rather than cut.
    m_infoControl->SetLabel(ToWx(m_infoText));
    const wxSize room = m_infoControl->GetSize();
    // Wrap puts line breaks into the label itself, so the label has to be set from the unbroken
    // m_infoText before each wrapping; MoveSplitter comes here again for each new width.
    m_infoControl->Wrap(room.x);
    const wxSize needed = m_infoControl->GetBestSize();
    m_infoControl->Show(needed.x <= room.x && needed.y <= room.y);
}

bool CScrCentralPage::InsertText(const CString& text)
{
    CScriptTextEdit* edit = GetShownEditor();
    if (!edit)
        return false;
    edit->WriteText(ToWx(text));
    return true;
}

// --- items and rows

ScrCentralItem CScrCentralPage::GetShownItem()
{
    ::Layout* layout = GetLayout();
    // The page keeps the number of the shown script, not a pointer, and looks it up afresh each
    // time, so a script removed meanwhile is not reached through an old address.
    if (!layout || shownNumber <= 0)
        return {};
    TScriptMgr& mgr = layout->GetScripts();
    return ScrCentralItem(mgr.GetAt(mgr.FindIndexById(shownNumber)));
}

// Gives the number kept as item data in a row. A key is the place in m_keys plus one, so the first
// pair, at index 0, has key 1 and 0 is no key. The same kind and number get the same key again,
// which lets a row keep its meaning when m_items is collected anew.
int CScrCentralPage::MakeItemKey(ScrCentralItem item, int kind)
{
    const std::pair<int, int> named(kind, item ? item.GetNumber() : 0);
    const auto found = m_keyIndex.find(named);
    if (found != m_keyIndex.end())
        return found->second;
    m_keys.push_back(named);
    const int key = static_cast<int>(m_keys.size());
    m_keyIndex.emplace(named, key);
    return key;
}

// Searches m_items for the kind and number behind a key, so a key whose item is no longer there
// gives an empty item. Key 3 reads m_keys[2]. A reference row is matched by number alone, and an
// item without a number above 0 cannot be found.
ScrCentralItem CScrCentralPage::FindItemByKey(int key) const
{
    if (key <= 0 || key > static_cast<int>(m_keys.size()))
        return {};
    const auto [kind, number] = m_keys[key - 1];
    if (number <= 0)
        return {};
    for (const ScrCentralItem& item : m_items)
        if (item.GetNumber() == number && (kind == kScrCentralRefKind || item.GetKind() == kind))
            return item;
    return {};
}

ScrCentralItem CScrCentralPage::ItemAtRow(int row) const
{
    if (row < 0 || !m_itemList || row >= m_itemList->GetItemCount())
        return {};
    return FindItemByKey(static_cast<int>(m_itemList->GetItemData(row)));
}

ScrCentralItem CScrCentralPage::SelectedItem() const
{
    return m_itemList ? ItemAtRow(GetFirstSelectedListItem(m_itemList)) : ScrCentralItem();
}

void CScrCentralPage::DeleteAllRows()
{
    // Rows waiting in m_pendingRows go too, so a FillList that calls this must do so before its
    // first InsertRow.
    m_pendingRows.clear();
    if (m_itemList)
        m_itemList->DeleteAllItems();
}

void CScrCentralPage::InsertRow(const std::vector<CString>& texts, ScrCentralItem item, int kind)
{
    if (!m_itemList)
        return;
    // At most four texts are kept for a row. A shorter row stays short, and Refill sorts it under
    // an empty text if the sort column lies beyond its end.
    std::vector<CString> four(texts.begin(), texts.begin() + std::min<size_t>(texts.size(), 4));
    // While refilling, the rows go in once they are in order.
    if (m_filling)
        m_pendingRows.push_back({std::move(four), MakeItemKey(item, kind)});
    else
        AddListRow(m_itemList, four, MakeItemKey(item, kind));
}

std::vector<CString> CScrCentralPage::GetRowTexts(ScrCentralItem /*item*/)
{
    return std::vector<CString>(4);
}

// FillList runs with m_filling set, so its rows wait in m_pendingRows, are put in order as plain
// data and reach the control already sorted. The control stays frozen meanwhile, which spares
// drawing each row as it comes.
void CScrCentralPage::Refill()
{
    if (!m_itemList) {
        FillList();
        return;
    }
    m_itemList->Freeze();
    m_pendingRows.clear();
    m_filling = true;
    FillList();
    m_filling = false;
    std::vector<ScrCentralPendingRow> rows;
    rows.swap(m_pendingRows);
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    if (m_sortColumn >= 0) {
        std::vector<CString> texts(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            if (m_sortColumn < static_cast<int>(rows[i].texts.size()))
                texts[i] = rows[i].texts[m_sortColumn];
        order = ScrCentralSortOrder(texts, m_sortColumn, m_sortDescending);
    }
    const int first = m_itemList->GetItemCount();
    for (size_t i = 0; i < order.size(); ++i)
        AddListRow(m_itemList, rows[order[i]].texts, rows[order[i]].key);
    // Rows a page added without the framework are sorted as the list stands.
    if (first > 0)
        SortRows();
    m_itemList->Thaw();
}

void CScrCentralPage::Refresh(bool selectNewest)
{
    if (SkipsRefresh() || !m_itemList)
        return;
    GetScrHelpTable().DiscardDocNotes();
    Refill();
    if (!selectNewest)
        return;
    // Looks for the row with the highest number above 0; on equal numbers the first one wins.
    // Numbers 4, 12 and 7 select the second row. DoCommand uses this to show a script it has just
    // added.
    int best = -1, bestNumber = 0;
    for (int row = 0; row < m_itemList->GetItemCount(); ++row)
        if (ScrCentralItem item = ItemAtRow(row); item && item.GetNumber() > bestNumber) {
            bestNumber = item.GetNumber();
            best = row;
        }
    if (best >= 0)
        SelectListItem(m_itemList, best);
}

void CScrCentralPage::UpdateRow(int row)
{
    if (!m_itemList || row < 0 || row >= m_itemList->GetItemCount())
        return;
    const ScrCentralItem item = ItemAtRow(row);
    if (!item)
        return;
    std::vector<CString> texts = GetRowTexts(item);
    if (texts.size() > 4)
        texts.resize(4);
    SetListRowTexts(m_itemList, row, texts, MakeItemKey(item, item.GetKind()));
}

// Reorders rows already in the control by rewriting their texts, data and selection. Everything is
// copied out first, because a row written early may be the source of a later one: with the order
// 2, 0, 1, row 0 is overwritten by old row 2 before row 1 needs old row 0.
void CScrCentralPage::SortRows()
{
    if (m_sortColumn < 0 || !m_itemList)
        return;
    const int rows = m_itemList->GetItemCount();
    std::vector<CString> texts(rows);
    std::vector<std::vector<CString>> all(rows);
    std::vector<long> data(rows);
    std::vector<bool> selected(rows);
    for (int row = 0; row < rows; ++row) {
        all[row] = GetListRowTexts(m_itemList, row);
        data[row] = static_cast<long>(m_itemList->GetItemData(row));
        selected[row] = m_itemList->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
        if (m_sortColumn < static_cast<int>(all[row].size()))
            texts[row] = all[row][m_sortColumn];
    }
    const std::vector<int> order = ScrCentralSortOrder(texts, m_sortColumn, m_sortDescending);
    // The selection moves with its rows; the rows being rewritten are no
    // new choice of the user.
    m_sorting = true;
    for (int row = 0; row < rows; ++row) {
        const int from = order[row];
        if (from == row)
            continue;
        SetListRowTexts(m_itemList, row, all[from], static_cast<int>(data[from]));
        if (selected[from] != selected[row])
            m_itemList->SetItemState(row, selected[from] ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    m_sorting = false;
}

void CScrCentralPage::SortByColumn(int column)
{
    if (column < 0)
        return;
    // The same column again turns the order round, and a new column starts ascending. This has to
    // be worked out before m_sortColumn changes.
    m_sortDescending = column == m_sortColumn && !m_sortDescending;
    m_sortColumn = column;
    SortRows();
}

// --- selection and editing

bool CScrCentralPage::UseTextEditorFor(ScrCentralItem item) const
{
    if (IsReferencePage() || IsVariablesPage())
        return true;
    return m_pageKey.CompareNoCase("SCP_Scripts") == 0 && item.script && (item.script->flags & SCRF_NOTES);
}

void CScrCentralPage::OnItemSelected(int row)
{
    if (m_sorting)
        return;
    // A refresh leaves no row selected while the editor keeps its edit:
    // choosing a row then must not drop that edit unasked.
    if (textModified && !IsReferencePage())
        ConfirmSaveChanges(GetShownItem(), true);
    RecordScrCentralVisit(*this, row);
    const ScrCentralItem item = ItemAtRow(row);
    CScriptTextEdit* shown = UseTextEditorFor(item) ? m_textEditor : m_scriptEditor;
    CScriptTextEdit* other = shown == m_textEditor ? m_scriptEditor : m_textEditor;
    if (other->IsShown())
        other->Hide();
    if (!shown->IsShown())
        shown->Show();
    const int box = item.script && (item.script->flags & SCRF_COMMAND_BOX) ? 1 : 0;
    m_textEditor->commandBoxMode = box;
    m_scriptEditor->commandBoxMode = box;
    // On pages other than the reference and variables ones, an item numbered above 9999 can be
    // selected, but its text is not loaded.
    if (item && (IsReferencePage() || IsVariablesPage() || item.GetNumber() <= 9999))
        ShowDetails(item);
}

void CScrCentralPage::OnItemDeselected(int /*row*/)
{
    if (m_sorting)
        return;
    // Once the edit is settled here textModified is clear, so a selection event that follows does
    // not ask again.
    if (!IsReferencePage())
        ConfirmSaveChanges(GetShownItem(), true);
}

void CScrCentralPage::ShowDetails(ScrCentralItem item)
{
    detailsText = item.script ? item.script->text : CString();
    // GetShownItem goes by these values later; the number 0 means nothing is shown.
    shownNumber = item ? item.GetNumber() : 0;
    shownKind = item ? item.GetKind() : 0;
    textModified = false;
    WriteControls();
}

void CScrCentralPage::OnEditorChange()
{
    if (m_writing)
        return;
    SetModified(true);
    textModified = true;
    m_textEditor->ResetSetNext();
    m_scriptEditor->ResetSetNext();
}

void CScrCentralPage::ToggleEnabled(ScrCentralItem item)
{
    // The lowest bit set means switched off: UpdateCommand ticks Enabled when it is clear.
    if (item.script)
        item.script->flags ^= 1u;
}

// Settles a pending edit and returns true only when SaveItem reports success. With ask set, a
// changed text brings up the question, except for a command box, which is saved unasked; answering
// No puts detailsText back to the item's text. Without ask a changed text is saved straight away.
bool CScrCentralPage::ConfirmSaveChanges(ScrCentralItem item, bool ask)
{
    ReadControls();
    if (!textModified || !item)
        return false;
    const CString itemText = item.script ? item.script->text : CString();
    if (detailsText != itemText) {
        const bool box = item.script && (item.script->flags & SCRF_COMMAND_BOX);
        if (box || !ask || AppMessageBox("Save changes?", MB_ICONQUESTION | MB_YESNO) == IDYES) {
            // Cleared first, so that an earlier failure does not count. SaveItem must set it when
            // the edit is to survive, as the subroutines page does when writing fails; a plain
            // false clears textModified.
            saveFailed = false;
            const bool saved = SaveItem(item);
            // A refused save keeps the edit for another try.
            textModified = !saved && saveFailed;
            saveFailed = false;
            return saved;
        }
    }
    // An unchanged text gets here as well, such as one typed and taken back, so its modified mark
    // is dropped too.
    if (ask) {
        detailsText = itemText;
        textModified = false;
    }
    return false;
}

bool CScrCentralPage::ConfirmDelete(ScrCentralItem item)
{
    if (!item.script)
        return false;
    // Noted before anything is deleted, because by the time AfterDelete runs the item is gone and
    // can no longer be compared with the selection.
    m_deletedWasSelected = item == SelectedItem();
    CString question;
    if (!item.script->name.IsEmpty()) {
        question.Format("Script is stored in a file.  Do you wish to delete the file '%s'?",
                        item.script->name.c_str());
        return AppMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDYES;
    }
    if (item.script->IsProc()) {
        AppMessageBox("Proc may not be deleted using this command.  You must edit the parent script and "
                      "delete the proc from there.",
                      MB_OK);
        return false;
    }
    question.Format("Are you sure you want to delete %s?", item.script->GetTitle(6, GetLayout()).c_str());
    return AppMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// Relies on the note ConfirmDelete made. If the deleted item was selected, the first row is chosen
// in its place; with an empty list the editors are cleared and shownNumber becomes 0, so
// GetShownItem finds nothing. If another item was selected, the editors are left alone.
void CScrCentralPage::AfterDelete()
{
    Refill();
    if (!m_deletedWasSelected)
        return;
    if (m_itemList && m_itemList->GetItemCount() > 0) {
        SelectListItem(m_itemList, 0);
    } else {
        detailsText.Empty();
        shownNumber = 0;
        WriteControls();
    }
}

void CScrCentralPage::CopySelection()
{
    if (!m_itemList)
        return;
    CString all;
    for (int row : GetSelectedListItems(m_itemList)) {
        CString line;
        const std::vector<CString> texts = GetListRowTexts(m_itemList, row);
        // The texts of a row are parted by tabs and the rows by CR LF, with no break after the
        // last row, a form that spreadsheets take cell by cell.
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i)
                line += "\t";
            line += texts[i];
        }
        if (line.IsEmpty())
            continue;
        if (!all.IsEmpty())
            all += "\r\n";
        all += line;
    }
    if (!all.IsEmpty())
        CopyTextToClipboard(all);
}

void CScrCentralPage::RunCommandLine(const CString& line)
{
    ::Layout* layout = GetLayout();
    if (!line.IsEmpty() && layout)
        layout->GetScripts().RunImmediateNow(line, ExecuteStatement);
}

// Passes a changed script on to its other views. When this page is the sender, that is the
// script's open CScriptDlg or, for a junction action, the listener if one is set; for any other
// sender it is the active pages of the open sheets.
void CScrCentralPage::NotifyScriptChanged(ScrCentralItem item, wxWindow* sender)
{
    if (!item.script)
        return;
    if (sender == this) {
        // Saved here: the script's own editor, or the junction action dialog.
        if (auto* script = dynamic_cast<TScript*>(item.script)) {
            if (auto* editor = dynamic_cast<CScriptDlg*>(script->editor))
                editor->NotifyScriptChanged(*script);
        } else if (auto* action = dynamic_cast<JxnAction*>(item.script)) {
            if (JxnActionSavedOnPageHook())
                JxnActionSavedOnPageHook()(*action);
        }
        return;
    }
    NotifyFromOutside(item, sender);
}

void CScrCentralPage::NotifyFromOutside(ScrCentralItem item, wxWindow* sender)
{
    // Saved elsewhere: the open sheets' active pages show it.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* sheet = dynamic_cast<CScrCentralSheet*>(window))
            if (CScrCentralPage* active = sheet->GetActiveListPage(); active && active != sender)
                active->OnScriptChanged(item);
}

// --- commands

bool CScrCentralPage::UpdateCommand(int index, bool& tick)
{
    tick = false;
    ::Layout* layout = GetLayout();
    switch (index) {
    case SCC_REFRESH:
    case SCC_SELECT_ALL:
        return true;
    case SCC_COPY:
        return m_itemList && GetFirstSelectedListItem(m_itemList) >= 0;
    case SCC_ADD_MASTER:
        // Add Master Script is offered while the manager has none: an index below 0 means not
        // found. The command box below follows the same rule.
        return layout && layout->GetScripts().FindDefaultScript() < 0;
    case SCC_ADD_NOTE:
        return layout && m_pageKey.CompareNoCase("SCP_Scripts") == 0;
    case SCC_ADD_COMMAND_BOX:
        return layout && layout->GetScripts().FindCommandBox() < 0;
    case SCC_CLEAR_SORT:
        return m_sortColumn >= 0;
    case SCC_EDIT:
    case SCC_DELETE:
    case SCC_ENABLED:
    case SCC_PROPERTIES:
    case SCC_ATTACH:
    case SCC_RESTART_MASTER: {
        // These commands work on the row the menu was opened on, which may differ from the
        // selected one; opened beside the rows, the menu has no item and they are greyed.
        const ScrCentralItem item = ItemAtRow(m_contextRow);
        if (!item || IsReferencePage() || IsVariablesPage())
            return false;
        const int kind = item.GetKind();
        if (index == SCC_ENABLED)
            tick = item.script && !(item.script->flags & 1u);
        if (kind == SCR_KIND_NOTES && (index == SCC_EDIT || index == SCC_ENABLED))
            return false;
        if (kind == SCR_KIND_TRAIN && index == SCC_ENABLED)
            return false;
        if (kind == SCR_KIND_PROC && (index == SCC_EDIT || index == SCC_DELETE))
            return false;
        return true;
    }
    default:
        return false;
    }
}

void CScrCentralPage::DoCommand(int index)
{
    // Copy and Select All also come from the keyboard, when m_contextRow still belongs to an
    // earlier menu; they act on the list and its selection and do not use item.
    const ScrCentralItem item = ItemAtRow(m_contextRow);
    ::Layout* layout = GetLayout();
    bool modified = false;
    switch (index) {
    case SCC_EDIT:
        if (item)
            EditItem(item);
        break;
    case SCC_DELETE:
        if (item)
            DeleteItem(item);
        modified = true;
        break;
    case SCC_ENABLED:
        if (item)
            ToggleEnabled(item);
        Refresh(false);
        modified = true;
        break;
    case SCC_REFRESH:
        Refresh(false);
        break;
    case SCC_ADD_MASTER:
    case SCC_ADD_NOTE:
    case SCC_ADD_COMMAND_BOX:
        if (!layout)
            return;
        if (item)
            ConfirmSaveChanges(item, true);
        if (index == SCC_ADD_MASTER)
            layout->GetScripts().AddMasterScript();
        else if (index == SCC_ADD_NOTE)
            layout->GetScripts().AddNotesScript();
        else
            layout->GetScripts().AddCommandBox();
        Refresh(true);
        modified = true;
        break;
    case SCC_COPY:
        CopySelection();
        break;
    case SCC_SELECT_ALL:
        if (m_itemList)
            SelectAllListItems(m_itemList);
        break;
    case SCC_ATTACH:
        AttachToJunction(item);
        modified = true;
        break;
    case SCC_RESTART_MASTER:
        if (layout)
            layout->GetScripts().RestartMasterScript();
        break;
    case SCC_CLEAR_SORT:
        // Without a sort column Refill leaves the rows in the order FillList gives them.
        m_sortColumn = -1;
        m_sortDescending = false;
        Refresh(false);
        break;
    default:
        break;
    }
    if (modified)
        if (CKZMDoc* doc = GetDoc())
            doc->Modify(true);
}

std::unique_ptr<wxMenu> CScrCentralPage::BuildContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    AppendCommand(*menu, ID_SCP_EDIT, "Edit...");
    AppendCommand(*menu, ID_SCP_DELETE, "Delete");
    AppendCommand(*menu, ID_SCP_COPY, "&Copy\tCtrl+C");
    AppendCommand(*menu, ID_SCP_SELECT_ALL, "Select &All\tCtrl+A");
    menu->AppendSeparator();
    menu->AppendCheckItem(UiIdForCommand(ID_SCP_ENABLED), "Enabled");
    AppendCommand(*menu, ID_SCP_CLEAR_SORT, "Clear Sort Order");
    AppendCommand(*menu, ID_SCP_REFRESH, "Refresh");
    // The page makes its changes before the loop, so entries it adds get their state from
    // UpdateCommand and entries it removes are not met.
    CustomizeMenu(*menu);
    for (wxMenuItem* entry : menu->GetMenuItems()) {
        const int id = CommandForUiId(entry->GetId());
        if (id < ID_SCP_EDIT || id > ID_SCP_CLEAR_SORT)
            continue;
        bool tick = false;
        entry->Enable(UpdateCommand(id - ID_SCP_EDIT, tick));
        if (entry->IsCheckable())
            entry->Check(tick);
    }
    return menu;
}

void CScrCentralPage::AppendCommand(wxMenu& menu, int command, const char* text)
{
    menu.Append(UiIdForCommand(command), wxString::FromUTF8(text));
}

void CScrCentralPage::SetCommandText(wxMenu& menu, int command, const char* text)
{
    if (wxMenuItem* item = menu.FindItem(UiIdForCommand(command)))
        item->SetItemLabel(wxString::FromUTF8(text));
}

void CScrCentralPage::ShowContextMenu(int row, const wxPoint& clientPoint)
{
    // Must be set before the menu is built, since UpdateCommand reads it for each entry and
    // DoCommand reads it again for the chosen one; -1 means no row.
    m_contextRow = row;
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    m_lastMenuTime = wxGetUTCTimeMillis().GetValue();
    // The tracker takes a screen point: the menu opens under the mouse.
    const wxPoint screen = m_itemList->ClientToScreen(clientPoint);
    TrackPopupAndSend(*menu, screen.x, screen.y, this);
    // Stamped again, since the menu may have stayed open for longer than the 400 ms in which the
    // list's handlers drop a repeated right click.
    m_lastMenuTime = wxGetUTCTimeMillis().GetValue();
}

// --- the splitter and the list layout

wxRect CScrCentralPage::GetGapRect() const
{
    if (!m_itemList || !m_textEditor)
        return {};
    const wxRect list = m_itemList->GetRect();
    const wxRect editor = m_textEditor->GetRect();
    // The strip between list and editor is bare page, so mouse events there reach the page itself.
    // With the list ending at 199 and the editor at 206, it starts at 200 and is 6 wide. The text
    // editor can stand for both, hidden or not, because MoveSplitter places the two alike.
    return wxRect(list.GetRight() + 1, editor.y, editor.x - list.GetRight() - 1, editor.height);
}

int CScrCentralPage::GetSplitterPos() const
{
    const wxRect gap = GetGapRect();
    return gap.x + gap.width / 2;
}

void CScrCentralPage::MoveSplitter(int x)
{
    if (!m_itemList)
        return;
    // On a page 600 wide, an x of 50 becomes 80 and one of 590 becomes 520.
    int b = x < kScrSplitterMargin ? kScrSplitterMargin : std::min(x, GetClientSize().x - kScrSplitterMargin);
    // Taking off the grab offset keeps the strip under the mouse at the point where it was seized:
    // taken at 203, 3 pixels in, it begins at 210 once the mouse is at 213.
    b -= m_grabOffset;
    wxRect list = m_itemList->GetRect();
    list.width = b - list.x;
    m_itemList->SetSize(list);
    if (m_infoControl) {
        wxRect info = m_infoControl->GetRect();
        info.width = list.width;
        m_infoControl->SetSize(info);
        WrapInfoLine();
    }
    for (CScriptTextEdit* edit : {m_textEditor, m_scriptEditor}) {
        wxRect r = edit->GetRect();
        // The right edge stays and the width follows from it: with right at 499 and a new left of
        // 226 it is 499 - 226 + 1 = 274.
        const int right = r.GetRight();
        r.x = b + m_editorGap;
        r.width = right - r.x + 1;
        edit->SetSize(r);
    }
}

void CScrCentralPage::OnLeftDown(wxMouseEvent& event)
{
    CloseActivePopupMenu();
    if (GetGapRect().Contains(event.GetPosition())) {
        // With the mouse captured, the drag goes on when the pointer leaves the narrow strip.
        CaptureMouse();
        m_dragging = true;
        m_grabOffset = event.GetPosition().x - GetGapRect().x;
        return;
    }
    event.Skip();
}

void CScrCentralPage::OnMouseMove(wxMouseEvent& event)
{
    if (m_dragging)
        MoveSplitter(event.GetPosition().x);
    event.Skip();
}

void CScrCentralPage::OnLeftUp(wxMouseEvent& event)
{
    if (m_dragging && HasCapture()) {
        ReleaseMouse();
        // ReleaseMouse sends no capture-lost event, so the end of the drag is handled by a direct
        // call.
        OnCaptureLost();
    }
    event.Skip();
}

// Ends a drag both when the button is released and when the capture is taken away. MoveSplitter
// placed the controls without the resizer, so the layout is saved for it here.
void CScrCentralPage::OnCaptureLost()
{
    m_dragging = false;
    m_resizer.SaveLayout(this);
}

void CScrCentralPage::OnSetCursor(wxSetCursorEvent& event)
{
    if (m_dragging || GetGapRect().Contains(event.GetX(), event.GetY()))
        event.SetCursor(wxCursor(wxCURSOR_SIZEWE));
    else
        event.Skip();
}

// Writes the splitter position, a semicolon and the column widths, with S or R after the sort
// column's width for ascending or descending. A position of 203, widths of 40, 120 and 300 and an
// ascending sort on the second column give "203;40,120S,300".
CString CScrCentralPage::MakeListLayoutText() const
{
    CString text;
    text.Format("%d;", GetSplitterPos());
    const std::vector<int> widths = m_itemList ? GetListColumnWidths(m_itemList) : std::vector<int>();
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i)
            text += ",";
        text.AppendFormat("%d", widths[i]);
        if (static_cast<int>(i) == m_sortColumn)
            text += m_sortDescending ? "R" : "S";
    }
    return text;
}

void CScrCentralPage::SaveListLayout()
{
    if (m_itemList)
        WriteProfileString("WindowPos", m_pageKey, MakeListLayoutText());
}

void CScrCentralPage::RestoreListLayout()
{
    const CString text = GetProfileString("WindowPos", m_pageKey, "");
    if (text.IsEmpty() || !m_itemList)
        return;
    m_sortColumn = -1;
    m_sortDescending = false;
    const int semi = text.Find(';');
    // MoveSplitter subtracts m_grabOffset, and outside a drag there must be nothing to subtract.
    m_grabOffset = 0;
    MoveSplitter(StrToInt(semi < 0 ? text : text.Left(semi)));
    m_resizer.SaveLayout(this);
    if (semi < 0)
        return;
    CString rest = text.Mid(semi + 1);
    const int columns = m_itemList->GetColumnCount();
    for (int i = 0; !rest.IsEmpty(); ++i) {
        const int comma = rest.Find(',');
        CString token = comma < 0 ? rest : rest.Left(comma);
        rest = comma < 0 ? CString() : rest.Mid(comma + 1);
        const char last = token.IsEmpty() ? 0 : token[token.GetLength() - 1];
        // The letter is read and cut off before the width is converted: "120S" at i = 1 sets
        // column 1 as the ascending sort column and leaves "120".
        if (last == 'S' || last == 's' || last == 'R' || last == 'r') {
            m_sortColumn = i;
            m_sortDescending = last == 'R' || last == 'r';
            token = token.Left(token.GetLength() - 1);
        }
        // Stored widths beyond the columns the list has now are passed over.
        if (i < columns)
            m_itemList->SetColumnWidth(i, StrToInt(token));
    }
}

