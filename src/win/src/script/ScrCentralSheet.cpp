/*
 * Runs the property sheet's window: it inserts the pages, adds the two history buttons beside OK
 * and passes commands, inserted text and refreshes to the active page when that is a list page.
 * Pages report visits through RecordVisit, which puts them on a shared browse stack; Step walks
 * that stack, and the stack calls back with a tab and a row to show. A file-wide flag keeps
 * start-up and history steps from being recorded as new visits. Apply and OK store the position
 * and save the page's edit before the base class acts.
 */
#include "script/ScrCentralSheet.h"

#include <stdexcept>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "kit/BrowseStack.h"
#include "kit/ListCtrlUtils.h"
#include "kit/PopupTracking.h"
#include "script/ScriptDlg.h"
#include "script/TScript.h"

namespace {

// While set, page activations and row choices are no visits: the sheet is
// starting up, or a history step is showing its entry.
bool g_scrCentralNavigating = false;
// The sheet on which a history step acts.
CScrCentralSheet* g_scrCentralBrowseTarget = nullptr;

// Raises the flag for the length of a scope. It restores the former value instead of clearing it,
// so that guards can nest: an inner one that ends leaves the flag set for the outer one.
struct ScrCentralNavigating {
    bool previous;
    ScrCentralNavigating() : previous(g_scrCentralNavigating) { g_scrCentralNavigating = true; }
    ~ScrCentralNavigating() { g_scrCentralNavigating = previous; }
};

// Called by the browse stack, which hands over only a tab and a row; the sheet comes from
// g_scrCentralBrowseTarget. A row of -1 means the tab alone. The tab must be switched first,
// because the row is looked up in the list of the page then active.
void ScrCentralBrowseToPosition(int tab, int row)
{
    CScrCentralSheet* sheet = g_scrCentralBrowseTarget;
    if (!sheet)
        return;
    if (tab != sheet->GetActiveIndex()) {
        if (!sheet->GetPage(tab))
            throw std::invalid_argument("Script Central has no such tab");
        sheet->SetActivePage(tab);
    }
    // A row that is already the first selected one is left alone, so neither selection nor focus
    // moves.
    if (row >= 0)
        if (CScrCentralPage* page = sheet->GetActiveListPage())
            if (wxListCtrl* list = page->GetList(); list && row != GetFirstSelectedListItem(list)) {
                ClearListSelection(list);
                SelectListItem(list, row);
                list->SetFocus();
            }
    sheet->UpdateBrowseButtons();
}

} // namespace

int& ScrCentralLastPage()
{
    static int page = -1;
    return page;
}

int& ScrCentralLastRow()
{
    static int row = -1;
    return row;
}

CScrCentralSheet::CScrCentralSheet(wxWindow* parent, int startTab, int* lastPage, int* lastRow)
    : CResizablePropertySheet("Script Central", parent, startTab),
      m_lastPage(lastPage ? lastPage : &ScrCentralLastPage()),
      m_lastRow(lastRow ? lastRow : &ScrCentralLastRow())
{
    if (startTab < 0 || startTab >= TabCount)
        throw std::invalid_argument("Script Central has no such tab");
    CPropertyPage* const pages[] = {&m_scriptsPage, &m_jxnActionsPage, &m_subroutinesPage,
                                    &m_commandsPage,  &m_settingsPage,   &m_varsPage};
    for (CPropertyPage* page : pages)
        InsertPage(page);
    // A script editor's applied text reaches the Scripts page that shows it.
    SetScriptChangedListener([](wxWindow* sender, TScript& script) {
        // The listener captures no sheet, so it may stay installed after this one is gone.
        CScrCentralPage::NotifyFromOutside(ScrCentralItem(&script), sender);
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); }, kScrCentralBackId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnForward(); }, kScrCentralForwardId);
}

CScrCentralSheet::~CScrCentralSheet()
{
    // Set before the pages are destroyed as members, which happens after this body. The browse
    // target is cleared only when it is this sheet; another sheet may have taken it.
    m_closing = true;
    if (g_scrCentralBrowseTarget == this)
        g_scrCentralBrowseTarget = nullptr;
}

long CScrCentralSheet::GetSheetStyle() const
{
    return CResizablePropertySheet::GetSheetStyle() | wxMINIMIZE_BOX | wxMAXIMIZE_BOX;
}

bool CScrCentralSheet::Create(wxWindow* parent)
{
    ScrCentralNavigating starting;
    if (!MakeWindow(parent, true))
        return false;
    // Marked only once the window exists; after a failed Create the sheet is not self-deleting.
    SetSelfDeleting(true);
    return true;
}

