/*
 * Keeps the operations window in step with the layout and holds the copy that Cancel goes back to.
 * The constructor enters the sheet in a set of live sheets and copies the operations manager;
 * Apply and OK take a new copy, while Cancel writes the last one back. Change notices arrive as
 * frame messages and end in OnLayoutChanged, which updates the visible grid or, when all data
 * changed, also marks pages to reload later. An engine run reaches the live sheets through a
 * listener that renews their copies, so a later Cancel does not undo the run. The last page and
 * row outlive the window through the pointers given to the constructor.
 */
#include "ops/ZorSheet.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

#include <wx/grid.h>

#include "doc/KZMDoc.h"
#include "doc/ShellServices.h"
#include "foundation/Filename.h"
#include "kit/CommandIds.h"
#include "kit/FrameMessageEvent.h"
#include "kit/PopupTracking.h"
#include "ops/AdvOpsMgr.h"
#include "ops/DevCommandWindows.h"
#include "ops/DevCommands.h"
#include "ops/RRDataGridCtrl.h"
#include "track/Layout.h"
#include "trains/Car.h"
#include "trains/Train.h"
#include "trains/Trains.h"

namespace {

// The sheets alive now; an engine run reaches each of them.
std::set<COpsCentralSheet*>& LiveZorSheets()
{
    // Made at first use, so the order in which static objects are set up does not matter. The set
    // owns nothing: the constructor enters a sheet and the destructor takes it out.
    static std::set<COpsCentralSheet*> sheets;
    return sheets;
}

void ZorSheetsHearEngineRun(::Layout& /*layout*/)
{
    for (COpsCentralSheet* sheet : LiveZorSheets()) {
        // The later call waits in the sheet's own event queue, and wxWidgets drops it when the
        // sheet is destroyed first, so the captured pointer is not used after that.
        sheet->RetakeSnapshot();
        // The command that ran the engine may change more after it (the
        // saved placement, the active engine): taken once more when it is done.
        sheet->CallAfter([sheet] { sheet->RetakeSnapshot(); });
    }
}

// A code and the page it stands for. The lookup table is matched at the start of a text and the
// first hit wins; the stale table is matched anywhere in a text and each hit counts.
struct ZorTabCode {
    const char* code;
    int tab;
};
// "TS" marks the Sequence page to reload but finds no page.
constexpr ZorTabCode kZorLookupCodes[] = {
    {"intro", COpsCentralSheet::TabIntro},    {"MA", COpsCentralSheet::TabIntro},
    {"IN", COpsCentralSheet::TabIndustries},  {"LO", COpsCentralSheet::TabLocations},
    {"SW", COpsCentralSheet::TabSwitchlist},  {"SE", COpsCentralSheet::TabSequence},
    {"CA", COpsCentralSheet::TabCars},        {"XO", COpsCentralSheet::TabXOCars},
};
constexpr ZorTabCode kZorStaleCodes[] = {
    {"MA", COpsCentralSheet::TabIntro},      {"IN", COpsCentralSheet::TabIndustries},
    {"LO", COpsCentralSheet::TabLocations},  {"SW", COpsCentralSheet::TabSwitchlist},
    {"TS", COpsCentralSheet::TabSequence},   {"CA", COpsCentralSheet::TabCars},
    {"XO", COpsCentralSheet::TabXOCars},
};

bool ZorStartsWithNoCase(const CString& text, const char* code)
{
    const CString start = text.Left(static_cast<int>(strlen(code)));
    return start.GetLength() == static_cast<int>(strlen(code)) && start.CompareNoCase(code) == 0;
}

// Only the text is upper-cased, so the code has to be given in capitals, as in kZorStaleCodes.
bool ZorTextIncludesNoCase(const CString& text, const char* code)
{
    CString upper = text;
    upper.MakeUpper();
    return upper.Find(code) >= 0;
}

// The grid row showing the car, selected and scrolled into view; false
// when the grid has none.
bool ZorSelectCarRow(CRRDataGridCtrl& grid, const Car& car)
{
    const int row = grid.FindRowById(car.id);
    if (row < 0)
        return false;
    grid.ClearSelection();
    // Keeps the cursor's column. A grid without a cursor reports -1, which is raised to 0 to give
    // a valid cell.
    grid.SetGridCursor(row, std::max(grid.GetGridCursorCol(), 0));
    grid.SelectRow(row);
    grid.MakeCellVisible(row, 0);
    return true;
}

} // namespace

