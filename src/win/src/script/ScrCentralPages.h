// The six pages of Script Central. The list pages share CScrCentralPage: the
// sheet routes its commands, refreshes and variable changes to the active one
// through it: a list of items, a details editor beside it with a splitter
// between them, and an information line under the list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CString.h"
#include "kit/ResizableSheet.h"
#include "script/ScrHelpEntry.h"

class wxListCtrl;

// Templates of the pages: every list page is made from the same one.
inline constexpr int kScrCentralPageTemplate = 875;
inline constexpr int kScrCentralSettingsTemplate = 880;

class CKZMDoc;
class CScriptBase;
class CScriptTextEdit;
class Layout;
class wxMenu;
class wxStaticText;
struct ScrHelpEntry;

// Control ids of the list pages' template.
enum : int {
    IDC_SCP_LIST = 1584,
    IDC_SCP_TEXT_EDIT = 1214,
    IDC_SCP_SCRIPT_EDIT = 1215,
    IDC_SCP_INFO = 1235,
    // "Script Central Popup" and the commands 33550 to 33562 in it.
    ID_SCP_EDIT = 33550,
    ID_SCP_DELETE = 33551,
    ID_SCP_ENABLED = 33552,
    ID_SCP_ADD_MASTER = 33555,
    ID_SCP_ADD_NOTE = 33556,
    ID_SCP_COPY = 33557,
    ID_SCP_SELECT_ALL = 33558,
    ID_SCP_ATTACH = 33559,
    ID_SCP_RESTART_MASTER = 33560,
    ID_SCP_ADD_COMMAND_BOX = 33561,
    ID_SCP_CLEAR_SORT = 33562,
    ID_SCP_REFRESH = 33554,
};

// Script Central commands by their offset from 33550.
enum ScrCentralCommand : int {
    SCC_EDIT = 0, SCC_DELETE = 1, SCC_ENABLED = 2, SCC_PROPERTIES = 3, SCC_REFRESH = 4,
    SCC_ADD_MASTER = 5, SCC_ADD_NOTE = 6, SCC_COPY = 7, SCC_SELECT_ALL = 8, SCC_ATTACH = 9,
    SCC_RESTART_MASTER = 10, SCC_ADD_COMMAND_BOX = 11, SCC_CLEAR_SORT = 12,
};

// Key kind of reference and variable rows.
inline constexpr int kScrCentralRefKind = 6;

// What a list row stands for: a script object (script, junction action,
// subroutine, procedure) or a row of the reference table. Both point into
// the engine's containers and are valid until the next refill.
struct ScrCentralItem {
    CScriptBase* script = nullptr;
    ScrHelpEntry* entry = nullptr;

    ScrCentralItem() = default;
    ScrCentralItem(CScriptBase* s) : script(s) {}
    ScrCentralItem(ScrHelpEntry* e) : entry(e) {}
    explicit operator bool() const { return script || entry; }
    bool operator==(const ScrCentralItem& other) const
    {
        return script == other.script && entry == other.entry;
    }
    // The script's number, or the reference row's list number.
    int GetNumber() const;
    // The script's kind; 6 for a reference row; -1 for none.
    int GetKind() const;
};

// The page's activation (row -1) or a row chosen is a visit in its
// sheet's browse history.
void RecordScrCentralVisit(CPropertyPage& page, int row = -1);

class CScrCentralPage : public CResizablePropertyPage {
public:
    CScrCentralPage(const CString& caption, const char* pageKey);
    ~CScrCentralPage() override;

    // The key of the page's list layout in "WindowPos".
    const CString& GetPageKey() const { return m_pageKey; }
    virtual bool IsReferencePage() const { return false; }
    virtual bool IsVariablesPage() const { return false; }
    // The page's list; null before the page was first shown.
    wxListCtrl* GetList() const { return m_itemList; }
    CScriptTextEdit* GetTextEditor() const { return m_textEditor; }
    CScriptTextEdit* GetScriptEditor() const { return m_scriptEditor; }
    wxStaticText* GetInfoControl() const { return m_infoControl; }
    // The hint line as written, before it is wrapped to the control's width.
    const CString& GetInfoText() const { return m_infoText; }