bool CScrCentralSheet::OnInitDialog()
{
    ScrCentralNavigating starting;
    const bool result = CResizablePropertySheet::OnInitDialog();
    wxWindow* ok = GetDlgItem(IDOK);
    wxBookCtrlBase* tabs = GetBook();
    if (ok && tabs) {
        // The buttons take their size and height on the sheet from OK and start at the tab
        // control's left edge. With that edge at 8 and OK 75 wide, Back lies at 8 and Forward at 8
        // + 75 + 6 = 89.
        const wxRect okRect = ok->GetRect();
        const wxPoint backAt(tabs->GetRect().x, okRect.y);
        const wxPoint forwardAt(backAt.x + okRect.width + 6, okRect.y);
        m_backButton = new wxButton(this, kScrCentralBackId, "<<", backAt, okRect.GetSize());
        m_forwardButton = new wxButton(this, kScrCentralForwardId, ">>", forwardAt, okRect.GetSize());
        for (wxButton* button : {m_backButton, m_forwardButton}) {
            button->SetFont(GetFont());
            m_resizer.AddItem(button, ANCHOR_LEFT | ANCHOR_BOTTOM);
        }
        // After the page area in the tab order, before OK.
        m_backButton->MoveBeforeInTabOrder(ok);
        // Each button is put directly before OK, so moving Back first and Forward second gives the
        // order Back, Forward, OK.
        m_forwardButton->MoveBeforeInTabOrder(ok);
    }
    UpdateBrowseButtons();
    return result;
}

bool CScrCentralSheet::Destroy()
{
    // Skipped when deletion is already under way, so a repeated call does not clear the highlight
    // again.
    if (!IsBeingDeleted()) {
        CloseActivePopupMenu();
        if (CKZMDoc* doc = GetShellServices().GetActiveDoc())
            doc->HighlightObject(false, -1, false, false);
    }
    return CResizablePropertySheet::Destroy();
}

CScrCentralPage* CScrCentralSheet::GetActiveListPage() const
{
    return dynamic_cast<CScrCentralPage*>(GetActivePage());
}

void CScrCentralSheet::OnPageCommand(int index)
{
    if (CScrCentralPage* page = GetActiveListPage())
        page->DoCommand(index);
}

bool CScrCentralSheet::OnUpdatePageCommand(int index, bool& tick)
{
    // Cleared first, so a page that takes no commands reports the command as both disabled and
    // unticked.
    tick = false;
    CScrCentralPage* page = GetActiveListPage();
    return page && page->UpdateCommand(index, tick);
}

bool CScrCentralSheet::IsActivePageUsable() const
{
    const CScrCentralPage* page = GetActiveListPage();
    return page && !page->IsReferencePage();
}

void CScrCentralSheet::InsertText(const CString& text)
{
    if (IsActivePageUsable())
        GetActiveListPage()->InsertText(text);
}

void CScrCentralSheet::RefreshActivePage()
{
    if (CScrCentralPage* page = GetActiveListPage())
        page->Refresh(false);
}

void CScrCentralSheet::OnVariableChanged(const CString& name)
{
    if (CScrCentralPage* page = GetActiveListPage(); page && page->IsVariablesPage())
        page->OnVariableChanged(name);
}

// --- the browse history

void CScrCentralSheet::RecordVisit(int tab, int row)
{
    // Showing a history entry activates pages and selects rows as a user would; if that were
    // recorded, going back would itself add entries to the stack.
    if (g_scrCentralNavigating || m_closing || tab < 0)
        return;
    TheBrowseStack().Record(tab, row);
    UpdateBrowseButtons();
}

void CScrCentralSheet::UpdateBrowseButtons()
{
    // The buttons do not exist until OnInitDialog has made them, and they are made together, so
    // testing one is enough.
    if (!m_backButton)
        return;
    const CBrowseStack& history = TheBrowseStack();
    m_backButton->Enable(history.CanGoBack());
    m_forwardButton->Enable(history.CanGoForward());
}

void CScrCentralSheet::Step(bool back)
{
    // The target must be set before Go, whose callback reads it. The guard ends with the inner
    // block, after the entry has been shown.
    g_scrCentralBrowseTarget = this;
    CBrowseStack& history = TheBrowseStack();
    if (back ? history.CanGoBack() : history.CanGoForward()) {
        ScrCentralNavigating stepping;
        history.Go(ScrCentralBrowseToPosition, back);
    }
    UpdateBrowseButtons();
}

void CScrCentralSheet::OnBack()
{
    Step(true);
}

void CScrCentralSheet::OnForward()
{
    Step(false);
}

// --- OK and Apply

void CScrCentralSheet::OnSheetApply()
{
    *m_lastPage = GetActiveIndex();
    // On the Reference and Settings pages only the tab is stored; the remembered row keeps its
    // earlier value and there is no edit to save.
    if (CScrCentralPage* page = GetActiveListPage(); page && !page->IsReferencePage()) {
        wxListCtrl* list = page->GetList();
        *m_lastRow = list ? GetFirstSelectedListItem(list) : -1;
        page->ConfirmSaveChanges(false);
    }
}

void CScrCentralSheet::OnSheetOK()
{
    OnSheetApply();
    CResizablePropertySheet::OnSheetOK();
}

void CScrCentralSheet::OnApplyNow()
{
    OnSheetApply();
    CResizablePropertySheet::OnApplyNow();
}
