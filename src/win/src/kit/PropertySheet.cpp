/*
 * Builds tabbed dialogs and wizards from template pages. MakeWindow creates the window, the book,
 * the page windows and the buttons, lays them out and activates the start page. A page change asks
 * the old page through OnKillActive, then calls EnsureInitialised and OnSetActive on the new one,
 * whether a tab click, a wizard button or SetActivePage started it. m_changingPage marks changes
 * the sheet makes in the book itself and m_closing marks teardown; under either, the book's events
 * reach no page. OK, Apply and Cancel visit the pages in list order and skip those not yet
 * initialised.
 */
#include "kit/PropertySheet.h"

#include <algorithm>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/simplebook.h>
#include <wx/statline.h>

#include "MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "kit/Dialog.h"
#include "kit/DialogFont.h"
#include "kit/DialogTemplates.h"
#include "kit/ModalRun.h"

// --- CPropertyPage

CPropertyPage::CPropertyPage(int templateId, int captionId)
    : CDialogItems(this), m_templateId(templateId), m_captionId(captionId)
{
}

CPropertyPage::~CPropertyPage()
{
    // A page that goes before its sheet (a member of the sheet's class)
    // must not stay in the page list of the tab control. The rest of the
    // sheet, its other pages included, may be gone already.
    if (m_sheet) {
        m_sheet->OnPageGoing(this);
        return;
    }
    // No sheet to tell: the page never got a window, or the sheet's destructor cleared m_sheet. A
    // parent that is still a book must drop the page from its list before the window goes.
    StopEvents();
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent())) {
        const int i = book->FindPage(this);
        if (i != wxNOT_FOUND)
            book->RemovePage(static_cast<size_t>(i));
    }
}

void CPropertyPage::StopEvents()
{
    std::vector<wxWindow*> windows{this};
    // The vector grows while it is walked, so that grandchildren are reached too. An index stays
    // valid across push_back, where an iterator might not.
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->SetEvtHandlerEnabled(false);
        for (wxWindow* child : windows[i]->GetChildren())
            windows.push_back(child);
    }
}

// Takes the first source that applies: the text from SetCaption, the string-table text, the
// template's caption. The tab is labelled once, in AddPageWindow, so a SetCaption after that does
// not alter it.
CString CPropertyPage::GetCaption() const
{
    if (!m_caption.IsEmpty())
        return m_caption;
    if (m_captionId)
        return LoadResString(m_captionId);
    return CString(DialogTemplates::Caption(m_templateId).utf8_string());
}

bool CPropertyPage::CreatePage(CPropertySheet* sheet, wxWindow* book, bool dialogFont, bool controlsLater)
{
    m_sheet = sheet;
    m_dialogFont = dialogFont;
    if (!DialogTemplates::CreatePanel(*this, book, m_templateId, dialogFont, !controlsLater))
        return false;
    m_controlsPending = controlsLater;
    // Kept apart from the current size because the book resizes its pages; LayoutSheet needs the
    // size as made.
    m_templateSize = GetSize();
    SetMinSize(m_templateSize);
    return true;
}

// Runs its work once per page. The flag is set first, so a nested call from OnInitDialog returns
// at once, and delayed controls are made before OnInitDialog, which fills them.
void CPropertyPage::EnsureInitialised()
{
    if (m_initialised)
        return;
    m_initialised = true;
    if (m_controlsPending) {
        m_controlsPending = false;
        DialogTemplates::AddPanelControls(*this, m_templateId, m_dialogFont);
    }
    OnInitDialog();
    // Used up by the OnSetActive call that both callers make next.
    m_firstActive = true;
}

bool CPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

bool CPropertyPage::OnSetActive()
{
    // The controls were filled by OnInitDialog the first time; later
    // activations show the fields again.
    if (m_firstActive)
        m_firstActive = false;
    else
        UpdateData(false);
    return true;
}

// Moves the controls' values into the members. False stops a tab change, OK, Apply or Finish.
bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// OnOK has no result, so a page that must be able to refuse overrides this method instead.
bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

int CPropertyPage::OnWizardNext()
{
    return 0;
}

int CPropertyPage::OnWizardBack()
{
    return 0;
}

bool CPropertyPage::OnWizardFinish()
{
    return true;
}

