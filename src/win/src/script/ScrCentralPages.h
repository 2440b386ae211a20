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

// The page's activation is a visit in its sheet's browse history.
void RecordScrCentralVisit(CPropertyPage& page);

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

class CSCVarsPage : public CScrCentralPage {
public:
    CSCVarsPage();
    bool IsVariablesPage() const override { return true; }
};