// Handed out by reference, as the sheet keeps a pointer to it and writes through that when it
// closes; -1 means that nothing is remembered.
int& OpsCentralLastPage()
{
    static int page = -1;
    return page;
}

int& OpsCentralLastRow()
{
    static int row = -1;
    return row;
}

// The address compared is that of the COpsCentralPage part, so a caller must convert to
// COpsCentralPage* before the pointer becomes void*; the address of another base may differ.
COpsCentralSheet* SheetOfPage(void* page)
{
    for (COpsCentralSheet* sheet : LiveZorSheets())
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (static_cast<void*>(dynamic_cast<COpsCentralPage*>(sheet->GetPage(i))) == page)
                return sheet;
    return nullptr;
}

COpsCentralSheet::COpsCentralSheet(wxWindow* parent, int firstPage, int* lastPage, int* lastRow)
    // The view's windows find the sheet by that key; the window shows the
    // whole caption (Create).
    : CResizablePropertySheet(kZorSheetKey, parent, firstPage),
      m_lastPage(lastPage ? lastPage : &OpsCentralLastPage()),
      m_lastRow(lastRow ? lastRow : &OpsCentralLastRow())
{
    // Checked before the sheet enters the live set: a constructor that throws runs no destructor,
    // so an entry made earlier would stay behind as a dangling pointer.
    if (firstPage < 0 || firstPage >= TabCount)
        throw std::invalid_argument("the operations sheet has no such page");
    // Every page has a help topic.
    m_sheetFlags |= PSH_HASHELP;
    // The order has to match the Tab constants, which PageForCode and MarkPagesStale use as page
    // indexes.
    CPropertyPage* const pages[] = {&m_mainPage,   &m_locationsPage,  &m_industriesPage,
                                    &m_sequencePage, &m_xoCarsPage,   &m_switchlistPage,
                                    &m_carsPage,   &m_settingsPage};
    for (CPropertyPage* page : pages)
        InsertPage(page);
    Bind(VM_EVT_FRAME_MESSAGE, &COpsCentralSheet::OnFrameMessage, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnReload(); }, ID_OPS_DATA_CHANGED);
    LiveZorSheets().insert(this);
    // Each sheet sets the same listener. It walks the live set, so it does nothing once the last
    // sheet is gone.
    SetOpsEngineRunListener(ZorSheetsHearEngineRun);
    TakeSnapshot();
}

COpsCentralSheet::~COpsCentralSheet()
{
    LiveZorSheets().erase(this);
}

CString COpsCentralSheet::MakeCaption()
{
    CString caption;
    // The name the Tools menu gives the window; "Ops/" is the prefix by
    // which the open sheet is found among the view's windows.
    caption.Format("Ops/%s", "Zor Edeveru");
    if (CKZMDoc* doc = GetShellServices().GetActiveDoc()) {
        CString name = doc->GetLayout().GetName();
        // Menus and labels take a single & as the mark of a shortcut key, so it is doubled: "A &
        // B" becomes "A && B".
        name.Replace("&", "&&");
        const CString file = FileNameOf(CString(doc->GetFilename().utf8_string()));
        CString tail;
        tail.Format(" - %s [%s]", name.c_str(), file.c_str());
        caption += tail;
    }
    return caption;
}