void CPropertyPage::SetModified(bool changed)
{
    m_modified = changed;
    if (m_sheet)
        if (wxWindow* apply = m_sheet->GetDlgItem(ID_APPLY_NOW)) {
            // Apply follows all the pages together: clearing the mark on one leaves the button
            // enabled while another is still changed. In a sheet without the button just the mark
            // is stored.
            bool any = false;
            for (int i = 0; i < m_sheet->GetPageCount(); ++i)
                any = any || m_sheet->GetPage(i)->IsModified();
            apply->Enable(any);
        }
}

// --- CPropertySheet

CPropertySheet::CPropertySheet(const CString& caption, wxWindow* parent, int selectPage)
    : CDialogItems(this), m_caption(caption), m_parentWindow(parent), m_startPage(selectPage)
{
    Bind(wxEVT_BUTTON, &CPropertySheet::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPropertySheet::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CPropertySheet::OnCharHook, this);
}

CPropertySheet::~CPropertySheet()
{
    // Pages made with new go with the windows after this part of the sheet:
    // they find no sheet to tell, and the tab control tells it nothing.
    m_closing = true;
    for (CPropertyPage* page : m_pages)
        page->m_sheet = nullptr;
    if (m_book) {
        // Pages taken out of the tabs are still the tab control's children.
        for (wxWindow* child : m_book->GetChildren())
            if (auto* page = dynamic_cast<CPropertyPage*>(child))
                page->m_sheet = nullptr;
        // The book is deleted after this destructor, by the window base classes, and must not call
        // into a sheet whose members are gone.
        m_book->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
        m_book->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CPropertySheet::OnPageChanged, this);
    }
}

// Called from a page's destructor while the sheet still exists. The first call silences every
// listed page, because taking out a tab can make the book select another page, whose handlers may
// use members of the sheet's class that are already destroyed.
void CPropertySheet::OnPageGoing(CPropertyPage* page)
{
    if (!m_closing) {
        m_closing = true;
        for (CPropertyPage* each : m_pages)
            each->StopEvents();
    }
    // A page taken out with RemovePage is missing from m_pages but still points to the sheet, so
    // the loop above did not reach it.
    page->StopEvents();
    page->m_sheet = nullptr;
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    TakeOutOfBook(page);
}

void CPropertySheet::TakeOutOfBook(CPropertyPage* page)
{
    if (!m_book)
        return;
    const int i = m_book->FindPage(page);
    if (i == wxNOT_FOUND)
        return;
    // The book's page change on the way is none the pages act on.
    m_changingPage = true;
    // The book's RemovePage drops the tab without deleting the window, which stays the book's
    // child.
    m_book->RemovePage(static_cast<size_t>(i));
    m_changingPage = false;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page)
        return;
    m_pages.push_back(page);
    // Before the window exists the page is just listed, and MakeWindow gives it a window later. In
    // a live sheet a page is activated here if it is the sole one; otherwise the current page
    // stays.
    if (m_book && AddPageWindow(page) && m_pages.size() == 1)
        ActivatePage(0);
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it == m_pages.end())
        return;
    m_pages.erase(it);
    if (!m_book)
        return;
    TakeOutOfBook(page);
    // The window is still a child of the book and could stay visible over the page area.
    page->Hide();
}

bool CPropertySheet::AddPageWindow(CPropertyPage* page)
{
    // A page taken out earlier still has its window.
    if (page->GetParent() != m_book && !page->CreatePage(this, m_book, UsesDialogFont(), MakesControlsWhenShown()))
        return false;
    m_changingPage = true; // the first page may be selected as it is added
    m_book->AddPage(page, wxString::FromUTF8(page->GetCaption().c_str()), false);
    m_changingPage = false;
    return true;
}