    // --- what each page adds
    // When true, Refresh does nothing.
    virtual bool SkipsRefresh() const { return false; }
    // The item whose details are shown; the base finds the layout script
    // numbered shownNumber.
    virtual ScrCentralItem GetShownItem();
    // detailsText goes into the item; true when it was saved.
    virtual bool SaveItem(ScrCentralItem /*item*/) { return false; }
    virtual void SetupColumns() {}
    // Rows for the items: DeleteAllRows, CollectItems, InsertRow for each.
    virtual void FillList() {}
    virtual void CollectItems() {}
    // The item's text into the editor (none: empty).
    virtual void ShowDetails(ScrCentralItem item);
    virtual void EditItem(ScrCentralItem /*item*/) {}
    virtual void DeleteItem(ScrCentralItem /*item*/) {}
    // Flips flags bit 1; "Enabled" is ticked while it is clear.
    virtual void ToggleEnabled(ScrCentralItem item);
    // A Script Central command (index 0..12 from 33550): whether it is
    // enabled now, and its check mark (tick starts false).
    virtual bool UpdateCommand(int index, bool& tick);
    virtual void DoCommand(int index);
    // The page's own entries in the "Script Central Popup".
    virtual void CustomizeMenu(wxMenu& /*menu*/) {}
    // Column texts of the item's row; the base gives four empty texts.
    virtual std::vector<CString> GetRowTexts(ScrCentralItem item);
    virtual int GetHelpTopic() const { return 0; }
    // Command 9; only the Junction Actions page attaches.
    virtual void AttachToJunction(ScrCentralItem /*item*/) {}
    // The variable's row shows its new value.
    virtual void OnVariableChanged(const CString& /*name*/) {}
    // Another window saved the item: the page shows its text when it is
    // the shown one (the Scripts and Junction Actions pages).
    virtual void OnScriptChanged(ScrCentralItem /*item*/) {}

    // --- the framework
    // The active document's layout; null without one.
    static CKZMDoc* GetDoc();
    static ::Layout* GetLayout();
    const std::vector<ScrCentralItem>& GetItems() const { return m_items; }
    ScrCentralItem ItemAtRow(int row) const;
    ScrCentralItem SelectedItem() const;
    // A row key that names (kind, number) and stays unique for any number.
    int MakeItemKey(ScrCentralItem item, int kind);
    ScrCentralItem FindItemByKey(int key) const;
    void DeleteAllRows();
    // Appends a row of up to four texts keyed by (item, kind).
    void InsertRow(const std::vector<CString>& texts, ScrCentralItem item, int kind);
    void Refill();
    // Reads the page's items again; with selectNewest the row of the highest
    // number is selected.
    void Refresh(bool selectNewest);
    void UpdateRow(int row);
    void SortRows();
    // A click on the header's column: first up, then reversed.
    void SortByColumn(int column);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortDescending() const { return m_sortDescending; }
    // Saves the edited details text into the item, asking "Save changes?"
    // unless ask is false or the item is the command box. True when saved.
    bool ConfirmSaveChanges(ScrCentralItem item, bool ask);
    // The same for the shown item.
    bool ConfirmSaveChanges(bool ask) { return ConfirmSaveChanges(GetShownItem(), ask); }
    // The delete question; true on Yes.
    bool ConfirmDelete(ScrCentralItem item);
    void AfterDelete();
    void CopySelection();
    // The command box's line runs at once.
    void RunCommandLine(const CString& line);
    // The other window showing the same script or action reloads it.
    void NotifyScriptChanged(ScrCentralItem item, wxWindow* sender);
    // Another window saved the item: the active page of each open sheet
    // hears of it.
    static void NotifyFromOutside(ScrCentralItem item, wxWindow* sender);
    // The shown editor takes the text in place of its selection; false when
    // the page has no editor showing.
    bool InsertText(const CString& text);
    // The splitter's place: the middle of the gap between list and editors.
    int GetSplitterPos() const;
    void MoveSplitter(int x);
    // "WindowPos" text of the list layout: "290;40,120S,300".
    CString MakeListLayoutText() const;
    void SaveListLayout();
    void RestoreListLayout();
    // The right-clicked row (-1: empty space) and its menu, shown at the
    // point of the list (its client coordinates).
    void ShowContextMenu(int row, const wxPoint& clientPoint);
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Menu entries by their command ids (the menu holds toolkit ids).
    static void AppendCommand(wxMenu& menu, int command, const char* text);
    static void SetCommandText(wxMenu& menu, int command, const char* text);
    int GetContextRow() const { return m_contextRow; }
    void SetContextRow(int row) { m_contextRow = row; }
    // The editor that shows the details now.
    CScriptTextEdit* GetShownEditor() const;
    // The controls' texts into the members and back.
    void ReadControls();
    void WriteControls();
    void WrapInfoLine();

    bool OnInitDialog() override;
    // Every activation is a visit in the browse history.
    bool OnSetActive() override;
    bool OnKillActive() override;

