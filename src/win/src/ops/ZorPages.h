// The pages of the operations sheet: the common page base (the current
// layout, the stale mark that makes a grid reload when shown, the one-time
// grouping of a grid), the Intro page with the layout's introduction and
// the state of the switchlist cycle, six pages that each frame one
// operations grid, and the Advanced page with the engine's numbers, the
// two flags acted on when the layout opens, the zoom for zoom-to operations
// and the development command combo.
#pragma once

#include <cstdint>

#include "CString.h"
#include "kit/ResizableSheet.h"

class AdvOpsMgr;
class CRRDataGridCtrl;
class IObjManager;
class Layout;
class wxChoice;
class wxFont;
class wxTextCtrl;

// Template and control ids of the pages.
inline constexpr int kZorIntroTemplate = 1550;
inline constexpr int kZorGridTemplate = 872;
inline constexpr int kZorAdvancedTemplate = 889;
inline constexpr int kZorGridId = 1242;

class COpsCentralPage : public CResizablePropertyPage {
public:
    COpsCentralPage(int templateId, const char* caption);

    virtual int GetHelpTopic() const { return 0; }
    // The bit of "OCGridsInited" for the grid's one-time grouping (the grid
    // keeps it); 0 none.
    virtual int GetGroupingBit() const { return 0; }
    virtual CRRDataGridCtrl* GetGrid() const { return nullptr; }
    // The id of the grid's selected row; 0 when none.
    virtual int GetSelectedRow();
    virtual void SelectRow(int id);

    // The active document's layout; null when none is open.
    static ::Layout* GetLayout();
    static AdvOpsMgr* GetOps();

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The grid reloads when the page is next shown.
    bool stale = false;

protected:
    // A row asked for before the grid was made, selected once it is.
    int m_rowToSelect = 0;
};

// A page that frames one grid over a row manager of the operations data.
class COCGridPage : public COpsCentralPage {
public:
    // What makes the page's grid; the grid is the page's child.
    using GridFactory = CRRDataGridCtrl* (*)(wxWindow* parent);
    COCGridPage(const char* caption, GridFactory factory, int helpTopic, int groupingBit);

    int GetHelpTopic() const override { return m_helpTopic; }
    int GetGroupingBit() const override { return m_groupingBit; }
    CRRDataGridCtrl* GetGrid() const override { return m_grid; }
    bool OnInitDialog() override;

private:
    GridFactory m_factory;
    CRRDataGridCtrl* m_grid = nullptr;
    int m_helpTopic;
    int m_groupingBit;
};

class COCTrkLocnsPage : public COCGridPage {
public:
    COCTrkLocnsPage();
};

class COCSRDefsPage : public COCGridPage {
public:
    COCSRDefsPage();
};

class COCTrnSeqsPage : public COCGridPage {
public:
    COCTrnSeqsPage();
};

class COCCarsXOPage : public COCGridPage {
public:
    COCCarsXOPage();
};

// The Switchlist page reloads every time it is shown.
class COCSwitchlistPage : public COCGridPage {
public:
    COCSwitchlistPage();
    bool OnSetActive() override;
};

// The Cars page rebuilds the layout's car report before its first fill.
class COCCarsPage : public COCGridPage {
public:
    COCCarsPage();
    bool OnInitDialog() override;
};

class COCMainPage : public COpsCentralPage {
public:
    COCMainPage();
    int GetHelpTopic() const override { return 72; }
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // The introduction and the status from the current layout.
    void UpdateIntro();
    const CString& GetIntroText() const { return m_intro; }
    const CString& GetStatusText() const { return m_status; }

private:
    CString m_intro;
    CString m_status;
};

class COCSettingsPage : public COpsCentralPage {
public:
    COCSettingsPage();
    int GetHelpTopic() const override { return 79; }
    bool OnInitDialog() override;
    bool OnSetActive() override;
    // Stores an edited intro or note text.
    bool OnApply() override;

    // The command titles for the layout's state, the remembered one chosen.
    void FillDevCombo();
    // Runs the chosen command (confirmed when its title ends in "...").
    void OnDevCommandChosen();
    static bool IsRerunnableCommand(const CString& title);
    // "This action applies ..." asked; on Yes setting 391 takes the view's zoom.
    void OnSetZoomFactor();

    CString GetComboText() const;
    CString GetOutputText() const;

private:
    void OnNumberEdited(int editId, const char* variable);
    void OnFlagChecked(int boxId);
    void OnOutputKillFocus();
    void SetOutputText(const CString& text);
    void UpdateOutputReadOnly();
    void RememberChoice();

    wxChoice* m_combo = nullptr;
    wxTextCtrl* m_output = nullptr;
    bool m_initialised = false;
};

// The grid filled afresh with the same row selected, when it still has it.
void ReloadGridKeepingRow(CRRDataGridCtrl& grid);
// The titles of the development commands for the combo: 13 and 14 only
// with showReset, 15 only with showNew, 16 only with showComplete.
void FillDevCommandCombo(wxChoice& combo, bool showReset, bool showNew, bool showComplete);
// The first index 0..16 whose title equals the text ignoring case; -1 when none.
int IndexOfDevCommandTitle(const CString& text);
// The page of the sheet the grid is on; null when it is on none.
COpsCentralPage* FindOwnerOpsPage(wxWindow* grid);