// An index out of range, -1 included, gives null, so results of GetPageIndex and GetActiveIndex
// can be passed in unchecked.
CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const
{
    // Before the window exists the start page counts as active, held within the list: with 3 pages
    // a start of 5 gives 2. With no pages the result is 0, for which GetPage gives null.
    if (!m_book)
        return std::clamp(m_startPage, 0, std::max(0, GetPageCount() - 1));
    // The selection is translated through the page pointer, because a page whose window could not
    // be made is in m_pages but not in the book, and the positions then differ.
    const int sel = m_book->GetSelection();
    return sel == wxNOT_FOUND ? -1 : GetPageIndex(dynamic_cast<CPropertyPage*>(m_book->GetPage(sel)));
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

bool CPropertySheet::SetActivePage(int index)
{
    if (!GetPage(index))
        return false;
    if (!m_book) {
        m_startPage = index;
        return true;
    }
    if (index == GetActiveIndex())
        return true;
    // ActivatePage switches without page-change events, so the old page has to be asked here. Its
    // refusal leaves the selection as it was.
    if (CPropertyPage* old = GetActivePage())
        if (!old->OnKillActive())
            return false;
    ActivatePage(index);
    return true;
}

// A page that is not in the sheet gives index -1, which the other overload refuses.
bool CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

// Shows a page without asking the old one; that is the caller's part.
void CPropertySheet::ActivatePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page || !m_book || m_closing)
        return;
    const int bookIndex = m_book->FindPage(page);
    if (bookIndex == wxNOT_FOUND)
        return;
    m_changingPage = true;
    // ChangeSelection, unlike SetSelection, sends no page-change events, so the two calls below do
    // what OnPageChanged does after a tab click.
    m_book->ChangeSelection(static_cast<size_t>(bookIndex));
    m_changingPage = false;
    page->EnsureInitialised();
    page->OnSetActive();
}

void CPropertySheet::SetCaption(const CString& caption)
{
    m_caption = caption;
    if (GetHandle())
        SetTitle(wxString::FromUTF8(caption.c_str()));
}

wxBookCtrlBase* CPropertySheet::GetTabControl() const
{
    return IsWizard() ? nullptr : m_book;
}

// Either finish flag puts Finish in the place of Next, but PSWIZB_FINISH is needed to enable it.
// For example PSWIZB_BACK | PSWIZB_DISABLEDFINISH (1 | 8 = 9) enables Back, hides Next and shows
// Finish greyed.
void CPropertySheet::SetWizardButtons(unsigned flags)
{
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    EnableDlgItem(ID_WIZBACK, (flags & PSWIZB_BACK) != 0);
    ShowDlgItem(ID_WIZNEXT, !finish);
    EnableDlgItem(ID_WIZNEXT, (flags & PSWIZB_NEXT) != 0);
    ShowDlgItem(ID_WIZFINISH, finish);
    EnableDlgItem(ID_WIZFINISH, (flags & PSWIZB_FINISH) != 0);
    if (auto* def = dynamic_cast<wxButton*>(GetDlgItem(finish ? ID_WIZFINISH : ID_WIZNEXT)))
        def->SetDefault();
}

bool CPropertySheet::MakeWindow(wxWindow* parent, bool withButtons)
{
    // A further DoModal reuses the window: the pages keep their initialised state and the sheet's
    // OnInitDialog does not run again.
    if (GetHandle())
        return true;
    if (!wxDialog::Create(parent, wxID_ANY, wxString::FromUTF8(m_caption.c_str()), wxDefaultPosition,
                          wxDefaultSize, GetSheetStyle()))
        return false;
    m_parentWindow = parent;
    // Create passes false, yet a wizard cannot be used without its buttons and gets them anyway.
    m_withButtons = withButtons || IsWizard();
    // Dialog units of the sheet and of every page follow this font.
    if (UsesDialogFont()) {
        SetFont(GetDialogFont());
    } else {
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPointSize(8);
        SetFont(font);
    }
    if (IsWizard())
        m_book = new wxSimplebook(this, wxID_ANY);
    else
        m_book = new wxNotebook(this, ID_SHEET_TABS);
    m_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CPropertySheet::OnPageChanging, this);
    m_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &CPropertySheet::OnPageChanged, this);
    for (CPropertyPage* page : m_pages)
        if (!AddPageWindow(page))
            return false;

    auto addButton = [this](int id, const char* label) {
        return new wxButton(this, id, label, wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 14)));
    };
    if (IsWizard()) {
        new wxStaticLine(this, ID_WIZ_DIVIDER);
        addButton(ID_WIZBACK, "< &Back");
        addButton(ID_WIZNEXT, "&Next >")->SetDefault();
        addButton(ID_WIZFINISH, "Finish")->Hide();
        addButton(IDCANCEL, "Cancel");
    } else if (m_withButtons) {
        addButton(IDOK, "OK")->SetDefault();
        addButton(IDCANCEL, "Cancel");
        if (!(m_sheetFlags & PSH_NOAPPLYNOW))
            addButton(ID_APPLY_NOW, "&Apply")->Disable();
    }
    if (m_withButtons && (m_sheetFlags & PSH_HASHELP))
        addButton(ID_SHEET_HELP, "Help");
    SetEscapeId(IDCANCEL);
    // Comes before Centre, which needs the final size, and after all buttons exist, since it finds
    // them by id.
    LayoutSheet();
    Centre(wxBOTH);
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (!m_pages.empty())
        ActivatePage(std::clamp(m_startPage, 0, GetPageCount() - 1));
    // Runs after the first page's OnSetActive and so replaces buttons chosen there; the sheet's
    // OnInitDialog, called next, can still change them.
    if (IsWizard())
        SetWizardButtons(GetPageCount() > 1 ? unsigned(PSWIZB_NEXT) : unsigned(PSWIZB_FINISH));
    OnInitDialog();
    return true;
}

