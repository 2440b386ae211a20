// The framework's property sheet and page as the program uses them: a
// sheet is a dialog holding a tab control (or, as a wizard, a page area
// without tabs) and the standard buttons; each page is made from its own
// template (a wxPanel template, DialogTemplates.h).
//
// Pages are usually members of the sheet class that adds them: the sheet
// does not own them. A page destroyed before its sheet takes itself out of
// the tab control; pages still in the sheet when it goes are deleted with
// it, so a page made with new needs no delete of its own. Once the first
// page goes, the sheet is being taken down: from then on no page hears of
// anything, neither of the tabs that change as pages go nor of its own
// controls.
//
// Like the framework's, a page's OnInitDialog runs when the page is first
// shown, and only pages shown at least once take part in OK, Apply and Cancel.
#pragma once

#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "CString.h"
#include "MessageBox.h"
#include "kit/DataExchange.h"

class wxBookCtrlBase;
class wxBookCtrlEvent;
class CPropertySheet;

// Sheet flags (CPropertySheet::m_sheetFlags).
enum : unsigned {
    PSH_WIZARD = 0x20,
    PSH_NOAPPLYNOW = 0x80,
    PSH_HASHELP = 0x200,
};
// Wizard buttons for SetWizardButtons.
enum : unsigned { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4, PSWIZB_DISABLEDFINISH = 8 };
// Ids of the sheet's own controls, as the framework numbers them.
enum {
    ID_APPLY_NOW = 12321, ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325,
    ID_SHEET_TABS = 12320, ID_WIZ_DIVIDER = 12326, ID_WIZ_DIVIDER2 = 12327, ID_SHEET_HELP = 9,
};

class CPropertyPage : public wxPanel, public CDialogItems {
public:
    // The caption is a string-table text (0: the template's own caption).
    explicit CPropertyPage(int templateId, int captionId = 0);
    ~CPropertyPage() override;

    int GetTemplateId() const { return m_templateId; }
    CString GetCaption() const;
    void SetCaption(const CString& caption) { m_caption = caption; }
    // Wizard header texts.
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

    CPropertySheet* GetSheet() const { return m_sheet; }
    // OnInitDialog has run: the page was shown at least once.
    bool IsInitialised() const { return m_initialised; }

    // The first time the page is shown; fills its controls.
    virtual bool OnInitDialog();
    // The page becomes the active one; false refuses.
    virtual bool OnSetActive();
    // The page stops being active; false (a refused value) keeps it.
    virtual bool OnKillActive();
    virtual void OnOK();
    virtual void OnCancel();
    // OK or Apply Now: OnOK; false keeps the sheet open on this page.
    virtual bool OnApply();
    // Wizard: 0 goes to the next (previous) page, -1 stays, any other
    // value is the template id of the page to show.
    virtual int OnWizardNext();
    virtual int OnWizardBack();
    // False keeps the wizard open.
    virtual bool OnWizardFinish();
    // Marks the page changed: the sheet enables Apply Now.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }

    // Makes the page's window in the sheet's page area (the sheet calls it).
    // With controlsLater the template's controls are made when the page is
    // first shown.
    bool CreatePage(CPropertySheet* sheet, wxWindow* book, bool dialogFont, bool controlsLater = false);
    // Size of the template in pixels, as made.
    wxSize GetTemplateSize() const { return m_templateSize; }

private:
    friend class CPropertySheet;
    void EnsureInitialised();
    // The page and every control on it stop handling events.
    void StopEvents();

    int m_templateId;
    int m_captionId;
    CString m_caption;
    CPropertySheet* m_sheet = nullptr;
    wxSize m_templateSize;
    bool m_initialised = false;
    bool m_controlsPending = false;
    bool m_dialogFont = false;
    bool m_firstActive = false;
    bool m_modified = false;
};

class CPropertySheet : public wxDialog, public CDialogItems {
public:
    CPropertySheet(const CString& caption, wxWindow* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    // Appends a page; in a live sheet its window is made and added at once.
    void AddPage(CPropertyPage* page);
    // Takes the page out; its window is kept hidden (and still goes with
    // the sheet's), so adding it again shows it as it was.
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Makes the page active (the old page may refuse); false when it did not change.
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page);
    CString GetCaption() const { return m_caption; }
    void SetCaption(const CString& caption);

    void SetWizardMode() { m_sheetFlags |= PSH_WIZARD; }
    bool IsWizard() const { return (m_sheetFlags & PSH_WIZARD) != 0; }
    void SetWizardButtons(unsigned flags);
    // The tab control; null for a wizard.
    wxBookCtrlBase* GetTabControl() const;
    wxBookCtrlBase* GetBook() const { return m_book; }

    // Runs the sheet modally; -1 when a page's template is missing.
    virtual int DoModal();
    // Makes the sheet modeless (hidden until shown); parent null takes the
    // constructor's parent.
    virtual bool Create(wxWindow* parent = nullptr);
    // After the sheet and its pages exist, before it is first shown.
    virtual bool OnInitDialog();
    // Ends a modal run with the code; a modeless sheet is hidden, or
    // destroyed when it deletes itself.
    void EndDialog(int result);
    bool IsSelfDeleting() const { return m_selfDeleting; }
    // The sheet places its own controls (no sizer).
    bool Layout() override;

    // The sheet's flags (PSH_...), set before the window is made.
    unsigned m_sheetFlags = 0;

protected:
    // True when the sheet and its pages take the program's dialog font.
    virtual bool UsesDialogFont() const { return false; }
    // True when a page's controls are made only when it is first shown (a
    // sheet of many pages opens faster); its members serve until then.
    virtual bool MakesControlsWhenShown() const { return false; }
    // True when the sheet opens wide enough to show every tab, none behind
    // the tab strip's arrows.
    virtual bool OpensWithAllTabs() const { return false; }
    // The window style the sheet is made with.
    virtual long GetSheetStyle() const;
    bool MakeWindow(wxWindow* parent, bool withButtons);
    void SetSelfDeleting(bool on) { m_selfDeleting = on; }
    // Places the page area and the buttons for the largest page.
    void LayoutSheet();

    // The buttons, handled by the sheet.
    virtual void OnSheetOK();
    virtual void OnSheetCancel();
    virtual void OnApplyNow();
    void OnWizardButton(int id);

private:
    friend class CPropertyPage;
    // A page is going: the sheet is being taken down.
    void OnPageGoing(CPropertyPage* page);
    bool AddPageWindow(CPropertyPage* page);
    void ActivatePage(int index);
    void OnButton(wxCommandEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CString m_caption;
    wxWindow* m_parentWindow;
    int m_startPage;
    std::vector<CPropertyPage*> m_pages;
    wxBookCtrlBase* m_book = nullptr;
    bool m_withButtons = false;
    bool m_selfDeleting = false;
    bool m_changingPage = false;
    // Takes the page's window out of the book, if it is there.
    void TakeOutOfBook(CPropertyPage* page);
    bool m_closing = false;
};
