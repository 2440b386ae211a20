// The operations sheet: the modeless sheet in which the user prepares and
// runs switchlist operations on the current layout. It holds the Intro,
// the six grid pages and the Advanced page, keeps a copy of the layout's
// operations data that Cancel puts back (taken at opening, by Apply, by
// every reload and by every engine run, so that only cell edits are undone),
// follows the layout's changes and reloads its grids on command 33345.
#pragma once

#include <memory>

#include "CString.h"
#include "kit/ResizableSheet.h"
#include "ops/ZorPages.h"

class AdvOpsMgr;
class CFrameMessageEvent;

// What the sheet is registered under among a view's modeless windows.
inline constexpr const char* kZorSheetKey = "Ops/";

class COpsCentralSheet : public CResizablePropertySheet {
public:
    enum Tab : int { TabIntro, TabLocations, TabIndustries, TabSequence, TabXOCars, TabSwitchlist,
                     TabCars, TabAdvanced, TabCount };

    // Opens on firstPage (std::invalid_argument outside the eight tabs).
    // lastPage and lastRow receive the page and its row when the window
    // goes (null: the sheet's own program-wide pair).
    COpsCentralSheet(wxWindow* parent, int firstPage, int* lastPage = nullptr, int* lastRow = nullptr);
    ~COpsCentralSheet() override;

    // "Ops/Zor Edeveru", with a document " - <layout> [<file>]", "&" doubled.
    static CString MakeCaption();
    CString GetPositionKey() const override { return "Ops_Central"; }
    bool Create(wxWindow* parent = nullptr) override;
    // Remembers the active page and its row.
    bool Destroy() override;

    // The page whose tab code begins the text, ignoring case; null for none.
    COpsCentralPage* PageForCode(const CString& code);
    // Marks the pages of the codes ("IN LO SW TS CA XO MA") to reload.
    void MarkPagesStale(const CString& codes);
    // The remembered page and row -1, the development choice back to "<Choose>".
    void ResetRememberedState();

    void TakeSnapshot();
    void RetakeSnapshot();
    void RevertToSnapshot();
    bool HasSnapshot() const { return m_snapshot != nullptr; }

    // Command 33345: every page but Advanced stale, the active grid at once.
    void OnReload();
    // A layout change of the kind (message 0x823E) about the object of that
    // number (0: none named).
    void OnLayoutChanged(int kind, int objectId = 0);

    COCMainPage m_mainPage;
    COCSRDefsPage m_industriesPage;
    COCCarsPage m_carsPage;
    COCTrkLocnsPage m_locationsPage;
    COCTrnSeqsPage m_sequencePage;
    COCSwitchlistPage m_switchlistPage;
    COCSettingsPage m_settingsPage;
    COCCarsXOPage m_xoCarsPage;

protected:
    // Opens wide enough for its eight tabs (a stored place keeps its size).
    bool OpensWithAllTabs() const override { return true; }
    void OnSheetOK() override;
    void OnSheetCancel() override;
    void OnApplyNow() override;

private:
    void OnSheetApply();
    void OnFrameMessage(CFrameMessageEvent& event);

    std::unique_ptr<AdvOpsMgr> m_snapshot;
    int* m_lastPage;
    int* m_lastRow;
};

// The sheet's own remembered page and row: -1 until a sheet closed.
int& OpsCentralLastPage();
int& OpsCentralLastRow();
// The open sheet the page is on; null when none.
COpsCentralSheet* SheetOfPage(void* page);