void CPropertySheet::LayoutSheet()
{
    const wxSize margin = ConvertDialogToPixels(wxSize(7, 7));
    const wxSize buttonSize = ConvertDialogToPixels(wxSize(50, 14));
    const int gap = ConvertDialogToPixels(wxSize(4, 0)).x;

    wxSize pageSize(0, 0);
    // Width and height grow separately: pages of 300x200 and 250x260 give an area of 300x260.
    for (CPropertyPage* page : m_pages)
        pageSize.IncTo(page->GetTemplateSize());
    wxSize bookSize = m_book->CalcSizeFromPage(pageSize);

    // Next and Finish share one place; only one of them shows.
    std::vector<wxWindow*> row;
    for (int id : {int(ID_WIZBACK), int(ID_WIZNEXT), int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW), int(ID_SHEET_HELP)})
        if (wxWindow* b = GetDlgItem(id))
            row.push_back(b);
    const int n = static_cast<int>(row.size());
    const int rowWidth = n ? n * buttonSize.x + (n - 1) * gap : 0;
    // The wider of book and button row decides, and the book is then stretched to that width.
    // Three buttons of 75 with gaps of 6 need 3 * 75 + 2 * 6 = 237.
    const int width = std::max(bookSize.x, rowWidth) + 2 * margin.x;
    bookSize.x = width - 2 * margin.x;
    m_book->SetSize(margin.x, margin.y, bookSize.x, bookSize.y);
    int y = margin.y + bookSize.y;
    if (wxWindow* divider = GetDlgItem(ID_WIZ_DIVIDER)) {
        y += margin.y / 2;
        divider->SetSize(0, y, width, 2);
    }
    if (n) {
        y += margin.y;
        int x = width - margin.x - rowWidth;
        for (wxWindow* b : row) {
            b->SetSize(x, y, buttonSize.x, buttonSize.y);
            if (b->GetId() == ID_WIZNEXT)
                if (wxWindow* finish = GetDlgItem(ID_WIZFINISH))
                    finish->SetSize(x, y, buttonSize.x, buttonSize.y);
            x += buttonSize.x + gap;
        }
        y += buttonSize.y;
    }
    SetClientSize(width, y + margin.y);
}

bool CPropertySheet::Layout()
{
    // A modeless sheet can have the book as its one child, which wxWidgets could stretch over the
    // whole client area. Without a sizer the places set by LayoutSheet stand.
    return GetSizer() ? wxDialog::Layout() : true;
}

long CPropertySheet::GetSheetStyle() const
{
    return wxDEFAULT_DIALOG_STYLE;
}

int CPropertySheet::DoModal()
{
    if (!MakeWindow(m_parentWindow, true))
        return -1;
    return RunModal(*this);
}

bool CPropertySheet::Create(wxWindow* parent)
{
    return MakeWindow(parent ? parent : m_parentWindow, false);
}

bool CPropertySheet::OnInitDialog()
{
    return true;
}

void CPropertySheet::EndDialog(int result)
{
    if (IsModal()) {
        EndModal(result);
        return;
    }
    SetReturnCode(result);
    // Destroy on a top-level window delays the deletion, so the handler that led here can still
    // return through the sheet.
    if (m_selfDeleting) {
        if (!IsBeingDeleted())
            Destroy();
    } else {
        Hide();
    }
}