    CString detailsText;
    CString infoLine;
    bool textModified = false;
    // SaveItem sets it when the item could not take the text: the edit then
    // stays marked modified.
    bool saveFailed = false;
    int shownNumber = 0;
    int shownKind = 0;

protected:
    std::vector<ScrCentralItem> m_items;

private:
    void OnItemSelected(int row);
    void OnItemDeselected(int row);
    void OnEditorChange();
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost();
    void OnSetCursor(wxSetCursorEvent& event);
    wxRect GetGapRect() const;
    bool UseTextEditorFor(ScrCentralItem item) const;

    CString m_pageKey;
    wxListCtrl* m_itemList = nullptr;
    CScriptTextEdit* m_textEditor = nullptr;
    CScriptTextEdit* m_scriptEditor = nullptr;
    wxStaticText* m_infoControl = nullptr;
    CString m_infoText;
    int m_contextRow = -1;
    bool m_dragging = false;
    int m_grabOffset = 0;
    int m_editorGap = 0;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    bool m_deletedWasSelected = false;
    // Rows hold an index into this table of (kind, number) pairs.
    std::vector<std::pair<int, int>> m_keys;
    std::map<std::pair<int, int>, int> m_keyIndex;
    // Writing the controls is no edit.
    bool m_writing = false;
    bool m_sorting = false;
    // Rows of a refill, put in the list once sorted.
    struct ScrCentralPendingRow {
        std::vector<CString> texts;
        int key;
    };
    std::vector<ScrCentralPendingRow> m_pendingRows;
    bool m_filling = false;
    wxLongLong_t m_lastMenuTime = 0;
};

// The junction action dialog hears of an action saved on the page.
using JxnActionSavedOnPageListener = std::function<void(class JxnAction& action)>;
void SetJxnActionSavedOnPageListener(JxnActionSavedOnPageListener listener);
JxnActionSavedOnPageListener& JxnActionSavedOnPageHook();

// Sorts rows by the texts of one column as the list does: a column 0 whose
// first text is a name and a number ("T2") compares the numbers, others
// compare upper-case bytes. Answers the row order for the texts.
std::vector<int> ScrCentralSortOrder(const std::vector<CString>& texts, int column, bool descending);

// The layout's scripts: train scripts, the master script, notes and the
// command box; one-off and one-shot scripts are left out.
class CSCScriptsPage : public CScrCentralPage {
public:
    CSCScriptsPage();

    bool SaveItem(ScrCentralItem item) override;
    void SetupColumns() override;
    void FillList() override;
    void CollectItems() override;
    void EditItem(ScrCentralItem item) override;
    void DeleteItem(ScrCentralItem item) override;
    void CustomizeMenu(wxMenu& menu) override;
    std::vector<CString> GetRowTexts(ScrCentralItem item) override;
    int GetHelpTopic() const override { return 60; }
    void OnScriptChanged(ScrCentralItem item) override;
};

// Chooses a junction of the layout for an action; true on OK with the
// number in `junction`. The junction picker dialog unless another is set;
// null puts the dialog back.
using JxnPicker = std::function<bool(wxWindow* parent, ::Layout& layout, int& junction)>;
void SetJxnPicker(JxnPicker picker);
JxnPicker& GetJxnPicker();

// The layout's junction actions.
class CSCJxnActionsPage : public CScrCentralPage {
public:
    CSCJxnActionsPage();

    ScrCentralItem GetShownItem() override;
    bool SaveItem(ScrCentralItem item) override;
    void SetupColumns() override;
    void FillList() override;
    void CollectItems() override;
    void ShowDetails(ScrCentralItem item) override;
    void EditItem(ScrCentralItem item) override;
    void DeleteItem(ScrCentralItem item) override;
    void CustomizeMenu(wxMenu& menu) override;
    std::vector<CString> GetRowTexts(ScrCentralItem item) override;
    int GetHelpTopic() const override { return 61; }
    void AttachToJunction(ScrCentralItem item) override;
    void OnScriptChanged(ScrCentralItem item) override;
    bool OnKillActive() override;
};

class CScrSubroutine;

// Column "Subfolder" of a library row: "in script %d" for a procedure, the
// folder below the library, else "(layout) " and the folder beside the
// layout's file.
CString ScrCentralSubfolderText(const CScrSubroutine& item, const CString& layoutPath);
// Opens a subroutine file in the desktop's text editor (tests put theirs here).
std::function<bool(const CString&)>& SubroutineFileOpener();