bool COpsCentralSheet::Create(wxWindow* parent)
{
    if (!MakeWindow(parent, true))
        return false;
    SetTitle(wxString::FromUTF8(MakeCaption().c_str()));
    // Set only once the window exists; after a false return the sheet does not delete itself.
    SetSelfDeleting(true);
    return true;
}

bool COpsCentralSheet::Destroy()
{
    // Page and row are read while the pages still exist, and only on the first call, so a repeated
    // Destroy does not overwrite them.
    if (!IsBeingDeleted()) {
        *m_lastPage = GetActiveIndex();
        auto* page = dynamic_cast<COpsCentralPage*>(GetActivePage());
        *m_lastRow = page ? page->GetSelectedRow() : -1;
        CloseActivePopupMenu();
    }
    return CResizablePropertySheet::Destroy();
}

// "Switchlist" starts with "SW" and so finds that page, whatever follows the code.
COpsCentralPage* COpsCentralSheet::PageForCode(const CString& code)
{
    for (const ZorTabCode& entry : kZorLookupCodes)
        if (ZorStartsWithNoCase(code, entry.code))
            return dynamic_cast<COpsCentralPage*>(GetPage(entry.tab));
    return nullptr;
}

// One text may name several pages: "IN LO" marks Industries and Locations. The marks are taken off
// in COpsCentralPage::OnSetActive.
void COpsCentralSheet::MarkPagesStale(const CString& codes)
{
    for (const ZorTabCode& entry : kZorStaleCodes)
        if (ZorTextIncludesNoCase(codes, entry.code))
            if (auto* page = dynamic_cast<COpsCentralPage*>(GetPage(entry.tab)))
                page->stale = true;
}

void COpsCentralSheet::ResetRememberedState()
{
    *m_lastPage = -1;
    *m_lastRow = -1;
    ResetDevRememberedChoice();
    if (auto* page = dynamic_cast<COpsCentralPage*>(GetActivePage()))
        if (CRRDataGridCtrl* grid = page->GetGrid())
            grid->ClearSelection();
}

// --- the undo copy

void COpsCentralSheet::TakeSnapshot()
{
    // Without a manager the former copy would stay, which is why RetakeSnapshot drops it first.
    if (AdvOpsMgr* ops = COpsCentralPage::GetOps())
        m_snapshot = std::make_unique<AdvOpsMgr>(*ops);
}

void COpsCentralSheet::RetakeSnapshot()
{
    m_snapshot.reset();
    TakeSnapshot();
}

// Assigns into the existing manager instead of replacing it, so pointers to the manager stay
// valid. The copy is then dropped, and a second call does nothing until a new one is taken.
void COpsCentralSheet::RevertToSnapshot()
{
    AdvOpsMgr* ops = COpsCentralPage::GetOps();
    if (!ops || !m_snapshot)
        return;
    *ops = *m_snapshot;
    m_snapshot.reset();
}

// --- the buttons

void COpsCentralSheet::OnSheetApply()
{
    if (GetActivePage() == &m_settingsPage)
        m_settingsPage.OnApply();
    wxWindow* apply = GetDlgItem(ID_APPLY_NOW);
    CKZMDoc* doc = GetShellServices().GetActiveDoc();
    if (apply && apply->IsEnabled() && doc) {
        doc->Modify(true);
        if (CPropertyPage* page = GetActivePage())
            page->SetModified(false);
        apply->Enable(false);
    }
    // Renewed even when there was nothing to apply, so a later Cancel returns to this point and
    // not to the opening of the window.
    RetakeSnapshot();
}

void COpsCentralSheet::OnApplyNow()
{
    OnSheetApply();
}

void COpsCentralSheet::OnSheetOK()
{
    OnSheetApply();
    EndDialog(IDOK);
}

void COpsCentralSheet::OnSheetCancel()
{
    // Gives up what changed in the manager since the last copy; changes from before an Apply or an
    // engine run stay.
    RevertToSnapshot();
    EndDialog(IDCANCEL);
}

// --- following the layout