void CPropertySheet::OnSheetOK()
{
    if (CPropertyPage* active = GetActivePage())
        if (!active->OnKillActive())
            return;
    // Pages before a refusing one have already applied. If the second of three refuses, the first
    // is applied, the third is not asked and the second is shown.
    for (CPropertyPage* page : m_pages)
        if (page->IsInitialised() && !page->OnApply()) {
            SetActivePage(page);
            return;
        }
    EndDialog(IDOK);
}

// Does not call OnKillActive, so an invalid value in a control cannot hold up Cancel.
void CPropertySheet::OnSheetCancel()
{
    for (CPropertyPage* page : m_pages)
        if (page->IsInitialised())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (CPropertyPage* active = GetActivePage())
        if (!active->OnKillActive())
            return;
    for (CPropertyPage* page : m_pages)
        if (page->IsInitialised()) {
            // Pages before the refusing one have applied and lost their changed mark; the return
            // skips disabling Apply.
            if (!page->OnApply())
                return;
            page->m_modified = false;
        }
    EnableDlgItem(ID_APPLY_NOW, false);
}

void CPropertySheet::OnWizardButton(int id)
{
    CPropertyPage* page = GetActivePage();
    if (!page)
        return;
    if (id == ID_WIZFINISH) {
        // OnKillActive goes first so that OnWizardFinish finds the controls' values in the
        // members.
        if (page->OnKillActive() && page->OnWizardFinish())
            EndDialog(ID_WIZFINISH);
        return;
    }
    const int step = id == ID_WIZNEXT ? 1 : -1;
    // This runs before SetActivePage calls OnKillActive, so the page's members may not yet hold
    // what its controls show.
    const int answer = step > 0 ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1)
        return;
    // A step past either end gives an index without a page, which SetActivePage refuses, so the
    // wizard stays put.
    int target = GetActiveIndex() + step;
    if (answer != 0) {
        target = -1;
        // Looks up the page by template id. If several pages share it the last one is taken; if
        // none has it, target stays -1 and the page does not change.
        for (int i = 0; i < GetPageCount(); ++i)
            if (m_pages[i]->GetTemplateId() == answer)
                target = i;
    }
    SetActivePage(target);
}

void CPropertySheet::OnButton(wxCommandEvent& event)
{
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    // Clicks on buttons inside a page travel up to the sheet, and one that reuses IDOK or IDCANCEL
    // must not close it.
    if (!source || source->GetParent() != this) {
        event.Skip(); // a page's own buttons
        return;
    }
    switch (event.GetId()) {
    case IDOK: OnSheetOK(); break;
    case IDCANCEL: OnSheetCancel(); break;
    case ID_APPLY_NOW: OnApplyNow(); break;
    case ID_WIZBACK:
    case ID_WIZNEXT:
    case ID_WIZFINISH: OnWizardButton(event.GetId()); break;
    default: event.Skip(); break;
    }
}

void CPropertySheet::OnPageChanging(wxBookCtrlEvent& event)
{
    // Book events travel up as well: a notebook inside a page would otherwise be taken for the
    // sheet's own tabs.
    if (m_changingPage || m_closing || event.GetEventObject() != m_book) {
        event.Skip();
        return;
    }
    if (CPropertyPage* old = GetActivePage())
        if (!old->OnKillActive())
            event.Veto();
}

void CPropertySheet::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (m_changingPage || m_closing || event.GetEventObject() != m_book)
        return;
    if (CPropertyPage* page = GetActivePage()) {
        page->EnsureInitialised();
        page->OnSetActive();
    }
}

void CPropertySheet::OnCloseWindow(wxCloseEvent& event)
{
    OnSheetCancel();
    // OnSheetCancel is virtual and may leave the sheet open. When the close cannot be vetoed, the
    // sheet is ended, destroyed or hidden here regardless.
    if (event.CanVeto() || IsBeingDeleted())
        return;
    if (IsModal())
        EndModal(IDCANCEL);
    else if (m_selfDeleting)
        Destroy();
    else
        Hide();
}

void CPropertySheet::OnCharHook(wxKeyEvent& event)
{
    if (!HandleDialogKey(*this, event, [this] { OnSheetCancel(); }))
        event.Skip();
}