// The subroutine library's files, then the procedures of compiled scripts
// (read-only here: they belong to their scripts).
class CSCSubroutinesPage : public CScrCentralPage {
public:
    CSCSubroutinesPage();

    ScrCentralItem GetShownItem() override;
    // Into the subroutine's file; a failed write is reported on the page
    // and the edit stays modified.
    bool SaveItem(ScrCentralItem item) override;
    void SetupColumns() override;
    void FillList() override;
    void CollectItems() override;
    void ShowDetails(ScrCentralItem item) override;
    void EditItem(ScrCentralItem item) override;
    void DeleteItem(ScrCentralItem item) override;
    void CustomizeMenu(wxMenu& menu) override;
    std::vector<CString> GetRowTexts(ScrCentralItem item) override;
    int GetHelpTopic() const override { return 62; }
};

// The script language's reference, one row per command, wait condition and
// system value or function, with the current values of variables.
class CSCCommandsPage : public CScrCentralPage {
public:
    CSCCommandsPage();
    bool IsReferencePage() const override { return true; }

    bool OnInitDialog() override;
    ScrCentralItem GetShownItem() override;
    void SetupColumns() override;
    void FillList() override;
    void CollectItems() override;
    void ShowDetails(ScrCentralItem item) override;
    void CustomizeMenu(wxMenu& menu) override;
    std::vector<CString> GetRowTexts(ScrCentralItem item) override;
    int GetHelpTopic() const override { return 63; }
};

// Not a list page: commands and inserted texts pass it by. The rewind
// point, the situation file, Trigger on Drag, the script font size and the
// length of the command box's recent list.
class CSCSettingsPage : public CResizablePropertyPage {
public:
    enum : int {
        IDC_SC_SET_REWIND = 1589,
        IDC_SC_CLEAR_REWIND = 1592,
        IDC_SC_SAVE_SITUATION = 1282,
        IDC_SC_LOAD_SITUATION = 1281,
        IDC_SC_TRIGGER_ON_DRAG = 1335,
        IDC_SC_FONT_SIZE = 1600,
        IDC_SC_FONT_SPIN = 1215,
        IDC_SC_MRU_SIZE = 1601,
        IDC_SC_MRU_SPIN = 1216,
        IDC_SC_FRAME = 1207,
    };
    // Document commands the buttons send to the main window.
    enum : int { kSetRewindCommand = 354, kClearRewindCommand = 368, kSaveSituationCommand = 367,
                 kLoadSituationCommand = 366 };

    CSCSettingsPage();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange& dx) override;
    // "Set..." and "Clear..." follow the active document's rewind point.
    void UpdateRewindButtons();

    int m_triggerOnDrag = 0;
    int m_fontSize = 0;
    int m_mruSize = 0;

private:
    void OnRewindButton(int warning, int command);
    void OnTriggerOnDrag();
    // An edit changed: its value, clamped, into the setting.
    void OnSizeEdit(int editId);

    // The edits are read only once the page's controls are all made.
    bool m_ready = false;
};

class CInplaceEdit;
class wxKeyEvent;

// The user variables with their values: a click on the Value column, or
// Tab, Up or Down on the selected row, edits the value in place; the details
// text changes it after "Value (editable): ".
class CSCVarsPage : public CScrCentralPage {
public:
    CSCVarsPage();
    bool IsVariablesPage() const override { return true; }

    bool OnInitDialog() override;
    ScrCentralItem GetShownItem() override;
    bool SaveItem(ScrCentralItem item) override;
    void SetupColumns() override;
    void FillList() override;
    void CollectItems() override;
    void ShowDetails(ScrCentralItem item) override;
    void CustomizeMenu(wxMenu& menu) override;
    std::vector<CString> GetRowTexts(ScrCentralItem item) override;
    void OnVariableChanged(const CString& name) override { RefreshVariableRow(name); }

    // The row showing the variable (names ignore case); -1 for none.
    int FindVariableRow(const CString& name);
    // False when no row shows the variable.
    bool RefreshVariableRow(const CString& name);
    // Opens the in-place editor over the row's Value cell.
    bool BeginValueEdit(int row);
    // The in-place editor is there and has not been closed.
    bool IsValueEditOpen() const;

    // One row per user variable, made again with the list.
    std::vector<ScrHelpEntry> entries;
    CInplaceEdit* valueEdit = nullptr;
    int editingRow = -1;

private:
    void OnListClick(const wxPoint& at);
    void OnCharHook(wxKeyEvent& event);
    void OnValueEdited(const CString& text);
};
