// The six pages of Script Central. The list pages share CScrCentralPage: the
// sheet routes its commands, refreshes and variable changes to the active one
// through it. The pages hold no list yet; what they show comes with them.
#pragma once

#include "CString.h"
#include "kit/ResizableSheet.h"

class wxListCtrl;

// Templates of the pages: every list page is made from the same one.
inline constexpr int kScrCentralPageTemplate = 875;
inline constexpr int kScrCentralSettingsTemplate = 880;

class CScrCentralPage : public CResizablePropertyPage {
public:
    CScrCentralPage(const CString& caption, const char* pageKey);

    // The key of the page's list layout in "WindowPos".
    const CString& GetPageKey() const { return m_pageKey; }
    virtual bool IsReferencePage() const { return false; }
    virtual bool IsVariablesPage() const { return false; }
    // The page's list; null while the page has none.
    virtual wxListCtrl* GetList() const { return nullptr; }

    // A Script Central command (index 0..12 from 33550): whether it is
    // enabled now, and its check mark (tick starts false).
    virtual bool UpdateCommand(int index, bool& tick);
    virtual void DoCommand(int index);
    // Reads the page's items again; with selectNewest the newest is selected.
    virtual void Refresh(bool /*selectNewest*/) {}
    // The variable's row shows its new value.
    virtual void OnVariableChanged(const CString& /*name*/) {}
    // The page's editor shows item text that may be saved; without asking
    // when ask is false.
    virtual bool ConfirmSaveChanges(bool /*ask*/) { return true; }
    // The shown editor takes the text in place of its selection; false when
    // the page has no editor showing.
    virtual bool InsertText(const CString& /*text*/) { return false; }

    // Every activation is a visit in the browse history.
    bool OnSetActive() override;

private:
    CString m_pageKey;
};

class CSCScriptsPage : public CScrCentralPage {
public:
    CSCScriptsPage();
};

class CSCJxnActionsPage : public CScrCentralPage {
public:
    CSCJxnActionsPage();
};

class CSCSubroutinesPage : public CScrCentralPage {
public:
    CSCSubroutinesPage();
};

class CSCCommandsPage : public CScrCentralPage {
public:
    CSCCommandsPage();
    bool IsReferencePage() const override { return true; }
};

// Not a list page: commands and inserted texts pass it by.
class CSCSettingsPage : public CResizablePropertyPage {
public:
    CSCSettingsPage();
    bool OnSetActive() override;
};

class CSCVarsPage : public CScrCentralPage {
public:
    CSCVarsPage();
    bool IsVariablesPage() const override { return true; }
};
