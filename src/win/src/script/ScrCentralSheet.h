// Script Central: the modeless sheet in which the user browses and edits
// every script of the open layout. The sheet builds its six pages, keeps the
// back and forward history of visited pages and rows ("<<" and ">>"), routes
// the Script Central commands (33550 to 33562) to the active page and
// remembers the tab and row of the last Apply or OK for the next opening.
#pragma once

#include "CString.h"
#include "kit/ResizableSheet.h"
#include "script/ScrCentralPages.h"

class wxButton;

// Ids of the history buttons.
inline constexpr int kScrCentralBackId = 1650;
inline constexpr int kScrCentralForwardId = 1651;

class CScrCentralSheet : public CResizablePropertySheet {
public:
    // Tab order.
    enum Tab : int { TabScripts, TabJunctions, TabSubroutines, TabReference, TabSettings, TabVariables,
                     TabCount };

    // Opens on startTab (std::invalid_argument outside the six tabs).
    // lastPage and lastRow receive the tab and row of each Apply and OK; they
    // outlive the sheet (null: the sheet's own program-wide pair).
    CScrCentralSheet(wxWindow* parent, int startTab, int* lastPage = nullptr, int* lastRow = nullptr);
    ~CScrCentralSheet() override;

    CString GetPositionKey() const override { return "Script_Central"; }
    // Modeless with OK, Cancel and Apply; the start-up page is no visit.
    bool Create(wxWindow* parent = nullptr) override;
    bool OnInitDialog() override;
    // Clears the junction highlight that the pages put on the layout.
    bool Destroy() override;

    // --- what the rest of the program asks of the open sheet
    // Command index 0..12; only list pages take commands.
    void OnPageCommand(int index);
    bool OnUpdatePageCommand(int index, bool& tick);
    // A page other than Reference and Settings is active.
    bool IsActivePageUsable() const;
    // Into the active page's shown editor, when IsActivePageUsable.
    void InsertText(const CString& text);
    void RefreshActivePage();
    void OnVariableChanged(const CString& name);

    // --- the browse history
    // The pages record each visit of a tab (row -1) and each row chosen.
    void RecordVisit(int tab, int row);
    void OnBack();
    void OnForward();
    void UpdateBrowseButtons();

    // The active page when it is a list page; else null.
    CScrCentralPage* GetActiveListPage() const;
    wxButton* GetBackButton() const { return m_backButton; }
    wxButton* GetForwardButton() const { return m_forwardButton; }

    CSCScriptsPage m_scriptsPage;
    CSCJxnActionsPage m_jxnActionsPage;
    CSCSubroutinesPage m_subroutinesPage;
    CSCCommandsPage m_commandsPage;
    CSCSettingsPage m_settingsPage;
    CSCVarsPage m_varsPage;

protected:
    long GetSheetStyle() const override;
    void OnSheetOK() override;
    void OnApplyNow() override;

private:
    // Remembers the tab and row, then saves the active page's edit unasked.
    void OnSheetApply();
    void Step(bool back);

    int* m_lastPage;
    int* m_lastRow;
    // The pages leaving the tab control one by one activate the others:
    // those are no visits.
    bool m_closing = false;
    wxButton* m_backButton = nullptr;
    wxButton* m_forwardButton = nullptr;
};

// The sheet's own remembered tab and row when it is given none: -1 until
// the first Apply or OK.
int& ScrCentralLastPage();
int& ScrCentralLastRow();