void COpsCentralSheet::OnReload()
{
    MarkPagesStale("IN LO SW TS CA XO MA");
    auto* page = dynamic_cast<COpsCentralPage*>(GetActivePage());
    if (CRRDataGridCtrl* grid = page ? page->GetGrid() : nullptr) {
        ReloadGridKeepingRow(*grid);
        // The reloaded state becomes the one Cancel returns to.
        RetakeSnapshot();
    } else if (page == &m_mainPage && m_mainPage.IsInitialised()) {
        // Before the page is initialised it has no controls to fill, and its OnInitDialog calls
        // UpdateIntro itself.
        m_mainPage.UpdateIntro();
    }
}

void COpsCentralSheet::OnFrameMessage(CFrameMessageEvent& event)
{
    if (event.GetMessage() == FrameMessage::LayoutChange)
        OnLayoutChanged(event.GetWParam(), event.GetObjectId());
    else
        event.Skip();
}

// Apart from a change of all data, only the visible grid is served. Locations, Switchlist and
// Sequence are dealt with first; what follows updates single car rows. An objectId of 0 is treated
// as naming no object.
void COpsCentralSheet::OnLayoutChanged(int kind, int objectId)
{
    constexpr int kAllOpsData = 14;
    if (kind == kAllOpsData) {
        OnReload();
        return;
    }
    auto* page = dynamic_cast<COpsCentralPage*>(GetActivePage());
    CRRDataGridCtrl* grid = page ? page->GetGrid() : nullptr;
    if (!grid)
        return;
    if (page == &m_locationsPage) {
        // A location row is no layout object and the notice names none:
        // every row is filled again.
        if (kind == kLayoutModified)
            grid->RefreshRows();
        return;
    }
    if (!grid->HasCarColumn() || page == &m_sequencePage)
        return;
    if (page == &m_switchlistPage) {
        if (IsOpsRelevantChange(kind))
            grid->RefreshRows();
        return;
    }
    ::Layout* layout = COpsCentralPage::GetLayout();
    if (!layout)
        return;
    Trains& trains = layout->GetTrains();
    Car* selected = trains.GetSelectedCar();
    constexpr int kTrainChanged = 9;
    constexpr int kCarAdded = 12;
    constexpr int kCarRemoved = 13;
    constexpr int kTrainDeleted = 28;
    // The page has just come up and no car is selected, so no row may look like the current one.
    // With a selected car the code goes on to the last block, which selects its row.
    if (kind == kOpsCentralPageActive && !selected) {
        grid->ClearSelection();
        return;
    }
    // A changed train brings the rows of its own cars up to date.
    if (Train* train = kind == kTrainChanged && objectId ? trains.FindTrain(objectId) : nullptr) {
        for (int i = 0; i < train->GetCarCount(); ++i)
            grid->RefreshObjectRow(train->GetCar(i), 0);
        // The grid's selection is left as it is after a train change.
        return;
    }
    // The notice names the train a car left: the rows of cars on no train go.
    if (kind == kTrainDeleted || kind == kCarRemoved)
        grid->PruneVanishedCarRows(trains);
    constexpr int kCarChanged = 8;
    if (kind == kCarChanged && objectId)
        if (Car* changed = trains.FindCarById(objectId))
            grid->RefreshObjectRow(changed, 0);
    if (!selected && kind == kCarAdded && objectId)
        if (Car* added = trains.FindCarById(objectId)) {
            // Refreshed first, so that the search by id in ZorSelectCarRow works on an up-to-date
            // grid.
            grid->RefreshObjectRow(added, 0);
            ZorSelectCarRow(*grid, *added);
            return;
        }
    // Reached by the kinds that did not return above: the grid follows the layout's selected car,
    // and its selection stays as it was when it has no row for that car.
    if (selected) {
        grid->RefreshObjectRow(selected, 0);
        ZorSelectCarRow(*grid, *selected);
    }
}
